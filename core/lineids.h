#pragma once

#include <QStringList>
#include <QVector>

namespace vexalo {

// Both sides of a line diff as text ids: equal ids for equal lines.
struct LineIds {
    QVector<int> left;
    QVector<int> right;
    int distinct = 0;  // ids run from 0 to distinct - 1
};

// Numbers the distinct line texts 0, 1, 2, ... in order of first appearance, left lines first;
// each text is hashed once.
// Lines are equal only when their texts are exactly equal.
LineIds internLines(const QStringList& left, const QStringList& right);

} // namespace vexalo
