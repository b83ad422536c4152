#include "core/diff/changedmiddle.h"

#include <QChar>

#include <algorithm>

namespace vexalo {

ChangedMiddle changedMiddle(QStringView left, QStringView right)
{
    const int leftSize = int(left.size());
    const int rightSize = int(right.size());
    const int shorter = std::min(leftSize, rightSize);

    int prefix = 0;
    while (prefix < shorter && left[prefix] == right[prefix])
        ++prefix;
    // A prefix ending in a high surrogate would cut its pair off from the low half.
    if (prefix > 0 && QChar::isHighSurrogate(left[prefix - 1].unicode()))
        --prefix;

    int suffix = 0;
    while (suffix < shorter - prefix && left[leftSize - 1 - suffix] == right[rightSize - 1 - suffix])
        ++suffix;
    // A suffix starting with a low surrogate would cut it off from its high half.
    if (suffix > 0 && QChar::isLowSurrogate(left[leftSize - suffix].unicode()))
        --suffix;

    ChangedMiddle middle;
    middle.start = prefix;
    middle.leftEnd = leftSize - suffix;
    middle.rightEnd = rightSize - suffix;
    return middle;
}

} // namespace vexalo
