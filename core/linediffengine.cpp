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
    RangeDiff(ids, algorithm == Patience, script).diffRange(0, left.size(), 0, right.size(), 0);
    return buildHunks(script, left, right);
}

} // namespace vexalo
