#pragma once

#include <QString>

namespace vexalo {

// The values of the settings group "shell" shared with the context-menu extension and the
// version-control adaptor.

// Remembers the left side of a context-menu comparison as an absolute, cleaned path with "/"
// separators; an empty path forgets it.
void setPendingLeft(const QString& path);
// The remembered left side, empty when there is none.
QString readPendingLeft();
void clearPendingLeft();

} // namespace vexalo
