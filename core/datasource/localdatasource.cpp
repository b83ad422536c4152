#include "core/datasource/localdatasource.h"

#include "core/datasource/canonicalpath.h"
#include "core/datasource/crc32.h"
#include "core/types/parallelfor.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vexalo {
namespace {

constexpr qint64 kCopyChunk = 1024 * 1024;
// Entries of a folder queried on one thread before the next chunk may go to another.
constexpr int kStatChunk = 1024;
constexpr qint64 kMaxReadSize = std::numeric_limits<int>::max() - 64;

FileEntry entryFromInfo(const QFileInfo& info, const QString& relativePath)
{
    FileEntry e;
    e.relativePath = relativePath;
    e.fileName = info.fileName();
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
void saveOver(QIODevice& source, const QString& target)
{
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        throw DataSourceError(QStringLiteral("无法写入文件: %1 (%2)").arg(target, out.errorString()));
    QByteArray buffer(static_cast<int>(kCopyChunk), Qt::Uninitialized);
    for (;;) {
        const qint64 n = source.read(buffer.data(), kCopyChunk);
        if (n < 0) {
            out.cancelWriting();
            throw DataSourceError(QStringLiteral("无法读取文件: %1").arg(source.errorString()));
        }
        if (n == 0)
            break;
        if (out.write(buffer.constData(), n) != n) {
            const QString why = out.errorString();
            out.cancelWriting();
            throw DataSourceError(QStringLiteral("无法写入文件: %1 (%2)").arg(target, why));
        }
    }
    if (!out.commit())
        throw DataSourceError(QStringLiteral("无法写入文件: %1 (%2)").arg(target, out.errorString()));
}

// saveOver, except that a link to a file at the target is replaced by the new file instead of
// being written through: the link is moved aside meanwhile and put back when the save fails.
void saveStream(QIODevice& source, const QString& target)
{
    const QFileInfo info(target);
    if (!info.isSymLink() || info.isDir()) {
        saveOver(source, target);
        return;
    }
    QTemporaryFile aside(info.absolutePath() + QStringLiteral("/.vexalo-link-XXXXXX"));
    aside.setAutoRemove(false);
    if (!aside.open())
        throw DataSourceError(QStringLiteral("无法写入文件: %1 (%2)").arg(target, aside.errorString()));
    const QByteArray asideName = QFile::encodeName(aside.fileName());
    aside.close();
    const QByteArray targetName = QFile::encodeName(target);
    if (::rename(targetName.constData(), asideName.constData()) != 0) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        ::unlink(asideName.constData());
        throw DataSourceError(QStringLiteral("无法写入文件: %1 (%2)").arg(target, why));
    }
    try {
        saveOver(source, target);
    } catch (...) {
        ::rename(asideName.constData(), targetName.constData());
        throw;
    }
    ::unlink(asideName.constData());
}

// Whether `path` is `root` or lies below it (both canonical).
bool within(const QString& path, const QString& root)
{
    if (path == root)
        return true;
    return path.startsWith(root) && (root.endsWith(QLatin1Char('/')) || path.at(root.size()) == QLatin1Char('/'));
}

void makeParentFolder(const QString& absoluteFile)
{
    const QString folder = QFileInfo(absoluteFile).absolutePath();
    if (!QDir(folder).exists() && !QDir().mkpath(folder))
        throw DataSourceError(QStringLiteral("无法创建目录: %1").arg(folder));
}

} // namespace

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
    // QDir::absoluteFilePath without building a QDir: the root is already clean.
    if (m_root.startsWith(QLatin1Char('/')) && !relativePath.startsWith(QLatin1Char('/')))
        return m_root.endsWith(QLatin1Char('/')) ? QString(m_root + relativePath)
                                                  : QString(m_root + QLatin1Char('/') + relativePath);
    return QDir(m_root).absoluteFilePath(relativePath);
}

QString LocalDataSource::changeablePath(const QString& relativePath) const
{
    requireRoot();
    const QString path = absolutePath(relativePath);
    if (relativePath.isEmpty())
        return path;
    const QString root = QDir::cleanPath(QDir(m_root).absolutePath());
    const QString clean = QDir::cleanPath(QDir(root).absoluteFilePath(path));
    if (clean == root)
        return path;
    const auto refuse = [&] {
        throw DataSourceError(QStringLiteral("路径不在根目录内: %1").arg(path));
    };
    if (!within(clean, root))
        refuse();
    // The nearest existing folder that holds the entry, with its links resolved, must lie inside
    // the root: a link to a folder outside never carries a change there.
    QString folder = clean.left(std::max(1, clean.lastIndexOf(QLatin1Char('/'))));
    while (folder.size() > root.size() && !QFileInfo::exists(folder))
        folder = folder.left(std::max(1, folder.lastIndexOf(QLatin1Char('/'))));
    const QString canonicalRoot = resolvedPath(root);
    if (canonicalRoot.isEmpty())
        return path;  // no root yet, so nothing below it
    const QString canonicalFolder = resolvedPath(folder);
    if (canonicalFolder.isEmpty() || !within(canonicalFolder, canonicalRoot))
        refuse();
    return path;
}

