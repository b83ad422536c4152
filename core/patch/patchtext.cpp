#include "core/patch/patchtext.h"

#include <QTextCodec>

namespace vexalo {

bool decodeUtf8Strict(const QByteArray& bytes, QString* text)
{
    static QTextCodec* const codec = QTextCodec::codecForName("UTF-8");
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    QString decoded = codec->toUnicode(bytes.constData(), bytes.size(), &state);
    if (state.invalidChars != 0 || state.remainingChars != 0)
        return false;
    *text = std::move(decoded);
    return true;
}

TextLines splitTextLines(const QString& text)
{
    TextLines result;
    if (text.isEmpty())
        return result;
    result.endsWithNewline = text.endsWith(QLatin1Char('\n'));
    result.lines = text.split(QLatin1Char('\n'), Qt::KeepEmptyParts);
    if (result.endsWithNewline)
        result.lines.removeLast();
    for (QString& line : result.lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return result;
}

bool sameLines(const QStringList& a, bool aEndsWithNewline, const QStringList& b, bool bEndsWithNewline)
{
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
