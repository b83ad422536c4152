#pragma once

#include "core/types/compareresult.h"

#include <QStringList>
#include <QVector>

namespace vexalo {

// The lines the clipboard and file-manager commands of a folder tab take from the selected nodes
// (in selection order; null nodes are skipped). Roots are those of the shown tree.

// Per node: the left relative path when present, else the right one, joined to the root of that
// side; native separators when asked. Empty paths and repeats (case-sensitive) are dropped.
QStringList selectedEntryPaths(const QVector<const CompareResult*>& nodes, const QString& leftRoot,
                               const QString& rightRoot, bool nativeSeparators);
// The file names of one side's entries.
QStringList sideFileNames(const QVector<const CompareResult*>& nodes, bool leftSide);
// The relative paths (left, else right).
QStringList entryRelativePaths(const QVector<const CompareResult*>& nodes);
// One side's entries joined to that side's root, "/" separators.
QStringList sideFullPaths(const QVector<const CompareResult*>& nodes, const QString& root, bool leftSide);

} // namespace vexalo
