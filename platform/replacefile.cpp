/*
 * Writes the bytes to a temporary file in the target's own folder, then renames it over the
 * target. Readers therefore find either the old content or the complete new one. The folder must
 * be the same because rename cannot cross file systems. errno carries the cause of a failed step
 * to fail, which turns it into text.
 */
#include "platform/replacefile.h"

#include "core/datasource/filecopy.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vexalo {
namespace {

bool fail(QString* error, const QString& what)
{
    if (error)
        *error = what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

} // namespace

bool replaceFileWith(const QString& path, const QByteArray& bytes, QString* error, unsigned mode)
{
    const QByteArray target = QFile::encodeName(path);
    const QByteArray dir = QFile::encodeName(QFileInfo(path).absolutePath());
    QByteArray temp = dir + "/." + QFile::encodeName(QFileInfo(path).fileName()) + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());  // O_CREAT | O_EXCL, mode 0600
    if (fd < 0)
        return fail(error, QFile::decodeName(dir));
    // The data is synced before the rename, so the final name is not given to content still
    // waiting to be written.
    bool ok = writeAll(fd, bytes.constData(), bytes.size()) && ::fchmod(fd, mode_t(mode)) == 0 && ::fsync(fd) == 0;
    // Saved at once, because close and unlink may overwrite errno before fail reads it.
    int cause = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        cause = errno;
    }
    if (!ok) {
        ::unlink(temp.constData());
        errno = cause;
        return fail(error, QFile::decodeName(temp));
    }
    if (::rename(temp.constData(), target.constData()) != 0) {
        const int renameErrno = errno;
        ::unlink(temp.constData());
        errno = renameErrno;
        return fail(error, path);
    }
    return true;
}

} // namespace vexalo
