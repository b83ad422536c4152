#pragma once

#include <QImage>
#include <QSet>
#include <QWidget>

namespace vexalo {

class SyncedPlainTextEdit;

// The whole left text at a glance: bars for coloured lines, marks where the right side inserted
// lines, bookmarks, silhouettes of the other lines (up to 2000 lines) and a frame around the
// visible part. A click or a drag moves the left pane there. Above 2000 lines every line has the
// same height, the total comes from the scroll bar and a click maps to a line by index; the bars
// are an image rebuilt only when colours, marks, size or theme change, so a scroll repaints the
// image and the frame only.
class DiffMiniMap : public QWidget {
    Q_OBJECT
public:
    explicit DiffMiniMap(SyncedPlainTextEdit* pane, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    const QSet<int>& insertMarks() const { return m_insertMarks; }

public slots:
    void refresh();
    void setInsertMarks(const QSet<int>& lines);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void jumpTo(int y);
    bool uniform() const;
    // Height in document pixels the map shows: the document, at least the viewport.
    qreal total() const;
    qreal documentHeight() const;
    void paintBars(QPainter& painter, qreal scale);
    // Key of what the bar image shows; a different key rebuilds it.
    QString barsKey() const;

    SyncedPlainTextEdit* m_pane;
    QSet<int> m_insertMarks;
    QImage m_bars;
    QString m_barsKey;
    quint64 m_generation = 0;  // bumped by refresh() and setInsertMarks()
};

} // namespace vexalo
