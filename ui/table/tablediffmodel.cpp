/*
 * Serves one side of a table comparison to a view; a left and a right instance given the same rows
 * make up the two panes. setRows swaps the whole content inside one model reset. After that,
 * requests for cells and row headers go through pairAt, which turns a model row into a row pair,
 * and the side flag picks the cells, the row number and the colour.
 */
#include "ui/table/tablediffmodel.h"

#include "ui/theme/theme.h"

#include <algorithm>

namespace vexalo {

TableDiffModel::TableDiffModel(QObject* parent, bool isLeft) : QAbstractTableModel(parent), m_isLeft(isLeft) {}

void TableDiffModel::setRows(const QVector<TableRowPair>& pairs, const QVector<int>& visibleRows,
                             const QStringList& headers, const QVector<bool>& headerDiffers)
{
    beginResetModel();
    m_pairs = pairs;
    m_visibleRows = visibleRows;
    m_headers = headers;
    m_headerDiffers = headerDiffers;
    int columns = m_headers.size();
    // The widest of the headers and the rows of either side sets the column count, hidden rows
    // included, so filtering rows does not change the columns. With 3 headers and one row of 5
    // cells there are 5 columns.
    for (const TableRowPair& pair : m_pairs)
        columns = std::max({columns, int(pair.leftCells.size()), int(pair.rightCells.size())});
    m_columnCount = columns;
    endResetModel();
}

// The result points into m_pairs, so it holds only until the next setRows. A row or a stored index
// out of range gives null, which the callers answer with an empty value.
const TableRowPair* TableDiffModel::pairAt(int row) const
{
    if (row < 0 || row >= m_visibleRows.size())
        return nullptr;
    const int p = m_visibleRows.at(row);
    return p >= 0 && p < m_pairs.size() ? &m_pairs.at(p) : nullptr;
}

int TableDiffModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_visibleRows.size();
}

int TableDiffModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columnCount;
}

QVariant TableDiffModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() >= m_columnCount)
        return QVariant();
    const TableRowPair* pair = pairAt(index.row());
    if (!pair)
        return QVariant();
    const int c = index.column();
    const bool differs = c < pair->cellDiffers.size() && pair->cellDiffers.at(c);
    const bool ownOnly = m_isLeft ? pair->leftOnly : pair->rightOnly;
    switch (role) {
    case Qt::DisplayRole:
        return tableCell(m_isLeft ? pair->leftCells : pair->rightCells, c);
    case Qt::ToolTipRole:
        if (differs)
            return tr("左：%1\n右：%2").arg(tableCell(pair->leftCells, c), tableCell(pair->rightCells, c));
        return QVariant();
    case Qt::BackgroundRole:
        // A differing cell comes first; the highlight for a one-sided row fills only the cells not
        // marked as different.
        if (differs)
            return m_isLeft ? removedLineColor() : addedLineColor();
        if (ownOnly)
            return highlightBackgroundColor();
        return QVariant();
    case Qt::ForegroundRole:
        if (ownOnly)
            return mutedTextColor();
        return QVariant();
    case Qt::TextAlignmentRole:
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

QVariant TableDiffModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= m_columnCount)
            return QVariant();
        const bool differs = section < m_headerDiffers.size() && m_headerDiffers.at(section);
        switch (role) {
        case Qt::DisplayRole:
            // Columns beyond the header list show their number counted from 1: with 3 headers,
            // section 3 reads "4".
            return section < m_headers.size() ? m_headers.at(section) : QString::number(section + 1);
        case Qt::BackgroundRole:
            if (differs)
                return m_isLeft ? removedLineColor() : addedLineColor();
            return QVariant();
        case Qt::ToolTipRole:
            if (differs)
                return tr("两侧表头名称不同");
            return QVariant();
        default:
            return QVariant();
        }
    }
    const TableRowPair* pair = pairAt(section);
    if (!pair)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole: {
        const int row = m_isLeft ? pair->leftRow : pair->rightRow;
        // Row numbers start at 1; zero or less means this side has no row to number.
        return row > 0 ? QString::number(row) : QStringLiteral("—");
    }
    case Qt::ToolTipRole:
        if (m_isLeft && pair->leftOnly)
            return tr("此行仅在左侧存在");
        if (!m_isLeft && pair->rightOnly)
            return tr("此行仅在右侧存在");
        return QVariant();
    default:
        return QVariant();
    }
}

} // namespace vexalo
