/*
 * Draws a pixmap scaled to the widget's current size. The original is kept and scaled anew at each
 * paint, so resizing does not add up losses.
 */
#include "duplicates/widgets/scaledimagelabel.h"

#include "duplicates/widgets/fittedrect.h"

#include <QPainter>

namespace vexalo::dupdetect {

ScaledImageLabel::ScaledImageLabel(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(160, 120);
}

void ScaledImageLabel::setPixmap(const QPixmap& pixmap)
{
    m_pixmap = pixmap;
    update();
}

QSize ScaledImageLabel::sizeHint() const
{
    return QSize(320, 240);
}

void ScaledImageLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QColor(160, 160, 160));
    // Reduced by one because a one-pixel outline is otherwise drawn past the right and bottom
    // edges.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (m_pixmap.isNull())
        return;
    const QRect target = fittedImageRect(m_pixmap.size(), rect());
    if (target.isEmpty())
        return;
    // Without this hint scaling takes the nearest pixels and looks jagged.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawPixmap(target, m_pixmap);
}

} // namespace vexalo::dupdetect
