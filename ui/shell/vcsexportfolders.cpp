/*
 * Creates and deletes private folders, each named by a UUID, below one "Vexalo-vcs" folder in the
 * user's temporary folder. create adds a folder with left and right inside; removeStale and
 * removeKept pick folders by age or from the kept set and leave the deleting to remove, which
 * ignores paths that are not export folders. The kept set is shared and guarded by g_mutex.
 */
#include "ui/shell/vcsexportfolders.h"

#include "platform/usertempfolder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QUuid>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace vexalo {
namespace {

QMutex g_mutex;

QSet<QString>& kept()
{
    static QSet<QString> folders;
    return folders;
}

// Makes a private folder of this user, or takes the one there; refuses a link or another's folder.
bool makePrivateFolder(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    // lstat does not follow a link, so a link fails the directory test. A folder with mode 0755
    // has bits in 077 and is cut back to 0700.
    struct stat st;
    return ::lstat(native.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()
           && ((st.st_mode & 077) == 0 || ::chmod(native.constData(), 0700) == 0);
}

bool isExportFolder(const QString& folder)
{
    const QString base = VcsExportFolders::root();
    const QFileInfo info(folder);
    // The folder must lie directly below the root: its own "left" subfolder fails both tests.
    return !base.isEmpty() && info.isAbsolute() && QDir::cleanPath(info.absolutePath()) == base
           && !QUuid(info.fileName()).isNull();
}

} // namespace

QString VcsExportFolders::root()
{
    const QString temp = userTempFolder();
    if (temp.isEmpty())
        return QString();
    const QString path = temp + QStringLiteral("/Vexalo-vcs");
    return makePrivateFolder(path) ? path : QString();
}

QString VcsExportFolders::create(QString* errorText)
{
    const QString base = root();
    const QString folder = base + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The test for an empty base comes first, or the new folder would be tried directly under "/".
    if (!base.isEmpty() && makePrivateFolder(folder) && QDir().mkpath(folder + QStringLiteral("/left"))
        && QDir().mkpath(folder + QStringLiteral("/right")))
        return folder;
    if (errorText)
        *errorText = QCoreApplication::translate("vexalo::VcsTools", "无法创建临时目录：%1")
                         .arg(base.isEmpty() ? QDir::tempPath() : folder);
    return QString();
}

void VcsExportFolders::remove(const QString& folder)
{
    if (!isExportFolder(folder))
        return;
    const QFileInfo info(folder);
    // Removes the link itself, leaving its target's contents alone.
    if (info.isSymLink())
        QFile::remove(folder);
    else
        QDir(folder).removeRecursively();
    QMutexLocker lock(&g_mutex);
    kept().remove(QDir::cleanPath(folder));
}

void VcsExportFolders::removeStale(qint64 maxAgeSeconds)
{
    const QString base = root();
    if (base.isEmpty())
        return;
    // An age of 3600 puts the limit one hour back.
    const QDateTime limit = QDateTime::currentDateTime().addSecs(-maxAgeSeconds);
    const QFileInfoList entries =
        QDir(base).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (entry.lastModified() < limit)
            remove(entry.absoluteFilePath());
    }
}

void VcsExportFolders::keep(const QString& folder)
{
    QMutexLocker lock(&g_mutex);
    kept().insert(QDir::cleanPath(folder));
}

void VcsExportFolders::removeKept()
{
    QSet<QString> folders;
    {
        // Copies the set and releases the lock before calling remove, which locks the same
        // non-recursive mutex and changes the set.
        QMutexLocker lock(&g_mutex);
        folders = kept();
    }
    for (const QString& folder : folders)
        remove(folder);
}

} // namespace vexalo
