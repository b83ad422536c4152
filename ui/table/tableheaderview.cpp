#include "ui/table/tableheaderview.h"

#include <QBrush>
#include <QPainter>

namespace vexalo {

TableHeaderView::TableHeaderView(Qt::Orientation orientation, QWidget* parent)
    : QHeaderView(orientation, parent)
{
    setSectionsClickable(true);
    setHighlightSections(true);
}

void TableHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    QHeaderView::paintSection(painter, rect, logicalIndex);
    if (!model())
        return;
    const QVariant background = model()->headerData(logicalIndex, orientation(), Qt::BackgroundRole);
    QColor colour;
    if (background.userType() == QMetaType::QBrush)
        colour = background.value<QBrush>().color();
    else if (background.userType() == QMetaType::QColor)
        colour = background.value<QColor>();
    if (!colour.isValid())
        return;
    // Over the section the style drew: the colour, its border line kept, and the name again on top.
    painter->save();
    painter->setClipRect(rect);  // the style leaves its own clip behind
    painter->fillRect(rect.adjusted(0, 0, -1, -1), colour);
    painter->setPen(palette().color(QPalette::Text));
    painter->setFont(font());
    const QString text = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    const QRect textRect = rect.adjusted(4, 0, -4, 0);
    painter->drawText(textRect, int(defaultAlignment()), fontMetrics().elidedText(text, Qt::ElideRight, textRect.width()));
    painter->restore();
}

} // namespace vexalo
