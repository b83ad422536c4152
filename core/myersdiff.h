#pragma once

#include "editscript.h"
#include "lineids.h"

namespace vexalo {

// Most rounds (edit steps) the Myers search takes before it gives up on a range.
constexpr int MyersRoundLimit = 2000;

// Minimal edit script of left [a, b) against right [c, d) by Myers' greedy search, appended to script.
// Fails, appending nothing, when the edit distance exceeds MyersRoundLimit.
bool myersDiff(const LineIds& ids, int a, int b, int c, int d, EditScript& script);

} // namespace vexalo
