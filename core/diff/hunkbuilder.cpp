/*
 * Groups a per-line edit script into runs, then attaches the text of the lines to them. Two
 * counters follow the position on each side, so each run starts where the previous one ended.
 * buildHunks takes its ranges from buildRuns and adds only the lines.
 */
#include "core/diff/hunkbuilder.h"

namespace vexalo {

// "==-+=" gives three runs: equal [0,2) on both sides, changed [2,3) on both, equal [3,4) on both.
// Each pass consumes at least one operation, so no run is empty, and an empty script gives no
// runs.
QVector<LineRun> buildRuns(const EditScript& script)
{
    QVector<LineRun> runs;
    int leftIndex = 0;
    int rightIndex = 0;
    int i = 0;
    const int size = script.size();
    const char* ops = script.constData();
    while (i < size) {
        // A run is a maximal stretch of "=" operations, or of "-" and "+" in any order; either way it
        // consumes consecutive lines on each side.
        LineRun run;
        run.isChange = ops[i] != OpEqual;
        run.leftStart = leftIndex;
        run.rightStart = rightIndex;
        if (run.isChange) {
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
        run.leftEnd = leftIndex;
        run.rightEnd = rightIndex;
        runs.append(run);
    }
    return runs;
}

// The script must describe these very lists, since mid() quietly shortens a range that reaches
// past the end. A pure insertion or deletion leaves one side's lines empty.
QVector<DiffHunk> buildHunks(const EditScript& script, const QStringList& left, const QStringList& right)
{
    const QVector<LineRun> runs = buildRuns(script);
    QVector<DiffHunk> hunks;
    hunks.reserve(runs.size());
    for (const LineRun& run : runs) {
        DiffHunk hunk;
        hunk.leftStart = run.leftStart;
        hunk.leftEnd = run.leftEnd;
        hunk.rightStart = run.rightStart;
        hunk.rightEnd = run.rightEnd;
        hunk.isChange = run.isChange;
        hunk.leftLines = left.mid(run.leftStart, run.leftEnd - run.leftStart);
        hunk.rightLines = right.mid(run.rightStart, run.rightEnd - run.rightStart);
        hunks.append(std::move(hunk));
    }
    return hunks;
}

} // namespace vexalo
