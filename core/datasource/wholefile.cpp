#include "core/datasource/wholefile.h"

#include <QFile>
#include <QSaveFile>

#include <sys/stat.h>

namespace vexalo {

bool readWholeFile(const QString& path, QByteArray* bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    *bytes = f.readAll();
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
    if (errorText)
        *errorText = f.errorString();
    f.cancelWriting();
    return false;
}

bool isSameFile(const QString& a, const QString& b)
{
    struct stat sa;
    struct stat sb;
    if (a.isEmpty() || b.isEmpty() || ::stat(QFile::encodeName(a).constData(), &sa) != 0
        || ::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

} // namespace vexalo
