/*
 * Walks two directory trees together and builds a tree of nodes with a status each. Control
 * alternates: walkPair lists both sides, pairs entries by name and hands subfolders to descendPair
 * or descendOneSide, which push the folder on a Trail, call back into walkPair or walkOneSide and
 * take over the children. A failed listing turns the folder's own node into Error, and the roll-up
 * then marks enclosing Same folders Different. A raised stop flag ends the loops early and leaves
 * a partial tree.
 */
#include "core/foldercompare/foldercomparerun.h"

#include "core/foldercompare/comparecriteria.h"
#include "core/types/parallelfor.h"

#include <QHash>

#include <algorithm>
#include <exception>
#include <utility>

namespace vexalo {
namespace {

QString childPath(const QString& parent, const QString& name)
{
    // The root is the empty path, so top-level entries get no leading slash: "" and "a" give "a",
    // "a" and "b" give "a/b".
    return parent.isEmpty() ? name : parent + QLatin1Char('/') + name;
}

QString parentPath(const QString& path)
{
    // "a/b/c" gives "a/b"; "a" gives the empty path, which is the root.
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash);
}

// Left entries walked per block; the pairs of a block that need their content read are judged
// in parallel.
constexpr int kBlock = 256;

// Largest file read whole while other pairs are read too; larger pairs are judged one at a time,
// so that memory does not grow with the number of threads.
constexpr qint64 kAheadReadLimit = 8 * 1024 * 1024;

// Whether a pair of files may be judged side by side with others: a hash streams, whole reads
// must be small.
bool judgedAhead(CompareCriterion criterion, const FileEntry& left, const FileEntry& right)
{
    // Both sides must be within the limit: a 9 MiB file against a 1 KiB one is left for the serial
    // walk unless the criterion streams.
    return criterionStreamsContent(criterion) || (left.size <= kAheadReadLimit && right.size <= kAheadReadLimit);
}

const QString& nodeName(const CompareResult& node)
{
    // The reference points into the node, so it is good only while that node stays in place.
    return node.left.exists() ? node.left.fileName : node.right.fileName;
}

// Lists one side; an exception becomes a failure with its message.
QVector<FileEntry> listSide(const std::shared_ptr<DataSource>& source, const QString& path, bool& failed,
                            QString& error)
{
    failed = false;
    // A side without a source counts as empty, not as failed, so the other side's entries come out
    // one-sided.
    if (!source)
        return {};
    try {
        return source->listDirectory(path);
    } catch (const std::exception& e) {
        failed = true;
        error = QString::fromStdString(e.what());
        return {};
    }
}

} // namespace

// The directories from the compared root down to the one being walked, on one side, with their
// resolved paths asked for only when a symbolic link has to be checked against them.
struct FolderCompareRun::Trail {
    struct Step {
        QString path;
        QString canonical;
        bool resolved = false;
    };
    QVector<Step> steps;

    // The root and every folder down to and including `path`.
    static Trail along(const QString& path)
    {
        // For "a/b/c" the steps are "", "a", "a/b" and "a/b/c": the loop adds each prefix that
        // ends before a slash, the last push the whole path.
        Trail t;
        t.push(QString());
        if (path.isEmpty())
            return t;
        int from = 0;
        for (;;) {
            const int slash = path.indexOf(QLatin1Char('/'), from);
            if (slash < 0)
                break;
            t.push(path.left(slash));
            from = slash + 1;
        }
        t.push(path);
        return t;
    }
    void push(const QString& path) { steps.append(Step{path, QString(), false}); }
    void pop() { steps.removeLast(); }

    // Whether the folder behind the link at `path` is on the trail or holds a folder of it.
    bool leadsBack(const DataSource& source, const QString& path)
    {
        QString target;
        try {
            target = source.canonicalPath(path);
        } catch (const std::exception&) {
            // A link that cannot be resolved is treated as an ordinary folder and walked.
            return false;
        }
        if (target.isEmpty())
            return false;
        // The trailing slash keeps the match to whole names: "/data/a" holds "/data/a/x" but not
        // "/data/ab". A target that already ends in a slash, such as "/", must not get a second
        // one.
        const QString prefix = target.endsWith(QLatin1Char('/')) ? target : target + QLatin1Char('/');
        for (Step& step : steps) {
            if (!step.resolved) {
                try {
                    step.canonical = source.canonicalPath(step.path);
                } catch (const std::exception&) {
                }
                // Set after a failure too, so the source is asked once per step; the empty
                // canonical path then matches nothing.
                step.resolved = true;
            }
            if (!step.canonical.isEmpty() && (step.canonical == target || step.canonical.startsWith(prefix)))
                return true;
        }
        return false;
    }
};

