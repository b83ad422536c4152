#pragma once

#include "win32emu/types.h"

#include <functional>

namespace vexalo {

using win32emu::WString;

// The two questions the menu and the commands ask about a path.
struct PathProbe {
    std::function<bool(const WString& path)> exists;      // non-empty and present
    std::function<bool(const WString& path)> isDirectory; // present and a folder
};

} // namespace vexalo
