#pragma once

#include <QString>

namespace vexalo {

// How this system's file names compare: by case on Linux, without case on Windows.
Qt::CaseSensitivity pathCaseSensitivity();

// Two paths name the same place: equal after QDir::cleanPath, under pathCaseSensitivity().
bool samePath(const QString& a, const QString& b);

} // namespace vexalo
