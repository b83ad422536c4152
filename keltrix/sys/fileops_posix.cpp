#include "keltrix/sys/fileops.h"
#include "keltrix/sys/exepath.h"
#include "keltrix/sys/filedata.h"
#include "keltrix/sys/windowspath.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace keltrix::sys {

namespace {

bool isDotOrDotDot(const char* name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// The names in an open folder, "." and ".." left out; the descriptor stays open. False when it cannot be read.
bool namesIn(int dirFd, std::vector<std::string>& names)
{
    const int own = ::dup(dirFd);
    if (own < 0)
        return false;
    DIR* dir = ::fdopendir(own);
    if (dir == nullptr) {
        ::close(own);
        return false;
    }
    ::rewinddir(dir);
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (!isDotOrDotDot(entry->d_name))
            names.emplace_back(entry->d_name);
        errno = 0;
    }
    const bool complete = errno == 0;
    ::closedir(dir);
    return complete;
}

// Empties the open folder; a link inside is removed as the link. True when nothing is left in it.
bool removeContents(int dirFd)
{
    std::vector<std::string> names;
    bool all = namesIn(dirFd, names);
    for (const std::string& name : names) {
        struct stat st;
        if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            all = all && errno == ENOENT;
            continue;
        }
        if (!S_ISDIR(st.st_mode)) {
            all = (::unlinkat(dirFd, name.c_str(), 0) == 0 || errno == ENOENT) && all;
            continue;
        }
        const int child = ::openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (child < 0) {
            // Swapped for a link or a file since it was looked at: removed as what it is now, never entered.
            all = ((errno == ELOOP || errno == ENOTDIR) && ::unlinkat(dirFd, name.c_str(), 0) == 0) && all;
            continue;
        }
        removeContents(child);
        ::close(child);
        all = ::unlinkat(dirFd, name.c_str(), AT_REMOVEDIR) == 0 && all;
    }
    return all;
}

