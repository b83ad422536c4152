/*
 * Reduces a diff to its change runs and rebuilds one side's text from the base and those runs.
 * sideText relies on the base order in which changeRanges returns them.
 */
#include "core/diff/changerange.h"

#include <algorithm>

namespace vexalo {

QVector<ChangeRange> changeRanges(const QVector<DiffHunk>& hunks)
{
    QVector<ChangeRange> ranges;
    for (const DiffHunk& hunk : hunks) {
        if (!hunk.isChange)
            continue;
        ChangeRange range;
        // The clamps keep each range from having a negative start or length.
        range.baseStart = std::max(0, hunk.leftStart);
        range.baseEnd = std::max(range.baseStart, hunk.leftEnd);
        range.otherStart = std::max(0, hunk.rightStart);
        range.otherEnd = std::max(range.otherStart, hunk.rightEnd);
        ranges.append(range);
    }
    return ranges;
}

// With base a b c d and range [1,2) replaced by X Y, the span [0,4) gives a X Y c d. The chosen
// ranges must lie within [from, to), as they are not clipped to it.
QStringList sideText(const QStringList& base, const QStringList& side, const QVector<ChangeRange>& ranges,
                     int first, int last, int from, int to)
{
    QStringList text;
    int cursor = from;
    for (int r = first; r < last; ++r) {
        const ChangeRange& range = ranges.at(r);
        for (; cursor < range.baseStart; ++cursor)
            text.append(base.at(cursor));
        for (int i = range.otherStart; i < range.otherEnd; ++i)
            text.append(side.at(i));
        // An insertion leaves the cursor in place, so the base line after it is still copied.
        cursor = std::max(cursor, range.baseEnd);
    }
    for (; cursor < to; ++cursor)
        text.append(base.at(cursor));
    return text;
}

} // namespace vexalo
