/*
 * Gives selected rows a fixed text colour that depends on the theme, by changing the palette of
 * the style option.
 */
#include "ui/folder/folderitemdelegate.h"

#include "ui/theme/theme.h"

namespace vexalo {

FolderItemDelegate::FolderItemDelegate(QObject* parent) : QStyledItemDelegate(parent)
{
}

void FolderItemDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    // The base call comes first because it fills the option, palette included, and could overwrite
    // colours set earlier.
    QStyledItemDelegate::initStyleOption(option, index);
    if (!(option->state & QStyle::State_Selected))
        return;
    const QBrush brush(isDarkTheme() ? QColor(255, 255, 255) : QColor(13, 43, 69));
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::HighlightedText})
        option->palette.setBrush(QPalette::All, role, brush);
}

} // namespace vexalo
