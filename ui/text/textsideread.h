#pragma once

#include "core/text/textformat.h"

#include <QByteArray>
#include <QSet>
#include <QString>

namespace vexalo {

// Files larger than this are not opened as text.
constexpr qint64 MaxTextFileBytes = qint64(256) * 1024 * 1024;

// One side's file as the text page reads it.
struct TextSideRead {
    enum class State { Loaded, Missing, Unreadable, TooLarge };
    State state = State::Loaded;
    QString text;       // LF only; empty unless Loaded
    TextFormat format;  // encoding, mark and line ends found
    qint64 size = 0;    // bytes of the file (TooLarge)
};

// Decoding as the text page does it: a byte-order mark, else valid UTF-8 (or bytes with a NUL),
// else GB18030, else Latin-1; or the chosen encoding ("UTF-8 BOM" reads as UTF-8).
DecodedText decodePageText(const QByteArray& bytes, const QString& choice);

// Reads path with decodePageText; a missing file, a file (or folder) that cannot be read and a
// file above MaxTextFileBytes come back with their state and no text.
TextSideRead readTextSide(const QString& path, const QString& choice);

// 0-based numbers of the lines that ended with CR or CR LF in the file of format.
QSet<int> crLineNumbers(const TextFormat& format);

} // namespace vexalo
