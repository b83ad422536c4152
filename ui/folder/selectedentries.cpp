/*
 * Reduces the selected nodes to their topmost entries on one side, first collecting the selected
 * directories, then dropping entries that have one of these as an ancestor.
 */
#include "ui/folder/selectedentries.h"

#include <QSet>

namespace vexalo {

QVector<int> topLevelSideEntries(const QVector<const CompareResult*>& nodes, bool leftSide)
{
    QSet<QString> directories;
    for (const CompareResult* node : nodes) {
        if (node && sideEntry(*node, leftSide).exists() && sideEntry(*node, leftSide).isDir)
            directories.insert(sideEntry(*node, leftSide).relativePath);
    }
    QVector<int> kept;
    for (int i = 0; i < nodes.size(); ++i) {
        if (!nodes[i] || !sideEntry(*nodes[i], leftSide).exists())
            continue;
        QString path = sideEntry(*nodes[i], leftSide).relativePath;
        bool inside = false;
        // Tries each ancestor from the nearest up: "a/b/c.txt" looks up "a/b", then "a". The
        // entry's own path is not tested, so a directory never excludes itself.
        for (int slash = path.lastIndexOf(QLatin1Char('/')); slash > 0 && !inside;
             slash = path.lastIndexOf(QLatin1Char('/'))) {
            path.truncate(slash);
            inside = directories.contains(path);
        }
        if (!inside)
            kept.append(i);
    }
    return kept;
}

} // namespace vexalo
