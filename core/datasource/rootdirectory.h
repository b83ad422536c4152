#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QMutex>
#include <QString>

#include <atomic>
#include <vector>

#include <sys/types.h>

namespace vexalo {

// A file descriptor closed when it goes out of scope.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : m_fd(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : m_fd(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd();

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd = -1;
};

// A folder of the local file system held open, and the resolution of paths below it relative to
// its descriptor. Paths are encoded names joined by "/", cleaned, never absolute and never
// climbing out with "..". Thread-safe.
//
// Resolution goes through openat2 with RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS, so that no link
// and no ".." leads out, with no window between a check and the use. Absolute links that point
// back into the folder, and kernels without openat2, take a walk of one O_NOFOLLOW step per
// component that holds every link to the same rule. Paths longer than PATH_MAX are resolved in
// pieces, each from the descriptor of the one before.
class RootDirectory {
public:
    // Whether a path may lead out of the folder through a link: reading follows links as the file
    // system does, a change never leaves the folder.
    enum class Reach { Inside, Anywhere };

    explicit RootDirectory(const QString& path);
    ~RootDirectory();
    RootDirectory(const RootDirectory&) = delete;
    RootDirectory& operator=(const RootDirectory&) = delete;

    // The folder's descriptor, opened on first use and again when the folder was removed since;
    // -1 with errno when it does not exist. Owned by this object.
    int fd() const;
    // Creates the folder and its missing parents when absent; false with errno when it cannot.
    bool create() const;

    // Opens the path (empty: the folder itself) with the open flags given (O_CLOEXEC is added).
    // -1 with errno on failure; EXDEV when the path would lead out under Reach::Inside.
    int open(const QByteArray& path, int flags, Reach reach) const;

    // The path with every link resolved, for finding folder loops; empty when it does not resolve.
    QString canonicalPath(const QByteArray& path) const;

    // Whether openat2 is used (on by default, off for good once the kernel lacks it); off, every
    // path takes the walk, as on a kernel without it.
    static void setKernelResolution(bool enabled);
    static bool kernelResolution();

private:
    int openFrom(int start, const QByteArray& path, int flags, unsigned long long resolve) const;
    int walk(const QByteArray& path, int flags, QByteArrayList* names) const;
    bool stripRoot(const QByteArray& target, QByteArray* inside) const;

    QString m_path;
    mutable QMutex m_lock;
    mutable std::atomic<int> m_fd{-1};
    mutable std::vector<int> m_retired;  // replaced descriptors, closed with the object
    mutable QByteArray m_canonical;      // canonical path of the folder, for absolute links
    QByteArray m_absolute;               // the folder as given, made absolute
};

} // namespace vexalo
