#pragma once

#include <QVector>

class QFontMetrics;

namespace vexalo {

class TableDiffModel;

// The width of a table column from its widest cell text and its header text, both as measured:
// cells give at least 64 and at most 480 pixels, a long header name may widen it further.
int tableColumnWidth(int widestCellText, int headerText);

// Widths for the columns of a table comparison from the first maxRows rows of left (the cells of both
// sides of each row)
// in cellFont and the header texts in headerFont.
QVector<int> fittedTableColumnWidths(const TableDiffModel& left, const QFontMetrics& cellFont,
                                     const QFontMetrics& headerFont, int maxRows);

} // namespace vexalo
