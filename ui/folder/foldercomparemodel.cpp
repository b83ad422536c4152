/*
 * Presents a tree of compared folders to Qt views as seven columns: left name, size and time,
 * status, then the right side. Each index carries a FolderNode pointer; a node keeps its children
 * in childNodes, while rows come from the visible lists that updateVisibility rebuilds for the
 * current filter. Results enter whole through setResult or piece by piece through replaceSubtree.
 * Statuses decide which rows a filter shows, so with a filter on, status changes go inside a model
 * reset; with ShowAll they only need signals for the existing rows.
 */
#include "ui/folder/foldercomparemodel.h"

#include "ui/folder/foldercells.h"
#include "ui/folder/folderfilter.h"
#include "ui/folder/foldericons.h"
#include "ui/theme/theme.h"

#include <QCoreApplication>
#include <QFont>
#include <QStringMatcher>

namespace vexalo {
namespace {

constexpr int kColumns = 7;
// Lies past columnCount, so views do not show it; index() sets no upper limit on columns, so code
// can still ask data() for a row's key.
constexpr int kKeyColumn = 7;
// The last column a change is announced for: the key column is not counted, and a row's key
// never changes while the row lives.
constexpr int kLastColumn = kColumns - 1;

bool leftColumn(int column)
{
    return column >= 0 && column <= 2;
}

bool rightColumn(int column)
{
    return column >= 4 && column <= 6;
}

QVariant statusColor(DiffStatus status)
{
    switch (status) {
    case Same:
    case NotCompared: return statusSameColor();
    case SameContent: return statusSameContentColor();
    case Similar: return statusSimilarColor();
    case Different: return statusDifferentColor();
    case LeftOnly: return statusLeftOnlyColor();
    case RightOnly: return statusRightOnlyColor();
    case Error: return statusErrorColor();
    default: return QVariant();
    }
}

// Positions count as well as keys: keys a, b against b, a do not match, which lets replaceSubtree
// pair old child i with fresh child i.
bool sameKeys(const FolderNode* node, const QVector<CompareResult>& fresh)
{
    if (int(node->childNodes.size()) != fresh.size())
        return false;
    for (int i = 0; i < fresh.size(); ++i) {
        if (nodeKey(*node->childNodes[size_t(i)]) != nodeKey(fresh[i]))
            return false;
    }
    return true;
}

} // namespace

FolderCompareModel::FolderCompareModel(QObject* parent) : QAbstractItemModel(parent)
{
    m_tree.updateVisibility(m_filterMode);
}

FolderCompareModel::~FolderCompareModel() = default;

FolderNode* FolderCompareModel::nodeOf(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<FolderNode*>(index.internalPointer()) : nullptr;
}

// Casts down without a check, so the pointer must be a node of this model's tree, such as one
// handed out by nodeFromIndex or findNodeByPath.
FolderNode* FolderCompareModel::nodeOf(const CompareResult* node) const
{
    return static_cast<FolderNode*>(const_cast<CompareResult*>(node));
}

// A node is shown only if neither it nor a node above it has a negative row. A null node, or a
// chain that does not end at this tree's root, gives false.
bool FolderCompareModel::rowShown(const FolderNode* node) const
{
    for (; node && node->parent; node = node->parent) {
        if (node->row < 0)
            return false;
    }
    return node == m_tree.root();
}

// The root gives an invalid index, which is also how Qt names the top level when it is passed as a
// parent.
QModelIndex FolderCompareModel::indexOf(const FolderNode* node, int column) const
{
    if (!node || node == m_tree.root() || !rowShown(node))
        return QModelIndex();
    // row must equal the node's position in its parent's visible list, because index() looks it up
    // there.
    return createIndex(node->row, column, const_cast<FolderNode*>(node));
}

QModelIndex FolderCompareModel::index(int row, int column, const QModelIndex& parent) const
{
    // Children hang below column 0 only, as tree views ask for them.
    const FolderNode* p = !parent.isValid() ? m_tree.root() : parent.column() == 0 ? nodeOf(parent) : nullptr;
    if (!p || row < 0 || column < 0 || row >= p->visible.size())
        return QModelIndex();
    return createIndex(row, column, p->visible[row]);
}

QModelIndex FolderCompareModel::parent(const QModelIndex& index) const
{
    const FolderNode* node = nodeOf(index);
    // Top-level rows report no parent, since the root has no row of its own. Other parents are
    // given in column 0, the one column below which index() and rowCount() find children.
    if (!node || !node->parent || node->parent == m_tree.root())
        return QModelIndex();
    return createIndex(node->parent->row, 0, node->parent);
}

int FolderCompareModel::rowCount(const QModelIndex& parent) const
{
    const FolderNode* p = !parent.isValid() ? m_tree.root() : parent.column() == 0 ? nodeOf(parent) : nullptr;
    return p ? p->visible.size() : 0;
}

int FolderCompareModel::columnCount(const QModelIndex&) const
{
    return kColumns;
}

QVariant FolderCompareModel::data(const QModelIndex& index, int role) const
{
    const FolderNode* node = nodeOf(index);
    if (!node)
        return QVariant();
    const int column = index.column();
    const bool leftSide = column <= 2;
    const FileEntry& entry = leftSide ? node->left : node->right;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        switch (column) {
        case 0:
        case 4: return entry.exists() ? entry.fileName : tr("（缺失）");
        case 1:
        case 5: return entry.exists() && !entry.isDir ? folderSizeText(entry.size) : QString();
        case 2:
        case 6: return entry.exists() ? folderTimeText(entry.lastModified) : QString();
        case 3: return folderStatusSymbol(node->status);
        case kKeyColumn: return nodeKey(*node);
        default: return QVariant();
        }
    case Qt::ToolTipRole: {
        QString tip = tr("状态: %1\n").arg(
            QCoreApplication::translate("vexalo::FolderCompareModel", diffStatusText(node->status).toUtf8().constData()));
        if (node->left.exists())
            tip += tr("左侧: %1\n").arg(node->left.relativePath);
        if (node->right.exists())
            tip += tr("右侧: %1").arg(node->right.relativePath);
        return tip;
    }
    case Qt::DecorationRole:
        if ((column != 0 && column != 4) || !entry.exists())
            return column == 0 || column == 4 ? QVariant(QIcon()) : QVariant();
        if (entry.isDir)
            return folderDirectoryIcon(m_expanded.contains(entry.relativePath));
        return folderFileIcon(entry);
    case Qt::BackgroundRole:
        // Each name cell is tested against its own entry, so a row can be highlighted on one side
        // only.
        if ((column == 0 || column == 4) && !m_needle.isEmpty() && entry.exists()
            && entry.fileName.contains(m_needle, Qt::CaseInsensitive))
            return nodeKey(*node) == m_currentMatch ? currentHighlightBackgroundColor() : highlightBackgroundColor();
        return QVariant();
    case Qt::ForegroundRole:
        // The absent side's colour wins over the status colour: in a LeftOnly row with no right
        // entry, columns 4 to 6 take the former and columns 0 to 3 the latter.
        if ((leftColumn(column) && !node->left.exists()) || (rightColumn(column) && !node->right.exists()))
            return absentSideTextColor();
        return statusColor(node->status);
    case Qt::FontRole:
        if (column == 3) {
            QFont font;
            font.setWeight(75);
            if (m_statusFontPx > 0)
                font.setPixelSize(m_statusFontPx);
            return font;
        }
        return QVariant();
    case Qt::TextAlignmentRole:
        return column == 3 ? QVariant(int(Qt::AlignCenter)) : QVariant();
    default: return QVariant();
    }
}

