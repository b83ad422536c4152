#pragma once

#include "core/documents/tabledata.h"

#include <QString>

namespace vexalo {

// Reads a table file: .xlsx and .xlsm as workbooks (sheetIndex chooses the sheet), everything else
// as delimited text (a non-empty delimiterOverride forces its first character as the delimiter).
TableData readTableFile(const QString& path, int sheetIndex, const QString& delimiterOverride);

// True for the suffixes csv, tsv, tab, xlsx and xlsm (case ignored).
bool isTableFile(const QString& path);

// Filter for a table open dialog.
QString tableFileFilter();

} // namespace vexalo
