/*
 * Registers and removes the Explorer menu extension, replaces Tortoise's compare programs or
 * restores them, and opens a comparison of two exported revisions. The first two kinds of command
 * call a platform function that reports failure through an error text, then show either the
 * outcome or that text. Exported revisions are tracked by VcsExportFolders and removed when their
 * tab is destroyed or, at the latest, when the application quits.
 */
#include "ui/shell/mainwindow.h"

#include "platform/shellextension.h"
#include "platform/tortoiseelevation.h"
#include "platform/tortoisefolders.h"
#include "ui/common/prompts.h"
#include "ui/folder/foldercomparewidget.h"
#include "ui/shell/vcsexportfolders.h"
#include "ui/shell/versioncomparedialog.h"

#include <QCoreApplication>
#include <QTabWidget>
#include <QTimer>

// Explorer context-menu registration, the Tortoise viewer takeover and the revision comparison.

namespace vexalo {
namespace {

// Inserted into the translated text as %1; the name itself does not go through tr.
QString explorerName()
{
    return QStringLiteral("Windows 资源管理器");
}

} // namespace

void MainWindow::registerShellExtension()
{
    QString error;
    if (!registerShellExtensionDll(&error)) {
        Prompts::warning(this, tr("右键菜单"), error);
        return;
    }
    // arg binds before +, so it fills %1 in the first piece only; a placeholder added to the later
    // pieces would stay unfilled.
    const QString text =
        tr("已注册到%1。\n\n在资源管理器中：\n· 同时选中两个文件或两个目录 → “用 Vexalo 比较”\n· 选中单个文件或目录 → “作为 Vexalo 左侧文件用于比较”\n· 再选中另一个 → “与 已选的左侧名称 比较”（类型不匹配时置灰）")
            .arg(explorerName())
        + tr("\n\n提示：Windows 11 的默认右键菜单不显示第三方扩展。\n请点击“显示更多选项”，或直接按 Shift+右键 / Shift+F10 打开经典菜单。")
        + tr("\n\n关闭并重启资源管理器后即可立即生效。\n是否现在重启资源管理器？（所有资源管理器窗口会关闭）");
    // Restarting closes every Explorer window, so Return does not choose it.
    if (Prompts::question(this, tr("右键菜单"), text, false))
        restartExplorer(this);
}

void MainWindow::unregisterShellExtension()
{
    QString error;
    if (unregisterShellExtensionDll(&error))
        Prompts::information(this, tr("右键菜单"), tr("已取消注册。"));
    else
        Prompts::warning(this, tr("右键菜单"), error);
}

void MainWindow::integrateTortoise()
{
    // The list decides whether to go on and names the folders in the question; it is not passed to
    // runTortoiseAction.
    const QStringList folders = findTortoiseBinDirs();
    const QString title = tr("Tortoise 集成");
    if (folders.isEmpty()) {
        Prompts::information(this, title, tr("未检测到 TortoiseSVN 或 TortoiseGit 安装。\n\n请确认已安装后重试。"));
        return;
    }
    const QString question =
        tr("将备份并替换以下目录中的 TortoiseMerge / TortoiseIDiff / TortoiseUDiff 等比较程序为 Vexalo 启动器：\n\n%1\n\n· 原始程序会备份为 *.orig.exe\n· 将写入 VexaloPath.txt 指向当前 Vexalo.exe\n· 目录受保护时会请求管理员权限（UAC）\n· Tortoise 升级覆盖后需要重新执行\n\n是否继续？")
            .arg(folders.join(QLatin1Char('\n')));
    if (!Prompts::question(this, title, question))
        return;
    QString log;
    QString error;
    // true replaces the programs, false in restoreTortoise brings the backups back. The log is
    // shown on success, the error on failure.
    if (runTortoiseAction(true, &log, &error))
        Prompts::information(this, title, tr("已完成自动备份和替换：\n\n") + log);
    else
        Prompts::warning(this, title, tr("集成失败：\n\n") + error);
}

void MainWindow::restoreTortoise()
{
    const QStringList folders = findTortoiseBinDirs();
    const QString title = tr("Tortoise 集成");
    if (folders.isEmpty()) {
        Prompts::information(this, title, tr("未检测到 TortoiseSVN 或 TortoiseGit 安装。"));
        return;
    }
    const QString question = tr("将从 *.orig.exe 备份恢复以下目录中的 Tortoise 比较程序：\n\n%1\n\n是否继续？")
                                 .arg(folders.join(QLatin1Char('\n')));
    if (!Prompts::question(this, title, question))
        return;
    QString log;
    QString error;
    if (runTortoiseAction(false, &log, &error))
        Prompts::information(this, title, tr("恢复完成：\n\n") + log);
    else
        Prompts::warning(this, title, tr("恢复失败：\n\n") + error);
}

void MainWindow::onVersionCompare()
{
    // Exports of this run go at exit; each also goes with its tab.
    static const bool cleanupAtExit = [] {
        // A static initialiser runs once per process, so repeated comparisons do not add further
        // aboutToQuit connections. The lambda captures nothing and so does not depend on this
        // window.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { VcsExportFolders::removeKept(); });
        return true;
    }();
    Q_UNUSED(cleanupAtExit);

    VersionCompareDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString folder = dialog.exportFolder();
    // Registered before the page opens, so the folder is still removed at exit if no folder page
    // comes of it.
    VcsExportFolders::keep(folder);
    openFolderCompare(dialog.leftDir(), dialog.rightDir(), true);
    // If the current page is not a folder page the cast gives null, and neither the removal with
    // the tab nor the start is set up.
    if (auto* page = qobject_cast<FolderCompareWidget*>(tabWidget->currentWidget())) {
        // forceNew: the current page is the new one; its export goes when the page goes.
        connect(page, &QObject::destroyed, [folder] { VcsExportFolders::remove(folder); });
        // The start waits for the event loop. With page as the context object, the call is dropped
        // if the page is destroyed first.
        QTimer::singleShot(0, page, [page] { page->startCompare(); });
    }
    appendEventLog(tr("版本库比较: %1 ↔ %2").arg(dialog.leftDir(), dialog.rightDir()));
}

} // namespace vexalo
