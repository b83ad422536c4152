#include "core/text/lineends.h"

#include "core/diff/linediffengine.h"

#include <QStringList>

#include <algorithm>
#include <array>

namespace vexalo {

QVector<LineEnd> takeLineEnds(QString* text)
{
    QVector<LineEnd> ends;
    if (!text->contains(QLatin1Char('\r'))) {
        ends.fill(LineEnd::Lf, text->count(QLatin1Char('\n')));
        return ends;
    }
    QChar* out = text->data();
    const QChar* in = out;
    const QChar* const end = in + text->size();
    QChar* const begin = out;
    while (in != end) {
        const QChar c = *in++;
        if (c == QLatin1Char('\r')) {
            if (in != end && *in == QLatin1Char('\n')) {
                ++in;
                ends.append(LineEnd::CrLf);
            } else {
                ends.append(LineEnd::Cr);
            }
            *out++ = QLatin1Char('\n');
        } else {
            if (c == QLatin1Char('\n'))
                ends.append(LineEnd::Lf);
            *out++ = c;
        }
    }
    text->truncate(int(out - begin));
    return ends;
}

LineEnd dominantLineEnd(const QVector<LineEnd>& ends, LineEnd fallback)
{
    if (ends.isEmpty())
        return fallback;
    std::array<int, 3> count{};
    for (const LineEnd e : ends)
        ++count[size_t(e)];
    LineEnd best = ends.first();
    for (const LineEnd e : {LineEnd::Lf, LineEnd::CrLf, LineEnd::Cr}) {
        if (count[size_t(e)] > count[size_t(best)])
            best = e;
    }
    return best;
}

QString withLineEnds(const QString& lfText, const QVector<LineEnd>& ends, LineEnd rest)
{
    const bool uniform = std::all_of(ends.cbegin(), ends.cend(), [rest](LineEnd e) { return e == rest; });
    if (uniform) {
        if (rest == LineEnd::Lf)
            return lfText;
        QString text = lfText;
        if (rest == LineEnd::Cr)
            return text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
        return text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    }
    QString text;
    text.reserve(lfText.size() + ends.size());
    int line = 0;
    int from = 0;
    for (int at = lfText.indexOf(QLatin1Char('\n')); at >= 0; at = lfText.indexOf(QLatin1Char('\n'), from)) {
        text.append(lfText.constData() + from, at - from);
        switch (line < ends.size() ? ends[line] : rest) {
        case LineEnd::Lf: text.append(QLatin1Char('\n')); break;
        case LineEnd::CrLf: text.append(QLatin1String("\r\n")); break;
        case LineEnd::Cr: text.append(QLatin1Char('\r')); break;
        }
        ++line;
        from = at + 1;
    }
    text.append(lfText.constData() + from, lfText.size() - from);
    return text;
}

QVector<LineEnd> carryLineEnds(const QString& oldText, const QVector<LineEnd>& oldEnds, const QString& newText,
                               LineEnd fallback)
{
    const int newCount = newText.count(QLatin1Char('\n'));
    const bool uniform =
        std::all_of(oldEnds.cbegin(), oldEnds.cend(), [fallback](LineEnd e) { return e == fallback; });
    if (uniform)
        return QVector<LineEnd>(newCount, fallback);
    // Every part before an LF is a line with a line end; the part after the last LF has none.
    const QStringList oldLines = oldText.split(QLatin1Char('\n'));
    const QStringList newLines = newText.split(QLatin1Char('\n'));
    QVector<LineEnd> ends(newCount, fallback);
    for (const DiffHunk& hunk : LineDiffEngine().diff(oldLines, newLines)) {
        if (hunk.isChange)
            continue;
        for (int i = 0; i < hunk.rightEnd - hunk.rightStart; ++i) {
            const int from = hunk.leftStart + i;
            const int to = hunk.rightStart + i;
            if (to < newCount && from < oldEnds.size())
                ends[to] = oldEnds[from];
        }
    }
    return ends;
}

} // namespace vexalo
