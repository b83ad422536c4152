/*
 * Moves pairs of paths between comparison tabs and their stored forms: the recent list, session
 * files and snapshots. Opening goes from a stored pair through a check for missing paths to one of
 * the open calls; saving goes from the current tab's pair to a file. A cancelled file prompt ends
 * the command without a message, and success is reported only after the open or write step.
 */
#include "ui/shell/mainwindow.h"

#include "ui/common/prompts.h"
#include "ui/shell/comparisonpages.h"
#include "ui/shell/recentsessions.h"
#include "ui/shell/sessionfile.h"
#include "ui/shell/sessionmanagerdialog.h"
#include "ui/shell/snapshotfile.h"
#include "ui/shell/welcomewidget.h"

#include <QCursor>
#include <QDateTime>
#include <QLabel>
#include <QTabWidget>
#include <QToolTip>

// Recent sessions, session files, the session manager and snapshots.

namespace vexalo {

namespace {

// A recent or saved session names a path that is gone: said at the pointer and in the status bar.
void reportMissingSessionPath(QLabel* statusLabel, const QString& missing)
{
    // The tip is tied to no widget or rectangle and shows for up to 4000 ms; the status bar
    // repeats the path for longer reading.
    QToolTip::showText(QCursor::pos(), MainWindow::tr("路径不存在：%1").arg(missing), nullptr, QRect(), 4000);
    statusLabel->setText(MainWindow::tr("无法打开：路径不存在 — %1").arg(missing));
}

} // namespace

void MainWindow::addRecentSession(const QString& left, const QString& right, const QString& type)
{
    // Only full pairs are recorded; one empty side leaves the stored list untouched.
    if (left.isEmpty() || right.isEmpty())
        return;
    // Reads, merges and writes back the stored list, then refills the welcome page from storage,
    // so the page never holds a list of its own to keep in step.
    writeRecentSessions(recordRecentSession(readRecentSessions(), left, right, type, readRecentSessionLimit(),
                                            QDateTime::currentDateTime()));
    reloadRecentSessions();
}

void MainWindow::reloadRecentSessions()
{
    if (!welcomePage)
        return;
    // The limit is read again here, as it may have changed since the list was written.
    welcomePage->setRecentSessions(shownRecentSessions(readRecentSessions(), readRecentSessionLimit()));
}

// An open tab is tried before the path check, so a pair that is already open is still shown after
// one of its paths has gone. With forceNew that shortcut is skipped and the paths must exist.
void MainWindow::reopenRecentSession(const QString& left, const QString& right, const QString& type, bool forceNew)
{
    if (!forceNew && switchToOpenTab(left, right))
        return;
    const QString missing = firstMissingPath(left, right);
    if (!missing.isEmpty()) {
        reportMissingSessionPath(statusLabel, missing);
        return;
    }
    // An unknown or empty type falls through to the text comparison.
    if (type == QLatin1String("folder"))
        openFolderCompare(left, right, forceNew);
    else if (type == QLatin1String("image"))
        openImageCompare(left, right, forceNew);
    else if (type == QLatin1String("table"))
        openTableCompare(left, right, forceNew);
    else
        openTextCompare(left, right, false, forceNew);
}

void MainWindow::onOpenSession()
{
    const QString path = Prompts::current().openFileName(this, tr("打开会话"), QString(),
                                                         tr("Vexalo 会话 (*.vxlsession);;所有文件 (*)"));
    if (path.isEmpty())
        return;
    const SessionFilePair pair = readSessionFile(path);
    if (!pair.ok)
        return;
    // Opened by kind: the file does not say which kind of tab wrote it.
    const SessionOpenPlan plan = planSessionOpen(pair.left, pair.right);
    // Nothing and Missing return here, so the success messages below are reached only by the cases
    // that break.
    switch (plan.kind) {
    case SessionOpenKind::Nothing:
        return;
    case SessionOpenKind::Missing:
        reportMissingSessionPath(statusLabel, plan.missingPath);
        return;
    case SessionOpenKind::Folders:
        openFolderCompare(pair.left, pair.right, false);
        break;
    case SessionOpenKind::Paths:
        openPaths(pair.left, pair.right, false);
        break;
    }
    statusLabel->setText(tr("已打开会话: %1").arg(path));
    appendEventLog(tr("打开会话: %1").arg(path));
}

void MainWindow::onSaveSession()
{
    const QString chosen =
        Prompts::current().saveFileName(this, tr("保存会话"), QString(), tr("Vexalo 会话 (*.vxlsession)"));
    if (chosen.isEmpty())
        return;
    // The result may differ from the name chosen, so the write and both messages use path, not
    // chosen.
    const QString path = sessionFileName(chosen);
    QString left;
    QString right;
    QWidget* page = tabWidget->currentWidget();
    const PageKind kind = pageKind(page);
    // Other page kinds leave both strings empty and so end in the warning below.
    if (kind == PageKind::Folder || kind == PageKind::Text)
        pagePairPaths(page, &left, &right);
    // One empty side is still accepted; only two empty sides count as nothing to save.
    if (left.isEmpty() && right.isEmpty()) {
        Prompts::warning(this, tr("保存会话"), tr("没有可保存的对比会话"));
        return;
    }
    // The separator or a line break inside a path would split it wrongly when the file is read.
    const QString refused = unstorableSessionPath(left, right);
    if (!refused.isEmpty()) {
        Prompts::warning(this, tr("保存会话"), tr("路径中含有分隔符“|”或换行符，无法保存到会话文件：\n%1").arg(refused));
        return;
    }
    if (!writeSessionFile(path, left, right))
        return;
    statusLabel->setText(tr("会话已保存: %1").arg(path));
    appendEventLog(tr("保存会话: %1").arg(path));
}

void MainWindow::onShowSessionManager()
{
    // Tabs close through the tab-close path: a page with unsaved edits asks first.
    SessionManagerDialog dialog(tabWidget, [this](int index) { onTabCloseRequested(index); }, this);
    // exec blocks until the dialog closes, so the callback that captures this is not kept past the
    // call.
    dialog.exec();
}

void MainWindow::onSnapshotCurrent()
{
    QWidget* page = tabWidget->currentWidget();
    // Tested before the kind, so that no page and the welcome page get the advice to open a
    // session instead of the message about unsupported kinds.
    if (!page || page == welcomePage) {
        Prompts::information(this, tr("快照"), tr("请先打开一个文件夹对比会话"));
        return;
    }
    if (pageKind(page) != PageKind::Folder) {
        Prompts::information(this, tr("快照"), tr("快照功能仅支持文件夹对比会话"));
        return;
    }
    const QString path =
        Prompts::current().saveFileName(this, tr("保存快照"), QString(), tr("快照文件 (*.snapshot);;CSV (*.csv)"));
    if (path.isEmpty())
        return;
    QString left;
    QString right;
    pagePairPaths(page, &left, &right);
    // The time is taken after the file prompt, so it marks the write and not the moment the
    // command was chosen.
    if (!writeSnapshotFile(path, left, right, QDateTime::currentDateTime()))
        return;
    appendEventLog(tr("快照已保存: %1").arg(path));
    Prompts::information(this, tr("快照"), tr("快照已保存到:\n%1").arg(path));
}

} // namespace vexalo
