#pragma once

#include <QByteArray>

namespace vexalo {

// zlib loaded at run time, once per process: "libz.so.1", or the library file named by the
// environment variable VX_ZLIB_LIBRARY. Without it, only uncompressed data can be read.
class ZlibRuntime {
public:
    enum class Outcome {
        Unavailable,  // zlib is not loaded or lacks one of its four functions
        InitFailed,   // inflateInit2_ refused the window bits
        StreamEnd,    // the stream ended properly
        Stopped,      // damaged or truncated stream, or the output bound was passed
    };

    static const ZlibRuntime& instance();

    bool isAvailable() const { return m_inflateInit2 && m_inflate && m_inflateEnd && m_zlibVersion; }

    // Inflates all of `data` in 64 KiB output steps, appending to `*out`, while the output holds at
    // most `maxOutput` bytes, input remains or the last step filled its buffer, and zlib reports no
    // error. `windowBits` as inflateInit2 takes them (15 zlib header, -15 raw deflate).
    Outcome inflate(const QByteArray& data, int windowBits, qint64 maxOutput, QByteArray* out) const;

    ZlibRuntime(const ZlibRuntime&) = delete;
    ZlibRuntime& operator=(const ZlibRuntime&) = delete;

private:
    ZlibRuntime();

    using InflateInit2Fn = int (*)(void* stream, int windowBits, const char* version, int streamSize);
    using InflateFn = int (*)(void* stream, int flush);
    using InflateEndFn = int (*)(void* stream);
    using ZlibVersionFn = const char* (*)();

    InflateInit2Fn m_inflateInit2 = nullptr;
    InflateFn m_inflate = nullptr;
    InflateEndFn m_inflateEnd = nullptr;
    ZlibVersionFn m_zlibVersion = nullptr;
};

} // namespace vexalo
