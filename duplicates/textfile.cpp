/*
 * Converts between file bytes and QString: reading picks an encoding from the byte-order mark or,
 * without one, from whether the bytes decode as UTF-8, and writing produces UTF-8 with a mark.
 */
#include "duplicates/textfile.h"

#include "core/datasource/wholefile.h"

#include <QTextCodec>

namespace vexalo::dupdetect {
namespace {

bool startsWith(const QByteArray& bytes, const char* mark, int size)
{
    // The size is passed because some marks contain zero bytes, where a C string comparison would
    // stop early.
    return bytes.size() >= size && std::equal(mark, mark + size, bytes.constData());
}

QString decodeWith(const char* codecName, const QByteArray& bytes, int skip)
{
    QTextCodec* codec = QTextCodec::codecForName(codecName);
    return codec->toUnicode(bytes.constData() + skip, bytes.size() - skip);
}

} // namespace

QString decodeText(const QByteArray& bytes)
{
    if (startsWith(bytes, "\xEF\xBB\xBF", 3))
        return decodeWith("UTF-8", bytes, 3);
    if (startsWith(bytes, "\xFF\xFE\x00\x00", 4))
        return decodeWith("UTF-32LE", bytes, 4);
    if (startsWith(bytes, "\x00\x00\xFE\xFF", 4))
        return decodeWith("UTF-32BE", bytes, 4);
    if (startsWith(bytes, "\xFF\xFE", 2))
        return decodeWith("UTF-16LE", bytes, 2);
    if (startsWith(bytes, "\xFE\xFF", 2))
        return decodeWith("UTF-16BE", bytes, 2);

    QTextCodec::ConverterState state;
    const QString utf8 = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    // remainingChars catches a multi-byte character cut off at the end of the data, which
    // invalidChars alone need not report.
    if (state.invalidChars == 0 && state.remainingChars == 0)
        return utf8;
    if (QTextCodec* gb = QTextCodec::codecForName("GB18030"))
        return gb->toUnicode(bytes);
    return QString::fromLocal8Bit(bytes);
}

QString readTextFile(const QString& path)
{
    // Only regular files are read: opening a fifo (or a link to one) would wait for a writer.
    QByteArray bytes;
    // A failed read gives the same empty string as an empty file.
    if (!readWholeFile(path, &bytes))
        return QString();
    return decodeText(bytes);
}

bool writeTextFile(const QString& path, const QString& text)
{
    // The mark makes decodeText take its first branch on reading back, so the encoding is not
    // inferred from the content.
    return writeFileAtomically(path, QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8());
}

} // namespace vexalo::dupdetect
