#pragma once

#include <QStyledItemDelegate>

namespace vexalo {

// The delegate of folder trees: selected rows get one readable text colour for the theme.
class FolderItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit FolderItemDelegate(QObject* parent = nullptr);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

} // namespace vexalo
