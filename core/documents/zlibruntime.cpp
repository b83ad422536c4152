#include "core/documents/zlibruntime.h"

#include <QLibrary>

// Only the types and constants of zlib's header are used; the functions come from the library
// loaded at run time, so nothing here links against zlib.
#include <zlib.h>

namespace vexalo {

namespace {
constexpr int kChunk = 64 * 1024;
}

const ZlibRuntime& ZlibRuntime::instance()
{
    static const ZlibRuntime runtime;  // thread-safe one-time initialisation
    return runtime;
}

ZlibRuntime::ZlibRuntime()
{
    const QString override = qEnvironmentVariable("VX_ZLIB_LIBRARY");
    QLibrary lib(override.isEmpty() ? QStringLiteral("libz.so.1") : override);
    lib.setLoadHints(QLibrary::PreventUnloadHint);
    if (!lib.load())
        return;
    // Stays loaded until the process ends (the QLibrary object may go, the hint keeps it mapped).
    m_inflateInit2 = reinterpret_cast<InflateInit2Fn>(lib.resolve("inflateInit2_"));
    m_inflate = reinterpret_cast<InflateFn>(lib.resolve("inflate"));
    m_inflateEnd = reinterpret_cast<InflateEndFn>(lib.resolve("inflateEnd"));
    m_zlibVersion = reinterpret_cast<ZlibVersionFn>(lib.resolve("zlibVersion"));
}

ZlibRuntime::Outcome ZlibRuntime::inflate(const QByteArray& data, int windowBits, qint64 maxOutput,
                                          QByteArray* out) const
{
    if (!isAvailable())
        return Outcome::Unavailable;

    z_stream stream{};
    if (m_inflateInit2(&stream, windowBits, m_zlibVersion(), static_cast<int>(sizeof(z_stream))) != Z_OK)
        return Outcome::InitFailed;

    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = static_cast<uInt>(data.size());

    int ret = Z_OK;
    bool filled = false;
    do {
        // Each step writes straight into the tail of the result.
        const int before = out->size();
        out->resize(before + kChunk);
        stream.next_out = reinterpret_cast<Bytef*>(out->data() + before);
        stream.avail_out = kChunk;
        ret = m_inflate(&stream, Z_NO_FLUSH);
        const int produced = kChunk - static_cast<int>(stream.avail_out);
        out->resize(before + produced);
        filled = stream.avail_out == 0;
    } while (out->size() <= maxOutput && (stream.avail_in > 0 || filled) && ret == Z_OK);

    m_inflateEnd(&stream);
    return ret == Z_STREAM_END ? Outcome::StreamEnd : Outcome::Stopped;
}

} // namespace vexalo
