/*
 * Finds lines that occur once on each side of a pair of ranges and keeps the longest set of them
 * that runs in the same order on both. Occurrences are counted per id in scratch tables that are
 * sized on the first real search and zeroed again before a search ends. Candidates are gathered in
 * left order, so the choice comes down to a longest increasing subsequence of their right
 * positions.
 */
#include "core/diff/patienceanchors.h"

#include <algorithm>

namespace vexalo {

namespace {

// Counting stops at 2, enough to tell unique from repeated, so an id with 300 occurrences cannot
// wrap the 8-bit counter.
void countIds(const int* ids, int begin, int end, std::vector<std::uint8_t>& counts)
{
    for (int i = begin; i < end; ++i) {
        std::uint8_t& count = counts[static_cast<std::size_t>(ids[i])];
        if (count < 2)
            ++count;
    }
}

// Walks the range again instead of the table, so the cost follows the range, not the number of
// distinct ids.
void clearCounts(const int* ids, int begin, int end, std::vector<std::uint8_t>& counts)
{
    for (int i = begin; i < end; ++i)
        counts[static_cast<std::size_t>(ids[i])] = 0;
}

// The longest chain of candidates increasing in their right positions (they already increase on the
// left), by patience sorting; ties fall to the chain through the most recent pile replacements.
QVector<DiffAnchor> longestIncreasingChain(const QVector<DiffAnchor>& candidates)
{
    QVector<int> tops;          // right position on top of each pile
    QVector<int> topCandidate;  // candidate on top of each pile
    QVector<int> predecessor(candidates.size(), -1);
    for (int t = 0; t < candidates.size(); ++t) {
        const int position = candidates[t].right;
        // Right positions 5, 2, 8, 3 give the tops [5], [2], [2, 8], [2, 3], and the chain 2, 3.
        const int pile = int(std::lower_bound(tops.cbegin(), tops.cend(), position) - tops.cbegin());
        if (pile > 0)
            predecessor[t] = topCandidate[pile - 1];
        if (pile == tops.size()) {
            tops.append(position);
            topCandidate.append(t);
        } else {
            tops[pile] = position;
            topCandidate[pile] = t;
        }
    }

    QVector<DiffAnchor> chain;
    chain.reserve(tops.size());
    // last() needs at least one candidate; find returns before the call when there is none.
    for (int t = topCandidate.last(); t >= 0; t = predecessor[t])
        chain.append(candidates[t]);
    std::reverse(chain.begin(), chain.end());
    return chain;
}

} // namespace

QVector<DiffAnchor> PatienceAnchors::find(int a, int b, int c, int d)
{
    if (b - a < 2 || d - c < 2)
        return {};
    if (m_leftCount.empty()) {
        const std::size_t distinct = static_cast<std::size_t>(m_ids.distinct);
        m_leftCount.assign(distinct, 0);
        m_rightCount.assign(distinct, 0);
        m_rightPosition.assign(distinct, -1);
    }

    const int* left = m_ids.left.constData();
    const int* right = m_ids.right.constData();
    countIds(left, a, b, m_leftCount);
    countIds(right, c, d, m_rightCount);
    // Entries of other ids may be left over from an earlier search, so a position counts only
    // together with a count of 1.
    for (int j = c; j < d; ++j) {
        if (m_rightCount[static_cast<std::size_t>(right[j])] == 1)
            m_rightPosition[static_cast<std::size_t>(right[j])] = j;
    }

    QVector<DiffAnchor> candidates;
    candidates.reserve(std::min(b - a, d - c));
    for (int i = a; i < b; ++i) {
        const std::size_t id = static_cast<std::size_t>(left[i]);
        if (m_leftCount[id] == 1 && m_rightCount[id] == 1)
            candidates.append({i, m_rightPosition[id]});
    }
    clearCounts(left, a, b, m_leftCount);
    clearCounts(right, c, d, m_rightCount);

    if (candidates.isEmpty())
        return {};
    return longestIncreasingChain(candidates);
}

} // namespace vexalo
