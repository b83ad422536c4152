#pragma once

#include "core/diff/diffhunk.h"

#include <QStringList>
#include <QVector>

namespace vexalo {

// One change run of a base-to-side diff: base lines [baseStart, baseEnd) are replaced by the side's
// lines [otherStart, otherEnd). 0-based, ends exclusive; an insertion has baseStart == baseEnd.
struct ChangeRange {
    int baseStart = 0;
    int baseEnd = 0;
    int otherStart = 0;
    int otherEnd = 0;
};

// The change runs of a base-to-side diff, in base order.
QVector<ChangeRange> changeRanges(const QVector<DiffHunk>& hunks);

// The side's text over base lines [from, to): base lines outside ranges[first, last) are copied,
// each of those ranges puts the side's lines in place of its base lines.
QStringList sideText(const QStringList& base, const QStringList& side, const QVector<ChangeRange>& ranges,
                     int first, int last, int from, int to);

} // namespace vexalo
