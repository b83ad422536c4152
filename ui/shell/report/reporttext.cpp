/*
 * Turns raw values into report text: escaped HTML, sizes, times, lines and opaque colours, plus
 * the line diff run on split lines. The functions keep no state, so they can be called in any
 * order. LocalTimeTexts is the exception: it remembers zone offsets between calls, so one object
 * should serve a whole report, and sharing it between threads would need a lock.
 */
#include "ui/shell/report/reporttext.h"

#include "core/diff/linediffengine.h"

#include <cmath>

namespace vexalo {

QString htmlEscape(const QString& text)
{
    QString out;
    // Room for an eighth more than the input, so text with few escapes is built without growing
    // the buffer.
    out.reserve(text.size() + text.size() / 8);
    appendHtmlEscaped(out, text);
    return out;
}

// Copies unchanged stretches in one go and breaks them only at a character that needs replacing.
// text must not view out's own buffer, since appending may reallocate it.
void appendHtmlEscaped(QString& out, QStringView text)
{
    const QChar* p = text.data();
    const QChar* const end = p + text.size();
    const QChar* plain = p;  // start of the characters not yet appended
    for (; p != end; ++p) {
        const char16_t c = p->unicode();
        // Letters and CJK text pass on this first test; what is left is ASCII up to ">" and the
        // range 0x7F to 0x9F.
        if (c > u'>' && (c < 0x7F || c > 0x9F))
            continue;
        if (c >= u' ' && c != u'&' && c != u'<' && c != u'>' && c != u'"' && c < 0x7F)
            continue;
        if (c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f')
            continue;
        // Flushes the stretch before the special character: for "a<b" this appends "a", then the
        // switch adds "&lt;", and "b" follows after the loop.
        out.append(plain, int(p - plain));
        switch (c) {
        case u'&': out.append(QLatin1String("&amp;")); break;
        case u'<': out.append(QLatin1String("&lt;")); break;
        case u'>': out.append(QLatin1String("&gt;")); break;
        case u'"': out.append(QLatin1String("&quot;")); break;
        // Control characters are not allowed in HTML text: their pictures stand in for them.
        case 0x7F: out.append(QChar(0x2421)); break;
        // Pictures sit at 0x2400 plus the code, so 0x01 becomes U+2401.
        default: out.append(c < 0x20 ? QChar(0x2400 + c) : QChar(0xFFFD)); break;
        }
        plain = p + 1;
    }
    out.append(plain, int(end - plain));
}

// Megabytes are the largest unit, so 3 GiB reads "3072.00 MB".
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

// "a\r\nb\n" gives "a" and "b"; "a\n\n" gives "a" and an empty line, because just one final line
// feed is dropped.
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

// With alpha 0.2 a channel of 0 becomes 204 and one of 255 stays 255.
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

namespace {

// C++ division truncates toward zero, so one is taken off when there is a remainder and the signs
// differ: -1 by 1000 gives -1, not 0. Times before 1970 depend on this.
qint64 floorDiv(qint64 a, qint64 b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Digits are collected last first and then written backwards, padded with zeros: 7 at width 2
// gives "07". value must not be negative.
void appendDigits(QString& out, int value, int width)
{
    char buffer[12];
    int n = 0;
    do {
        buffer[n++] = char('0' + value % 10);
        value /= 10;
    } while (value > 0);
    for (int i = n; i < width; ++i)
        out += QLatin1Char('0');
    while (n > 0)
        out += QLatin1Char(buffer[--n]);
}

} // namespace

QString LocalTimeTexts::text(qint64 ms)
{
    constexpr qint64 quarter = 15 * 60 * 1000;
    const qint64 bucket = floorDiv(ms, quarter);
    int offset = 0;
    const auto known = m_offsets.constFind(bucket);
    if (known != m_offsets.cend()) {
        offset = known.value();
    } else {
        offset = QDateTime::fromMSecsSinceEpoch(ms).offsetFromUtc();
        if (!m_mixed.contains(bucket)) {
            // The quarter's first and last millisecond are compared. Equal offsets are stored for
            // the whole quarter; otherwise it goes into m_mixed, so later calls skip this check
            // and look up just the instant itself.
            const int first = QDateTime::fromMSecsSinceEpoch(bucket * quarter).offsetFromUtc();
            const int last = QDateTime::fromMSecsSinceEpoch(bucket * quarter + quarter - 1).offsetFromUtc();
            if (first == last)
                m_offsets.insert(bucket, first);
            else
                m_mixed.insert(bucket);
        }
    }
    const qint64 local = floorDiv(ms, 1000) + offset;
    const qint64 days = floorDiv(local, 86400);
    // Floored days keep this within 0 to 86399: ms -1 at offset 0 gives day -1 and second 86399,
    // which is 1969-12-31 23:59:59.
    const int seconds = int(local - days * 86400);
    const QDate date = QDate(1970, 1, 1).addDays(days);
    // Years that do not fit four unsigned digits are left to Qt, as appendDigits cannot write
    // them.
    if (date.year() < 0 || date.year() > 9999)
        return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    QString out;
    out.reserve(19);
    appendDigits(out, date.year(), 4);
    out += QLatin1Char('-');
    appendDigits(out, date.month(), 2);
    out += QLatin1Char('-');
    appendDigits(out, date.day(), 2);
    out += QLatin1Char(' ');
    appendDigits(out, seconds / 3600, 2);
    out += QLatin1Char(':');
    appendDigits(out, seconds / 60 % 60, 2);
    out += QLatin1Char(':');
    appendDigits(out, seconds % 60, 2);
    return out;
}

} // namespace vexalo
