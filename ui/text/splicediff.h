#pragma once

#include "core/diff/diffhunk.h"

#include <QStringList>
#include <QVector>

#include <functional>

namespace vexalo {

// Lines of one side edited since a diff was made: the old lines [start, end) are now the lines
// [start, end + delta). Empty while nothing was edited.
struct DirtySpan {
    int start = -1;
    int end = -1;
    int delta = 0;

    bool isEmpty() const { return start < 0; }
    // Adds an edit in current line numbers: lines [first, first + removed) replaced by `added` lines.
    void add(int first, int removed, int added);
};

// Diffs left [leftBegin, leftEnd) against right [rightBegin, rightEnd); the runs it returns count
// from those beginnings.
using RangeDiffer = std::function<QVector<DiffHunk>(int leftBegin, int leftEnd, int rightBegin, int rightEnd)>;

// The diff of the current texts from the runs of the old ones: the runs wholly before and after
// the edited spans are kept (equal runs cut at the edit), the span between them is diffed again
// and spliced in through diffRange (in current line numbers); neighbours of the same kind merge.
QVector<DiffHunk> spliceDiff(const QVector<DiffHunk>& old, int oldLeftCount, int oldRightCount,
                             const DirtySpan& leftDirty, const DirtySpan& rightDirty, const RangeDiffer& diffRange);

} // namespace vexalo
