#pragma once

#include <QString>
#include <QVector>

namespace vexalo {

// How one line of a file ends. A last line without a line end has no entry: the LF-only text
// tells it by not ending with "\n".
enum class LineEnd : quint8 { Lf, CrLf, Cr };

// Turns every CR LF and every lone CR of text into LF, in place, and returns the kind of each
// line end, in order (as many as the LFs of the result).
QVector<LineEnd> takeLineEnds(QString* text);

// The most frequent kind; a tie goes to the kind that comes first in the file, no line end at all
// to fallback.
LineEnd dominantLineEnd(const QVector<LineEnd>& ends, LineEnd fallback = LineEnd::Lf);

// lfText with its i-th LF written as ends[i], and as rest beyond the list.
QString withLineEnds(const QString& lfText, const QVector<LineEnd>& ends, LineEnd rest);

// The line ends for newText, an edit of oldText (whose line ends are oldEnds; both LF-only): a line
// that the line diff finds unchanged keeps its line end, any other line takes fallback.
QVector<LineEnd> carryLineEnds(const QString& oldText, const QVector<LineEnd>& oldEnds, const QString& newText,
                               LineEnd fallback);

} // namespace vexalo
