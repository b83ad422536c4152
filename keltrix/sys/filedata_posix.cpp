/*
 * Reads, replaces and appends to files through raw descriptors, after turning each given path into
 * its POSIX form. Descriptor owns the handle, so early returns close it, while the transfer loops
 * resume after interrupted or partial calls. Replacement goes through a temporary file beside the
 * target: attributes, content, flush, close and rename must happen in that order for the old file
 * to survive a failure.
 */
#include "keltrix/sys/filedata.h"
#include "keltrix/sys/windowspath.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace keltrix::sys {

namespace {

std::atomic<std::size_t> transferLimit{0};

// The size of the next transfer. With a limit of 3, ten bytes go as 3, 3, 3 and 1; without one, a
// call asks for at most 1 GiB.
std::size_t chunk(std::size_t left)
{
    const std::size_t limit = transferLimit.load(std::memory_order_relaxed);
    // The kernel moves at most 0x7ffff000 bytes per call; asking for less keeps every count exact.
    const std::size_t most = limit ? limit : static_cast<std::size_t>(1) << 30;
    return left < most ? left : most;
}

// "/a/b" gives "/a", "/a" gives "/" and a bare name gives ".", so a slash and a file name can be
// appended to each result.
std::string folderOf(const std::string& posixPath)
{
    const std::size_t slash = posixPath.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : posixPath.substr(0, slash);
}

// A link is replaced by the file it names, so writing through the link changes that file and keeps the link.
std::string followedTarget(const std::string& posixPath)
{
    struct stat st;
    if (::lstat(posixPath.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return posixPath;
    // With a null buffer realpath allocates the result itself, which is why it is copied and then
    // freed.
    char* real = ::realpath(posixPath.c_str(), nullptr);
    if (real == nullptr)
        return posixPath;
    std::string out(real);
    std::free(real);
    return out;
}

// The file is made in the target's folder because rename cannot cross file systems. O_EXCL
// guarantees a new file; a name already taken leads to another try, any other error ends the
// search at once. The name is handed back for the later rename or unlink.
Descriptor createBeside(const std::string& target, std::string& name)
{
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = folderOf(target) + "/.keltrix-" + std::to_string(random()) + ".tmp";
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return Descriptor(fd);
    }
    return Descriptor(-1);
}

// A replaced file keeps its owner and permissions (as far as this process may set them); a new one has the
// mode open gave it.
bool takeOverAttributes(int fd, const std::string& target)
{
    struct stat st;
    if (::stat(target.c_str(), &st) != 0)
        return true;
    if (::fchown(fd, st.st_uid, st.st_gid) != 0) {
        // Not ours to give away: the file keeps this process as its owner.
    }
    // The mode is set after the owner, since changing the owner can clear the set-user-ID and
    // set-group-ID bits.
    return ::fchmod(fd, st.st_mode & 07777) == 0;
}

} // namespace

Descriptor::Descriptor(int fd)
    : m_fd(fd)
{
}

Descriptor::Descriptor(Descriptor&& other) noexcept
    : m_fd(other.m_fd)
{
    // Leaves the source without a descriptor, so its destructor does not close the one now owned
    // here.
    other.m_fd = -1;
}

Descriptor::~Descriptor()
{
    close();
}

bool Descriptor::close()
{
    if (m_fd < 0)
        return true;
    const int rc = ::close(m_fd);
    // Forgotten even when close reports an error, because the number may already belong to another
    // file and must not be closed twice. A further call then returns true.
    m_fd = -1;
    return rc == 0;
}

Descriptor openForReading(const std::string& path)
{
    std::string posix;
    if (!toPosix(path, posix))
        return Descriptor(-1);
    Descriptor fd(::open(posix.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st;
    // Linux lets a folder be opened read-only, so the kind has to be checked afterwards; the
    // opened descriptor is closed on return.
    if (fd.valid() && (::fstat(fd.get(), &st) != 0 || S_ISDIR(st.st_mode)))
        return Descriptor(-1);
    return fd;
}

bool sizeOf(int fd, std::uint64_t& size)
{
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return false;
    size = st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    return true;
}

// Reaching the end early is a success with got below size; callers tell the two apart by the
// count.
bool readUpTo(int fd, char* buffer, std::size_t size, std::size_t& got)
{
    got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, buffer + got, chunk(size - got));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

bool writeAll(int fd, const char* data, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, chunk(size - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // No progress without an error would otherwise repeat this loop forever.
        if (n == 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool readWholeFile(const std::string& path, std::string& out)
{
    Descriptor fd = openForReading(path);
    std::uint64_t size = 0;
    if (!fd.valid() || !sizeOf(fd.get(), size) || size > out.max_size())
        return false;
    // The size is a hint: a file that grows or shrinks meanwhile is read to its end.
    std::string data(static_cast<std::size_t>(size), '\0');
    std::size_t got = 0;
    if (!readUpTo(fd.get(), &data[0], data.size(), got))
        return false;
    data.resize(got);
    // A full buffer does not prove the end was reached, so reading goes on until a read gives
    // nothing. This also covers files under /proc that report size 0 yet have content.
    if (got == size) {
        char more[4096];
        for (;;) {
            std::size_t extra = 0;
            if (!readUpTo(fd.get(), more, sizeof(more), extra))
                return false;
            if (extra == 0)
                break;
            data.append(more, extra);
        }
    }
    // Swapped in only at the end, so every failure leaves the caller's string as it was.
    out.swap(data);
    return true;
}

bool replaceFile(const std::string& path, const char* data, std::size_t size)
{
    std::string posix;
    if (!toPosix(path, posix) || posix.empty())
        return false;
    const std::string target = followedTarget(posix);
    struct stat st;
    if (::stat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return false;
    }
    std::string temporary;
    Descriptor fd = createBeside(target, temporary);
    if (!fd.valid())
        return false;
    // The flush comes before the rename so that, after a crash, the target's name does not lead to
    // content that never reached the disk.
    const bool written = takeOverAttributes(fd.get(), target) && writeAll(fd.get(), data, size) &&
                         ::fsync(fd.get()) == 0;
    // close stands first so that it runs whether or not the writing worked, and its own error also
    // prevents the rename.
    if (!fd.close() || !written || ::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

bool appendToFile(const std::string& path, const char* data, std::size_t size)
{
    std::string posix;
    if (!toPosix(path, posix))
        return false;
    Descriptor fd(::open(posix.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666));
    // Closed explicitly because the destructor would discard a late write error. A failure midway
    // can leave part of the data appended.
    return fd.valid() && writeAll(fd.get(), data, size) && fd.close();
}

bool pathSize(const std::string& path, std::int64_t& size)
{
    std::string posix;
    struct stat st;
    if (!toPosix(path, posix) || ::stat(posix.c_str(), &st) != 0)
        return false;
    size = S_ISDIR(st.st_mode) ? 0 : static_cast<std::int64_t>(st.st_size);
    return true;
}

void setTransferLimitForTesting(std::size_t bytes)
{
    transferLimit.store(bytes, std::memory_order_relaxed);
}

} // namespace keltrix::sys
