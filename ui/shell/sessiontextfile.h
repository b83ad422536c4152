#pragma once

#include <QString>

namespace vexalo {

// Writes text (LF line ends) as UTF-8 without a byte-order mark, in text mode (the platform's line
// ends), through a temporary file renamed over path: the old file stays whole when a write fails.
bool writeUtf8TextFile(const QString& path, const QString& text);

} // namespace vexalo
