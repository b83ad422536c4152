/*
 * Shows plain text at a pixel size that is kept in the settings. The constructor and setFontPx
 * both go through applyFontPx, which clamps the size and shows it; Ctrl+wheel reaches it through
 * setFontPx, one pixel per event.
 */
#include "ui/patch/zoomplaintextedit.h"

#include "platform/settingskeys.h"

#include <QSettings>
#include <QWheelEvent>

#include <algorithm>

namespace vexalo {

ZoomPlainTextEdit::ZoomPlainTextEdit(QWidget* parent) : QPlainTextEdit(parent)
{
    const int stored = settingkeys::patchViewFontPx.read(openSettings());
    applyFontPx(stored);
    // A stored 100 is shown as 40 and then stored as 40.
    if (m_fontPx != stored)  // a stored size out of range
        settingkeys::patchViewFontPx.write(openSettings(), m_fontPx);
}

void ZoomPlainTextEdit::setFontPx(int px)
{
    if (applyFontPx(px))
        settingkeys::patchViewFontPx.write(openSettings(), m_fontPx);
}

bool ZoomPlainTextEdit::applyFontPx(int px)
{
    px = std::clamp(px, 9, 40);
    // m_fontPx starts at -1, outside the range, so the constructor's call gets past this test and
    // sets the font.
    if (px == m_fontPx)
        return false;
    m_fontPx = px;
    QFont font(QStringLiteral("Consolas"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(px);
    setFont(font);
    document()->setDefaultFont(font);
    setStyleSheet(QStringLiteral("QPlainTextEdit { font-family: \"Consolas\", monospace; font-size: %1px; }").arg(px));
    return true;
}

void ZoomPlainTextEdit::wheelEvent(QWheelEvent* event)
{
    const int dy = event->angleDelta().y();
    if ((event->modifiers() & Qt::ControlModifier) && dy != 0) {
        setFontPx(m_fontPx + (dy > 0 ? 1 : -1));
        event->accept();
        return;
    }
    QPlainTextEdit::wheelEvent(event);
}

} // namespace vexalo
