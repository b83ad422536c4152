/*
 * Decodes patch text and cuts it into lines, either as decoded strings or as slices of the raw
 * bytes. Both splitters follow the same rules, so line numbers found in one form hold in the
 * other. The newline flag travels beside the lines because the split itself drops that fact, and
 * sameLines needs it.
 */
#include "core/patch/patchtext.h"

#include <QTextCodec>

#include <cstring>

namespace vexalo {

bool decodeUtf8Strict(const QByteArray& bytes, QString* text)
{
    static QTextCodec* const codec = QTextCodec::codecForName("UTF-8");
    // IgnoreHeader makes the codec pass a byte-order mark through as a character instead of
    // swallowing it. The state also collects the bad and unfinished sequences tested below.
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    QString decoded = codec->toUnicode(bytes.constData(), bytes.size(), &state);
    if (state.invalidChars != 0 || state.remainingChars != 0)
        return false;
    *text = std::move(decoded);
    return true;
}

TextLines splitTextLines(const QString& text, bool keepCarriageReturns)
{
    TextLines result;
    if (text.isEmpty())
        return result;
    result.endsWithNewline = text.endsWith(QLatin1Char('\n'));
    result.lines = text.split(QLatin1Char('\n'), Qt::KeepEmptyParts);
    // "a\n" splits into "a" and an empty piece that is no line. "\n" alone still leaves one empty
    // line.
    if (result.endsWithNewline)
        result.lines.removeLast();
    if (keepCarriageReturns)
        return result;
    for (QString& line : result.lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return result;
}

ByteTextLines splitByteLines(const QByteArray& bytes, bool keepCarriageReturns)
{
    ByteTextLines result;
    if (bytes.isEmpty())
        return result;
    const char* p = bytes.constData();
    const char* const end = p + bytes.size();
    result.endsWithNewline = end[-1] == '\n';
    result.lines.reserve(static_cast<std::size_t>(bytes.size() / 32 + 16));
    while (p < end) {
        const char* lineEnd = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        const char* next = lineEnd ? lineEnd + 1 : end;
        if (!lineEnd)
            lineEnd = end;
        // The lineEnd > p test keeps an empty line from looking at the byte before its own start.
        if (!keepCarriageReturns && lineEnd > p && lineEnd[-1] == '\r')
            --lineEnd;
        result.lines.emplace_back(p, static_cast<std::size_t>(lineEnd - p));
        p = next;
    }
    return result;
}

bool sameLines(const QStringList& a, bool aEndsWithNewline, const QStringList& b, bool bEndsWithNewline)
{
    // Two empty texts are equal whatever their flags say.
    return a == b && (a.isEmpty() || aEndsWithNewline == bEndsWithNewline);
}

bool hasLineBreak(const QString& name)
{
    for (const QChar c : name) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c.unicode() == 0)
            return true;
    }
    return false;
}

} // namespace vexalo
