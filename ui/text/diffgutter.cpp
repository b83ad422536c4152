/*
 * Draws a bracket for the changed runs in view, adds a copy button where copying is allowed, and
 * turns a press on a button into a signal that carries the run's index. Painting and hit testing
 * take the same route: visibleRuns narrows the list, gutterBand places a run, copyButtonRect
 * places its button, so the drawn and the clickable rectangle agree. The run list and the current
 * index belong together: setHunks clears the index, so setCurrentBlock has to follow it.
 */
#include "ui/text/diffgutter.h"

#include "ui/text/guttergeometry.h"
#include "ui/text/hunkindex.h"
#include "ui/text/syncedplaintextedit.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace vexalo {
namespace {

const QColor kBracketLeft(QStringLiteral("#E57373"));
const QColor kBracketRight(QStringLiteral("#66BB6A"));
const QColor kBracketCurrent(QStringLiteral("#FFB300"));
const QColor kButtonLeft(QStringLiteral("#1E88E5"));
const QColor kButtonRight(QStringLiteral("#43A047"));

} // namespace

DiffGutter::DiffGutter(SyncedPlainTextEdit* left, SyncedPlainTextEdit* right, int side, QWidget* parent)
    : QWidget(parent)
    , m_leftPane(left)
    , m_rightPane(right)
    , m_side(side)
{
    setObjectName(side == 0 ? QStringLiteral("DiffGutterLeft") : QStringLiteral("DiffGutterRight"));
    setCursor(Qt::ArrowCursor);
    setToolTip(side == 0 ? tr("→ 把左侧差异复制到右侧") : tr("← 把右侧差异复制到左侧"));
    // visibleRuns and gutterBand read both panes, so a scroll of either one moves the brackets and
    // needs a repaint. A null pane is skipped here, and the other methods check for it again.
    for (SyncedPlainTextEdit* pane : {left, right})
        if (pane)
            connect(pane->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { update(); });
}

QSize DiffGutter::sizeHint() const
{
    return QSize(44, 0);
}

QSize DiffGutter::minimumSizeHint() const
{
    return QSize(38, 0);
}

// The current index counts positions in the old list and could point at an unrelated run in the
// new one, so it goes back to -1 and no bracket has the current colour until setCurrentBlock is
// called.
void DiffGutter::setHunks(const QVector<DiffHunk>& hunks)
{
    m_hunks = hunks;
    if (m_currentBlock != -1)
        m_currentBlock = -1;
    update();
}

void DiffGutter::setCurrentBlock(int index)
{
    if (index == m_currentBlock)
        return;
    m_currentBlock = index;
    update();
}

QPair<int, int> DiffGutter::visibleRuns() const
{
    // The lines either pane shows, one more on each side: a run outside them has no band in view.
    const int first = std::min(m_leftPane->lineAtViewportTop(), m_rightPane->lineAtViewportTop()) - 1;
    const int last = std::max(m_leftPane->lineAtViewportBottom(), m_rightPane->lineAtViewportBottom()) + 1;
    return HunkIndex(&m_hunks).window(std::max(first, 0), last);
}

bool DiffGutter::copiesRefused() const
{
    if (!m_leftPane || !m_rightPane)
        return true;
    // The target is the pane that receives the text, so side 0 looks at the right pane. A
    // read-only source does not stop a copy.
    const SyncedPlainTextEdit* target = m_side == 0 ? m_rightPane : m_leftPane;
    return target->isReadOnly();
}

// The index is checked against the list, so a caller may pass -1 or an outdated number and gets an
// empty rectangle. Unchanged runs and bands outside the gutter give the same answer.
QRect DiffGutter::copyButtonAt(int index) const
{
    if (!m_leftPane || !m_rightPane || index < 0 || index >= m_hunks.size() || !m_hunks[index].isChange)
        return {};
    const GutterBand band = gutterBand(m_hunks[index], m_side, *m_leftPane, *m_rightPane);
    if (bandOutside(band, height()))
        return {};
    const SyncedPlainTextEdit& used = band.usesLeft ? *m_leftPane : *m_rightPane;
    return copyButtonRect(band, used, width(), height());
}

