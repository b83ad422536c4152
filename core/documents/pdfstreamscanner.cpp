/*
 * Finds text in a PDF without parsing its object structure. The scan moves over the raw bytes from
 * a "stream" keyword to the following "endstream", inflates the body when the bytes just before it
 * name the Flate filter, and passes the result to a small tokenizer. That tokenizer gathers string
 * and number operands until an operator arrives, then turns them into text, a space or a line
 * break. String bytes are decoded without looking up a font, and the limits below cut the work
 * short while keeping the text found so far.
 */
#include "core/documents/pdfstreamscanner.h"

#include "core/documents/zlibruntime.h"

#include <QStringList>
#include <algorithm>
#include <QTextCodec>
#include <QVector>

namespace vexalo {

namespace {

// Tested between tokens, so the operator that crosses the limit still adds its whole text.
constexpr int kMaxStreamText = 8388608;
constexpr qint64 kMaxPdfStreamSize = 64 * 1024 * 1024;
// Text of all streams together: each compressed stream can yield 8 Mi characters from a few KiB.
constexpr qint64 kMaxDocumentText = 64 * 1024 * 1024;
// Inflating across all streams: a few KiB of deflate data make 64 MiB, so a small file of many
// such streams would take seconds each; past these bounds the scan ends with the text found so far.
constexpr qint64 kMaxInflatedTotal = 128 * 1024 * 1024;
// Bounds the number of attempts as well, since streams that inflate to almost nothing would hardly
// move the byte total.
constexpr int kMaxInflatedStreams = 262144;

inline bool isPdfWhite(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
inline bool isDigit(char c) { return c >= '0' && c <= '9'; }
inline bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// Gives -1 for anything but a hex digit, which lets the hex string loop skip such characters.
inline int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// PDFDocEncoding where it differs from Latin-1: 0x18-0x1F and 0x80-0xA0 (0x9F is undefined).
const ushort kPdfDocLow[8] = {0x02D8, 0x02C7, 0x02C6, 0x02D9, 0x02DD, 0x02DB, 0x02DA, 0x02DC};
// Indexed by byte minus 0x80, both ends included: 0x80 gives the bullet U+2022 and 0xA0, the 33rd
// entry, the euro sign U+20AC.
const ushort kPdfDocHigh[33] = {
    0x2022, 0x2020, 0x2021, 0x2026, 0x2014, 0x2013, 0x0192, 0x2044, 0x2039, 0x203A, 0x2212,
    0x2030, 0x201E, 0x201C, 0x201D, 0x2018, 0x2019, 0x201A, 0x2122, 0xFB01, 0xFB02, 0x0141,
    0x0152, 0x0160, 0x0178, 0x017D, 0x0131, 0x0142, 0x0153, 0x0161, 0x017E, 0xFFFD, 0x20AC};

QString decodePdfDocEncoding(const QByteArray& bytes)
{
    // The buffer starts uninitialized, so the loop must write exactly one character for each byte.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char ch : bytes) {
        const auto b = static_cast<uchar>(ch);
        if (b >= 0x18 && b <= 0x1F)
            *out++ = QChar(kPdfDocLow[b - 0x18]);
        else if (b >= 0x80 && b <= 0xA0)
            *out++ = QChar(kPdfDocHigh[b - 0x80]);
        else
            *out++ = QChar(b);
    }
    return text;
}

} // namespace

QString decodePdfString(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return {};
    if (bytes.size() >= 2 && static_cast<uchar>(bytes.at(0)) == 0xFE && static_cast<uchar>(bytes.at(1)) == 0xFF) {
        // An odd last byte is dropped: FE FF 00 41 42 holds one unit, "A". The two marker bytes
        // alone give an empty text.
        const int units = (bytes.size() - 2) / 2;
        QString text(units, Qt::Uninitialized);
        const auto* p = reinterpret_cast<const uchar*>(bytes.constData()) + 2;
        for (int i = 0; i < units; ++i)
            text[i] = QChar(ushort(p[2 * i] << 8 | p[2 * i + 1]));
        return text;
    }
    const bool highBytes = std::any_of(bytes.cbegin(), bytes.cend(), [](char c) { return static_cast<uchar>(c) >= 0x80; });
    if (!highBytes)
        return QString::fromLatin1(bytes);
    QTextCodec::ConverterState state;
    const QString utf8 = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    // Both counts matter: a lone E9 at the end is an unfinished sequence rather than an invalid
    // one, and it has to fall through to be read as "é".
    if (state.invalidChars == 0 && state.remainingChars == 0)
        return utf8;
    // Not UTF-8: the PDF's own single-byte text encoding, so accented text is kept.
    return decodePdfDocEncoding(bytes);
}

// Parentheses nest, so `depth` starts at 1 for the opening one and the string ends where it
// returns to 0. An unterminated string gives the bytes read so far and returns the size of the
// input, which also ends the caller's loop.
int parsePdfLiteralString(const QByteArray& bytes, int pos, QByteArray* out)
{
    out->clear();
    const int n = bytes.size();
    const char* d = bytes.constData();
    int i = pos + 1;
    int depth = 1;
    while (i < n) {
        const char c = d[i];
        if (c == '\\') {
            ++i;
            if (i >= n)
                break;
            const char e = d[i];
            switch (e) {
            case 'n': out->append('\n'); ++i; break;
            case 'r': out->append('\r'); ++i; break;
            case 't': out->append('\t'); ++i; break;
            case 'b': out->append('\b'); ++i; break;
            case 'f': out->append('\f'); ++i; break;
            // A backslash before a line end continues the string on the next line and adds
            // nothing; CR LF counts as one line end.
            case '\r':
                ++i;
                if (i < n && d[i] == '\n')
                    ++i;
                break;
            case '\n':
                ++i;
                break;
            default:
                if (e >= '0' && e <= '7') {
                    int value = 0;
                    int digits = 0;
                    // At most three octal digits belong to the escape: \0533 is "+" (octal 53)
                    // followed by a plain "3". Values above 255 keep their low byte.
                    while (digits < 3 && i < n && d[i] >= '0' && d[i] <= '7') {
                        value = value * 8 + (d[i] - '0');
                        ++i;
                        ++digits;
                    }
                    out->append(static_cast<char>(value & 0xFF));
                } else {
                    out->append(e);  // \( \) \\ and any other escaped character stand for themselves
                    ++i;
                }
                break;
            }
            continue;
        }
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            // Only the outermost ")" is left out; inner pairs are part of the text, so (a(b)c)
            // gives a(b)c.
            if (--depth == 0)
                return i + 1;
        }
        out->append(c);
        ++i;
    }
    return n;
}

