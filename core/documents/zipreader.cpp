/*
 * Finds one member of an in-memory ZIP archive and returns its bytes. The end record, sought from
 * the back, leads to the central directory; the matching entry there supplies method, size and
 * local offset, and the local header is needed only to find where the data begin. Stored data are
 * copied out, while deflated data pass through inflateRaw. A failed check gives the same empty
 * result as an empty member, so callers cannot tell the two apart.
 */
#include "core/documents/zipreader.h"

#include "core/documents/zlibruntime.h"

#include <algorithm>

namespace vexalo {

namespace {

constexpr quint32 kEndSignature = 0x06054b50;
constexpr quint32 kCentralSignature = 0x02014b50;
constexpr quint32 kLocalSignature = 0x04034b50;
constexpr qint64 kEndRecordSize = 22;
constexpr qint64 kMaxCommentSize = 65535;
constexpr qint64 kCentralEntrySize = 46;
constexpr qint64 kLocalHeaderSize = 30;
constexpr qint64 kMaxInflatedSize = 128 * 1024 * 1024;

// Little-endian fields; callers have checked that the bytes lie inside the archive.
inline quint32 read16(const uchar* p) { return quint32(p[0]) | quint32(p[1]) << 8; }
inline quint32 read32(const uchar* p)
{
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

} // namespace

QByteArray readZipMember(const QByteArray& zip, const QString& memberName)
{
    const QByteArray wanted = memberName.toUtf8();
    // Every offset and length below is 64-bit, so no field value can wrap a bounds check.
    const qint64 size = zip.size();
    const auto* bytes = reinterpret_cast<const uchar*>(zip.constData());
    if (size < kEndRecordSize)
        return {};

    qint64 end = -1;
    // A comment of up to 65535 bytes may follow the end record, so the search runs back from the
    // last place the record fits. For 100 bytes it tries 78 down to 0.
    const qint64 lowest = qMax<qint64>(0, size - kEndRecordSize - kMaxCommentSize);
    for (qint64 pos = size - kEndRecordSize; pos >= lowest; --pos) {
        if (bytes[pos] == 0x50 && read32(bytes + pos) == kEndSignature) {
            end = pos;
            break;
        }
    }
    if (end < 0)
        return {};

    const qint64 count = read16(bytes + end + 10);
    qint64 pos = read32(bytes + end + 16);
    if (count == 0 || pos >= size)
        return {};

    qint64 localOffset = -1;
    qint64 method = 0;
    qint64 compressedSize = 0;
    for (qint64 i = 0; i < count; ++i) {
        if (pos + kCentralEntrySize > size || read32(bytes + pos) != kCentralSignature)
            return {};
        const qint64 nameLength = read16(bytes + pos + 28);
        const qint64 extraLength = read16(bytes + pos + 30);
        const qint64 commentLength = read16(bytes + pos + 32);
        if (pos + kCentralEntrySize + nameLength > size)
            return {};
        if (nameLength == wanted.size()
            && std::equal(wanted.constData(), wanted.constData() + nameLength,
                          reinterpret_cast<const char*>(bytes + pos + kCentralEntrySize))) {
            method = read16(bytes + pos + 10);
            compressedSize = read32(bytes + pos + 20);
            localOffset = read32(bytes + pos + 42);
            break;
        }
        // The extra and comment lengths are not checked here; the next round's bounds test catches
        // a position past the end.
        pos += kCentralEntrySize + nameLength + extraLength + commentLength;
    }
    if (localOffset < 0)
        return {};

    if (localOffset + kLocalHeaderSize > size || read32(bytes + localOffset) != kLocalSignature)
        return {};
    // The local name and extra lengths may differ from the central ones, so the start must come
    // from here: offset 0, name 8 and extra 4 give 30 + 8 + 4 = 42.
    const qint64 dataStart = localOffset + kLocalHeaderSize + read16(bytes + localOffset + 26)
        + read16(bytes + localOffset + 28);
    if (dataStart + compressedSize > size)
        return {};

    if (method == 0)
        return zip.mid(static_cast<int>(dataStart), static_cast<int>(compressedSize));
    // fromRawData copies nothing, so zip must stay alive and unchanged during the call.
    if (method == 8)
        return inflateRaw(QByteArray::fromRawData(zip.constData() + dataStart, static_cast<int>(compressedSize)));
    return {};
}

QByteArray inflateRaw(const QByteArray& data)
{
    QByteArray out;
    if (data.isEmpty())
        return out;
    ZlibRuntime::instance().inflate(data, -15, kMaxInflatedSize, &out);
    return out;
}

} // namespace vexalo
