#pragma once

#include "core/documents/tabledata.h"

#include <QByteArray>
#include <QChar>
#include <QString>

namespace vexalo {

// Text of a delimited table file with LF line ends. Decodes a UTF-8 or UTF-16 byte-order mark,
// else UTF-8, else (invalid UTF-8 without zero bytes) GB18030. False when the file cannot be opened.
bool readTableText(const QString& path, QString* text);
QString decodeTableText(const QByteArray& bytes);

// Comma, tab, semicolon or vertical bar: the one whose count per line is the most consistent over
// the first 30 lines of the first 200,000 characters; comma when none occurs.
QChar detectDelimiter(const QString& text);

// Rows of a delimited text: double quotes anywhere start a quoted part, in which a doubled quote
// is one quote and the delimiter and LF are cell text.
TableRows parseDelimited(const QString& text, QChar delimiter);

} // namespace vexalo
