/*
 * Draws a scaled picture of the pane's document and moves the pane's cursor when the picture is
 * pressed or dragged. paintEvent derives one scale from total(), rebuilds the cached bar image if
 * its key or size differs, then draws the viewport frame over it. uniform() chooses between equal
 * line heights and asking the layout, and drawing and jumping both follow that choice, so they
 * have to stay in step. Changes that the key cannot see need a call to refresh().
 */
#include "ui/text/diffminimap.h"

#include "ui/text/minimapgeometry.h"
#include "ui/text/syncedplaintextedit.h"
#include "ui/theme/theme.h"

#include <QAbstractTextDocumentLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>

#include <algorithm>

namespace vexalo {

DiffMiniMap::DiffMiniMap(SyncedPlainTextEdit* pane, QWidget* parent)
    : QWidget(parent)
    , m_pane(pane)
{
    setFixedWidth(44);
    setCursor(Qt::PointingHandCursor);
    setObjectName(QStringLiteral("DiffMiniMap"));
    setToolTip(tr("整文件概览：彩色条为差异位置，蓝框为当前可视区域，点击或拖动可跳转"));
    // Scrolling only asks for a repaint and leaves the generation alone, so the bar image stays
    // valid and just the frame moves.
    if (pane)
        connect(pane->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { update(); });
}

QSize DiffMiniMap::sizeHint() const
{
    return QSize(32, 0);
}

void DiffMiniMap::refresh()
{
    ++m_generation;
    update();
}

void DiffMiniMap::setInsertMarks(const QSet<int>& lines)
{
    m_insertMarks = lines;
    ++m_generation;
    update();
}

// A document with exactly the limit still counts as small. The pane is dereferenced without a
// test, so callers check it first.
bool DiffMiniMap::uniform() const
{
    return m_pane->document()->blockCount() > kMiniMapUniformLimit;
}

qreal DiffMiniMap::documentHeight() const
{
    if (uniform()) {
        // The scroll bar spans the document: maximum plus one page.
        const QScrollBar* bar = m_pane->verticalScrollBar();
        // The lower bound of 1 here and in the other branch keeps total() above zero, and
        // paintEvent divides by total().
        return std::max<qreal>(bar->maximum() + bar->pageStep(), 1.0);
    }
    return std::max(m_pane->document()->documentLayout()->documentSize().height(), 1.0);
}

qreal DiffMiniMap::total() const
{
    return std::max<qreal>(std::max(m_pane->viewport()->height(), 1), documentHeight());
}

void DiffMiniMap::jumpTo(int y)
{
    if (!m_pane || !m_pane->document())
        return;
    QTextDocument* document = m_pane->document();
    QTextBlock block;
    if (uniform()) {
        // Lines have equal heights in this mode, so the index follows from y and the block count
        // alone, without consulting the layout.
        block = document->findBlockByNumber(miniMapUniformLine(y, height(), document->blockCount()));
    } else {
        const qreal docY = miniMapDocumentY(y, height(), total(), documentHeight());
        const int position = std::max(document->documentLayout()->hitTest(QPointF(1.0, docY), Qt::FuzzyHit), 0);
        block = document->findBlock(position);
    }
    // A position that leads to no block goes to the end of the document, so the cursor below is
    // built from a valid block.
    if (!block.isValid())
        block = document->lastBlock();
    m_pane->setTextCursor(QTextCursor(block));
    m_pane->centerCursor();
}

void DiffMiniMap::mousePressEvent(QMouseEvent* event)
{
    jumpTo(event->pos().y());
}

void DiffMiniMap::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        jumpTo(event->pos().y());
}

// Only the number of coloured lines goes into the key, not their colours or positions. A
// recolouring that keeps the number, or a text edit that keeps the block count and the total,
// therefore shows up only after refresh(). Insert marks are covered by the generation.
QString DiffMiniMap::barsKey() const
{
    return QStringLiteral("%1/%2x%3/%4/%5/%6/%7/%8")
        .arg(m_generation)
        .arg(qHash(m_pane->bookmarks()))
        .arg(m_pane->lineColors().size())
        .arg(width())
        .arg(height())
        .arg(isDarkTheme())
        .arg(m_pane->document()->blockCount())
        .arg(qint64(total()));
}

