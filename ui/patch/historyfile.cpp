/*
 * Writes a rebuilt file version into a numbered subfolder of the given folder and returns its
 * path, or an empty string as soon as a step fails.
 */
#include "ui/patch/historyfile.h"

#include "core/text/textsave.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace vexalo {

QString writeHistoryFile(const QString& historyDir, const PatchedLines& lines, int row, const QString& name)
{
    if (historyDir.isEmpty())
        return QString();
    QString fileName = QFileInfo(name).fileName();
    if (fileName.isEmpty() || fileName == QLatin1String(".") || fileName == QLatin1String(".."))
        fileName = QStringLiteral("history.txt");
    // A row of -1, meaning no selection, is filed under 0.
    const QString folder = QDir(historyDir).filePath(QStringLiteral("hist_%1").arg(std::max(row, 0)));
    if (!QDir().mkpath(folder))
        return QString();
    const QString path = QDir(folder).filePath(fileName);
    if (!saveText(path, joinLines(lines), TextFormat()).ok)
        return QString();
    return path;
}

} // namespace vexalo
