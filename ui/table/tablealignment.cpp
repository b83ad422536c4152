/*
 * Pairs the rows of two tables and marks where they differ. alignTables() first fixes one column
 * count for both sides, then builds the headers, then makes the pairs through makeTableRowPair(),
 * and last counts the differences; the order matters because the pairs are compared over that
 * common width. Cells are read through tableCell(), so short rows need no padding.
 * visibleTableRows() gives positions in the pair list, which go stale as soon as the tables are
 * aligned again.
 */
#include "ui/table/tablealignment.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>

namespace vexalo {

QString tableCell(const QStringList& row, int column)
{
    return column >= 0 && column < row.size() ? row.at(column) : QString();
}

bool tableCellsEqual(const QString& a, const QString& b, bool ignoreWhitespace, bool ignoreCase)
{
    if (!ignoreWhitespace && !ignoreCase)
        return a == b;
    QString x = ignoreWhitespace ? a.trimmed() : a;
    QString y = ignoreWhitespace ? b.trimmed() : b;
    if (ignoreCase)
        return x == y || x.toLower() == y.toLower();
    return x == y;
}

QString tableRowKey(const QStringList& row, int column, bool ignoreCase)
{
    const QString key = tableCell(row, column).trimmed();
    return ignoreCase ? key.toLower() : key;
}

TableRowPair makeTableRowPair(const TableRows& left, int leftIndex, const TableRows& right, int rightIndex,
                              int columnCount, const TableAlignOptions& options)
{
    TableRowPair pair;
    // Row numbers become 1-based, so the -1 of a missing row turns into 0.
    pair.leftRow = leftIndex + 1;
    pair.rightRow = rightIndex + 1;
    if (leftIndex >= 0)
        pair.leftCells = left.at(leftIndex);
    if (rightIndex >= 0)
        pair.rightCells = right.at(rightIndex);
    pair.leftOnly = rightIndex < 0;
    pair.rightOnly = leftIndex < 0;
    pair.rowDiffers = pair.leftOnly || pair.rightOnly;
    pair.cellDiffers.fill(false, columnCount);
    for (int c = 0; c < columnCount; ++c) {
        // A missing cell compares as an empty text: the row "a" equals the row "a", "", and a
        // one-sided row marks just the cells that differ from an empty text.
        if (!tableCellsEqual(tableCell(pair.leftCells, c), tableCell(pair.rightCells, c), options.ignoreWhitespace,
                             options.ignoreCase)) {
            pair.cellDiffers[c] = true;
            pair.rowDiffers = true;
        }
    }
    return pair;
}

TableAlignment alignTables(const TableRows& left, const TableRows& right, const TableAlignOptions& options)
{
    TableAlignment result;
    // An empty table has no header to skip, so its data row count stays 0 instead of -1.
    const int leftSkip = options.headerRow && !left.isEmpty() ? 1 : 0;
    const int rightSkip = options.headerRow && !right.isEmpty() ? 1 : 0;
    result.leftDataRows = left.size() - leftSkip;
    result.rightDataRows = right.size() - rightSkip;

    int columns = 1;
    for (const QStringList& row : left)
        columns = std::max(columns, int(row.size()));
    for (const QStringList& row : right)
        columns = std::max(columns, int(row.size()));
    result.columnCount = columns;

    if (options.headerRow) {
        const QStringList rightHeader = right.isEmpty() ? QStringList() : right.first();
        if (!left.isEmpty())
            result.headers = left.first();
        // With left names id, name and right names id, name, price, the third header is price; a
        // fourth column found only in data rows is called 4.
        while (result.headers.size() < columns) {
            const int c = result.headers.size();
            result.headers << (c < rightHeader.size() ? rightHeader.at(c) : QString::number(c + 1));
        }
        result.headerDiffers.fill(false, columns);
        for (int c = 0; c < columns; ++c) {
            const bool differs = !tableCellsEqual(result.headers.at(c), tableCell(rightHeader, c),
                                                  options.ignoreWhitespace, options.ignoreCase);
            result.headerDiffers[c] = differs;
            result.anyHeaderDiffers = result.anyHeaderDiffers || differs;
        }
    }

    const int keyColumn = options.headerRow ? options.keyColumn : -1;
    const int m = result.leftDataRows;
    const int k = result.rightDataRows;
    QVector<TableRowPair>& pairs = result.pairs;
    if (keyColumn < 0) {
        const int n = std::max(m, k);
        pairs.reserve(n);
        // The longer side runs on alone: 3 data rows against 5 give two last pairs with left index
        // -1.
        for (int i = 0; i < n; ++i)
            pairs.append(makeTableRowPair(left, i < m ? leftSkip + i : -1, right, i < k ? rightSkip + i : -1,
                                          columns, options));
    } else {
        QHash<QString, int> rightByKey;
        rightByKey.reserve(k);
        for (int i = rightSkip; i < right.size(); ++i) {
            const QString key = tableRowKey(right.at(i), keyColumn, options.ignoreCase);
            // Keeping the first index matters: a plain insert would replace it with the last row
            // of that key.
            if (!rightByKey.contains(key))
                rightByKey.insert(key, i);
        }
        QVector<bool> used(right.size(), false);
        pairs.reserve(std::max(m, k));
        for (int i = leftSkip; i < left.size(); ++i) {
            const auto it = rightByKey.constFind(tableRowKey(left.at(i), keyColumn, options.ignoreCase));
            int match = -1;
            // A right row is paired at most once. A second left row with the same key finds it
            // used and becomes a left-only pair.
            if (it != rightByKey.constEnd() && !used.at(it.value())) {
                match = it.value();
                used[match] = true;
            }
            pairs.append(makeTableRowPair(left, i, right, match, columns, options));
        }
        // Right rows without a partner, later duplicates of a key among them, follow in their own
        // order.
        for (int i = rightSkip; i < right.size(); ++i) {
            if (!used.at(i))
                pairs.append(makeTableRowPair(left, -1, right, i, columns, options));
        }
    }

    for (const TableRowPair& pair : pairs) {
        if (pair.rowDiffers)
            ++result.differingRows;
        // A left-only row with the cells a, empty, b adds 2 here: the empty one equals the absent
        // right cell.
        result.differingCells += int(std::count(pair.cellDiffers.cbegin(), pair.cellDiffers.cend(), true));
    }
    return result;
}

QStringList tableKeyItems(const QStringList& headers, bool headerRow)
{
    QStringList items{QCoreApplication::translate("vexalo::TableCompareWidget", "按行序对齐")};
    if (!headerRow)
        return items;
    // Blank names get an entry too, so that entry i stands for column i - 1.
    for (const QString& name : headers)
        items << (name.trimmed().isEmpty() ? QCoreApplication::translate("vexalo::TableCompareWidget", "（空列名）")
                                           : name);
    return items;
}

QVector<int> visibleTableRows(const QVector<TableRowPair>& pairs, bool differencesOnly)
{
    QVector<int> rows;
    rows.reserve(differencesOnly ? 0 : pairs.size());
    for (int i = 0; i < pairs.size(); ++i) {
        if (!differencesOnly || pairs.at(i).rowDiffers)
            rows.append(i);
    }
    return rows;
}

} // namespace vexalo
