#pragma once

#include <QString>

namespace vexalo {

// The absolute path of an existing file or folder with every symbolic link, "." and ".." resolved;
// empty when it does not exist or cannot be reached. One lookup of the whole path, so the cost
// grows with its length, not with its square.
QString resolvedPath(const QString& path);

} // namespace vexalo
