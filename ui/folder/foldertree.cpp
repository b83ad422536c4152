/*
 * Owns a comparison result as linked nodes and keeps a key index and per-node visible lists beside
 * them. Loading moves each record into a new node and then indexes the finished tree. The index
 * and the visible lists hold plain pointers, so they are emptied of old nodes before those are
 * destroyed. New nodes start hidden, so a visibility update must follow a load or replacement
 * before rows can show. Statuses can be rolled up in place over the whole tree, or worked out for
 * one node's ancestors without writing.
 */
#include "ui/folder/foldertree.h"

#include "ui/folder/folderfilter.h"

namespace vexalo {
namespace {

// Moves everything but the children, which remain in source; assign relies on this when it builds
// the nodes afterwards.
void copyRecord(FolderNode* node, CompareResult&& source)
{
    node->left = std::move(source.left);
    node->right = std::move(source.right);
    node->base = std::move(source.base);
    node->status = source.status;
    node->errorMessage = std::move(source.errorMessage);
}

// Works bottom-up, because a parent shows when anything below it does. Every child is visited even
// after one has shown, since each needs its own list rebuilt. Children shown, hidden, shown get
// rows 0, -1, 1. The row of node itself is not touched.
bool markShown(FolderNode* node, int mode)
{
    bool below = false;
    node->visible.clear();
    for (const auto& child : node->childNodes) {
        if (markShown(child.get(), mode))
            below = true;
        if (child->shown) {
            child->row = node->visible.size();
            node->visible.append(child.get());
        } else {
            child->row = -1;
        }
    }
    node->visible.squeeze();
    node->shown = mode == ShowAll || below || nodePassesFilter(*node, mode);
    return node->shown;
}

void materialiseInto(const FolderNode* node, CompareResult* out)
{
    out->left = node->left;
    out->right = node->right;
    out->base = node->base;
    out->status = node->status;
    out->errorMessage = node->errorMessage;
    out->children.resize(int(node->childNodes.size()));
    for (int i = 0; i < out->children.size(); ++i)
        materialiseInto(node->childNodes[size_t(i)].get(), &out->children[i]);
}

// The whole-tree rule for one directory from its children's statuses.
DiffStatus wholeTreeStatus(const FolderNode* node)
{
    // One child that is different, one-sided, failed or not compared settles the result as
    // Different. Otherwise Similar outranks SameContent, and a directory with no children is Same.
    bool anySimilar = false;
    bool anySameContent = false;
    for (const auto& child : node->childNodes) {
        switch (child->status) {
        case Same:
        case Filtered: break;
        case Similar: anySimilar = true; break;
        case SameContent: anySameContent = true; break;
        default: return Different;
        }
    }
    return anySimilar ? Similar : anySameContent ? SameContent : Same;
}

bool rollUp(FolderNode* node)
{
    bool changed = false;
    // The children are settled first so that the parent reads their new statuses. The |= form
    // still calls rollUp on each child after a change was seen.
    for (const auto& child : node->childNodes)
        changed |= rollUp(child.get());
    if (node->parent == nullptr || !isDirectoryNode(*node) || node->status == LeftOnly || node->status == RightOnly)
        return changed;
    const DiffStatus next = wholeTreeStatus(node);
    if (next != node->status) {
        node->status = next;
        changed = true;
    }
    return changed;
}

void count(const FolderNode* node, FolderStatistics& s)
{
    for (const auto& child : node->childNodes) {
        // Pairs are counted by existence and apart from status, so a Filtered pair adds to pairs
        // and to no status count.
        if (child->left.exists() && child->right.exists())
            ++s.pairs;
        switch (child->status) {
        case Same:
        case SameContent:
        case Similar: ++s.same; break;
        case Different: ++s.different; break;
        case LeftOnly: ++s.leftOnly; break;
        case RightOnly: ++s.rightOnly; break;
        case Error: ++s.errors; break;
        case NotCompared: ++s.notCompared; break;
        default: break;
        }
        count(child.get(), s);
    }
}

} // namespace

FolderTree::FolderTree()
{
    m_root.status = Same;
    m_root.shown = true;
}

void FolderTree::assign(CompareResult root)
{
    // The index goes first because it points at the nodes that the next line destroys.
    m_byKey.clear();
    m_root.childNodes.clear();
    m_root.visible.clear();
    copyRecord(&m_root, std::move(root));
    m_root.childNodes.reserve(size_t(root.children.size()));
    for (CompareResult& child : root.children)
        m_root.childNodes.push_back(build(std::move(child), &m_root));
    for (const auto& child : m_root.childNodes)
        index(child.get());
}

std::unique_ptr<FolderNode> FolderTree::build(CompareResult&& source, FolderNode* parent)
{
    auto node = std::make_unique<FolderNode>();
    node->parent = parent;
    // The children are taken out before the record moves. Each node lives on the heap behind a
    // unique_ptr, so parent pointers stay valid when the owning vector is moved.
    QVector<CompareResult> children = std::move(source.children);
    copyRecord(node.get(), std::move(source));
    node->childNodes.reserve(size_t(children.size()));
    for (CompareResult& child : children)
        node->childNodes.push_back(build(std::move(child), node.get()));
    return node;
}

void FolderTree::index(FolderNode* node)
{
    const QString& key = nodeKey(*node);
    // Nodes are entered in pre-order and the first holder of a key keeps it; later duplicates are
    // not indexed.
    if (!key.isEmpty() && !m_byKey.contains(key))
        m_byKey.insert(key, node);
    for (const auto& child : node->childNodes)
        index(child.get());
}

void FolderTree::unindex(FolderNode* node)
{
    for (const auto& child : node->childNodes)
        unindex(child.get());
    const QString& key = nodeKey(*node);
    auto it = m_byKey.find(key);
    // The entry may belong to another node with the same key, so it is erased only if it points to
    // this one.
    if (it != m_byKey.end() && it.value() == node)
        m_byKey.erase(it);
}

void FolderTree::replaceChildren(FolderNode* node, QVector<CompareResult> fresh)
{
    // The old nodes must leave the index and the visible list while they still exist; assigning
    // childNodes below destroys them.
    for (const auto& child : node->childNodes)
        unindex(child.get());
    node->visible.clear();
    std::vector<std::unique_ptr<FolderNode>> nodes;
    nodes.reserve(size_t(fresh.size()));
    for (CompareResult& child : fresh)
        nodes.push_back(build(std::move(child), node));
    node->childNodes = std::move(nodes);
    for (const auto& child : node->childNodes)
        index(child.get());
}

void FolderTree::replaceRecord(FolderNode* node, CompareResult fresh)
{
    QVector<CompareResult> children = std::move(fresh.children);
    copyRecord(node, std::move(fresh));
    replaceChildren(node, std::move(children));
}

void FolderTree::updateVisibility(int mode)
{
    markShown(&m_root, mode);
    // The root has no row of its own and counts as shown even when the filter hides everything.
    m_root.shown = true;
}

void FolderTree::updateVisibility(FolderNode* node, int mode)
{
    markShown(node, mode);
}

CompareResult FolderTree::materialise() const
{
    CompareResult out;
    materialiseInto(&m_root, &out);
    return out;
}

bool FolderTree::rollUpAll()
{
    return rollUp(&m_root);
}

// Walks up by cutting the key at its last slash: "a/b/c.txt" leads to "a/b", then "a". The node's
// own new status must already be stored, since it is read from the tree.
QVector<QPair<FolderNode*, DiffStatus>> FolderTree::ancestorRollUp(const QString& key) const
{
    QVector<QPair<FolderNode*, DiffStatus>> changes;
    QHash<const FolderNode*, DiffStatus> overlay;
    // Reads a status worked out earlier in this walk before the stored one. If "a/b" turns from
    // Different to Same, "a" is then judged with Same although the tree still says Different.
    const auto statusOf = [&](const FolderNode* n) { return overlay.value(n, n->status); };
    QString path = key;
    for (;;) {
        const int slash = path.lastIndexOf(QLatin1Char('/'));
        if (slash <= 0)
            break;
        path.truncate(slash);
        FolderNode* ancestor = find(path);
        // Skipping still ends, because path was shortened before this test.
        if (!ancestor || !isDirectoryNode(*ancestor) || ancestor->childNodes.empty())
            continue;
        const DiffStatus old = statusOf(ancestor);
        if (old == LeftOnly || old == RightOnly || old == BaseOnly)
            continue;
        bool different = false, error = false, pending = false, similar = false, sameContent = false;
        for (const auto& child : ancestor->childNodes) {
            switch (statusOf(child.get())) {
            case Different:
            case LeftOnly:
            case RightOnly:
            case BaseOnly: different = true; break;
            case Error: error = true; break;
            case NotCompared: pending = true; break;
            case Similar: similar = true; break;
            case SameContent: sameContent = true; break;
            default: break;
            }
        }
        // The first match decides. A child not yet compared keeps the old status unless a
        // difference or an error is already known. Unlike the whole-tree rule, an error here gives
        // Error, not Different.
        const DiffStatus next = different ? Different
                                : error   ? Error
                                : pending ? old
                                : similar ? Similar
                                : sameContent ? SameContent
                                              : Same;
        if (next != old) {
            overlay.insert(ancestor, next);
            changes.append(qMakePair(ancestor, next));
        }
    }
    return changes;
}

FolderStatistics FolderTree::statistics() const
{
    FolderStatistics s;
    count(&m_root, s);
    return s;
}

} // namespace vexalo
