#pragma once

#include "duplicates/records.h"

#include <QJsonValue>

namespace vexalo::dupdetect {

// The JSON text of a .dupcfg file (the caller adds the byte-order mark): an indented object with
// the type tag and the six lists.
QString configToJson(const DuplicateDetectFilesConfig& config);

// Parses a configuration. A leading U+FEFF is skipped; missing or ill-typed members read as empty
// lists. False, with *out unchanged, for a null out, invalid JSON or a value that is not an object.
bool configFromJson(const QString& json, DuplicateDetectFilesConfig* out);

// The string elements of an array, in order; anything that is not an array gives an empty list.
QStringList jsonStringArray(const QJsonValue& value);

} // namespace vexalo::dupdetect
