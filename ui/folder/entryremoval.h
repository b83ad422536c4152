#pragma once

#include "core/datasource/datasource.h"
#include "core/types/fileentry.h"

#include <QVector>

namespace vexalo {

// Removes each entry through source (a directory with everything in it; a link as the link,
// never what it leads to), in order; a failing removal does not stop the rest. Returns how many
// are still there afterwards.
int removeEntries(const QVector<FileEntry>& entries, DataSource& source);

} // namespace vexalo