void DiffGutter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), gutterBackgroundColor());
    painter.setPen(QPen(gutterBorderColor(), 1));
    painter.drawLine(0, 0, 0, height());
    painter.drawLine(width() - 1, 0, width() - 1, height());
    if (!m_leftPane || !m_rightPane)
        return;
    painter.setClipRect(rect());
    painter.setRenderHint(QPainter::Antialiasing, true);

    // Read once for the whole paint: with a read-only target the brackets are still drawn, only
    // the buttons are left out.
    const bool buttons = !copiesRefused();
    const QPair<int, int> runs = visibleRuns();
    for (int i = runs.first; i < runs.second; ++i) {
        const DiffHunk& hunk = m_hunks[i];
        if (!hunk.isChange)
            continue;
        const GutterBand band = gutterBand(hunk, m_side, *m_leftPane, *m_rightPane);
        if (bandOutside(band, height()) || std::max(band.top, 0) >= std::min(band.bottom, height()))
            continue;
        const QColor bracket = i == m_currentBlock ? kBracketCurrent : (m_side == 0 ? kBracketLeft : kBracketRight);
        const int x = width() / 2;
        // Clips the bracket to the gutter so that its end strokes stay visible when the run goes
        // on beyond the view. In a gutter 400 high, a band from -20 to 30 gives y1 = 2 and y2 =
        // 29; a band too thin for y1 < y2 gets no bracket.
        const int y1 = std::max(band.top, 1) + 1;
        const int y2 = std::min(height() - 1, band.bottom) - 1;
        if (y1 < y2) {
            painter.setPen(QPen(bracket, 3, Qt::SolidLine, Qt::RoundCap));
            painter.setBrush(Qt::NoBrush);
            painter.drawLine(x, y1, x, y2);
            painter.drawLine(x - 6, y1, x + 6, y1);
            painter.drawLine(x - 6, y2, x + 6, y2);
        }
        if (!buttons)
            continue;
        const SyncedPlainTextEdit& used = band.usesLeft ? *m_leftPane : *m_rightPane;
        const QRect button = copyButtonRect(band, used, width(), height());
        if (button.isEmpty())
            continue;
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_side == 0 ? kButtonLeft : kButtonRight);
        painter.drawRoundedRect(button, 3, 3);
        // The arrow scales with the button width k, and d mirrors it for the other side. With k =
        // 20 and d = 1 the shaft runs from base - 7.2 to base, 4.4 thick, and the head from base
        // to base + 7.2, 12.8 high.
        const qreal k = button.width();
        const QPointF c = QRectF(button).center();
        const qreal d = m_side == 0 ? 1 : -1;
        const qreal y = c.y() + 0.5;
        const qreal base = c.x() + 0.5;
        const qreal tip = base + 0.36 * k * d;
        const qreal tail = base - 0.36 * k * d;
        painter.setBrush(QColor(QStringLiteral("#FFFFFF")));
        painter.drawRect(QRectF(QPointF(std::min(tail, base), y - 0.11 * k), QPointF(std::max(tail, base), y + 0.11 * k)));
        const QPointF head[] = {{tip, y}, {base, y - 0.32 * k}, {base, y + 0.32 * k}};
        painter.drawPolygon(head, 3);
    }
}

void DiffGutter::mousePressEvent(QMouseEvent* event)
{
    if (copiesRefused())
        return;
    const QPair<int, int> runs = visibleRuns();
    for (int i = runs.first; i < runs.second; ++i) {
        const QRect button = copyButtonAt(i);
        if (!button.isEmpty() && button.contains(event->pos())) {
            if (m_side == 0)
                emit copyLeftToRight(i);
            else
                emit copyRightToLeft(i);
            // A directly connected slot runs inside the emit and may call setHunks, which would
            // make the window in runs outdated, so the loop must not go on after a signal.
            return;
        }
    }
}

void DiffGutter::wheelEvent(QWheelEvent* event)
{
    SyncedPlainTextEdit* pane = m_leftPane ? m_leftPane : m_rightPane;
    if (pane) {
        // The gutter does not scroll by itself: the wheel event is rebuilt with its position in
        // the pane's viewport and sent there. sendEvent returns after delivery, so a copy on the
        // stack lives long enough.
        QWheelEvent copy(pane->viewport()->mapFromGlobal(event->globalPosition().toPoint()), event->globalPosition(),
                         event->pixelDelta(), event->angleDelta(), event->buttons(), event->modifiers(),
                         event->phase(), event->inverted(), event->source());
        QApplication::sendEvent(pane->viewport(), &copy);
    }
    // Accepted even without a pane, so the event does not travel on to the parent and scroll
    // something else.
    event->accept();
}

void DiffGutter::leaveEvent(QEvent*)
{
    update();
}

} // namespace vexalo
