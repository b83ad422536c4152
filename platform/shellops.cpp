#include "platform/shellops.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace vexalo {
namespace {

// Removes what a move into <folder>/files/<name> left besides the file: <folder>/info/<name>.trashinfo
// and the two folders when they are empty.
void forgetMisplacedTrash(const QString& where)
{
    const QFileInfo moved(where);
    QDir files = moved.absoluteDir();
    QDir top = files;
    if (!top.cdUp())
        return;
    QFile::remove(top.filePath(QStringLiteral("info/") + moved.fileName() + QStringLiteral(".trashinfo")));
    top.rmdir(QStringLiteral("info"));
    top.rmdir(files.dirName());
}

class SystemShellOps final : public ShellOps {
public:
    bool selectInFileManager(const QString& path) override
    {
        const QFileInfo info(path);
        if (path.isEmpty() || !info.exists())
            return false;
        // The folder is handed over once; a desktop that fails to open it fails the same way again.
        QDesktopServices::openUrl(QUrl::fromLocalFile(info.absolutePath()));
        return true;
    }

    bool moveToTrash(const QString& path, QString* error) override
    {
        const QFileInfo info(path);
        if (path.isEmpty() || (!info.exists() && !info.isSymLink())) {
            if (error)
                *error = QCoreApplication::translate("vexalo::ShellOps", "文件不存在：%1").arg(path);
            return false;
        }
        // Without the data-home folder the trash cannot be set up there, and the move would land in
        // a files folder under the working folder instead, reported as success.
        const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        if (!dataHome.isEmpty())
            QDir().mkpath(dataHome);
        QString where;
        if (!QFile::moveToTrash(path, &where)) {
            if (error)
                *error = QCoreApplication::translate("vexalo::ShellOps", "无法移动到回收站：%1").arg(path);
            return false;
        }
        if (isInTrashFiles(where))
            return true;
        // Moved somewhere that is no recycle bin: put it back, with the record written beside it.
        const bool restored = !where.isEmpty() && QFile::rename(where, info.absoluteFilePath());
        if (restored)
            forgetMisplacedTrash(where);
        if (error) {
            *error = restored ? QCoreApplication::translate("vexalo::ShellOps", "无法移动到回收站：%1").arg(path)
                              : QCoreApplication::translate("vexalo::ShellOps", "文件被移到了回收站以外的位置：%1").arg(where);
        }
        return false;
    }
};

ShellOps* installed = nullptr;

bool isUid(const QString& name)
{
    bool ok = false;
    name.toUInt(&ok, 10);
    return ok && !name.isEmpty();
}

} // namespace

ShellOps& ShellOps::system()
{
    static SystemShellOps ops;
    return ops;
}

ShellOps& ShellOps::current()
{
    return installed ? *installed : system();
}

ShellOps* ShellOps::install(ShellOps* ops)
{
    ShellOps* previous = installed;
    installed = ops;
    return previous;
}

bool selectInFileManager(const QString& path)
{
    return ShellOps::current().selectInFileManager(path);
}

bool moveToTrash(const QString& path, QString* error)
{
    return ShellOps::current().moveToTrash(path, error);
}

bool isInTrashFiles(const QString& path)
{
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return false;
    const QString clean = QDir::cleanPath(path);
    const QStringList parts = clean.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // ... / <trash> / files / <name>
    if (parts.size() < 3 || parts.at(parts.size() - 2) != QLatin1String("files"))
        return false;
    const QString trash = parts.at(parts.size() - 3);
    if (trash == QLatin1String("Trash"))
        return true;
    if (trash.startsWith(QLatin1String(".Trash-")) && isUid(trash.mid(7)))
        return true;
    return parts.size() >= 4 && isUid(trash) && parts.at(parts.size() - 4) == QLatin1String(".Trash");
}

} // namespace vexalo