QString pdfContentText(const QByteArray& stream)
{
    QString text;
    QStringList strings;
    QVector<double> numbers;
    const int n = stream.size();
    const char* d = stream.constData();
    // Operands belong to a single operator, so both lists are emptied after each one, known or
    // not.
    const auto clear = [&] {
        strings.clear();
        numbers.clear();
    };
    const auto appendStrings = [&] {
        for (const QString& s : qAsConst(strings))
            text.append(s);
    };

    int i = 0;
    QByteArray raw;
    while (i < n && text.size() <= kMaxStreamText) {
        const char c = d[i];
        if (c == '%') {
            while (i < n && d[i] != '\n' && d[i] != '\r')
                ++i;
        } else if (isPdfWhite(c)) {
            ++i;
        } else if (c == '(') {
            i = parsePdfLiteralString(stream, i, &raw);
            strings.append(decodePdfString(raw));
        } else if (c == '<' && i + 1 < n && d[i + 1] == '<') {
            // Skips a dictionary whole, nested ones included, so that its keys and values are not
            // taken for operands or operators. One that is not closed ends the scan.
            int depth = 1;
            i += 2;
            while (i < n && depth > 0) {
                if (d[i] == '<' && i + 1 < n && d[i + 1] == '<') {
                    ++depth;
                    i += 2;
                } else if (d[i] == '>' && i + 1 < n && d[i + 1] == '>') {
                    --depth;
                    i += 2;
                } else {
                    ++i;
                }
            }
            if (depth > 0)
                break;
        } else if (c == '<') {
            raw.clear();
            int high = -1;
            ++i;
            while (i < n && d[i] != '>') {
                // Characters that are not hex digits are passed over without losing a pending high
                // digit, so <4 8> still gives the byte 0x48, "H".
                const int v = hexValue(d[i]);
                if (v >= 0) {
                    if (high < 0) {
                        high = v;
                    } else {
                        raw.append(static_cast<char>(high << 4 | v));
                        high = -1;
                    }
                }
                ++i;
            }
            if (i < n)
                ++i;
            strings.append(decodePdfString(raw));
        } else if (c == '[' || c == ']') {
            // Brackets need no state: the strings of an array simply pile up until TJ joins them.
            // [(Hel) -20 (lo)] TJ gives "Hello", and the spacing number is discarded with the
            // other operands.
            ++i;
        } else if (c == '/') {
            // Names are skipped as a unit; otherwise the F of /F1 would be read as an operator and
            // clear the operands.
            ++i;
            while (i < n && !isPdfWhite(d[i]) && d[i] != '(' && d[i] != '/' && d[i] != '<' && d[i] != '>'
                   && d[i] != '[' && d[i] != ']')
                ++i;
        } else if (c == '+' || c == '-' || c == '.' || isDigit(c)) {
            const int start = i++;
            while (i < n && (isDigit(d[i]) || d[i] == '+' || d[i] == '-' || d[i] == '.' || d[i] == 'E' || d[i] == 'e'))
                ++i;
            // A run that is not a valid number, such as 1-2, becomes 0 but still counts as an
            // operand.
            numbers.append(QByteArray::fromRawData(d + start, i - start).toDouble());
        } else if (isLetter(c)) {
            const int start = i++;
            // Operators are read as runs of letters only, so T* arrives in two steps: "T" clears
            // the operands and the "*" branch below adds the line break.
            while (i < n && isLetter(d[i]))
                ++i;
            const int length = i - start;
            const char* op = d + start;
            if (length == 2 && op[0] == 'T' && (op[1] == 'j' || op[1] == 'J')) {
                appendStrings();
            } else if (length == 2 && op[0] == 'T' && (op[1] == 'd' || op[1] == 'D')) {
                // The last operand is the vertical move: "0 -14 Td" starts a new line, while "30 0
                // Td" stays on the line and adds a space. Missing operands also give a space.
                const bool newLine = numbers.size() >= 2 && qAbs(numbers.constLast()) > 0.01;
                text.append(newLine ? QLatin1Char('\n') : QLatin1Char(' '));
            } else if (length == 2 && ((op[0] == 'T' && op[1] == 'm') || (op[0] == 'E' && op[1] == 'T'))) {
                text.append(QLatin1Char('\n'));
            }
            clear();
        } else if (c == '\'' || c == '"') {
            // Both operators show their string; the two spacing numbers that come with the double
            // quote are ignored.
            appendStrings();
            text.append(QLatin1Char('\n'));
            clear();
            ++i;
        } else if (c == '*') {
            text.append(QLatin1Char('\n'));
            clear();
            ++i;
        } else {
            clear();
            ++i;
        }
    }
    return text;
}

