#pragma once

#include <QStringView>

namespace vexalo {

// The changed middle of two paired lines: what is left of each between their common prefix and
// their common suffix, the suffix never reaching into the prefix. Both middles start at `start`;
// the left one is [start, leftEnd), the right one [start, rightEnd). Neither boundary falls
// inside a surrogate pair.
struct ChangedMiddle {
    int start = 0;
    int leftEnd = 0;
    int rightEnd = 0;

    int leftLength() const { return leftEnd - start; }
    int rightLength() const { return rightEnd - start; }
};

ChangedMiddle changedMiddle(QStringView left, QStringView right);

} // namespace vexalo