QVariant FolderCompareModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case 0: return tr("左侧名称");
    case 1:
    case 5: return tr("大小");
    case 2:
    case 6: return tr("修改时间");
    case 3: return tr("状态");
    case 4: return tr("右侧名称");
    default: return QVariant();
    }
}

Qt::ItemFlags FolderCompareModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

void FolderCompareModel::setResult(CompareResult root)
{
    beginResetModel();
    // The cached result is destroyed here, so a reference obtained earlier from result() must not
    // be used afterwards.
    m_result.reset();
    m_tree.assign(std::move(root));
    m_tree.updateVisibility(m_filterMode);
    m_expanded.clear();
    changed();
    endResetModel();
}

void FolderCompareModel::clear()
{
    setResult(CompareResult());
}

// Built on demand: the tree is turned back into a plain CompareResult only when the cached one is
// stale, and further calls return the same object.
const CompareResult& FolderCompareModel::result() const
{
    if (!m_result)
        m_result = std::make_unique<CompareResult>();
    if (m_resultStale) {
        *m_result = m_tree.materialise();
        m_resultStale = false;
    }
    return *m_result;
}

// Under a filter every graft resets the model, the roll-up done first, since the statuses decide
// which rows show. Without one: records whose children keep their keys are updated in place, the
// rows below each of them removed and inserted again; children below a childless node are
// inserted; anything else resets. The index of the node comes back unless the model was reset.
QModelIndex FolderCompareModel::replaceSubtree(const QString& path, CompareResult fresh)
{
    FolderNode* node = m_tree.find(path);
    if (!node)
        return QModelIndex();
    // Swaps the children and refreshes the ancestor statuses inside a reset. In a batch,
    // beginGraftBatch has already opened the reset and endGraftBatch rebuilds the visible lists
    // once, so both are left out here.
    const auto resetWith = [&](QVector<CompareResult> children) {
        if (!m_batchReset)
            beginResetModel();
        node->status = fresh.status;
        node->errorMessage = fresh.errorMessage;
        m_tree.replaceChildren(node, std::move(children));
        applyAncestorChanges(m_tree.ancestorRollUp(path), false);
        changed();
        if (!m_batchReset) {
            m_tree.updateVisibility(m_filterMode);
            endResetModel();
        }
        return QModelIndex();
    };
    if (m_filterMode != ShowAll || m_batchReset)
        return resetWith(std::move(fresh.children));

    // From here on the mode is ShowAll, and the code relies on child i being row i.
    const QModelIndex nodeIndex = indexOf(node, 0);
    const int n = int(node->childNodes.size());
    const int k = fresh.children.size();
    if (n > 0 && sameKeys(node, fresh.children)) {
        node->status = fresh.status;
        node->errorMessage = fresh.errorMessage;
        for (int i = 0; i < n; ++i) {
            FolderNode* child = node->childNodes[size_t(i)].get();
            const QModelIndex childIndex = index(i, 0, nodeIndex);
            CompareResult record = std::move(fresh.children[i]);
            // The children are taken out first, so the record replaces only the node's own data
            // and the rows below can be inserted with their own signals.
            QVector<CompareResult> grandchildren = std::move(record.children);
            if (!child->childNodes.empty()) {
                // Qt needs the removal announced before the nodes go, while its persistent indexes
                // still point to them; visible is emptied before endRemoveRows so that rowCount is
                // 0 by then.
                beginRemoveRows(childIndex, 0, int(child->childNodes.size()) - 1);
                m_tree.replaceChildren(child, {});
                child->visible.clear();
                endRemoveRows();
            }
            m_tree.replaceRecord(child, std::move(record));
            if (!grandchildren.isEmpty()) {
                // The last row is inclusive: 3 grandchildren are announced as rows 0 to 2.
                beginInsertRows(childIndex, 0, grandchildren.size() - 1);
                m_tree.replaceChildren(child, std::move(grandchildren));
                m_tree.updateVisibility(child, m_filterMode);
                endInsertRows();
            }
        }
        changed();
        emit dataChanged(index(0, 0, nodeIndex), index(n - 1, kLastColumn, nodeIndex));
    } else if (n == 0) {
        node->status = fresh.status;
        node->errorMessage = fresh.errorMessage;
        // With no fresh children there is no range to announce, as k - 1 would be -1, but the
        // node's status and error are still taken over.
        if (k > 0)
            beginInsertRows(nodeIndex, 0, k - 1);
        m_tree.replaceChildren(node, std::move(fresh.children));
        m_tree.updateVisibility(node, m_filterMode);
        changed();
        if (k > 0)
            endInsertRows();
    } else {
        return resetWith(std::move(fresh.children));
    }
    emit dataChanged(nodeIndex, nodeIndex.sibling(nodeIndex.row(), kLastColumn));
    applyAncestorChanges(m_tree.ancestorRollUp(path), true);
    return nodeIndex;
}

