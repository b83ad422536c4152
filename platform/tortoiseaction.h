#pragma once

#include <QString>

namespace vexalo {

// Replaces (install) or restores the TortoiseSVN / TortoiseGit viewer programs in this process.
// Returns true when no step failed; log and error may be null.
bool applyTortoiseAction(bool install, QString* log, QString* error);

} // namespace vexalo
