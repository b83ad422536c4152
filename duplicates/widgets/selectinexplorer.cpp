/*
 * Shows a file in the file manager, falling back to its folder.
 */
#include "duplicates/widgets/selectinexplorer.h"

#include "platform/shellops.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace vexalo::dupdetect {

void selectInExplorer(const QString& path)
{
    if (path.isEmpty())
        return;
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    // A missing file, or a failed selection, goes on to the folder, provided that still exists.
    if (info.exists() && selectInFileManager(info.absoluteFilePath()))
        return;
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

} // namespace vexalo::dupdetect
