#pragma once

#include "core/diff/diffhunk.h"

#include <QColor>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <QVector>

namespace vexalo {

// The colours a diff gives the two panes.
struct DiffPalette {
    QColor removedLine, addedLine, ignorableLine;
    QColor removedInline, addedInline, ignorableInline;
};

// A changed middle of one line: characters [start, end) of the line.
struct InlineRange {
    int line = 0;
    int start = 0;
    int end = 0;
    QColor color;
};

struct DiffColoring {
    QMap<int, QColor> leftLines;
    QMap<int, QColor> rightLines;
    QVector<InlineRange> leftInline;  // in line order
    QVector<InlineRange> rightInline;
    QSet<int> insertMarks;            // left lines where the right side inserts lines
};

// Paired lines of all blocks above which no changed middles are marked.
constexpr int MaxInlinePairedLines = 4000;

// The colours of a diff of left against right: a block whose lines on one side are all comment
// lines is ignorable; paired lines of a block get their changed middles (unless the paired lines
// of all blocks exceed MaxInlinePairedLines); a block without left lines marks its left start,
// clamped to the left lines.
DiffColoring computeDiffColoring(const QVector<DiffHunk>& hunks, const QStringList& left, const QStringList& right,
                                 const DiffPalette& palette);

// Lines keyed for a diff that ignores white space: every run of white space removed.
QStringList whitespaceKeys(const QStringList& lines);

} // namespace vexalo
