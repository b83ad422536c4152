/*
 * Computes CRC-32 values over memory, descriptors and files and formats them as text. crc32Update
 * complements the running value on entry and exit, sends the largest multiple of 16 bytes through
 * carry-less multiplication when the CPU has it and at least 64 bytes are given, and leaves the
 * rest to the table loop. Both inner routines take and return the same complemented state, so one
 * can continue after the other. descriptorCrc32Text feeds in one chunk after another, and
 * fileCrc32Text adds the opening and closing.
 */
#include "core/datasource/crc32.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <memory>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define VEXALO_CRC_CLMUL 1
#endif

namespace vexalo {
namespace {

using Table = std::array<std::array<std::uint32_t, 256>, 16>;

// t[0] is the table for a single byte; t[s][i] is the effect of byte i followed by s zero bytes,
// got by pushing t[s - 1][i] through one more zero byte. For example t[0][128] is 0xEDB88320:
// seven shifts bring 128 down to 1, and the eighth step xors the polynomial in.
constexpr Table makeTables()
{
    Table t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1u) ? (0xEDB88320u ^ (c >> 1)) : (c >> 1);
        t[0][i] = c;
    }
    for (std::size_t s = 1; s < 16; ++s)
        for (std::size_t i = 0; i < 256; ++i)
            t[s][i] = (t[s - 1][i] >> 8) ^ t[0][t[s - 1][i] & 0xFFu];
    return t;
}

// Built at compile time, so concurrent first use needs no guard.
constexpr Table kTables = makeTables();

inline std::uint32_t load32(const unsigned char* p)
{
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;  // the loops below assume little-endian order
}

// Slicing-by-16 over the running (complemented) value.
std::uint32_t updateTable(std::uint32_t c, const unsigned char* p, std::size_t n)
{
    const auto& t = kTables;
    while (n >= 16) {
        // Only the first word takes in the running value. The first of the 16 bytes has 15 bytes
        // after it and so uses t[15]; the last has none and uses t[0].
        const std::uint32_t a = load32(p) ^ c;
        const std::uint32_t b = load32(p + 4);
        const std::uint32_t d = load32(p + 8);
        const std::uint32_t e = load32(p + 12);
        c = t[15][a & 0xFF] ^ t[14][(a >> 8) & 0xFF] ^ t[13][(a >> 16) & 0xFF] ^ t[12][a >> 24]
            ^ t[11][b & 0xFF] ^ t[10][(b >> 8) & 0xFF] ^ t[9][(b >> 16) & 0xFF] ^ t[8][b >> 24]
            ^ t[7][d & 0xFF] ^ t[6][(d >> 8) & 0xFF] ^ t[5][(d >> 16) & 0xFF] ^ t[4][d >> 24]
            ^ t[3][e & 0xFF] ^ t[2][(e >> 8) & 0xFF] ^ t[1][(e >> 16) & 0xFF] ^ t[0][e >> 24];
        p += 16;
        n -= 16;
    }
    while (n--)
        c = t[0][(c ^ *p++) & 0xFF] ^ (c >> 8);
    return c;
}

