#pragma once

#include <QString>

namespace vexalo {

// The values of the settings group "shell" shared with the context-menu extension and the
// version-control adaptor.

// Remembers the left side of a context-menu comparison as an absolute, cleaned path with "/"
// separators; an empty path forgets it. False when the setting cannot be written; errorText then
// names the settings file.
bool setPendingLeft(const QString& path, QString* errorText = nullptr);
// The remembered left side, empty when there is none.
QString readPendingLeft();
void clearPendingLeft();

// Stores this program's own file path as "shell/appPath", for the extension and the adaptor.
void writeAppPathSetting();

} // namespace vexalo
