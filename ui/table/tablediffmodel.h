#pragma once

#include "ui/table/tablealignment.h"

#include <QAbstractTableModel>

namespace vexalo {

// One side of a table comparison for a table view: model row r shows pairs[visibleRows[r]].
// The containers are shared with the owner, not copied.
class TableDiffModel : public QAbstractTableModel {
    Q_OBJECT

public:
    TableDiffModel(QObject* parent, bool isLeft);

    void setRows(const QVector<TableRowPair>& pairs, const QVector<int>& visibleRows, const QStringList& headers,
                 const QVector<bool>& headerDiffers);

    // The pair shown in model row row, or null.
    const TableRowPair* pairAt(int row) const;
    bool isLeft() const { return m_isLeft; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const bool m_isLeft;
    QVector<TableRowPair> m_pairs;
    QVector<int> m_visibleRows;
    QStringList m_headers;
    QVector<bool> m_headerDiffers;
    int m_columnCount = 0;
};

} // namespace vexalo
