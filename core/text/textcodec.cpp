/*
 * Turns file bytes into LF-only text plus a TextFormat, and that pair back into bytes. decodeText
 * picks an encoding, sets a byte-order mark aside, decodes, notes the first byte that re-encoding
 * would not give back, and only then takes the line ends out. encodeText goes the other way and
 * reports the first character that would not survive. An edit between the two goes through
 * formatForEdit, because the line ends of a format belong to its text by index.
 */
#include "core/text/textcodec.h"

#include "core/text/encodingnames.h"

#include <QTextCodec>

#include <algorithm>

namespace vexalo {
namespace {

// IANA MIBenum values as mibEnum() returns them; they identify a codec whatever alias it was
// looked up by.
constexpr int utf8Mib = 106;
constexpr int gb18030Mib = 114;
constexpr int utf16BeMib = 1013;
constexpr int utf16LeMib = 1014;

QTextCodec* utf8Codec()
{
    static QTextCodec* const codec = QTextCodec::codecForName("UTF-8");
    return codec;
}

// The byte-order mark an encoding is written with; empty for encodings without one.
QByteArray bomOf(const QString& encoding)
{
    // The comparison is exact, so callers pass the canonical spelling.
    if (encoding == QLatin1String("UTF-8"))
        return QByteArrayLiteral("\xEF\xBB\xBF");
    if (encoding == QLatin1String("UTF-16LE"))
        return QByteArrayLiteral("\xFF\xFE");
    if (encoding == QLatin1String("UTF-16BE"))
        return QByteArrayLiteral("\xFE\xFF");
    return QByteArray();
}

bool startsWith(const QByteArray& bytes, const QByteArray& prefix)
{
    // QByteArray::startsWith is true for an empty prefix; without this test an encoding that has
    // no mark would seem to match.
    return !prefix.isEmpty() && bytes.startsWith(prefix);
}

// Index of the first byte where b differs from data[0, size); -1 when they are equal.
qint64 firstDifference(const char* data, qint64 size, const QByteArray& b)
{
    const qint64 common = std::min<qint64>(size, b.size());
    const auto at = std::mismatch(data, data + common, b.constData());
    if (at.first != data + common)
        return at.first - data;
    // When one side is the start of the other, they differ where the shorter ends: 5 bytes against
    // a matching 3 give 3.
    return size == b.size() ? -1 : common;
}

QString decodeWith(QTextCodec* codec, const char* data, int size, QTextCodec::ConverterState* state)
{
    return codec->toUnicode(data, size, state);
}

QByteArray encodeWith(QTextCodec* codec, const QString& text, int* invalid = nullptr)
{
    // Without IgnoreHeader Qt's UTF-16 codecs would write a byte-order mark of their own, in
    // addition to format.bom.
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    QByteArray bytes = codec->fromUnicode(text.constData(), text.size(), &state);
    if (invalid)
        *invalid = state.invalidChars + state.remainingChars;
    return bytes;
}

// The index of the first lone surrogate, which UTF-8 cannot write; -1 when there is none.
int firstLoneSurrogate(const QString& text)
{
    const QChar* const begin = text.constData();
    const QChar* const end = begin + text.size();
    for (const QChar* p = begin; p != end; ++p) {
        if (!p->isSurrogate())
            continue;
        if (p->isHighSurrogate() && p + 1 != end && (p + 1)->isLowSurrogate()) {
            ++p;
            continue;
        }
        return int(p - begin);
    }
    return -1;
}

// The index in the LF-only text of index k of the same text written with CR LF ends.
int lfIndex(const QString& written, int k)
{
    // Each CR LF before k takes one character more than its LF: in "a\r\nb" the b is at 3, and 3 -
    // 1 gives 2, its index in "a\nb". A lone CR stands for one LF and shifts nothing.
    int extra = 0;
    for (int p = written.indexOf(QLatin1Char('\r')); p >= 0 && p + 1 < k; p = written.indexOf(QLatin1Char('\r'), p + 1)) {
        if (written.at(p + 1) == QLatin1Char('\n'))
            ++extra;
    }
    return k - extra;
}

} // namespace

DecodedText decodeText(const QByteArray& bytes, const DecodeOptions& options)
{
    DecodedText result;
    TextFormat& format = result.format;
    QString name;
    int skip = 0;
    QTextCodec* codec = nullptr;
    QString text;
    bool known = false;  // text already decoded and checked

    if (isAutomaticEncoding(options.encoding)) {
        for (const char* bomName : {"UTF-8", "UTF-16LE", "UTF-16BE"}) {
            if (startsWith(bytes, bomOf(QLatin1String(bomName)))) {
                name = QLatin1String(bomName);
                break;
            }
        }
        // Without a mark UTF-8 is tried first, and a valid result is kept. Otherwise the first
        // fallback with a codec replaces the name, and the text is decoded again below.
        if (name.isEmpty()) {
            QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
            text = decodeWith(utf8Codec(), bytes.constData(), bytes.size(), &state);
            name = QStringLiteral("UTF-8");
            known = state.invalidChars == 0 && state.remainingChars == 0;
            if (!known && !(options.nulMeansUtf8 && bytes.contains('\0'))) {
                for (const QString& fallback : options.fallbacks) {
                    if (codecForEncodingName(fallback)) {
                        name = canonicalEncodingName(fallback);
                        text.clear();
                        break;
                    }
                }
            }
            // Here the UTF-8 text stays despite its replacements. For the bytes 61 FF 62 the FF
            // comes back as EF BF BD, so lossyByte is 1.
            if (!known && name == QLatin1String("UTF-8"))
                format.lossyByte = firstDifference(bytes.constData(), bytes.size(), encodeWith(utf8Codec(), text));
            known = known || name == QLatin1String("UTF-8");
        } else {
            skip = bomOf(name).size();
        }
    } else {
        name = canonicalEncodingName(options.encoding);
        if (name == QLatin1String("UTF-8 BOM"))
            name = QStringLiteral("UTF-8");
        // An unknown name becomes UTF-8, so format.encoding names the encoding really used and the
        // lookup below has a codec to find.
        if (!codecForEncodingName(name))
            name = QStringLiteral("UTF-8");
        if (startsWith(bytes, bomOf(name)))
            skip = bomOf(name).size();
    }

    format.encoding = name;
    format.bom = bytes.left(skip);
    if (!known) {
        codec = codecForEncodingName(name);
        const char* data = bytes.constData() + skip;
        const int size = bytes.size() - skip;
        QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
        text = decodeWith(codec, data, size, &state);
        // For UTF-8, zero counts prove that the bytes can be given back. For other codecs they do
        // not, so the text is encoded again and compared.
        const bool valid = codec->mibEnum() == utf8Mib && state.invalidChars == 0 && state.remainingChars == 0;
        if (!valid) {
            const qint64 at = firstDifference(data, size, encodeWith(codec, text));
            // The offset counts from the start of the file: a difference at 4 behind a 3-byte mark
            // gives 7.
            format.lossyByte = at < 0 ? -1 : at + skip;
        }
    }
    // This has to follow the comparisons above, which need the original CRs to reproduce the
    // bytes.
    format.lineEnds = takeLineEnds(&text);
    format.dominantLineEnd = dominantLineEnd(format.lineEnds);
    result.text = std::move(text);
    return result;
}

EncodedText encodeText(const QString& text, const TextFormat& format)
{
    EncodedText result;
    QTextCodec* codec = codecForEncodingName(format.encoding);
    if (!codec)
        codec = utf8Codec();
    const QString written = withLineEnds(text, format.lineEnds, format.dominantLineEnd);
    int invalid = 0;
    const QByteArray body = encodeWith(codec, written, &invalid);
    result.bytes.reserve(format.bom.size() + body.size());
    result.bytes.append(format.bom);
    result.bytes.append(body);

    int at = -1;
    const int mib = codec->mibEnum();
    // The surrogate scans run on text itself, so their index needs no mapping through lfIndex.
    if (mib == utf8Mib) {
        // UTF-8 writes every character but a lone surrogate, which the state counts (one at the
        // very end as pending).
        if (invalid > 0)
            at = firstLoneSurrogate(text);
    } else if (mib == gb18030Mib) {
        // GB18030 maps all of Unicode too, and drops lone surrogates without counting them.
        at = firstLoneSurrogate(text);
    } else if (mib != utf16BeMib && mib != utf16LeMib) {  // UTF-16 gives back whatever it is given
        // Other codecs are checked by decoding the bytes again: Latin-1 writes "中" as "?", which
        // differs from written at that place.
        QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
        const QString back = decodeWith(codec, body.constData(), body.size(), &state);
        const int common = std::min(back.size(), written.size());
        const auto diff = std::mismatch(written.constData(), written.constData() + common, back.constData());
        int k = int(diff.first - written.constData());
        if (k == common && back.size() == written.size())
            k = -1;
        // If back is longer than written, k lies one past the end, hence the min.
        if (k >= 0)
            at = lfIndex(written, std::min(k, written.size() - 1));
    }
    if (at >= 0) {
        result.unwritableAt = at;
        result.line = text.leftRef(at).count(QLatin1Char('\n'));
        // For "ab\ncd" and at 4, the LF before is at 2, so the column is 4 - 3 = 1. Index 0 is
        // handled apart because lastIndexOf would take -1 as the last character.
        result.column = at - (at == 0 ? 0 : text.lastIndexOf(QLatin1Char('\n'), at - 1) + 1);
    }
    return result;
}

TextFormat formatForEdit(const TextFormat& format, const QString& oldText, const QString& newText)
{
    TextFormat edited = format;
    // oldText must be the very text that format describes. lossyByte is copied along, so a lossy
    // decode still stops saveText after an edit.
    edited.lineEnds = carryLineEnds(oldText, format.lineEnds, newText, format.dominantLineEnd);
    return edited;
}

} // namespace vexalo
