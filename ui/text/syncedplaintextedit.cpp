/*
 * Implements an editor pane that draws its own line numbers, bookmarks, cursor frames, filler gaps
 * and whitespace marks around QTextEdit. Setters store the marks; colours reach the text as extra
 * selections, built by refreshExtraSelections just for a window of lines around the viewport,
 * while the rest is painted over the text after the base paint. Scrolling calls followViewport at
 * once, whereas resizes and cursor moves queue it. Positions come from the document layout through
 * blockAtViewportY, viewportTop and charRect. Undo is turned off in the document, so undo and redo
 * requests leave as signals.
 */
#include "ui/text/syncedplaintextedit.h"

#include "platform/phaselog.h"
#include "ui/common/prompts.h"
#include "ui/text/extraselections.h"
#include "ui/text/lineedits.h"
#include "ui/theme/theme.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTextBlock>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vexalo {
namespace {

const QString kIndent = QStringLiteral("    ");
constexpr int kMinFont = 9;
constexpr int kMaxFont = 40;
const QColor kBookmarkColor(QStringLiteral("#E53935"));
const QColor kCursorFrame(30, 120, 210, 150);
const QColor kPartnerFrame(30, 120, 210, 110);
const QColor kSpaceDot(110, 120, 136);
const QColor kTabArrow(78, 126, 190);
const QColor kLineEndMark(120, 130, 148);

// The variable is read once, at the first call, so a later change has no effect; set but empty
// also counts as set.
bool overlayDisabled()
{
    static const bool disabled = qEnvironmentVariableIsSet("VX_NO_OVERLAY");
    return disabled;
}

QFont paneFont(const QString& family, int pixelSize)
{
    QFont font(family);
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace

SyncedPlainTextEdit::SyncedPlainTextEdit(QWidget* parent)
    : QTextEdit(parent)
{
    m_lineNumberArea = new QWidget(this);
    // The number area lets mouse events through to the pane, so clicks on it reach the pane
    // itself; its painting is done by eventFilter.
    m_lineNumberArea->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_lineNumberArea->installEventFilter(this);

    setReadOnly(false);
    setAcceptRichText(false);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);

    applyFont();
    setTabStopDistance(40);
    document()->setDocumentMargin(2);
    // No undo stack is kept here: keyPressEvent and the context menu send undoRequested and
    // redoRequested for whoever listens.
    document()->setUndoRedoEnabled(false);

    // A change may add a digit to the line count and may shift lines, so the margin is worked out
    // again and the selection window is marked stale with -1.
    connect(this, &QTextEdit::textChanged, this, [this] {
        updateLineNumberAreaWidth(0);
        m_windowLast = -1;
        viewport()->update();
    });
    // The current-line highlight depends on the cursor, so the window is made stale although the
    // viewport may not have moved; the rebuild itself is queued.
    connect(this, &QTextEdit::cursorPositionChanged, this, [this] {
        updateLineNumberArea();
        m_windowLast = -1;
        scheduleFollowViewport();
    });
    // Scrolling goes through followViewport directly, not queued, so lines coming into view have
    // their colours before the repaint.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        updateLineNumberArea();
        followViewport();
        viewport()->update();
    });
    // Queued: the layout reports a new size from inside a document change, where asking it for
    // block rectangles (as the margins' resize does) would lay out the whole document at once.
    connect(
        document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
        [this] {
            updateLineNumberAreaWidth(0);
            viewport()->update();
        },
        Qt::QueuedConnection);

    viewport()->setMouseTracking(true);
    viewport()->installEventFilter(this);
    setViewportMargins(lineNumberAreaWidth(), 0, 0, 0);
}

// Puts one font in four places: the style sheet, the widget, the document and the number area.
// They must agree, since the area's width is taken from the widget's metrics while the lines it
// labels are laid out with the document's font.
void SyncedPlainTextEdit::applyFont()
{
    const QFont font = paneFont(m_fontFamily, m_fontPixelSize);
    // With a style sheet the widget takes its font when it is polished: polish at once, so that
    // metrics (the number area's width) follow the new size before the next show.
    setStyleSheet(QStringLiteral("QTextEdit { font-family: \"%1\"; font-size: %2px; }")
                      .arg(m_fontFamily)
                      .arg(m_fontPixelSize));
    setFont(font);
    ensurePolished();
    document()->setDefaultFont(font);
    m_lineNumberArea->setFont(font);
}

// A blank family falls back to Consolas and the size is held between kMinFont and kMaxFont, so 60
// becomes 40.
void SyncedPlainTextEdit::setEditorFont(const QString& family, int pixelSize)
{
    const QString trimmed = family.trimmed();
    const QString wanted = trimmed.isEmpty() ? QStringLiteral("Consolas") : trimmed;
    const int px = std::clamp(pixelSize, kMinFont, kMaxFont);
    // The font in place already: applying it again would lay the whole document out anew.
    if (wanted == m_fontFamily && px == m_fontPixelSize)
        return;
    m_fontFamily = wanted;
    m_fontPixelSize = px;
    applyFont();
    updateLineNumberAreaWidth(0);
    m_lineNumberArea->update();
    update();
}

