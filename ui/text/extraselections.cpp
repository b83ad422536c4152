/*
 * Builds the list of extra selections for the lines in a window, so the work of making cursors
 * follows the view and not the document. lineColorBands makes the bands of coloured lines;
 * composeExtraSelections starts from them and appends the hover and cursor bands, inline
 * differences, word marks and find matches in that order. Inline selections and find matches are
 * searched by bisection and must therefore be sorted by position.
 */
#include "ui/text/extraselections.h"

#include "ui/theme/theme.h"

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace vexalo {
namespace {

using Range = QPair<int, int>;

// The ranges of a sorted list that may touch [from, to): those whose start lies before `to`,
// from the first whose end lies after `from`. Ranges are in document order, so both ends grow.
QPair<int, int> rangeWindow(const QVector<Range>& ranges, int from, int to)
{
    // For (0, 3), (5, 8), (10, 12) with from 6 and to 10, the first range ending after 6 is number
    // 1 and the first starting at 10 or later is number 2, so the result is (1, 2). Starting the
    // second search at begin keeps the window from being reversed.
    const auto begin = std::partition_point(ranges.cbegin(), ranges.cend(),
                                            [&](const Range& r) { return r.second <= from; });
    const auto end = std::partition_point(begin, ranges.cend(), [&](const Range& r) { return r.first < to; });
    return {int(begin - ranges.cbegin()), int(end - ranges.cbegin())};
}

QTextEdit::ExtraSelection charRange(QTextDocument* document, int start, int end, const QColor& color)
{
    // The character count includes the final block separator, so the last cursor position is one
    // less. Ranges left from a longer text are cut to fit: with 10 characters, 8 to 15 becomes 8
    // to 10.
    const int last = std::max(document->characterCount() - 1, 0);
    QTextCursor cursor(document);
    cursor.setPosition(std::clamp(start, 0, last));
    cursor.setPosition(std::clamp(end, 0, last), QTextCursor::KeepAnchor);
    QTextEdit::ExtraSelection selection;
    selection.cursor = cursor;
    selection.format.setBackground(color);
    return selection;
}

bool inWindow(int line, int firstLine, int lastLine)
{
    return line >= firstLine && line <= lastLine;
}

} // namespace

// The cursor selects nothing; FullWidthSelection makes the background fill the whole row. The line
// is not checked here, which is why the callers below test it against the block count.
QTextEdit::ExtraSelection lineBand(QTextDocument* document, int line, const QColor& color)
{
    QTextEdit::ExtraSelection selection;
    selection.cursor = QTextCursor(document->findBlockByNumber(line));
    selection.format.setBackground(color);
    selection.format.setProperty(QTextFormat::FullWidthSelection, true);
    return selection;
}

QList<QTextEdit::ExtraSelection> lineColorBands(QTextDocument* document, const QMap<int, QColor>& colors,
                                                int firstLine, int lastLine)
{
    QList<QTextEdit::ExtraSelection> bands;
    const int count = document->blockCount();
    // The map is sorted by line, so the loop starts at the window and stops after it. The inner
    // test drops colours for lines the document does not have.
    for (auto it = colors.lowerBound(firstLine); it != colors.cend() && it.key() <= lastLine; ++it)
        if (it.key() >= 0 && it.key() < count)
            bands.append(lineBand(document, it.key(), it.value()));
    return bands;
}

QList<QTextEdit::ExtraSelection> composeExtraSelections(QTextDocument* document, const SelectionLayers& layers,
                                                        const QList<QTextEdit::ExtraSelection>& colorBands,
                                                        int firstLine, int lastLine)
{
    QList<QTextEdit::ExtraSelection> out = colorBands;
    const int count = document->blockCount();
    const auto band = [&](int line, const QColor& color) {
        if (line >= 0 && line < count && inWindow(line, firstLine, lastLine))
            out.append(lineBand(document, line, color));
    };
    const int cursor = layers.cursorLine;
    // Hover gives way to the cursor bands: with the cursor on 12 and its partner on 14, hovering
    // over either line adds nothing.
    for (int hover : {layers.hoverLine, layers.partnerHoverLine})
        if (hover >= 0 && hover != cursor && hover != layers.partnerCursorLine)
            band(hover, hoverLineColor());
    if (layers.partnerCursorLine >= 0 && layers.partnerCursorLine != cursor)
        band(layers.partnerCursorLine, markedLineColor());
    band(cursor, currentLineColor());

    // Character ranges of the window: from the start of its first block to the end of its last.
    const QTextBlock first = document->findBlockByNumber(std::clamp(firstLine, 0, std::max(count - 1, 0)));
    const QTextBlock last = document->findBlockByNumber(std::clamp(lastLine, 0, std::max(count - 1, 0)));
    const int from = first.position();
    const int to = last.position() + last.length();

    if (layers.inlineSelections) {
        const auto& inl = *layers.inlineSelections;
        const auto begin = std::partition_point(inl.cbegin(), inl.cend(), [&](const QTextEdit::ExtraSelection& s) {
            return s.cursor.selectionEnd() < from;
        });
        for (auto it = begin; it != inl.cend() && it->cursor.selectionStart() < to; ++it)
            out.append(*it);
    }

    static const QVector<Range> none;
    const QVector<Range>& matches = layers.findMatches ? *layers.findMatches : none;
    if (layers.wordMarks) {
        // Word marks are scanned in full, so they need no order. One that shares a character with
        // a find match is dropped in favour of the match; ranges that merely touch, such as 10 to
        // 14 and 14 to 18, do not overlap.
        for (const Range& word : *layers.wordMarks) {
            if (word.first >= word.second || word.second <= from || word.first >= to)
                continue;
            const QPair<int, int> hit = rangeWindow(matches, word.first, word.second);
            bool overlaps = false;
            for (int i = hit.first; i < hit.second && !overlaps; ++i)
                overlaps = word.first < matches[i].second && matches[i].first < word.second;
            if (!overlaps)
                out.append(charRange(document, word.first, word.second, wordOccurrenceColor()));
        }
    }
    const QPair<int, int> shown = rangeWindow(matches, from, to);
    // The loop keeps the index of the full list, which currentFindMatch refers to. Empty matches
    // have nothing to colour and are passed over.
    for (int i = shown.first; i < shown.second; ++i) {
        const Range& m = matches[i];
        if (m.first < m.second)
            out.append(charRange(document, m.first, m.second,
                                 i == layers.currentFindMatch ? currentFindMatchColor() : findMatchColor()));
    }
    return out;
}

} // namespace vexalo
