#pragma once

#include <QString>

namespace vexalo::dupdetect {

// Natural order: runs of decimal digits compare by value when both fit a 64-bit integer ('007'
// equals '7'), every other run by UTF-16 code units, case-sensitively. A null string compares
// equal to anything.
int naturalCompare(const QString& a, const QString& b);

} // namespace vexalo::dupdetect
