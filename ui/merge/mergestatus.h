#pragma once

#include <QString>

namespace vexalo {

// The merge tab's status line for blocks conflicts of which unresolved have no side chosen yet,
// current the current one (0-based, -1 for none), modified whether the result is unsaved.
QString mergeStatusText(int blocks, int unresolved, int current, bool modified);

} // namespace vexalo