void SyncedPlainTextEdit::setLineNumbersVisible(bool visible)
{
    if (visible == m_lineNumbersVisible)
        return;
    // The flag goes first because lineNumberAreaWidth reads it and gives 0 while the numbers are
    // hidden.
    m_lineNumbersVisible = visible;
    m_lineNumberArea->setVisible(visible);
    setViewportMargins(lineNumberAreaWidth(), 0, 0, 0);
    updateLineNumberArea();
    viewport()->update();
}

// Room for the digits of the highest line number plus 12 px: 999 lines need three digits, 1000
// lines need four.
int SyncedPlainTextEdit::lineNumberAreaWidth() const
{
    if (!m_lineNumbersVisible)
        return 0;
    int digits = 1;
    for (int n = std::max(document()->blockCount(), 1); n >= 10; n /= 10)
        ++digits;
    return digits * fontMetrics().horizontalAdvance(QLatin1Char('9')) + 12;
}

// Reserves the margin and then lays the number area over it; both use the same width, or the
// numbers would cover text or leave a gap.
void SyncedPlainTextEdit::updateLineNumberAreaWidth(int)
{
    setViewportMargins(lineNumberAreaWidth(), 0, 0, 0);
    const QRect cr = contentsRect();
    m_lineNumberArea->setGeometry(cr.left(), cr.top(), lineNumberAreaWidth(), cr.height());
    m_lineNumberArea->update();
}

void SyncedPlainTextEdit::updateLineNumberArea()
{
    m_lineNumberArea->update();
}

// Nothing here moves the colours when lines are added or removed, so the caller has to hand over a
// new map after such an edit.
void SyncedPlainTextEdit::setLineColors(const QMap<int, QColor>& colors)
{
    m_lineColors = colors;
    m_windowLast = -1;
    refreshExtraSelections();
    updateLineNumberArea();
}

void SyncedPlainTextEdit::setInlineSelections(const QList<QTextEdit::ExtraSelection>& selections)
{
    m_inlineSelections = selections;
    refreshExtraSelections();
}

// Each range is a start and an end text position, end excluded; current is an index into ranges,
// or -1 for none.
void SyncedPlainTextEdit::setFindMatches(const QVector<QPair<int, int>>& ranges, int current)
{
    m_findMatches = ranges;
    m_currentFindMatch = current;
    refreshExtraSelections();
}

void SyncedPlainTextEdit::clearFindMatches()
{
    if (m_findMatches.isEmpty() && m_currentFindMatch == -1)
        return;
    m_findMatches.clear();
    m_currentFindMatch = -1;
    refreshExtraSelections();
}

void SyncedPlainTextEdit::setWordMarks(const QVector<QPair<int, int>>& ranges)
{
    m_wordMarks = ranges;
    refreshExtraSelections();
}

// Each pair holds a block number and a gap height in pixels, with a negative block for the gap
// above the first line. Pairs must be in ascending block order, because paintFillers searches them
// by halving. This only paints the gaps; it makes no room for them in the layout.
void SyncedPlainTextEdit::setAlignmentFillers(const QVector<QPair<int, int>>& fillers)
{
    m_alignmentFillers = fillers;
    viewport()->update();
}

void SyncedPlainTextEdit::setCrLines(const QSet<int>& lines)
{
    m_crLines = lines;
    viewport()->update();
}

void SyncedPlainTextEdit::setWhitespaceMarks(bool spaces, bool tabs, bool cr, bool lf)
{
    if (spaces == m_showSpaces && tabs == m_showTabs && cr == m_showCr && lf == m_showLf)
        return;
    m_showSpaces = spaces;
    m_showTabs = tabs;
    m_showCr = cr;
    m_showLf = lf;
    viewport()->update();
}

void SyncedPlainTextEdit::setPartnerCursorLine(int line)
{
    if (line == m_partnerCursorLine)
        return;
    m_partnerCursorLine = line;
    refreshExtraSelections();
}

void SyncedPlainTextEdit::setPartnerHoverLine(int line)
{
    if (line == m_partnerHoverLine)
        return;
    m_partnerHoverLine = line;
    refreshExtraSelections();
}

void SyncedPlainTextEdit::toggleBookmark(int line)
{
    if (!m_bookmarks.remove(line))
        m_bookmarks.insert(line);
    updateLineNumberArea();
    viewport()->update();
}

// Returns the line it went to; a negative result means no bookmark was found and the cursor stays
// put.
int SyncedPlainTextEdit::nextBookmark()
{
    const int line = nextBookmarkFrom(m_bookmarks, textCursor().blockNumber());
    if (line >= 0) {
        setTextCursor(QTextCursor(document()->findBlockByNumber(line)));
        centerCursor();
    }
    return line;
}

int SyncedPlainTextEdit::prevBookmark()
{
    const int line = previousBookmarkFrom(m_bookmarks, textCursor().blockNumber());
    if (line >= 0) {
        setTextCursor(QTextCursor(document()->findBlockByNumber(line)));
        centerCursor();
    }
    return line;
}

