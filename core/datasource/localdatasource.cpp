/*
 * Reads and changes files below a root folder through descriptors. encodeRelative cleans a
 * relative path and turns it into bytes, m_dir opens the folder, and the last name is handled with
 * the *at calls; reading opens with Reach::Anywhere, changing with Reach::Inside. New content goes
 * to a temporary file that replaceFile renames into place. A change marks its file system in
 * m_changed, for which watchFileSystem must have stored a descriptor before, and makeDurable syncs
 * what is marked. m_changedLock guards this state while several workers copy.
 */
#include "core/datasource/localdatasource.h"

#include "core/datasource/crc32.h"
#include "core/datasource/filecopy.h"
#include "core/datasource/filename.h"
#include "core/types/parallelfor.h"

#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QRandomGenerator>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vexalo {
namespace {

using Reach = RootDirectory::Reach;

// Entries of a folder queried on one thread before the next chunk may go to another.
constexpr int kStatChunk = 1024;
// Kept below the largest int because readAll hands its sizes to QByteArray as int.
constexpr qint64 kMaxReadSize = std::numeric_limits<int>::max() - 64;

QString why(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Whether a relative path needs QDir::cleanPath: an empty, "." or ".." part, or a leading or
// trailing separator.
bool needsCleaning(const QString& path)
{
    // The loop runs one position past the end, so that the last part is tested like the others.
    // "a//b" has an empty part at index 2 and "a/" one at the end, while "..a" is three characters
    // long and passes.
    const QChar* p = path.constData();
    const int n = path.size();
    int start = 0;
    for (int i = 0; i <= n; ++i) {
        if (i < n && p[i] != QLatin1Char('/'))
            continue;
        const int len = i - start;
        if (len == 0 || (p[start] == QLatin1Char('.') && (len == 1 || (len == 2 && p[start + 1] == QLatin1Char('.')))))
            return true;
        start = i + 1;
    }
    return false;
}

// The encoded form of a cleaned relative path ("" for the root); false when it leads out.
bool encodeRelative(const QString& relativePath, QByteArray* out)
{
    if (relativePath.isEmpty()) {
        out->clear();
        return true;
    }
    if (!needsCleaning(relativePath)) {
        *out = encodeFileName(relativePath);
        return true;
    }
    // "a/../b" becomes "b" and is accepted; "../b" and absolute paths are refused. This works on
    // the text alone: symbolic links are not looked at here.
    QString clean = QDir::cleanPath(relativePath);
    if (clean == QLatin1String("."))
        clean.clear();
    if (clean.startsWith(QLatin1Char('/')) || clean == QLatin1String("..") || clean.startsWith(QLatin1String("../")))
        return false;
    *out = encodeFileName(clean);
    return true;
}

void splitLast(const QByteArray& path, QByteArray* parent, QByteArray* name)
{
    // "a/b/c" splits into "a/b" and "c". Without a slash the parent is empty, which stands for the
    // root, and mid(0) gives the whole path as the name.
    const int slash = path.lastIndexOf('/');
    *parent = slash < 0 ? QByteArray() : path.left(slash);
    *name = path.mid(slash + 1);
}

qint64 msecs(const struct stat& st)
{
    // Fractions of a millisecond are cut off: 5 s and 1999999 ns give 5001.
    return qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
}

// Reads an open file to its end. False when a read fails or it is larger than a QByteArray holds.
bool readAll(int fd, QByteArray* out)
{
    struct stat st;
    // The size is only a hint for the first buffer. A file that reports 0, or one that is not
    // regular, starts with 16384 bytes and grows from there, and the loop ends at the end of the
    // file, not at this size.
    const bool sized = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
    if (sized && qint64(st.st_size) >= kMaxReadSize)
        return false;
    // Room for one byte more than the size, so that the read that meets the end needs no growth.
    qint64 capacity = sized ? std::min<qint64>(qint64(st.st_size) + 1, kMaxReadSize) : 16384;
    QByteArray data;
    qint64 used = 0;
    for (;;) {
        // A full buffer is doubled up to kMaxReadSize. Once that is full too, the read fails,
        // since no room is left to find out whether the file ends there.
        if (used == capacity) {
            if (capacity == kMaxReadSize)
                return false;
            capacity = std::min(capacity * 2, kMaxReadSize);
        }
        if (data.size() != capacity)
            data.resize(int(capacity));
        const ssize_t n = ::read(fd, data.data() + used, size_t(capacity - used));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        used += n;
    }
    data.resize(int(used));
    *out = std::move(data);
    return true;
}

// The content of an open source file with its times, as a file manager's copy carries them.
auto copyFill(int in, const struct stat& source)
{
    // The function holds the stat by reference, so the caller's struct must outlive it; both
    // callers use it up within the one replaceFile call.
    return [in, &source](int out) {
        if (!copyFileContent(in, out, source.st_size))
            return false;
        // Set after the content, because writing moves the modification time.
        const struct timespec times[2] = {source.st_atim, source.st_mtim};
        ::futimens(out, times);
        return true;
    };
}

// Removes the folder `name` in `dir` with everything in it, links as links.
bool removeTree(int dir, const QByteArray& name)
{
    // With O_NOFOLLOW a link that has taken the folder's place makes the open fail, so nothing
    // behind it is removed. A folder that is already gone counts as success.
    const int fd = ::openat(dir, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT;
    DIR* d = ::fdopendir(fd);
    if (!d) {
        ::close(fd);
        return false;
    }
    // From here closedir also closes fd, which therefore must not be closed separately and stays
    // usable for the *at calls until the function returns.
    const std::unique_ptr<DIR, int (*)(DIR*)> closer(d, &::closedir);
    // The names are collected before the first removal, so that readdir does not walk a folder
    // that is changing.
    std::vector<QByteArray> names;
    while (const dirent* e = ::readdir(d)) {
        const char* n = e->d_name;
        if (!(n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))))
            names.emplace_back(n);
    }
    bool ok = true;
    for (const QByteArray& n : names) {
        struct stat st;
        // An entry that cannot be queried is passed over. If it still exists, the folder is not
        // empty and the final unlinkat fails, so the result is false all the same.
        if (::fstatat(fd, n.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        // The recursive call stands before "ok" so that it runs even after an earlier failure; as
        // much as possible is removed.
        if (S_ISDIR(st.st_mode))
            ok = removeTree(fd, n) && ok;
        else if (::unlinkat(fd, n.constData(), 0) != 0 && errno != ENOENT)
            ok = false;
    }
    return ::unlinkat(dir, name.constData(), AT_REMOVEDIR) == 0 && ok;
}

} // namespace

LocalDataSource::LocalDataSource(const QString& rootPath)
    : m_root(QDir::cleanPath(rootPath))
    , m_dir(m_root)
{
}

LocalDataSource::~LocalDataSource()
{
    // The descriptors stored by watchFileSystem stay open until here, so that makeDurable can use
    // them whenever it is called.
    for (int fd : qAsConst(m_fileSystems))
        ::close(fd);
}

bool LocalDataSource::isAvailable() const
{
    // Tells whether a root was given, not whether it exists on disk: makeFolder creates a missing
    // root when something is written.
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
    // Reached when the root itself is relative or the argument is absolute; QDir returns an
    // absolute argument as it stands.
    return QDir(m_root).absoluteFilePath(relativePath);
}

int LocalDataSource::syncFileSystem(int fd) const
{
    // syncfs writes out the whole file system that fd lies on, which is why one kept descriptor
    // per device is enough.
    return ::syncfs(fd);
}

// Makes sure that a descriptor for the file system of fd is kept and passes out its device number.
// On failure the error is stored in m_watchFailure as well, so the next makeDurable throws even if
// the change itself went through.
bool LocalDataSource::watchFileSystem(int fd, dev_t* device)
{
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        QMutexLocker lock(&m_changedLock);
        m_watchFailure = errno;
        return false;
    }
    *device = st.st_dev;
    QMutexLocker lock(&m_changedLock);
    if (m_fileSystems.contains(st.st_dev))
        return true;
    // A descriptor that syncfs accepts: a path-only one does not do. The root's serves its own
    // file system when the folder cannot be opened for reading.
    int keep = S_ISDIR(st.st_mode) ? ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                                   : ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    // Saved because the fallback below may overwrite errno, and the error to report is that of the
    // first attempt.
    const int error = errno;
    struct stat root;
    if (keep < 0 && m_dir.fd() >= 0 && ::fstat(m_dir.fd(), &root) == 0 && root.st_dev == st.st_dev)
        keep = ::fcntl(m_dir.fd(), F_DUPFD_CLOEXEC, 0);
    if (keep < 0) {
        m_watchFailure = error ? error : EBADF;  // its changes could not be made durable
        return false;
    }
    m_fileSystems.insert(st.st_dev, keep);
    return true;
}

// The device must have passed watchFileSystem first: makeDurable looks its descriptor up in
// m_fileSystems, and value() would give 0, a valid descriptor number, for an unknown one.
void LocalDataSource::markChanged(dev_t device)
{
    QMutexLocker lock(&m_changedLock);
    m_changed.insert(device);
}

// For changes that have already happened. A file system that cannot be watched raises nothing
// here; the stored failure comes out in makeDurable.
void LocalDataSource::noteChange(int fd)
{
    dev_t device;
    if (watchFileSystem(fd, &device))
        markChanged(device);
}

// Takes the marks and the stored failure out under the lock and syncs without it, so that workers
// can mark new changes during the slow part; those belong to the next call. A failed sync does not
// keep the other file systems from being synced, and the first error is the one thrown.
void LocalDataSource::makeDurable()
{
    QVector<int> changed;
    int failure = 0;
    {
        QMutexLocker lock(&m_changedLock);
        for (dev_t dev : qAsConst(m_changed))
            changed.append(m_fileSystems.value(dev));
        m_changed.clear();
        // The swap also resets m_watchFailure to 0, so a stored failure is reported once.
        std::swap(failure, m_watchFailure);
    }
    for (int fd : qAsConst(changed)) {
        if (syncFileSystem(fd) != 0 && failure == 0)
            failure = errno ? errno : EIO;
    }
    if (failure)
        throw DataSourceError(QStringLiteral("无法将更改写入磁盘: %1 (%2)").arg(m_root, why(failure)));
}

// Opens the folder at path and creates what is missing on the way, calling itself for the parent
// until an existing folder is met. With only "a" present, "a/b/c" goes down to "a" and then
// creates b and c on the way back. relativePath serves the message for a path outside the root.
UniqueFd LocalDataSource::makeFolder(const QByteArray& path, const QString& relativePath)
{
    const auto refuse = [&](int error) {
        if (error == EXDEV)
            throw DataSourceError(QStringLiteral("路径不在根目录内: %1").arg(absolutePath(relativePath)));
        throw DataSourceError(
            QStringLiteral("无法创建目录: %1 (%2)").arg(absolutePath(decodeFileName(path)), why(error)));
    };
    UniqueFd folder(m_dir.open(path, O_PATH | O_DIRECTORY, Reach::Inside));
    if (folder.valid())
        return folder;
    const int error = errno;
    // Only a missing folder is worth creating; with another error, such as a refused permission,
    // the call ends here.
    if (error != ENOENT)
        refuse(error);
    // The recursion ends at the root: it has no parent path to go on with, so m_dir creates it.
    if (path.isEmpty()) {
        if (!m_dir.create())
            refuse(errno);
        UniqueFd root(m_dir.open(QByteArray(), O_PATH | O_DIRECTORY, Reach::Inside));
        if (!root.valid())
            refuse(errno);
        noteChange(root.get());
        return root;
    }
    QByteArray parentPath;
    QByteArray name;
    splitLast(path, &parentPath, &name);
    const UniqueFd parent = makeFolder(parentPath, relativePath);
    // Another worker may create the same folder after the open above, so EEXIST is no failure, and
    // the open below decides what stands there. The parent is noted because the new entry is
    // written into it.
    if (::mkdirat(parent.get(), name.constData(), 0777) == 0)
        noteChange(parent.get());
    else if (errno != EEXIST)
        refuse(errno);
    UniqueFd made(::openat(parent.get(), name.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!made.valid()) {
        // A link stands there: it is taken only when it leads to a folder inside the root.
        made = UniqueFd(m_dir.open(path, O_PATH | O_DIRECTORY, Reach::Inside));
        if (!made.valid())
            refuse(errno);
    }
    return made;
}

// Common start of removeFile and removeDirectory: checks the path, splits off the last name and
// opens the parent. rootRefusal is the message for a path that cleans to the root itself, which is
// not removed, and must hold a %1 for the root's path.
UniqueFd LocalDataSource::changeParent(const QString& relativePath, QByteArray* name, const QString& rootRefusal) const
{
    requireRoot();
    QByteArray path;
    if (!encodeRelative(relativePath, &path))
        throw DataSourceError(QStringLiteral("路径不在根目录内: %1").arg(absolutePath(relativePath)));
    if (path.isEmpty())
        throw DataSourceError(rootRefusal.arg(m_root));
    QByteArray parentPath;
    splitLast(path, &parentPath, name);
    UniqueFd parent(m_dir.open(parentPath, O_PATH | O_DIRECTORY, Reach::Inside));
    if (!parent.valid() && errno == EXDEV)
        throw DataSourceError(QStringLiteral("路径不在根目录内: %1").arg(absolutePath(relativePath)));
    return parent;
}

// Fills a temporary file in the target folder and renames it over name, so a reader meets the old
// content or the new, and a failure before the rename leaves the old file alone. fill gets the
// open descriptor and returns false with errno set. mode counts only with exactMode. Returns the
// size that was written, and throws on failure.
template <typename Fill>
qint64 LocalDataSource::replaceFile(int dir, const QByteArray& name, const QString& relativePath, mode_t mode,
                                    bool exactMode, Fill fill, const struct stat* notOver,
                                    const dev_t* fileSystem)
{
    const auto fail = [&](int error) {
        throw DataSourceError(QStringLiteral("无法写入文件: %1 (%2)").arg(absolutePath(relativePath), why(error)));
    };
    struct stat st;
    if (::fstatat(dir, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(st.st_mode))
            fail(EISDIR);
        // Device and inode together identify a file. For a link the second fstatat looks at what
        // it leads to, so a link to the source counts as the source; a dangling link matches
        // nothing and is simply replaced.
        if (notOver && (!S_ISLNK(st.st_mode) || ::fstatat(dir, name.constData(), &st, 0) == 0)
            && st.st_dev == notOver->st_dev && st.st_ino == notOver->st_ino)
            fail(EINVAL);  // the file would be replaced by a copy of itself
    }
    // Watched before the first byte goes out, so that the flush hears of every write-back error.
    dev_t device;
    // copyOne passes the device it watched when it opened the folder, which saves a query and a
    // lock for each file.
    if (fileSystem)
        device = *fileSystem;
    else if (!watchFileSystem(dir, &device))
        fail(errno ? errno : EBADF);
    // Made with its final permissions where the umask lets it (checked below); special bits, and
    // a mode without write permission for the owner, only once the content is in.
    const mode_t createMode = !exactMode ? 0666 : (mode & 07000) || !(mode & S_IWUSR) ? 0600 : mode;
    QByteArray temp;
    int fd = -1;
    // O_EXCL makes a name that is taken fail with EEXIST, and another random name is tried. Other
    // errors give up at once, and so does a clash after some fifty attempts.
    for (int attempt = 0; fd < 0; ++attempt) {
        temp = ".vexalo-" + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        fd = ::openat(dir, temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, createMode);
        if (fd < 0 && (errno != EEXIST || attempt > 50))
            fail(errno);
    }
    UniqueFd out(fd);
    // The error comes in as an argument, read from errno before the close and the unlink here can
    // change it.
    const auto abandon = [&](int error) {
        out = UniqueFd();
        ::unlinkat(dir, temp.constData(), 0);
        fail(error);
    };
    if (!fill(out.get()))
        abandon(errno);
    struct stat written;
    if (::fstat(out.get(), &written) != 0)
        abandon(errno);
    // With umask 0022 a mode of 0644 is right from the creation on and needs no fchmod. 0664 was
    // cut to 0644 and 0444 began as 0600, so both are set here.
    if (exactMode && (written.st_mode & 07777) != mode && ::fchmod(out.get(), mode) != 0)
        abandon(errno);
    // The descriptor is released first because Linux gives it up even when close fails, and a
    // second close could hit another thread's file. The result matters: some file systems report a
    // failed write only here.
    if (::close(out.release()) != 0)
        abandon(errno);
    if (::renameat(dir, temp.constData(), dir, name.constData()) != 0)
        abandon(errno);
    // Marked only after the rename. An earlier mark could be taken by a flush running on another
    // thread before the new name exists, and the rename would then stay unmarked.
    markChanged(device);
    return written.st_size;
}

// Works in three steps: the names are read, each is queried into a slot of its own, and the slots
// that hold an entry are moved out and sorted. A missing folder gives an empty list, while an
// error that would leave the list incomplete throws.
QVector<FileEntry> LocalDataSource::listDirectory(const QString& relativePath) const
{
    requireRoot();
    const QString path = absolutePath(relativePath);
    QByteArray encoded;
    if (!encodeRelative(relativePath, &encoded))
        throw DataSourceError(QStringLiteral("路径不在根目录内: %1").arg(path));
    // Opened for reading because readdir needs it; an O_PATH descriptor would not do.
    UniqueFd folder(m_dir.open(encoded, O_RDONLY | O_DIRECTORY, Reach::Anywhere));
    if (!folder.valid()) {
        const int error = errno;
        if (error == ENOENT)
            return {};
        if (error == ENOTDIR && encoded.isEmpty())
            throw DataSourceError(QStringLiteral("不是目录: %1").arg(path));
        if (error == ENOTDIR) {
            // Not a folder at the end, or a file on the way there (then nothing is listed).
            const UniqueFd any(m_dir.open(encoded, O_PATH, Reach::Anywhere));
            if (any.valid())
                throw DataSourceError(QStringLiteral("不是目录: %1").arg(path));
            return {};
        }
        throw DataSourceError(QStringLiteral("无法读取目录: %1 (%2)").arg(path, why(error)));
    }
    DIR* dir = ::fdopendir(folder.get());
    if (!dir)
        throw DataSourceError(QStringLiteral("无法读取目录: %1").arg(path));
    // The DIR owns the descriptor now, and without the release it would be closed twice.
    folder.release();
    const std::unique_ptr<DIR, int (*)(DIR*)> closer(dir, &::closedir);

    // The entries QDir lists with Dirs | Files | Hidden | NoDotAndDotDot, from one readdir pass and
    // one stat per entry (two for a link).
    QString prefix = QDir::cleanPath(relativePath);
    // For "a/./b" the entries are called "a/b/name"; for the root they carry the bare name.
    if (prefix == QLatin1String("."))
        prefix.clear();
    if (!prefix.isEmpty() && !prefix.endsWith(QLatin1Char('/')))
        prefix += QLatin1Char('/');
    const int fd = ::dirfd(dir);
    std::vector<QByteArray> names;
    for (;;) {
        // readdir returns null both at the end and on an error and leaves errno alone at the end,
        // so errno has to be cleared before each call to tell the two apart.
        errno = 0;
        const dirent* d = ::readdir(dir);
        if (!d) {
            if (errno != 0)  // part of a listing is no listing
                throw DataSourceError(QStringLiteral("无法读取目录: %1 (%2)").arg(path, why(errno)));
            break;
        }
        const char* name = d->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        names.emplace_back(name);
    }
    if (errno != 0)
        throw DataSourceError(QStringLiteral("无法读取目录: %1 (%2)").arg(path, why(errno)));
    const int count = int(names.size());
    QVector<FileEntry> found(count);
    // Fetched once, so that the threads write through a plain pointer and do not go through
    // QVector's detaching access.
    FileEntry* slot = found.data();
    // char and not bool: vector<bool> packs its elements into shared words, and threads writing
    // neighbouring ones would race.
    std::vector<char> kept(names.size(), 0);
    std::atomic<int> statError{0};
    const auto statEntry = [&](int i) {
        const QByteArray& name = names[size_t(i)];
        struct stat st;
        if (::fstatat(fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT)
                statError = errno;  // an entry that cannot be seen makes the listing unknown
            return;  // gone since readdir
        }
        const bool link = S_ISLNK(st.st_mode);
        // After this call st describes the target, so the size, time and kind reported for a link
        // are those of what it leads to.
        if (link && ::fstatat(fd, name.constData(), &st, 0) != 0)
            return;  // a dangling link counts as a system file
        const bool isDir = S_ISDIR(st.st_mode);
        // A link is let through here whatever it leads to, even a device.
        if (!isDir && !S_ISREG(st.st_mode) && !link)
            return;  // fifos, sockets and devices are system files
        FileEntry& e = slot[i];
        e.fileName = decodeFileName(name);
        e.relativePath = prefix + e.fileName;
        e.isDir = isDir;
        e.size = st.st_size;
        e.lastModified = msecs(st);
        e.isSymLink = link;
        kept[size_t(i)] = 1;
    };
    // A large folder is queried in chunks on idle pool threads.
    const int chunks = (count + kStatChunk - 1) / kStatChunk;
    // 2500 entries make 3 chunks, the last with 452. Up to 1024 entries stay on the calling
    // thread.
    if (chunks == 1) {
        for (int i = 0; i < count; ++i)
            statEntry(i);
    } else {
        parallelFor(chunks, [&](int c) {
            for (int i = c * kStatChunk, end = std::min(count, (c + 1) * kStatChunk); i < end; ++i)
                statEntry(i);
        });
    }
    // statEntry records an error instead of throwing on a pool thread, and it becomes an exception
    // here. With several errors, the one stored last is reported.
    if (statError)
        throw DataSourceError(QStringLiteral("无法读取目录: %1 (%2)").arg(path, why(statError)));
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

// Common entry for reading, hashing and copying. Returns a descriptor that the caller must close,
// or -1 for a path that leads out, a missing file or something that is not a regular file.
int LocalDataSource::openForReading(const QString& relativePath) const
{
    QByteArray encoded;
    if (m_root.isEmpty() || !encodeRelative(relativePath, &encoded))
        return -1;
    // Without blocking, so that a FIFO in the tree can never hang a read: only regular files are read.
    const int fd = m_dir.open(encoded, O_RDONLY | O_NONBLOCK, Reach::Anywhere);
    struct stat st;
    // The query goes to the open descriptor and not to the path, so what is checked is what will
    // be read.
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// Tells an unreadable file from an empty one, which readFile cannot. copyTo needs this, or it
// would write an empty target for a source it could not read.
bool LocalDataSource::readWholeFile(const QString& relativePath, QByteArray* bytes) const
{
    const UniqueFd fd(openForReading(relativePath));
    return fd.valid() && readAll(fd.get(), bytes);
}

QByteArray LocalDataSource::readFile(const QString& relativePath) const
{
    QByteArray data;
    if (!readWholeFile(relativePath, &data))
        return {};
    return data;
}

void LocalDataSource::writeFile(const QString& relativePath, const QByteArray& data)
{
    requireRoot();
    QByteArray encoded;
    if (!encodeRelative(relativePath, &encoded))
        throw DataSourceError(QStringLiteral("路径不在根目录内: %1").arg(absolutePath(relativePath)));
    // A path that cleans to nothing, such as ".", names the root and not a file in it.
    if (encoded.isEmpty())
        throw DataSourceError(QStringLiteral("无法写入文件: %1 (%2)").arg(m_root, why(EISDIR)));
    QByteArray parentPath;
    QByteArray name;
    splitLast(encoded, &parentPath, &name);
    const UniqueFd dir = makeFolder(parentPath, relativePath);
    // A file keeps its permissions; a link in the way is replaced, never written through.
    struct stat st;
    const bool existing = ::fstatat(dir.get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
    // An existing regular file passes its permission bits on with exactMode set. Otherwise the
    // mode of 0 is ignored and the file is created with 0666 less the umask.
    replaceFile(dir.get(), name, relativePath, existing ? st.st_mode & 07777 : 0, existing,
                [&](int out) { return writeAll(out, data.constData(), data.size()); });
}

// Without a destination the copy stays within this source. A local destination is written from
// descriptor to descriptor and takes over the source's permissions and times; another kind gets
// the bytes through writeFile.
void LocalDataSource::copyTo(const QString& sourcePath, const QString& targetPath,
                             std::shared_ptr<DataSource> destination)
{
    requireRoot();
    const QString sourceFile = absolutePath(sourcePath);
    auto* local = destination ? dynamic_cast<LocalDataSource*>(destination.get()) : this;
    if (!local) {
        // Another kind of destination: through memory, and only content that could be read.
        QByteArray data;
        if (!readWholeFile(sourcePath, &data))
            throw DataSourceError(QStringLiteral("无法读取文件: %1").arg(sourceFile));
        destination->writeFile(targetPath, data);
        return;
    }
    local->requireRoot();
    QByteArray encoded;
    if (!encodeRelative(targetPath, &encoded))
        throw DataSourceError(QStringLiteral("路径不在根目录内: %1").arg(local->absolutePath(targetPath)));
    if (encoded.isEmpty())
        throw DataSourceError(QStringLiteral("无法写入文件: %1 (%2)").arg(local->m_root, why(EISDIR)));
    // The source is opened before makeFolder runs, so a missing source leaves no new folders
    // behind.
    const UniqueFd in(openForReading(sourcePath));
    struct stat st;
    if (!in.valid() || ::fstat(in.get(), &st) != 0 || S_ISDIR(st.st_mode))
        throw DataSourceError(QStringLiteral("无法读取文件: %1").arg(sourceFile));
    QByteArray parentPath;
    QByteArray name;
    splitLast(encoded, &parentPath, &name);
    const UniqueFd dir = local->makeFolder(parentPath, targetPath);
    local->replaceFile(dir.get(), name, targetPath, st.st_mode & 07777, true, copyFill(in.get(), st));
}

// What a copyFiles worker keeps from one file to the next, so that a target folder is opened and
// watched once for many files. opened together with an invalid fd means that the folder failed:
// further files for it fail too, without another attempt, until the path changes or the use limit
// is reached.
struct LocalDataSource::TargetFolder {
    QByteArray path;
    UniqueFd fd;
    dev_t device = 0;
    bool opened = false;
    int uses = 0;
};

bool LocalDataSource::copyOne(const FileCopy& item, LocalDataSource& to, TargetFolder& folder)
{
    // A folder is resolved again after this many files, so that one renamed meanwhile (out of the
    // root, say) takes no more than these.
    constexpr int kResolveAfter = 64;
    QByteArray encoded;
    if (!encodeRelative(item.target, &encoded) || encoded.isEmpty())
        return false;
    const UniqueFd in(openForReading(item.source));
    struct stat st;
    if (!in.valid() || ::fstat(in.get(), &st) != 0)
        return false;
    QByteArray parentPath;
    QByteArray name;
    splitLast(encoded, &parentPath, &name);
    // The first file sets uses to 0 and the 65th brings it to 64, so one descriptor serves 64
    // files. opened is needed because a fresh TargetFolder has an empty path, which equals the
    // root's parentPath.
    if (!folder.opened || folder.path != parentPath || ++folder.uses >= kResolveAfter) {
        folder.path = parentPath;
        folder.opened = true;
        folder.uses = 0;
        // Emptied before makeFolder, which may throw. Otherwise path would name the new folder
        // while fd still led to the previous one, and the next files would land there.
        folder.fd = UniqueFd();
        try {
            folder.fd = to.makeFolder(parentPath, item.target);
        } catch (const DataSourceError&) {
            return false;
        }
        // Changes on a file system that cannot be watched could not be made durable, so nothing is
        // copied into this folder.
        if (!to.watchFileSystem(folder.fd.get(), &folder.device))
            folder.fd = UniqueFd();
    }
    if (!folder.fd.valid())
        return false;
    try {
        // Passing st as notOver refuses a target that is the source itself, and the device spares
        // replaceFile its own watchFileSystem call.
        const qint64 size = to.replaceFile(folder.fd.get(), name, item.target, st.st_mode & 07777, true,
                                           copyFill(in.get(), st), &st, &folder.device);
        // A source that shrinks from 10 to 8 bytes after the fstat gives 8 here and so false,
        // although the target has been replaced by then.
        return size == (item.expectedSize < 0 ? qint64(st.st_size) : item.expectedSize);
    } catch (const DataSourceError&) {
        return false;
    }
}

// Plans the whole batch first and then lets up to four workers draw chunks from the plan. With
// another kind of destination, or a missing root on either side, the one-by-one copy of the base
// class takes over.
void LocalDataSource::copyFiles(QVector<FileCopy>& items, std::shared_ptr<DataSource> destination,
                                const std::function<void()>& copied)
{
    auto* local = destination ? dynamic_cast<LocalDataSource*>(destination.get()) : this;
    if (!local || m_root.isEmpty() || local->m_root.isEmpty()) {
        DataSource::copyFiles(items, std::move(destination), copied);
        return;
    }
    // Creating and renaming in a folder take its lock in turn: the workers take chunks of the runs
    // of files into one folder in turn from each run, so that they mostly write to different folders.
    constexpr int kWorkers = 4;
    constexpr int kChunk = 64;
    // data() detaches the vector here, before the workers start; afterwards they write through
    // this pointer.
    FileCopy* const all = items.data();
    const int count = items.size();
    // "a/b.txt" gives "a". A target without a slash gives -1, raised to 0, and thus the empty name
    // of the root.
    const auto folderOf = [&](int i) {
        return all[i].target.leftRef(std::max(0, all[i].target.lastIndexOf(QLatin1Char('/'))));
    };
    QVector<QVector<QPair<int, int>>> runs;  // chunks [begin, end) of each run
    for (int begin = 0; begin < count;) {
        // Only neighbours form a run; a folder that turns up again later starts a new one.
        int end = begin + 1;
        while (end < count && folderOf(end) == folderOf(begin))
            ++end;
        QVector<QPair<int, int>> chunks;
        for (int c = begin; c < end; c += kChunk)
            chunks.append({c, std::min(end, c + kChunk)});
        runs.append(chunks);
        begin = end;
    }
    QVector<QPair<int, int>> order;
    // Round k takes the k-th chunk of each run that has one. Runs of 130 and 10 files give the
    // order 0-63, 130-139, 64-127, 128-129.
    for (int k = 0;; ++k) {
        bool any = false;
        for (const auto& chunks : qAsConst(runs)) {
            if (k < chunks.size()) {
                order.append(chunks[k]);
                any = true;
            }
        }
        if (!any)
            break;
    }
    std::atomic<int> next{0};
    const QVector<QPair<int, int>>& chunks = order;
    parallelFor(std::min(kWorkers, chunks.size()), [&](int) {
        // One per worker, so no folder descriptor is shared between threads.
        TargetFolder folder;
        // fetch_add hands a chunk to exactly one worker, so no two threads touch the same item.
        for (int c = next.fetch_add(1); c < chunks.size(); c = next.fetch_add(1)) {
            for (int i = chunks[c].first; i < chunks[c].second; ++i) {
                bool ok = false;
                // copyOne turns a DataSourceError into false itself; another exception is stopped
                // here, so that one file cannot end the batch.
                try {
                    ok = copyOne(all[i], *local, folder);
                } catch (...) {
                }
                all[i].ok = ok;
                if (copied)
                    copied();
            }
        }
    });
}

void LocalDataSource::removeFile(const QString& relativePath, bool)
{
    const QString path = absolutePath(relativePath);
    QByteArray name;
    struct stat st;
    const UniqueFd parent = changeParent(relativePath, &name, QStringLiteral("不是文件: %1"));
    if (!parent.valid() || ::fstatat(parent.get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return;  // already absent
    // A link to a folder passes this test, because the query did not follow it, and the link
    // itself is removed.
    if (S_ISDIR(st.st_mode))
        throw DataSourceError(QStringLiteral("不是文件: %1").arg(path));
    // ENOENT means that someone else removed the file since the query, which is the wanted result.
    if (::unlinkat(parent.get(), name.constData(), 0) != 0 && errno != ENOENT)
        throw DataSourceError(QStringLiteral("无法删除文件: %1 (%2)").arg(path, why(errno)));
    noteChange(parent.get());
}

void LocalDataSource::makePath(const QString& relativePath, bool)
{
    requireRoot();
    QByteArray encoded;
    if (!encodeRelative(relativePath, &encoded))
        throw DataSourceError(QStringLiteral("路径不在根目录内: %1").arg(absolutePath(relativePath)));
    // A folder that already exists is no error, and an empty path creates the root itself. The
    // returned descriptor is closed at once.
    makeFolder(encoded, relativePath);
}

void LocalDataSource::removeDirectory(const QString& relativePath, bool recursive)
{
    const QString path = absolutePath(relativePath);
    QByteArray name;
    const UniqueFd parent = changeParent(relativePath, &name, QStringLiteral("无法删除目录: %1"));
    struct stat st;
    if (!parent.valid() || ::fstatat(parent.get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return;  // already absent
    if (S_ISLNK(st.st_mode)) {
        // Remove the link itself; never anything behind it.
        if (::unlinkat(parent.get(), name.constData(), 0) != 0 && errno != ENOENT)
            throw DataSourceError(QStringLiteral("无法删除目录: %1 (%2)").arg(path, why(errno)));
    } else if (!S_ISDIR(st.st_mode)) {
        throw DataSourceError(QStringLiteral("不是目录: %1").arg(path));
    } else if (!recursive) {
        // Only an empty folder goes, whatever the listing does not show.
        if (::unlinkat(parent.get(), name.constData(), AT_REMOVEDIR) != 0)
            throw DataSourceError(QStringLiteral("无法删除目录: %1 (%2)").arg(path, why(errno)));
    } else if (!removeTree(parent.get(), name)) {
        // Part of the tree may be gone although removeTree failed, so the change is noted before
        // the throw.
        noteChange(parent.get());
        throw DataSourceError(QStringLiteral("无法删除目录: %1").arg(path));
    }
    noteChange(parent.get());
}

// Gives an empty entry for an empty path, a missing file or a path that leads out. "." is not
// empty but cleans to the root and describes it.
FileEntry LocalDataSource::fileInfo(const QString& relativePath) const
{
    QByteArray encoded;
    if (m_root.isEmpty() || relativePath.isEmpty() || !encodeRelative(relativePath, &encoded))
        return {};
    struct stat st;
    bool link = false;
    QString name;
    if (encoded.isEmpty()) {
        const int root = m_dir.fd();
        if (root < 0 || ::fstat(root, &st) != 0)
            return {};
        name = QFileInfo(m_root).fileName();
    } else {
        QByteArray parentPath;
        QByteArray leaf;
        splitLast(encoded, &parentPath, &leaf);
        // Holding the parent open makes both queries below look in the same folder, even if it is
        // renamed in between.
        const UniqueFd parent(m_dir.open(parentPath, O_PATH | O_DIRECTORY, Reach::Anywhere));
        if (!parent.valid() || ::fstatat(parent.get(), leaf.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return {};
        link = S_ISLNK(st.st_mode);
        if (link && ::fstatat(parent.get(), leaf.constData(), &st, 0) != 0)
            return {};  // a dangling link does not exist
        name = decodeFileName(leaf);
    }
    FileEntry e;
    // Keeps the caller's spelling, where listDirectory builds its paths from the cleaned one.
    e.relativePath = relativePath;
    e.fileName = name;
    e.isDir = S_ISDIR(st.st_mode);
    e.size = st.st_size;
    e.lastModified = msecs(st);
    e.isSymLink = link;
    return e;
}

QString LocalDataSource::fileHash(const QString& relativePath) const
{
    const UniqueFd fd(openForReading(relativePath));
    // Empty text for a file that cannot be opened or read; a file without content has the hash
    // 00000000.
    return fd.valid() ? descriptorCrc32Text(fd.get()) : QString();
}

QString LocalDataSource::canonicalPath(const QString& relativePath) const
{
    QByteArray encoded;
    if (m_root.isEmpty() || !encodeRelative(relativePath, &encoded))
        return {};
    // An empty relative path asks for the root's own resolved path.
    return m_dir.canonicalPath(encoded);
}

} // namespace vexalo
