/*
 * Decides what a drop means from the number of paths, their folder flags and the half-open tab,
 * and leaves carrying it out to the caller. The half-open tab counts only for a single path.
 */
#include "ui/shell/dropaction.h"

namespace vexalo {

DropAction decideDrop(const DropState& state, const QVector<DroppedPath>& paths)
{
    DropAction action;
    if (paths.isEmpty())
        return action;
    const DroppedPath& p = paths.first();
    action.first = p.path;
    if (paths.size() == 1) {
        action.isDir = p.isDir;
        // A waiting tab comes first: a.diff opens the patch viewer only when nothing is pending,
        // and otherwise fills a waiting file tab.
        if (!state.pending && !p.isDir && p.isPatch)
            action.kind = DropActionKind::OpenPatch;
        else if (state.pending)
            action.kind = p.isDir != state.pendingIsDir ? DropActionKind::KindMismatch : DropActionKind::FillPending;
        else
            action.kind = DropActionKind::StartPending;
        return action;
    }
    const DroppedPath& q = paths.at(1);
    action.second = q.path;
    if (p.isDir != q.isDir)
        action.kind = DropActionKind::PairKindMismatch;
    else
        action.kind = p.isDir ? DropActionKind::OpenFolderPair : DropActionKind::OpenFilePair;
    return action;
}

} // namespace vexalo
