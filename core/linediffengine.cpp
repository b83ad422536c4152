#include "linediffengine.h"

namespace vexalo {

QVector<DiffHunk> LineDiffEngine::diff(const QStringList& left, const QStringList& right) const
{
    QVector<DiffHunk> hunks;
    if (left.isEmpty() && right.isEmpty())
        return hunks;
    DiffHunk h;
    h.leftEnd = left.size();
    h.rightEnd = right.size();
    h.isChange = true;
    h.leftLines = left;
    h.rightLines = right;
    hunks.append(h);
    return hunks;
}

} // namespace vexalo
