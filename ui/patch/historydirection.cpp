#include "ui/patch/historydirection.h"

namespace vexalo {

SideMatch matchSide(const QStringList& workingCopy, const QVector<DiffViewHunk>& hunks, HunkDirection side)
{
    const bool old = side == HunkDirection::Forward;
    const QChar own = old ? QLatin1Char('-') : QLatin1Char('+');
    const int n = workingCopy.size();
    SideMatch match;
    bool exact = true;
    int end = 0;  // the first line after the previous hunk
    for (const DiffViewHunk& hunk : hunks) {
        const int start = old ? hunk.oldStart : hunk.newStart;
        const int count = old ? hunk.oldCount : hunk.newCount;
        int index = start - 1;
        int seen = 0;
        int otherSide = 0;  // context and the other kind: the lines the other side's count covers
        for (const DiffViewLine& line : hunk.lines) {
            if (line.kind != own)
                ++otherSide;
            if (line.kind != QLatin1Char(' ') && line.kind != own)
                continue;
            ++match.total;
            ++seen;
            if (index >= 0 && index < n && workingCopy.at(index) == line.text)
                ++match.matches;
            else
                exact = false;
            ++index;
        }
        // An empty side is placed after its start line; a side with lines begins at it.
        const int first = count == 0 ? start : start - 1;
        // A hunk that does not hold its header's count on both sides is no sound base for either.
        const int otherCount = old ? hunk.newCount : hunk.oldCount;
        if (seen != count || otherSide != otherCount || first < end || first < 0 || first + count > n)
            exact = false;
        end = first + count;
    }
    match.exact = exact;
    return match;
}

HistoryChoice chooseHistoryDirection(const QStringList& workingCopy, const QVector<DiffViewHunk>& hunks)
{
    const SideMatch old = matchSide(workingCopy, hunks, HunkDirection::Forward);
    const SideMatch neu = matchSide(workingCopy, hunks, HunkDirection::Reverse);
    if (old.total == 0 && neu.total == 0)
        return HistoryChoice::NoLines;
    if (old.exact && neu.exact)
        return old.matches < neu.matches ? HistoryChoice::Reverse : HistoryChoice::Forward;
    if (old.exact)
        return HistoryChoice::Forward;
    if (neu.exact)
        return HistoryChoice::Reverse;
    return HistoryChoice::Mismatch;
}

} // namespace vexalo
