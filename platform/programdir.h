#pragma once

#include <QString>

namespace vexalo {

// The folder of the program file (QCoreApplication::applicationDirPath), unless a test put another
// in its place.
QString programDir();

// Puts dir in place of the program folder; an empty dir brings the real one back.
void setProgramDirForTesting(const QString& dir);

} // namespace vexalo
