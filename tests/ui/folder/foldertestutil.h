#pragma once

// Reading a folder tab the way a user sees it: its status texts and the status of every node.

#include "ui/folder/foldercomparewidget.h"

#include <QLabel>
#include <QMap>

namespace foldertest {

inline QString statusText(vexalo::FolderCompareWidget& w)
{
    return w.findChild<QLabel*>(QStringLiteral("statusLabel"))->text();
}

inline QString summaryText(vexalo::FolderCompareWidget& w)
{
    return w.findChild<QLabel*>(QStringLiteral("summaryLabel"))->text();
}

// Node key to status, every node below node.
inline void statuses(const vexalo::CompareResult& node, QMap<QString, int>& out)
{
    for (const vexalo::CompareResult& c : node.children) {
        out.insert(c.left.exists() ? c.left.relativePath : c.right.relativePath, c.status);
        statuses(c, out);
    }
}

} // namespace foldertest
