/*
 * Supports comparing only the selected rows of a folder tree. One part flattens nodes into file
 * pairs, which are copies and so do not depend on the tree's lifetime, and runs the engine over
 * them; the other grafts freshly compared nodes into an existing result by key.
 */
#include "ui/folder/folderselection.h"

#include "core/foldercompare/foldercompareengine.h"
#include "ui/folder/foldercomparemodel.h"
#include "ui/folder/folderfilter.h"

#include <QHash>

namespace vexalo {
namespace {

// The search stops at a replaced node, since its whole subtree came with the fresh copy. Only
// unmatched nodes are searched further down.
void replaceKnown(CompareResult& node, const QHash<QString, const CompareResult*>& fresh)
{
    for (CompareResult& child : node.children) {
        const CompareResult* found = fresh.value(nodeKey(child), nullptr);
        if (found)
            child = *found;
        else
            replaceKnown(child, fresh);
    }
}

void collect(const FolderCompareModel& model, const CompareResult* node, QVector<FilePairItem>& out)
{
    if (isDirectoryNode(*node)) {
        for (const CompareResult* child : model.childNodes(node))
            collect(model, child, out);
    } else if (node->left.exists() && node->right.exists()) {
        out.append({nodeKey(*node), node->left, node->right});
    }
}

} // namespace

CompareResult mergeSelectedResults(CompareResult tree, const CompareResult& fresh)
{
    // The hash points into fresh.children, which stays unchanged throughout the merge, so the
    // pointers remain valid.
    QHash<QString, const CompareResult*> byKey;
    for (const CompareResult& child : fresh.children) {
        if (!nodeKey(child).isEmpty())
            byKey.insert(nodeKey(child), &child);
    }
    replaceKnown(tree, byKey);
    return tree;
}

QVector<FilePairItem> collectFilePairs(const FolderCompareModel& model, const QVector<CompareResult*>& nodes)
{
    QVector<FilePairItem> out;
    for (const CompareResult* node : nodes) {
        if (node)
            collect(model, node, out);
    }
    return out;
}

QVector<DiffStatus> compareFilePairs(const QVector<FilePairItem>& pairs, std::shared_ptr<DataSource> left,
                                     std::shared_ptr<DataSource> right, CompareOptions options)
{
    FolderCompareEngine engine;
    engine.left = std::move(left);
    engine.right = std::move(right);
    engine.options = options;
    QVector<DiffStatus> statuses;
    statuses.reserve(pairs.size());
    // Statuses are appended in input order, so result i belongs to pair i.
    for (const FilePairItem& pair : pairs)
        statuses.append(engine.compareFiles(pair.left, pair.right));
    return statuses;
}

} // namespace vexalo
