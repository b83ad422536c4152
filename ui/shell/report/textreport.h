#pragma once

#include "core/diff/diffhunk.h"

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

namespace vexalo {

using ReportRange = QPair<int, int>;  // start and end (exclusive)

// What the text report takes of one pane of a text comparison. Ranges are positions in the pane's
// document, whose blocks are the lines (each followed by one separator).
struct TextReportPane {
    QString path;
    QStringList lines;
    QMap<int, QColor> lineColors;  // line -> the difference colour the pane paints
    QVector<ReportRange> findMatches;
    int currentFindMatch = -1;     // index into findMatches; -1: none
    QVector<ReportRange> wordMarks;
    int cursorLine = -1;
};

struct TextReportInput {
    TextReportPane left;
    TextReportPane right;
    QVector<DiffHunk> hunks;  // the page's line diff; empty: the lines are diffed here
    bool showSpaces = false;  // both sides show spaces as "·" and tabs as "→"
    bool showTabs = false;
};

// The ranges of one line, relative to the line's start (they may run past its end).
using LineRanges = QHash<int, QVector<ReportRange>>;

// The document position where each line starts.
QVector<int> reportLineStarts(const QStringList& lines);
// Document ranges grouped by the line holding their start (clamped to the last position).
LineRanges rangesByLine(const QVector<ReportRange>& ranges, const QVector<int>& lineStarts, int documentLength);

// The marks of one line: a change range and the pane's ranges on it, all relative to the line.
struct LineMarks {
    int changeStart = 0;
    int changeEnd = 0;               // empty: no change range
    QLatin1String changeClass{""};  // "cd-l" or "cd-r"
    const QVector<ReportRange>* words = nullptr;
    const QVector<ReportRange>* finds = nullptr;
    const QVector<ReportRange>* current = nullptr;
    bool showSpaces = false;
    bool showTabs = false;
};

// A line as HTML, each character in the span of its highest mark: change, same word, find hit,
// current find hit. An empty line is "&nbsp;".
QString markedTextHtml(const QString& line, const LineMarks& marks);

// The ranges of a pane sorted by line, built once per report.
struct TextReportSide {
    const TextReportPane* pane = nullptr;
    LineRanges words;
    LineRanges finds;
    LineRanges current;
    QLatin1String changeClass{""};
};
TextReportSide textReportSide(const TextReportPane& pane, bool left);

// One cell of the side-by-side view: a gap for line -1, else the line with its colour, cursor
// band, number and marks.
QString textReportCellHtml(const TextReportSide& side, int line, int changeStart, int changeEnd, bool showSpaces,
                           bool showTabs);
// One row pairing left line a with right line b (-1: none); a pair of differing lines marks
// what lies between their common prefix and suffix.
QString textReportRowHtml(const TextReportSide& left, const TextReportSide& right, int a, int b, bool showSpaces,
                          bool showTabs);

// The whole text report page made at time.
QString buildTextReport(const TextReportInput& input, const QDateTime& time = QDateTime::currentDateTime());

} // namespace vexalo