// Joins several replaceSubtree calls under a filter into one reset: 50 grafts cost one rebuild of
// the rows instead of 50. With ShowAll it does nothing, as each graft then signals for itself. A
// begun batch must be closed by endGraftBatch, or the views stay in the middle of a reset.
void FolderCompareModel::beginGraftBatch()
{
    if (m_filterMode == ShowAll || m_batchReset)
        return;
    beginResetModel();
    m_batchReset = true;
}

// True tells the caller that a reset took place, so indexes taken earlier are no longer valid.
bool FolderCompareModel::endGraftBatch()
{
    if (!m_batchReset)
        return false;
    m_batchReset = false;
    m_tree.updateVisibility(m_filterMode);
    endResetModel();
    return true;
}

void FolderCompareModel::applyAncestorChanges(const QVector<QPair<FolderNode*, DiffStatus>>& changes, bool signal)
{
    for (const auto& change : changes) {
        change.first->status = change.second;
        changed();
        if (signal) {
            // The root and hidden ancestors have no index; their status is set without a signal.
            const QModelIndex at = indexOf(change.first, 0);
            if (at.isValid())
                emit dataChanged(at, at.sibling(at.row(), kLastColumn));
        }
    }
}

// The keys must be nodes of this tree, as their statuses are written directly.
void FolderCompareModel::applyStatusUpdates(const QMap<CompareResult*, DiffStatus>& updates)
{
    bool anyChange = false;
    // Looks for one real change first, so an update that repeats the present statuses causes no
    // reset and no repaint.
    for (auto it = updates.cbegin(); it != updates.cend() && !anyChange; ++it)
        anyChange = it.key()->status != it.value();
    if (!anyChange)
        return;
    const bool filtered = m_filterMode != ShowAll;
    if (filtered)
        beginResetModel();
    for (auto it = updates.cbegin(); it != updates.cend(); ++it)
        it.key()->status = it.value();
    // Rolled up once after all writes, so folder statuses are worked out from the final values.
    m_tree.rollUpAll();
    changed();
    if (filtered) {
        m_tree.updateVisibility(m_filterMode);
        endResetModel();
        return;
    }
    emit layoutAboutToBeChanged();
    emit layoutChanged();
    refreshAll();
}

