/*
 * Reads and writes whole files so that a failure shows as false and not as partial content.
 */
#include "patchfiles.h"

#include <QFile>
#include <QSaveFile>

namespace vexalo {

bool readWholeFile(const QString& path, QByteArray* bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    *bytes = f.readAll();
    // readAll returns what it got before an error, so only the error state reveals a short read.
    if (f.error() == QFileDevice::NoError)
        return true;
    bytes->clear();
    return false;
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    // QSaveFile writes to a temporary file and replaces the target in commit, so an earlier exit
    // leaves the old file as it was.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

} // namespace vexalo
