#pragma once

#include <QPair>
#include <QRegularExpression>
#include <QString>
#include <QVector>

class QTextDocument;

namespace vexalo {

using TextRange = QPair<int, int>;  // document positions, end exclusive

constexpr int kMaxFindMatches = 20000;
constexpr int kMaxWordMarks = 500;
constexpr int kMaxFindSelection = 200;

// Every non-overlapping occurrence of the text from the start of the document, at most `limit`
// (no limit when negative).
QVector<TextRange> findAllMatches(QTextDocument* document, const QString& text, bool caseSensitive,
                                  int limit = kMaxFindMatches);
// The occurrences of a selected word, case-sensitive, at most 500; none unless the word is 2 to
// 64 ASCII letters, digits, underscores or CJK ideographs.
QVector<TextRange> wordMarks(QTextDocument* document, const QString& word);
bool isMarkableWord(const QString& word);
// A selection that may become the search text: 1 to 200 characters within one line.
bool isFindableSelection(const QString& selected);

// The match to make current for F3: the selected match itself when taking the selection, else the
// next or previous one from it; without a selected match the first starting at or after the
// cursor (wrapping to 0) forward, the last ending at or before it (wrapping to the last) backward.
int findStepTarget(const QVector<TextRange>& matches, bool forward, bool takeSelection, bool hasSelection,
                   int selectionStart, int selectionEnd, int cursor);
// The other pane's current match: the one starting nearest to a position (the first on ties), or -1.
int nearestMatch(const QVector<TextRange>& matches, int position);
// After replacing the match that started at `start`: the first match starting at or after it, else 0.
int matchAfterReplace(const QVector<TextRange>& matches, int start);

// Replaces every range of the document (ascending) by the text, from the last to the first, in one
// edit block. Returns how many were replaced.
int replaceRanges(QTextDocument* document, const QVector<TextRange>& ranges, const QString& text);

} // namespace vexalo
