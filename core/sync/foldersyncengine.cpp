#include "core/sync/foldersyncengine.h"

#include "core/types/coretypes.h"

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
    if (options.mode == SyncMode::Custom) {
        const auto it = options.customActions.constFind(QString::number(status));
        return it == options.customActions.constEnd() ? Skip : it.value().toInt();
    }
    const int mode = static_cast<int>(options.mode);
    if (mode < static_cast<int>(SyncMode::Update) || mode > static_cast<int>(SyncMode::Bidirectional)
        || status < Different || status > RightOnly)
        return Skip;
    const int direction = options.direction == SyncDirection::RightToLeft ? 1 : 0;
    return kActionTable[mode][direction][status - Different];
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
    m_options = newOptions;
}

QVector<SyncPlanItem> FolderSyncEngine::buildPlan(const CompareResult& root)
{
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
        const QString leftPath = childPath(leftBase, name);
        const QString rightPath = childPath(rightBase, name);

        int action = tableAction(m_options, child.status);
        if (((action == CopyLeftToRight || action == DeleteLeft) && !hasLeft)
            || ((action == CopyRightToLeft || action == DeleteRight) && !hasRight))
            action = Skip;

        SyncPlanItem item;
        item.status = child.status;
        item.action = static_cast<SyncAction>(action);
        switch (action) {
        case CopyLeftToRight:
            item.source = at(child.left, leftPath);
            item.target = at(hasRight ? child.right : child.left, rightPath);
            item.target.isDir = item.source.isDir;
            break;
        case CopyRightToLeft:
            item.source = at(child.right, rightPath);
            item.target = at(hasLeft ? child.left : child.right, leftPath);
            item.target.isDir = item.source.isDir;
            break;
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
        if (action == Conflict) {
            if (m_options.conflictPolicy == ConflictPolicy::CopyLeftToRight)
                action = CopyLeftToRight;
            else if (m_options.conflictPolicy == ConflictPolicy::CopyRightToLeft)
                action = CopyRightToLeft;
            else
                continue;
        }
        bool success = true;
        try {
            executeItem(plan, i, action);
        } catch (const std::exception&) {
            success = false;
        } catch (...) {
            success = false;
        }
        if (success)
            ++successCount;
        else
            ++failCount;
        emit itemExecuted(item, success);
        emit progress(i + 1, total, item.actionText());
    }
    // The changes are made durable once, at the end; a run whose changes may be lost has failed.
    for (const std::shared_ptr<DataSource>& side : {left, right}) {
        try {
            side->makeDurable();
        } catch (const std::exception&) {
            ++failCount;
        }
        if (left == right)
            break;
    }
    emit finished(successCount, failCount);
    return failCount == 0;
}

void FolderSyncEngine::executeItem(const QVector<SyncPlanItem>& plan, int index, int action)
{
    const SyncPlanItem& item = plan.at(index);
    switch (action) {
    case CopyLeftToRight:
        copyEntry(item, *left, right);
        break;
    case CopyRightToLeft:
        copyEntry(item, *right, left);
        break;
    case DeleteRight:
    case DeleteLeft: {
        DataSource& side = action == DeleteRight ? *right : *left;
        if (item.target.isDir)
            removeFolder(plan, index, action, side);
        else
            side.removeFile(item.target.relativePath, true);
        break;
    }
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
    if (source.isDir) {
        if (existing.exists() && !existing.isDir)
            throw DataSourceError(QStringLiteral("目标位置是文件, 不是文件夹: %1").arg(targetPath));
        if (m_options.createDirectories)
            to->makePath(targetPath, true);
        return;
    }
    if (existing.exists() && existing.isDir)
        throw DataSourceError(QStringLiteral("目标位置是文件夹, 不是文件: %1").arg(targetPath));
    from.copyTo(sourcePath, targetPath, to);
}

// Removes a folder's entries that the comparison showed and are planned for the same removal, deepest
// first, then the folder itself once it is empty. Entries the comparison did not show (filtered out,
// beyond the depth limit) are never removed: the folder then stays with them.
void FolderSyncEngine::removeFolder(const QVector<SyncPlanItem>& plan, int index, int action, DataSource& side)
{
    const QString folder = plan.at(index).target.relativePath;
    const QString prefix = folder + QLatin1Char('/');
    int end = index + 1;
    while (end < plan.size() && plan.at(end).target.relativePath.startsWith(prefix))
        ++end;
    // A link stands for its own entry only: remove the link, never what it leads to. The entries
    // listed through it are then gone from this side.
    if (side.fileInfo(folder).isSymLink) {
        side.removeDirectory(folder, true);
        return;
    }
    for (int j = index + 1; j < end; ++j) {
        const SyncPlanItem& inner = plan.at(j);
        if (inner.action == action && inner.target.isDir && side.fileInfo(inner.target.relativePath).isSymLink)
            side.removeDirectory(inner.target.relativePath, true);
    }
    auto removeIfEmpty = [&side](const QString& path) {
        if (!side.fileInfo(path).exists() || !side.listDirectory(path).isEmpty())
            return;
        side.removeDirectory(path, true);
    };
    for (int j = end - 1; j > index; --j) {
        const SyncPlanItem& inner = plan.at(j);
        if (inner.action != action)
            continue;
        if (inner.target.isDir)
            removeIfEmpty(inner.target.relativePath);
        else
            side.removeFile(inner.target.relativePath, true);
    }
    removeIfEmpty(folder);
}

} // namespace vexalo
