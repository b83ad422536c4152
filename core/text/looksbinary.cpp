#include "core/text/looksbinary.h"

#include <QtAlgorithms>
#include <QtGlobal>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace vexalo {

namespace {

// The bytes that count towards the binary rule: 0x01-0x08 and 0x0E-0x1F.
inline bool isControlByte(unsigned char c)
{
    return (c >= 0x01 && c <= 0x08) || (c >= 0x0E && c <= 0x1F);
}

// Length of the well-formed UTF-8 sequence that starts with the byte p[0] >= 0x80, or 0 when there
// is none: no overlong forms, no surrogates, nothing above U+10FFFF, nothing cut off at end.
int utf8SequenceLength(const unsigned char* p, const unsigned char* end)
{
    const unsigned char c = p[0];
    int length;
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xBF;
    if (c < 0xC2) {
        return 0;
    } else if (c < 0xE0) {
        length = 2;
    } else if (c < 0xF0) {
        length = 3;
        if (c == 0xE0)
            secondLow = 0xA0;
        else if (c == 0xED)
            secondHigh = 0x9F;
    } else if (c < 0xF5) {
        length = 4;
        if (c == 0xF0)
            secondLow = 0x90;
        else if (c == 0xF4)
            secondHigh = 0x8F;
    } else {
        return 0;
    }
    if (end - p < length || p[1] < secondLow || p[1] > secondHigh)
        return 0;
    for (int i = 2; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
    }
    return length;
}

struct ByteScan {
    bool nul = false;
    bool utf8 = true;
    qsizetype control = 0;
};

// One pass over the bytes for the binary rule and, with Validate, UTF-8 well-formedness. Stops at the
// first NUL byte, and at the first ill-formed sequence when validating. Runs of 16 ASCII bytes are
// judged at once.
template <bool Validate>
ByteScan scanBytes(const QByteArray& bytes)
{
    ByteScan scan;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    const unsigned char* end = p + size;
    qsizetype i = 0;
    while (i < size) {
#ifdef __SSE2__
        const __m128i below = _mm_set1_epi8(0x20);
        const __m128i tab = _mm_set1_epi8(0x08);
        const __m128i afterCr = _mm_set1_epi8(0x0E);
        while (size - i >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            const int high = _mm_movemask_epi8(v);
            if (Validate && high != 0)
                break;
            if (_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128())) != 0) {
                scan.nul = true;
                return scan;
            }
            // Signed compares: bytes from 0x80 on are negative, and masked out by high.
            const __m128i low = _mm_cmplt_epi8(v, below);
            const __m128i space = _mm_and_si128(_mm_cmpgt_epi8(v, tab), _mm_cmplt_epi8(v, afterCr));
            const int control = _mm_movemask_epi8(_mm_andnot_si128(space, low)) & ~high;
            if (control != 0)  // rare in text
                scan.control += qPopulationCount(static_cast<quint32>(control));
            i += 16;
        }
        if (i >= size)
            break;
#endif
        const unsigned char c = p[i];
        if (c < 0x80) {
            if (c == 0) {
                scan.nul = true;
                return scan;
            }
            scan.control += isControlByte(c) ? 1 : 0;
            ++i;
        } else if (Validate) {
            const int length = utf8SequenceLength(p + i, end);
            if (length == 0) {
                scan.utf8 = false;
                return scan;
            }
            i += length;
        } else {
            ++i;
        }
    }
    return scan;
}

bool binaryRule(const ByteScan& scan, qsizetype size)
{
    return scan.nul || scan.control * 10 > size;
}

} // namespace

bool looksBinary(const QByteArray& bytes)
{
    return binaryRule(scanBytes<false>(bytes), bytes.size());
}

bool isUtf8Text(const QByteArray& bytes)
{
    const ByteScan scan = scanBytes<true>(bytes);
    return scan.utf8 && !binaryRule(scan, bytes.size());
}

} // namespace vexalo
