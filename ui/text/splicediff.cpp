#include "ui/text/splicediff.h"

#include "ui/text/hunkindex.h"

#include <algorithm>
#include <climits>

namespace vexalo {
namespace {

// Appends run to out, merging it into the last run when both are of the same kind.
void appendRun(QVector<DiffHunk>& out, DiffHunk run)
{
    if (run.leftEnd == run.leftStart && run.rightEnd == run.rightStart)
        return;
    if (!out.isEmpty() && out.last().isChange == run.isChange) {
        DiffHunk& last = out.last();
        last.leftEnd = run.leftEnd;
        last.rightEnd = run.rightEnd;
        last.leftLines += run.leftLines;
        last.rightLines += run.rightLines;
        return;
    }
    out.append(std::move(run));
}

// Lines [from, to) of an equal run, which holds the same count on both sides.
DiffHunk equalPart(const DiffHunk& run, int from, int to, int leftShift, int rightShift)
{
    DiffHunk part;
    part.isChange = false;
    part.leftStart = run.leftStart + from + leftShift;
    part.leftEnd = run.leftStart + to + leftShift;
    part.rightStart = run.rightStart + from + rightShift;
    part.rightEnd = run.rightStart + to + rightShift;
    part.leftLines = run.leftLines.mid(from, to - from);
    part.rightLines = run.rightLines.mid(from, to - from);
    return part;
}

} // namespace

void DirtySpan::add(int first, int removed, int added)
{
    if (isEmpty()) {
        start = first;
        end = first + removed;
        delta = added - removed;
        return;
    }
    const int currentEnd = end + delta;
    const int replacedEnd = first + removed;
    const int oldEnd = replacedEnd > currentEnd ? replacedEnd - delta : end;
    start = std::min(start, first);
    end = std::max(end, oldEnd);
    delta += added - removed;
}

QVector<DiffHunk> spliceDiff(const QVector<DiffHunk>& old, int oldLeftCount, int oldRightCount,
                             const DirtySpan& leftDirty, const DirtySpan& rightDirty, const RangeDiffer& diffRange)
{
    if (leftDirty.isEmpty() && rightDirty.isEmpty())
        return old;
    const HunkIndex index(&old);
    const int size = old.size();
    const auto runOf = [&](HunkIndex::Side side, int line, int count) {
        if (line >= count)
            return size;
        const int run = index.runAt(side, line);
        return run < 0 ? size : run;
    };

    // First run the edit reaches, and how much of it stays when it is an equal run.
    int first = INT_MAX;
    if (!leftDirty.isEmpty())
        first = std::min(first, runOf(HunkIndex::Side::Left, leftDirty.start, oldLeftCount));
    if (!rightDirty.isEmpty())
        first = std::min(first, runOf(HunkIndex::Side::Right, rightDirty.start, oldRightCount));
    int keepHead = 0;
    if (first < size && !old.at(first).isChange) {
        const DiffHunk& run = old.at(first);
        keepHead = INT_MAX;
        if (!leftDirty.isEmpty() && leftDirty.start >= run.leftStart && leftDirty.start < run.leftEnd)
            keepHead = std::min(keepHead, leftDirty.start - run.leftStart);
        if (!rightDirty.isEmpty() && rightDirty.start >= run.rightStart && rightDirty.start < run.rightEnd)
            keepHead = std::min(keepHead, rightDirty.start - run.rightStart);
        if (keepHead == INT_MAX)
            keepHead = 0;
    }

    // An edit at the very start of an equal run touches the change before it: that change is
    // diffed again with it, or two changes would merge into one that holds equal lines.
    if (first < size && first > 0 && keepHead == 0 && !old.at(first).isChange && old.at(first - 1).isChange)
        --first;

    // Last run the edit reaches, and from where its tail stays when it is an equal run.
    int last = -1;
    if (!leftDirty.isEmpty())
        last = std::max(last, runOf(HunkIndex::Side::Left, leftDirty.end, oldLeftCount));
    if (!rightDirty.isEmpty())
        last = std::max(last, runOf(HunkIndex::Side::Right, rightDirty.end, oldRightCount));
    int keepTailFrom = 0;
    if (last < size) {
        const DiffHunk& run = old.at(last);
        const int length = run.leftEnd - run.leftStart;
        if (run.isChange) {
            keepTailFrom = -1;  // the whole run is diffed again
        } else {
            keepTailFrom = 0;
            if (!leftDirty.isEmpty() && leftDirty.end >= run.leftStart)
                keepTailFrom = std::max(keepTailFrom, leftDirty.end - run.leftStart);
            if (!rightDirty.isEmpty() && rightDirty.end >= run.rightStart)
                keepTailFrom = std::max(keepTailFrom, rightDirty.end - run.rightStart);
            keepTailFrom = std::min(keepTailFrom, length);
            if (first == last)
                keepTailFrom = std::max(keepTailFrom, keepHead);
        }
    }

    // The same at the end: nothing of the equal run stays, so the change after it goes along.
    if (last < size && keepTailFrom >= 0 && keepTailFrom >= old.at(last).leftEnd - old.at(last).leftStart
        && last + 1 < size && old.at(last + 1).isChange) {
        ++last;
        keepTailFrom = -1;
    }

    QVector<DiffHunk> out;
    out.reserve(size + 4);
    for (int i = 0; i < std::min(first, size); ++i)
        out.append(old.at(i));
    int spanLeft = oldLeftCount;
    int spanRight = oldRightCount;
    if (first < size) {
        const DiffHunk& run = old.at(first);
        if (keepHead > 0)
            appendRun(out, equalPart(run, 0, keepHead, 0, 0));
        spanLeft = run.leftStart + keepHead;
        spanRight = run.rightStart + keepHead;
    }
    int spanLeftEnd = oldLeftCount;
    int spanRightEnd = oldRightCount;
    if (last < size) {
        const DiffHunk& run = old.at(last);
        if (keepTailFrom < 0) {
            spanLeftEnd = run.leftEnd;
            spanRightEnd = run.rightEnd;
        } else {
            spanLeftEnd = run.leftStart + keepTailFrom;
            spanRightEnd = run.rightStart + keepTailFrom;
        }
    }
    const int dl = leftDirty.isEmpty() ? 0 : leftDirty.delta;
    const int dr = rightDirty.isEmpty() ? 0 : rightDirty.delta;
    const int newLeftEnd = spanLeftEnd + dl;
    const int newRightEnd = spanRightEnd + dr;
    if (newLeftEnd > spanLeft || newRightEnd > spanRight) {
        const QVector<DiffHunk> middle = diffRange(spanLeft, newLeftEnd, spanRight, newRightEnd);
        for (DiffHunk run : middle) {
            run.leftStart += spanLeft;
            run.leftEnd += spanLeft;
            run.rightStart += spanRight;
            run.rightEnd += spanRight;
            appendRun(out, std::move(run));
        }
    }
    if (last < size) {
        const DiffHunk& run = old.at(last);
        const int length = run.leftEnd - run.leftStart;
        if (keepTailFrom >= 0 && keepTailFrom < length)
            appendRun(out, equalPart(run, keepTailFrom, length, dl, dr));
        for (int i = last + 1; i < size; ++i) {
            DiffHunk run = old.at(i);
            run.leftStart += dl;
            run.leftEnd += dl;
            run.rightStart += dr;
            run.rightEnd += dr;
            appendRun(out, std::move(run));
        }
    }
    return out;
}

} // namespace vexalo
