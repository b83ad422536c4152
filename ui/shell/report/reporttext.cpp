#include "ui/shell/report/reporttext.h"

#include "core/diff/linediffengine.h"

#include <cmath>

namespace vexalo {

QString htmlEscape(const QString& text)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    appendHtmlEscaped(out, text);
    return out;
}

void appendHtmlEscaped(QString& out, QStringView text)
{
    const QChar* p = text.data();
    const QChar* const end = p + text.size();
    const QChar* plain = p;  // start of the characters not yet appended
    for (; p != end; ++p) {
        const char16_t c = p->unicode();
        if (c > u'>' && (c < 0x7F || c > 0x9F))
            continue;
        if (c >= u' ' && c != u'&' && c != u'<' && c != u'>' && c != u'"' && c < 0x7F)
            continue;
        if (c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f')
            continue;
        out.append(plain, int(p - plain));
        switch (c) {
        case u'&': out.append(QLatin1String("&amp;")); break;
        case u'<': out.append(QLatin1String("&lt;")); break;
        case u'>': out.append(QLatin1String("&gt;")); break;
        case u'"': out.append(QLatin1String("&quot;")); break;
        // Control characters are not allowed in HTML text: their pictures stand in for them.
        case 0x7F: out.append(QChar(0x2421)); break;
        default: out.append(c < 0x20 ? QChar(0x2400 + c) : QChar(0xFFFD)); break;
        }
        plain = p + 1;
    }
    out.append(plain, int(end - plain));
}

QString formatFileSize(quint64 bytes)
{
    constexpr quint64 kb = 1024;
    constexpr quint64 mb = 1024 * 1024;
    if (bytes < kb)
        return QStringLiteral("%1 B").arg(bytes);
    if (bytes >= mb)
        return QStringLiteral("%1 MB").arg(double(bytes) / double(mb), 0, 'f', 2);
    return QStringLiteral("%1 KB").arg(double(bytes) / double(kb), 0, 'f', 1);
}

QStringList splitReportLines(const QString& text)
{
    if (text.isEmpty())
        return QStringList{QString()};
    QStringView body(text);
    if (body.endsWith(QLatin1Char('\n')))
        body.chop(1);
    QStringList lines;
    int from = 0;
    while (true) {
        const int at = body.indexOf(QLatin1Char('\n'), from);
        QStringView line = body.mid(from, (at < 0 ? body.size() : at) - from);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        lines.append(line.toString());
        if (at < 0)
            break;
        from = at + 1;
    }
    return lines;
}

QVector<DiffHunk> reportLineDiff(const QStringList& left, const QStringList& right)
{
    LineDiffEngine engine;
    engine.algorithm = left.size() + right.size() > 4000 ? Patience : Myers;
    return engine.diff(left, right);
}

QColor blendOnWhite(const QColor& color)
{
    const QColor rgb = color.toRgb();
    const double alpha = rgb.alphaF();
    const auto channel = [alpha](int c) { return int(std::lround(c * alpha + 255.0 * (1.0 - alpha))); };
    return QColor(channel(rgb.red()), channel(rgb.green()), channel(rgb.blue()));
}

QString reportTimeText(const QDateTime& time)
{
    return time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace vexalo
