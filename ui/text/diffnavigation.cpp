/*
 * Answers where the next or previous difference is and which line faces a given one, from the run
 * list alone and without any state. changeBlockAt decides whether the cursor is inside a block: if
 * so, the search steps through the list by index, otherwise it compares line numbers. Both
 * searches rely on the runs being in document order.
 */
#include "ui/text/diffnavigation.h"

#include "ui/text/hunkindex.h"

namespace vexalo {
namespace {

HunkIndex::Side sideOf(bool left)
{
    return left ? HunkIndex::Side::Left : HunkIndex::Side::Right;
}

} // namespace

int changeBlockAt(const QVector<DiffHunk>& runs, bool left, int line)
{
    const HunkIndex index(&runs);
    const int run = index.runAt(sideOf(left), line);
    if (run >= 0 && runs.at(run).isChange)
        return run;
    return -1;
}

int nextDiffTarget(const QVector<DiffHunk>& runs, bool left, int line)
{
    const int count = runs.size();
    const int at = changeBlockAt(runs, left, line);
    if (at >= 0) {
        // Steps around the list as a ring. The last step, i == count, comes back to the block
        // itself, so a lone difference is its own target.
        for (int i = 1; i <= count; ++i) {
            const int b = (at + i) % count;
            if (runs.at(b).isChange)
                return b;
        }
        return -1;
    }
    int first = -1;
    for (int i = 0; i < count; ++i) {
        const DiffHunk& h = runs.at(i);
        if (!h.isChange)
            continue;
        if (first < 0)
            first = i;
        if ((left ? h.leftStart : h.rightStart) > line)
            return i;
    }
    // Nothing starts after the line, so the search wraps to the first difference; without
    // differences this is still -1.
    return first;
}

int prevDiffTarget(const QVector<DiffHunk>& runs, bool left, int line)
{
    const int count = runs.size();
    const int at = changeBlockAt(runs, left, line);
    if (at >= 0) {
        for (int i = 1; i <= count; ++i) {
            // Adding count keeps the left operand of % from going negative: with 5 runs, one step
            // back from run 0 is (5 + 0 - 1) % 5 = 4.
            const int b = (count + at - i) % count;
            if (runs.at(b).isChange)
                return b;
        }
        return -1;
    }
    int last = -1;
    for (int i = count - 1; i >= 0; --i) {
        const DiffHunk& h = runs.at(i);
        if (!h.isChange)
            continue;
        if (last < 0)
            last = i;
        if ((left ? h.leftEnd : h.rightEnd) <= line)
            return i;
    }
    return last;
}

QPair<int, int> diffOrdinal(const QVector<DiffHunk>& runs, int index)
{
    int ordinal = 0;
    int total = 0;
    for (int i = 0; i < runs.size(); ++i) {
        if (!runs.at(i).isChange)
            continue;
        ++total;
        // With changes at indexes 1, 3 and 5, index 3 gives (2, 3); an index of -1 gives 0 as the
        // number.
        if (i <= index)
            ++ordinal;
    }
    return {ordinal, total};
}

int partnerLine(const QVector<DiffHunk>& runs, bool left, int line)
{
    if (line < 0)
        return -1;
    const HunkIndex index(&runs);
    const int run = index.runAt(sideOf(left), line);
    if (run < 0)
        return -1;
    const DiffHunk& h = runs.at(run);
    const int other = left ? line - h.leftStart + h.rightStart : line - h.rightStart + h.leftStart;
    const int otherStart = left ? h.rightStart : h.leftStart;
    const int otherEnd = left ? h.rightEnd : h.leftEnd;
    return other >= otherStart && other < otherEnd ? other : -1;
}

QPair<int, int> partnerLines(const QVector<DiffHunk>& runs, bool left, int line)
{
    const int other = runs.isEmpty() ? -1 : partnerLine(runs, left, line);
    return left ? qMakePair(line, other) : qMakePair(other, line);
}

} // namespace vexalo
