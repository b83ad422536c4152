#pragma once

#include "core/documents/tabledata.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace vexalo {

// One row of a table comparison: a left row, a right row or both, and which cells differ.
struct TableRowPair {
    int leftRow = 0;   // 1-based row of the left table (the header row counts); 0: no left row
    int rightRow = 0;  // the same for the right table
    QStringList leftCells;
    QStringList rightCells;
    QVector<bool> cellDiffers;  // one flag per compared column
    bool rowDiffers = false;    // one-sided, or some cell differs
    bool leftOnly = false;
    bool rightOnly = false;
};

struct TableAlignOptions {
    bool headerRow = true;       // the first row of each non-empty table names the columns
    int keyColumn = -1;          // pair rows by this column (only with headerRow); -1: by order
    bool ignoreWhitespace = true;
    bool ignoreCase = false;
};

// The comparison of two tables.
struct TableAlignment {
    QStringList headers;          // column names (left first row, filled up from the right); empty without headerRow
    QVector<bool> headerDiffers;  // per column: the two names differ
    QVector<TableRowPair> pairs;
    int columnCount = 1;          // longest row of either table, header rows included, at least 1
    int leftDataRows = 0;         // rows of each side less its header row
    int rightDataRows = 0;
    int differingRows = 0;        // pairs with rowDiffers
    int differingCells = 0;       // set cellDiffers flags over all pairs
    bool anyHeaderDiffers = false;
};

// The cell of row in column, or an empty text where the row is shorter.
QString tableCell(const QStringList& row, int column);
// Two cells are equal under the options: trimmed when ignoring white space, lower-cased when ignoring case.
bool tableCellsEqual(const QString& a, const QString& b, bool ignoreWhitespace, bool ignoreCase);
// The key of a row: its trimmed cell in column (empty when missing), lower-cased when ignoring case.
QString tableRowKey(const QStringList& row, int column, bool ignoreCase);

// One pair: rows leftIndex and rightIndex (0-based, header row included; -1: none) compared over columnCount columns.
TableRowPair makeTableRowPair(const TableRows& left, int leftIndex, const TableRows& right, int rightIndex,
                              int columnCount, const TableAlignOptions& options);

// Pairs the rows of two tables by order or by the key column and compares them cell by cell.
// Among rows sharing a key only the first left and the first right row are matched; unmatched
// right rows follow all left rows.
TableAlignment alignTables(const TableRows& left, const TableRows& right, const TableAlignOptions& options);

// The items of the key column box: "align by row order", then one per header name.
QStringList tableKeyItems(const QStringList& headers, bool headerRow);

// The indexes of the pairs shown: all, or only the differing ones.
QVector<int> visibleTableRows(const QVector<TableRowPair>& pairs, bool differencesOnly);

} // namespace vexalo
