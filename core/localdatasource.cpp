/*
 * Serves the files below one root folder to callers that name them by relative path. An operation
 * checks that there is a root, makes the path absolute and then works on the disk through Qt or,
 * for listings, POSIX calls. Operations that change the disk throw DataSourceError on failure,
 * while simple queries without a root answer with an empty value. File content is written to a
 * temporary file and put in place by a commit, after the parent folder has been made.
 */
#include "localdatasource.h"

#include "crc32.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vexalo {
namespace {

constexpr qint64 kCopyChunk = 1024 * 1024;

FileEntry entryFromInfo(const QFileInfo& info, const QString& relativePath)
{
    FileEntry e;
    e.relativePath = relativePath;
    e.fileName = info.fileName();
    // QFileInfo follows links for the type, size and time, so these describe a link's target,
    // while isSymLink describes the path itself. listDirectory fills its entries by the same rule.
    e.isDir = info.isDir();
    e.size = info.size();
    e.lastModified = info.lastModified().toMSecsSinceEpoch();
    e.isSymLink = info.isSymLink();
    return e;
}

// Present on disk, a dangling symbolic link included.
bool isPresent(const QFileInfo& info)
{
    return info.exists() || info.isSymLink();
}

// Writes the whole of `source` to `target` through a temporary file renamed over it, so that the
// target keeps its old content unless the new one is complete.
void saveStream(QIODevice& source, const QString& target)
{
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        throw DataSourceError(QStringLiteral("无法写入文件: %1 (%2)").arg(target, out.errorString()));
    QByteArray buffer(static_cast<int>(kCopyChunk), Qt::Uninitialized);
    for (;;) {
        // A read may return fewer bytes than asked for, so only 0 ends the loop, and only the n
        // bytes just read are written.
        const qint64 n = source.read(buffer.data(), kCopyChunk);
        if (n < 0) {
            out.cancelWriting();
            throw DataSourceError(QStringLiteral("无法读取文件: %1").arg(source.errorString()));
        }
        if (n == 0)
            break;
        if (out.write(buffer.constData(), n) != n) {
            // Taken before cancelWriting, so that the text belongs to the failed write.
            const QString why = out.errorString();
            out.cancelWriting();
            throw DataSourceError(QStringLiteral("无法写入文件: %1 (%2)").arg(target, why));
        }
    }
    // Buffered data is flushed and the rename done only here, so a write error may first show up
    // at this point.
    if (!out.commit())
        throw DataSourceError(QStringLiteral("无法写入文件: %1 (%2)").arg(target, out.errorString()));
}

// QSaveFile creates its temporary file beside the target, so the folder has to exist before the
// file is opened. All missing parents are made.
void makeParentFolder(const QString& absoluteFile)
{
    const QString folder = QFileInfo(absoluteFile).absolutePath();
    if (!QDir(folder).exists() && !QDir().mkpath(folder))
        throw DataSourceError(QStringLiteral("无法创建目录: %1").arg(folder));
}

} // namespace

// cleanPath leaves an empty path empty, so an empty m_root keeps meaning that there is no root.
LocalDataSource::LocalDataSource(const QString& rootPath)
    : m_root(QDir::cleanPath(rootPath))
{
}

bool LocalDataSource::isAvailable() const
{
    return !m_root.isEmpty();
}

void LocalDataSource::requireRoot() const
{
    if (m_root.isEmpty())
        throw DataSourceError(QStringLiteral("数据源没有根目录"));
}

QString LocalDataSource::absolutePath(const QString& relativePath) const
{
    if (relativePath.isEmpty())
        return m_root;
    return QDir(m_root).absoluteFilePath(relativePath);
}

