/*
 * Works out the enabled and checked state of the toolbar and View-menu controls from the page kind
 * and the text page's settings. It touches no control; the caller applies the result.
 */
#include "ui/shell/actionstate.h"

namespace vexalo {

ActionState actionStateFor(PageKind kind, const TextPageState& text)
{
    const bool t = kind == PageKind::Text;
    const bool plain = t && !text.hexMode && !text.documentMode;
    const auto control = [](bool enabled, std::optional<bool> checked = std::nullopt) {
        ControlState c;
        c.enabled = enabled;
        c.checked = checked;
        return c;
    };
    // Off a text page this is empty and leaves the check mark alone, whereas a "t && ..." argument
    // clears it.
    const auto ifText = [t](bool value) { return t ? std::optional<bool>(value) : std::nullopt; };

    ActionState a;
    a.algorithmEnabled = t;
    a.algorithmIndex = t && text.algorithm == 1 ? 1 : 0;
    a.ignoreWhitespace = control(t, t && text.ignoreWhitespace);
    a.ignoreLineEndings = control(t, t && text.ignoreLineEndings);
    a.syntaxHighlight = control(plain, ifText(text.syntaxHighlight));
    a.reload = control(t);
    a.saveSides = control(plain && !text.structured);
    a.compareInOffice = control(t && text.canCompareInOffice);
    a.prevNext = control(pageTakes(kind, PageCommand::NextDiff));
    // Off a text page these three are disabled but shown as checked.
    a.lineNumbers = control(t, t ? text.lineNumbers : true);
    a.wordWrap = control(t, t ? text.wordWrap : true);
    a.miniMap = control(t, t ? text.miniMap : true);
    a.columnRuler = control(t, ifText(text.columnRuler));
    a.topBottom = control(t, t && text.verticalLayout);
    // The opposite of topBottom, so one of the two is checked for every kind of page.
    a.sideBySide = control(t, !(t && text.verticalLayout));
    a.showSpaces = control(plain, plain && text.showSpaces);
    a.showTabs = control(plain, plain && text.showTabs);
    a.showCr = control(plain, plain && text.showCr);
    a.showLf = control(plain, plain && text.showLf);
    return a;
}

} // namespace vexalo