// Copies a regular file to a new file at to (never replacing one) and removes the original; on any failure the
// copy is removed and the original stays.
bool moveFileByCopy(const std::string& from, const std::string& to)
{
    Descriptor in(::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st;
    if (!in.valid() || ::fstat(in.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        errno = EXDEV;
        return false;
    }
    Descriptor out(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, st.st_mode & 07777));
    if (!out.valid())
        return false;
    bool ok = true;
    static const std::size_t blockSize = 1 << 20;
    std::string block(blockSize, '\0');
    for (;;) {
        std::size_t got = 0;
        if (!readUpTo(in.get(), &block[0], block.size(), got)) {
            ok = false;
            break;
        }
        if (got == 0)
            break;
        if (!writeAll(out.get(), block.data(), got)) {
            ok = false;
            break;
        }
    }
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ok = ok && ::futimens(out.get(), times) == 0 && ::fsync(out.get()) == 0;
    ok = out.close() && ok;
    if (!ok || ::unlink(from.c_str()) != 0) {
        const int saved = errno;
        ::unlink(to.c_str());
        errno = saved;
        return false;
    }
    return true;
}

struct ModuleQuery
{
    const std::string* name;
    std::string found;
    bool matched;
};

std::string baseName(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

int visitModule(dl_phdr_info* info, size_t, void* data)
{
    ModuleQuery& query = *static_cast<ModuleQuery*>(data);
    std::string path = info->dlpi_name ? info->dlpi_name : "";
    if (path.empty()) {
        // The main program (and the vdso) carry no name here; only the executable answers to its own.
        if (!executableFileName(path))
            return 0;
    }
    if (path != *query.name && baseName(path) != *query.name)
        return 0;
    if (path[0] != '/') {
        char* real = ::realpath(path.c_str(), nullptr);
        if (real != nullptr) {
            path = real;
            std::free(real);
        }
    }
    query.found = path;
    query.matched = true;
    return 1;
}

} // namespace

bool statPath(const std::string& path, PathStatus& out)
{
    std::string posix;
    struct stat st;
    if (!toPosix(path, posix) || ::stat(posix.c_str(), &st) != 0)
        return false;
    out.directory = S_ISDIR(st.st_mode);
    out.size = static_cast<std::int64_t>(st.st_size);
    out.modifiedTime = static_cast<std::int64_t>(st.st_mtime);
    out.mode = st.st_mode & 07777;
    return true;
}

bool isReadable(const std::string& path)
{
    std::string posix;
    return toPosix(path, posix) && ::access(posix.c_str(), R_OK) == 0;
}

bool listDirectory(const std::string& folder, std::vector<std::string>& files, std::vector<std::string>& folders)
{
    std::string posix;
    if (!toPosix(folder, posix))
        return false;
    Descriptor dirFd(::open(posix.empty() ? "." : posix.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    std::vector<std::string> names;
    if (!dirFd.valid() || !namesIn(dirFd.get(), names))
        return false;
    for (std::string& name : names) {
        // A folder is what the name leads to: a link to a folder is listed as a folder, a dangling link as a file.
        struct stat st;
        const bool isFolder = ::fstatat(dirFd.get(), name.c_str(), &st, 0) == 0 && S_ISDIR(st.st_mode);
        (isFolder ? folders : files).push_back(std::move(name));
    }
    return true;
}

bool makeDirectory(const std::string& path)
{
    std::string posix;
    return toPosix(path, posix) && ::mkdir(posix.c_str(), 0777) == 0;
}

bool removeFile(const std::string& path)
{
    std::string posix;
    // unlink never removes a folder (EISDIR), as the Windows runtime's remove never does.
    return toPosix(path, posix) && ::unlink(posix.c_str()) == 0;
}

bool removeDirectory(const std::string& path)
{
    std::string posix;
    return toPosix(path, posix) && ::rmdir(posix.c_str()) == 0;
}

bool removeTree(const std::string& path)
{
    std::string posix;
    struct stat st;
    if (!toPosix(path, posix) || ::lstat(posix.c_str(), &st) != 0)
        return false;
    if (S_ISLNK(st.st_mode))
        return ::unlink(posix.c_str()) == 0;
    if (!S_ISDIR(st.st_mode))
        return false;
    const int dirFd = ::open(posix.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dirFd < 0)
        return errno == ELOOP && ::unlink(posix.c_str()) == 0;
    removeContents(dirFd);
    ::close(dirFd);
    return ::rmdir(posix.c_str()) == 0;
}

bool renameNoReplace(const std::string& from, const std::string& to)
{
    std::string source;
    std::string target;
    if (!toPosix(from, source) || !toPosix(to, target))
        return false;
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EINVAL) {
        // A file system without the flag: a hard link cannot replace either (files only).
        struct stat st;
        if (::lstat(source.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            if (::link(source.c_str(), target.c_str()) != 0)
                return false;
            if (::unlink(source.c_str()) == 0)
                return true;
            ::unlink(target.c_str());
            return false;
        }
        errno = EINVAL;
        return false;
    }
    if (errno == EXDEV)
        return moveFileByCopy(source, target);
    return false;
}

bool changeDirectory(const std::string& path)
{
    std::string posix;
    return toPosix(path, posix) && ::chdir(posix.c_str()) == 0;
}

bool currentDirectory(std::string& out)
{
    char* cwd = ::getcwd(nullptr, 0);
    if (cwd == nullptr)
        return false;
    out = cwd;
    std::free(cwd);
    return true;
}

bool currentDirectoryInto(char* buffer, std::size_t size)
{
    std::string cwd;
    if (!currentDirectory(cwd) || cwd.size() + 1 > size)
        return false;
    cwd.copy(buffer, cwd.size());
    buffer[cwd.size()] = '\0';
    return true;
}

bool loadedModulePath(const std::string& name, std::size_t bufferSize, std::string& out)
{
    if (name.empty())
        return false;
    ModuleQuery query{&name, std::string(), false};
    ::dl_iterate_phdr(visitModule, &query);
    // A name that fills the platform's buffer would come back cut: that is no answer.
    if (!query.matched || query.found.size() + 1 > bufferSize)
        return false;
    out = query.found;
    return true;
}

} // namespace keltrix::sys
