/*
 * Classifies a file suffix as text or image by exact match after normalising, so "xqzm", which
 * isQzmPath accepts as part of a path, is not a text suffix here.
 */
#include "duplicates/suffixes.h"

#include <QSet>

namespace vexalo::dupdetect {

bool isTextSuffix(const QString& suffix)
{
    const QString s = suffix.trimmed().toLower();
    return s == QLatin1String(".txt") || s == QLatin1String(".qzm") || s == QLatin1String("txt")
        || s == QLatin1String("qzm");
}

bool isImageSuffix(const QString& suffix)
{
    static const QSet<QString> kSuffixes{
        QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("jpe"),
        QStringLiteral("jfif"), QStringLiteral("bmp"), QStringLiteral("gif"), QStringLiteral("tif"),
        QStringLiteral("tiff"), QStringLiteral("webp"), QStringLiteral("ico"), QStringLiteral("svg"),
        QStringLiteral("ppm"), QStringLiteral("pgm"), QStringLiteral("pbm"), QStringLiteral("xbm"),
        QStringLiteral("xpm")};
    QString s = suffix.trimmed().toLower();
    // Only one dot goes: ".PNG" becomes "png" and matches, "..png" becomes ".png" and does not.
    if (s.startsWith(QLatin1Char('.')))
        s.remove(0, 1);
    return kSuffixes.contains(s);
}

} // namespace vexalo::dupdetect
