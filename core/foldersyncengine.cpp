/*
 * Turns a comparison tree into a flat list of copy, delete, skip and conflict items and carries
 * that list out on two data sources. buildPlan only reads the tree, choosing actions from a table
 * or the custom map; executePlan runs the items in order, settles conflicts by policy and signals
 * the outcome of each one it attempts. A folder precedes its contents in the plan, so its copy
 * step can create the target before files arrive. Both phases depend on options and
 * cancelRequested, and execution also needs both sources set.
 */
#include "foldersyncengine.h"

#include "coretypes.h"

#include <QLatin1Char>

#include <exception>

namespace vexalo {
namespace {

// Actions for Different, LeftOnly and RightOnly, by mode and direction.
constexpr int kActionTable[3][2][3] = {
    // Update
    {{CopyLeftToRight, CopyLeftToRight, Skip}, {CopyRightToLeft, Skip, CopyRightToLeft}},
    // Mirror
    {{CopyLeftToRight, CopyLeftToRight, DeleteRight}, {CopyRightToLeft, DeleteLeft, CopyRightToLeft}},
    // Bidirectional: the direction is ignored
    {{Conflict, CopyLeftToRight, CopyRightToLeft}, {Conflict, CopyLeftToRight, CopyRightToLeft}},
};

// The action the options give a node of this status, before the existence check.
int tableAction(const SyncOptions& options, int status)
{
    // Custom actions are keyed by the status number written as text; a status without an entry is
    // skipped.
    if (options.mode == Custom) {
        const auto it = options.customActions.constFind(QString::number(status));
        return it == options.customActions.constEnd() ? Skip : it.value().toInt();
    }
    // Guards the table indexes: the mode must be one of the three rows, and Different, LeftOnly
    // and RightOnly must be consecutive values for the subtraction to give 0 to 2.
    if (options.mode < Update || options.mode > Bidirectional || status < Different || status > RightOnly)
        return Skip;
    const int direction = options.direction == RightToLeft ? 1 : 0;
    // Mirror from left to right with a RightOnly node reads row 1, direction 0, column 2:
    // DeleteRight.
    return kActionTable[options.mode][direction][status - Different];
}

QString childPath(const QString& base, const QString& name)
{
    return base.isEmpty() ? name : base + QLatin1Char('/') + name;
}

FileEntry at(FileEntry entry, const QString& path)
{
    entry.relativePath = path;
    return entry;
}

} // namespace

FolderSyncEngine::FolderSyncEngine(QObject* parent)
    : QObject(parent)
{
    registerCoreMetaTypes();
}

FolderSyncEngine::~FolderSyncEngine() = default;

void FolderSyncEngine::setOptions(const SyncOptions& newOptions)
{
    options = newOptions;
}

QVector<SyncPlanItem> FolderSyncEngine::buildPlan(const CompareResult& root)
{
    // The stop flag is not reset here, so it has to be clear before the call; a raised one gives
    // an empty plan.
    QVector<SyncPlanItem> plan;
    planChildren(root, plan, QString(), QString());
    return plan;
}

void FolderSyncEngine::planChildren(const CompareResult& node, QVector<SyncPlanItem>& plan,
                                    const QString& leftBase, const QString& rightBase)
{
    for (const CompareResult& child : node.children) {
        if (cancelRequested.load())
            return;
        const bool hasLeft = child.left.exists();
        const bool hasRight = child.right.exists();
        const QString name = hasLeft ? child.left.fileName : hasRight ? child.right.fileName : QString();
        if (name.isEmpty())
            continue;
        // Paths are rebuilt from the names on the way down, with the left name used for both sides
        // when there is one.
        const QString leftPath = childPath(leftBase, name);
        const QString rightPath = childPath(rightBase, name);

        // A custom action may need a side the node lacks, such as CopyLeftToRight for a RightOnly
        // node; it becomes Skip.
        int action = tableAction(options, child.status);
        if (((action == CopyLeftToRight || action == DeleteLeft) && !hasLeft)
            || ((action == CopyRightToLeft || action == DeleteRight) && !hasRight))
            action = Skip;

        SyncPlanItem item;
        item.status = child.status;
        item.action = static_cast<SyncAction>(action);
        switch (action) {
        case CopyLeftToRight:
            item.source = at(child.left, leftPath);
            // Without a right entry the left one stands in under the right path, so the target
            // describes what the copy will create.
            item.target = at(hasRight ? child.right : child.left, rightPath);
            item.target.isDir = item.source.isDir;
            break;
        case CopyRightToLeft:
            item.source = at(child.right, rightPath);
            item.target = at(hasLeft ? child.left : child.right, leftPath);
            item.target.isDir = item.source.isDir;
            break;
        // For deletions the target is the entry to remove, the only one removeEntry looks at.
        case DeleteRight:
            item.source = at(child.left, leftPath);
            item.target = at(child.right, rightPath);
            break;
        case DeleteLeft:
            item.source = at(child.right, rightPath);
            item.target = at(child.left, leftPath);
            break;
        default:
            item.source = hasLeft ? at(child.left, leftPath) : at(child.right, rightPath);
            item.target = hasRight ? at(child.right, rightPath) : at(child.left, leftPath);
            break;
        }
        // Skipped nodes are listed as well, and their children are still planned.
        plan.append(item);

        if (!child.children.isEmpty())
            planChildren(child, plan, leftPath, rightPath);
    }
}

bool FolderSyncEngine::executePlan(const QVector<SyncPlanItem>& plan)
{
    if (!left || !right)
        return false;
    cancelRequested.store(false);
    int successCount = 0;
    int failCount = 0;
    const int total = plan.size();
    for (int i = 0; i < total; ++i) {
        if (cancelRequested.load())
            break;
        const SyncPlanItem& item = plan.at(i);
        int action = item.action;
        if (action == Skip)
            continue;
        // A conflict keeps left as source even when copied right to left. That works because
        // buildPlan gives both sides the same relative path. Under any other policy it is passed
        // over without a signal or a count.
        if (action == Conflict) {
            if (options.conflictPolicy == ConflictCopyLeftToRight)
                action = CopyLeftToRight;
            else if (options.conflictPolicy == ConflictCopyRightToLeft)
                action = CopyRightToLeft;
            else
                continue;
        }
        bool success = true;
        try {
            executeItem(item, action);
        } catch (const std::exception&) {
            // A failed item is counted and the run goes on with the next one.
            success = false;
        } catch (...) {
            success = false;
        }
        if (success)
            ++successCount;
        else
            ++failCount;
        emit itemExecuted(item, success);
        // Counts plan positions, skipped ones included: after two skipped items the first report
        // is 3.
        emit progress(i + 1, total, item.actionText());
    }
    emit finished(successCount, failCount);
    // A cancelled run also returns true if nothing attempted had failed.
    return failCount == 0;
}

// The sources are dereferenced unchecked, relying on the null test in executePlan.
void FolderSyncEngine::executeItem(const SyncPlanItem& item, int action)
{
    switch (action) {
    case CopyLeftToRight:
        copyEntry(item, *left, right);
        break;
    case CopyRightToLeft:
        copyEntry(item, *right, left);
        break;
    case DeleteRight:
        removeEntry(item, *right);
        break;
    case DeleteLeft:
        removeEntry(item, *left);
        break;
    default:
        break;
    }
}

void FolderSyncEngine::copyEntry(const SyncPlanItem& item, DataSource& from,
                                 const std::shared_ptr<DataSource>& to)
{
    const QString& sourcePath = item.source.relativePath;
    const QString& targetPath = item.target.relativePath;
    // The kinds as they are now on both sides: a folder never silently stands in for a file, nor a
    // file for a folder.
    const FileEntry source = from.fileInfo(sourcePath);
    if (!source.exists())
        throw DataSourceError(QStringLiteral("源不存在: %1").arg(sourcePath));
    const FileEntry existing = to->fileInfo(targetPath);
    // Only the folder itself is made, since its contents are separate plan items. With
    // createDirectories off this does nothing and still counts as success.
    if (source.isDir) {
        if (existing.exists() && !existing.isDir)
            throw DataSourceError(QStringLiteral("目标位置是文件, 不是文件夹: %1").arg(targetPath));
        if (options.createDirectories)
            to->makePath(targetPath, true);
        return;
    }
    if (existing.exists() && existing.isDir)
        throw DataSourceError(QStringLiteral("目标位置是文件夹, 不是文件: %1").arg(targetPath));
    from.copyTo(sourcePath, targetPath, to);
}

void FolderSyncEngine::removeEntry(const SyncPlanItem& item, DataSource& side)
{
    // Goes by the kind recorded in the plan, not by a fresh lookup as in copyEntry.
    if (item.target.isDir)
        side.removeDirectory(item.target.relativePath, true);
    else
        side.removeFile(item.target.relativePath, true);
}

} // namespace vexalo
