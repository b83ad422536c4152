#pragma once

#include "core/text/textformat.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vexalo {

// How decodeText picks the encoding.
struct DecodeOptions {
    // An encoding name (see encodingnames.h), or empty / "自动" to detect: a byte-order mark
    // (EF BB BF UTF-8, FF FE UTF-16LE, FE FF UTF-16BE), else valid UTF-8, else the fallback.
    QString encoding;
    // Detection of bytes that are not valid UTF-8: the first of these that Qt knows; UTF-8 when none.
    QStringList fallbacks{QStringLiteral("GB18030")};
    // Detection: bytes holding a NUL are taken as UTF-8 even when they are not valid UTF-8.
    bool nulMeansUtf8 = false;
};

// Decodes bytes. Never fails: what cannot be decoded exactly is replaced, and format.lossyByte
// tells where re-encoding first differs from the bytes. A byte-order mark of the chosen encoding
// goes into format.bom, not into the text; line ends go into format.lineEnds.
DecodedText decodeText(const QByteArray& bytes, const DecodeOptions& options = DecodeOptions());

// The bytes of an LF-only text in format (its byte-order mark, then the text with the line ends
// of format.lineEnds, the dominant one beyond them), or the first character it cannot write.
struct EncodedText {
    QByteArray bytes;       // written with a replacement for unwritable characters
    int unwritableAt = -1;  // index in the text of the first character decoding the bytes does not give back
    int line = -1;          // and its line and column, 0-based
    int column = -1;

    bool ok() const { return unwritableAt < 0; }
};
EncodedText encodeText(const QString& text, const TextFormat& format);

// The format for newText, an edit of oldText that format describes: same encoding and mark, the
// line ends of unchanged lines kept, new lines with the dominant one.
TextFormat formatForEdit(const TextFormat& format, const QString& oldText, const QString& newText);

} // namespace vexalo
