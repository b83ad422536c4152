#pragma once

#include <QString>

#include <functional>

namespace vexalo {

// Whether an existing file may be written (QFileInfo::isWritable), through a probe tests can replace.
bool isFileWritable(const QString& path);

// Replaces the probe; an empty function puts the file system's answer back.
void setFileWritabilityProbe(std::function<bool(const QString&)> probe);

} // namespace vexalo
