/*
 * Turns selected rows into lines of names or paths, in selection order. Two functions read one
 * given side through sideEntry, the other two take whichever side rowPath finds; only
 * selectedEntryPaths drops repeats.
 */
#include "ui/folder/folderclipboard.h"

#include "ui/folder/selectedentries.h"

#include <QDir>
#include <QSet>

namespace vexalo {
namespace {

// Falls to the right path even when neither entry exists, so the result can be empty and the
// callers test for that.
const QString& rowPath(const CompareResult& node)
{
    return node.left.exists() ? node.left.relativePath : node.right.relativePath;
}

} // namespace

QStringList selectedEntryPaths(const QVector<const CompareResult*>& nodes, const QString& leftRoot,
                               const QString& rightRoot, bool nativeSeparators)
{
    QStringList lines;
    QSet<QString> seen;
    for (const CompareResult* node : nodes) {
        if (!node)
            continue;
        // The root must come from the same side that rowPath picks, or a right-only row would be
        // joined to the left root.
        const QString& root = node->left.exists() ? leftRoot : rightRoot;
        if (rowPath(*node).isEmpty() || root.isEmpty())
            continue;
        QString path = QDir(root).filePath(rowPath(*node));
        if (nativeSeparators)
            path = QDir::toNativeSeparators(path);
        // The set serves the lookup and the list keeps the order in which paths were first seen.
        if (!seen.contains(path)) {
            seen.insert(path);
            lines << path;
        }
    }
    return lines;
}

QStringList sideFileNames(const QVector<const CompareResult*>& nodes, bool leftSide)
{
    QStringList lines;
    for (const CompareResult* node : nodes) {
        if (node && sideEntry(*node, leftSide).exists())
            lines << sideEntry(*node, leftSide).fileName;
    }
    return lines;
}

QStringList entryRelativePaths(const QVector<const CompareResult*>& nodes)
{
    QStringList lines;
    for (const CompareResult* node : nodes) {
        if (node && !rowPath(*node).isEmpty())
            lines << rowPath(*node);
    }
    return lines;
}

QStringList sideFullPaths(const QVector<const CompareResult*>& nodes, const QString& root, bool leftSide)
{
    QStringList lines;
    for (const CompareResult* node : nodes) {
        if (node && sideEntry(*node, leftSide).exists())
            lines << QDir(root).filePath(sideEntry(*node, leftSide).relativePath);
    }
    return lines;
}

} // namespace vexalo