QVector<FileEntry> LocalDataSource::listDirectory(const QString& relativePath) const
{
    requireRoot();
    const QString path = absolutePath(relativePath);
    const QByteArray native = QFile::encodeName(path);
    const auto unreadable = [&path](int code) {
        return DataSourceError(
            QStringLiteral("无法读取目录: %1 (%2)").arg(path, QString::fromLocal8Bit(std::strerror(code))));
    };
    struct stat folder;
    if (::stat(native.constData(), &folder) != 0) {
        if (errno == ENOENT)
            return {};  // a missing folder lists as empty; any other failure is no listing
        throw unreadable(errno);
    }
    if (!S_ISDIR(folder.st_mode))
        throw DataSourceError(QStringLiteral("不是目录: %1").arg(path));
    if (::access(native.constData(), R_OK | X_OK) != 0)
        throw unreadable(errno);
    DIR* dir = ::opendir(native.constData());
    if (!dir)
        throw unreadable(errno);
    const std::unique_ptr<DIR, int (*)(DIR*)> closer(dir, &::closedir);

    // The entries QDir lists with Dirs | Files | Hidden | NoDotAndDotDot, from one readdir pass and
    // one stat per entry (two for a link) instead of QFileInfo's separate queries.
    QString prefix = QDir::cleanPath(relativePath);
    if (prefix == QLatin1String("."))
        prefix.clear();
    if (!prefix.isEmpty() && !prefix.endsWith(QLatin1Char('/')))
        prefix += QLatin1Char('/');
    const int fd = ::dirfd(dir);
    std::vector<QByteArray> names;
    for (;;) {
        errno = 0;
        const dirent* d = ::readdir(dir);
        if (!d) {
            if (errno != 0)
                throw unreadable(errno);  // part of a listing is no listing
            break;
        }
        const char* name = d->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        names.emplace_back(name);
    }
    const int count = int(names.size());
    QVector<FileEntry> found(count);
    FileEntry* slot = found.data();
    std::vector<char> kept(names.size(), 0);
    const auto statEntry = [&](int i) {
        const char* name = names[size_t(i)].constData();
        struct stat st;
        if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            return;  // gone since readdir
        const bool link = S_ISLNK(st.st_mode);
        if (link && ::fstatat(fd, name, &st, 0) != 0)
            return;  // a dangling link counts as a system file
        const bool isDir = S_ISDIR(st.st_mode);
        if (!isDir && !S_ISREG(st.st_mode) && !link)
            return;  // fifos, sockets and devices are system files
        FileEntry& e = slot[i];
        e.fileName = QFile::decodeName(names[size_t(i)]);
        e.relativePath = prefix + e.fileName;
        e.isDir = isDir;
        e.size = st.st_size;
        e.lastModified = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
        e.isSymLink = link;
        kept[size_t(i)] = 1;
    };
    // A large folder is queried in chunks on idle pool threads.
    const int chunks = (count + kStatChunk - 1) / kStatChunk;
    parallelFor(chunks, [&](int c) {
        for (int i = c * kStatChunk, end = std::min(count, (c + 1) * kStatChunk); i < end; ++i)
            statEntry(i);
    });
    QVector<FileEntry> entries;
    entries.reserve(int(std::count(kept.cbegin(), kept.cend(), 1)));
    for (int i = 0; i < count; ++i) {
        if (kept[size_t(i)])
            entries.append(std::move(slot[i]));
    }
    // QDir::Name | QDir::DirsFirst: directories first, then by name, case-sensitive.
    std::sort(entries.begin(), entries.end(), [](const FileEntry& a, const FileEntry& b) {
        if (a.isDir != b.isDir)
            return a.isDir;
        return a.fileName < b.fileName;
    });
    return entries;
}

