/*
 * Decides from a path's suffix, and where needed from the disk, whether a file can be read or
 * opened.
 */
#include "duplicates/widgets/pathkinds.h"

#include "duplicates/suffixes.h"

#include <QFileInfo>
#include <QImageReader>

namespace vexalo::dupdetect {

QString fileNameSuffix(const QString& path)
{
    const int nameStart = path.lastIndexOf(QLatin1Char('/')) + 1;
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    // A dot in a folder name does not count: in "/a.b/readme" the name starts at 5 and the dot is
    // at 2.
    return dot >= nameStart ? path.mid(dot + 1) : QString();
}

bool isUsableKind(const QString& path)
{
    const QString dotted = QLatin1Char('.') + fileNameSuffix(path);
    return isImageSuffix(dotted) || isTextSuffix(dotted);
}

bool isOpenableEntry(const QString& path)
{
    return !path.trimmed().isEmpty() && isUsableKind(path) && QFileInfo(path).isFile();
}

bool isOpenableImage(const QString& path)
{
    if (path.trimmed().isEmpty())
        return false;
    const QString suffix = fileNameSuffix(path);
    // Qt lists its formats in lower case without a dot, hence the conversion.
    const bool imageKind = isImageSuffix(QLatin1Char('.') + suffix)
        || (!suffix.isEmpty() && QImageReader::supportedImageFormats().contains(suffix.toLower().toLatin1()));
    return imageKind && QFileInfo(path).isFile();
}

} // namespace vexalo::dupdetect