// m_comparer is built from m_settings, because the parameter has been moved from by then. This
// relies on m_settings being declared before m_comparer in the class.
FolderCompareRun::FolderCompareRun(Settings settings, std::shared_ptr<const std::atomic<bool>> cancel,
                                   ProgressCallback progress)
    : m_settings(std::move(settings))
    , m_comparer(m_settings.left, m_settings.right, m_settings.options)
    , m_cancel(std::move(cancel))
    , m_progress(std::move(progress))
{
}

const std::shared_ptr<DataSource>& FolderCompareRun::source(Side side) const
{
    return side == LeftSide ? m_settings.left : m_settings.right;
}

DiffStatus FolderCompareRun::compareEntries(const FileEntry& left, const FileEntry& right) const
{
    // Returning before the comparer is reached is what keeps list-only runs from reading content.
    if (m_settings.listOnly)
        return NotCompared;
    return m_comparer.compare(left, right);
}

bool FolderCompareRun::isDirectoryNode(const CompareResult& node)
{
    // One side being a folder is enough, so a file paired with a folder sorts among the folders.
    return (node.left.exists() && node.left.isDir) || (node.right.exists() && node.right.isDir);
}

void FolderCompareRun::sortChildren(QVector<CompareResult>& children)
{
    // Small keys are sorted instead of the nodes, which are then moved once each into their final
    // place. The name pointers refer into children, so the list must stay untouched until the sort
    // is done.
    struct Key {
        bool dir;
        const QString* name;
        int index;
    };
    std::vector<Key> keys;
    keys.reserve(static_cast<size_t>(children.size()));
    for (int i = 0; i < children.size(); ++i)
        keys.push_back(Key{isDirectoryNode(children.at(i)), &nodeName(children.at(i)), i});
    const auto before = [](const Key& a, const Key& b) {
        if (a.dir != b.dir)
            return a.dir;
        return *a.name < *b.name;
    };
    if (std::is_sorted(keys.begin(), keys.end(), before))
        return;
    std::sort(keys.begin(), keys.end(), before);
    QVector<CompareResult> sorted;
    sorted.reserve(children.size());
    for (const Key& k : keys)
        sorted.append(std::move(children[k.index]));
    children = std::move(sorted);
}

void FolderCompareRun::pruneEmptyDirectories(QVector<CompareResult>& children, bool enabled)
{
    if (!enabled)
        return;
    // Goes backwards so that a removal does not shift the indexes still to be visited.
    for (int i = children.size() - 1; i >= 0; --i) {
        const CompareResult& node = children.at(i);
        // A folder that could not be listed is not known to be empty.
        if (isDirectoryNode(node) && node.children.isEmpty() && node.status != Error)
            children.remove(i);
    }
}

CompareResult FolderCompareRun::compareTrees(DiffStatus rootStatus)
{
    CompareResult root;
    root.status = rootStatus;
    Trail leftTrail = Trail::along(QString());
    Trail rightTrail = Trail::along(QString());
    CompareResult top = walkPair(QString(), QString(), 0, leftTrail, rightTrail);
    // walkPair returns only Same or Error and rolls nothing up, so apart from a failed top listing
    // the root keeps rootStatus, even when its children differ.
    if (top.status == Error) {
        root.status = Error;
        root.errorMessage = top.errorMessage;
    } else {
        root.children = std::move(top.children);
    }
    return root;
}

CompareResult FolderCompareRun::compareSelected(const QVector<CompareResult>& items)
{
    CompareResult root;
    root.status = Same;
    for (const CompareResult& item : items) {
        if (cancelled())
            break;
        // Depth 0 treats each item as a top-level entry, so maxDepth counts from the item and not
        // from the real root.
        root.children.append(recompareItem(item, 0));
    }
    return root;
}

