#pragma once

#include "core/patch/patchtext.h"
#include "core/patch/patchtypes.h"

namespace vexalo {

// Applies the hunks of one file patch to its lines, the last hunk first so that earlier hunks keep
// their line numbers. Each hunk is placed at its expected line or the nearest one within 200 lines
// (below before above) where its context and removed lines match exactly.
//
// Returns false, leaving *text unchanged, when a hunk fits nowhere or holds other than the number
// of old and new lines its header counts. The lines are rebuilt through
// a gap buffer, so the cost is linear in the file plus the hunks, whatever their number.
bool applyHunks(const QVector<PatchHunk>& hunks, TextLines* text);

} // namespace vexalo
