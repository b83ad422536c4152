#pragma once

#include <QString>
#include <QStringList>

namespace vexalo {

// The adaptor program shipped beside the main program, which stands in for the Tortoise viewers.
QString shimFilePath();

// Replaces (install) or restores the TortoiseSVN / TortoiseGit viewer programs in this process.
// Only files that carry the adaptor's marker count as the adaptor: an install backs up every other
// target before writing over it, a restore writes only over marked targets. Returns true when no
// step failed; log and error may be null.
bool applyTortoiseAction(bool install, QString* log, QString* error);
// The same over the Tortoise folders a run already found (beginTortoiseRun).
bool applyTortoiseActionIn(const QStringList& folders, bool install, QString* log, QString* error);

} // namespace vexalo