bool inflatePdfStream(const QByteArray& data, int windowBits, QByteArray* out)
{
    return inflatePdfStream(data, windowBits, kMaxPdfStreamSize, out);
}

// A stream that reached its end counts even when it is empty, one that stopped early only if it
// gave output.
bool inflatePdfStream(const QByteArray& data, int windowBits, qint64 maxOutput, QByteArray* out)
{
    const ZlibRuntime::Outcome outcome = ZlibRuntime::instance().inflate(data, windowBits, maxOutput, out);
    if (outcome == ZlibRuntime::Outcome::StreamEnd)
        return true;
    return outcome == ZlibRuntime::Outcome::Stopped && !out->isEmpty();
}

// Texts come in the order of the streams in the file, which need not be the page order.
QString scanPdfStreams(const QByteArray& pdf)
{
    QStringList texts;
    // Without zlib, Flate streams yield nothing, but uncompressed ones are still read.
    const bool zlib = ZlibRuntime::instance().isAvailable();
    const int n = pdf.size();
    int p = 0;
    qint64 held = 0;
    qint64 inflatedTotal = 0;
    int inflatedStreams = 0;
    while (held <= kMaxDocumentText) {
        const int keyword = pdf.indexOf("stream", p);
        if (keyword < 0)
            break;
        // The stream dictionary is not parsed; the filter name is looked for in up to 512 bytes
        // before the keyword. The window refers to the bytes of `pdf` without copying them.
        const int windowStart = qMax(0, keyword - 512);
        const QByteArray window = QByteArray::fromRawData(pdf.constData() + windowStart, keyword - windowStart);
        int start = keyword + 6;
        // CR LF has to be tested before a single CR, or the LF would become the first data byte
        // and spoil the zlib header.
        if (start + 1 < n && pdf.at(start) == '\r' && pdf.at(start + 1) == '\n')
            start += 2;
        else if (start < n && (pdf.at(start) == '\n' || pdf.at(start) == '\r'))
            start += 1;
        const int end = pdf.indexOf("endstream", start);
        if (end < 0)
            break;
        QByteArray data = QByteArray::fromRawData(pdf.constData() + start, end - start);
        if (window.contains("/FlateDecode")) {
            if (inflatedTotal >= kMaxInflatedTotal || inflatedStreams >= kMaxInflatedStreams)
                break;
            QByteArray inflated;
            if (zlib && !data.isEmpty()) {
                ++inflatedStreams;
                // The stream gets what is left of the total: after 100 MiB, at most 28 MiB instead
                // of 64.
                const qint64 bound = qMin(kMaxPdfStreamSize, kMaxInflatedTotal - inflatedTotal);
                if (!inflatePdfStream(data, 15, bound, &inflated)) {
                    // The second try reads raw deflate data, for a stream whose zlib header is
                    // missing or damaged. Leftovers of the first try are removed before it.
                    inflated.clear();
                    inflatePdfStream(data, -15, bound, &inflated);
                }
                inflatedTotal += inflated.size();
            }
            data = inflated;
        }
        if (!data.isEmpty()) {
            const QString text = pdfContentText(data);
            // Streams that only position text yield nothing but spaces and line breaks, and are
            // left out of the result.
            if (!text.trimmed().isEmpty()) {
                texts.append(text);
                held += text.size() + 1;
            }
        }
        // Steps over the 9 characters of "endstream"; otherwise the "stream" inside it would be
        // found as the next start.
        p = end + 9;
    }
    return texts.join(QLatin1Char('\n'));
}

} // namespace vexalo
