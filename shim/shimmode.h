#pragma once

#include "win32emu/types.h"

namespace vexalo {

// Which Tortoise viewer the adaptor stands in for, chosen by its own file name.
enum class ShimMode {
    Default = 0, // diff and merge viewer
    Image = 1,   // image diff viewer ("idiff" in the name)
    Patch = 2,   // unified diff and patch viewer ("udiff" in the name)
};

// The mode of a program with this file name (compared without regard to case).
ShimMode ShimModeForFileName(const win32emu::WString& fileName);
// The mode of the program at this path.
ShimMode GetShimMode(const win32emu::WString& ownPath);

} // namespace vexalo
