/*
 * Picks the window icon and the interface font from ordered lists of candidates, taking the first
 * that is present.
 */
#include "main/startupsteps.h"

#include "main/lazyfileicon.h"
#include "ui/theme/uiresources.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>

namespace vexalo {

QIcon loadWindowIcon()
{
    loadUiResources();
    QVector<IconFile> files;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QString path = QStringLiteral(":/icons/icon_%1.png").arg(size);
        if (QFile::exists(path))
            files.append({path, QSize(size, size)});
    }
    // Sizes that are missing are simply left out; a single PNG is enough to keep the .ico and the
    // SVG from being used.
    if (!files.isEmpty())
        return lazyFileIcon(files);
    if (QFile::exists(QStringLiteral(":/icons/icon.ico")))
        return QIcon(QStringLiteral(":/icons/icon.ico"));
    // The last resort is returned without a check that it exists.
    return QIcon(QStringLiteral(":/icons/icon.svg"));
}

QString applyApplicationFont()
{
    const QStringList installed = QFontDatabase().families();
    for (const char* family : {"Segoe UI", "Microsoft YaHei UI", "PingFang SC", "Arial"}) {
        const QString name = QString::fromLatin1(family);
        // Case is ignored, but the spelling of the list is what gets set and returned.
        if (installed.contains(name, Qt::CaseInsensitive)) {
            QFont font = QApplication::font();
            font.setFamily(name);
            QApplication::setFont(font);
            return name;
        }
    }
    return QString();
}

} // namespace vexalo