void FolderCompareModel::setFilterMode(int mode)
{
    if (mode == m_filterMode)
        return;
    // Unlike setResult, this keeps m_expanded, since the paths still name the same folders.
    beginResetModel();
    m_filterMode = mode;
    m_tree.updateVisibility(m_filterMode);
    endResetModel();
}

void FolderCompareModel::setExpanded(const QModelIndex& index, bool expanded)
{
    const FolderNode* node = nodeOf(index);
    if (!node)
        return;
    const QString& key = nodeKey(*node);
    if (key.isEmpty() || m_expanded.contains(key) == expanded)
        return;
    if (expanded)
        m_expanded.insert(key);
    else
        m_expanded.remove(key);
    // Columns 0 to 4 span both name cells, where the folder icon is drawn.
    emit dataChanged(index.sibling(index.row(), 0), index.sibling(index.row(), 4), {Qt::DecorationRole});
}

void FolderCompareModel::setSearchNeedle(const QString& needle)
{
    if (needle == m_needle)
        return;
    m_needle = needle;
    // The current match belongs to the old needle. Afterwards the whole tree is refreshed, because
    // any name may gain or lose its highlight.
    m_currentMatch.clear();
    refreshAll();
}

void FolderCompareModel::setCurrentMatch(const QString& path)
{
    if (path == m_currentMatch)
        return;
    // Only the rows of the old and the new current match change colour.
    const QString old = m_currentMatch;
    m_currentMatch = path;
    for (const QString& key : {old, path}) {
        const QModelIndex at = key.isEmpty() ? QModelIndex() : indexOf(m_tree.find(key), 0);
        if (at.isValid())
            emit dataChanged(at, at.sibling(at.row(), kLastColumn), {Qt::BackgroundRole});
    }
}

void FolderCompareModel::setStatusFontPixelSize(int px)
{
    if (px == m_statusFontPx)
        return;
    m_statusFontPx = px;
    refreshAll();
}

CompareResult* FolderCompareModel::nodeFromIndex(const QModelIndex& index) const
{
    return nodeOf(index);
}

CompareResult* FolderCompareModel::findNodeByPath(const QString& path) const
{
    return m_tree.find(path);
}

namespace {

// Pre-order over the shown rows below node; straight over the visible lists, no index lookups.
template <typename Take>
void walkShown(const FolderNode* node, const Take& take)
{
    for (const FolderNode* child : node->visible) {
        take(child);
        walkShown(child, take);
    }
}

} // namespace

// Appends in top-down row order without clearing out. Rows inside collapsed folders are included,
// since the visible lists are built from the filter mode and not from m_expanded. A folder a
// holding x, followed by b, gives a, x, b.
void FolderCompareModel::appendShownRows(const QModelIndex& parent, QVector<QModelIndex>& out) const
{
    const FolderNode* from = parent.isValid() ? nodeOf(parent) : m_tree.root();
    if (!from)
        return;
    walkShown(from, [&](const FolderNode* node) { out.append(createIndex(node->row, 0, const_cast<FolderNode*>(node))); });
}

