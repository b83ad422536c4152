/*
 * Parses the hunks of a unified diff and applies them to a file's lines in either direction.
 * parseHunks collects headers and bodies; applyHunks copies the lines between hunks and replaces
 * each hunk's span with the hunk's own lines. It does not compare context with the source, so the
 * hunks must belong to that source and come in ascending order. splitLines and joinLines convert
 * between text and lines while keeping track of the final line end.
 */
#include "ui/patch/diffviewhunks.h"

#include <QRegularExpression>

#include <algorithm>

namespace vexalo {

bool parseHunkHeader(const QString& line, int* oldStart, int* oldCount, int* newStart, int* newCount)
{
    static const QRegularExpression header(QStringLiteral("^@@ -(\\d+)(?:,(\\d+))? \\+(\\d+)(?:,(\\d+))? @@"));
    const QRegularExpressionMatch m = header.match(line);
    if (!m.hasMatch())
        return false;
    // A missing count means 1, so "@@ -5 +7 @@" reads as 5,1 and 7,1. A number too large for int
    // gives -1, which rejects the header before any output is written.
    const auto number = [&m](int group, int missing) {
        const QStringRef text = m.capturedRef(group);
        if (text.isEmpty())
            return missing;
        bool ok = false;
        const int value = text.toInt(&ok);
        return ok ? value : -1;
    };
    const int values[4] = {number(1, 1), number(2, 1), number(3, 1), number(4, 1)};
    if (std::any_of(std::begin(values), std::end(values), [](int v) { return v < 0; }))
        return false;
    if (oldStart)
        *oldStart = values[0];
    if (oldCount)
        *oldCount = values[1];
    if (newStart)
        *newStart = values[2];
    if (newCount)
        *newCount = values[3];
    return true;
}

QVector<DiffViewHunk> parseHunks(const QStringList& lines)
{
    QVector<DiffViewHunk> hunks;
    // Body lines the header still promises on each side. Once both reach 0, following text such as
    // the next file's "--- " line is not taken for a removal.
    int oldLeft = 0;
    int newLeft = 0;
    bool afterBody = false;
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1String("@@"))) {
            DiffViewHunk hunk;
            afterBody = false;
            if (parseHunkHeader(line, &hunk.oldStart, &hunk.oldCount, &hunk.newStart, &hunk.newCount)) {
                hunks << hunk;
                oldLeft = hunk.oldCount;
                newLeft = hunk.newCount;
            }
            continue;
        }
        if (hunks.isEmpty())
            continue;
        DiffViewHunk& hunk = hunks.last();
        // Tested before the counters, because the marker can follow a hunk's last line, when both
        // are already 0. afterBody ties it to the line directly before it.
        if (line.startsWith(QLatin1Char('\\'))) {
            if (afterBody)
                hunk.lines.last().noNewline = true;
            afterBody = false;
            continue;
        }
        if (oldLeft == 0 && newLeft == 0) {
            afterBody = false;
            continue;
        }
        // An empty line counts as a blank context line whose leading space was lost.
        const QChar kind = line.isEmpty() ? QLatin1Char(' ') : line.at(0);
        if (kind != QLatin1Char(' ') && kind != QLatin1Char('+') && kind != QLatin1Char('-')) {
            afterBody = false;
            continue;
        }
        if (kind != QLatin1Char('+'))
            oldLeft = std::max(0, oldLeft - 1);
        if (kind != QLatin1Char('-'))
            newLeft = std::max(0, newLeft - 1);
        hunk.lines << DiffViewLine{kind, line.mid(1)};
        afterBody = true;
    }
    return hunks;
}

PatchedLines applyHunks(const PatchedLines& source, const QVector<DiffViewHunk>& hunks, HunkDirection direction)
{
    const bool forward = direction == HunkDirection::Forward;
    const QChar taken = forward ? QLatin1Char('+') : QLatin1Char('-');
    const QStringList& in = source.lines;
    const int n = in.size();
    PatchedLines out;
    out.finalNewline = source.finalNewline;
    int i = 0;
    for (const DiffViewHunk& hunk : hunks) {
        const int start = forward ? hunk.oldStart : hunk.newStart;
        const int count = forward ? hunk.oldCount : hunk.newCount;
        // 0-based index of the first replaced line. With count 0 the header names the line before
        // the insertion: "-5,0" gives 5, "-5,2" gives 4. The bounds prevent stepping back over
        // copied lines or past the end.
        const int d = std::max(i, std::min(n, count == 0 ? start : start - 1));
        for (int k = i; k < d; ++k)
            out.lines << in.at(k);
        const DiffViewLine* last = nullptr;
        for (const DiffViewLine& line : hunk.lines) {
            if (line.kind == QLatin1Char(' ') || line.kind == taken) {
                out.lines << line.text;
                last = &line;
            }
        }
        i = std::min(n, d + count);
        // A hunk reaching the end of the source decides the final line end by its last written
        // line.
        if (i == n)
            out.finalNewline = last ? !last->noNewline : true;
        else
            out.finalNewline = source.finalNewline;
    }
    for (int k = i; k < n; ++k)
        out.lines << in.at(k);
    return out;
}

QStringList applyHunksForward(const QStringList& lines, const QVector<DiffViewHunk>& hunks)
{
    return applyHunks(PatchedLines{lines, true}, hunks, HunkDirection::Forward).lines;
}

QStringList applyHunksReverse(const QStringList& lines, const QVector<DiffViewHunk>& hunks)
{
    return applyHunks(PatchedLines{lines, true}, hunks, HunkDirection::Reverse).lines;
}

PatchedLines splitLines(const QString& text)
{
    PatchedLines out;
    if (text.isEmpty())
        return out;
    // "a\nb\n" splits into "a", "b" and "", and the empty last part is dropped.
    out.lines = text.split(QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        out.lines.removeLast();
    else
        out.finalNewline = false;
    return out;
}

QString joinLines(const PatchedLines& lines)
{
    QString text = lines.lines.join(QLatin1Char('\n'));
    if (!lines.lines.isEmpty() && lines.finalNewline)
        text += QLatin1Char('\n');
    return text;
}

} // namespace vexalo
