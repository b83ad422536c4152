#include "ui/merge/mergeconflictblock.h"

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace vexalo {

int mergeLinePosition(const QTextDocument* document, int line)
{
    if (line <= 0)
        return 0;
    if (line >= document->blockCount())
        return document->characterCount() - 1;
    return document->findBlockByNumber(line).position();
}

QVector<MergeConflictBlock> buildConflictBlocks(QTextDocument* document, const QVector<MergeConflict>& conflicts)
{
    QVector<MergeConflictBlock> blocks;
    blocks.reserve(conflicts.size());
    for (const MergeConflict& conflict : conflicts) {
        MergeConflictBlock block;
        block.start = QTextCursor(document);
        block.start.setPosition(mergeLinePosition(document, conflict.mergedStart));
        block.end = QTextCursor(document);
        block.end.setPosition(mergeLinePosition(document, conflict.mergedEnd));
        block.mineLines = conflict.leftLines;
        block.theirsLines = conflict.rightLines;
        block.mineStartLine = conflict.leftStart;
        block.theirsStartLine = conflict.rightStart;
        blocks.append(block);
    }
    return blocks;
}

int takeConflictSide(QTextDocument* document, QVector<MergeConflictBlock>* blocks, int index, bool mine)
{
    MergeConflictBlock* const block = &(*blocks)[index];
    QString text = (mine ? block->mineLines : block->theirsLines).join(QLatin1Char('\n'));
    const int s = block->start.position();
    const int e = std::max(block->end.position(), s);
    const int documentEnd = document->characterCount() - 1;
    if (!text.isEmpty()) {
        if (e < documentEnd) {
            text += QLatin1Char('\n');
        } else if (e > 0 && document->characterAt(e - 1) == QChar::ParagraphSeparator) {
            // The block ends where the empty last line of a text with a final line end begins: it
            // keeps its line end, unless the side's lines bring their own.
            if (!text.endsWith(QLatin1Char('\n')))
                text += QLatin1Char('\n');
        } else if (e > 0 && s == e) {
            // An empty block after a last line without a line end: the side's lines start a line.
            text.prepend(QLatin1Char('\n'));
        }
    }
    // An insertion moves every cursor standing at its position, the ends of earlier blocks too.
    int touching = index;
    while (touching > 0 && (*blocks)[touching - 1].end.position() >= s)
        --touching;
    QTextCursor edit(document);
    edit.setPosition(s);
    edit.setPosition(e, QTextCursor::KeepAnchor);
    edit.insertText(text);
    block->start.setPosition(s);
    block->end.setPosition(s + text.size());
    block->resolved = true;
    for (int j = touching; j < index; ++j) {
        MergeConflictBlock& before = (*blocks)[j];
        if (before.start.position() > s)
            before.start.setPosition(s);
        before.end.setPosition(s);
    }
    return s;
}

} // namespace vexalo
