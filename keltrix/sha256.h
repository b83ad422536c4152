#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace keltrix {

// The 64 round constants.
const std::uint32_t* sha256RoundConstants();

// Compresses count whole 64-byte blocks into the eight chaining words.
using Sha256Blocks = void (*)(std::uint32_t state[8], const unsigned char* data, std::size_t count);

void sha256BlocksPortable(std::uint32_t state[8], const unsigned char* data, std::size_t count);
// The CPU's SHA extensions; call only where sha256HardwareAvailable() holds.
void sha256BlocksHardware(std::uint32_t state[8], const unsigned char* data, std::size_t count);
bool sha256HardwareAvailable();
// The fastest compression this CPU runs, chosen once.
Sha256Blocks sha256FastestBlocks();

// SHA-256 of FIPS 180-4 over bytes added in pieces of any size.
class Sha256
{
public:
    explicit Sha256(Sha256Blocks blocks = sha256FastestBlocks());
    void reset();
    void add(const void* data, std::size_t size);
    // Pads, compresses and writes the digest; reset before reuse.
    void finish(unsigned char digest[32]);
    // The digest as 64 lower-case hexadecimal digits.
    std::string finishHex();

private:
    Sha256Blocks m_blocks;
    std::uint64_t m_compressed;  // bytes compressed so far, a multiple of 64
    unsigned char m_buffer[64];
    std::size_t m_waiting;
    std::uint32_t m_state[8];
};

} // namespace keltrix
