#pragma once

#include "core/documents/tabledata.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vexalo {

// One sheet of an .xlsx or .xlsm workbook (sheetIndex clamped to the sheets there are).
TableData readXlsx(const QString& path, int sheetIndex);

// Rows of a worksheet part: at most 200,000 rows, 16,384 columns and 2^25 cells in all (padding
// included; the sheet ends before the row that would pass it); stored values as they stand.
TableRows parseSheet(const QByteArray& xml, const QStringList& sharedStrings);

} // namespace vexalo
