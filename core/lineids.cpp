#include "lineids.h"

#include <QHash>

namespace vexalo {

namespace {

void internSide(const QStringList& lines, QHash<QString, int>& ids, QVector<int>& out)
{
    out.resize(lines.size());
    int* dst = out.data();
    for (const QString& line : lines) {
        // Slots hold id + 1, so a fresh slot (0) is told apart with a single hash lookup.
        int& slot = ids[line];
        if (slot == 0)
            slot = ids.size();
        *dst++ = slot - 1;
    }
}

} // namespace

LineIds internLines(const QStringList& left, const QStringList& right)
{
    QHash<QString, int> ids;
    ids.reserve(left.size() + right.size());
    LineIds result;
    internSide(left, ids, result.left);
    internSide(right, ids, result.right);
    return result;
}

} // namespace vexalo
