/*
 * Translates between raw name bytes and QString without loss. Decoding passes runs of valid UTF-8
 * to Qt and maps a byte outside such a run to one surrogate; encoding looks for these surrogates
 * and converts the stretches between them. Both directions have a shortcut for pure ASCII.
 */
#include "core/datasource/filename.h"

namespace vexalo {
namespace {

constexpr ushort kKeptByteBase = 0xDC00;  // + byte, for bytes 0x80..0xFF

// Length of the valid UTF-8 sequence at p (at most `left` bytes), 0 when it is not one: no overlong
// forms, no surrogates, nothing above U+10FFFF.
int sequenceLength(const unsigned char* p, int left)
{
    const unsigned char c = p[0];
    int n;
    // Range of the second byte, narrowed for the lead bytes where the full range would let in an
    // overlong form (0xE0, 0xF0), a surrogate (0xED) or a value past U+10FFFF (0xF4).
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0)
            lo = 0xA0;
        else if (c == 0xED)
            hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0)
            lo = 0x90;
        else if (c == 0xF4)
            hi = 0x8F;
    } else {
        return 0;
    }
    // The length is tested first, so that p[1] is not read beyond the end.
    if (left < n || p[1] < lo || p[1] > hi)
        return 0;
    for (int i = 2; i < n; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
    }
    return n;
}

// The end of the run of valid UTF-8 that starts at `from`.
int validUpTo(const unsigned char* p, int from, int length)
{
    int i = from;
    while (i < length) {
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        const int n = sequenceLength(p + i, length - i);
        if (n == 0)
            break;
        i += n;
    }
    return i;
}

} // namespace

QString decodeFileName(const char* bytes, int length)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    int i = 0;
    while (i < length && p[i] < 0x80)
        ++i;
    if (i == length)
        return QString::fromLatin1(bytes, length);
    // A valid name goes to Qt's decoder whole.
    if (validUpTo(p, i, length) == length)
        return QString::fromUtf8(bytes, length);
    QString out = QString::fromLatin1(bytes, i);
    while (i < length) {
        const int start = i;
        i = validUpTo(p, i, length);
        out += QString::fromUtf8(bytes + start, i - start);
        if (i < length) {
            // The bytes 61 E9 62 give a, U+DCE9, b: E9 announces three bytes, but only two are
            // left.
            out += QChar(ushort(kKeptByteBase + p[i]));
            ++i;
        }
    }
    return out;
}

QByteArray encodeFileName(const QString& name)
{
    const ushort* u = name.utf16();
    const int n = name.size();
    int i = 0;
    while (i < n && u[i] < 0x80)
        ++i;
    if (i == n)
        return name.toLatin1();
    QByteArray out;
    // Three bytes per UTF-16 unit is the worst case; a surrogate pair takes four for its two
    // units.
    out.reserve(n * 3);
    out.append(name.left(i).toLatin1());
    while (i < n) {
        int start = i;
        // A unit in this range after a high surrogate is half of a real character and must reach
        // toUtf8 with it: U+10080 is D800 DC80.
        while (i < n && !(u[i] >= 0xDC80 && u[i] <= 0xDCFF && (i == 0 || !QChar::isHighSurrogate(u[i - 1]))))
            ++i;
        if (i > start)
            out.append(QStringView(name).mid(start, i - start).toUtf8());
        if (i < n) {
            out.append(char(u[i] - kKeptByteBase));
            ++i;
        }
    }
    return out;
}

bool isUtf8FileName(const QString& name)
{
    const ushort* u = name.utf16();
    const int n = name.size();
    for (int i = 0; i < n; ++i) {
        if (QChar::isHighSurrogate(u[i])) {
            if (i + 1 < n && QChar::isLowSurrogate(u[i + 1])) {
                ++i;
                continue;
            }
            return false;
        }
        if (QChar::isLowSurrogate(u[i]))
            return false;
    }
    return true;
}

} // namespace vexalo
