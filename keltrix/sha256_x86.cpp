// SHA-256 compression on the CPU's SHA extensions (x86), used where the CPU reports them.
#include "keltrix/sha256.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace keltrix {

#if defined(__x86_64__) || defined(__i386__)

// __get_cpuid returns 0 when the CPU lacks the requested leaf, and the answer is then false. All
// three features are needed: the byte shuffle uses SSSE3, the blends SSE4.1, the round and
// schedule instructions SHA.
bool sha256HardwareAvailable()
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d))
        return false;
    const bool ssse3 = (c & (1u << 9)) != 0;
    const bool sse41 = (c & (1u << 19)) != 0;
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d))
        return false;
    const bool sha = (b & (1u << 29)) != 0;
    return ssse3 && sse41 && sha;
}

__attribute__((target("sha,sse4.1,ssse3"))) void sha256BlocksHardware(std::uint32_t state[8],
                                                                        const unsigned char* data, std::size_t count)
{
    const std::uint32_t* k = sha256RoundConstants();
    // Reverses the bytes within each 32-bit word, since message words are big-endian and x86 loads
    // are little-endian.
    const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
    // The instructions keep the words as ABEF and CDGH.
    __m128i cdab = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0xB1);
    // Until the blend below, this variable holds E, F, G, H from the highest lane down. abef has
    // to be formed first, because the blend overwrites E and F.
    __m128i cdgh = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4)), 0x1B);
    __m128i abef = _mm_alignr_epi8(cdab, cdgh, 8);
    cdgh = _mm_blend_epi16(cdgh, cdab, 0xF0);

    for (; count > 0; --count, data += 64) {
        const __m128i abefSaved = abef;
        const __m128i cdghSaved = cdgh;
        __m128i w[4];
        for (int i = 0; i < 4; ++i)
            w[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * i)), byteSwap);
#pragma GCC unroll 16
        for (int g = 0; g < 16; ++g) {
            const __m128i message =
                _mm_add_epi32(w[g & 3], _mm_loadu_si128(reinterpret_cast<const __m128i*>(k + 4 * g)));
            // Each instruction does two rounds with the lower two message words and yields the new
            // ABEF, while the old ABEF serves as the new CDGH. Two such swaps per pass make the
            // names fit again.
            cdgh = _mm_sha256rnds2_epu32(cdgh, abef, message);
            abef = _mm_sha256rnds2_epu32(abef, cdgh, _mm_shuffle_epi32(message, 0x0E));
            // Twelve passes extend the 16 loaded words to 64; the last four only consume them. At
            // g = 0, w[0] turns from words 0 to 3 into words 16 to 19.
            if (g < 12) {
                // The next four schedule words, from the four groups before them.
                __m128i next = _mm_sha256msg1_epu32(w[g & 3], w[(g + 1) & 3]);
                // Adds the words seven places back: at g = 0 these are words 9 to 12, which
                // straddle w[2] and w[3].
                next = _mm_add_epi32(next, _mm_alignr_epi8(w[(g + 3) & 3], w[(g + 2) & 3], 4));
                w[g & 3] = _mm_sha256msg2_epu32(next, w[(g + 3) & 3]);
            }
        }
        abef = _mm_add_epi32(abef, abefSaved);
        cdgh = _mm_add_epi32(cdgh, cdghSaved);
    }

    // Undoes the reordering from the start, so state ends in the order A to H that the portable
    // version uses.
    const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
    const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_blend_epi16(feba, dchg, 0xF0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), _mm_alignr_epi8(dchg, feba, 8));
}

#else

bool sha256HardwareAvailable()
{
    return false;
}

void sha256BlocksHardware(std::uint32_t state[8], const unsigned char* data, std::size_t count)
{
    sha256BlocksPortable(state, data, count);
}

#endif

} // namespace keltrix
