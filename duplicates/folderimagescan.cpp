/*
 * Finds similar images in a folder tree: collects the paths, sorts them, hashes them in parallel
 * and pairs the hashes. Path i and hash i belong together throughout, so neither list may be
 * reordered or thinned out alone.
 */
#include "duplicates/folderimagescan.h"

#include "duplicates/imagehash.h"
#include "duplicates/imagepairs.h"
#include "duplicates/suffixes.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QImageReader>
#include <QSet>

#include <algorithm>

namespace vexalo::dupdetect {
namespace {

QSet<QString> readableFormats()
{
    QSet<QString> formats;
    const QList<QByteArray> names = QImageReader::supportedImageFormats();
    for (const QByteArray& name : names)
        formats.insert(QString::fromLatin1(name).toLower());
    return formats;
}

} // namespace

bool scanPathLess(const QString& a, const QString& b)
{
    // The second comparison makes the order total: "a.png" and "A.png" tie at first, then "A.png"
    // goes first. The sorted list so does not depend on the order in which the directory is read.
    const int c = QString::compare(a, b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
}

bool findSimilarImagesInFolder(const QString& folder, int* validImageCount, int precision, int interpolation,
                               int hashKind, int thresholdPercent, QVector<DuplicateImagePair>* out,
                               const StopToken& stop)
{
    // Cleared before any check, so that every early return leaves the outputs at 0 and empty.
    if (validImageCount)
        *validImageCount = 0;
    if (out)
        out->clear();
    if (thresholdPercent < 0 || thresholdPercent > 99)
        return false;
    if (!QFileInfo(folder).isDir())
        return false;

    const QSet<QString> formats = readableFormats();
    QStringList paths;
    // Without the FollowSymlinks flag, linked directories are not entered.
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        if (stopRequested(stop))
            return false;
        it.next();
        const QFileInfo info = it.fileInfo();
        const QString suffix = info.suffix().toLower();
        if (isImageSuffix(suffix) || formats.contains(suffix))
            paths << info.absoluteFilePath();
    }
    std::sort(paths.begin(), paths.end(), scanPathLess);

    const QVector<HashBits> hashes = hashImageBits(paths, precision, interpolation, hashKind, stop);
    // After a stop some hashes are empty merely because they were skipped, and counting them as
    // unusable would mislead.
    if (stopRequested(stop))
        return false;
    int usable = 0;
    QVector<DuplicateImagePair> pairs = pairsWithin(paths, hashes, thresholdPercent, stop, &usable);
    if (stopRequested(stop))
        return false;
    // Set before the check below, so a caller that gets false can still see a count of 0 or 1.
    if (validImageCount)
        *validImageCount = usable;
    if (usable < 2)
        return false;
    if (out)
        *out = std::move(pairs);
    return true;
}

} // namespace vexalo::dupdetect