CompareResult FolderCompareRun::compareDirectory(const QString& leftPath, const QString& rightPath, int depth)
{
    // The ancestors of the start folder are on the trail too, so a link below it that leads above
    // it is still recognised.
    Trail leftTrail = Trail::along(leftPath);
    Trail rightTrail = Trail::along(rightPath);
    return walkPair(leftPath, rightPath, depth, leftTrail, rightTrail);
}

CompareResult FolderCompareRun::listLeftOnly(const QString& path, int depth)
{
    Trail trail = Trail::along(path);
    return walkOneSide(LeftSide, path, depth, trail);
}

CompareResult FolderCompareRun::listRightOnly(const QString& path, int depth)
{
    Trail trail = Trail::along(path);
    return walkOneSide(RightSide, path, depth, trail);
}

CompareResult FolderCompareRun::recompareItem(const CompareResult& item, int depth)
{
    // The entries are taken over as the item holds them and are not looked up again; only the
    // status and the children are fresh.
    CompareResult node;
    node.left = item.left;
    node.right = item.right;
    // Stays in force when the item has neither side.
    node.status = Error;
    const bool hasLeft = node.left.exists();
    const bool hasRight = node.right.exists();
    if (hasLeft && hasRight) {
        node.status = compareEntries(node.left, node.right);
        if (node.left.isDir && node.right.isDir && expands(depth)) {
            // The trail ends at the parent because descendPair pushes the folder itself after its
            // link check. With the folder already on the trail, a linked folder would match its
            // own target and never be walked.
            Trail leftTrail = Trail::along(parentPath(node.left.relativePath));
            Trail rightTrail = Trail::along(parentPath(node.right.relativePath));
            descendPair(node, node.left.relativePath, node.right.relativePath, depth + 1, leftTrail, rightTrail);
        }
    } else if (hasLeft || hasRight) {
        const Side side = hasLeft ? LeftSide : RightSide;
        const FileEntry& entry = hasLeft ? node.left : node.right;
        node.status = m_settings.listOnly ? NotCompared : (hasLeft ? LeftOnly : RightOnly);
        if (entry.isDir && expands(depth)) {
            Trail trail = Trail::along(parentPath(entry.relativePath));
            descendOneSide(node, side, entry.relativePath, depth + 1, trail);
        }
    }
    return node;
}

