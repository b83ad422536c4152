#include "duplicates/widgets/pathcollection.h"

#include "duplicates/widgets/pathkinds.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

namespace vexalo::dupdetect {

QStringList usableFilesBelow(const QString& folder)
{
    QStringList files;
    QDirIterator it(QFileInfo(folder).absoluteFilePath(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (isUsableKind(path))
            files << path;
    }
    // Case-insensitive order, then code units: the listing order of names equal but for case is
    // the file system's, so it must not decide.
    std::sort(files.begin(), files.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return files;
}

QStringList collectAddablePaths(const QStringList& paths)
{
    QStringList collected;
    for (const QString& path : paths) {
        if (path.trimmed().isEmpty())
            continue;
        const QFileInfo info(path);
        if (info.isDir())
            collected << usableFilesBelow(path);
        else if (info.isFile() && isUsableKind(path))
            collected << path;
    }
    return collected;
}

} // namespace vexalo::dupdetect
