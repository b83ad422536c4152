/*
 * Reads and writes whole files by name, treating regular files and streams differently. Reading
 * accepts a regular file only, checked on the descriptor already opened. Writing an output first
 * decides whether the name stands for a stream: if not, the content goes through a temporary file
 * and a rename, otherwise straight into the stream. Failures are returned as false, and the
 * writers can also pass on the error text.
 */
#include "core/datasource/wholefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vexalo {
namespace {

// The descriptor that a name of one of the process's own open streams stands for, else -1.
int processStream(const QString& absolute)
{
    if (absolute == QLatin1String("/dev/stdout"))
        return 1;
    if (absolute == QLatin1String("/dev/stderr"))
        return 2;
    // The rest of the name must be a plain number: /dev/fd/7 gives 7, while /dev/fd/7/x gives -1.
    for (const QLatin1String prefix : {QLatin1String("/dev/fd/"), QLatin1String("/proc/self/fd/")}) {
        if (!absolute.startsWith(prefix))
            continue;
        bool number = false;
        const int fd = absolute.mid(prefix.size()).toInt(&number);
        return number && fd >= 0 ? fd : -1;
    }
    return -1;
}

} // namespace

bool openRegularFile(QFile* file, const QString& path)
{
    if (path.isEmpty())
        return false;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st;
    // fstat looks at the opened file itself, so the name cannot come to mean another file between
    // check and use.
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // On success the QFile owns the descriptor and closes it; on failure it is still ours to
    // close.
    if (file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return true;
    ::close(fd);
    return false;
}

bool readWholeFile(const QString& path, QByteArray* bytes)
{
    QFile f;
    if (!openRegularFile(&f, path))
        return false;
    *bytes = f.readAll();
    // readAll cannot signal an error through its result, so a partial read shows up only here and
    // is then discarded.
    if (f.error() == QFileDevice::NoError)
        return true;
    bytes->clear();
    return false;
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* errorText)
{
    QSaveFile f(path);
    const bool written = f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    if (written && f.commit())
        return true;
    // The text is taken before cancelWriting, which sets an error of its own.
    if (errorText)
        *errorText = f.errorString();
    f.cancelWriting();
    return false;
}

// Hard links to one file count as the same; a path that cannot be examined gives false, even
// against itself.
bool isSameFile(const QString& a, const QString& b)
{
    struct stat sa;
    struct stat sb;
    if (a.isEmpty() || b.isEmpty() || ::stat(QFile::encodeName(a).constData(), &sa) != 0
        || ::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool writeOutputFile(const QString& path, const QByteArray& bytes, QString* errorText)
{
    const QFileInfo info(path);
    const QString absolute = QDir::cleanPath(info.absoluteFilePath());
    const int descriptor = processStream(absolute);
    // A folder is no stream: it takes the atomic route and fails there with an error text.
    const bool stream = descriptor >= 0 || (info.exists() && !info.isDir() && !info.isFile());
    if (!stream)
        return writeFileAtomically(path, bytes, errorText);
    QFile f(path);
    // One of the process's own streams is written through its descriptor, so that what follows
    // on it comes after, even when it is a file.
    const bool opened = descriptor >= 0 ? f.open(descriptor, QIODevice::WriteOnly, QFileDevice::DontCloseHandle)
                                        : f.open(QIODevice::WriteOnly);
    // QFile buffers, so without the flush a failed write could go unnoticed.
    if (opened && f.write(bytes) == bytes.size() && f.flush())
        return true;
    if (errorText)
        *errorText = f.errorString();
    return false;
}

} // namespace vexalo
