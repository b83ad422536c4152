#pragma once

#include <QString>
#include <QStringList>

namespace vexalo::dupdetect {

// Splits at every UTF-16 unit that occurs in separators (case-sensitive) and drops empty parts.
QStringList splitAny(const QString& text, const QString& separators);

} // namespace vexalo::dupdetect