void SyncedPlainTextEdit::clearBookmarks()
{
    m_bookmarks.clear();
    updateLineNumberArea();
    viewport()->update();
}

// Takes a y in viewport pixels and gives 0 for a document of one block or a y above the first
// block.
int SyncedPlainTextEdit::blockAtViewportY(int y) const
{
    // The last block whose top lies at or above y. The layout's own hit test walks the blocks
    // from the top, and asking for the rectangle of a far block lays the document out up to it:
    // so the search starts where uniform lines would put y and gallops from there, touching only
    // blocks near the answer.
    const QTextDocument* doc = document();
    QAbstractTextDocumentLayout* layout = doc->documentLayout();
    const qreal target = y + verticalScrollBar()->value();
    const int count = doc->blockCount();
    const auto topOf = [&](int block) { return layout->blockBoundingRect(doc->findBlockByNumber(block)).top(); };
    if (count <= 1 || topOf(0) > target)
        return 0;
    // The height of the first block serves as the uniform line height; at least 1 avoids a
    // division by zero.
    const qreal lineHeight = std::max<qreal>(1.0, layout->blockBoundingRect(doc->firstBlock()).height());
    int guess = std::clamp(int(target / lineHeight), 0, count - 1);
    // [low, high]: low's top is at or above target; high is the last candidate.
    int low = 0;
    int high = count - 1;
    if (topOf(guess) <= target) {
        low = guess;
        // Gallop down: while low + step still starts at or above target it becomes the new low and
        // the step doubles, so the answer is enclosed after a few probes.
        for (int step = 1; low + step <= high; step *= 2) {
            if (topOf(low + step) > target) {
                high = low + step - 1;
                break;
            }
            low += step;
        }
    } else {
        // Gallop up, as wrapped lines make the guess land too far down. With a first block of
        // height h, all others 2h and a target of 100h, guess is 100; probes at 99, 98, 96, 92, 84
        // and 68 lie below the target, 36 does not, and halving between 36 and 67 ends at 50.
        high = guess - 1;
        for (int step = 1;; step *= 2) {
            const int probe = std::max(guess - step, 0);
            if (probe == 0 || topOf(probe) <= target) {
                low = probe;
                break;
            }
            high = probe - 1;
        }
    }
    while (low < high) {
        // Rounded up so that low = middle makes progress; with low 4 and high 5, rounding down
        // would give 4 again and never end.
        const int middle = low + (high - low + 1) / 2;
        if (topOf(middle) <= target)
            low = middle;
        else
            high = middle - 1;
    }
    return std::max(low, 0);
}

void SyncedPlainTextEdit::refreshExtraSelections()
{
    // The window: the visible lines and one screen above and below them.
    const int first = blockAtViewportY(0);
    const int last = blockAtViewportY(std::max(viewport()->height() - 1, 0));
    const int screen = last - first + 1;
    m_windowFirst = std::max(first - screen, 0);
    m_windowLast = last + screen;

    m_lineColorSelections = lineColorBands(document(), m_lineColors, m_windowFirst, m_windowLast);
    SelectionLayers layers;
    layers.lineColors = &m_lineColors;
    layers.inlineSelections = &m_inlineSelections;
    layers.findMatches = &m_findMatches;
    layers.currentFindMatch = m_currentFindMatch;
    layers.wordMarks = &m_wordMarks;
    layers.hoverLine = m_hoverLine;
    layers.partnerHoverLine = m_partnerHoverLine;
    layers.partnerCursorLine = m_partnerCursorLine;
    layers.cursorLine = m_highlightCurrentLine ? textCursor().blockNumber() : -1;
    setExtraSelections(
        composeExtraSelections(document(), layers, m_lineColorSelections, m_windowFirst, m_windowLast));
}

// Small scrolls inside the window cost no rebuild. A negative m_windowLast means that the text or
// the cursor changed and forces one.
void SyncedPlainTextEdit::followViewport()
{
    const int first = blockAtViewportY(0);
    const int last = blockAtViewportY(std::max(viewport()->height() - 1, 0));
    if (m_windowLast < 0 || first < m_windowFirst || last > m_windowLast)
        refreshExtraSelections();
}

// Scrolls so that the cursor sits at mid-height. A cursor centre 500 px down a 600 px viewport
// scrolled to 1000 gives 500 + 1000 - 300 = 1200; near the ends the scroll bar limits the value.
// The rectangle is read after ensureCursorVisible, which may scroll and change it.
void SyncedPlainTextEdit::centerCursor()
{
    ensureCursorVisible();
    const QRect rect = cursorRect();
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(rect.center().y() + bar->value() - viewport()->height() / 2);
}

QTextBlock SyncedPlainTextEdit::firstVisibleBlock() const
{
    if (document()->isEmpty() && document()->blockCount() <= 1 && document()->characterCount() <= 1) {
        // An empty document still has its one block; it is the first visible one.
        return document()->firstBlock();
    }
    QTextBlock block = document()->findBlockByNumber(blockAtViewportY(0));
    // Steps back over blocks whose lower edge still reaches into the pane, since blockTop counts
    // from the pane's top rather than the viewport's.
    for (QTextBlock previous = block.previous(); previous.isValid(); previous = block.previous()) {
        if (blockTop(previous.blockNumber()) + blockHeight(previous) <= 0)
            break;
        block = previous;
    }
    return block;
}

