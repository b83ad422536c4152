#pragma once

#include <QDateTime>
#include <QString>

namespace vexalo {

// A folder snapshot: four header lines naming the time and the two folders of a folder comparison.
QString snapshotText(const QString& leftFolder, const QString& rightFolder, const QDateTime& now);
// Writes snapshotText to path as UTF-8; false when the file cannot be written.
bool writeSnapshotFile(const QString& path, const QString& leftFolder, const QString& rightFolder,
                       const QDateTime& now);

} // namespace vexalo
