/*
 * Reads local paths out of drag-and-drop URLs and accepts the drags that carry URLs.
 */
#include "duplicates/widgets/droppedpaths.h"

#include <QDropEvent>
#include <QFileInfo>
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

QString droppedFolder(const QList<QUrl>& urls)
{
    for (const QString& path : localPathsOfUrls(urls)) {
        const QFileInfo info(path);
        // A path that is not an existing directory counts as a file: /a/b.png gives /a.
        const QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
        if (!folder.isEmpty())
            return folder;
    }
    return QString();
}

bool acceptUrlDrag(QDropEvent* event)
{
    // URLs of any kind pass here, so an accepted drop can still yield no local path.
    if (!event->mimeData() || !event->mimeData()->hasUrls())
        return false;
    event->acceptProposedAction();
    return true;
}

} // namespace vexalo::dupdetect
