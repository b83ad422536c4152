#pragma once

#include <QMetaType>
#include <QStringList>
#include <QVector>

namespace vexalo {

// A range of lines, 0-based, end exclusive.
struct LineRange {
    int start = 0;
    int end = 0;
};

// One conflict block of a three-way merge.
struct MergeConflict {
    int mergedStart = 0;     // lines of mergedLines holding the block's left text
    int mergedEnd = 0;       // equal to mergedStart when the left text is empty
    QStringList leftLines;   // the region's text in the left version
    QStringList rightLines;  // the region's text in the right version
    int leftStart = 0;       // left-file line where the block's first left change begins
    int rightStart = 0;      // right-file line where the block's first right change begins
};

// Outcome of a three-way merge; the left text stands in every conflict.
struct MergeResult {
    QStringList mergedLines;
    QVector<MergeConflict> conflicts;    // in text order
    QVector<LineRange> leftChanges;      // left-file lines of every left change against the base
    QVector<LineRange> rightChanges;     // right-file lines of every right change against the base
    QVector<LineRange> leftConflicts;    // left-file lines of the changes inside conflict blocks
    QVector<LineRange> rightConflicts;   // right-file lines of the changes inside conflict blocks
};

} // namespace vexalo

Q_DECLARE_METATYPE(vexalo::LineRange)
Q_DECLARE_METATYPE(QVector<vexalo::LineRange>)
Q_DECLARE_METATYPE(vexalo::MergeConflict)
Q_DECLARE_METATYPE(QVector<vexalo::MergeConflict>)
Q_DECLARE_METATYPE(vexalo::MergeResult)
