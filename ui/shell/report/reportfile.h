#pragma once

#include <QDateTime>
#include <QString>

namespace vexalo {

// A file's text for the folder report, or an empty text and a note saying why it is not shown:
// unreadable, larger than 512 KiB, or binary. Valid UTF-8 is read as UTF-8, anything else as
// GB18030.
QString readReportFileText(const QString& path, QString& note);

// The name proposed for a report made at time: "vexalo-report-yyyyMMdd-HHmmss.html".
QString proposedReportName(const QDateTime& time);
// The chosen name with ".html" appended unless it ends in ".html" or ".htm" (any case).
QString reportFileName(const QString& chosen);

// Writes the page as UTF-8 with a byte-order mark, replacing the file at path only once all of it
// is written: on failure an older file of that name is left as it was. False with *error set on
// failure.
bool writeReportFile(const QString& path, const QString& html, QString* error = nullptr);

} // namespace vexalo
