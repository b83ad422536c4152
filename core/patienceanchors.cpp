#include "patienceanchors.h"

#include <QHash>

#include <algorithm>

namespace vexalo {

namespace {

// Occurrence counts of the ids of one range; a count stops at 2 ("more than once").
QHash<int, int> countIds(const int* ids, int begin, int end)
{
    QHash<int, int> counts;
    for (int i = begin; i < end; ++i) {
        int& count = counts[ids[i]];
        if (count < 2)
            ++count;
    }
    return counts;
}

} // namespace

QVector<DiffAnchor> patienceAnchors(const LineIds& ids, int a, int b, int c, int d)
{
    QVector<DiffAnchor> anchors;
    if (b - a < 2 || d - c < 2)
        return anchors;

    const int* left = ids.left.constData();
    const int* right = ids.right.constData();
    const QHash<int, int> leftCounts = countIds(left, a, b);
    const QHash<int, int> rightCounts = countIds(right, c, d);

    QHash<int, int> rightPosition;
    for (int j = c; j < d; ++j) {
        if (rightCounts.value(right[j]) == 1)
            rightPosition.insert(right[j], j);
    }

    QVector<DiffAnchor> candidates;
    candidates.reserve(std::min(b - a, d - c));
    for (int i = a; i < b; ++i) {
        if (leftCounts.value(left[i]) != 1)
            continue;
        const auto it = rightPosition.constFind(left[i]);
        if (it != rightPosition.constEnd())
            candidates.append({i, it.value()});
    }
    if (candidates.isEmpty())
        return anchors;

    // Patience sorting of the right positions: pile tops, the candidate on each top, and for every
    // candidate the top of the pile left of where it was placed.
    QVector<int> tops;
    QVector<int> topCandidate;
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

    for (int t = topCandidate.last(); t >= 0; t = predecessor[t])
        anchors.append(candidates[t]);
    std::reverse(anchors.begin(), anchors.end());
    return anchors;
}

} // namespace vexalo
