/*
 * Times how long it takes to decode, save and encode one generated text of 100,000 lines in
 * several encodings and line ends. The decode cases build their bytes once and share one timed
 * loop, so they differ only in input and options. The save cases decode and edit the text before
 * the loop, then time choosing the format together with writing the file. The encode case turns a
 * text that is already in memory into Latin-1.
 */
#include "bench/benchtext.h"
#include "core/text/textcodec.h"
#include "core/text/textsave.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTextCodec>

using namespace vexalo;

namespace {

// A 100,000-line file of about 6 MB of UTF-8, with the given line end after every line.
QString sampleText(const char* lineEnd)
{
    // join puts the end between lines only, so the last line needs its own.
    return benchtext::seededLines(100000, 17).join(QLatin1String(lineEnd)) + QLatin1String(lineEnd);
}

// codec must be a name Qt knows, as codecForName gives null for others.
QByteArray sampleBytes(const char* codec, const char* lineEnd)
{
    return QTextCodec::codecForName(codec)->fromUnicode(sampleText(lineEnd));
}

void runDecode(benchmark::State& state, const QByteArray& bytes, const DecodeOptions& options)
{
    for (auto _ : state) {
        const DecodedText decoded = decodeText(bytes, options);
        benchmark::DoNotOptimize(decoded.text.size());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
    state.counters["MB"] = bytes.size() / 1e6;
}

void BM_Decode_Utf8_100kLines(benchmark::State& state)
{
    // The static keeps the bytes between calls, since the library may call this function several
    // times while it settles the iteration count.
    static const QByteArray bytes = sampleBytes("UTF-8", "\n");
    runDecode(state, bytes, DecodeOptions());
}

void BM_Decode_Utf8Crlf_100kLines(benchmark::State& state)
{
    static const QByteArray bytes = sampleBytes("UTF-8", "\r\n");
    runDecode(state, bytes, DecodeOptions());
}

// Detection tries UTF-8 first, then falls back: the whole path of a GB18030 file.
void BM_Decode_Gb18030Detected_100kLines(benchmark::State& state)
{
    static const QByteArray bytes = sampleBytes("GB18030", "\n");
    runDecode(state, bytes, DecodeOptions());
}

void BM_Decode_Gb18030Chosen_100kLines(benchmark::State& state)
{
    // The same bytes as in the detected case, so the gap between the two times is the cost of
    // detection.
    static const QByteArray bytes = sampleBytes("GB18030", "\n");
    DecodeOptions options;
    options.encoding = QStringLiteral("GB18030");
    runDecode(state, bytes, options);
}

// Edit one line in the middle, then save: the format for the edit plus the atomic write.
void runSaveAfterEdit(benchmark::State& state, const char* codec, const char* lineEnd, bool mixed)
{
    QByteArray bytes = sampleBytes(codec, lineEnd);
    // The first byte gives way to LF and CRLF, so the text opens with two empty lines ended
    // differently and grows by two bytes.
    if (mixed)
        bytes.replace(0, 1, "\n\r\n");  // two different line ends at the top
    DecodeOptions options;
    options.encoding = QLatin1String(codec);
    const DecodedText decoded = decodeText(bytes, options);
    QStringList lines = decoded.text.split(QLatin1Char('\n'));
    lines[50000] = QStringLiteral("    edited = 修改(50000);");
    const QString edited = lines.join(QLatin1Char('\n'));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("saved.txt"));
    for (auto _ : state) {
        // The path stays the same, so the first save creates the file and later ones replace it.
        const SaveTextResult saved = saveText(path, edited, formatForEdit(decoded.format, decoded.text, edited));
        if (!saved.ok)
            state.SkipWithError(qPrintable(saved.errorText));
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_SaveAfterOneEdit_Utf8Lf(benchmark::State& state)
{
    runSaveAfterEdit(state, "UTF-8", "\n", false);
}

void BM_SaveAfterOneEdit_Utf8Crlf(benchmark::State& state)
{
    runSaveAfterEdit(state, "UTF-8", "\r\n", false);
}

// Mixed line ends: the line diff maps the unchanged lines to keep their ends.
void BM_SaveAfterOneEdit_Utf8MixedEnds(benchmark::State& state)
{
    runSaveAfterEdit(state, "UTF-8", "\r\n", true);
}

void BM_SaveAfterOneEdit_Gb18030Crlf(benchmark::State& state)
{
    runSaveAfterEdit(state, "GB18030", "\r\n", false);
}

void BM_Encode_Latin1Check_100kLines(benchmark::State& state)
{
    // Every character above 0x7F becomes é, which Latin-1 can hold, so the text stays encodable
    // without being plain ASCII.
    static const QString text = QString(sampleText("\n")).replace(QRegularExpression(QStringLiteral("[^\\x00-\\x7f]")), QStringLiteral("é"));
    TextFormat format;
    format.encoding = QStringLiteral("Latin-1");
    for (auto _ : state) {
        const EncodedText encoded = encodeText(text, format);
        benchmark::DoNotOptimize(encoded.bytes.size());
    }
}

} // namespace

BENCHMARK(BM_Decode_Utf8_100kLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decode_Utf8Crlf_100kLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decode_Gb18030Detected_100kLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decode_Gb18030Chosen_100kLines)->Unit(benchmark::kMillisecond);
// Without UseRealTime the rate is computed from CPU time, so waiting for the disk shows in the
// wall time column but not in the bytes per second.
BENCHMARK(BM_SaveAfterOneEdit_Utf8Lf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveAfterOneEdit_Utf8Crlf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveAfterOneEdit_Utf8MixedEnds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveAfterOneEdit_Gb18030Crlf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Encode_Latin1Check_100kLines)->Unit(benchmark::kMillisecond);
