#pragma once

#include "win32emu/types.h"

#include <functional>

// The three rewrites of a viewer command line into the main program's, one per mode. Each input
// file an option names is replaced by what copyToTemp gives for it.

namespace vexalo {

using win32emu::WString;

struct ShimFiles {
    std::function<bool(const WString& path)> exists;
    // The path to pass on for an input: its copy, or the path itself.
    std::function<WString(const WString& path, const WString& key, unsigned copyNumber)> copyToTemp;
};

WString RewriteDefaultArgs(const WString& args, const ShimFiles& files);
WString RewriteImageArgs(const WString& args, const ShimFiles& files);
WString RewritePatchArgs(const WString& args, const ShimFiles& files);

} // namespace vexalo
