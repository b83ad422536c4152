/*
 * Opens and names paths below one folder without letting them climb out of it. A path goes to the
 * kernel's beneath-only lookup first. When that is absent, keeps meeting renames or meets a link
 * it will not take, a walk opens one component at a time and resolves links itself. Both start
 * from a root descriptor opened on first use and replaced once its folder is deleted; the root's
 * canonical path is refreshed with it under the lock. Failures come back as -1 with errno set, and
 * callers choose the next step from that value, so errno must survive any cleanup.
 */
#include "core/datasource/rootdirectory.h"

#include "core/datasource/filename.h"

#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <deque>

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace vexalo {
namespace {

constexpr int kMaxLinks = 40;  // as the kernel allows in one resolution
constexpr unsigned long long kBeneath = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
// Cleared when the kernel answers ENOSYS: every later resolution takes the walk at once.
std::atomic<bool> g_haveOpenat2{true};

// Splits a path, dropping empty parts and "." but keeping "..": "/a//./b/../c" gives a, b, .., c.
// The ".." must stay because b may be a link, and its parent is then known only after following
// it.
std::deque<QByteArray> components(const QByteArray& path)
{
    std::deque<QByteArray> parts;
    for (const QByteArray& c : path.split('/')) {
        if (!c.isEmpty() && c != ".")
            parts.push_back(c);
    }
    return parts;
}

QByteArray cleanBytes(const QByteArray& path)
{
    return encodeFileName(QDir::cleanPath(decodeFileName(path)));
}

} // namespace

void RootDirectory::setKernelResolution(bool enabled)
{
    g_haveOpenat2.store(enabled);
}

bool RootDirectory::kernelResolution()
{
    return g_haveOpenat2.load();
}

// Without the self check, a self-move would close the descriptor and then keep its number.
UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = other.release();
    }
    return *this;
}

UniqueFd::~UniqueFd()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

// The path is made absolute here, so a later change of working directory does not move the root.
// Nothing is opened yet; an empty path stays empty and makes fd() fail with ENOENT.
RootDirectory::RootDirectory(const QString& path)
    : m_path(path)
    , m_absolute(path.isEmpty() ? QByteArray() : encodeFileName(QDir::cleanPath(QFileInfo(path).absoluteFilePath())))
{
}

RootDirectory::~RootDirectory()
{
    const int f = m_fd.load();
    if (f >= 0)
        ::close(f);
    for (int r : m_retired)
        ::close(r);
}

