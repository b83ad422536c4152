#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace vexalo {

// Standard reflected CRC-32 (polynomial 0xEDB88320), as zlib and ZIP compute it.
// crc32Update continues a running value: start with 0, feed chunks in order.
std::uint32_t crc32Update(std::uint32_t crc, const void* data, std::size_t length);
inline std::uint32_t crc32(const QByteArray& data)
{
    return crc32Update(0, data.constData(), static_cast<std::size_t>(data.size()));
}

// 8 upper-case hexadecimal digits, zero-padded.
QString crc32Text(std::uint32_t crc);

// CRC-32 text of a file streamed in 1 MiB chunks; empty when it cannot be opened or read.
QString fileCrc32Text(const QString& absolutePath);
// The same for a file open for reading, from its current offset.
QString descriptorCrc32Text(int fd);

} // namespace vexalo
