#pragma once

#include "core/types/diffstatus.h"

#include <QString>

namespace vexalo {

// The texts of a folder tree's cells.
QString folderSizeText(qint64 bytes);     // "0 B", "1023 B", "1.5 KB", "10 KB"
QString folderTimeText(qint64 msecs);     // local "yyyy-MM-dd HH:mm:ss"; empty for 0 or less
QString folderStatusSymbol(DiffStatus status);

} // namespace vexalo