// A folder that cannot be found gives an empty list; one that is not a folder or cannot be read
// throws.
QVector<FileEntry> LocalDataSource::listDirectory(const QString& relativePath) const
{
    requireRoot();
    const QString path = absolutePath(relativePath);
    const QByteArray native = QFile::encodeName(path);
    struct stat folder;
    if (::stat(native.constData(), &folder) != 0)
        return {};
    if (!S_ISDIR(folder.st_mode))
        throw DataSourceError(QStringLiteral("不是目录: %1").arg(path));
    // Reading the names needs read permission and the stat of each entry needs search permission.
    // Without the latter every fstatat below would fail and the folder would look empty.
    if (::access(native.constData(), R_OK | X_OK) != 0)
        throw DataSourceError(QStringLiteral("无法读取目录: %1").arg(path));
    DIR* dir = ::opendir(native.constData());
    if (!dir)
        throw DataSourceError(QStringLiteral("无法读取目录: %1").arg(path));
    // Closes the directory on each way out, exceptions included.
    const std::unique_ptr<DIR, int (*)(DIR*)> closer(dir, &::closedir);

    // The entries QDir lists with Dirs | Files | Hidden | NoDotAndDotDot, from one readdir pass and
    // one stat per entry (two for a link) instead of QFileInfo's separate queries.
    QString prefix = QDir::cleanPath(relativePath);
    if (prefix == QLatin1String("."))
        prefix.clear();
    if (!prefix.isEmpty() && !prefix.endsWith(QLatin1Char('/')))
        prefix += QLatin1Char('/');
    // The descriptor belongs to dir and must not be closed on its own. Entries are looked up
    // relative to it, which saves building a full path for each.
    const int fd = ::dirfd(dir);
    QVector<FileEntry> entries;
    while (const dirent* d = ::readdir(dir)) {
        const char* name = d->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        struct stat st;
        if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;  // gone since readdir
        // Noted before the second fstatat overwrites st with the target's data. A link to a folder
        // thus ends up with both isDir and isSymLink set.
        const bool link = S_ISLNK(st.st_mode);
        if (link && ::fstatat(fd, name, &st, 0) != 0)
            continue;  // a dangling link counts as a system file
        const bool isDir = S_ISDIR(st.st_mode);
        if (!isDir && !S_ISREG(st.st_mode) && !link)
            continue;  // fifos, sockets and devices are system files
        FileEntry e;
        e.fileName = QFile::decodeName(name);
        e.relativePath = prefix + e.fileName;
        e.isDir = isDir;
        e.size = st.st_size;
        // Whole milliseconds, the rest cut off: 5 s and 250999999 ns give 5250. The cast comes
        // first so that the product is computed in 64 bits.
        e.lastModified = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
        e.isSymLink = link;
        entries.append(std::move(e));
    }
    // QDir::Name | QDir::DirsFirst: directories first, then by name, case-sensitive.
    std::sort(entries.begin(), entries.end(), [](const FileEntry& a, const FileEntry& b) {
        if (a.isDir != b.isDir)
            return a.isDir;
        return a.fileName < b.fileName;
    });
    return entries;
}

// An empty result can mean no root, a file that cannot be opened or a file without content.
QByteArray LocalDataSource::readFile(const QString& relativePath) const
{
    if (m_root.isEmpty())
        return {};
    QFile file(absolutePath(relativePath));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void LocalDataSource::writeFile(const QString& relativePath, const QByteArray& data)
{
    requireRoot();
    const QString path = absolutePath(relativePath);
    makeParentFolder(path);
    QSaveFile out(path);
    // The steps run in order and stop at the first failure; the target is replaced only by the
    // commit, once all the data has been written.
    if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size() || !out.commit()) {
        const QString why = out.errorString();
        out.cancelWriting();
        throw DataSourceError(QStringLiteral("无法写入文件: %1 (%2)").arg(path, why));
    }
}

