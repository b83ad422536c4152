#pragma once

#include <QPlainTextEdit>

namespace vexalo {

// A plain text view whose font size Ctrl+wheel changes, kept in the setting "diff/fontPx".
class ZoomPlainTextEdit : public QPlainTextEdit {
public:
    explicit ZoomPlainTextEdit(QWidget* parent = nullptr);

    int fontPx() const { return m_fontPx; }
    // Clamps px to 9..40, applies and stores it.
    void setFontPx(int px);

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    // Shows the size (clamped); false when it was shown already.
    bool applyFontPx(int px);

    int m_fontPx = -1;
};

} // namespace vexalo
