#pragma once

#include "editscript.h"
#include "lineids.h"

namespace vexalo {

// Nested anchor splits allowed before a range that Myers cannot finish becomes one replaced block.
constexpr int AnchorDepthLimit = 64;

// Appends to script the edit script of left [a, b) against right [c, d): common prefix and suffix
// stripped, the middle split at patience anchors (first, when usePatience) or diffed by Myers;
// a middle that neither can handle is replaced as a whole.
void diffRange(const LineIds& ids, int a, int b, int c, int d, int depth, bool usePatience, EditScript& script);

} // namespace vexalo
