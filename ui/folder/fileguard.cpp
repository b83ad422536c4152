/*
 * Words the refusal for a copy, move or delete whose two roots overlap, as judged by rootRelation.
 */
#include "ui/folder/fileguard.h"

#include "core/datasource/rootrelation.h"

namespace vexalo {

QString FileGuard::actionText(FileAction action)
{
    switch (action) {
    case FileAction::Copy: return tr("复制");
    case FileAction::Move: return tr("移动");
    case FileAction::Delete: return tr("删除");
    }
    return QString();
}

QString FileGuard::rootRefusal(const QString& leftRoot, const QString& rightRoot, FileAction action)
{
    // An unset root has nothing to overlap with, so rootRelation is not asked and no refusal is
    // given.
    if (leftRoot.isEmpty() || rightRoot.isEmpty())
        return QString();
    switch (rootRelation(leftRoot, rightRoot)) {
    case RootRelation::Equal: return tr("左右目录相同，无法%1").arg(actionText(action));
    case RootRelation::Inside:
    case RootRelation::Contains: return tr("左右目录相互包含，无法%1").arg(actionText(action));
    case RootRelation::Unrelated: break;
    }
    return QString();
}

} // namespace vexalo
