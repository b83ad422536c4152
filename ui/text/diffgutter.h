#pragma once

#include "core/diff/diffhunk.h"

#include <QVector>
#include <QWidget>

namespace vexalo {

class SyncedPlainTextEdit;

// The strip beside a pane that brackets the changed runs of the diff and offers a copy button
// for each: side 0 copies left to right, side 1 right to left. It paints and reports clicks;
// the text page does the copy. Painting and hit testing visit the runs near the view only.
class DiffGutter : public QWidget {
    Q_OBJECT
public:
    DiffGutter(SyncedPlainTextEdit* left, SyncedPlainTextEdit* right, int side, QWidget* parent = nullptr);

    void setHunks(const QVector<DiffHunk>& hunks);
    const QVector<DiffHunk>& hunks() const { return m_hunks; }
    void setCurrentBlock(int index);
    int currentBlock() const { return m_currentBlock; }
    int side() const { return m_side; }
    // The copy button of run `index` in gutter coordinates; empty when it shows none.
    QRect copyButtonAt(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void copyLeftToRight(int blockIndex);
    void copyRightToLeft(int blockIndex);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The runs [first, last) that reach the lines either pane shows.
    QPair<int, int> visibleRuns() const;
    // Whether the gutter ignores clicks: no panes, or the copy would go into a read-only pane.
    bool copiesRefused() const;

    SyncedPlainTextEdit* m_leftPane;
    SyncedPlainTextEdit* m_rightPane;
    int m_side;
    QVector<DiffHunk> m_hunks;
    int m_currentBlock = -1;
};

} // namespace vexalo
