#pragma once

#include <QStringList>
#include <QVector>

namespace vexalo {

// Both sides of a line diff as text ids: equal ids for equal lines.
struct LineIds {
    QVector<int> left;
    QVector<int> right;
};

// Numbers the distinct line texts 0, 1, 2, ... in order of first appearance, left lines first.
// Lines are equal only when their texts are exactly equal.
LineIds internLines(const QStringList& left, const QStringList& right);

} // namespace vexalo
