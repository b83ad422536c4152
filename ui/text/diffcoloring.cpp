/*
 * Turns the hunks of a diff into line colours, changed character ranges and insertion marks for
 * two panes. computeDiffColoring goes through the hunks twice: first to count paired lines, which
 * decides whether character ranges are made at all, then to fill the result. Hunk bounds are
 * half-open, counted from 0. whitespaceKeys stands apart and prepares lines for a comparison.
 */
#include "ui/text/diffcoloring.h"

#include "core/diff/changedmiddle.h"
#include "core/foldercompare/commentrules.h"
#include "ui/text/commentline.h"

#include <algorithm>

namespace vexalo {
namespace {

// True for an empty range, which is why the caller first checks that the side has lines. An index
// past the end reads as an empty string and so counts as no comment.
bool allComments(const QStringList& lines, int from, int to)
{
    for (int i = from; i < to; ++i) {
        if (!isCommentLine(lines.value(i)))
            return false;
    }
    return true;
}

} // namespace

DiffColoring computeDiffColoring(const QVector<DiffHunk>& hunks, const QStringList& left, const QStringList& right,
                                 const DiffPalette& palette)
{
    DiffColoring out;
    qint64 pairedTotal = 0;
    for (const DiffHunk& h : hunks) {
        // Only lines with a partner count: 5 left lines against 3 right lines add 3.
        if (h.isChange)
            pairedTotal += std::min(h.leftEnd - h.leftStart, h.rightEnd - h.rightStart);
    }
    const bool inlineOn = pairedTotal <= MaxInlinePairedLines;
    const int lastLeft = std::max(0, int(left.size()) - 1);
    for (const DiffHunk& h : hunks) {
        if (!h.isChange)
            continue;
        const bool hasLeft = h.leftEnd > h.leftStart;
        const bool hasRight = h.rightEnd > h.rightStart;
        const bool ignorable = (hasLeft && allComments(left, h.leftStart, h.leftEnd))
            || (hasRight && allComments(right, h.rightStart, h.rightEnd));
        const QColor leftColor = ignorable ? palette.ignorableLine : palette.removedLine;
        const QColor rightColor = ignorable ? palette.ignorableLine : palette.addedLine;
        for (int i = h.leftStart; i < h.leftEnd; ++i)
            out.leftLines.insert(i, leftColor);
        for (int i = h.rightStart; i < h.rightEnd; ++i)
            out.rightLines.insert(i, rightColor);
        if (!hasLeft)
            out.insertMarks.insert(std::clamp(h.leftStart, 0, lastLeft));
        if (!inlineOn || !hasLeft || !hasRight)
            continue;
        const int pairs = std::min(h.leftEnd - h.leftStart, h.rightEnd - h.rightStart);
        for (int m = 0; m < pairs; ++m) {
            const QString a = left.value(h.leftStart + m);
            const QString b = right.value(h.rightStart + m);
            // Lines are paired by position within the block, so a pair can be equal and then has
            // no middle to mark.
            if (a == b)
                continue;
            const ChangedMiddle middle = changedMiddle(a, b);
            if (middle.leftLength() > 0)
                out.leftInline.append({h.leftStart + m, middle.start, middle.leftEnd,
                                       ignorable ? palette.ignorableInline : palette.removedInline});
            if (middle.rightLength() > 0)
                out.rightInline.append({h.rightStart + m, middle.start, middle.rightEnd,
                                        ignorable ? palette.ignorableInline : palette.addedInline});
        }
    }
    return out;
}

QStringList whitespaceKeys(const QStringList& lines)
{
    QStringList keys;
    keys.reserve(lines.size());
    // One key per line, blank lines included, so a key's index is also its line's index.
    for (const QString& line : lines)
        keys << withoutWhitespace(line);
    return keys;
}

} // namespace vexalo