// The usual call takes no lock. The lock is taken here to reopen, so no caller may already hold
// it.
int RootDirectory::fd() const
{
    const auto current = [this] {
        const int f = m_fd.load(std::memory_order_acquire);
        struct stat st;
        // A deleted folder has link count 0 although its descriptor still works; reopening by path
        // then finds a folder made anew in its place. A renamed root keeps its links, so its
        // descriptor stays in use.
        return f >= 0 && ::fstat(f, &st) == 0 && st.st_nlink > 0 ? f : -1;
    };
    int f = current();
    if (f >= 0)
        return f;
    if (m_absolute.isEmpty()) {
        errno = ENOENT;
        return -1;
    }
    QMutexLocker lock(&m_lock);
    // Another thread may have reopened the root while this one waited for the lock.
    f = current();
    if (f >= 0)
        return f;
    const int opened = ::open(m_absolute.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (opened < 0)
        return -1;
    if (char* real = ::realpath(m_absolute.constData(), nullptr)) {
        m_canonical = QByteArray(real);
        std::free(real);
    } else {
        m_canonical = m_absolute;
    }
    const int old = m_fd.exchange(opened);
    if (old >= 0)
        m_retired.push_back(old);  // other threads may still use it
    return opened;
}

bool RootDirectory::create() const
{
    if (m_absolute.isEmpty()) {
        errno = ENOENT;
        return false;
    }
    // Makes each prefix in turn: for "/a/b" first "/a", then, with no slash left, the whole path,
    // which ends the loop. EEXIST also passes for a plain file, which the directory open in fd()
    // then refuses.
    for (int slash = 1; slash >= 0;) {
        slash = m_absolute.indexOf('/', slash + 1);
        const QByteArray prefix = slash < 0 ? m_absolute : m_absolute.left(slash);
        if (::mkdir(prefix.constData(), 0777) != 0 && errno != EEXIST)
            return false;
    }
    return fd() >= 0;
}

int RootDirectory::openFrom(int start, const QByteArray& path, int flags, unsigned long long resolve) const
{
    if (path.size() >= PATH_MAX) {
        // One piece of fewer than PATH_MAX bytes at a time, from the descriptor of the piece before.
        const int cut = path.lastIndexOf('/', PATH_MAX - 2);
        if (cut <= 0) {
            errno = ENAMETOOLONG;
            return -1;
        }
        // With beneath-only lookup each piece is confined to the folder of the piece before, so a
        // ".." that climbs back across a cut gives EXDEV even inside the root. open() then settles
        // it by other means.
        const UniqueFd dir(openFrom(start, path.left(cut), O_PATH | O_DIRECTORY, resolve));
        if (!dir.valid())
            return -1;
        return openFrom(dir.get(), path.mid(cut + 1), flags, resolve);
    }
    if (resolve == 0)
        return ::openat(start, path.constData(), flags | O_CLOEXEC);
    if (!g_haveOpenat2.load(std::memory_order_relaxed)) {
        errno = ENOSYS;
        return -1;
    }
    struct open_how how = {};
    how.flags = static_cast<unsigned long long>(flags | O_CLOEXEC);
    how.resolve = resolve;
    // A lookup that meets a rename or mount anywhere on the system answers EAGAIN: try again.
    long fd = -1;
    for (int attempt = 0; attempt < 64; ++attempt) {
        fd = ::syscall(SYS_openat2, start, path.constData(), &how, sizeof how);
        if (fd >= 0 || (errno != EAGAIN && errno != EINTR))
            break;
    }
    if (fd < 0 && errno == ENOSYS)
        g_haveOpenat2.store(false);
    return static_cast<int>(fd);
}

int RootDirectory::open(const QByteArray& path, int flags, Reach reach) const
{
    const int root = fd();
    if (root < 0)
        return -1;
    // openat refuses an empty path, so the root itself is opened as ".".
    if (path.isEmpty())
        return ::openat(root, ".", flags | O_CLOEXEC);
    const int fd = openFrom(root, path, flags, kBeneath);
    if (fd >= 0 || (errno != EXDEV && errno != ENOSYS && errno != EAGAIN))
        return fd;
    if (errno == EAGAIN)  // the kernel kept meeting renames: the walk is as confined
        return walk(path, flags, nullptr);
    // EXDEV can also mean an absolute link that leads back inside, so it is not final. Here
    // leaving is allowed and the lookup is repeated unconfined; otherwise the walk decides.
    if (reach == Reach::Anywhere)
        return openFrom(root, path, flags, errno == ENOSYS ? 0 : RESOLVE_NO_MAGICLINKS);
    return walk(path, flags, nullptr);
}

bool RootDirectory::stripRoot(const QByteArray& target, QByteArray* inside) const
{
    const QByteArray clean = cleanBytes(target);
    QByteArray canonical;
    {
        QMutexLocker lock(&m_lock);
        canonical = m_canonical;
    }
    // An absolute link may spell the root either resolved or as it was given, so both are tried.
    // With root "/data/x", "/data/x/a" gives "a", while "/data/xy" fails the slash test. That
    // index is in range because equality was handled before.
    for (const QByteArray& root : {canonical, m_absolute}) {
        if (root.isEmpty())
            continue;
        if (root == "/") {
            *inside = clean.mid(1);
            return true;
        }
        if (clean == root) {
            inside->clear();
            return true;
        }
        if (clean.startsWith(root) && clean.at(root.size()) == '/') {
            *inside = clean.mid(root.size() + 1);
            return true;
        }
    }
    return false;
}

// Returns a descriptor the caller owns. The root's own descriptor is never on the stack, so
// cleanup cannot close it. `names` receives the link-free components, and only on success.
int RootDirectory::walk(const QByteArray& path, int flags, QByteArrayList* names) const
{
    const int root = fd();
    if (root < 0)
        return -1;
    std::vector<int> stack;  // descriptors of the folders walked into, below the root
    QByteArrayList walked;
    const auto fail = [&](int error) {
        for (int f : stack)
            ::close(f);
        errno = error;
        return -1;
    };
    const auto top = [&] { return stack.empty() ? root : stack.back(); };
    const bool followLast = !(flags & O_NOFOLLOW);
    std::deque<QByteArray> parts = components(path);
    int links = 0;
    int result = -1;
    while (!parts.empty()) {
        const QByteArray c = std::move(parts.front());
        parts.pop_front();
        if (c == "..") {
            // Already at the root, so ".." would leave it.
            if (stack.empty())
                return fail(EXDEV);
            ::close(stack.back());
            stack.pop_back();
            walked.removeLast();
            continue;
        }
        const bool last = parts.empty();
        // No step lets the kernel follow a link; links surface as ELOOP or ENOTDIR and are read
        // below.
        const int stepFlags = last ? flags | O_NOFOLLOW : O_PATH | O_DIRECTORY | O_NOFOLLOW;
        int f = ::openat(top(), c.constData(), stepFlags | O_CLOEXEC);
        // O_PATH with O_NOFOLLOW opens a link itself instead of failing, so it is turned into the
        // ELOOP case when the link should be followed.
        if (f >= 0 && last && (flags & O_PATH) && followLast) {
            struct stat st;
            if (::fstat(f, &st) == 0 && S_ISLNK(st.st_mode)) {
                ::close(f);
                f = -1;
                errno = ELOOP;
            }
        }
        if (f < 0) {
            const int error = errno;
            if ((error != ELOOP && error != ENOTDIR) || (last && !followLast))
                return fail(error);
            char buffer[PATH_MAX];
            const ssize_t n = ::readlinkat(top(), c.constData(), buffer, sizeof buffer);
            // Not a link after all, such as a plain file used as a folder: the open's own error is
            // reported.
            if (n < 0)
                return fail(error);
            if (++links > kMaxLinks)
                return fail(ELOOP);
            QByteArray target(buffer, int(n));
            if (target.startsWith('/')) {
                QByteArray inside;
                if (!stripRoot(target, &inside))
                    return fail(EXDEV);
                for (int s : stack)
                    ::close(s);
                stack.clear();
                walked.clear();
                target = inside;
            }
            // The target takes the link's place ahead of what remains. In "a/b/c" with b linking
            // to "../x", the parts become .., x, c while a is on the stack; ".." drops a, and the
            // result is x/c.
            std::deque<QByteArray> spliced = components(target);
            parts.insert(parts.begin(), spliced.begin(), spliced.end());
            if (parts.empty())
                break;  // a link to the root itself
            continue;
        }
        walked.append(c);
        if (last) {
            result = f;
            break;
        }
        stack.push_back(f);
    }
    // No last component was opened, as for "a/..", so the folder reached is opened with the
    // caller's flags.
    if (result < 0) {
        result = ::openat(top(), ".", flags | O_CLOEXEC);
        if (result < 0)
            return fail(errno);
    }
    for (int f : stack)
        ::close(f);
    if (names)
        *names = walked;
    return result;
}

// Joins the root's canonical path and the walked names: "/srv" with a, b gives "/srv/a/b". Returns
// a null string when the path cannot be resolved. O_PATH is enough, so the entry need not be
// readable.
QString RootDirectory::canonicalPath(const QByteArray& path) const
{
    QByteArrayList names;
    const UniqueFd inside(walk(path, O_PATH, &names));
    if (inside.valid()) {
        QByteArray full;
        {
            QMutexLocker lock(&m_lock);
            full = m_canonical;
        }
        for (const QByteArray& n : names) {
            if (!full.endsWith('/'))
                full += '/';
            full += n;
        }
        return decodeFileName(full);
    }
    if (errno != EXDEV)
        return QString();
    // Led out by a link: the kernel knows where it ended.
    const UniqueFd outside(open(path, O_PATH, Reach::Anywhere));
    if (!outside.valid())
        return QString();
    char buffer[PATH_MAX];
    const QByteArray proc = "/proc/self/fd/" + QByteArray::number(outside.get());
    const ssize_t n = ::readlink(proc.constData(), buffer, sizeof buffer);
    return n > 0 ? decodeFileName(buffer, int(n)) : QString();
}

} // namespace vexalo
