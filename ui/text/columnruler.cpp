/*
 * Paints a column scale whose ticks come from rulerTicks, worked out from the widget width, the
 * origin, the scroll offset and the width of one digit. The setters only store their values, so a
 * caller must follow them with update() for the change to show. Theme colours are read anew on
 * each paint.
 */
#include "ui/text/columnruler.h"

#include "ui/text/rulerticks.h"
#include "ui/theme/theme.h"

#include <QPainter>

#include <algorithm>

namespace vexalo {
namespace {

QFont rulerStartFont()
{
    QFont font;
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(12);
    return font;
}

} // namespace

ColumnRuler::ColumnRuler(QWidget* parent)
    : QWidget(parent)
    , m_font(rulerStartFont())
    , m_metrics(m_font)
{
    setFixedHeight(20);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ColumnRuler::setRulerFont(const QFont& font)
{
    m_font = font;
    // The metrics belong to one font, so they are replaced with it; otherwise the tick spacing
    // would still follow the old font.
    m_metrics = QFontMetrics(font);
}

int ColumnRuler::digitWidth() const
{
    // At least 1, so rulerTicks never gets a column width of zero.
    return std::max(m_metrics.horizontalAdvance(QLatin1Char('0')), 1);
}

void ColumnRuler::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), lineNumberAreaColor());
    painter.setPen(QPen(lineNumberAreaBorderColor(), 1));
    painter.drawLine(0, height() - 1, width(), height() - 1);

    const bool dark = isDarkTheme();
    const QColor base = dark ? QColor(255, 255, 255) : QColor(0, 0, 0);
    QColor minor = base, middle = base, longLine = base;
    minor.setAlpha(dark ? 90 : 80);
    middle.setAlpha(dark ? 165 : 150);
    longLine.setAlpha(dark ? 45 : 35);

    QFont numbers = m_font;
    // A 12 pixel font gives 9 pixel numbers. A font sized in points reports -1 here and ends at
    // the minimum of 8.
    numbers.setPixelSize(std::max(m_font.pixelSize() - 3, 8));
    painter.setFont(numbers);
    const int h = height();
    for (const RulerTick& tick : rulerTicks(width(), m_originX, m_scrollOffset, digitWidth())) {
        switch (tick.kind) {
        case RulerTick::Kind::Ten:
            painter.setPen(QPen(longLine, 1));
            painter.drawLine(tick.x, 2, tick.x, h - 1);
            painter.setPen(QPen(middle, 1));
            painter.drawLine(tick.x, std::max(h - 10, 2), tick.x, h - 1);
            painter.setPen(mutedTextColor());
            painter.drawText(tick.x + 2, h - 10, QString::number(tick.column));
            break;
        case RulerTick::Kind::Five:
            painter.setPen(QPen(middle, 1));
            painter.drawLine(tick.x, h - 8, tick.x, h - 1);
            break;
        case RulerTick::Kind::Minor:
            painter.setPen(QPen(minor, 1));
            painter.drawLine(tick.x, h - 4, tick.x, h - 1);
            break;
        }
    }
}

} // namespace vexalo
