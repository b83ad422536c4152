#pragma once

#include <QString>
#include <QStringList>

class QTextCodec;

namespace vexalo {

// The name that asks for detection instead of a fixed encoding.
QString automaticEncodingName();  // "自动"

// The encodings a user can choose, in the order the encoding boxes offer them, detection first:
// "自动", "UTF-8", "UTF-8 BOM", "GB18030", "GBK", "Big5", "UTF-16LE", "UTF-16BE", "Latin-1".
QStringList encodingChoices();

// True for an empty name (after trimming) or "自动".
bool isAutomaticEncoding(const QString& name);

// The codec of an encoding name (trimmed, case-insensitive): "Latin-1" is ISO-8859-1, "UTF-8 BOM"
// is UTF-8, "GBK" falls back to GB18030 where Qt lacks it, any other name is looked up in Qt.
// Null for the automatic choice and for names Qt does not know.
QTextCodec* codecForEncodingName(const QString& name);

// The name as the encoding boxes spell it when it is one of theirs (case ignored), else the name
// trimmed.
QString canonicalEncodingName(const QString& name);

} // namespace vexalo
