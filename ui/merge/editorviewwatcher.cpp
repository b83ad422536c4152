/*
 * Turns scrolling, resizing and showing of an editor into one signal, after which a listener can
 * ask visibleLines() for the new range. The range is worked out from the viewport on each call and
 * not cached.
 */
#include "ui/merge/editorviewwatcher.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>

#include <algorithm>

namespace vexalo {
namespace {

// Lines taken beyond the viewport on either side, so a small scroll shows no gap before the
// rebuild.
constexpr int margin = 4;

} // namespace

EditorViewWatcher::EditorViewWatcher(QPlainTextEdit* editor) : QObject(editor), m_editor(editor)
{
    editor->viewport()->installEventFilter(this);
    connect(editor->verticalScrollBar(), &QScrollBar::valueChanged, this, &EditorViewWatcher::viewChanged);
}

VisibleLines EditorViewWatcher::visibleLines() const
{
    const QWidget* viewport = m_editor->viewport();
    VisibleLines lines;
    // The positions are viewport coordinates and the numbers count text blocks, so a wrapped line
    // counts once. Only first is clamped: last can lie past the end of the document, and users
    // must limit it.
    lines.first = std::max(0, m_editor->cursorForPosition(QPoint(0, 0)).blockNumber() - margin);
    lines.last = m_editor->cursorForPosition(QPoint(0, std::max(0, viewport->height() - 1))).blockNumber() + margin;
    return lines;
}

bool EditorViewWatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_editor->viewport() && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        emit viewChanged();
    return QObject::eventFilter(watched, event);
}

} // namespace vexalo
