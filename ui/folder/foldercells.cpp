/*
 * Formats sizes, times and statuses as the short texts of the folder tree.
 */
#include "ui/folder/foldercells.h"

#include <QDateTime>

namespace vexalo {

QString folderSizeText(qint64 bytes)
{
    if (bytes == 0)
        return QStringLiteral("0 B");
    static const char* const units[] = {"B", "KB", "MB", "GB", "TB"};
    double value = double(bytes);
    int unit = 0;
    // Stops at TB, the last unit, so larger values just grow: 2048 TB stays 2048 TB.
    while (value >= 1024.0 && unit < 4) {
        value /= 1024.0;
        ++unit;
    }
    // One decimal is kept below 10 except for bytes: 1536 gives 1.5 KB and 10240 gives 10 KB,
    // while 10239 rounds up to 10.0 KB.
    const bool decimal = value < 10.0 && unit > 0;
    return QStringLiteral("%1 %2").arg(value, 0, 'f', decimal ? 1 : 0).arg(QLatin1String(units[unit]));
}

QString folderTimeText(qint64 msecs)
{
    if (msecs <= 0)
        return QString();
    return QDateTime::fromMSecsSinceEpoch(msecs).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString folderStatusSymbol(DiffStatus status)
{
    switch (status) {
    case Same:
    case SameContent: return QStringLiteral("=");
    case Similar: return QStringLiteral("\u2248");
    case Different: return QStringLiteral("\u2260");
    case LeftOnly: return QStringLiteral("\u25C0");
    case RightOnly: return QStringLiteral("\u25B6");
    case Error: return QStringLiteral("\u2716");
    default: return QString();
    }
}

} // namespace vexalo
