#pragma once

#include <QColor>
#include <QLineEdit>

namespace vexalo {

// The single-line field of a context-panel row: a frameless line edit that paints a highlight
// rectangle under a character range.
class DiffLineEdit : public QLineEdit {
public:
    explicit DiffLineEdit(QWidget* parent = nullptr);

    void setHighlight(int start, int length, const QColor& color);
    void clearHighlight();
    int highlightStart() const { return m_highlightStart; }
    int highlightLength() const { return m_highlightLength; }
    QColor highlightColor() const { return m_highlightColor; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_highlightStart = 0;
    int m_highlightLength = 0;
    QColor m_highlightColor;
};

} // namespace vexalo
