/*
 * Folds an edit script into hunks that alternate between equal and changed runs. Two cursors
 * advance over the left and right texts as the operations are read, so each hunk starts where the
 * previous one ended and its ranges are half-open.
 */
#include "hunkbuilder.h"

namespace vexalo {

QVector<DiffHunk> buildHunks(const EditScript& script, const QStringList& left, const QStringList& right)
{
    QVector<DiffHunk> hunks;
    int leftIndex = 0;
    int rightIndex = 0;
    int i = 0;
    const int size = script.size();
    const char* ops = script.constData();
    while (i < size) {
        DiffHunk hunk;
        hunk.leftStart = hunk.leftEnd = leftIndex;
        hunk.rightStart = hunk.rightEnd = rightIndex;
        hunk.isChange = ops[i] != OpEqual;

        // The run is the maximal stretch of operations of its kind.
        int end = i;
        while (end < size && (ops[end] != OpEqual) == hunk.isChange)
            ++end;
        int leftCount = 0;
        for (int j = i; j < end; ++j)
            leftCount += ops[j] != OpInsert;
        // In a changed run each operation takes a line from one side only, so what is not left is
        // right; in an equal run it takes one from both. Two deletes and one insert give leftCount
        // 2 and rightCount 3 - 2 = 1.
        const int rightCount = hunk.isChange ? (end - i) - leftCount : leftCount;
        hunk.leftLines.reserve(leftCount);
        hunk.rightLines.reserve(rightCount);

        for (; i < end; ++i) {
            switch (ops[i]) {
            case OpEqual:
                hunk.leftLines.append(left.at(leftIndex++));
                hunk.rightLines.append(right.at(rightIndex++));
                break;
            case OpDelete:
                hunk.leftLines.append(left.at(leftIndex++));
                break;
            default:
                hunk.rightLines.append(right.at(rightIndex++));
                break;
            }
        }
        hunk.leftEnd = leftIndex;
        hunk.rightEnd = rightIndex;
        hunks.append(std::move(hunk));
    }
    return hunks;
}

} // namespace vexalo
