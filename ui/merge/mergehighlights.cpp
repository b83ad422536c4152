/*
 * Builds the line backgrounds of the merge tab for a window of lines only, so the cost follows
 * what is in view rather than the document's length. Both builders find the first range reaching
 * into the window by binary search and walk on until one starts behind it. The sides work on line
 * numbers, the result on the cursor positions of its conflict blocks.
 */
#include "ui/merge/mergehighlights.h"

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace vexalo {
namespace {

void addRanges(const QVector<LineRange>& ranges, const QColor& colour, int first, int last, int lineCount,
               QVector<LineHighlight>* out)
{
    const int from = std::max(first, 0);
    const int to = std::min(last + 1, lineCount);
    auto it = std::partition_point(ranges.cbegin(), ranges.cend(), [from](const LineRange& r) { return r.end <= from; });
    for (; it != ranges.cend() && it->start < to; ++it) {
        for (int line = std::max(it->start, from); line < std::min(it->end, to); ++line)
            out->append({line, colour});
    }
}

} // namespace

QColor mergeChangeColor()
{
    return QColor(80, 150, 255, 45);
}

QColor mergeConflictColor()
{
    return QColor(255, 90, 90, 80);
}

QColor mergeCurrentConflictColor()
{
    return QColor(255, 170, 40, 110);
}

QVector<LineHighlight> sideHighlights(const QVector<LineRange>& changes, const QVector<LineRange>& conflicts,
                                      int first, int last, int lineCount)
{
    QVector<LineHighlight> out;
    addRanges(changes, mergeChangeColor(), first, last, lineCount, &out);
    addRanges(conflicts, mergeConflictColor(), first, last, lineCount, &out);
    return out;
}

QVector<LineHighlight> resultHighlights(const QTextDocument* document, const QVector<MergeConflictBlock>& blocks,
                                        int current, int first, int last)
{
    QVector<LineHighlight> out;
    const QTextBlock firstBlock = document->findBlockByNumber(std::max(first, 0));
    if (!firstBlock.isValid())
        return out;
    // Blocks lie in document order: skip those that end before the window.
    const int windowStart = firstBlock.position();
    // Relies on the end cursors being in ascending order. A block ending exactly at the window's
    // first character has no line in it and is skipped.
    auto it = std::partition_point(blocks.cbegin(), blocks.cend(), [windowStart](const MergeConflictBlock& b) {
        return b.end.position() <= windowStart;
    });
    for (; it != blocks.cend(); ++it) {
        const int start = it->start.position();
        const int end = it->end.position();
        QTextBlock line = document->findBlock(start);
        if (line.blockNumber() > last)
            break;
        // A conflict resolved to no lines has no text to colour, but later blocks may.
        if (start >= end)
            continue;
        const QColor colour = int(it - blocks.cbegin()) == current ? mergeCurrentConflictColor() : mergeConflictColor();
        // A block that begins above the window is entered at the window's first line instead of
        // walking down to it.
        if (line.blockNumber() < first)
            line = firstBlock;
        for (; line.isValid() && line.position() < end && line.blockNumber() <= last; line = line.next())
            out.append({line.blockNumber(), colour});
    }
    return out;
}

} // namespace vexalo
