/*
 * Decides whether one node passes a display mode, from its status, its modification times or both.
 * The mode switch combines two status tests with a time test, and descendants play no part.
 */
#include "ui/folder/folderfilter.h"

namespace vexalo {
namespace {

bool isSame(DiffStatus s)
{
    return s == Same || s == SameContent || s == Similar;
}

bool isDifferent(DiffStatus s)
{
    // Anything outside the three equal statuses counts as different, except Filtered, which is
    // neither.
    return !isSame(s) && s != Filtered;
}

// Both sides are files and `newer` is more than a second newer than `older`.
bool newerBySecond(const CompareResult& node, bool leftNewer)
{
    if (!node.left.exists() || !node.right.exists() || node.left.isDir || node.right.isDir)
        return false;
    const qint64 delta = leftNewer ? node.left.lastModified - node.right.lastModified
                                   : node.right.lastModified - node.left.lastModified;
    // Strictly greater: a delta of 1000 fails and 1001 passes, so neither side is newer within
    // that margin.
    return delta > 1000;
}

} // namespace

bool nodePassesFilter(const CompareResult& node, int mode)
{
    switch (mode) {
    case ShowDifferent: return isDifferent(node.status);
    case ShowSame: return isSame(node.status);
    case ShowLeftNewer: return newerBySecond(node, true);
    case ShowRightNewer: return newerBySecond(node, false);
    case ShowDifferentLeftNewer: return isDifferent(node.status) && newerBySecond(node, true);
    case ShowDifferentRightNewer: return isDifferent(node.status) && newerBySecond(node, false);
    default: return true;
    }
}

} // namespace vexalo
