// The folder tab's file commands: copy and move jobs, delete, rename, the clipboard and the file
// manager. Every path and source comes from the shown tree's request (m_shown), never from the
// edits, so a command acts on the folders the rows were listed from.

#include "ui/folder/foldercomparewidget.h"

#include "platform/shellops.h"
#include "ui/common/prompts.h"
#include "ui/folder/copyprogress.h"
#include "ui/folder/entryremoval.h"
#include "ui/folder/entryrename.h"
#include "ui/folder/fileguard.h"
#include "ui/folder/folderclipboard.h"
#include "ui/folder/foldernotice.h"
#include "ui/folder/selectedentries.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QTreeView>
#include <QUrl>

namespace vexalo {
namespace {

// Shows one path in the file manager; when that cannot be done, opens its folder if it exists.
void selectInExplorer(const QString& path)
{
    if (selectInFileManager(path))
        return;
    // absolutePath works on the text alone, so /a/b.txt gives /a even when the file is gone. The
    // isDir test then keeps a vanished folder from being opened.
    const QString folder = QFileInfo(path).absolutePath();
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

// The answer to this prompt is a position in buttons: deleteSides goes on only for 0, the first
// button, so the order here must not change. Escape is tied to button 1, which ends the command.
MessagePrompt deleteQuestion(const QString& title, const QString& text)
{
    MessagePrompt prompt;
    prompt.icon = PromptIcon::Warning;
    prompt.title = title;
    prompt.text = text;
    prompt.buttons = {{QCoreApplication::translate("vexalo::Prompts", "是"), PromptButtonRole::Yes},
                      {QCoreApplication::translate("vexalo::Prompts", "否"), PromptButtonRole::No}};
    prompt.defaultButton = 0;
    prompt.escapeButton = 1;
    return prompt;
}

} // namespace

void FolderCompareWidget::showNotice(const QString& text)
{
    FolderNotice::show(this, text);
}

QVector<const CompareResult*> FolderCompareWidget::selectedNodes() const
{
    // One element per selected row, in row order. The pointers lead into the model's tree, so they
    // must be used at once and not kept across a prompt, during which a new result may replace
    // that tree.
    QVector<const CompareResult*> nodes;
    for (const QModelIndex& row : selectedRows(3))
        nodes.append(model.nodeFromIndex(row));
    return nodes;
}

// ---- copy and move ----

QList<QModelIndex> FolderCompareWidget::collectSelectedEntries(bool leftSide) const
{
    const QModelIndexList rows = selectedRows(3);
    QVector<const CompareResult*> nodes;
    for (const QModelIndex& row : rows)
        nodes.append(model.nodeFromIndex(row));
    QList<QModelIndex> kept;
    // The helper answers with positions in nodes. They fit rows only because the loop above
    // appends exactly one node per row; skipping a row there would shift every later position.
    for (int i : topLevelSideEntries(nodes, leftSide))
        kept.append(rows.at(i));
    return kept;
}

void FolderCompareWidget::onLeftToRightCopy()
{
    copyOrMoveSelected(true, false);
}

void FolderCompareWidget::onRightToLeftCopy()
{
    copyOrMoveSelected(false, false);
}

void FolderCompareWidget::onLeftToRightMove()
{
    copyOrMoveSelected(true, true);
}

void FolderCompareWidget::onRightToLeftMove()
{
    copyOrMoveSelected(false, true);
}

// Builds one job from the shown request and hands it to startCopyJob; progress and outcome come
// back through onCopyTick. Copying to the right means the left side is the source, which is why
// toRight is passed on wherever a leftSide flag is expected.
void FolderCompareWidget::copyOrMoveSelected(bool toRight, bool move)
{
    const QString nothing = move ? tr("没有可移动的选中项") : tr("没有可复制的选中项");
    const QList<QModelIndex> rows = collectSelectedEntries(toRight);
    if (rows.isEmpty() || !m_shown.hasRoots()) {
        showNotice(nothing);
        return;
    }
    // An empty text means the roots allow the action. The check depends on the action, so a move
    // can be refused where a copy is not.
    const QString refusal =
        FileGuard::rootRefusal(m_shown.leftRoot, m_shown.rightRoot, move ? FileAction::Move : FileAction::Copy);
    if (!refusal.isEmpty()) {
        showNotice(refusal);
        return;
    }
    auto job = QSharedPointer<CopyJob>::create();
    job->toRight = toRight;
    job->move = move;
    job->source = toRight ? m_shown.left : m_shown.right;
    job->target = toRight ? m_shown.right : m_shown.left;
    for (const QModelIndex& row : rows) {
        const CompareResult* node = model.nodeFromIndex(row);
        const FileEntry& from = sideEntry(*node, toRight);
        // An existing target keeps its own relative path: left Docs/a.txt matched with right
        // docs/A.txt gives the pair Docs/a.txt, docs/A.txt. Without a target, the source's
        // relative path is used under the other root as well.
        const FileEntry& to = sideEntry(*node, !toRight);
        if (from.exists())
            job->pairs.append({from.relativePath, to.exists() ? to.relativePath : from.relativePath});
    }
    // Checked before anything is queued, so a job in copyJobs has at least one pair and both data
    // sources.
    if (job->pairs.isEmpty() || !job->source || !job->target) {
        showNotice(nothing);
        return;
    }
    // While the job is in this list, refuseDuringFileJobs turns down delete and rename.
    copyJobs.append(job);
    statusLabel->setText(copyJobStartText(toRight, move));
    // A range of 0 to 0 makes the bar a busy indicator until a tick sets real bounds.
    progressBar->setRange(0, 0);
    progressBar->show();
    // One timer serves all jobs of the tab; starting it while it runs only restarts the interval.
    copyTimer->start(100);
    startCopyJob(job);
}

void FolderCompareWidget::onCopyTick()
{
    // The poll works on the list itself, so copyJobs may be shorter afterwards; that is why its
    // emptiness is tested again at the end.
    const CopyProgress p = pollCopyJobs(&copyJobs);
    if (p.wasEmpty) {
        copyTimer->stop();
        // The bar is shared with listings and comparisons, so it stays visible while one of them
        // is running.
        if (!busy)
            progressBar->hide();
        return;
    }
    if (p.remaining > 0) {
        progressBar->setRange(0, p.barMaximum());
        progressBar->setValue(p.barValue());
        statusLabel->setText(p.statusText());
        progressBar->show();
    }
    // Jobs that end in the same tick share one comparison and one notice, with a line for each
    // finished text. The comparison is requested before the idle test below, so busy already tells
    // whether the bar is still needed.
    if (!p.finishedLines.isEmpty()) {
        recompareKeepingView();
        showNotice(p.finishedLines.join(QLatin1Char('\n')));
    }
    if (copyJobs.isEmpty()) {
        copyTimer->stop();
        // A comparison just started shows its own busy bar.
        if (!busy)
            progressBar->hide();
    }
}

// ---- delete ----

bool FolderCompareWidget::refuseDuringFileJobs(const QString& notice)
{
    // A true result means the user has been told and the caller must return without touching any
    // file.
    if (copyJobs.isEmpty())
        return false;
    showNotice(notice);
    return true;
}

QVector<FileEntry> FolderCompareWidget::sideEntries(const QList<QModelIndex>& rows, bool leftSide) const
{
    // Holds entries by value instead of node pointers, so the list outlives the tree it was read
    // from. Rows without a node are skipped, so it can be shorter than rows.
    QVector<FileEntry> entries;
    for (const QModelIndex& row : rows) {
        if (const CompareResult* node = model.nodeFromIndex(row))
            entries.append(sideEntry(*node, leftSide));
    }
    return entries;
}

int FolderCompareWidget::deleteEntries(const QVector<FileEntry>& entries, std::shared_ptr<DataSource> dataSource)
{
    return dataSource ? removeEntries(entries, *dataSource) : 0;
}

void FolderCompareWidget::onDeleteLeft()
{
    deleteSides(true, false);
}

void FolderCompareWidget::onDeleteRight()
{
    deleteSides(false, true);
}

void FolderCompareWidget::onDeleteBoth()
{
    deleteSides(true, true);
}

// Collects the rows of each requested side, refuses or asks, then deletes left before right and
// compares again. A side that was not requested has an empty list throughout, so the later steps
// need no separate cases.
void FolderCompareWidget::deleteSides(bool left, bool right)
{
    // The question for both sides counts selected rows, not entries: 3 rows with 2 left and 3
    // right entries ask about 3 items. The one-sided questions count the collected rows of that
    // side.
    const int selected = selectedRows(3).size();
    const QList<QModelIndex> leftRows = left ? collectSelectedEntries(true) : QList<QModelIndex>();
    const QList<QModelIndex> rightRows = right ? collectSelectedEntries(false) : QList<QModelIndex>();
    if (selected == 0 || (leftRows.isEmpty() && rightRows.isEmpty()) || !m_shown.hasRoots()) {
        showNotice(tr("没有选中的文件或目录"));
        return;
    }
    if (refuseDuringFileJobs(tr("复制或移动尚未完成，暂不能删除")))
        return;
    const QString refusal = FileGuard::rootRefusal(m_shown.leftRoot, m_shown.rightRoot, FileAction::Delete);
    if (!refusal.isEmpty()) {
        showNotice(refusal);
        return;
    }
    QString question;
    if (left && right)
        question = tr("确定要删除左右两侧选中的 %1 项吗？此操作不可撤销。").arg(selected);
    else if (left)
        question = tr("确定要删除左侧选中的 %1 项吗？此操作不可撤销。").arg(leftRows.size());
    else
        question = tr("确定要删除右侧选中的 %1 项吗？此操作不可撤销。").arg(rightRows.size());
    // Copies taken before the question: the tree may change while it is open.
    const FolderRequest shown = m_shown;
    const QVector<FileEntry> leftEntries = sideEntries(leftRows, true);
    const QVector<FileEntry> rightEntries = sideEntries(rightRows, false);
    if (Prompts::current().message(this, deleteQuestion(tr("确认删除"), question)) != 0)
        return;
    if (m_shown.leftRoot != shown.leftRoot || m_shown.rightRoot != shown.rightRoot)
        return;  // other roots are shown now: the entries asked about are not theirs
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The data sources come from the copied request, so they belong to the same tree as the copied
    // entries.
    int remaining = deleteEntries(leftEntries, shown.left);
    remaining += deleteEntries(rightEntries, shown.right);
    // Restored before the warning, so that dialog does not open under the wait cursor.
    QGuiApplication::restoreOverrideCursor();
    if (remaining > 0)
        Prompts::warning(this, tr("删除"), tr("%1 项删除失败").arg(remaining));
    // Also runs after failures, since other entries of the same command may already be gone.
    recompareKeepingView();
}

// ---- rename ----

void FolderCompareWidget::onRename()
{
    // Tested before the side is asked for. renameOnSide tests again, because the left and right
    // commands enter there directly and a job may have been added while the prompt was open.
    if (refuseDuringFileJobs(tr("复制或移动尚未完成，暂不能重命名")))
        return;
    const QModelIndexList rows = selectedRows(3);
    if (rows.size() != 1) {
        Prompts::information(this, tr("重命名"), tr("请选择一个文件或目录。"));
        return;
    }
    const CompareResult* node = model.nodeFromIndex(rows.first());
    if (!node)
        return;
    // Exactly one side exists, so there is nothing to ask.
    if (node->left.exists() != node->right.exists()) {
        renameOnSide(node->left.exists());
        return;
    }
    // Both sides agree at this point, so a missing left side means the right one is missing too.
    if (!node->left.exists())
        return;
    MessagePrompt which;
    which.icon = PromptIcon::Question;
    which.title = tr("重命名");
    which.text = tr("要重命名哪一侧？");
    which.buttons = {{tr("左侧"), PromptButtonRole::Accept},
                     {tr("右侧"), PromptButtonRole::Accept},
                     {QCoreApplication::translate("vexalo::Prompts", "取消"), PromptButtonRole::Reject}};
    which.escapeButton = 2;
    const int answer = Prompts::current().message(this, which);
    // 0 and 1 are the positions of the left and right buttons; cancel and escape give 2 and change
    // nothing.
    if (answer == 0 || answer == 1)
        renameOnSide(answer == 0);
}

void FolderCompareWidget::onRenameLeft()
{
    renameOnSide(true);
}

void FolderCompareWidget::onRenameRight()
{
    renameOnSide(false);
}

void FolderCompareWidget::renameOnSide(bool leftSide)
{
    if (refuseDuringFileJobs(tr("复制或移动尚未完成，暂不能重命名")))
        return;
    const QModelIndexList rows = selectedRows(3);
    if (rows.size() != 1) {
        Prompts::information(this, tr("重命名"), tr("请选择一个文件或目录。"));
        return;
    }
    const CompareResult* node = model.nodeFromIndex(rows.first());
    if (!node || !m_shown.hasRoots())
        return;
    // A copy, because node may no longer be valid once the name prompt has returned.
    const FileEntry entry = sideEntry(*node, leftSide);
    if (!entry.exists()) {
        Prompts::information(this, tr("重命名"), leftSide ? tr("选中项在左侧不存在。") : tr("选中项在右侧不存在。"));
        return;
    }
    // Kept to recognise after the prompt whether the same folder is still shown on this side.
    const QString root = leftSide ? m_shown.leftRoot : m_shown.rightRoot;
    QString typed;
    if (!Prompts::current().getText(this, leftSide ? tr("重命名（左侧）") : tr("重命名（右侧）"), tr("新名称："),
                                    entry.fileName, &typed))
        return;
    if (!m_shown.hasRoots() || (leftSide ? m_shown.leftRoot : m_shown.rightRoot) != root)
        return;  // the tree was replaced meanwhile
    // Ready is the only outcome that leaves the switch without returning, so the rename below runs
    // on a plan that passed planRename's checks.
    const RenamePlan plan = planRename(root, entry, typed);
    switch (plan.outcome) {
    case RenamePlan::Outcome::Unchanged: return;
    case RenamePlan::Outcome::Separator:
        Prompts::warning(this, tr("重命名"), tr("名称中不能包含路径分隔符。"));
        return;
    case RenamePlan::Outcome::Exists:
        Prompts::warning(this, tr("重命名"), tr("目标名称已存在：\n%1").arg(plan.name));
        return;
    case RenamePlan::Outcome::Ready: break;
    }
    // Renames directly in the local file system, whereas deletion goes through the data source of
    // its side.
    if (!QDir().rename(plan.oldPath, plan.newPath)) {
        Prompts::warning(this, tr("重命名"), tr("重命名失败：\n%1").arg(plan.oldPath));
        return;
    }
    statusLabel->setText((leftSide ? tr("已重命名左侧：%1 → %2") : tr("已重命名右侧：%1 → %2")).arg(entry.fileName, plan.name));
    startCompare();
}

// ---- clipboard and file manager ----

void FolderCompareWidget::copySelectedPath()
{
    const QStringList lines = selectedEntryPaths(selectedNodes(), m_shown.leftRoot, m_shown.rightRoot, true);
    if (lines.isEmpty()) {
        showNotice(tr("没有选中的文件或目录"));
        return;
    }
    // The mode names the global clipboard, not the separate mouse selection that X11 offers.
    QGuiApplication::clipboard()->setText(lines.join(QLatin1Char('\n')), QClipboard::Clipboard);
    statusLabel->setText(tr("已复制 %1 个路径到剪贴板").arg(lines.size()));
}

void FolderCompareWidget::copyFileNames(bool leftSide)
{
    // With no names to copy, the clipboard keeps its former content.
    const QStringList lines = sideFileNames(selectedNodes(), leftSide);
    if (!lines.isEmpty())
        QGuiApplication::clipboard()->setText(lines.join(QLatin1Char('\n')), QClipboard::Clipboard);
}

void FolderCompareWidget::copyRelativePaths()
{
    const QStringList lines = entryRelativePaths(selectedNodes());
    if (!lines.isEmpty())
        QGuiApplication::clipboard()->setText(lines.join(QLatin1Char('\n')), QClipboard::Clipboard);
}

void FolderCompareWidget::copyFullPaths(bool leftSide)
{
    const QString root = leftSide ? m_shown.leftRoot : m_shown.rightRoot;
    // Without a root no full path can be formed, so the clipboard is left alone.
    if (root.isEmpty())
        return;
    const QStringList lines = sideFullPaths(selectedNodes(), root, leftSide);
    if (!lines.isEmpty())
        QGuiApplication::clipboard()->setText(lines.join(QLatin1Char('\n')), QClipboard::Clipboard);
}

void FolderCompareWidget::openContainingFolder()
{
    // Collected now and captured by value, so a later change of selection does not alter what is
    // opened. Passing this as the timer's context drops the call if the page is destroyed first.
    const QStringList paths = selectedEntryPaths(selectedNodes(), m_shown.leftRoot, m_shown.rightRoot, false);
    if (paths.isEmpty()) {
        showNotice(tr("没有选中的文件或目录"));
        return;
    }
    // After the context menu has closed.
    QTimer::singleShot(0, this, [this, paths] {
        // A single path opens without a question; two or more need consent, since each is shown on
        // its own.
        if (paths.size() > 1
            && !Prompts::question(this, tr("打开所在目录"), tr("将打开 %1 个位置，是否继续？").arg(paths.size()), false))
            return;
        for (const QString& path : paths)
            selectInExplorer(path);
    });
}

} // namespace vexalo
