/*
 * File helpers for the takeover: they derive backup names, compare contents, look for the
 * adaptor's marker and replace files. The marker test searches the whole content, so files are
 * read fully into memory for it.
 */
#include "platform/tortoisefiles.h"

#include "core/datasource/wholefile.h"
#include "platform/replacefile.h"
#include "shim/shimmarker.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace vexalo {
namespace {

// For "/t/TortoiseMerge.exe" and ".orig" the parts are "/t/", "TortoiseMerge", ".orig" and ".exe".
// Only the last suffix counts, so "a.b.exe" becomes "a.b.orig.exe".
QString withInfix(const QString& path, const QString& infix)
{
    const QFileInfo info(path);
    const QString folder = path.left(path.size() - info.fileName().size());
    const QString suffix = info.suffix();
    if (suffix.isEmpty())
        return path + infix;
    return folder + info.completeBaseName() + infix + QLatin1Char('.') + suffix;
}

} // namespace

QString backupPathFor(const QString& path)
{
    return withInfix(path, QStringLiteral(".orig"));
}

QString previousBackupPathFor(const QString& path)
{
    return withInfix(path, QStringLiteral(".orig.prev"));
}

bool sameFileContent(const QString& a, const QString& b)
{
    const QFileInfo ia(a);
    const QFileInfo ib(b);
    if (!ia.exists() || !ib.exists() || ia.size() != ib.size())
        return false;
    QFile fa(a);
    QFile fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly))
        return false;
    constexpr qint64 chunk = 64 * 1024;
    for (;;) {
        const QByteArray ca = fa.read(chunk);
        const QByteArray cb = fb.read(chunk);
        if (ca != cb)
            return false;
        // The chunks are equal, so both are empty here. A failed read also gives an empty chunk;
        // atEnd() tells it from the real end.
        if (ca.isEmpty())
            return fa.atEnd() && fb.atEnd();
    }
}

bool carriesShimMarker(const QByteArray& bytes)
{
    return bytes.contains(shimMarker);
}

bool fileCarriesShimMarker(const QString& path)
{
    QByteArray bytes;
    return readWholeFile(path, &bytes) && carriesShimMarker(bytes);
}

bool writeKeepingMode(const QString& path, const QByteArray& bytes, const QString& modeFrom, QString* errorText)
{
    struct stat source;
    // stat follows links, so a link gives its target's mode. Without a source the new file gets
    // 0644.
    const bool keep = ::stat(QFile::encodeName(modeFrom).constData(), &source) == 0;
    // A link at path is replaced, never written through; the mode is set before the file goes in.
    return replaceFileWith(path, bytes, errorText, keep ? unsigned(source.st_mode & 0777) : 0644u);
}

} // namespace vexalo