int SyncedPlainTextEdit::blockHeight(const QTextBlock& block) const
{
    if (!block.isValid() || !document()->documentLayout())
        return fontMetrics().height();
    return qRound(document()->documentLayout()->blockBoundingRect(block).height());
}

// Answers in pane coordinates: viewportTop counts from the viewport, and mapTo adds the viewport's
// offset in the pane.
int SyncedPlainTextEdit::blockTop(int line) const
{
    const QTextBlock block = document()->findBlockByNumber(line);
    if (!block.isValid() || line < 0)
        return -1;
    return viewport()->mapTo(this, QPoint(0, viewportTop(block))).y();
}

int SyncedPlainTextEdit::blockBottom(int line) const
{
    const QTextBlock block = document()->findBlockByNumber(line);
    if (!block.isValid() || line < 0)
        return -1;
    return viewport()->mapTo(this, QPoint(0, viewportTop(block) + blockHeight(block))).y();
}

int SyncedPlainTextEdit::blockCount() const
{
    return document()->blockCount();
}

int SyncedPlainTextEdit::lineAtViewportTop() const
{
    return blockAtViewportY(0);
}

int SyncedPlainTextEdit::lineAtViewportBottom() const
{
    return blockAtViewportY(std::max(viewport()->height() - 1, 0));
}

// Keeps one drawn dot and redraws it when the radius or the screen's pixel ratio changes, as
// paintWhitespace asks for it at each visible space. The reference points to the member, so a
// later call with another radius changes the picture behind it.
const QImage& SyncedPlainTextEdit::spaceDot(qreal radius)
{
    if (radius != m_spaceDotRadius || m_spaceDot.devicePixelRatio() != devicePixelRatioF()) {
        const qreal ratio = devicePixelRatioF();
        // Radius 1.6 gives a side of 4 + 2 = 6, which leaves a pixel around the dot for its
        // smoothed edge.
        const int side = int(std::ceil(2 * radius)) + 2;
        m_spaceDot = QImage(QSize(side, side) * ratio, QImage::Format_ARGB32_Premultiplied);
        m_spaceDot.setDevicePixelRatio(ratio);
        m_spaceDot.fill(Qt::transparent);
        QPainter dot(&m_spaceDot);
        dot.setRenderHint(QPainter::Antialiasing, true);
        dot.setPen(Qt::NoPen);
        dot.setBrush(kSpaceDot);
        dot.drawEllipse(QPointF(side / 2.0, side / 2.0), radius, radius);
        m_spaceDotRadius = radius;
    }
    return m_spaceDot;
}

bool SyncedPlainTextEdit::eventFilter(QObject* watched, QEvent* event)
{
    // The number area is a plain widget, so its paint is done here; returning true ends the event.
    if (watched == m_lineNumberArea && event->type() == QEvent::Paint) {
        paintLineNumbers(static_cast<QPaintEvent*>(event));
        return true;
    }
    if (watched == viewport()) {
        if (event->type() == QEvent::MouseMove)
            setHoverLine(cursorForPosition(static_cast<QMouseEvent*>(event)->pos()).blockNumber());
        else if (event->type() == QEvent::Leave)
            setHoverLine(-1);
    }
    return QTextEdit::eventFilter(watched, event);
}

// Walks blocks from the first visible one down and stops once they lie below the rectangle to
// repaint, so the cost follows the visible lines, not the document.
void SyncedPlainTextEdit::paintLineNumbers(QPaintEvent* event)
{
    QPainter painter(m_lineNumberArea);
    const QRect paintRect = event->rect();
    painter.fillRect(paintRect, lineNumberAreaColor());
    const int width = m_lineNumberArea->width();
    painter.setPen(lineNumberAreaBorderColor());
    painter.drawLine(width - 1, paintRect.top(), width - 1, paintRect.bottom());

    const int cursorLine = textCursor().blockNumber();
    // Pane coordinates and area coordinates differ by the area's offset in the pane.
    const int offset = m_lineNumberArea->y();
    QTextBlock block = firstVisibleBlock();
    const int firstHeight = block.isValid() ? blockHeight(block) : 0;
    for (; block.isValid(); block = block.next()) {
        const int height = blockHeight(block);
        const int top = blockTop(block.blockNumber()) - offset;
        if (top > paintRect.bottom() + firstHeight)
            break;
        if (!block.isVisible() || top + height < paintRect.top())
            continue;
        const int number = block.blockNumber();
        if (m_bookmarks.contains(number)) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(kBookmarkColor);
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.drawEllipse(QRect(4, top + height / 2 - 4, 8, 8));
            painter.setRenderHint(QPainter::Antialiasing, false);
        }
        QColor color = lineNumberColor();
        // The cursor line wins over a changed line when both apply.
        if (number == cursorLine)
            color = currentLineNumberColor();
        else if (m_lineColors.contains(number))
            color = changedLineNumberColor();
        painter.setPen(color);
        painter.drawText(QRect(0, top, width - 10, height), Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(number + 1));
    }
}

