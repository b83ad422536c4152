#pragma once

#include <QString>

namespace vexalo::dupdetect {

// The suffix of the file name of path: what follows its last dot, as QFileInfo::suffix reports it,
// found without touching the disk.
QString fileNameSuffix(const QString& path);

// A text or image file that duplicate detection reads, judged by the suffix alone.
bool isUsableKind(const QString& path);

// What may be handed to the desktop to open. The desktop runs programs and follows shortcuts, so
// only existing files of a kind that is plainly a document qualify.
// An existing file of a usable kind.
bool isOpenableEntry(const QString& path);
// An existing file with an image suffix of duplicate detection or one Qt's image readers take.
bool isOpenableImage(const QString& path);

} // namespace vexalo::dupdetect
