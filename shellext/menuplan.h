#pragma once

#include "shellext/pathprobe.h"
#include "win32emu/com.h"

#include <vector>

namespace vexalo {

// The menu pictures, by entry.
enum class MenuPicture { UseAsLeft = 0, CompareWith = 1, CompareTwo = 2 };

extern const WString compareTwoText;
extern const WString useAsLeftText;
extern const WString typeMismatchSuffix;
extern const WString compareTwoHelp;
extern const WString useAsLeftHelp;
extern const WString compareWithHelp;

struct MenuEntry {
    UINT id;          // command identifier
    UINT position;    // insertion position
    WString text;
    UINT state;       // MFS_ENABLED or MFS_GRAYED
    MenuPicture picture;
};

struct MenuPlan {
    HRESULT result = S_OK; // E_FAIL, or the number of entries
    std::vector<MenuEntry> entries;
};

// The name shown for the remembered left side: its final component, at most 259 UTF-16 units
// (a surrogate pair is not split).
WString leftSideName(const WString& pendingLeft);
// "与 “name” 比较(&C)", with the type-mismatch suffix when asked.
WString compareWithText(const WString& pendingLeft, bool kindMismatch);

// The entries for the selected paths and the remembered left side (empty when none).
MenuPlan planMenu(const std::vector<WString>& paths, const WString& pendingLeft, const PathProbe& probe,
                  UINT position, UINT firstId, UINT lastId, UINT flags);

// The entries that the selection offers (1 with two paths, 2 with one, else none) and the verb and help text of
// an entry offset.
UINT commandCount(size_t pathCount);
WString commandHelpText(size_t pathCount, UINT_PTR offset);

} // namespace vexalo
