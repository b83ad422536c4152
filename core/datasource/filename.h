#pragma once

#include <QByteArray>
#include <QString>

namespace vexalo {

// File names are the bytes the file system holds. They are shown decoded as UTF-8; a byte that is
// not part of a valid UTF-8 sequence becomes the lone surrogate U+DC80 + byte (U+DC80..U+DCFF),
// so that every name decodes to a distinct text and encodes back to its own bytes.
QString decodeFileName(const char* bytes, int length);
inline QString decodeFileName(const QByteArray& bytes)
{
    return decodeFileName(bytes.constData(), bytes.size());
}
// The bytes of a decoded name or path: UTF-8, with U+DC80..U+DCFF turned back into single bytes.
QByteArray encodeFileName(const QString& name);

// Whether a decoded name holds only characters that UTF-8 can carry, that is no kept byte.
bool isUtf8FileName(const QString& name);

} // namespace vexalo
