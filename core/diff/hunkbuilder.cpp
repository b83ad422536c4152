#include "core/diff/hunkbuilder.h"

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
        // A run is a maximal stretch of "=" operations, or of "-" and "+" in any order; either way it
        // consumes consecutive lines on each side.
        DiffHunk hunk;
        hunk.isChange = ops[i] != OpEqual;
        hunk.leftStart = leftIndex;
        hunk.rightStart = rightIndex;
        if (hunk.isChange) {
            for (; i < size && ops[i] != OpEqual; ++i) {
                if (ops[i] == OpDelete)
                    ++leftIndex;
                else
                    ++rightIndex;
            }
        } else {
            const int start = i;
            while (i < size && ops[i] == OpEqual)
                ++i;
            leftIndex += i - start;
            rightIndex += i - start;
        }
        hunk.leftEnd = leftIndex;
        hunk.rightEnd = rightIndex;
        hunk.leftLines = left.mid(hunk.leftStart, hunk.leftEnd - hunk.leftStart);
        hunk.rightLines = right.mid(hunk.rightStart, hunk.rightEnd - hunk.rightStart);
        hunks.append(std::move(hunk));
    }
    return hunks;
}

} // namespace vexalo
