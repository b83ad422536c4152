#pragma once

namespace vexalo {

// Carried inside the adaptor program: the main program's viewer takeover tells its own copies
// from the real viewers by these bytes.
constexpr char shimMarker[] = "VexaloShim/tortoise-viewer-stand-in/1";

} // namespace vexalo