void FolderCompareModel::appendRowsNamed(const QModelIndex& parent, const QString& needle, QVector<QModelIndex>& out) const
{
    const FolderNode* from = parent.isValid() ? nodeOf(parent) : m_tree.root();
    if (!from)
        return;
    const QStringMatcher matcher(needle, Qt::CaseInsensitive);
    // An absent side is shown as this placeholder, so a needle found in it matches each shown row
    // that lacks a side. It is tested once, as the answer is the same for all rows.
    const bool inMissing = matcher.indexIn(tr("（缺失）")) >= 0;
    const auto named = [&](const FileEntry& entry) {
        return entry.exists() ? matcher.indexIn(entry.fileName) >= 0 : inMissing;
    };
    walkShown(from, [&](const FolderNode* node) {
        if (named(node->left) || named(node->right))
            out.append(createIndex(node->row, 0, const_cast<FolderNode*>(node)));
    });
}

QModelIndex FolderCompareModel::indexForPath(const QString& path) const
{
    // Gives the status column, so take the column 0 sibling before asking for children: index()
    // and rowCount() find nothing below other columns.
    return indexOf(m_tree.find(path), 3);
}

QModelIndex FolderCompareModel::indexOfNode(const CompareResult* node) const
{
    return node ? indexOf(nodeOf(node), 0) : QModelIndex();
}

QVector<CompareResult*> FolderCompareModel::topLevelNodes() const
{
    return childNodes(m_tree.root());
}

// Reads childNodes and not visible, so children hidden by the filter are included. The tree goes
// on owning the nodes.
QVector<CompareResult*> FolderCompareModel::childNodes(const CompareResult* node) const
{
    QVector<CompareResult*> out;
    if (!node)
        return out;
    const FolderNode* n = nodeOf(node);
    out.reserve(int(n->childNodes.size()));
    for (const auto& child : n->childNodes)
        out.append(child.get());
    return out;
}

CompareResult* FolderCompareModel::parentNode(const CompareResult* node) const
{
    const FolderNode* n = node ? nodeOf(node) : nullptr;
    return n && n->parent != m_tree.root() ? n->parent : nullptr;
}

void FolderCompareModel::refreshRows(const QModelIndex& parent, const FolderNode* node)
{
    const int n = node->visible.size();
    if (n == 0)
        return;
    // One dataChanged can only span rows of a single parent, hence one signal per list and the
    // descent below. An empty role list means all roles.
    emit dataChanged(index(0, 0, parent), index(n - 1, kLastColumn, parent), {});
    for (int row = 0; row < n; ++row) {
        if (!node->visible[row]->visible.isEmpty())
            refreshRows(index(row, 0, parent), node->visible[row]);
    }
}

void FolderCompareModel::refreshAll()
{
    refreshRows(QModelIndex(), m_tree.root());
}

void FolderCompareModel::rollUpDirectoryStatus()
{
    if (m_filterMode != ShowAll) {
        // Whether a status changes is known only after the roll-up, but beginResetModel must come
        // before it, so under a filter the reset happens either way.
        beginResetModel();
        m_tree.rollUpAll();
        m_tree.updateVisibility(m_filterMode);
        changed();
        endResetModel();
    } else if (m_tree.rollUpAll()) {
        changed();
        refreshAll();
    }
}

void FolderCompareModel::refreshAncestorStatuses(const QString& path)
{
    // The changes come back as a list and are written by applyAncestorChanges, so an empty list
    // can end here before a reset is begun.
    const auto changes = m_tree.ancestorRollUp(path);
    if (changes.isEmpty())
        return;
    if (m_filterMode == ShowAll) {
        applyAncestorChanges(changes, true);
        return;
    }
    beginResetModel();
    applyAncestorChanges(changes, false);
    m_tree.updateVisibility(m_filterMode);
    endResetModel();
}

QString FolderCompareModel::formatSizeText(qint64 bytes)
{
    return folderSizeText(bytes);
}

QString FolderCompareModel::formatTime(qint64 msecs)
{
    return folderTimeText(msecs);
}

QString FolderCompareModel::statusSymbol(DiffStatus status)
{
    return folderStatusSymbol(status);
}

QIcon FolderCompareModel::iconForFile(const FileEntry& entry)
{
    return folderFileIcon(entry);
}

QIcon FolderCompareModel::directoryIcon(bool open)
{
    return folderDirectoryIcon(open);
}

} // namespace vexalo
