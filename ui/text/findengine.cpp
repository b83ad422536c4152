/*
 * Searches a document's plain text and picks which result to show next. findAllMatches scans left
 * to right, so its ranges come out ascending, and findStepTarget, matchAfterReplace and
 * replaceRanges depend on that order. Ranges are plain positions that do not follow edits, so the
 * matches must be found again after a replacement before another index is taken.
 */
#include "ui/text/findengine.h"

#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace vexalo {

QVector<TextRange> findAllMatches(QTextDocument* document, const QString& text, bool caseSensitive, int limit)
{
    QVector<TextRange> out;
    if (!document || text.isEmpty())
        return out;
    // The plain text holds one character per document position (a line end for a block end).
    const QString plain = document->toPlainText();
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    int from = 0;
    while (limit < 0 || out.size() < limit) {
        const int at = plain.indexOf(text, from, cs);
        if (at < 0)
            break;
        out.append({at, at + text.size()});
        // Resuming after the whole match keeps the ranges disjoint: "aa" in "aaaa" gives {0,2} and
        // {2,4}, never {1,3}.
        from = at + text.size();
    }
    return out;
}

bool isMarkableWord(const QString& word)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_\\x{4e00}-\\x{9fa5}]{2,64}$"));
    return !word.isEmpty() && pattern.match(word).hasMatch();
}

QVector<TextRange> wordMarks(QTextDocument* document, const QString& word)
{
    if (!isMarkableWord(word))
        return {};
    return findAllMatches(document, word, true, kMaxWordMarks);
}

bool isFindableSelection(const QString& selected)
{
    // U+2029 is what QTextCursor puts between blocks in selected text, so its presence means that
    // the selection spans lines.
    return !selected.isEmpty() && selected.size() <= kMaxFindSelection && !selected.contains(QChar(0x2029));
}

int findStepTarget(const QVector<TextRange>& matches, bool forward, bool takeSelection, bool hasSelection,
                   int selectionStart, int selectionEnd, int cursor)
{
    const int n = matches.size();
    if (n == 0)
        return -1;
    if (hasSelection) {
        // The pairs compare by start, then end, so the binary search finds a match only when both
        // ends equal the selection's.
        const auto it = std::lower_bound(matches.cbegin(), matches.cend(), TextRange(selectionStart, selectionEnd));
        if (it != matches.cend() && it->first == selectionStart && it->second == selectionEnd) {
            const int i = int(it - matches.cbegin());
            if (takeSelection)
                return i;
            // Adding n before the modulo keeps the step back from index 0 non-negative: with 3
            // matches, (0 - 1 + 3) % 3 is 2.
            return forward ? (i + 1) % n : (i - 1 + n) % n;
        }
    }
    if (forward) {
        const auto it = std::find_if(matches.cbegin(), matches.cend(), [&](const TextRange& m) { return m.first >= cursor; });
        return it == matches.cend() ? 0 : int(it - matches.cbegin());
    }
    for (int i = n - 1; i >= 0; --i) {
        if (matches.at(i).second <= cursor)
            return i;
    }
    return n - 1;
}

int nearestMatch(const QVector<TextRange>& matches, int position)
{
    int best = -1;
    int bestDistance = 0;
    for (int i = 0; i < matches.size(); ++i) {
        const int d = std::abs(matches.at(i).first - position);
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

int matchAfterReplace(const QVector<TextRange>& matches, int start)
{
    const auto it = std::find_if(matches.cbegin(), matches.cend(), [&](const TextRange& m) { return m.first >= start; });
    // An empty list gives 0 as well, so the caller has to check for matches before using the
    // index.
    return it == matches.cend() ? 0 : int(it - matches.cbegin());
}

int replaceRanges(QTextDocument* document, const QVector<TextRange>& ranges, const QString& text)
{
    if (!document || ranges.isEmpty())
        return 0;
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    // Going backwards keeps the earlier positions valid, since an insertion of another length
    // shifts only what follows it.
    for (int i = ranges.size() - 1; i >= 0; --i) {
        cursor.setPosition(ranges.at(i).first);
        cursor.setPosition(ranges.at(i).second, QTextCursor::KeepAnchor);
        cursor.insertText(text);
    }
    cursor.endEditBlock();
    return ranges.size();
}

} // namespace vexalo
