#pragma once

#include "core/diff/mergeresult.h"

#include <QStringList>
#include <QTextCursor>
#include <QVector>

class QTextDocument;

namespace vexalo {

// One conflict in the result document: the text from start to end. Being text cursors, both
// follow every edit made before or inside the block.
struct MergeConflictBlock {
    QTextCursor start;
    QTextCursor end;
    QStringList mineLines;
    QStringList theirsLines;
    int mineStartLine = 0;
    int theirsStartLine = 0;
    bool resolved = false;
};

// The position of the first character of line in document: 0 for a line of 0 or less, the end of
// the document for a line past the last.
int mergeLinePosition(const QTextDocument* document, int line);

// One block per conflict, in order, over the document that holds the merged lines: each covers
// its lines with their line ends, up to the start of the line after it.
QVector<MergeConflictBlock> buildConflictBlocks(QTextDocument* document, const QVector<MergeConflict>& conflicts);

// Replaces the text of blocks[index] in document by one side's lines (one edit), ending it with a
// line end unless it is empty or reaches the end of a document without a final line end (an empty
// block past such a last line starts a line instead); the block then delimits the new text and
// counts as resolved. Blocks before it that end where it starts (hand edits can make
// blocks touch) keep their end there. Returns the position where the block starts.
int takeConflictSide(QTextDocument* document, QVector<MergeConflictBlock>* blocks, int index, bool mine);

} // namespace vexalo