// Lets the base class paint first and then adds the overlay, so the marks lie on top of the text.
// Events other than paints go straight through.
bool SyncedPlainTextEdit::viewportEvent(QEvent* event)
{
    if (event->type() != QEvent::Paint)
        return QTextEdit::viewportEvent(event);
    // A paint that starts while another is running is dropped, because a second painter would open
    // on the same viewport before the first is done.
    if (m_paintDepth > 0) {
        phaseLog("vpaint SKIP reentrant");
        return false;
    }
    ++m_paintDepth;
    char line[96];
    std::snprintf(line, sizeof line, "vpaint enter d=%d blocks=%d ro=%d", m_paintDepth,
                  document() ? document()->blockCount() : -1, isReadOnly() ? 1 : 0);
    phaseLog(line);
    const bool result = QTextEdit::viewportEvent(event);
    phaseLog("vpaint base done");
    if (!overlayDisabled() && m_paintDepth == 1)
        paintOverlay();
    phaseLog("vpaint exit");
    --m_paintDepth;
    return result;
}

// Order matters: fillers fill their gaps first, so the frames and marks that follow are not
// covered by them, and the cursor's own frame goes over the partner's.
void SyncedPlainTextEdit::paintOverlay()
{
    QPainter painter(viewport());
    if (!m_alignmentFillers.isEmpty())
        paintFillers(painter);
    paintFrame(painter, m_partnerCursorLine, kPartnerFrame);
    paintFrame(painter, textCursor().blockNumber(), kCursorFrame);
    paintFindFrame(painter);
    if (m_showSpaces || m_showTabs || m_showCr || m_showLf)
        paintWhitespace(painter);
}

void SyncedPlainTextEdit::paintFillers(QPainter& painter)
{
    const QRect view = viewport()->rect();
    // Fillers are in block order: only those from the first visible block's neighbour on count.
    const int first = std::max(firstVisibleBlock().blockNumber() - 1, -1);
    const int last = blockAtViewportY(view.height());
    // The gap of a block lies below it, so a block just above the viewport can still have a
    // visible gap. With block 0 at the top, first is -1 and the gap above the document is
    // included.
    const auto begin = std::partition_point(m_alignmentFillers.cbegin(), m_alignmentFillers.cend(),
                                            [&](const QPair<int, int>& f) { return f.first < first; });
    for (auto it = begin; it != m_alignmentFillers.cend() && it->first <= last; ++it) {
        const int height = it->second;
        if (height <= 0)
            continue;
        int top;
        if (it->first < 0) {
            const QTextBlock block0 = document()->firstBlock();
            top = viewportTop(block0) - height;
        } else {
            const QTextBlock block = document()->findBlockByNumber(it->first);
            if (!block.isValid())
                continue;
            top = viewportTop(block) + blockHeight(block);
        }
        const QRect gap(0, top, view.width(), height);
        const QRect visible = gap.intersected(view);
        if (visible.isEmpty())
            continue;
        painter.save();
        painter.setClipRect(visible);
        painter.fillRect(gap, alignmentFillerColor());
        painter.setPen(QPen(alignmentFillerLineColor(), 1));
        // The stripes run at 45 degrees and are counted from the whole gap, not its visible part,
        // so the pattern moves with the text on scrolling. Starting at -height - 6 fills the left
        // edge too.
        for (int x = -height - 6; x < view.width() + height; x += 6)
            painter.drawLine(x, gap.bottom(), x + height, gap.top());
        painter.restore();
    }
}

// Draws just an upper and a lower line, the lower one a pixel inside the block. A negative or
// missing line, or a block outside the viewport, draws nothing.
void SyncedPlainTextEdit::paintFrame(QPainter& painter, int line, const QColor& color)
{
    if (line < 0)
        return;
    const QTextBlock block = document()->findBlockByNumber(line);
    if (!block.isValid())
        return;
    const int height = blockHeight(block);
    const int top = viewportTop(block);
    if (height <= 0 || top + height < 0 || top > viewport()->height())
        return;
    painter.setPen(QPen(color, 1, Qt::SolidLine));
    const int width = viewport()->width();
    painter.drawLine(0, top, width, top);
    painter.drawLine(0, top + height - 1, width, top + height - 1);
}

QRect SyncedPlainTextEdit::positionRect(int position) const
{
    const QTextBlock block = document()->findBlock(position);
    return block.isValid() ? charRect(block, position - block.position()) : QRect();
}

// Layout positions count from the document's top, so the scroll value is taken off to get viewport
// pixels; the result is negative for a block that starts above the viewport.
int SyncedPlainTextEdit::viewportTop(const QTextBlock& block) const
{
    return qRound(document()->documentLayout()->blockBoundingRect(block).top()) - verticalScrollBar()->value();
}

