#pragma once

#include "ui/text/panegeometry.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QTextBlock>
#include <QTextEdit>
#include <QVector>


namespace vexalo {

// One side of the text comparison: a plain-text editor with a line-number area, difference
// colours, find and word marks, alignment fillers, whitespace marks, bookmarks and line edits.
// It knows nothing of files or the diff; the text page drives it and listens to its signals.
//
// Painting costs in proportion to the viewport: QTextEdit gets the extra selections of the
// blocks in view and one screen around them only (rebuilt on scroll, resize and input change),
// and the overlay visits visible blocks only.
class SyncedPlainTextEdit : public QTextEdit, public PaneGeometry {
    Q_OBJECT
public:
    explicit SyncedPlainTextEdit(QWidget* parent = nullptr);

    void setEditorFont(const QString& family, int pixelSize);
    void setLineNumbersVisible(bool visible);
    bool lineNumbersVisible() const { return m_lineNumbersVisible; }
    void setLineColors(const QMap<int, QColor>& colors);
    const QMap<int, QColor>& lineColors() const { return m_lineColors; }
    void setInlineSelections(const QList<QTextEdit::ExtraSelection>& selections);
    void setFindMatches(const QVector<QPair<int, int>>& ranges, int current);
    void clearFindMatches();
    void setWordMarks(const QVector<QPair<int, int>>& ranges);
    const QVector<QPair<int, int>>& findMatches() const { return m_findMatches; }
    int currentFindMatch() const { return m_currentFindMatch; }
    const QVector<QPair<int, int>>& wordMarks() const { return m_wordMarks; }
    void setAlignmentFillers(const QVector<QPair<int, int>>& fillers);
    const QVector<QPair<int, int>>& alignmentFillers() const { return m_alignmentFillers; }
    void setCrLines(const QSet<int>& lines);
    const QSet<int>& crLines() const { return m_crLines; }
    void setWhitespaceMarks(bool spaces, bool tabs, bool cr, bool lf);
    bool showSpaces() const { return m_showSpaces; }
    bool showTabs() const { return m_showTabs; }
    void setPartnerCursorLine(int line);
    int partnerCursorLine() const { return m_partnerCursorLine; }
    void setPartnerHoverLine(int line);
    int hoverLine() const { return m_hoverLine; }

    void toggleBookmark(int line);
    int nextBookmark();
    int prevBookmark();
    void clearBookmarks();
    const QSet<int>& bookmarks() const { return m_bookmarks; }

    void refreshExtraSelections();
    void centerCursor();

    QTextBlock firstVisibleBlock() const;
    int blockTop(int line) const override;
    int blockBottom(int line) const override;
    int blockHeight(const QTextBlock& block) const;
    int blockCount() const override;
    int lineAtViewportTop() const override;
    int lineAtViewportBottom() const;

    int fontPixelSize() const { return m_fontPixelSize; }
    QString fontFamily() const { return m_fontFamily; }
    int lineNumberAreaWidth() const;

    // The line operations of the line menu, also for the text page and tests.
    void selectLine(int line);
    void copyLine(int line);
    void cutLine(int line);
    void deleteLine(int line);
    void duplicateLine(int line);
    void toggleLineComment(int line);
    void goToLine();


signals:
    void fontSizeChanged(int pixelSize);
    void viewportResized();
    void undoRequested();
    void redoRequested();
    void hoverLineChanged(int line);

public slots:
    void updateLineNumberAreaWidth(int);
    void updateLineNumberArea();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void applyFont();
    void paintLineNumbers(QPaintEvent* event);
    void paintOverlay();
    void paintFillers(QPainter& painter);
    void paintFrame(QPainter& painter, int line, const QColor& color);
    void paintFindFrame(QPainter& painter);
    void paintWhitespace(QPainter& painter);
    void setHoverLine(int line);
    // Puts the cursor at a position a line edit returned; nothing for -1.
    void placeCursor(int position);
    int blockAtViewportY(int y) const;
    // Rebuilds the extra selections when the visible lines have left the window they were built for.
    void followViewport();
    // followViewport() from the event loop, once however often asked.
    void scheduleFollowViewport();
    QRect positionRect(int position) const;
    // A filled dot of the space mark, drawn once per size and pasted.
    const QImage& spaceDot(qreal radius);
    // A character's cursor rectangle in viewport coordinates, from its block's layout.
    QRect charRect(const QTextBlock& block, int offset) const;
    // Top of a block in viewport coordinates.
    int viewportTop(const QTextBlock& block) const;

    QWidget* m_lineNumberArea = nullptr;
    QVector<QPair<int, int>> m_alignmentFillers;
    QMap<int, QColor> m_lineColors;
    QList<QTextEdit::ExtraSelection> m_lineColorSelections;  // of the current window
    QList<QTextEdit::ExtraSelection> m_inlineSelections;
    QSet<int> m_bookmarks;
    QSet<int> m_crLines;
    QVector<QPair<int, int>> m_findMatches;
    int m_currentFindMatch = -1;
    QVector<QPair<int, int>> m_wordMarks;
    bool m_showSpaces = false;
    bool m_showTabs = false;
    bool m_showCr = false;
    bool m_showLf = false;
    int m_hoverLine = -1;
    int m_partnerCursorLine = -1;
    int m_partnerHoverLine = -1;
    bool m_highlightCurrentLine = true;
    bool m_lineNumbersVisible = true;
    int m_paintDepth = 0;
    int m_fontPixelSize = 15;
    QString m_fontFamily = QStringLiteral("Consolas");

    QImage m_spaceDot;
    qreal m_spaceDotRadius = -1;
    int m_windowFirst = 0;  // lines the extra selections were built for
    int m_windowLast = -1;
    bool m_followQueued = false;  // followViewport() is due from the event loop
};

} // namespace vexalo
