#pragma once

#include "core/diff/mergeresult.h"

#include <QStringList>

namespace vexalo {

// Merges the left and right descendants of base: one-sided changes are taken, equal changes on both
// sides are taken once, other overlapping changes become conflict blocks holding the left text.
// Returns false only when out is null (nothing is computed); otherwise overwrites *out and returns true.
bool threeWayMerge(const QStringList& base, const QStringList& left, const QStringList& right, MergeResult* out);

} // namespace vexalo
