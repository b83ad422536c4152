#pragma once

#include "shellext/pathprobe.h"
#include "win32emu/com.h"

#include <vector>

namespace vexalo {

// What a chosen entry does, worked out before anything is touched.
struct InvokePlan {
    HRESULT result = S_OK;
    bool setPendingLeft = false;     // remember paths[0] as the left side first
    bool consumePendingLeft = false; // the remembered left side is used up by this start
    std::vector<WString> arguments;  // the main program's arguments; empty: nothing is started
};

// The entry at `offset` for the selected paths and the remembered left side.
InvokePlan planInvoke(const std::vector<WString>& paths, UINT offset, const WString& pendingLeft,
                      const PathProbe& probe);

// One path as a Windows command-line argument that the C runtime reads back unchanged: in double
// quotes when it is empty or holds a blank or tab, a double quote escaped and the backslashes
// before it (or before the closing quote) doubled. A Linux start passes the argument vector
// itself, with nothing quoted.
WString QuotePath(const WString& path);

} // namespace vexalo
