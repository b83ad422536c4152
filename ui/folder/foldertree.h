#pragma once

#include "core/types/compareresult.h"
#include "ui/folder/folderstatistics.h"

#include <QHash>
#include <QPair>
#include <QString>
#include <QVector>

#include <memory>
#include <vector>

namespace vexalo {

// One node of a folder tree: the record (whose own `children` stay empty) with its parent, its
// child nodes and the cached list of the children whose rows show under the current filter.
struct FolderNode : CompareResult {
    FolderNode* parent = nullptr;
    std::vector<std::unique_ptr<FolderNode>> childNodes;
    QVector<FolderNode*> visible;  // child nodes whose rows show, in order
    int row = -1;                  // position among the parent's visible children; -1: hidden
    bool shown = false;            // the node or something below it passes the filter
};

// A folder comparison tree detached from every CompareResult it was made from: nodes never move
// while they live, every node knows its parent, and nodes are found by key without a walk.
class FolderTree {
public:
    FolderTree();

    // Takes the tree of root (its children become the top-level nodes).
    void assign(CompareResult root);
    FolderNode* root() { return &m_root; }
    const FolderNode* root() const { return &m_root; }
    bool isEmpty() const { return m_root.childNodes.empty(); }

    // The first node in pre-order with this key; null when none has it.
    FolderNode* find(const QString& key) const { return m_byKey.value(key, nullptr); }

    // Replaces the children of node by fresh ones (their subtrees included).
    void replaceChildren(FolderNode* node, QVector<CompareResult> fresh);
    // Replaces node's record and subtree by fresh, keeping the node itself (the keys match).
    void replaceRecord(FolderNode* node, CompareResult fresh);

    // Recomputes which rows show under the filter mode: visible lists, rows and the shown flags.
    void updateVisibility(int mode);
    // The same for the subtree below node (node's own row is left to its parent).
    void updateVisibility(FolderNode* node, int mode);
    int visibleCount(const FolderNode* node) const { return node->visible.size(); }

    // The whole tree as one result, children in order.
    CompareResult materialise() const;

    // Directory statuses from their children, post-order, over the whole tree. True when any changed.
    bool rollUpAll();
    // The nearest ancestors of the node with this key and the statuses the ancestor rule gives
    // them, nearest first (only those that change); nothing is written.
    QVector<QPair<FolderNode*, DiffStatus>> ancestorRollUp(const QString& key) const;

    FolderStatistics statistics() const;

private:
    std::unique_ptr<FolderNode> build(CompareResult&& source, FolderNode* parent);
    void index(FolderNode* node);
    void unindex(FolderNode* node);

    FolderNode m_root;
    QHash<QString, FolderNode*> m_byKey;
};

} // namespace vexalo
