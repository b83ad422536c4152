#pragma once

#include "core/types/compareresult.h"

#include <QVector>

namespace vexalo {

// The entry of a node on one side.
inline const FileEntry& sideEntry(const CompareResult& node, bool leftSide)
{
    return leftSide ? node.left : node.right;
}

// Positions (in nodes, in their order) of the entries of one side that are selected and not inside
// another selected directory of that side; nodes without an entry there (or null) are dropped.
QVector<int> topLevelSideEntries(const QVector<const CompareResult*>& nodes, bool leftSide);

} // namespace vexalo
