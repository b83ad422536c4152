#pragma once

#include <QString>
#include <QStringList>

namespace vexalo {

// A list of recently opened paths, newest first: path goes first, its older copies (exact string
// comparison) go, and the list keeps at most limit entries.
QStringList pushRecentPath(QStringList list, const QString& path, int limit);

// Through the settings: reads key, pushes path, writes the list back and returns it.
QStringList pushRecentPathSetting(const QString& key, const QString& path, int limit);

} // namespace vexalo
