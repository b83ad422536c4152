#pragma once

#include <QString>

#include <functional>

namespace vexalo {

// The Tortoise takeover or restore, done in this process when every Tortoise folder is writable,
// else in an elevated run of this program that answers through a result file. The elevated run is
// waited for at most two minutes, then killed.
bool runTortoiseAction(bool install, QString* log, QString* error);

// The result file an elevated run writes for this process: in the user's own temporary folder,
// named after this process id. Empty when that folder cannot be had.
QString tortoiseResultPath();
// True for a path the elevated side may write its result to: a result-file name directly in the
// user's own temporary folder.
bool isTortoiseResultPath(const QString& path);

// Tests: a shorter wait for the elevated run (0: the real one) and a write probe in place of
// canWriteToFolder (empty: the real one).
void setTortoiseElevatedWaitForTesting(int milliseconds);
void setFolderWriteProbeForTesting(std::function<bool(const QString&)> probe);

} // namespace vexalo