// The returned status tells only whether the listings succeeded; differences among the children
// are rolled up by descendPair.
CompareResult FolderCompareRun::walkPair(const QString& leftPath, const QString& rightPath, int depth,
                                         Trail& leftTrail, Trail& rightTrail)
{
    CompareResult result;
    result.status = Same;
    if (cancelled())
        return result;

    // The two listings are taken at the same time when a pool thread is free.
    QVector<FileEntry> leftList;
    QVector<FileEntry> rightList;
    QString leftError;
    QString rightError;
    bool leftFailed = false;
    bool rightFailed = false;
    // Each index writes only its own list, flag and message, so the two calls need no lock.
    parallelFor(2, [&](int side) {
        if (side == 0)
            leftList = listSide(m_settings.left, leftPath, leftFailed, leftError);
        else
            rightList = listSide(m_settings.right, rightPath, rightFailed, rightError);
    });
    if (leftFailed || rightFailed) {
        // Without both listings nothing here is known to be one-sided.
        result.status = Error;
        result.errorMessage = !rightFailed ? leftError
                              : !leftFailed ? rightError
                                            : leftError + QLatin1Char('\n') + rightError;
        return result;
    }

    // Pair by exact name; a right entry whose name any left entry has, filtered or not, is no
    // right-only entry.
    QHash<QString, int> rightIndex;
    rightIndex.reserve(rightList.size());
    for (int i = 0; i < rightList.size(); ++i)
        rightIndex.insert(rightList.at(i).fileName, i);
    // partner maps a left index to its right index or -1, and paired marks the right entries
    // taken. Left a, b against right b, c gives partner {-1, 0} and paired {true, false}, so room
    // is reserved for 2 + 1 children.
    QVector<int> partner(leftList.size(), -1);
    QVector<bool> paired(rightList.size(), false);
    for (int i = 0; i < leftList.size(); ++i) {
        const auto it = rightIndex.constFind(leftList.at(i).fileName);
        if (it != rightIndex.constEnd()) {
            partner[i] = it.value();
            paired[it.value()] = true;
        }
    }

    // An upper bound for progress: handled counts only left entries that pass the filter.
    const int total = std::max(leftList.size(), rightList.size());
    const bool listOnly = m_settings.listOnly;
    result.children.reserve(leftList.size() + int(std::count(paired.cbegin(), paired.cend(), false)));
    // Left entries go in blocks: pairs of files whose judgement reads content are judged side by
    // side on the pool first, then the block is walked in listing order.
    const bool judgeAhead = !listOnly && criterionReadsContent(m_settings.options.criterion);
    // Declared outside the loop so that blocks reuse the storage. The flags are char because pool
    // threads set neighbouring elements at the same time, which the packed bits of
    // std::vector<bool> would not allow.
    std::vector<QString> paths;
    std::vector<char> kept;
    std::vector<DiffStatus> judged;
    std::vector<char> isJudged;
    QVector<int> ahead;
    int handled = 0;
    // 600 left entries make the blocks 0 to 255, 256 to 511 and 512 to 599. Cancelling is also
    // noticed between blocks.
    for (int start = 0; start < leftList.size() && !cancelled(); start += kBlock) {
        const int end = std::min(start + kBlock, leftList.size());
        const int n = end - start;
        paths.assign(size_t(n), QString());
        kept.assign(size_t(n), 0);
        judged.assign(size_t(n), Error);
        isJudged.assign(size_t(n), 0);
        ahead.clear();
        for (int i = start; i < end; ++i) {
            const FileEntry& entry = leftList.at(i);
            QString& path = paths[size_t(i - start)];
            path = childPath(leftPath, entry.fileName);
            kept[size_t(i - start)] = m_settings.filter.passes(path, entry.isDir) ? 1 : 0;
            // The partner test must come before the rightList lookups, since -1 is no index. Pairs
            // involving a folder read no content and stay with the serial walk.
            if (judgeAhead && kept[size_t(i - start)] && partner.at(i) >= 0 && !entry.isDir
                && !rightList.at(partner.at(i)).isDir
                && judgedAhead(m_settings.options.criterion, entry, rightList.at(partner.at(i))))
                ahead.append(i);
        }
        // A single candidate gains nothing from the pool and is judged in the walk below.
        if (ahead.size() > 1) {
            parallelFor(ahead.size(), [&](int k) {
                // A pair skipped here keeps isJudged at 0, so the Error placed in judged
                // beforehand is never taken for its result.
                if (cancelled())
                    return;
                const int i = ahead.at(k);
                judged[size_t(i - start)] = m_comparer.compare(leftList.at(i), rightList.at(partner.at(i)));
                isJudged[size_t(i - start)] = 1;
            });
        }
        // Runs on the calling thread alone, so the children, the trails and the progress callback
        // need no locking. The break leaves only this block; the outer condition ends the rest.
        for (int i = start; i < end; ++i) {
            if (cancelled())
                break;
            const size_t k = size_t(i - start);
            if (!kept[k])
                continue;
            const FileEntry& entry = leftList.at(i);
            const QString& path = paths[k];
            CompareResult node;
            node.left = entry;
            if (partner.at(i) < 0) {
                node.status = listOnly ? NotCompared : LeftOnly;
                if (entry.isDir && expands(depth))
                    descendOneSide(node, LeftSide, path, depth + 1, leftTrail);
            } else {
                node.right = rightList.at(partner.at(i));
                node.status = isJudged[k] ? judged[k] : compareEntries(node.left, node.right);
                if (node.left.isDir && node.right.isDir && expands(depth))
                    descendPair(node, path, childPath(rightPath, node.right.fileName), depth + 1, leftTrail,
                                rightTrail);
            }
            result.children.append(std::move(node));
            ++handled;
            if (handled % 10 == 0 && m_progress)
                m_progress(handled, total, QStringLiteral("对比 %1").arg(path));
        }
    }

    for (int j = 0; j < rightList.size(); ++j) {
        if (cancelled())
            break;
        if (paired.at(j))
            continue;
        const FileEntry& entry = rightList.at(j);
        const QString path = childPath(rightPath, entry.fileName);
        if (!m_settings.filter.passes(path, entry.isDir))
            continue;
        CompareResult node;
        node.right = entry;
        node.status = listOnly ? NotCompared : RightOnly;
        if (entry.isDir && expands(depth))
            descendOneSide(node, RightSide, path, depth + 1, rightTrail);
        result.children.append(std::move(node));
    }

    // Room was reserved for entries the filter then dropped. With 1000 reserved and 5 kept the
    // surplus is released; up to 8 spare slots are tolerated.
    if (result.children.capacity() > result.children.size() + 8)
        result.children.squeeze();
    sortChildren(result.children);
    return result;
}

