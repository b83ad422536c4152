/*
 * Puts two folder paths and a time into a short text and passes it to writeUtf8TextFile.
 */
#include "ui/shell/snapshotfile.h"

#include "ui/shell/sessiontextfile.h"

namespace vexalo {

// Plain "\n" is enough here, as the writer opens its file in text mode.
QString snapshotText(const QString& leftFolder, const QString& rightFolder, const QDateTime& now)
{
    return QStringLiteral("# Vexalo 快照\n") + QStringLiteral("# 生成时间: ") + now.toString(Qt::TextDate)
        + QLatin1Char('\n') + QStringLiteral("# 左侧: ") + leftFolder + QLatin1Char('\n')
        + QStringLiteral("# 右侧: ") + rightFolder + QLatin1Char('\n');
}

bool writeSnapshotFile(const QString& path, const QString& leftFolder, const QString& rightFolder,
                       const QDateTime& now)
{
    return writeUtf8TextFile(path, snapshotText(leftFolder, rightFolder, now));
}

} // namespace vexalo