void DiffMiniMap::paintBars(QPainter& painter, qreal scale)
{
    QTextDocument* document = m_pane->document();
    const int count = document->blockCount();
    const bool even = uniform();
    const qreal lineHeight = total() / count;
    const auto& colors = m_pane->lineColors();
    const int w = width();
    if (even) {
        // Only coloured lines have bars; their tops follow from their numbers.
        for (auto it = colors.cbegin(); it != colors.cend(); ++it) {
            // The colour map may hold line numbers from a longer text, and those have no place in
            // the picture.
            if (it.key() < 0 || it.key() >= count)
                continue;
            painter.fillRect(miniMapBar(it.key() * lineHeight, lineHeight, scale, w), miniMapBarColor(it.value()));
        }
        return;
    }
    QAbstractTextDocumentLayout* layout = document->documentLayout();
    for (QTextBlock block = document->firstBlock(); block.isValid(); block = block.next()) {
        const QRectF r = layout->blockBoundingRect(block);
        const QRect bar = miniMapBar(r.top(), r.height(), scale, w);
        const auto color = colors.constFind(block.blockNumber());
        // A coloured line gets its bar in place of a silhouette, and a line of white space without
        // a colour leaves a gap.
        if (color != colors.cend()) {
            painter.fillRect(bar, miniMapBarColor(color.value()));
        } else {
            const QString text = block.text();
            if (!text.trimmed().isEmpty())
                painter.fillRect(QRect(4, bar.top(), miniMapSilhouetteWidth(text.size(), w), bar.height()),
                                 miniMapTextColor());
        }
    }
}

void DiffMiniMap::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), miniMapBackgroundColor());
    if (!m_pane || !m_pane->document() || m_pane->document()->blockCount() == 0)
        return;
    QTextDocument* document = m_pane->document();
    const int count = document->blockCount();
    const qreal all = total();
    const qreal scale = height() / all;
    const bool even = uniform();
    const qreal lineHeight = all / count;
    const auto topOf = [&](int line, qreal* height) {
        if (even) {
            *height = lineHeight;
            return line * lineHeight;
        }
        const QRectF r = document->documentLayout()->blockBoundingRect(document->findBlockByNumber(line));
        *height = r.height();
        return r.top();
    };

    // Bars, marks and bookmarks go into an image that scrolling leaves alone.
    const QString key = barsKey();
    // The size test also catches a new device pixel ratio, which the key does not contain, as when
    // the window moves to another screen.
    if (key != m_barsKey || m_bars.size() != size() * devicePixelRatioF()) {
        m_bars = QImage(size() * devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
        m_bars.setDevicePixelRatio(devicePixelRatioF());
        m_bars.fill(Qt::transparent);
        QPainter image(&m_bars);
        // The order is the stacking: bars, then insert marks, then bookmarks, so a bookmark stays
        // visible on a marked line. Marks are at least 2 pixels high, since a line of a long text
        // scales to less than one.
        paintBars(image, scale);
        for (int l : m_insertMarks) {
            if (l < 0 || l >= count)
                continue;
            qreal h;
            const int top = int(topOf(l, &h) * scale);
            if (top >= 0)
                image.fillRect(QRect(2, top, width() - 4, std::max(int(h * scale), 2)), miniMapLineMarkColor());
        }
        for (int mark : m_pane->bookmarks()) {
            const int l = std::clamp(mark, 0, count - 1);
            qreal h;
            const int top = int(topOf(l, &h) * scale);
            if (top >= 0)
                image.fillRect(QRect(1, top, 3, std::max(int(h * scale), 2)), QColor(QStringLiteral("#E53935")));
        }
        m_barsKey = key;
    }
    painter.drawImage(QPoint(0, 0), m_bars);

    const int viewHeight = m_pane->viewport()->height();
    if (documentHeight() > viewHeight) {
        const int top = int(m_pane->verticalScrollBar()->value() * scale);
        // In a very long document the visible part would shrink to almost nothing, so the frame
        // keeps a height of at least 6 pixels.
        const int h = std::max(int(viewHeight * scale), 6);
        painter.fillRect(QRect(0, top, width(), h), miniMapViewportColor());
        painter.setPen(QPen(miniMapViewportBorderColor(), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(0, top, width() - 1, h));
    }
}

} // namespace vexalo
