/*
 * Finds diff runs by line with binary searches over a borrowed vector, which must outlive the
 * index and stay sorted on both sides.
 */
#include "ui/text/hunkindex.h"

#include <algorithm>

namespace vexalo {

int hunkStart(const DiffHunk& hunk, HunkIndex::Side side)
{
    return side == HunkIndex::Side::Left ? hunk.leftStart : hunk.rightStart;
}

int hunkEnd(const DiffHunk& hunk, HunkIndex::Side side)
{
    return side == HunkIndex::Side::Left ? hunk.leftEnd : hunk.rightEnd;
}

int HunkIndex::runAt(Side side, int line) const
{
    if (!m_hunks || line < 0)
        return -1;
    const auto it = std::partition_point(m_hunks->cbegin(), m_hunks->cend(),
                                         [&](const DiffHunk& h) { return hunkEnd(h, side) <= line; });
    if (it == m_hunks->cend() || hunkStart(*it, side) > line)
        return -1;
    return int(it - m_hunks->cbegin());
}

QPair<int, int> HunkIndex::window(int from, int to) const
{
    if (!m_hunks)
        return {0, 0};
    const auto begin = std::partition_point(m_hunks->cbegin(), m_hunks->cend(), [&](const DiffHunk& h) {
        return std::max(h.leftEnd, h.rightEnd) <= from;
    });
    // Searching from begin onwards ensures last is never below first.
    const auto end = std::partition_point(begin, m_hunks->cend(), [&](const DiffHunk& h) {
        return std::min(h.leftStart, h.rightStart) <= to;
    });
    return {int(begin - m_hunks->cbegin()), int(end - m_hunks->cbegin())};
}

} // namespace vexalo
