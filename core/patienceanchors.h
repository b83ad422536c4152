#pragma once

#include "lineids.h"

#include <QVector>

namespace vexalo {

// A pair of equal lines, left index and right index, that a range diff splits around.
struct DiffAnchor {
    int left = 0;
    int right = 0;
};

// Lines occurring exactly once in left [a, b) and exactly once in right [c, d), reduced to the longest
// chain increasing on both sides (patience sorting). Empty when either range has fewer than two lines.
QVector<DiffAnchor> patienceAnchors(const LineIds& ids, int a, int b, int c, int d);

} // namespace vexalo
