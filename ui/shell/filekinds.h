#pragma once

#include <QString>

namespace vexalo {

// A patch file by its suffix (diff, patch or dif, any case).
bool isPatchFile(const QString& path);

// The first 8192 bytes hold a zero byte, or more than a tenth of them are control bytes (1 to 8
// and 14 to 31). A file that cannot be read, an empty file and a folder are not binary.
bool isBinaryFile(const QString& path);

} // namespace vexalo
