#pragma once

#include <QMetaType>
#include <QStringList>
#include <QVector>

namespace vexalo {

// One run of a line diff: equal lines, or deleted and/or inserted lines.
// Line indexes are 0-based, ends exclusive.
struct DiffHunk {
    int leftStart = 0;
    int leftEnd = 0;
    int rightStart = 0;
    int rightEnd = 0;
    bool isChange = false;
    QStringList leftLines;   // leftEnd - leftStart lines
    QStringList rightLines;  // rightEnd - rightStart lines
};

} // namespace vexalo

Q_DECLARE_METATYPE(vexalo::DiffHunk)
Q_DECLARE_METATYPE(QVector<vexalo::DiffHunk>)
