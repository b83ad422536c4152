#pragma once

#include <QByteArray>
#include <QString>

namespace vexalo::dupdetect {

// Decodes file contents, the first rule that matches deciding: a UTF-8, UTF-32LE, UTF-32BE,
// UTF-16LE or UTF-16BE byte-order mark (tested in that order, so FF FE 00 00 is UTF-32LE); else
// UTF-8 when the bytes are valid and complete UTF-8; else GB18030 (the local 8-bit encoding where
// that codec is missing). No byte-order mark is left at the start of the result.
QString decodeText(const QByteArray& bytes);

// decodeText of the whole file; an empty string when it cannot be opened.
QString readTextFile(const QString& path);

// Writes UTF-8 with a byte-order mark, replacing the file atomically: false (and the old file
// kept, or no file at all) when the folder is missing or any write fails.
bool writeTextFile(const QString& path, const QString& text);

} // namespace vexalo::dupdetect