QByteArray LocalDataSource::readFile(const QString& relativePath) const
{
    if (m_root.isEmpty())
        return {};
    // One open, one fstat and reads to the end: what QFile::readAll gives, without its extra
    // queries, since comparisons read many small files.
    const int fd = ::open(QFile::encodeName(absolutePath(relativePath)).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat st;
    const bool sized = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
    if (sized && qint64(st.st_size) >= kMaxReadSize) {
        ::close(fd);
        return {};  // larger than a QByteArray can hold: not read at all
    }
    // Room for one byte more than the size, so that the read that meets the end needs no growth.
    qint64 capacity = sized ? std::min<qint64>(qint64(st.st_size) + 1, kMaxReadSize) : 16384;
    QByteArray data;
    qint64 used = 0;
    for (;;) {
        if (used == capacity) {
            if (capacity == kMaxReadSize) {
                used = 0;  // larger than a QByteArray can hold
                break;
            }
            capacity = std::min(capacity * 2, kMaxReadSize);
        }
        if (data.size() != capacity)
            data.resize(int(capacity));
        const ssize_t n = ::read(fd, data.data() + used, size_t(capacity - used));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        used += n;
    }
    ::close(fd);
    data.resize(int(used));
    return data;
}

void LocalDataSource::writeFile(const QString& relativePath, const QByteArray& data)
{
    const QString path = changeablePath(relativePath);
    makeParentFolder(path);
    QBuffer in;
    in.setData(data);
    in.open(QIODevice::ReadOnly);
    saveStream(in, path);
}

void LocalDataSource::copyTo(const QString& sourcePath, const QString& targetPath,
                             std::shared_ptr<DataSource> destination)
{
    requireRoot();
    const QString sourceFile = absolutePath(sourcePath);
    auto* localDestination = destination ? dynamic_cast<LocalDataSource*>(destination.get()) : this;
    if (!localDestination) {
        // Another kind of destination: through memory, and only content that could be read.
        QFile in(sourceFile);
        if (!in.open(QIODevice::ReadOnly))
            throw DataSourceError(QStringLiteral("无法读取文件: %1").arg(sourceFile));
        const QByteArray data = in.readAll();
        if (in.error() != QFileDevice::NoError)
            throw DataSourceError(QStringLiteral("无法读取文件: %1").arg(sourceFile));
        destination->writeFile(targetPath, data);
        return;
    }

    const QString targetFile = localDestination->changeablePath(targetPath);
    QFile in(sourceFile);
    if (QFileInfo(sourceFile).isDir() || !in.open(QIODevice::ReadOnly))
        throw DataSourceError(QStringLiteral("无法读取文件: %1").arg(sourceFile));
    makeParentFolder(targetFile);
    saveStream(in, targetFile);
    QFile::setPermissions(targetFile, in.permissions());
}

void LocalDataSource::removeFile(const QString& relativePath, bool)
{
    const QString path = changeablePath(relativePath);
    const QFileInfo info(path);
    if (!isPresent(info))
        return;
    if (info.isDir() && !info.isSymLink())
        throw DataSourceError(QStringLiteral("不是文件: %1").arg(path));
    QFile file(path);
    if (!file.remove())
        throw DataSourceError(QStringLiteral("无法删除文件: %1 (%2)").arg(path, file.errorString()));
}

void LocalDataSource::makePath(const QString& relativePath, bool)
{
    changeablePath(relativePath);
    if (!QDir(m_root).mkpath(relativePath.isEmpty() ? QStringLiteral(".") : relativePath))
        throw DataSourceError(QStringLiteral("无法创建目录: %1").arg(absolutePath(relativePath)));
}

void LocalDataSource::removeDirectory(const QString& relativePath, bool recursive)
{
    const QString path = changeablePath(relativePath);
    const QFileInfo info(path);
    if (!isPresent(info))
        return;
    if (info.isSymLink()) {
        // Remove the link itself; never anything behind it.
        if (!QFile::remove(path))
            throw DataSourceError(QStringLiteral("无法删除目录: %1").arg(path));
        return;
    }
    if (!info.isDir())
        throw DataSourceError(QStringLiteral("不是目录: %1").arg(path));
    if (!recursive) {
        // Only an empty folder goes, whatever the listing does not show.
        if (::rmdir(QFile::encodeName(path).constData()) != 0)
            throw DataSourceError(QStringLiteral("无法删除目录: %1 (%2)")
                                      .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
        return;
    }
    if (!QDir(path).removeRecursively())
        throw DataSourceError(QStringLiteral("无法删除目录: %1").arg(path));
}

FileEntry LocalDataSource::fileInfo(const QString& relativePath) const
{
    if (m_root.isEmpty())
        return {};
    const QFileInfo info(absolutePath(relativePath));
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
    return QFileInfo(absolutePath(relativePath)).canonicalFilePath();
}

} // namespace vexalo
