#pragma once

#include <QColor>
#include <QList>
#include <QMap>
#include <QPair>
#include <QTextEdit>
#include <QVector>

class QTextDocument;

namespace vexalo {

// What a pane shows as extra selections, with the lines it marks.
struct SelectionLayers {
    const QMap<int, QColor>* lineColors = nullptr;
    const QList<QTextEdit::ExtraSelection>* inlineSelections = nullptr;  // in document order
    const QVector<QPair<int, int>>* findMatches = nullptr;               // in document order
    int currentFindMatch = -1;
    const QVector<QPair<int, int>>* wordMarks = nullptr;
    int hoverLine = -1;
    int partnerHoverLine = -1;
    int partnerCursorLine = -1;
    int cursorLine = -1;
};

// A full-width band on a line: the cursor in the block without a selection.
QTextEdit::ExtraSelection lineBand(QTextDocument* document, int line, const QColor& color);

// The full-width selections of the line colours of blocks [firstLine, lastLine].
QList<QTextEdit::ExtraSelection> lineColorBands(QTextDocument* document, const QMap<int, QColor>& colors,
                                                int firstLine, int lastLine);

// The extra selections of blocks [firstLine, lastLine] in the order they paint (later over
// earlier): line colours, hover bands of this and the other pane, the partner cursor band, the
// cursor band, changed middles, word occurrences that overlap no find match, find matches.
// `colorBands` are the line colours of that window (lineColorBands). Work is proportional to the
// window, not to the document.
QList<QTextEdit::ExtraSelection> composeExtraSelections(QTextDocument* document, const SelectionLayers& layers,
                                                        const QList<QTextEdit::ExtraSelection>& colorBands,
                                                        int firstLine, int lastLine);

} // namespace vexalo
