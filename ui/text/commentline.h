#pragma once

#include <QString>

namespace vexalo {

// Whether a line, trimmed, is a comment line of one of the common forms ("//", "#", "--", ";",
// "REM ", "REM", "/*", "*/", "<!--"); a blank line is not.
bool isCommentLine(const QString& line);

} // namespace vexalo
