#pragma once

#include <QByteArray>
#include <QString>

namespace vexalo {

// Where a viewer is kept while the adaptor stands in its place: "TortoiseMerge.exe" gives
// "TortoiseMerge.orig.exe", a name without suffix gets ".orig" appended.
QString backupPathFor(const QString& path);
// Where an older backup goes when an upgraded viewer is backed up: "TortoiseMerge.orig.prev.exe".
QString previousBackupPathFor(const QString& path);

// True when both files exist, have the same size and the same bytes (compared in 64 KiB chunks).
bool sameFileContent(const QString& a, const QString& b);

// True when the bytes hold the adaptor's marker, so they are (a copy of) the adaptor.
bool carriesShimMarker(const QByteArray& bytes);
// The same for a file; false when it cannot be read.
bool fileCarriesShimMarker(const QString& path);

// Replaces path with bytes atomically (a link at path is replaced, not followed), keeping the mode
// bits of modeFrom (when it exists) on the new file. errorText gets the file error on failure.
bool writeKeepingMode(const QString& path, const QByteArray& bytes, const QString& modeFrom, QString* errorText);

} // namespace vexalo
