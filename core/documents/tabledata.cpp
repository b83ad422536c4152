/*
 * Cuts the blank margin below and to the right of a table in place; blank rows and cells that have
 * data after them stay, so the remaining cells keep their row and column positions.
 */
#include "core/documents/tabledata.h"

#include <algorithm>

namespace vexalo {

namespace {
bool isBlank(const QString& cell)
{
    for (const QChar c : cell)
        if (!c.isSpace())
            return false;
    return true;
}
} // namespace

void trimTable(TableRows& rows)
{
    while (!rows.isEmpty()) {
        const QStringList& last = rows.constLast();
        if (std::any_of(last.cbegin(), last.cend(), [](const QString& c) { return !isBlank(c); }))
            break;
        rows.removeLast();
    }
    for (QStringList& row : rows) {
        int keep = row.size();
        while (keep > 0 && isBlank(row.at(keep - 1)))
            --keep;
        if (keep < row.size())
            row.erase(row.begin() + keep, row.end());
    }
}

} // namespace vexalo
