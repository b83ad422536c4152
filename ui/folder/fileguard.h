#pragma once

#include <QCoreApplication>
#include <QString>

namespace vexalo {

enum class FileAction { Copy, Move, Delete };

// Why a command that changes files may not run between two folder roots: "左右目录相同，无法%1"
// when they are one folder (also through a link, ".." or a second mount), "左右目录相互包含，无法%1"
// when one lies inside the other; empty when they are unrelated (or a root is unset).
class FileGuard {
    Q_DECLARE_TR_FUNCTIONS(vexalo::FileGuard)
public:
    static QString rootRefusal(const QString& leftRoot, const QString& rightRoot, FileAction action);
    static QString actionText(FileAction action);  // "复制", "移动", "删除"
};

} // namespace vexalo
