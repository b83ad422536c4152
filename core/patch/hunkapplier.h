#pragma once

#include "core/patch/patchtext.h"
#include "core/patch/patchtypes.h"

namespace vexalo {

// Applies the hunks of one file patch to its lines, the hunk expected last in the file first, so
// that the hunks above it keep their line numbers; hunks out of order in the patch are placed as
// they would be in order. Each hunk is placed at its expected line or the nearest one within 200
// lines (below before above) where its context and removed lines match exactly.
//
// Returns false, leaving *text unchanged, when a hunk fits nowhere or holds other than the number
// of old and new lines its header counts. The lines are rebuilt through a gap buffer, so the cost
// is linear in the file plus the hunks (after a sort of the hunks), whatever their number and order.
//
// With carriageReturnsKept the lines may end in the "\r" of their own line end: matching ignores
// it, context lines keep theirs, and added lines get one when crlfForAdded (except a new last line
// that ends without a newline).
bool applyHunks(const QVector<PatchHunk>& hunks, TextLines* text, bool carriageReturnsKept = false,
                bool crlfForAdded = false);

} // namespace vexalo
