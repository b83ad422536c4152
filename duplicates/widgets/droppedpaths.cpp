#include "duplicates/widgets/droppedpaths.h"

#include <QDropEvent>
#include <QMimeData>

namespace vexalo::dupdetect {

QStringList localPathsOfUrls(const QList<QUrl>& urls)
{
    QStringList paths;
    for (const QUrl& url : urls) {
        if (url.isLocalFile()) {
            const QString path = url.toLocalFile();
            if (!path.isEmpty())
                paths << path;
        }
    }
    return paths;
}

bool acceptUrlDrag(QDropEvent* event)
{
    if (!event->mimeData() || !event->mimeData()->hasUrls())
        return false;
    event->acceptProposedAction();
    return true;
}

} // namespace vexalo::dupdetect
