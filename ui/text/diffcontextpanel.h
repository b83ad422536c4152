#pragma once

#include "core/diff/diffhunk.h"

#include <QStringList>
#include <QVector>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QToolButton;

namespace vexalo {

class ColumnRuler;
class DiffLineEdit;

// The panel under the panes: the current line of each side in full, one editable row per side
// with its line number, the differing characters highlighted, a header with the line numbers and
// their status, and a column ruler that can be hidden (setting "text/columnRuler").
class DiffContextPanel : public QWidget {
    Q_OBJECT
public:
    explicit DiffContextPanel(QWidget* parent = nullptr);

    void setLines(const QStringList& left, const QStringList& right);
    void setHunks(const QVector<DiffHunk>& hunks);
    const QVector<DiffHunk>& hunks() const { return m_hunks; }
    void setCurrentLines(int left, int right);
    void refresh();
    void syncSelection(bool isLeft, int start, int end);
    void setRulerVisible(bool on);
    bool rulerVisible() const { return m_rulerVisible; }
    void setEditorFont(const QString& family, int pixelSize);
    void updateRulerOffset();
    // A read-only side shows its line but refuses typing.
    void setReadOnlySides(bool left, bool right);

    QHBoxLayout* headerLayout() const { return m_headerLayout; }
    QLabel* headerLabel() const { return m_headerLabel; }
    DiffLineEdit* leftRow() const { return m_leftRow; }
    DiffLineEdit* rightRow() const { return m_rightRow; }
    QLabel* leftNumberLabel() const { return m_leftNumberLabel; }
    QLabel* rightNumberLabel() const { return m_rightNumberLabel; }
    ColumnRuler* ruler() const { return m_ruler; }
    QToolButton* rulerButton() const { return m_rulerButton; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void lineEdited(bool isLeft, int lineNo, QString text);
    void rulerVisibilityChanged(bool on);

private:
    QWidget* makeRow(const QString& name, const QString& tag, const QString& tagName, QLabel** number,
                     DiffLineEdit** row);
    void updateHeights(int rowHeight);
    void followRow(DiffLineEdit* row);

    QStringList m_leftLines;
    QStringList m_rightLines;
    QVector<DiffHunk> m_hunks;
    int m_leftLine = -1;
    int m_rightLine = -1;
    QLabel* m_headerLabel = nullptr;
    QLabel* m_leftNumberLabel = nullptr;
    QLabel* m_rightNumberLabel = nullptr;
    DiffLineEdit* m_leftRow = nullptr;
    DiffLineEdit* m_rightRow = nullptr;
    ColumnRuler* m_ruler = nullptr;
    QToolButton* m_rulerButton = nullptr;
    QHBoxLayout* m_headerLayout = nullptr;
    bool m_rulerVisible = false;
};

} // namespace vexalo
