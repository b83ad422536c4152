/*
 * File and path operations built directly on Linux system calls: limited reads, atomic
 * replacement, exclusive copies, tree removal, and the lookup of the temporary, settings and
 * executable paths. The path-splitting helpers work on UTF-16, and toNative and fromNative convert
 * to and from the UTF-8 that the system calls take. Failures come back through the return value;
 * writeFileAtomic alone adds an error text. Reads and writes interrupted by a signal are started
 * again.
 */
#include "win32emu/files.h"

#include "win32emu/utf.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace win32emu {
namespace {

bool copyContent(int in, int out)
{
    // copy_file_range lets the file system share or clone blocks; the plain loop covers the rest.
    for (;;) {
        // Null offsets make the call use and advance the positions of both descriptors. If it
        // gives up after some blocks, the read loop below therefore continues at the same place
        // instead of starting over.
        const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
        if (n == 0)
            return true;
        if (n > 0)
            continue;
        if (errno == EINTR)
            continue;
        // These codes say that the call does not work for this pair of files or on this kernel, so
        // the plain loop takes over. Others, such as ENOSPC, would hit that loop as well and end
        // the copy.
        if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP)
            return false;
        break;
    }
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n == 0)
            return true;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (!writeAll(out, buffer, static_cast<size_t>(n)))
            return false;
    }
}

// Makes each prefix in turn: for /a/b first /a, then /a/b. Starting at 1 skips the leading slash
// of an absolute path, and a prefix that exists already counts as done.
bool makeFolders(const std::string& path)
{
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '/')
            continue;
        const std::string prefix = path.substr(0, i);
        if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

// Works from the parent's descriptor instead of a full path, and O_NOFOLLOW refuses a link, so the
// walk cannot leave the tree through one. The contents go first because a folder must be empty to
// be removed.
bool removeTreeAt(int parent, const char* name)
{
    const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // An entry that has already disappeared counts as removed.
    if (fd < 0) // a file or a link
        return ::unlinkat(parent, name, 0) == 0 || errno == ENOENT;
    DIR* dir = ::fdopendir(fd);
    // On success the DIR owns the descriptor and closedir closes it; on failure it is still ours
    // to close.
    if (!dir) {
        ::close(fd);
        return false;
    }
    bool ok = true;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        // The recursive call stands before the && so that one entry that fails does not keep the
        // others from being removed.
        ok = removeTreeAt(::dirfd(dir), entry->d_name) && ok;
    }
    ::closedir(dir);
    return ::unlinkat(parent, name, AT_REMOVEDIR) == 0 && ok;
}

// An unset variable and an empty one give the same result, so callers need to test just for empty.
std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

} // namespace

bool writeAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        // write may accept fewer bytes than offered; the pointer and the size then move on and the
        // next turn sends the rest.
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool isPathSeparator(char16_t c)
{
    return c == u'/';
}

namespace {

size_t lastSeparator(const WString& path)
{
    for (size_t i = path.size(); i > 0; --i) {
        if (isPathSeparator(path[i - 1]))
            return i - 1;
    }
    return WString::npos;
}

} // namespace

// Both /name and name give an empty text, so the result does not tell the root folder from a
// missing one.
WString directoryPart(const WString& path)
{
    const size_t sep = lastSeparator(path);
    return sep == WString::npos ? WString() : path.substr(0, sep);
}

WString fileNamePart(const WString& path)
{
    const size_t sep = lastSeparator(path);
    return sep == WString::npos ? path : path.substr(sep + 1);
}

std::string toNative(const WString& path)
{
    return utf16ToUtf8(path);
}

WString fromNative(const std::string& path)
{
    return utf8ToUtf16(path);
}

DWORD GetFileAttributesW(const WString& path)
{
    struct stat st;
    if (path.empty() || ::stat(toNative(path).c_str(), &st) != 0)
        return INVALID_FILE_ATTRIBUTES;
    // Anything that is not a folder counts as normal, devices and sockets included.
    return S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
}

