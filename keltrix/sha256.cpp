/*
 * Computes SHA-256 digests from bytes that arrive in pieces. add compresses full 64-byte blocks as
 * they come and keeps the rest, at most 63 bytes, in m_buffer; finish pads that rest, compresses
 * it and writes the chaining words out big-endian. Compression goes through the pointer m_blocks,
 * so the portable and the hardware version must give identical results. finish leaves the padded
 * state behind, which is why reset has to come before the next message.
 */
#include "keltrix/sha256.h"

#include <cstring>

namespace keltrix {

namespace {

const std::uint32_t kInitial[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                   0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

const std::uint32_t kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// n must lie between 1 and 31, because shifting a 32-bit value by 32 is undefined; the calls here
// use 2 to 25.
inline std::uint32_t rotr(std::uint32_t x, int n)
{
    return (x >> n) | (x << (32 - n));
}

// Builds the value from single bytes, so neither the host's byte order nor alignment matters: 61
// 62 63 80 gives 0x61626380.
inline std::uint32_t loadBigEndian(const unsigned char* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

} // namespace

const std::uint32_t* sha256RoundConstants()
{
    return kRound;
}

void sha256BlocksPortable(std::uint32_t state[8], const unsigned char* data, std::size_t count)
{
    for (; count > 0; --count, data += 64) {
        std::uint32_t w[64];
        for (int t = 0; t < 16; ++t)
            w[t] = loadBigEndian(data + 4 * t);
        // Each word depends on those 2, 7, 15 and 16 places back, so the loop must run upwards:
        // w[16] uses w[14], w[9], w[1] and w[0].
        for (int t = 16; t < 64; ++t) {
            const std::uint32_t s0 = rotr(w[t - 15], 7) ^ rotr(w[t - 15], 18) ^ (w[t - 15] >> 3);
            const std::uint32_t s1 = rotr(w[t - 2], 17) ^ rotr(w[t - 2], 19) ^ (w[t - 2] >> 10);
            w[t] = w[t - 16] + s0 + w[t - 7] + s1;
        }
        std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
        std::uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
        for (int t = 0; t < 64; ++t) {
            const std::uint32_t t1 = h + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + kRound[t] + w[t];
            const std::uint32_t t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
            // The moves start at h so that each word takes its neighbour's old value; in another
            // order a new value would be copied along.
            h = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        // state still holds the words from before this block; adding to them chains the blocks
        // together. Sums wrap modulo 2^32.
        state[0] += a;
        state[1] += b;
        state[2] += c;
        state[3] += d;
        state[4] += e;
        state[5] += f;
        state[6] += g;
        state[7] += h;
    }
}

Sha256Blocks sha256FastestBlocks()
{
    static const Sha256Blocks chosen = sha256HardwareAvailable() ? sha256BlocksHardware : sha256BlocksPortable;
    return chosen;
}

Sha256::Sha256(Sha256Blocks blocks)
    : m_blocks(blocks)
{
    reset();
}

void Sha256::reset()
{
    m_compressed = 0;
    m_waiting = 0;
    std::memcpy(m_state, kInitial, sizeof(m_state));
}

void Sha256::add(const void* data, std::size_t size)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    // Leftover bytes go first to keep the message in order. With 10 bytes waiting, adding 100
    // takes 54 to fill the buffer, compresses it, and leaves 46 waiting.
    if (m_waiting > 0) {
        const std::size_t take = size < 64 - m_waiting ? size : 64 - m_waiting;
        std::memcpy(m_buffer + m_waiting, bytes, take);
        m_waiting += take;
        bytes += take;
        size -= take;
        if (m_waiting < 64)
            return;
        m_blocks(m_state, m_buffer, 1);
        m_compressed += 64;
        m_waiting = 0;
    }
    const std::size_t whole = size / 64;
    if (whole > 0) {
        m_blocks(m_state, bytes, whole);
        m_compressed += 64 * static_cast<std::uint64_t>(whole);
        bytes += 64 * whole;
        size -= 64 * whole;
    }
    if (size > 0) {
        std::memcpy(m_buffer, bytes, size);
        m_waiting = size;
    }
}

void Sha256::finish(unsigned char digest[32])
{
    // The length covers the message in bits without its padding, so "abc" gives 24.
    const std::uint64_t bits = (m_compressed + m_waiting) * 8;
    unsigned char tail[128] = {};
    std::memcpy(tail, m_buffer, m_waiting);
    tail[m_waiting] = 0x80;
    // One block suffices up to 55 waiting bytes: the 0x80 marker then sits at index 55 and the
    // length fills 56 to 63. With 56 the marker would land in the length field, so a second block
    // is used.
    const std::size_t length = m_waiting < 56 ? 64 : 128;
    for (int i = 0; i < 8; ++i)
        tail[length - 1 - i] = static_cast<unsigned char>(bits >> (8 * i));
    m_blocks(m_state, tail, length / 64);
    for (int i = 0; i < 8; ++i) {
        digest[4 * i] = static_cast<unsigned char>(m_state[i] >> 24);
        digest[4 * i + 1] = static_cast<unsigned char>(m_state[i] >> 16);
        digest[4 * i + 2] = static_cast<unsigned char>(m_state[i] >> 8);
        digest[4 * i + 3] = static_cast<unsigned char>(m_state[i]);
    }
}

std::string Sha256::finishHex()
{
    static const char digits[] = "0123456789abcdef";
    unsigned char digest[32];
    finish(digest);
    std::string out(64, '0');
    for (int i = 0; i < 32; ++i) {
        out[2 * i] = digits[digest[i] >> 4];
        out[2 * i + 1] = digits[digest[i] & 15];
    }
    return out;
}

} // namespace keltrix
