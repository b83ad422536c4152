#pragma once

#include "core/diff/bytelines.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vexalo {

// The lines of a text as patches see them: split on "\n", one trailing "\r" cut off every line.
// An empty text has no lines.
struct TextLines {
    QStringList lines;
    bool endsWithNewline = false;  // the text ends with "\n"
};

// Decodes strict UTF-8, keeping a leading byte-order mark as U+FEFF. False (and *text untouched)
// when the bytes are not valid UTF-8, including a sequence cut off at the end.
bool decodeUtf8Strict(const QByteArray& bytes, QString* text);

// With keepCarriageReturns the lines keep a "\r" before their "\n", as git compares them.
TextLines splitTextLines(const QString& text, bool keepCarriageReturns = false);

// The lines of a byte text, split as splitTextLines splits the decoded text; the slices point into
// bytes, which must outlive them.
struct ByteTextLines {
    ByteLines lines;
    bool endsWithNewline = false;  // the text ends with "\n"
};
ByteTextLines splitByteLines(const QByteArray& bytes, bool keepCarriageReturns = false);

// Same lines, and the same final line end where there is a last line to end.
bool sameLines(const QStringList& a, bool aEndsWithNewline, const QStringList& b, bool bEndsWithNewline);
inline bool sameLines(const TextLines& a, const TextLines& b)
{
    return sameLines(a.lines, a.endsWithNewline, b.lines, b.endsWithNewline);
}

// True when a file or path name holds a character that would break a patch line (line feed,
// carriage return or NUL).
bool hasLineBreak(const QString& name);

} // namespace vexalo
