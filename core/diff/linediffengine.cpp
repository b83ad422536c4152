#include "core/diff/linediffengine.h"

#include "core/diff/editscript.h"
#include "core/diff/hunkbuilder.h"
#include "core/diff/lineids.h"
#include "core/diff/rangediff.h"

namespace vexalo {

QVector<DiffHunk> LineDiffEngine::diff(const QStringList& left, const QStringList& right) const
{
    if (left.isEmpty() && right.isEmpty())
        return {};

    // The common prefix and suffix are the first thing the range diff strips; stripping them here by
    // text spares hashing lines that can only be equal runs.
    const int n = left.size();
    const int m = right.size();
    int prefix = 0;
    while (prefix < n && prefix < m && left.at(prefix) == right.at(prefix))
        ++prefix;
    int suffix = 0;
    while (suffix < n - prefix && suffix < m - prefix && left.at(n - 1 - suffix) == right.at(m - 1 - suffix))
        ++suffix;

    EditScript script;
    script.reserve(n + m);
    appendOps(script, prefix, OpEqual);
    const LineIds ids = internLines(left, prefix, n - suffix, right, prefix, m - suffix);
    RangeDiff(ids, algorithm, script).diffRange(0, ids.left.size(), 0, ids.right.size(), 0);
    appendOps(script, suffix, OpEqual);
    return buildHunks(script, left, right);
}

} // namespace vexalo
