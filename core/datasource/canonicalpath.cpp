#include "core/datasource/canonicalpath.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace vexalo {

QString resolvedPath(const QString& path)
{
    if (path.isEmpty())
        return QString();
#ifdef O_PATH
    // The kernel names the folder it opened: one walk of the path, where resolving link by link
    // looks up every prefix of it again.
    const int fd = ::open(QFile::encodeName(path).constData(), O_PATH | O_CLOEXEC);
    if (fd >= 0) {
        const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
        std::vector<char> buffer(4096);
        for (;;) {
            const ssize_t n = ::readlink(link.constData(), buffer.data(), buffer.size());
            if (n < 0)
                break;
            if (size_t(n) < buffer.size()) {
                ::close(fd);
                if (buffer[0] != '/')
                    return QFileInfo(path).canonicalFilePath();  // not a plain path (no /proc)
                return QFile::decodeName(QByteArray(buffer.data(), int(n)));
            }
            buffer.resize(buffer.size() * 2);
        }
        ::close(fd);
    } else if (errno == ENOENT || errno == ENOTDIR) {
        return QString();
    }
#endif
    return QFileInfo(path).canonicalFilePath();
}

} // namespace vexalo