CompareResult FolderCompareRun::walkOneSide(Side side, const QString& path, int depth, Trail& trail)
{
    CompareResult result;
    result.status = Same;
    const std::shared_ptr<DataSource>& src = source(side);
    // A missing source or a stopped run gives an empty Same result, so the caller's node keeps its
    // status and has no children.
    if (cancelled() || !src)
        return result;
    QString error;
    bool failed = false;
    const QVector<FileEntry> list = listSide(src, path, failed, error);
    if (failed) {
        result.status = Error;
        result.errorMessage = error;
        return result;
    }
    const DiffStatus status = m_settings.listOnly ? NotCompared : (side == LeftSide ? LeftOnly : RightOnly);
    result.children.reserve(list.size());
    for (const FileEntry& entry : list) {
        if (cancelled())
            break;
        const QString child = childPath(path, entry.fileName);
        if (!m_settings.filter.passes(child, entry.isDir))
            continue;
        CompareResult node;
        (side == LeftSide ? node.left : node.right) = entry;
        node.status = status;
        if (entry.isDir && expands(depth))
            descendOneSide(node, side, child, depth + 1, trail);
        result.children.append(std::move(node));
    }
    sortChildren(result.children);
    // Subfolders were pruned in their own call, so under an include filter a chain a/b/c without a
    // match vanishes from the bottom up: c goes from b, then b from a.
    pruneEmptyDirectories(result.children, !m_settings.filter.include().isEmpty());
    return result;
}

void FolderCompareRun::descendPair(CompareResult& node, const QString& leftPath, const QString& rightPath,
                                   int depth, Trail& leftTrail, Trail& rightTrail)
{
    // A link back to a folder on the current path is shown but not walked (on either side, so that
    // the other side's entries do not turn one-sided).
    if ((m_settings.left && node.left.isSymLink && leftTrail.leadsBack(*m_settings.left, leftPath))
        || (m_settings.right && node.right.isSymLink && rightTrail.leadsBack(*m_settings.right, rightPath)))
        return;
    // Pushed only after the link check, since a link would otherwise match itself. The trail is
    // shared by all siblings, so every push needs its pop before the next one is walked.
    leftTrail.push(leftPath);
    rightTrail.push(rightPath);
    CompareResult sub = walkPair(leftPath, rightPath, depth, leftTrail, rightTrail);
    leftTrail.pop();
    rightTrail.pop();
    if (sub.status == Error) {
        node.status = Error;
        node.errorMessage = sub.errorMessage;
        return;
    }
    node.children = std::move(sub.children);
    // Only a folder still judged Same can be downgraded; list-only nodes keep NotCompared.
    if (m_settings.listOnly || node.status != Same || node.children.isEmpty())
        return;
    for (const CompareResult& child : qAsConst(node.children)) {
        const DiffStatus s = child.status;
        // Children Same and Similar leave the folder Same, while one LeftOnly or Error child makes
        // it Different. Subfolders have had their own roll-up by now, so a deep difference climbs
        // one level per return.
        if (s != Same && s != SameContent && s != Similar && s != Filtered) {
            node.status = Different;
            break;
        }
    }
}

// Has no roll-up: the node stays LeftOnly or RightOnly whatever it holds, unless its listing
// fails. A link leading back is kept as a node without children.
void FolderCompareRun::descendOneSide(CompareResult& node, Side side, const QString& path, int depth, Trail& trail)
{
    const FileEntry& entry = side == LeftSide ? node.left : node.right;
    const std::shared_ptr<DataSource>& src = source(side);
    if (!src || (entry.isSymLink && trail.leadsBack(*src, path)))
        return;
    trail.push(path);
    CompareResult sub = walkOneSide(side, path, depth, trail);
    trail.pop();
    if (sub.status == Error) {
        node.status = Error;
        node.errorMessage = sub.errorMessage;
        return;
    }
    node.children = std::move(sub.children);
}

} // namespace vexalo
