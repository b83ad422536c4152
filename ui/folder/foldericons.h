#pragma once

#include "core/types/fileentry.h"

#include <QIcon>

namespace vexalo {

// The icon of a file entry, looked up once per lower-case suffix for the life of the process.
QIcon folderFileIcon(const FileEntry& entry);
// The folder icons, closed and open, painted once per process.
QIcon folderDirectoryIcon(bool open);

} // namespace vexalo
