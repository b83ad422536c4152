#include "core/diff/patienceanchors.h"

#include <algorithm>

namespace vexalo {

namespace {

void countIds(const int* ids, int begin, int end, std::vector<std::uint8_t>& counts)
{
    for (int i = begin; i < end; ++i) {
        std::uint8_t& count = counts[static_cast<std::size_t>(ids[i])];
        if (count < 2)
            ++count;
    }
}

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
    if (leftCount_.empty()) {
        const std::size_t distinct = static_cast<std::size_t>(ids_.distinct);
        leftCount_.assign(distinct, 0);
        rightCount_.assign(distinct, 0);
        rightPosition_.assign(distinct, -1);
    }

    const int* left = ids_.left.constData();
    const int* right = ids_.right.constData();
    countIds(left, a, b, leftCount_);
    countIds(right, c, d, rightCount_);
    for (int j = c; j < d; ++j) {
        if (rightCount_[static_cast<std::size_t>(right[j])] == 1)
            rightPosition_[static_cast<std::size_t>(right[j])] = j;
    }

    QVector<DiffAnchor> candidates;
    candidates.reserve(std::min(b - a, d - c));
    for (int i = a; i < b; ++i) {
        const std::size_t id = static_cast<std::size_t>(left[i]);
        if (leftCount_[id] == 1 && rightCount_[id] == 1)
            candidates.append({i, rightPosition_[id]});
    }
    clearCounts(left, a, b, leftCount_);
    clearCounts(right, c, d, rightCount_);

    if (candidates.isEmpty())
        return {};
    return longestIncreasingChain(candidates);
}

} // namespace vexalo