bool readFileLimited(const std::string& path, size_t maxBytes, std::string* bytes)
{
    bytes->clear();
    // O_NONBLOCK keeps the open from waiting for the writer of a FIFO, which the regular-file test
    // below then turns away.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    // Sized by the file, one byte more than allowed at most: that byte tells a file that is too
    // long. A file that grows while it is read gets more room, up to the same limit.
    const size_t limit = maxBytes < SIZE_MAX ? maxBytes + 1 : maxBytes;
    // With maxBytes 100 the limit is 101. A file of 40 bytes gets a buffer of 41, so the read that
    // reports the end still has room and nothing needs to grow.
    std::vector<char> buffer(std::min(limit, static_cast<size_t>(st.st_size) + 1));
    size_t got = 0;
    bool ok = true;
    for (;;) {
        if (got == buffer.size()) {
            // A buffer filled up to the limit holds one byte more than allowed, and the test after
            // the loop rejects it.
            if (buffer.size() == limit)
                break;
            buffer.resize(std::min(limit, buffer.size() * 2));
        }
        const ssize_t n = ::read(fd, buffer.data() + got, buffer.size() - got);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    if (!ok || got > maxBytes)
        return false;
    bytes->assign(buffer.data(), got);
    return true;
}

bool writeFileAtomic(const std::string& givenPath, const std::string& bytes, std::string* error)
{
    // A link is kept: the file it names is the one replaced.
    std::string path = givenPath;
    struct stat linkStatus;
    if (::lstat(path.c_str(), &linkStatus) == 0 && S_ISLNK(linkStatus.st_mode)) {
        if (char* resolved = ::realpath(path.c_str(), nullptr)) {
            path = resolved;
            std::free(resolved);
        }
    }
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    if (!folder.empty() && !makeFolders(folder)) {
        if (error)
            *error = std::strerror(errno);
        return false;
    }
    mode_t mode = 0600;
    struct stat st;
    if (::stat(path.c_str(), &st) == 0)
        mode = st.st_mode & 07777;
    // The temporary file must share the target's folder because rename cannot cross file systems.
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = std::strerror(errno);
        return false;
    }
    // Content and mode are complete and flushed before the rename makes them visible. Without
    // fsync, a crash could leave the final name on a file whose data never reached the disk.
    bool ok = writeAll(fd, bytes.data(), bytes.size()) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    // Saved here because the close and unlink calls that follow may overwrite errno.
    int saved = errno;
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        saved = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        if (error)
            *error = std::strerror(saved);
    }
    return ok;
}

// Works on the text alone and does not look at links. /a/./b//../c/ becomes /a/c, a/.. becomes
// ".", and ../x stays, while a ".." above the root is dropped.
std::string cleanPath(const std::string& path)
{
    if (path.empty())
        return path;
    const bool absolute = path[0] == '/';
    std::vector<std::string> parts;
    size_t i = 0;
    // The index may equal the size: the part after a trailing slash is then empty and ignored, and
    // end + 1 finishes the loop.
    while (i <= path.size()) {
        size_t end = path.find('/', i);
        if (end == std::string::npos)
            end = path.size();
        const std::string part = path.substr(i, end - i);
        if (part.empty() || part == ".") {
            // nothing
        } else if (part == "..") {
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else if (!absolute)
                parts.push_back(part);
        } else {
            parts.push_back(part);
        }
        i = end + 1;
    }
    std::string out = absolute ? "/" : "";
    for (size_t k = 0; k < parts.size(); ++k) {
        if (k > 0)
            out += '/';
        out += parts[k];
    }
    return out.empty() ? std::string(".") : out;
}

std::string tempPath()
{
    const std::string temp = environment("TMPDIR");
    return cleanPath(temp.empty() ? std::string("/tmp") : temp);
}

bool ensurePrivateFolder(const std::string& path)
{
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st;
    // mkdir also accepts an existing entry, so what stands there is judged here. lstat does not
    // follow links, so a link is refused even if it leads to a folder of this user. The test
    // precedes chmod, which must not touch anything else.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    if ((st.st_mode & 077) != 0 && ::chmod(path.c_str(), 0700) != 0)
        return false;
    return true;
}

std::string userTempFolder()
{
    const std::string path = tempPath() + "/vexalo-" + std::to_string(::geteuid());
    return ensurePrivateFolder(path) ? path : std::string();
}

// XDG_CONFIG_HOME is returned as it stands; the fallback is cleaned, so a missing HOME gives
// /.config instead of //.config.
std::string configFolder()
{
    const std::string config = environment("XDG_CONFIG_HOME");
    if (!config.empty())
        return config;
    std::string home = environment("HOME");
    if (home.empty())
        home = "/";
    return cleanPath(home + "/.config");
}

bool copyFileExclusive(const std::string& source, const std::string& target)
{
    // Opening a FIFO must not block: only a regular file is read.
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (in < 0)
        return false;
    struct stat st;
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return false;
    }
    ::fcntl(in, F_SETFL, ::fcntl(in, F_GETFL) & ~O_NONBLOCK);
    // O_EXCL proves that the target was created here, so the unlink after a failure cannot hit a
    // file that existed before.
    const int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0) {
        ::close(in);
        return false;
    }
    // Taken from the status read before the copy, because reading may move the access time. They
    // are set after the content, since each write would renew the modification time.
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    bool ok = copyContent(in, out) && ::futimens(out, times) == 0;
    ok = ::close(out) == 0 && ok;
    ::close(in);
    if (!ok)
        ::unlink(target.c_str());
    return ok;
}

bool removeTree(const std::string& path)
{
    return removeTreeAt(AT_FDCWD, path.c_str());
}

bool ownExecutablePath(size_t maxUnits, WString* path)
{
    path->clear();
    std::vector<char> buffer(4096);
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0)
            return false;
        // readlink neither ends the text with a NUL nor reports a cut. A result that fills the
        // buffer may be incomplete, so it is read again with twice the room.
        if (static_cast<size_t>(n) < buffer.size()) {
            const WString full = fromNative(std::string(buffer.data(), static_cast<size_t>(n)));
            if (full.size() + 1 > maxUnits)
                return false;
            *path = full;
            return true;
        }
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace win32emu
