/*
 * Creates, reads, checks and removes files, folders and links below a base path by walking down
 * from one open folder to the next. put, get, exists and link cut the relative path with split,
 * reach the parent through openFolder and act on the last name alone, so only the base has to fit
 * in a single path call. Whoever calls openFolder must close the descriptor it returns.
 */
#pragma once

// Trees made of raw byte names and paths of any length, built one folder descriptor at a time
// (the path-taking calls stop at PATH_MAX).

#include <QByteArray>
#include <QList>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rawtree {

// The folder at `rel` below `base`, created with its missing parents; -1 when that fails.
inline int openFolder(const QByteArray& base, const QByteArray& rel, bool create = true)
{
    // Searching from slash + 1 skips a leading slash. For the base /t/a this makes /t, then /t/a,
    // and the -1 from the last search ends the loop. Failures are ignored, since a folder that
    // exists already is one of them; the open below decides.
    for (int slash = 0; create && slash >= 0;) {
        slash = base.indexOf('/', slash + 1);
        ::mkdir((slash < 0 ? base : base.left(slash)).constData(), 0777);
    }
    int fd = ::open(base.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (const QByteArray& part : rel.split('/')) {
        // An empty rel splits into one empty part, so the result is the base itself. After a
        // failure fd stays -1 and the remaining parts are passed over.
        if (fd < 0 || part.isEmpty())
            continue;
        if (create)
            ::mkdirat(fd, part.constData(), 0777);
        const int next = ::openat(fd, part.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        fd = next;
    }
    return fd;
}

// For a/b/c the folder is a/b and the name c; without a slash the folder is empty, which
// openFolder takes as the base.
inline void split(const QByteArray& rel, QByteArray* folder, QByteArray* name)
{
    const int slash = rel.lastIndexOf('/');
    *folder = slash < 0 ? QByteArray() : rel.left(slash);
    *name = rel.mid(slash + 1);
}

inline bool put(const QByteArray& base, const QByteArray& rel, const QByteArray& data)
{
    QByteArray folder, name;
    split(rel, &folder, &name);
    const int dir = openFolder(base, folder);
    if (dir < 0)
        return false;
    const int fd = ::openat(dir, name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ::close(dir);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, data.constData(), size_t(data.size())) == data.size();
    // close() stands first so that it runs even after a short write; its own failure counts as
    // well.
    return ::close(fd) == 0 && ok;
}

// The content, or "<missing>".
inline QByteArray get(const QByteArray& base, const QByteArray& rel)
{
    QByteArray folder, name;
    split(rel, &folder, &name);
    const int dir = openFolder(base, folder, false);
    const int fd = dir < 0 ? -1 : ::openat(dir, name.constData(), O_RDONLY | O_CLOEXEC);
    if (dir >= 0)
        ::close(dir);
    if (fd < 0)
        return "<missing>";
    QByteArray out;
    char buffer[65536];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        out.append(buffer, int(n));
    ::close(fd);
    return out;
}

inline bool exists(const QByteArray& base, const QByteArray& rel)
{
    QByteArray folder, name;
    split(rel, &folder, &name);
    const int dir = openFolder(base, folder, false);
    struct stat st;
    const bool found = dir >= 0 && ::fstatat(dir, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (dir >= 0)
        ::close(dir);
    return found;
}

inline bool link(const QByteArray& base, const QByteArray& rel, const QByteArray& target)
{
    QByteArray folder, name;
    split(rel, &folder, &name);
    const int dir = openFolder(base, folder);
    const bool ok = dir >= 0 && ::symlinkat(target.constData(), dir, name.constData()) == 0;
    if (dir >= 0)
        ::close(dir);
    return ok;
}

// Removes everything inside the folder fd, whatever the names and depth.
inline void emptyFolder(int fd)
{
    // closedir() also closes the descriptor it was given, so the listing works on a duplicate and
    // fd stays open for the removals below.
    DIR* d = ::fdopendir(::dup(fd));
    if (!d)
        return;
    QList<QByteArray> names;
    while (const dirent* e = ::readdir(d)) {
        const QByteArray n(e->d_name);
        if (n != "." && n != "..")
            names << n;
    }
    ::closedir(d);
    for (const QByteArray& n : names) {
        struct stat st;
        // A link to a folder isn't a folder here: the link itself is removed and its target stays
        // untouched.
        if (::fstatat(fd, n.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode)) {
            const int sub = ::openat(fd, n.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub >= 0) {
                emptyFolder(sub);
                ::close(sub);
            }
            ::unlinkat(fd, n.constData(), AT_REMOVEDIR);
        } else {
            ::unlinkat(fd, n.constData(), 0);
        }
    }
}

inline void emptyFolder(const QByteArray& base)
{
    const int fd = ::open(base.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        emptyFolder(fd);
        ::close(fd);
    }
}

// A chain of folders of 200-byte names reaching at least `length` bytes.
inline QByteArray longFolder(int length, char letter = 'x')
{
    QByteArray path;
    for (int i = 0; path.size() < length; ++i) {
        if (!path.isEmpty())
            path += '/';
        // 197 letters and a three-digit number make 200 bytes as long as i stays below 900. A
        // length of 450 takes three names: 200, 401, then 602 bytes with the slashes.
        path += QByteArray(197, letter) + QByteArray::number(100 + i);
    }
    return path;
}

} // namespace rawtree
