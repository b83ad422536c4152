#pragma once

#include "core/diff/bytelines.h"

#include <QStringList>
#include <QVector>

namespace vexalo {

// Both sides of a line diff as text ids: equal ids for equal lines.
struct LineIds {
    QVector<int> left;
    QVector<int> right;
    int distinct = 0;  // ids run from 0 to distinct - 1
};

// Numbers the distinct texts of left [leftBegin, leftEnd) and right [rightBegin, rightEnd) 0, 1, 2, ...
// in order of first appearance, left lines first; each text is hashed once. Lines are equal only when
// their texts are exactly equal. The id lists start at the first line of each range.
LineIds internLines(const QStringList& left, int leftBegin, int leftEnd, const QStringList& right, int rightBegin,
                    int rightEnd);
// The same for lines of bytes, compared byte for byte.
LineIds internLines(const ByteLines& left, int leftBegin, int leftEnd, const ByteLines& right, int rightBegin,
                    int rightEnd);

} // namespace vexalo
