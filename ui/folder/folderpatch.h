#pragma once

#include "core/patch/patchtypes.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

namespace vexalo {

// The folder tab's side of patch export and application: what goes into an export and the texts
// of the two result boxes.
class FolderPatch {
    Q_DECLARE_TR_FUNCTIONS(vexalo::FolderPatch)
public:
    // Names shown in a result box before the list is cut off with "…".
    static constexpr int kListedNames = 12;

    // The relative path of file inside root (links resolved), or empty when it lies outside.
    static QString relativePathInside(const QString& root, const QString& file);

    // The selection to export (empty: everything) with the patch file itself left out when it lies
    // inside either tree: a selected folder above it, or the whole tree, is spelled out as the
    // entries beside the path down to it. *nothingLeft is set when that leaves no entry at all
    // (an empty result then does not mean everything).
    static QStringList selectionWithout(const QStringList& selected, const QString& leftRoot,
                                        const QString& rightRoot, const QString& outFile, bool* nothingLeft);

    // "补丁已保存：\n%1", then the skipped files (at most kListedNames, then "\n…").
    static QString exportedText(const QString& outFile, const QStringList& skipped);
    // "已更新: %1    新增: %2    删除: %3    失败: %4", then the messages (at most kListedNames).
    static QString appliedText(const PatchApplyReport& report);
};

} // namespace vexalo
