#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <QVector>

namespace vexalo {

using TableRows = QVector<QStringList>;

// One table file as the table reader returns it.
struct TableData {
    bool ok = false;
    QString error;          // message for the user when ok is false (may be empty then)
    QString formatName;     // "CSV", "TSV" or "Excel"
    QChar delimiter;        // delimiter of a text table; null for workbooks
    QStringList sheetNames; // workbook sheets in workbook order; empty for text tables
    int sheetIndex = 0;     // the sheet that was read (0 for text tables)
    TableRows rows;         // cell texts; rows may differ in length
};

// Drops trailing rows without a non-blank cell, then the trailing blank cells of every row.
void trimTable(TableRows& rows);

} // namespace vexalo
