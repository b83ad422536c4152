/*
 * Merges two edited versions of a text by walking their common base once, with a cursor into each
 * side's list of changes against it. Unchanged base lines are copied and a change that stands
 * alone is taken over. Where changes of both sides collide, their ranges are gathered into one
 * region and the two resulting texts are compared. The result is built in a local and moved to the
 * caller at the end.
 */
#include "core/diff/threewaymerge.h"

#include "core/diff/changerange.h"
#include "core/diff/linediffengine.h"

#include <algorithm>

namespace vexalo {

namespace {

// The next unhandled range of one side's change list.
struct RangeCursor {
    // Borrowed, so the list must outlive the cursor.
    const QVector<ChangeRange>& ranges;
    int index = 0;

    bool usedUp() const { return index >= ranges.size(); }
    const ChangeRange& next() const { return ranges.at(index); }
    // Also asked about the end of a growing region, hence "at or before" instead of an exact
    // match.
    bool startsBy(int b) const { return !usedUp() && next().baseStart <= b; }
};

void appendLines(QStringList& to, const QStringList& from, int start, int end)
{
    for (int i = start; i < end; ++i)
        to.append(from.at(i));
}

void appendOtherRanges(QVector<LineRange>& to, const QVector<ChangeRange>& ranges, int first, int last)
{
    for (int r = first; r < last; ++r)
        to.append({ranges.at(r).otherStart, ranges.at(r).otherEnd});
}

} // namespace

bool threeWayMerge(const QStringList& base, const QStringList& left, const QStringList& right, MergeResult* out)
{
    if (!out)
        return false;

    const LineDiffEngine engine;
    const QVector<ChangeRange> leftRanges = changeRanges(engine.diff(base, left));
    const QVector<ChangeRange> rightRanges = changeRanges(engine.diff(base, right));
    RangeCursor l{leftRanges};
    RangeCursor r{rightRanges};

    MergeResult result;
    result.mergedLines.reserve(std::max(left.size(), right.size()));
    int b = 0;
    const int baseSize = base.size();
    // A change of one side only: taken over.
    const auto takeOneSide = [&](RangeCursor& side, const QStringList& text, QVector<LineRange>& changes) {
        const ChangeRange& range = side.next();
        appendLines(result.mergedLines, text, range.otherStart, range.otherEnd);
        changes.append({range.otherStart, range.otherEnd});
        // A range that covers no base line leaves b where it is; the loop then advances through
        // the index alone.
        b = std::max(b, range.baseEnd);
        ++side.index;
    };
    // Changes can still be pending once b has reached the end of the base, such as lines added
    // after its last line.
    while (b < baseSize || !l.usedUp() || !r.usedUp()) {
        const bool leftStarts = l.startsBy(b);
        const bool rightStarts = r.startsBy(b);

        if (!leftStarts && !rightStarts) {
            // Nothing starts here, so b is inside the base (every range starts at or before its end).
            result.mergedLines.append(base.at(b));
            ++b;
            continue;
        }
        // With b = 3 and a left change of base [3, 6), a right change starting at 6 leaves the
        // left one alone, while one starting at 5 sends both to the region below.
        if (leftStarts && !rightStarts && (r.usedUp() || r.next().baseStart >= l.next().baseEnd)) {
            takeOneSide(l, left, result.leftChanges);
            continue;
        }
        if (rightStarts && !leftStarts && (l.usedUp() || l.next().baseStart >= r.next().baseEnd)) {
            takeOneSide(r, right, result.rightChanges);
            continue;
        }

        // Both sides change this region: absorb every range overlapping or touching it.
        int f = b;
        if (leftStarts)
            f = std::max(f, l.next().baseEnd);
        if (rightStarts)
            f = std::max(f, r.next().baseEnd);
        const int leftFirst = l.index;
        const int rightFirst = r.index;
        // Growth on one side can reach a further range on the other, so both are swept until a
        // pass adds nothing. Left [3, 6) and [8, 10) with right [5, 9): f goes from 6 to 9 through
        // the right range, then to 10 through the second left one.
        for (bool absorbed = true; absorbed;) {
            absorbed = false;
            for (; l.startsBy(f); ++l.index, absorbed = true)
                f = std::max(f, l.next().baseEnd);
            for (; r.startsBy(f); ++r.index, absorbed = true)
                f = std::max(f, r.next().baseEnd);
        }
        appendOtherRanges(result.leftChanges, leftRanges, leftFirst, l.index);
        appendOtherRanges(result.rightChanges, rightRanges, rightFirst, r.index);

        const QStringList leftText = sideText(base, left, leftRanges, leftFirst, l.index, b, f);
        const QStringList rightText = sideText(base, right, rightRanges, rightFirst, r.index, b, f);
        // Both texts stand for the same base region, so edits that were cut into different ranges
        // still count as equal when their outcome is the same.
        if (leftText == rightText) {
            result.mergedLines.append(leftText);
        } else {
            MergeConflict conflict;
            conflict.mergedStart = result.mergedLines.size();
            result.mergedLines.append(leftText);
            conflict.mergedEnd = result.mergedLines.size();
            conflict.leftLines = leftText;
            conflict.rightLines = rightText;
            // Both sides have absorbed at least one range here: a side that did not start at b had
            // a range starting before the other's end, or the one-sided branch would have run.
            conflict.leftStart = leftRanges.at(leftFirst).otherStart;
            conflict.rightStart = rightRanges.at(rightFirst).otherStart;
            result.conflicts.append(conflict);
            appendOtherRanges(result.leftConflicts, leftRanges, leftFirst, l.index);
            appendOtherRanges(result.rightConflicts, rightRanges, rightFirst, r.index);
        }
        b = f;
    }

    *out = std::move(result);
    return true;
}

} // namespace vexalo
