/*
 * Paints the highlight first and lets QLineEdit draw its text over it, which works only because
 * the stylesheet makes the field's own background transparent.
 */
#include "ui/text/difflineedit.h"

#include <QPainter>

namespace vexalo {

DiffLineEdit::DiffLineEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setFrame(false);
    setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0 4px; "
                                 "font-family: Consolas, 'Courier New', monospace; }"));
}

void DiffLineEdit::setHighlight(int start, int length, const QColor& color)
{
    if (start == m_highlightStart && length == m_highlightLength && color == m_highlightColor)
        return;
    m_highlightStart = start;
    m_highlightLength = length;
    m_highlightColor = color;
    update();
}

void DiffLineEdit::clearHighlight()
{
    setHighlight(0, 0, QColor());
}

void DiffLineEdit::paintEvent(QPaintEvent* event)
{
    if (m_highlightLength > 0 && m_highlightStart >= 0 && m_highlightColor.isValid()) {
        QPainter painter(this);
        const QFontMetrics metrics(font());
        const QString shown = text();
        // The 4 repeats the left padding of the stylesheet, so the two have to change together.
        // With characters 8 pixels wide, start 5 and length 3 give x = 44 and w = 24; a start
        // beyond the text gives no width.
        const int x = metrics.horizontalAdvance(shown.left(m_highlightStart)) + 4;
        const int w = metrics.horizontalAdvance(shown.mid(m_highlightStart, m_highlightLength));
        painter.fillRect(QRect(x, 2, w, height() - 4), m_highlightColor);
    }
    QLineEdit::paintEvent(event);
}

} // namespace vexalo
