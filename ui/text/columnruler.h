#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QWidget>

namespace vexalo {

// The column scale above the context panel's rows: a tick per character column, numbers at every
// tenth column, following the focused row's horizontal scrolling.
class ColumnRuler : public QWidget {
public:
    explicit ColumnRuler(QWidget* parent = nullptr);

    void setRulerFont(const QFont& font);
    const QFont& rulerFont() const { return m_font; }
    void setOriginX(int x) { m_originX = x; }
    int originX() const { return m_originX; }
    void setScrollOffset(int offset) { m_scrollOffset = offset; }
    int scrollOffset() const { return m_scrollOffset; }
    int digitWidth() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont m_font;
    QFontMetrics m_metrics;
    int m_originX = 76;
    int m_scrollOffset = 0;
};

} // namespace vexalo
