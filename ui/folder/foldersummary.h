#pragma once

#include "ui/folder/folderstatistics.h"

#include <QString>

namespace vexalo {

// The summary line of a folder tab (translated in the folder tab's context).
QString folderSummaryText(const FolderStatistics& s);

} // namespace vexalo
