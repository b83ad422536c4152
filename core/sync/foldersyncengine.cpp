#include "core/sync/foldersyncengine.h"

#include "core/datasource/rootrelation.h"
#include "core/types/coretypes.h"

#include <QLatin1Char>

#include <exception>
#include <vector>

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

QString reasonOf(const std::exception& e)
{
    return QString::fromStdString(e.what());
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
        // A node that could not be compared says why; nothing below it is known, so nothing
        // below it is planned.
        const bool failed = child.status == Error;
        if (failed)
            item.note = child.errorMessage;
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

        if (!failed && !child.children.isEmpty())
            planChildren(child, plan, leftPath, rightPath);
    }
}

bool FolderSyncEngine::executePlan(const QVector<SyncPlanItem>& plan)
{
    m_errorText.clear();
    if (!left || !right)
        return false;
    // Two roots that are one folder, or one inside the other, would copy a tree into itself or
    // delete what they copy from.
    m_errorText = rootRelationProblem(*left, *right);
    if (!m_errorText.isEmpty())
        return false;
    cancelRequested.store(false);
    int successCount = 0;
    int failCount = 0;
    const int total = plan.size();
    QVector<Outcome> decided(total);
    for (int i = 0; i < total; ++i) {
        if (cancelRequested.load())
            break;
        const SyncPlanItem& item = plan.at(i);
        int action = item.action;
        Outcome outcome = decided.at(i);
        if (item.status == Error) {
            // Not compared, so not synchronised: a failure, whatever the plan says.
            outcome = Outcome{true, false, item.note.isEmpty() ? QStringLiteral("无法比较") : item.note};
        } else if (!outcome.known) {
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
            outcome.known = true;
            try {
                executeItem(plan, i, action, decided);
            } catch (const std::exception& e) {
                outcome.success = false;
                outcome.reason = reasonOf(e);
            } catch (...) {
                outcome.success = false;
            }
        }
        if (outcome.success)
            ++successCount;
        else
            ++failCount;
        if (outcome.success) {
            emit itemExecuted(item, true);
        } else {
            SyncPlanItem reported = item;
            reported.note = outcome.reason;
            emit itemExecuted(reported, false);
        }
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

void FolderSyncEngine::executeItem(const QVector<SyncPlanItem>& plan, int index, int action,
                                   QVector<Outcome>& decided)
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
            removeFolder(plan, index, action, side, decided);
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

// Removes a folder's entries that the comparison showed and are planned for the same removal,
// deepest first, then each folder once it is really empty. Every entry removed here gets its
// outcome in `decided`, so that its own turn in the plan reports it without acting again. What
// the comparison did not show stays: entries it left out (filtered, beyond the depth limit) keep
// their folder without a failure; entries it cannot show (fifos, sockets, dangling links) keep it
// too, and then the folder fails as not removed, as does every folder above an entry that stays.
void FolderSyncEngine::removeFolder(const QVector<SyncPlanItem>& plan, int index, int action, DataSource& side,
                                    QVector<Outcome>& decided)
{
    const QString folder = plan.at(index).target.relativePath;
    const QString prefix = folder + QLatin1Char('/');
    int end = index + 1;
    while (end < plan.size() && plan.at(end).target.relativePath.startsWith(prefix))
        ++end;
    const auto decide = [&](int from, int to, bool success, const QString& reason) {
        for (int j = from; j < to; ++j) {
            if (plan.at(j).action == action && plan.at(j).status != Error)
                decided[j] = Outcome{true, success, reason};
        }
    };
    // A link stands for its own entry only: remove the link, never what it leads to. The entries
    // listed through it are then gone from this side.
    if (side.fileInfo(folder).isSymLink) {
        side.removeDirectory(folder, true);
        decide(index + 1, end, true, QString());
        return;
    }

    // The folder of each entry inside (as an offset from `index`), and the end of each folder's
    // entries, from one pass over the pre-order plan.
    const int count = end - index;
    std::vector<int> parent(size_t(count), 0);
    std::vector<int> subtreeEnd(size_t(count), 0);
    std::vector<int> open{0};
    subtreeEnd[0] = count;
    for (int k = 1; k < count; ++k) {
        const QString& path = plan.at(index + k).target.relativePath;
        while (open.size() > 1) {
            const QString& up = plan.at(index + open.back()).target.relativePath;
            if (path.size() > up.size() && path.at(up.size()) == QLatin1Char('/') && path.startsWith(up))
                break;
            subtreeEnd[size_t(open.back())] = k;
            open.pop_back();
        }
        parent[size_t(k)] = open.back();
        if (plan.at(index + k).target.isDir)
            open.push_back(k);
    }
    for (size_t o = 1; o < open.size(); ++o)
        subtreeEnd[size_t(open[o])] = count;

    // Links to folders inside go first, as links, before anything is removed through them.
    for (int k = 1; k < count; ++k) {
        const SyncPlanItem& inner = plan.at(index + k);
        if (inner.action != action || inner.status == Error || !inner.target.isDir
            || !side.fileInfo(inner.target.relativePath).isSymLink)
            continue;
        Outcome done{true, true, QString()};
        try {
            side.removeDirectory(inner.target.relativePath, true);
        } catch (const std::exception& e) {
            done = Outcome{true, false, reasonOf(e)};
        }
        decided[index + k] = done;
        decide(index + k + 1, index + subtreeEnd[size_t(k)], done.success, done.reason);
        k = subtreeEnd[size_t(k)] - 1;
    }

    std::vector<char> keeps(size_t(count), 0);  // a folder that holds an entry that stays
    const auto removeEmptied = [&](int k) {
        const QString& path = plan.at(index + k).target.relativePath;
        if (keeps[size_t(k)])
            throw DataSourceError(QStringLiteral("文件夹中仍有未删除的项目: %1").arg(path));
        if (!side.listDirectory(path).isEmpty())
            return;  // entries the comparison left out stay, with their folder
        side.removeDirectory(path, false);
    };
    for (int k = count - 1; k > 0; --k) {
        Outcome& done = decided[index + k];
        const SyncPlanItem& inner = plan.at(index + k);
        if (!done.known) {
            if (inner.action != action || inner.status == Error) {
                keeps[size_t(parent[size_t(k)])] = 1;
                continue;
            }
            done = Outcome{true, true, QString()};
            try {
                if (inner.target.isDir)
                    removeEmptied(k);
                else
                    side.removeFile(inner.target.relativePath, true);
            } catch (const std::exception& e) {
                done = Outcome{true, false, reasonOf(e)};
            }
        }
        if (!done.success)
            keeps[size_t(parent[size_t(k)])] = 1;
    }
    removeEmptied(0);
}

} // namespace vexalo
