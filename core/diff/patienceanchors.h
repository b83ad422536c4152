#pragma once

#include "core/diff/lineids.h"

#include <QVector>

#include <cstdint>
#include <vector>

namespace vexalo {

// A pair of equal lines, left index and right index, that a range diff splits around.
struct DiffAnchor {
    int left = 0;
    int right = 0;
};

// Finds the patience anchors of ranges of one pair of id lists: the lines occurring exactly once in
// left [a, b) and exactly once in right [c, d), reduced to the longest chain increasing on both sides
// by patience sorting. Keeps per-id scratch between calls, so repeated searches cost only their ranges.
class PatienceAnchors {
public:
    explicit PatienceAnchors(const LineIds& ids) : m_ids(ids) {}

    // Empty when either range has fewer than two lines or no line qualifies.
    QVector<DiffAnchor> find(int a, int b, int c, int d);

private:
    const LineIds& m_ids;
    std::vector<std::uint8_t> m_leftCount;   // per id, 0, 1 or 2 (more than once)
    std::vector<std::uint8_t> m_rightCount;
    std::vector<int> m_rightPosition;        // per id occurring once on the right: its line
};

} // namespace vexalo
