/*
 * Edits whole lines of a QTextDocument through temporary cursors, and steps through bookmarked
 * lines. Positions are computed from blocks, whose length counts the separator at their end, so
 * position + length - 1 is the end of the visible text. Whether a separator is included in a
 * removal or insertion decides whether the number of lines changes. Edits with several steps are
 * grouped so that one undo reverts them together.
 */
#include "ui/text/lineedits.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <climits>

namespace vexalo {
namespace {

const QString kIndent = QStringLiteral("    ");

// Calls edit(block) for every block from the block of the selection start to that of its end.
template <typename Edit>
void forSelectedBlocks(QTextCursor& selection, Edit edit)
{
    QTextDocument* document = selection.document();
    if (!document)
        return;
    // Block numbers are fixed before editing, since character positions shift with each edit while
    // the numbers stay valid as long as edit adds or removes no line. A selection ending at column
    // 0 of a line includes that line.
    const int firstBlock = document->findBlock(selection.selectionStart()).blockNumber();
    const int lastBlock = document->findBlock(selection.selectionEnd()).blockNumber();
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    // The block is looked up afresh by number on each pass, after the edits to the lines before
    // it.
    for (int n = firstBlock; n <= lastBlock; ++n)
        edit(cursor, document->findBlockByNumber(n));
    cursor.endEditBlock();
}

} // namespace

bool replaceLineRange(QTextDocument* document, int first, int count, const QStringList& lines)
{
    if (!document || first < 0 || count < 0)
        return false;
    const int blocks = document->blockCount();
    // first is clamped before count so that blocks - first cannot be negative. In a document of 3
    // lines, first 5 and count 2 become 3 and 0, which appends.
    first = std::min(first, blocks);
    count = std::min(count, blocks - first);
    if (count == 0 && lines.isEmpty())
        return false;
    // Each entry must be free of line breaks, because insertText starts a new block at every one
    // and the line count would no longer match.
    const QString joined = lines.join(QLatin1Char('\n'));
    QTextCursor cursor(document);
    if (count > 0) {
        const QTextBlock a = document->findBlockByNumber(first);
        const QTextBlock z = document->findBlockByNumber(first + count - 1);
        if (!lines.isEmpty()) {
            cursor.setPosition(a.position());
            // Stops before the last line's separator, so the new text takes over the line end that
            // is already there.
            cursor.setPosition(z.position() + z.length() - 1, QTextCursor::KeepAnchor);
            cursor.beginEditBlock();
            cursor.insertText(joined);
        } else if (first + count < blocks) {
            cursor.setPosition(a.position());
            // Removing up to the start of the next line takes the separators along. With lines
            // "a", "b", "c", deleting "b" removes positions 2 to 4 and leaves "a", "c".
            cursor.setPosition(z.next().position(), QTextCursor::KeepAnchor);
            cursor.beginEditBlock();
            cursor.removeSelectedText();
        } else if (first > 0) {
            // The last lines go with the line end before them.
            const QTextBlock before = a.previous();
            // There is no following separator to take here. Deleting "c" from "a", "b", "c"
            // removes positions 3 to 5, the break after "b" included, so that no empty line
            // remains.
            cursor.setPosition(before.position() + before.length() - 1);
            cursor.setPosition(z.position() + z.length() - 1, QTextCursor::KeepAnchor);
            cursor.beginEditBlock();
            cursor.removeSelectedText();
        } else {
            // Every line goes, but a QTextDocument keeps at least one block, so one empty line is
            // left.
            cursor.select(QTextCursor::Document);
            cursor.beginEditBlock();
            cursor.removeSelectedText();
        }
    } else if (first < blocks) {
        cursor.setPosition(document->findBlockByNumber(first).position());
        cursor.beginEditBlock();
        // The trailing break pushes the old line down instead of joining it to the last inserted
        // one.
        cursor.insertText(joined + QLatin1Char('\n'));
    } else {
        cursor.movePosition(QTextCursor::End);
        cursor.beginEditBlock();
        // Past the last line the break has to come first, to end the line that was last until now.
        cursor.insertText(QLatin1Char('\n') + joined);
    }
    cursor.endEditBlock();
    return true;
}

bool replaceLineText(QTextDocument* document, int line, const QString& text)
{
    if (!document || line < 0)
        return false;
    const QTextBlock block = document->findBlockByNumber(line);
    // Equal text returns early, which keeps an edit without effect off the undo stack.
    if (!block.isValid() || block.text() == text)
        return false;
    return replaceLineRange(document, line, 1, {text});
}

void indentLines(QTextCursor& selection)
{
    forSelectedBlocks(selection, [](QTextCursor& cursor, const QTextBlock& block) {
        cursor.setPosition(block.position());
        cursor.insertText(kIndent);
    });
}

void outdentLines(QTextCursor& selection)
{
    forSelectedBlocks(selection, [](QTextCursor& cursor, const QTextBlock& block) {
        const QString text = block.text();
        int count = 0;
        // Indentation is removed only in full: a line starting with two spaces stays as it is.
        if (text.startsWith(kIndent))
            count = kIndent.size();
        else if (text.startsWith(QLatin1Char('\t')))
            count = 1;
        if (count == 0)
            return;
        cursor.setPosition(block.position());
        cursor.setPosition(block.position() + count, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    });
}

QString commentPrefixOf(const QString& text)
{
    static const QString prefixes[] = {QStringLiteral("//"), QStringLiteral("/*"), QStringLiteral("#"),
                                       QStringLiteral("--"), QStringLiteral(";"), QStringLiteral("REM ")};
    // Trimming also drops trailing blanks, so a line holding just "REM" does not match "REM ",
    // which needs text after it.
    const QString trimmed = text.trimmed();
    for (const QString& prefix : prefixes)
        if (trimmed.startsWith(prefix))
            return prefix;
    return QString();
}

int toggleLineComment(QTextDocument* document, int line)
{
    const QTextBlock block = document ? document->findBlockByNumber(line) : QTextBlock();
    if (!block.isValid())
        return -1;
    const QString text = block.text();
    const QString prefix = commentPrefixOf(text);
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    int position;
    if (!prefix.isEmpty()) {
        // Only whitespace precedes the prefix, so the first occurrence is the one that
        // commentPrefixOf matched.
        const int at = text.indexOf(prefix);
        int count = prefix.size();
        // Takes the space along if there is one: "  // x" has at 2 and count 3, and becomes "  x".
        if (at + count < text.size() && text.at(at + count) == QLatin1Char(' '))
            ++count;
        position = block.position() + at;
        cursor.setPosition(position);
        cursor.setPosition(position + count, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    } else {
        int indent = 0;
        while (indent < text.size() && (text.at(indent) == QLatin1Char(' ') || text.at(indent) == QLatin1Char('\t')))
            ++indent;
        // The returned position lies after the indentation and before the inserted prefix, so
        // "\tx" becomes "\t// x" with the position just after the tab.
        position = block.position() + indent;
        cursor.setPosition(position);
        cursor.insertText(QStringLiteral("// "));
    }
    cursor.endEditBlock();
    return position;
}

int deleteLine(QTextDocument* document, int line)
{
    const QTextBlock block = document ? document->findBlockByNumber(line) : QTextBlock();
    if (!block.isValid())
        return -1;
    QTextCursor cursor(document);
    cursor.setPosition(block.position());
    const QTextBlock next = block.next();
    // The last line has no next block, so only its text is selected and an empty line stays in its
    // place.
    cursor.setPosition(next.isValid() ? next.position() : block.position() + block.length() - 1,
                       QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    return cursor.position();
}

int duplicateLineDown(QTextDocument* document, int line)
{
    const QTextBlock block = document ? document->findBlockByNumber(line) : QTextBlock();
    if (!block.isValid())
        return -1;
    QTextCursor cursor(document);
    cursor.setPosition(block.position() + block.length() - 1);
    cursor.beginEditBlock();
    // Inserting the break before the copy leaves the original separator to end the copy, and the
    // cursor moves along to the copy's end.
    cursor.insertText(QStringLiteral("\n") + block.text());
    cursor.endEditBlock();
    return cursor.position();
}

int nextBookmarkFrom(const QSet<int>& bookmarks, int line)
{
    if (bookmarks.isEmpty())
        return -1;
    int larger = INT_MAX;
    int smallest = INT_MAX;
    for (int b : bookmarks) {
        smallest = std::min(smallest, b);
        if (b > line)
            larger = std::min(larger, b);
    }
    return larger != INT_MAX ? larger : smallest;
}

int previousBookmarkFrom(const QSet<int>& bookmarks, int line)
{
    if (bookmarks.isEmpty())
        return -1;
    int smaller = INT_MIN;
    int largest = INT_MIN;
    for (int b : bookmarks) {
        largest = std::max(largest, b);
        if (b < line)
            smaller = std::max(smaller, b);
    }
    return smaller != INT_MIN ? smaller : largest;
}

} // namespace vexalo