QRect SyncedPlainTextEdit::charRect(const QTextBlock& block, int offset) const
{
    // What cursorRect gives for the position, read from the block's layout directly.
    const QTextLayout* layout = block.layout();
    const QRectF blockRect = document()->documentLayout()->blockBoundingRect(block);
    const int dx = -horizontalScrollBar()->value();
    const int dy = -verticalScrollBar()->value();
    // A block without laid-out lines gets a rectangle one pixel wide and one font line high at its
    // corner.
    if (!layout || layout->lineCount() == 0)
        return QRect(qRound(blockRect.left()) + dx, qRound(blockRect.top()) + dy, 1, fontMetrics().height());
    const QTextLine line = layout->lineForTextPosition(offset);
    const QTextLine shown = line.isValid() ? line : layout->lineAt(layout->lineCount() - 1);
    const qreal x = shown.cursorToX(offset);
    return QRect(qRound(blockRect.left() + layout->position().x() - blockRect.left() + x) + dx,
                 qRound(blockRect.top() + shown.y()) + dy, 1, qRound(shown.height()));
}

void SyncedPlainTextEdit::paintFindFrame(QPainter& painter)
{
    if (m_currentFindMatch < 0 || m_currentFindMatch >= m_findMatches.size())
        return;
    const QPair<int, int> match = m_findMatches.at(m_currentFindMatch);
    if (match.first >= match.second)
        return;
    const int count = document()->characterCount();
    // A match could reach past a text that has since become shorter, so positions are limited:
    // characterCount includes the final block's end, which makes count - 1 the last place a cursor
    // can stand.
    const auto clamp = [count](int p) { return count < 2 ? 0 : std::clamp(p, 0, count - 1); };
    const QRect start = positionRect(clamp(match.first));
    const QRect end = positionRect(clamp(match.second));
    if (!start.isValid() || start.height() <= 0)
        return;
    QRect frame = start;
    // A match on one visual line is framed to its end; one that goes on to further lines is framed
    // up to the right edge of its first line. At least 4 px stays visible for a very narrow match.
    if (start.top() == end.top())
        frame.setWidth(std::max(end.left() - start.left(), 4));
    else
        frame.setWidth(std::max(viewport()->width() - start.left() - 2, 4));
    if (!frame.intersects(viewport()->rect()))
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(findMatchBorderColor(), 2));
    painter.setBrush(currentFindMatchColor());
    painter.drawRoundedRect(QRectF(frame).adjusted(0.5, 0.5, 0, -0.5), 2, 2);
    painter.restore();
}

// Places each mark from the layout's character rectangles, so marks follow wrapped lines and
// scrolling. Sizes grow with the font between limits: at 14 px the mark font is 11 px and the dot
// radius about 1.65.
void SyncedPlainTextEdit::paintWhitespace(QPainter& painter)
{
    QFont markFont = font();
    markFont.setPixelSize(std::max(int(m_fontPixelSize * 0.82), 8));
    const QFontMetrics marks(markFont);
    painter.save();
    painter.setFont(markFont);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const int viewHeight = viewport()->height();
    const qreal dotRadius = std::max(std::min(m_fontPixelSize / 8.5, 2.5), 1.0);
    const qreal tabPen = std::max(std::min(m_fontPixelSize / 11.0, 2.2), 1.2);
    const int spaceAdvance = marks.horizontalAdvance(QLatin1Char(' '));

    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        const int blockTopY = viewportTop(block);
        if (blockTopY > viewHeight)
            break;
        if (blockTopY + blockHeight(block) < 0)
            continue;
        const QString text = block.text();
        const int length = block.length();
        // The block's length counts its end, so length - 1 is the offset just after the text and
        // the largest one allowed.
        const auto rectAt = [&](int offset) { return charRect(block, std::min(offset, length - 1)); };
        const auto visible = [&](const QRect& r) { return r.bottom() >= 0 && r.top() <= viewHeight; };
        // Width of a character: up to the next one when that sits on the same visual line to the right.
        const auto widthAt = [&](int i, const QRect& r, int natural) {
            if (i + 1 <= text.size()) {
                const QRect next = rectAt(i + 1);
                if (next.top() == r.top() && next.left() > r.left())
                    return next.left() - r.left();
            }
            return natural;
        };
        if (m_showSpaces || m_showTabs) {
            for (int i = 0; i < text.size(); ++i) {
                const QChar c = text.at(i);
                if (!((c == QLatin1Char(' ') && m_showSpaces) || (c == QLatin1Char('\t') && m_showTabs)))
                    continue;
                const QRect r = rectAt(i);
                if (!visible(r))
                    continue;
                const qreal cy = r.center().y();
                if (c == QLatin1Char(' ')) {
                    const int w = widthAt(i, r, spaceAdvance);
                    const QImage& dot = spaceDot(dotRadius);
                    const qreal half = dot.width() / dot.devicePixelRatio() / 2.0;
                    painter.drawImage(QPointF(r.left() + std::max(w / 2.0, 2.0) - half, cy - half), dot);
                } else {
                    const int w = widthAt(i, r, 4 * spaceAdvance);
                    // A tab as narrow as one column still gets an arrow: at least 10 px are
                    // assumed, which leaves the shaft from left + 2 to right - 4 and a head 4 px
                    // long.
                    const qreal right = r.left() + std::max(w, 10) - 2;
                    painter.setPen(QPen(kTabArrow, tabPen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                    painter.setBrush(Qt::NoBrush);
                    painter.drawLine(QPointF(r.left() + 2, cy), QPointF(right - 4, cy));
                    painter.setPen(Qt::NoPen);
                    painter.setBrush(kTabArrow);
                    const QPointF head[] = {{right, cy}, {right - 4, cy - 3.5}, {right - 4, cy + 3.5}};
                    painter.drawPolygon(head, 3);
                }
            }
        }
        if (m_showCr || m_showLf) {
            // The offset just after the last character: the line-end marks stand there, on the
            // last visual line of a wrapped block.
            const QRect r = rectAt(text.size());
            if (!visible(r))
                continue;
            painter.setPen(kLineEndMark);
            const int baseline = r.top() + (r.height() + marks.ascent() - marks.descent()) / 2;
            int x = r.left() + 2;
            if (m_showCr && m_crLines.contains(block.blockNumber())) {
                const QString cr = QStringLiteral("\u240D");
                painter.drawText(x, baseline, cr);
                x = r.left() + marks.horizontalAdvance(cr) + 4;
            }
            // The last block has no line end after it and gets no mark.
            if (m_showLf && block.next().isValid())
                painter.drawText(x, baseline, QStringLiteral("\u00B6"));
        }
    }
    painter.restore();
}

// A mouse move within one line stops at the test, so the selections are rebuilt and the signal
// sent when the line changes and not at each pixel. -1 stands for no line.
void SyncedPlainTextEdit::setHoverLine(int line)
{
    if (line == m_hoverLine)
        return;
    m_hoverLine = line;
    refreshExtraSelections();
    emit hoverLineChanged(line);
}

void SyncedPlainTextEdit::mouseMoveEvent(QMouseEvent* event)
{
    QTextEdit::mouseMoveEvent(event);
    setHoverLine(cursorForPosition(event->pos()).blockNumber());
}

void SyncedPlainTextEdit::leaveEvent(QEvent* event)
{
    QTextEdit::leaveEvent(event);
    setHoverLine(-1);
}

// Ctrl with the wheel steps the font by one pixel per event, whatever the size of delta.
// setEditorFont limits the result, so the signal carries the size really in use.
void SyncedPlainTextEdit::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    if ((event->modifiers() & Qt::ControlModifier) && delta != 0) {
        setEditorFont(m_fontFamily, m_fontPixelSize + (delta > 0 ? 1 : -1));
        emit fontSizeChanged(m_fontPixelSize);
        event->accept();
        return;
    }
    QTextEdit::wheelEvent(event);
}

