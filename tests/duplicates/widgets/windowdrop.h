#pragma once

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <QWindow>

namespace vexalo::test {

// Drags mime over target and drops it there the way the window system does: through the window,
// which finds the widget under the point that takes drops. True when the drop was accepted.
inline bool dropOn(QWidget* target, QMimeData* mime)
{
    QWindow* window = target->window()->windowHandle();
    const QPoint pos = target->mapTo(target->window(), target->rect().center());
    QDragEnterEvent enter(pos, Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    QDragMoveEvent move(pos, Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &move);
    QDropEvent drop(pos, Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);
    return drop.isAccepted();
}

inline bool dropUrls(QWidget* target, const QList<QUrl>& urls)
{
    QMimeData mime;
    mime.setUrls(urls);
    return dropOn(target, &mime);
}

} // namespace vexalo::test
