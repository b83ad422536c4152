#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

class QTextCursor;
class QTextDocument;

namespace vexalo {

// The line edits of a text pane, on its document. Each is one undoable edit block and returns
// the position the cursor is to take (-1 when nothing was done).

// Inserts four spaces at the start of every line the selection touches.
void indentLines(QTextCursor& selection);
// Removes four leading spaces, else one leading tab, from every line the selection touches.
void outdentLines(QTextCursor& selection);
// Comments the line out with "// " after its indentation, or removes the first comment prefix
// ("//", "/*", "#", "--", ";", "REM ") it starts with, and one space after it.
int toggleLineComment(QTextDocument* document, int line);
// Deletes the line with the line break after it; the last line leaves the break before it.
int deleteLine(QTextDocument* document, int line);
// Inserts a copy of the line below it; the position is after the copy.
int duplicateLineDown(QTextDocument* document, int line);

// Replaces lines [first, first + count) of the document by `lines`, in one edit block, so that its
// line list changes exactly so (the line ends between kept lines stay). Returns whether it edited.
bool replaceLineRange(QTextDocument* document, int first, int count, const QStringList& lines);
// Replaces the text of one line (without its line end); nothing when invalid or already equal.
bool replaceLineText(QTextDocument* document, int line, const QString& text);

// The comment prefix a line of text starts with (after trimming), or an empty string.
QString commentPrefixOf(const QString& text);

// Bookmark stepping from the cursor's line: the next larger (wrapping to the smallest) or the
// next smaller (wrapping to the largest); -1 without bookmarks.
int nextBookmarkFrom(const QSet<int>& bookmarks, int line);
int previousBookmarkFrom(const QSet<int>& bookmarks, int line);

} // namespace vexalo