void SyncedPlainTextEdit::keyPressEvent(QKeyEvent* event)
{
    // Caught before the base class sees them: the document keeps no undo history, so the base
    // class could do nothing with these keys.
    if (event->matches(QKeySequence::Undo)) {
        emit undoRequested();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Redo)) {
        emit redoRequested();
        event->accept();
        return;
    }
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    // Tab with Ctrl, Alt or Meta is not taken as indenting and goes to the base class.
    const bool tab = event->key() == Qt::Key_Tab && !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
    const bool backtab = event->key() == Qt::Key_Backtab || (tab && shift);
    if ((tab || backtab) && !isReadOnly()) {
        QTextCursor cursor = textCursor();
        if (!cursor.hasSelection()) {
            cursor.beginEditBlock();
            cursor.insertText(kIndent);
            cursor.endEditBlock();
            setTextCursor(cursor);
        } else {
            if (backtab)
                outdentLines(cursor);
            else
                indentLines(cursor);
            setTextCursor(cursor);
        }
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

// The area is a child of the pane and not of the viewport, so the base class does not place it;
// its height has to follow here.
void SyncedPlainTextEdit::resizeEvent(QResizeEvent* event)
{
    QTextEdit::resizeEvent(event);
    const QRect cr = contentsRect();
    m_lineNumberArea->setGeometry(cr.left(), cr.top(), lineNumberAreaWidth(), cr.height());
    scheduleFollowViewport();
    emit viewportResized();
}

void SyncedPlainTextEdit::scheduleFollowViewport()
{
    // Once control is back in the event loop: resizes and cursor moves come from inside document
    // changes too (a scroll bar appearing, the text replaced), where block rectangles would lay
    // out the whole document.
    if (m_followQueued)
        return;
    // Several calls before the event loop runs lead to one followViewport.
    m_followQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the call, so a request raised while it runs is queued and not lost.
            m_followQueued = false;
            followViewport();
        },
        Qt::QueuedConnection);
}

