#pragma once

#include "ui/shell/pagecommands.h"

#include <optional>

namespace vexalo {

// One control of the toolbar or the View menu as the current tab wants it. An empty checked
// leaves the control's check mark as it is.
struct ControlState {
    bool enabled = false;
    std::optional<bool> checked;
};

// The toolbar and View-menu controls for the current tab.
struct ActionState {
    bool algorithmEnabled = false;
    int algorithmIndex = 0;  // 0 Myers, 1 Patience
    ControlState ignoreWhitespace;   // the toolbar box and the View item
    ControlState ignoreLineEndings;  // the toolbar box
    ControlState syntaxHighlight;    // the toolbar box and the View item
    ControlState reload;
    ControlState saveSides;          // save left and save right
    ControlState compareInOffice;
    ControlState prevNext;
    ControlState lineNumbers;
    ControlState wordWrap;
    ControlState miniMap;
    ControlState columnRuler;
    ControlState sideBySide;
    ControlState topBottom;
    ControlState showSpaces;
    ControlState showTabs;
    ControlState showCr;
    ControlState showLf;
};

// The controls for a page of this kind; text is read only for a text page.
ActionState actionStateFor(PageKind kind, const TextPageState& text);

} // namespace vexalo
