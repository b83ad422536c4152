#pragma once

#include <QString>
#include <QStringList>

namespace vexalo {

// The viewer programs of TortoiseSVN and TortoiseGit that the takeover replaces, in order.
const QStringList& tortoiseViewerNames();

// The viewer names present in dir as regular files (links do not count), in table order.
QStringList tortoiseViewersIn(const QString& dir);
bool hasTortoiseViewer(const QString& dir);

// The Tortoise program folders that hold at least one viewer: from the clients' registry values,
// the ProgramFiles folders and the default install folders, each folder once (by its canonical
// path), in order of first appearance.
QStringList findTortoiseBinDirs();

// Clears log and error (either may be null) and returns the Tortoise folders; with none, error
// says that no Tortoise client is installed.
QStringList beginTortoiseRun(QString* log, QString* error);

// True when a file can be created in dir (a temporary file, removed at once).
bool canWriteToFolder(const QString& dir);

} // namespace vexalo
