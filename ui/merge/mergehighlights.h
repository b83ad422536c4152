#pragma once

#include "core/diff/mergeresult.h"
#include "ui/merge/mergeconflictblock.h"

#include <QColor>
#include <QVector>

class QTextDocument;

namespace vexalo {

// The merge tab's fixed line colours, the same in light and dark looks.
QColor mergeChangeColor();           // a change against the base (blue)
QColor mergeConflictColor();         // a conflict (red)
QColor mergeCurrentConflictColor();  // the current conflict in the result (orange)

// One whole-line background.
struct LineHighlight {
    int line = 0;
    QColor colour;
};

// The lines first..last (inclusive) of a side holds: first every line of changes, then every line
// of conflicts over them, each range clipped to 0..lineCount. Both lists are sorted and their
// ranges do not overlap.
QVector<LineHighlight> sideHighlights(const QVector<LineRange>& changes, const QVector<LineRange>& conflicts,
                                      int first, int last, int lineCount);

// The lines first..last (inclusive) of the result document: for each block, in order, every line
// that begins inside it (from the line holding its start while the line begins before its end);
// blocks whose start is not before their end are skipped. The current block is orange.
QVector<LineHighlight> resultHighlights(const QTextDocument* document, const QVector<MergeConflictBlock>& blocks,
                                        int current, int first, int last);

} // namespace vexalo