void LocalDataSource::copyTo(const QString& sourcePath, const QString& targetPath,
                             std::shared_ptr<DataSource> destination)
{
    requireRoot();
    const QString sourceFile = absolutePath(sourcePath);
    // No destination means a copy within this source.
    auto* localDestination = destination ? dynamic_cast<LocalDataSource*>(destination.get()) : this;
    if (!localDestination) {
        // Another kind of destination: through memory, and only content that could be read.
        QFile in(sourceFile);
        if (!in.open(QIODevice::ReadOnly))
            throw DataSourceError(QStringLiteral("无法读取文件: %1").arg(sourceFile));
        const QByteArray data = in.readAll();
        // readAll has no failure value of its own, so a read that broke off is noticed only here,
        // before the data reaches the destination.
        if (in.error() != QFileDevice::NoError)
            throw DataSourceError(QStringLiteral("无法读取文件: %1").arg(sourceFile));
        destination->writeFile(targetPath, data);
        return;
    }

    localDestination->requireRoot();
    const QString targetFile = localDestination->absolutePath(targetPath);
    QFile in(sourceFile);
    if (QFileInfo(sourceFile).isDir() || !in.open(QIODevice::ReadOnly))
        throw DataSourceError(QStringLiteral("无法读取文件: %1").arg(sourceFile));
    // Done only once the source is open, so an unreadable source leaves no new folders behind.
    makeParentFolder(targetFile);
    saveStream(in, targetFile);
    // Comes after the commit, because the rename puts a new file at this path.
    QFile::setPermissions(targetFile, in.permissions());
}

void LocalDataSource::removeFile(const QString& relativePath, bool)
{
    requireRoot();
    const QString path = absolutePath(relativePath);
    const QFileInfo info(path);
    if (!isPresent(info))
        return;
    // isDir follows links, so a link to a folder is let through here, and the removal below takes
    // only the link.
    if (info.isDir() && !info.isSymLink())
        throw DataSourceError(QStringLiteral("不是文件: %1").arg(path));
    QFile file(path);
    if (!file.remove())
        throw DataSourceError(QStringLiteral("无法删除文件: %1 (%2)").arg(path, file.errorString()));
}

void LocalDataSource::makePath(const QString& relativePath, bool)
{
    requireRoot();
    // For an empty path "." makes mkpath create the root itself. A folder that already exists
    // counts as success.
    if (!QDir(m_root).mkpath(relativePath.isEmpty() ? QStringLiteral(".") : relativePath))
        throw DataSourceError(QStringLiteral("无法创建目录: %1").arg(absolutePath(relativePath)));
}

void LocalDataSource::removeDirectory(const QString& relativePath, bool)
{
    requireRoot();
    const QString path = absolutePath(relativePath);
    const QFileInfo info(path);
    if (!isPresent(info))
        return;
    // Must come before the isDir test, which follows the link and would pass a linked folder on to
    // removeRecursively.
    if (info.isSymLink()) {
        // Remove the link itself; never anything behind it.
        if (!QFile::remove(path))
            throw DataSourceError(QStringLiteral("无法删除目录: %1").arg(path));
        return;
    }
    if (!info.isDir())
        throw DataSourceError(QStringLiteral("不是目录: %1").arg(path));
    // removeRecursively carries on past entries it cannot delete, so part of the content may be
    // gone when this throws.
    if (!QDir(path).removeRecursively())
        throw DataSourceError(QStringLiteral("无法删除目录: %1").arg(path));
}

FileEntry LocalDataSource::fileInfo(const QString& relativePath) const
{
    if (m_root.isEmpty())
        return {};
    const QFileInfo info(absolutePath(relativePath));
    // exists() follows links, so a dangling link gives an empty entry, just as listDirectory
    // leaves it out.
    if (!info.exists())
        return {};
    return entryFromInfo(info, relativePath);
}

QString LocalDataSource::fileHash(const QString& relativePath) const
{
    if (m_root.isEmpty())
        return {};
    return fileCrc32Text(absolutePath(relativePath));
}

QString LocalDataSource::canonicalPath(const QString& relativePath) const
{
    if (m_root.isEmpty())
        return {};
    // Links and ".." are resolved; the result is empty when the path does not exist.
    return QFileInfo(absolutePath(relativePath)).canonicalFilePath();
}

} // namespace vexalo
