#pragma once

#include "core/diff/diffhunk.h"

#include <QPair>
#include <QVector>

namespace vexalo {

// Moving between the difference blocks of a line diff, and mapping a line of one side to the
// corresponding line of the other. `left` names the side the line belongs to.

// Index of the first difference block whose range on the side is non-empty and holds the line, or -1.
int changeBlockAt(const QVector<DiffHunk>& runs, bool left, int line);
// The block to go to from a cursor line: the next (wrapping) or the previous (wrapping) one, or -1.
int nextDiffTarget(const QVector<DiffHunk>& runs, bool left, int line);
int prevDiffTarget(const QVector<DiffHunk>& runs, bool left, int line);
// 1-based number of the block among the difference blocks up to and including it, and their total.
QPair<int, int> diffOrdinal(const QVector<DiffHunk>& runs, int index);

// The corresponding line of the other side, or -1: the first run holding the line maps it by offset,
// kept only inside the other side's range.
int partnerLine(const QVector<DiffHunk>& runs, bool left, int line);
// (left line, right line) of a cursor line: the side's own line and its partner; without runs the
// other side is -1.
QPair<int, int> partnerLines(const QVector<DiffHunk>& runs, bool left, int line);

} // namespace vexalo
