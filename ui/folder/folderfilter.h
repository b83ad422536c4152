#pragma once

#include "core/types/compareresult.h"

namespace vexalo {

// Which rows a folder tree shows; the numbers are the item data of the tab's "显示:" combo box.
enum FolderFilterMode : int {
    ShowAll = 0,
    ShowDifferent = 1,
    ShowSame = 2,
    ShowLeftNewer = 6,
    ShowRightNewer = 7,
    ShowDifferentLeftNewer = 8,
    ShowDifferentRightNewer = 9,
};

// Whether the node itself passes the mode (its descendants aside). Unknown modes pass everything.
bool nodePassesFilter(const CompareResult& node, int mode);

// The node key: the left relative path when the left side exists, else the right one.
inline const QString& nodeKey(const CompareResult& node)
{
    return node.left.exists() ? node.left.relativePath : node.right.relativePath;
}

// A directory for the roll-up rules: a side exists and is a directory.
inline bool isDirectoryNode(const CompareResult& node)
{
    return (node.left.exists() && node.left.isDir) || (node.right.exists() && node.right.isDir);
}

} // namespace vexalo
