#pragma once

#include <QPixmap>
#include <QWidget>

namespace vexalo::dupdetect {

// A picture scaled to fit its frame with the aspect ratio kept, centred on white inside a grey
// outline.
class ScaledImageLabel : public QWidget {
public:
    explicit ScaledImageLabel(QWidget* parent = nullptr);

    // A null pixmap shows nothing.
    void setPixmap(const QPixmap& pixmap);
    const QPixmap& pixmap() const { return m_pixmap; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_pixmap;
};

} // namespace vexalo::dupdetect
