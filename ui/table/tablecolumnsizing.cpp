/*
 * Works out column widths from measured text. The widest cell of a column, taken over both sides
 * of the sampled rows, and its header go through tableColumnWidth(), so one result fits both
 * views.
 */
#include "ui/table/tablecolumnsizing.h"

#include "ui/table/tablediffmodel.h"

#include <QFontMetrics>

#include <algorithm>

namespace vexalo {

namespace {

constexpr int minimumContentWidth = 64;
constexpr int cellPadding = 18;
constexpr int headerPadding = 30;
constexpr int narrowest = 56;
constexpr int widestByContent = 480;

} // namespace

int tableColumnWidth(int widestCellText, int headerText)
{
    const int content = std::max(minimumContentWidth, widestCellText + cellPadding);
    const int header = headerText + headerPadding;
    // The cap rises with the header: cell text of 600 gives 480 under a header text of 100, but
    // 530 under one of 500.
    return std::clamp(std::max(content, header), narrowest, std::max(widestByContent, header));
}

QVector<int> fittedTableColumnWidths(const TableDiffModel& left, const QFontMetrics& cellFont,
                                     const QFontMetrics& headerFont, int maxRows)
{
    const int columns = left.columnCount();
    QVector<int> widest(columns, 0);
    const int rows = std::min(maxRows, left.rowCount());
    for (int r = 0; r < rows; ++r) {
        const TableRowPair* pair = left.pairAt(r);
        if (!pair)
            continue;
        for (const QStringList* cells : {&pair->leftCells, &pair->rightCells}) {
            // Rows can be shorter than the column count; the cells they lack leave the widths as
            // they are.
            const int n = std::min(columns, int(cells->size()));
            for (int c = 0; c < n; ++c)
                widest[c] = std::max(widest[c], cellFont.horizontalAdvance(cells->at(c)));
        }
    }
    QVector<int> widths(columns);
    for (int c = 0; c < columns; ++c) {
        const QString header = left.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        widths[c] = tableColumnWidth(widest[c], headerFont.horizontalAdvance(header));
    }
    return widths;
}

} // namespace vexalo
