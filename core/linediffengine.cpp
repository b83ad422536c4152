/*
 * Diffs two line lists by turning lines into integer ids, letting diffRange fill one edit script
 * from them, and mapping that script back to text hunks.
 */
#include "linediffengine.h"

#include "editscript.h"
#include "hunkbuilder.h"
#include "lineids.h"
#include "rangediff.h"

namespace vexalo {

QVector<DiffHunk> LineDiffEngine::diff(const QStringList& left, const QStringList& right) const
{
    if (left.isEmpty() && right.isEmpty())
        return {};

    const LineIds ids = internLines(left, right);
    EditScript script;
    script.reserve(left.size() + right.size());
    diffRange(ids, 0, left.size(), 0, right.size(), 0, algorithm == Patience, script);
    return buildHunks(script, left, right);
}

} // namespace vexalo