void SyncedPlainTextEdit::selectLine(int line)
{
    const QTextBlock block = document()->findBlockByNumber(line);
    if (!block.isValid())
        return;
    QTextCursor cursor(block);
    // The length counts the block's end, so - 1 selects the text without the line break.
    cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void SyncedPlainTextEdit::copyLine(int line)
{
    const QTextBlock block = document()->findBlockByNumber(line);
    if (block.isValid())
        QApplication::clipboard()->setText(block.text());
}

// Takes the position the line helpers return; a negative one leaves the cursor where it is.
void SyncedPlainTextEdit::placeCursor(int position)
{
    if (position < 0)
        return;
    QTextCursor cursor(document());
    cursor.setPosition(position);
    setTextCursor(cursor);
}

void SyncedPlainTextEdit::cutLine(int line)
{
    // Tested before copying, so a read-only pane or a missing line leaves the clipboard as it was.
    if (isReadOnly() || !document()->findBlockByNumber(line).isValid())
        return;
    copyLine(line);
    deleteLine(line);
}

void SyncedPlainTextEdit::deleteLine(int line)
{
    // The vexalo:: prefix is needed because the member of the same name hides the free function.
    if (!isReadOnly())
        placeCursor(vexalo::deleteLine(document(), line));
}

void SyncedPlainTextEdit::duplicateLine(int line)
{
    if (!isReadOnly())
        placeCursor(duplicateLineDown(document(), line));
}

void SyncedPlainTextEdit::toggleLineComment(int line)
{
    if (!isReadOnly())
        placeCursor(vexalo::toggleLineComment(document(), line));
}

void SyncedPlainTextEdit::goToLine()
{
    const int count = document()->blockCount();
    const QString title = tr("跳转到行");
    const QString label = tr("行号 (1 - %1):").arg(count);
    const int current = textCursor().blockNumber() + 1;
    int line = current;
    if (!Prompts::current().getInteger(this, title, label, current, 1, count, &line) || line < 1 || line > count)
        return;
    // The prompt counts from 1 and blocks from 0, so an answer of 12 goes to block 11.
    setTextCursor(QTextCursor(document()->findBlockByNumber(line - 1)));
    centerCursor();
}

void SyncedPlainTextEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    if (event->pos().x() < lineNumberAreaWidth()) {
        // This variable is gone by the time menu.exec runs the actions below, so they capture it
        // by value.
        int line = cursorForPosition(viewport()->mapFrom(this, event->pos())).blockNumber();
        if (!document()->findBlockByNumber(line).isValid())
            line = textCursor().blockNumber();
        menu.addAction(m_bookmarks.contains(line) ? tr("★ 移除书签") : tr("☆ 添加书签"), this,
                       [this, line] { toggleBookmark(line); });
        menu.addSeparator();
        menu.addAction(tr("选择整行"), this, [this, line] { selectLine(line); });
        menu.addAction(tr("复制行"), this, [this, line] { copyLine(line); }, QKeySequence(QStringLiteral("Ctrl+D")));
        menu.addAction(tr("剪切行"), this, [this, line] { cutLine(line); });
        menu.addAction(tr("删除行"), this, [this, line] { deleteLine(line); }, QKeySequence(QStringLiteral("Ctrl+L")));
        menu.addAction(tr("复制行（向下）"), this, [this, line] { duplicateLine(line); },
                       QKeySequence(QStringLiteral("Ctrl+Shift+D")));
        menu.addAction(tr("切换行注释"), this, [this, line] { toggleLineComment(line); },
                       QKeySequence(QStringLiteral("Ctrl+/")));
        menu.addSeparator();
        QMenu* marks = menu.addMenu(tr("书签导航"));
        marks->addAction(tr("上一个书签"), this, [this] { prevBookmark(); }, QKeySequence(QStringLiteral("Shift+F2")));
        marks->addAction(tr("下一个书签"), this, [this] { nextBookmark(); }, QKeySequence(QStringLiteral("F2")));
        if (!m_bookmarks.isEmpty()) {
            marks->addSeparator();
            marks->addAction(tr("清除所有书签"), this, [this] { clearBookmarks(); });
        }
        menu.addSeparator();
        QAction* numbers = menu.addAction(tr("显示行号"));
        numbers->setCheckable(true);
        // Set before the connect, so showing the present state does not trigger
        // setLineNumbersVisible.
        numbers->setChecked(m_lineNumbersVisible);
        connect(numbers, &QAction::toggled, this, [this](bool on) { setLineNumbersVisible(on); });
        menu.addSeparator();
        menu.addAction(tr("跳转到行..."), this, [this] { goToLine(); }, QKeySequence(QStringLiteral("Ctrl+G")));
    } else {
        menu.addAction(tr("撤销"), this, [this] { emit undoRequested(); }, QKeySequence::Undo);
        menu.addAction(tr("重做"), this, [this] { emit redoRequested(); }, QKeySequence::Redo);
        menu.addSeparator();
        const bool selected = textCursor().hasSelection();
        menu.addAction(tr("剪切"), this, [this] { cut(); }, QKeySequence::Cut)->setEnabled(selected);
        menu.addAction(tr("复制"), this, [this] { copy(); }, QKeySequence::Copy)->setEnabled(selected);
        menu.addAction(tr("粘贴"), this, [this] { paste(); }, QKeySequence::Paste);
        menu.addSeparator();
        menu.addAction(tr("全选"), this, [this] { selectAll(); }, QKeySequence::SelectAll);
        menu.addSeparator();
        menu.addAction(tr("跳转到行..."), this, [this] { goToLine(); }, QKeySequence(QStringLiteral("Ctrl+G")));
    }
    menu.exec(event->globalPos());
}

} // namespace vexalo
