#pragma once

#include "core/documents/tabledata.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vexalo {

// One sheet of an .xlsx or .xlsm workbook (sheetIndex clamped to the sheets there are).
TableData readXlsx(const QString& path, int sheetIndex);

// Rows of a worksheet part: at most 200,000 rows, 16,384 columns and 2^25 cells in all (padding
// included; the sheet ends before the row that would pass it); stored values as they stand. A cell
// without a reference takes the column after the previous cell of its row. XML that is cut off or
// malformed before those bounds end the reading gives no rows and the reader's fault in *error.
TableRows parseSheet(const QByteArray& xml, const QStringList& sharedStrings, QString* error = nullptr);

} // namespace vexalo
