/*
 * Reduces a synchronisation plan to the items to carry out and words the messages about it.
 * filterSyncPlan() keeps actions in plan order and counts conflicts and deletions; the two text
 * functions read those counts and mention the selection when there was one.
 */
#include "ui/sync/syncplanfilter.h"

#include <QCoreApplication>

namespace vexalo {
// True if the path or one of its parent folders is selected. For a/b/c.txt it looks up the path
// itself, then a/b, then a; whole names are compared, so selecting a does not match ab/c.txt.
bool isUnderSelectedPaths(const QSet<QString>& selected, const QString& path)
{
    if (path.isEmpty() || selected.isEmpty())
        return false;
    if (selected.contains(path))
        return true;
    // Each ancestor of path, nearest first.
    for (int slash = path.lastIndexOf(QLatin1Char('/')); slash > 0; slash = path.lastIndexOf(QLatin1Char('/'), slash - 1)) {
        if (selected.contains(path.left(slash)))
            return true;
    }
    return false;
}

SyncPlanSelection filterSyncPlan(const QVector<SyncPlanItem>& plan, const QStringList& selectedPaths)
{
    SyncPlanSelection s;
    QSet<QString> selected;
    for (const QString& p : selectedPaths) {
        if (!p.isEmpty())
            selected.insert(p);
    }
    s.hasSelection = !selected.isEmpty();
    for (const SyncPlanItem& item : plan) {
        // Counted ahead of the selection test, so the number covers the whole plan.
        if (item.action == Conflict) {
            ++s.conflicts;
            continue;
        }
        if (item.action == Skip)
            continue;
        // Either side's path may match.
        if (s.hasSelection && !isUnderSelectedPaths(selected, item.source.relativePath)
            && !isUnderSelectedPaths(selected, item.target.relativePath))
            continue;
        // Counts deletions among the kept items, the number mirrorDeleteQuestion() shows.
        if (item.action == DeleteRight || item.action == DeleteLeft)
            ++s.deletes;
        s.kept.append(item);
    }
    return s;
}

QString nothingToSyncText(const SyncPlanSelection& s)
{
    const QString where = s.hasSelection ? QCoreApplication::translate("vexalo::FolderSyncWidget", "选中的内容中") : QString();
    const QString conflicts = s.conflicts > 0 ? QCoreApplication::translate("vexalo::FolderSyncWidget", "\n（有 %1 项内容冲突，已跳过）").arg(s.conflicts) : QString();
    return QCoreApplication::translate("vexalo::FolderSyncWidget", "%1没有需要同步的项目。%2").arg(where, conflicts);
}

QString mirrorDeleteQuestion(const SyncPlanSelection& s)
{
    const QString where = s.hasSelection ? QCoreApplication::translate("vexalo::FolderSyncWidget", "选中范围内") : QString();
    return QCoreApplication::translate("vexalo::FolderSyncWidget", "镜像会删除%1目标侧多余的 %2 项，确定继续吗？").arg(where).arg(s.deletes);
}

} // namespace vexalo
