#include "main/startupsteps.h"

#include "ui/theme/uiresources.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>

namespace vexalo {

QIcon loadWindowIcon()
{
    loadUiResources();
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QString path = QStringLiteral(":/icons/icon_%1.png").arg(size);
        if (QFile::exists(path))
            icon.addFile(path, QSize(size, size));
    }
    if (icon.isNull() && QFile::exists(QStringLiteral(":/icons/icon.ico")))
        icon = QIcon(QStringLiteral(":/icons/icon.ico"));
    if (icon.isNull())
        icon = QIcon(QStringLiteral(":/icons/icon.svg"));
    return icon;
}

QString applyApplicationFont()
{
    const QStringList installed = QFontDatabase().families();
    for (const char* family : {"Segoe UI", "Microsoft YaHei UI", "PingFang SC", "Arial"}) {
        const QString name = QString::fromLatin1(family);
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
