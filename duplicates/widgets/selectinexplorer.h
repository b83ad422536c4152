#pragma once

#include <QString>

namespace vexalo::dupdetect {

// Shows the file at path selected in a file manager window; where that cannot be done, opens the
// folder it is in when that folder exists, else does nothing.
void selectInExplorer(const QString& path);

} // namespace vexalo::dupdetect
