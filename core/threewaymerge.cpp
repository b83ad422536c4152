/*
 * Resets the caller's result and fills its merged lines from left; a null out returns false.
 */
#include "threewaymerge.h"

namespace vexalo {

bool threeWayMerge(const QStringList& base, const QStringList& left, const QStringList& right, MergeResult* out)
{
    Q_UNUSED(base);
    Q_UNUSED(right);
    if (!out)
        return false;
    *out = MergeResult();
    out->mergedLines = left;
    return true;
}

} // namespace vexalo
