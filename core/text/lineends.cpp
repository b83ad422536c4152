/*
 * Splits line ends off a text and puts them back, so that the text in between can be LF-only. The
 * kinds live in a list whose entry i belongs to the i-th LF, so a text and its list must change
 * together. takeLineEnds builds the list and withLineEnds writes it out. After an edit,
 * carryLineEnds makes a new list by comparing old and new text, and sends only the lines between
 * the common start and the common end to the line diff.
 */
#include "core/text/lineends.h"

#include "core/diff/linediffengine.h"

#include <QStringList>

#include <algorithm>
#include <array>

namespace vexalo {

QVector<LineEnd> takeLineEnds(QString* text)
{
    QVector<LineEnd> ends;
    // data() below detaches a shared string, so a text without any CR returns before it and is not
    // copied.
    if (!text->contains(QLatin1Char('\r'))) {
        ends.fill(LineEnd::Lf, text->count(QLatin1Char('\n')));
        return ends;
    }
    // Reading and writing share one buffer. A step writes one character and reads one or two, so
    // out cannot overtake in: "a\r\nb\rc" (6 characters) becomes "a\nb\nc" (5) with the ends CrLf,
    // Cr.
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
    // Starting from the first line's kind and replacing it only on a strictly higher count lets
    // that kind win a tie: CrLf, Lf gives CrLf.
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
    if (uniform && rest == LineEnd::Lf)
        return lfText;
    // The buffer is allocated uninitialized, so its size must match what the loop writes. Only CR
    // LF adds a character. With 4 LFs, ends {Lf, CrLf} and rest CrLf, that is 1 from the list and
    // 2 beyond it; list entries past the last LF are not counted.
    const int lfs = lfText.count(QLatin1Char('\n'));
    int crlfs = int(std::count(ends.cbegin(), ends.cbegin() + std::min(lfs, int(ends.size())), LineEnd::CrLf));
    if (rest == LineEnd::CrLf)
        crlfs += std::max(0, lfs - int(ends.size()));
    QString text(lfText.size() + crlfs, Qt::Uninitialized);
    QChar* out = text.data();
    const QChar* const in = lfText.constData();
    int line = 0;
    int from = 0;
    for (int at = lfText.indexOf(QLatin1Char('\n')); at >= 0; at = lfText.indexOf(QLatin1Char('\n'), from)) {
        out = std::copy(in + from, in + at, out);
        switch (line < ends.size() ? ends[line] : rest) {
        case LineEnd::Lf: *out++ = QLatin1Char('\n'); break;
        case LineEnd::CrLf:
            *out++ = QLatin1Char('\r');
            *out++ = QLatin1Char('\n');
            break;
        case LineEnd::Cr: *out++ = QLatin1Char('\r'); break;
        }
        ++line;
        from = at + 1;
    }
    std::copy(in + from, in + lfText.size(), out);
    return text;
}

namespace {

bool atLineStart(const QString& text, int pos)
{
    return pos == 0 || text.at(pos - 1) == QLatin1Char('\n');
}

int countLfs(const QString& text, int from, int to)
{
    return int(std::count(text.constData() + from, text.constData() + to, QLatin1Char('\n')));
}

} // namespace

QVector<LineEnd> carryLineEnds(const QString& oldText, const QVector<LineEnd>& oldEnds, const QString& newText,
                               LineEnd fallback)
{
    const int newCount = newText.count(QLatin1Char('\n'));
    const bool uniform =
        std::all_of(oldEnds.cbegin(), oldEnds.cend(), [fallback](LineEnd e) { return e == fallback; });
    // When the old ends all equal fallback, the diff could not change the result. An empty list
    // counts as uniform too.
    if (uniform)
        return QVector<LineEnd>(newCount, fallback);
    QVector<LineEnd> ends(newCount, fallback);
    // The diff can also match a last line that has no LF; the bounds check drops it, as it has no
    // entry in the list.
    const auto keep = [&](int newLine, int oldLine) {
        if (newLine < newCount && oldLine < oldEnds.size())
            ends[newLine] = oldEnds[oldLine];
    };

    // Whole lines before the first difference and after the last one map one to one; only the
    // lines between go through the line diff.
    const QChar* const o = oldText.constData();
    const QChar* const n = newText.constData();
    const int shorter = std::min(oldText.size(), newText.size());
    const int common = int(std::mismatch(o, o + shorter, n).first - o);
    // The common start is cut back to a whole line: for "a\nbc\n" and "a\nbd\n", common is 3 and
    // prefix 2. The zero case stands apart because lastIndexOf takes -1 as the last character.
    const int prefix = common == 0 ? 0 : oldText.lastIndexOf(QLatin1Char('\n'), common - 1) + 1;
    const int prefixLines = countLfs(oldText, 0, prefix);
    for (int i = 0; i < prefixLines; ++i)
        keep(i, i);

    int same = 0;
    // The limit keeps the common end from overlapping the common start in the shorter text.
    const int limit = shorter - prefix;
    while (same < limit && o[oldText.size() - 1 - same] == n[newText.size() - 1 - same])
        ++same;
    int oldSuffix = oldText.size() - same;
    int newSuffix = newText.size() - same;
    // The common end must begin at a line start in both texts. Its characters are equal in both,
    // so one step past its first LF suits both; without an LF the common end becomes empty.
    if (!atLineStart(oldText, oldSuffix) || !atLineStart(newText, newSuffix)) {
        const int lf = oldText.indexOf(QLatin1Char('\n'), oldSuffix);
        const int step = lf < 0 ? same : lf + 1 - oldSuffix;
        oldSuffix += step;
        newSuffix += step;
    }
    const int oldSuffixLine = prefixLines + countLfs(oldText, prefix, oldSuffix);
    const int newSuffixLine = prefixLines + countLfs(newText, prefix, newSuffix);
    const int suffixLines = countLfs(oldText, oldSuffix, oldText.size());
    for (int i = 0; i < suffixLines; ++i)
        keep(newSuffixLine + i, oldSuffixLine + i);

    // Every part before an LF is a line with a line end; a part after the last LF of the text has none.
    QStringList oldLines = oldText.mid(prefix, oldSuffix - prefix).split(QLatin1Char('\n'));
    QStringList newLines = newText.mid(prefix, newSuffix - prefix).split(QLatin1Char('\n'));
    // Before a common end the middle part is empty or ends with an LF, so split leaves an empty
    // last item that is not a line.
    if (oldSuffix < oldText.size()) {
        oldLines.removeLast();
        newLines.removeLast();
    }
    for (const DiffHunk& hunk : LineDiffEngine().diff(oldLines, newLines)) {
        if (hunk.isChange)
            continue;
        // Hunk positions count from the start of the middle part; prefixLines turns them into line
        // numbers of the whole texts.
        for (int i = 0; i < hunk.rightEnd - hunk.rightStart; ++i)
            keep(prefixLines + hunk.rightStart + i, prefixLines + hunk.leftStart + i);
    }
    return ends;
}

} // namespace vexalo
