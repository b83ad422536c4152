/*
 * Turns URL drops on the list into a signal instead of inserting items itself, so the receiver
 * decides which paths become entries. Drags that acceptUrlDrag declines get the normal QListWidget
 * treatment.
 */
#include "duplicates/widgets/duplicatepathlistwidget.h"

#include "duplicates/widgets/droppedpaths.h"

#include <QDropEvent>
#include <QMimeData>

namespace vexalo::dupdetect {

DuplicatePathListWidget::DuplicatePathListWidget(QWidget* parent) : QListWidget(parent) {}

void DuplicatePathListWidget::dragEnterEvent(QDragEnterEvent* event)
{
    if (!acceptUrlDrag(event))
        QListWidget::dragEnterEvent(event);
}

void DuplicatePathListWidget::dragMoveEvent(QDragMoveEvent* event)
{
    if (!acceptUrlDrag(event))
        QListWidget::dragMoveEvent(event);
}

void DuplicatePathListWidget::dropEvent(QDropEvent* event)
{
    if (!acceptUrlDrag(event)) {
        QListWidget::dropEvent(event);
        return;
    }
    const QStringList paths = localPathsOfUrls(event->mimeData()->urls());
    // A drop without local paths sends no signal.
    if (!paths.isEmpty())
        emit pathsDropped(paths);
}

} // namespace vexalo::dupdetect
