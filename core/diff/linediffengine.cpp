#include "core/diff/linediffengine.h"

#include "core/diff/editscript.h"
#include "core/diff/hunkbuilder.h"
#include "core/diff/lineids.h"
#include "core/diff/linetext.h"
#include "core/diff/rangediff.h"

namespace vexalo {

namespace {

// The edit script of left against right, for either kind of line list.
template <typename Lines>
EditScript editScript(const Lines& left, const Lines& right, DiffAlgorithm algorithm)
{
    // The common prefix and suffix are the first thing the range diff strips; stripping them here by
    // text spares hashing lines that can only be equal runs.
    const int n = lineCount(left);
    const int m = lineCount(right);
    int prefix = 0;
    while (prefix < n && prefix < m && lineText(left, prefix) == lineText(right, prefix))
        ++prefix;
    int suffix = 0;
    while (suffix < n - prefix && suffix < m - prefix
           && lineText(left, n - 1 - suffix) == lineText(right, m - 1 - suffix))
        ++suffix;

    EditScript script;
    script.reserve(n + m);
    appendOps(script, prefix, OpEqual);
    const LineIds ids = internLines(left, prefix, n - suffix, right, prefix, m - suffix);
    RangeDiff(ids, algorithm, script).diffRange(0, ids.left.size(), 0, ids.right.size(), 0);
    appendOps(script, suffix, OpEqual);
    return script;
}

} // namespace

QVector<DiffHunk> LineDiffEngine::diff(const QStringList& left, const QStringList& right) const
{
    if (left.isEmpty() && right.isEmpty())
        return {};
    return buildHunks(editScript(left, right, algorithm), left, right);
}

QVector<LineRun> LineDiffEngine::diffBytes(const ByteLines& left, const ByteLines& right) const
{
    if (left.empty() && right.empty())
        return {};
    return buildRuns(editScript(left, right, algorithm));
}

} // namespace vexalo
