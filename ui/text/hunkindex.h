#pragma once

#include "core/diff/diffhunk.h"

#include <QVector>

namespace vexalo {

// Looks runs of a line diff up by line, on either side, by binary search. The runs of a diff follow
// each other on both sides, so their starts and ends grow on each side and so do their smallest
// start and largest end over both sides.
class HunkIndex {
public:
    enum class Side { Left, Right };

    HunkIndex() = default;
    explicit HunkIndex(const QVector<DiffHunk>* hunks) : m_hunks(hunks) {}

    int size() const { return m_hunks ? m_hunks->size() : 0; }

    // Index of the run that holds the line on the side, or -1 when none does.
    int runAt(Side side, int line) const;
    // The runs [first, last) that reach line `from` (largest end over both sides > from) and start
    // at or before line `to` (smallest start over both sides <= to).
    QPair<int, int> window(int from, int to) const;

private:
    const QVector<DiffHunk>* m_hunks = nullptr;
};

int hunkStart(const DiffHunk& hunk, HunkIndex::Side side);
int hunkEnd(const DiffHunk& hunk, HunkIndex::Side side);

} // namespace vexalo
