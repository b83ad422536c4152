#include "ui/text/lineedits.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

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
    const int firstBlock = document->findBlock(selection.selectionStart()).blockNumber();
    const int lastBlock = document->findBlock(selection.selectionEnd()).blockNumber();
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    for (int n = firstBlock; n <= lastBlock; ++n)
        edit(cursor, document->findBlockByNumber(n));
    cursor.endEditBlock();
}

} // namespace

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
        const int at = text.indexOf(prefix);
        int count = prefix.size();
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
