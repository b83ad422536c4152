// The folder tab's patch commands: export of the shown trees' differences and application of a
// patch file to a folder, both through the core's patch functions, on the GUI thread.

#include "ui/folder/foldercomparewidget.h"

#include "core/patch/patchapplier.h"
#include "core/patch/patchexport.h"
#include "ui/common/prompts.h"
#include "ui/folder/folderpatch.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTreeView>

namespace vexalo {
namespace {

QString patchFileFilter()
{
    return QCoreApplication::translate("vexalo::FolderCompareWidget", "补丁文件 (*.patch *.diff);;所有文件 (*)");
}

// The core's work under a wait cursor.
template <typename Work>
bool waiting(Work work)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = work();
    QGuiApplication::restoreOverrideCursor();
    return ok;
}

} // namespace

void FolderCompareWidget::exportPatchToFile()
{
    // The selection belongs to the shown tree; without one (a listing still under way) there is
    // nothing selected and the tab's own roots serve.
    const QString left = m_shown.hasRoots() ? m_shown.leftRoot : leftPath;
    const QString right = m_shown.hasRoots() ? m_shown.rightRoot : rightPath;
    if (left.isEmpty() || right.isEmpty()) {
        Prompts::information(this, tr("导出补丁"), tr("请先打开左右两个目录。"));
        return;
    }
    QStringList selected;
    for (const QModelIndex& row : tree->selectionModel()->selectedRows(0)) {
        const CompareResult* node = model.nodeFromIndex(row);
        if (!node)
            continue;
        if (node->left.exists())
            selected << node->left.relativePath;
        else if (node->right.exists())
            selected << node->right.relativePath;
    }
    const QString outFile =
        Prompts::current().saveFileName(this, tr("导出补丁"), QDir(left).filePath(QStringLiteral("vexalo.patch")),
                                        patchFileFilter());
    if (outFile.isEmpty())
        return;
    // The patch file never describes itself, from an earlier export or a name inside a tree.
    bool nothingLeft = false;
    const QStringList paths = FolderPatch::selectionWithout(selected, left, right, outFile, &nothingLeft);
    if (nothingLeft) {
        Prompts::warning(this, tr("导出补丁"), tr("选中的内容没有可导出的文本差异。"));
        return;
    }
    QString error;
    QStringList skipped;
    if (!waiting([&] { return exportFolderPatch(left, right, paths, outFile, &error, &skipped); })) {
        Prompts::warning(this, tr("导出补丁"), error);
        return;
    }
    Prompts::information(this, tr("导出补丁"), FolderPatch::exportedText(outFile, skipped));
    statusLabel->setText(tr("已导出补丁：%1").arg(outFile));
}

void FolderCompareWidget::applyPatchFromFile()
{
    const QString start = rightPath.isEmpty() ? leftPath : rightPath;
    const QString patchFile = Prompts::current().openFileName(this, tr("选择补丁文件"), start, patchFileFilter());
    if (patchFile.isEmpty())
        return;
    const QString targetDir = Prompts::current().existingDirectory(this, tr("选择要更新的目标目录"), start);
    if (targetDir.isEmpty())
        return;
    PatchApplyReport report;
    QString error;
    if (!waiting([&] { return applyPatch(patchFile, targetDir, &report, &error); })) {
        Prompts::warning(this, tr("应用补丁"), error);
        return;
    }
    MessagePrompt summary;
    summary.icon = report.failed > 0 ? PromptIcon::Warning : PromptIcon::Information;
    summary.title = tr("应用补丁");
    summary.text = FolderPatch::appliedText(report);
    Prompts::current().message(this, summary);
    statusLabel->setText(tr("已应用补丁到：%1").arg(targetDir));
    emit patchApplied(targetDir);
    startCompare();
}

} // namespace vexalo