#ifdef VEXALO_CRC_CLMUL
__attribute__((target("pclmul,sse4.1"))) inline __m128i loadBlock(const unsigned char* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

__attribute__((target("pclmul,sse4.1"))) inline __m128i fold128(__m128i acc, __m128i next, __m128i k)
{
    const __m128i lo = _mm_clmulepi64_si128(acc, k, 0x00);
    const __m128i hi = _mm_clmulepi64_si128(acc, k, 0x11);
    return _mm_xor_si128(_mm_xor_si128(hi, next), lo);
}

// Carry-less multiplication folding (four 128-bit lanes, then Barrett reduction).
// Needs n >= 64 and n a multiple of 16; works on the running (complemented) value.
__attribute__((target("pclmul,sse4.1")))
std::uint32_t updateClmul(std::uint32_t crc, const unsigned char* buf, std::size_t len)
{
    alignas(16) static const std::uint64_t k1k2[] = {0x0154442bd4ull, 0x01c6e41596ull};
    alignas(16) static const std::uint64_t k3k4[] = {0x01751997d0ull, 0x00ccaa009eull};
    alignas(16) static const std::uint64_t k5k0[] = {0x0163cd6124ull, 0x0000000000ull};
    alignas(16) static const std::uint64_t poly[] = {0x01db710641ull, 0x01f7011641ull};

    __m128i x0, x1, x2, x3, x4, x5, x6, x7, x8;

    x1 = loadBlock(buf);
    x2 = loadBlock(buf + 16);
    x3 = loadBlock(buf + 32);
    x4 = loadBlock(buf + 48);
    // The running value enters the lowest four bytes of the first lane, just as updateTable xors
    // it into its first word.
    x1 = _mm_xor_si128(x1, _mm_cvtsi32_si128(static_cast<int>(crc)));
    x0 = _mm_load_si128(reinterpret_cast<const __m128i*>(k1k2));
    buf += 64;
    len -= 64;

    while (len >= 64) {
        x5 = _mm_clmulepi64_si128(x1, x0, 0x00);
        x6 = _mm_clmulepi64_si128(x2, x0, 0x00);
        x7 = _mm_clmulepi64_si128(x3, x0, 0x00);
        x8 = _mm_clmulepi64_si128(x4, x0, 0x00);
        x1 = _mm_clmulepi64_si128(x1, x0, 0x11);
        x2 = _mm_clmulepi64_si128(x2, x0, 0x11);
        x3 = _mm_clmulepi64_si128(x3, x0, 0x11);
        x4 = _mm_clmulepi64_si128(x4, x0, 0x11);
        // Both halves of a lane are carried forward by 64 bytes and meet the block at that
        // distance, so the four lanes stay independent until they are merged below.
        x1 = _mm_xor_si128(_mm_xor_si128(x1, x5), loadBlock(buf));
        x2 = _mm_xor_si128(_mm_xor_si128(x2, x6), loadBlock(buf + 16));
        x3 = _mm_xor_si128(_mm_xor_si128(x3, x7), loadBlock(buf + 32));
        x4 = _mm_xor_si128(_mm_xor_si128(x4, x8), loadBlock(buf + 48));
        buf += 64;
        len -= 64;
    }

    // This pair of constants carries a value forward by 16 bytes, the distance between
    // neighbouring lanes and between the blocks that remain.
    x0 = _mm_load_si128(reinterpret_cast<const __m128i*>(k3k4));
    x1 = fold128(x1, x2, x0);
    x1 = fold128(x1, x3, x0);
    x1 = fold128(x1, x4, x0);
    while (len >= 16) {
        x1 = fold128(x1, loadBlock(buf), x0);
        buf += 16;
        len -= 16;
    }

    // From here the 128-bit remainder shrinks to 64 bits, and the step with poly brings it to the
    // 32 bits taken from element 1.
    x2 = _mm_clmulepi64_si128(x1, x0, 0x10);
    x3 = _mm_setr_epi32(~0, 0, ~0, 0);
    x1 = _mm_srli_si128(x1, 8);
    x1 = _mm_xor_si128(x1, x2);

    x0 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(k5k0));
    x2 = _mm_srli_si128(x1, 4);
    x1 = _mm_and_si128(x1, x3);
    x1 = _mm_clmulepi64_si128(x1, x0, 0x00);
    x1 = _mm_xor_si128(x1, x2);

    x0 = _mm_load_si128(reinterpret_cast<const __m128i*>(poly));
    x2 = _mm_and_si128(x1, x3);
    x2 = _mm_clmulepi64_si128(x2, x0, 0x10);
    x2 = _mm_and_si128(x2, x3);
    x2 = _mm_clmulepi64_si128(x2, x0, 0x00);
    x1 = _mm_xor_si128(x1, x2);
    return static_cast<std::uint32_t>(_mm_extract_epi32(x1, 1));
}

const bool kHaveClmul = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
#endif

} // namespace

std::uint32_t crc32Update(std::uint32_t crc, const void* data, std::size_t length)
{
    auto p = static_cast<const unsigned char*>(data);
    std::uint32_t c = ~crc;
#ifdef VEXALO_CRC_CLMUL
    if (kHaveClmul && length >= 64) {
        // For a length of 100 the folding takes 96 bytes and the table loop the last 4.
        const std::size_t bulk = length & ~static_cast<std::size_t>(15);
        c = updateClmul(c, p, bulk);
        p += bulk;
        length -= bulk;
    }
#endif
    c = updateTable(c, p, length);
    return ~c;
}

QString crc32Text(std::uint32_t crc)
{
    // For example 0x1A2B becomes 00001A2B.
    return QStringLiteral("%1").arg(crc, 8, 16, QLatin1Char('0')).toUpper();
}

QString fileCrc32Text(const QString& absolutePath)
{
    const int fd = ::open(QFile::encodeName(absolutePath).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return QString();
    const QString text = descriptorCrc32Text(fd);
    ::close(fd);
    return text;
}

// A file without content yields 00000000, which callers can tell from the empty text of a read
// error.
QString descriptorCrc32Text(int fd)
{
    constexpr std::size_t kChunk = 1024 * 1024;
    // One buffer per thread: hashes are taken on many threads at once.
    thread_local std::unique_ptr<char[]> buffer(new char[kChunk]);
    std::uint32_t crc = 0;
    for (;;) {
        const ssize_t n = ::read(fd, buffer.get(), kChunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return QString();
        if (n == 0)
            break;
        crc = crc32Update(crc, buffer.get(), static_cast<std::size_t>(n));
    }
    return crc32Text(crc);
}

} // namespace vexalo
