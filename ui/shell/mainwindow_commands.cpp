/*
 * Runs the commands of the menus, the toolbar and the shortcuts, and keeps the controls in step
 * with the current tab. A page command fetches the PageCommands object of the current widget,
 * checks with pageTakes that this kind of page accepts it, and then calls it. Commands that start
 * a comparison collect two paths through Prompts and pass them to the window's openers. Theme and
 * whitespace choices are written to the stored settings before they are applied to pages.
 * updateActions works in the opposite direction, from the page's state to the controls, mostly
 * with signals blocked so that setting a control does not run its command.
 */
#include "ui/shell/mainwindow.h"

#include "core/datasource/rootrelation.h"
#include "core/documents/documenttext.h"
#include "core/documents/tablereader.h"
#include "core/patch/patchapplier.h"
#include "core/patch/patchexport.h"
#include "platform/settingskeys.h"
#include "ui/common/prompts.h"
#include "ui/shell/actionstate.h"
#include "ui/shell/pagecommands.h"
#include "ui/shell/pagekeys.h"
#include "ui/shell/settingsdialog.h"
#include "ui/shell/welcomewidget.h"
#include "ui/theme/theme.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QSignalBlocker>
#include <QTabWidget>

// What each command does with the current tab, and the controls that follow it.

namespace vexalo {
namespace {

// The most messages of a patch application its box lists.
const int shownPatchMessages = 12;

QString fileName(const QString& path)
{
    return QFileInfo(path).fileName();
}

// Shared by onExportPatch and onApplyPatch, so a patch saved under the proposed name also shows in
// the filter when it is opened again.
QString patchFilter()
{
    return QCoreApplication::translate("vexalo::MainWindow", "补丁文件 (*.patch *.diff);;所有文件 (*)");
}

// The text of the box after a patch was applied.
QString patchReportText(const PatchApplyReport& report)
{
    QString text = QCoreApplication::translate("vexalo::MainWindow", "已更新: %1    新增: %2    删除: %3    失败: %4")
                       .arg(report.updated)
                       .arg(report.added)
                       .arg(report.deleted)
                       .arg(report.failed);
    // With 15 messages the box lists the first 12, one per line, and then an ellipsis line; with
    // exactly 12 there is no ellipsis. An empty list leaves just the line of counts.
    if (!report.messages.isEmpty()) {
        text += QStringLiteral("\n\n") + report.messages.mid(0, shownPatchMessages).join(QLatin1Char('\n'));
        if (report.messages.size() > shownPatchMessages)
            text += QStringLiteral("\n…");
    }
    return text;
}

// The command on the current page when the page takes it.
void runOnCurrentPage(QTabWidget* tabs, PageCommand command, void (PageCommands::*operation)())
{
    // The result is dereferenced without a null check, here and in the other commands, so
    // pageCommandsFor has to return an object for whatever widget is current, the welcome page
    // included. A page that does not take the command is skipped without a message; commands that
    // want to tell the user, such as onFind, do the check themselves.
    const std::shared_ptr<PageCommands> page = pageCommandsFor(tabs->currentWidget());
    if (pageTakes(page->kind(), command))
        (page.get()->*operation)();
}

// Applies one control's part of the action state. A control that was not created is skipped, which
// lets updateActions run whatever has been built so far.
void setControl(QAction* action, const ControlState& state, bool blockSignals = true)
{
    if (!action)
        return;
    // A blocker made from a null pointer blocks nothing, so blockSignals = false lets the action's
    // signals through. When blocked, setChecked below does not reach the slots connected to
    // toggled.
    const QSignalBlocker block(blockSignals ? action : nullptr);
    action->setEnabled(state.enabled);
    // An unset checked value means the state has no opinion: the control is enabled or disabled
    // but keeps its check mark.
    if (state.checked)
        action->setChecked(*state.checked);
}

void setControl(QCheckBox* box, const ControlState& state)
{
    if (!box)
        return;
    // Without the blocker, showing a page's option in the box would run onTextIgnoreChanged or
    // onViewOptionToggled and send the option back to the page.
    const QSignalBlocker block(box);
    box->setEnabled(state.enabled);
    if (state.checked)
        box->setChecked(*state.checked);
}

// Used where two controls stand for one option: the second follows the first without its own
// signal, which would otherwise run the option's command again.
void setCheckedQuietly(QAbstractButton* box, bool on)
{
    if (!box)
        return;
    const QSignalBlocker block(box);
    box->setChecked(on);
}

void setCheckedQuietly(QAction* action, bool on)
{
    if (!action)
        return;
    const QSignalBlocker block(action);
    action->setChecked(on);
}

} // namespace

// ---- new comparisons ----

void MainWindow::onNewFolderCompare()
{
    // Cancelling either dialog returns an empty path and ends the command before anything is
    // opened. The other commands that ask for two paths follow the same pattern.
    const QString left = Prompts::current().existingDirectory(this, tr("选择左侧目录"), QString());
    if (left.isEmpty())
        return;
    const QString right = Prompts::current().existingDirectory(this, tr("选择右侧目录"), QString());
    if (!right.isEmpty())
        openFolderCompare(left, right, false);
}

void MainWindow::onNewTextCompare()
{
    const QString left = Prompts::current().openFileName(this, tr("选择左侧文件"), QString(), QString());
    if (left.isEmpty())
        return;
    const QString right = Prompts::current().openFileName(this, tr("选择右侧文件"), QString(), QString());
    if (!right.isEmpty())
        openTextCompare(left, right, false, false);
}

void MainWindow::onNewImageCompare()
{
    const QString filter =
        tr("图像文件 (*.png *.jpg *.jpeg *.bmp *.gif *.tif *.tiff *.webp *.ico *.svg);;所有文件 (*)");
    const QString left = Prompts::current().openFileName(this, tr("选择左侧图像"), QString(), filter);
    if (left.isEmpty())
        return;
    // The second dialog starts in the folder of the left image, since the pair often lies
    // together. For a left file /pics/a.png it opens in /pics.
    const QString right =
        Prompts::current().openFileName(this, tr("选择右侧图像"), QFileInfo(left).absolutePath(), filter);
    if (!right.isEmpty())
        openImageCompare(left, right, false);
}

void MainWindow::onNewTableCompare()
{
    const QString left = Prompts::current().openFileName(this, tr("选择左侧表格"), QString(), tableFileFilter());
    if (left.isEmpty())
        return;
    const QString right = Prompts::current().openFileName(this, tr("选择右侧表格"), QFileInfo(left).absolutePath(),
                                                          tableFileFilter());
    if (!right.isEmpty())
        openTableCompare(left, right, false);
}

// Documents have no opener of their own: they go through openTextCompare with hexMode off, and
// differ from onNewTextCompare in the file filter and in the start folder of the second dialog.
void MainWindow::onNewDocumentCompare()
{
    const QString left = Prompts::current().openFileName(this, tr("选择左侧文档"), QString(), documentFileFilter());
    if (left.isEmpty())
        return;
    const QString right = Prompts::current().openFileName(this, tr("选择右侧文档"), QFileInfo(left).absolutePath(),
                                                          documentFileFilter());
    if (!right.isEmpty())
        openTextCompare(left, right, false, false);
}

void MainWindow::onNewFolderSync()
{
    const QString left = Prompts::current().existingDirectory(this, tr("选择源目录（左）"), QString());
    if (left.isEmpty())
        return;
    const QString right = Prompts::current().existingDirectory(this, tr("选择目标目录（右）"), QString());
    if (right.isEmpty())
        return;
    // The log line follows the opener, and is reached only when both folders were chosen.
    openFolderSync(left, right);
    appendEventLog(tr("打开文件夹同步: %1 ↔ %2").arg(left, right));
}

void MainWindow::onOpenFiles()
{
    const QStringList files =
        Prompts::current().openFileNames(this, tr("选择文件或文件夹（2 个用于对比）"), QString(), QString());
    if (files.isEmpty())
        return;
    // A single selection goes to openPaths with an empty right path. This branch must come before
    // files[1] is read below, which needs at least two entries.
    if (files.size() == 1) {
        openPaths(files[0], QString(), false);
        return;
    }
    // Only the first two entries are used; further ones in the selection are ignored. Two folders
    // go straight to the folder comparison, while two files or a mixed pair are left to openPaths.
    if (QFileInfo(files[0]).isDir() && QFileInfo(files[1]).isDir())
        openFolderCompare(files[0], files[1], false);
    else
        openPaths(files[0], files[1], false);
}

void MainWindow::onOpenPatchFile()
{
    const QString file = Prompts::current().openFileName(this, tr("打开 diff / 补丁文件"), QString(),
                                                         tr("补丁文件 (*.diff *.patch *.dif);;所有文件 (*.*)"));
    if (!file.isEmpty())
        openDiffView(file, QString());
}

// ---- patches ----

void MainWindow::onExportPatch()
{
    // Three cases in order: a page that takes ExportPatch does the whole job itself, a text page
    // is exported by the code below, and other kinds get a message. The kind check must come
    // before textState is used, because the tests that follow only make sense for a text page.
    const std::shared_ptr<PageCommands> page = pageCommandsFor(tabWidget->currentWidget());
    if (pageTakes(page->kind(), PageCommand::ExportPatch)) {
        page->exportPatch();
        return;
    }
    if (page->kind() != PageKind::Text) {
        Prompts::information(this, tr("导出补丁"), tr("请先打开目录对比或文本对比会话。"));
        return;
    }
    const TextPageState text = page->textState();
    // A patch is made here from two files compared as plain text, so hex mode, document mode and a
    // page with one side still empty are turned away before a file name is asked for.
    if (text.hexMode || text.documentMode || text.leftPath.isEmpty() || text.rightPath.isEmpty()) {
        Prompts::information(this, tr("导出补丁"),
                             tr("请在普通文本对比会话中导出补丁（不支持文档/十六进制/单文件状态）。"));
        return;
    }
    // The proposal puts the patch beside the right file and keeps its full name: for
    // /work/new/main.cpp it is /work/new/main.cpp.patch.
    const QString proposed = QFileInfo(text.rightPath).absolutePath() + QLatin1Char('/') +
                             fileName(text.rightPath) + QStringLiteral(".patch");
    const QString chosen = Prompts::current().saveFileName(this, tr("导出补丁"), proposed, patchFilter());
    if (chosen.isEmpty())
        return;
    QString error;
    // The export is given the two paths and not the page's text, so edits that have not been saved
    // are not passed on to it.
    if (exportFilePatch(text.leftPath, text.rightPath, chosen, &error))
        statusLabel->setText(tr("已导出补丁：%1").arg(chosen));
    else
        Prompts::warning(this, tr("导出补丁"), error);
}

void MainWindow::onApplyPatch()
{
    const std::shared_ptr<PageCommands> page = pageCommandsFor(tabWidget->currentWidget());
    // A page that takes ApplyPatch handles the command entirely. Otherwise the patch and the
    // target folder are asked for here, so the command also works from the welcome page when that
    // page does not take it.
    if (pageTakes(page->kind(), PageCommand::ApplyPatch)) {
        page->applyPatch();
        return;
    }
    const QString patch = Prompts::current().openFileName(this, tr("选择补丁文件"), QString(), patchFilter());
    if (patch.isEmpty())
        return;
    const QString target = Prompts::current().existingDirectory(this, tr("选择要更新的目标目录"), QString());
    if (target.isEmpty())
        return;

    PatchApplyReport report;
    QString error;
    // The wait cursor covers only the call to applyPatch. It is restored before the result is
    // examined, so neither the error box nor the report box appears under it, and the override
    // stack stays balanced on both paths.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool applied = applyPatch(patch, target, &report, &error);
    QGuiApplication::restoreOverrideCursor();
    // False ends the command with the error text alone. Files that failed within a run that
    // returned true are counted in report.failed instead, and turn the report's icon into a
    // warning.
    if (!applied) {
        Prompts::warning(this, tr("应用补丁"), error);
        return;
    }
    MessagePrompt box;
    box.icon = report.failed <= 0 ? PromptIcon::Information : PromptIcon::Warning;
    box.title = tr("应用补丁");
    box.text = patchReportText(report);
    Prompts::current().message(this, box);
    statusLabel->setText(tr("已应用补丁到：%1").arg(target));
    // Comes last, after the report has been closed, because it may switch tabs and ask its own
    // questions.
    reloadTabsUnder(target);
}

void MainWindow::reloadTabsUnder(const QString& folder)
{
    // Starts at 1 because tab 0 is the welcome page, which shows no files.
    for (int i = 1; i < tabWidget->count(); ++i) {
        QWidget* widget = tabWidget->widget(i);
        const std::shared_ptr<PageCommands> page = pageCommandsFor(widget);
        QStringList touched;
        // Collects the names of the page's files that lie inside folder; they decide whether the
        // tab is affected and are listed in the question. With folder /work, a page showing
        // /work/a.txt and /other/a.txt is touched through the first file alone.
        for (const QString& file : page->shownFiles()) {
            if (rootRelation(file, folder) == RootRelation::Inside)
                touched << fileName(file);
        }
        if (touched.isEmpty())
            continue;
        // Nothing can be lost in a page without unsaved edits, so it is reloaded without asking
        // and without becoming current.
        if (!page->hasUnsavedEdits()) {
            page->reloadDiscardingEdits();
            continue;
        }
        // Brings the tab to the front so that the user sees the page the question is about. It
        // stays current afterwards, so with several such tabs the last one asked about is left in
        // front.
        tabWidget->setCurrentIndex(i);
        MessagePrompt ask;
        ask.icon = PromptIcon::Question;
        ask.title = tr("应用补丁");
        ask.text = tr("补丁修改了此标签页显示的文件：%1\n\n此标签页有未保存的修改。从磁盘重新加载（放弃这些修改），还是保留当前文本？")
                       .arg(touched.join(QStringLiteral("、")));
        // The answer is the index in this list: 0 reloads and drops the edits, 1 keeps them. Both
        // the default and the escape button are 1, so pressing Enter or Escape does not discard
        // edits.
        ask.buttons = {{tr("重新加载"), PromptButtonRole::Destructive}, {tr("保留当前文本"), PromptButtonRole::Reject}};
        ask.defaultButton = 1;
        ask.escapeButton = 1;
        if (Prompts::current().message(this, ask) == 0)
            page->reloadDiscardingEdits();
    }
}

// ---- settings and theme ----

void MainWindow::onSettings()
{
    SettingsDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // No value is taken from the dialog object; the new settings arrive through what is stored,
    // which applySettingsToTabs reads again.
    applySettingsToTabs();
    reloadRecentSessions();
    statusLabel->setText(tr("设置已更新"));
    appendEventLog(tr("设置已更新"));
}

void MainWindow::applySettingsToTabs()
{
    applyTheme(qobject_cast<QApplication*>(QCoreApplication::instance()));
    if (themeGroup) {
        const int mode = readThemeMode();
        // Checks the item whose data equals the stored mode, so mode 1 checks the item built with
        // data 1. The group's command hangs on triggered, which setChecked does not emit, so this
        // does not come back into setThemeModeFromMenu.
        for (QAction* action : themeGroup->actions())
            action->setChecked(action->data().toInt() == mode);
    }
    for (int i = 1; i < tabWidget->count(); ++i) {
        const std::shared_ptr<PageCommands> page = pageCommandsFor(tabWidget->widget(i));
        if (pageTakes(page->kind(), PageCommand::ApplySettings))
            page->applySettings();
    }
}

void MainWindow::setThemeModeFromMenu(int mode)
{
    // Must be written before applySettingsToTabs, which takes no mode and reads the stored one; in
    // the other order the old check mark would be set again.
    writeThemeMode(mode);
    applySettingsToTabs();
    // The numbers are the positions in the theme list of setupMenus: 0 light, 1 dark, 2 follow the
    // system.
    const QString name = mode == 0 ? tr("浅色") : mode == 1 ? tr("深色") : tr("跟随系统");
    appendEventLog(tr("切换主题: %1").arg(name));
}

// ---- commands on the current tab ----

void MainWindow::onUndo()
{
    runOnCurrentPage(tabWidget, PageCommand::Undo, &PageCommands::undo);
}

void MainWindow::onRedo()
{
    runOnCurrentPage(tabWidget, PageCommand::Redo, &PageCommands::redo);
}

void MainWindow::onFind()
{
    const std::shared_ptr<PageCommands> page = pageCommandsFor(tabWidget->currentWidget());
    if (pageTakes(page->kind(), PageCommand::Find))
        page->find();
    else
        statusLabel->setText(tr("当前标签页不支持查找。"));
}

void MainWindow::onReplace()
{
    const std::shared_ptr<PageCommands> page = pageCommandsFor(tabWidget->currentWidget());
    if (pageTakes(page->kind(), PageCommand::Replace))
        page->replace();
    else
        statusLabel->setText(tr("替换仅适用于文本比较。"));
}

void MainWindow::onRefresh()
{
    runOnCurrentPage(tabWidget, PageCommand::Refresh, &PageCommands::refresh);
}

void MainWindow::onNextDiff()
{
    runOnCurrentPage(tabWidget, PageCommand::NextDiff, &PageCommands::nextDiff);
}

void MainWindow::onPrevDiff()
{
    runOnCurrentPage(tabWidget, PageCommand::PrevDiff, &PageCommands::prevDiff);
}

void MainWindow::onTextAlgorithmChanged(int idx)
{
    const std::shared_ptr<PageCommands> page = pageCommandsFor(tabWidget->currentWidget());
    // Index 1 selects algorithm 1; every other index, including the -1 of a combo box without a
    // selection, falls back to 0.
    if (pageTakes(page->kind(), PageCommand::DiffOptions))
        page->setAlgorithm(idx == 1 ? 1 : 0);
}

void MainWindow::onTextIgnoreChanged()
{
    const std::shared_ptr<PageCommands> page = pageCommandsFor(tabWidget->currentWidget());
    if (!pageTakes(page->kind(), PageCommand::DiffOptions))
        return;
    // Both options are sent whichever of the two boxes changed, so the page ends up matching the
    // pair. A box that does not exist counts as unchecked.
    page->setIgnoreWhitespace(ignoreWhitespaceBox && ignoreWhitespaceBox->isChecked());
    page->setIgnoreLineEndings(ignoreLineEndingsBox && ignoreLineEndingsBox->isChecked());
}

void MainWindow::onReloadTextCompare()
{
    runOnCurrentPage(tabWidget, PageCommand::Reload, &PageCommands::reloadFromFiles);
}

void MainWindow::onSaveLeftText()
{
    runOnCurrentPage(tabWidget, PageCommand::SaveLeft, &PageCommands::saveLeft);
}

void MainWindow::onSaveRightText()
{
    runOnCurrentPage(tabWidget, PageCommand::SaveRight, &PageCommands::saveRight);
}

void MainWindow::onWordCompare()
{
    runOnCurrentPage(tabWidget, PageCommand::CompareInOffice, &PageCommands::compareInOffice);
}

void MainWindow::onToggleWelcome()
{
    tabWidget->setCurrentWidget(welcomePage);
}

void MainWindow::copyToRight()
{
    runOnCurrentPage(tabWidget, PageCommand::CopyToRight, &PageCommands::copyToRight);
}

void MainWindow::copyToLeft()
{
    runOnCurrentPage(tabWidget, PageCommand::CopyToLeft, &PageCommands::copyToLeft);
}

void MainWindow::moveToRight()
{
    runOnCurrentPage(tabWidget, PageCommand::MoveToRight, &PageCommands::moveToRight);
}

void MainWindow::moveToLeft()
{
    runOnCurrentPage(tabWidget, PageCommand::MoveToLeft, &PageCommands::moveToLeft);
}

void MainWindow::onToggleBookmark()
{
    runOnCurrentPage(tabWidget, PageCommand::Bookmarks, &PageCommands::toggleBookmark);
}

void MainWindow::onNextBookmark()
{
    runOnCurrentPage(tabWidget, PageCommand::Bookmarks, &PageCommands::nextBookmark);
}

void MainWindow::onPrevBookmark()
{
    runOnCurrentPage(tabWidget, PageCommand::Bookmarks, &PageCommands::prevBookmark);
}

void MainWindow::onClearBookmarks()
{
    runOnCurrentPage(tabWidget, PageCommand::Bookmarks, &PageCommands::clearBookmarks);
}

void MainWindow::onShowFileInfo()
{
    const std::shared_ptr<PageCommands> page = pageCommandsFor(tabWidget->currentWidget());
    if (pageTakes(page->kind(), PageCommand::FileInfo))
        Prompts::information(this, tr("文件信息"), page->fileInfoText());
}

void MainWindow::onToggleMaximized()
{
    if (isMaximized())
        showNormal();
    else
        showMaximized();
}

// ---- view options ----

void MainWindow::onViewOptionToggled(QAction* control, bool on)
{
    // control says which option changed; the comparison is by pointer, so a new option needs its
    // own branch here. On a page without view options the page calls are skipped, but the controls
    // that share an option are still kept alike.
    const std::shared_ptr<PageCommands> page = pageCommandsFor(tabWidget->currentWidget());
    const bool text = pageTakes(page->kind(), PageCommand::ViewOptions);
    if (control == actLineNumbers) {
        if (text)
            page->setLineNumbersVisible(on);
    } else if (control == actWordWrap) {
        if (text)
            page->setWordWrap(on);
    } else if (control == actMiniMap) {
        if (text)
            page->setMiniMapVisible(on);
    } else if (control == actSyntaxHighlight) {
        if (text)
            page->setSyntaxHighlight(on);
        // The menu item and the toolbar box show the same option, so each branch updates the other
        // control quietly. A plain setChecked would emit toggled and enter this method a second
        // time for the same change.
        setCheckedQuietly(syntaxHighlightBox, on);
    } else if (control == syntaxHighlightAction) {  // the toolbar box
        if (text)
            page->setSyntaxHighlight(on);
        setCheckedQuietly(actSyntaxHighlight, on);
    } else if (control == actSideBySide || control == actTopBottom) {
        // The value of on is not used for the layout: the item that was chosen decides, with the
        // top and bottom item asking for the vertical layout.
        if (text)
            page->setVerticalLayout(control == actTopBottom);
    } else if (control == actColumnRuler) {
        // With a text page the choice goes to the page. Without one there is nobody to receive it,
        // so it is stored directly for later reading.
        if (text)
            page->setColumnRulerVisible(on);
        else
            settingkeys::textColumnRuler.write(openSettings(), on);
    } else if (control == actIgnoreWhitespace) {
        if (ignoreWhitespaceBox && ignoreWhitespaceBox->isChecked() != on)
            setCheckedQuietly(ignoreWhitespaceBox, on);
        if (text)
            page->setIgnoreWhitespace(on);
    }
}

void MainWindow::applyWhitespaceOptions()
{
    const bool spaces = actShowSpaces && actShowSpaces->isChecked();
    const bool tabs = actShowTabs && actShowTabs->isChecked();
    const bool cr = actShowCr && actShowCr->isChecked();
    const bool lf = actShowLf && actShowLf->isChecked();
    QSettings settings = openSettings();
    // The marks are stored whatever page is current, and only then shown on a page that takes view
    // options. All four are written and passed together, so one toggled item sends the complete
    // set.
    settingkeys::textShowSpaces.write(settings, spaces);
    settingkeys::textShowTabs.write(settings, tabs);
    settingkeys::textShowCr.write(settings, cr);
    settingkeys::textShowLf.write(settings, lf);
    const std::shared_ptr<PageCommands> page = pageCommandsFor(tabWidget->currentWidget());
    if (pageTakes(page->kind(), PageCommand::ViewOptions))
        page->setWhitespaceMarks(spaces, tabs, cr, lf);
}

void MainWindow::updateActions()
{
    // The window pointer is checked because this can run while the window is being built; a null
    // widget is then passed on and still has to yield a page object.
    const std::shared_ptr<PageCommands> page = pageCommandsFor(tabWidget ? tabWidget->currentWidget() : nullptr);
    const ActionState a = actionStateFor(page->kind(), page->textState());
    if (algorithmCombo) {
        // Without the blocker, switching tabs would change the index, run onTextAlgorithmChanged
        // and set the algorithm on the page it was just read from.
        const QSignalBlocker block(algorithmCombo);
        algorithmCombo->setEnabled(a.algorithmEnabled);
        algorithmCombo->setCurrentIndex(a.algorithmIndex);
    }
    setControl(ignoreWhitespaceBox, a.ignoreWhitespace);
    setControl(actIgnoreWhitespace, a.ignoreWhitespace);
    setControl(ignoreLineEndingsBox, a.ignoreLineEndings);
    setControl(syntaxHighlightBox, a.syntaxHighlight);
    setControl(actSyntaxHighlight, a.syntaxHighlight);
    setControl(actReload, a.reload);
    setControl(actSaveLeft, a.saveSides);
    setControl(actSaveRight, a.saveSides);
    setControl(actWordCompare, a.compareInOffice);
    setControl(actPrevDiff, a.prevNext);
    setControl(actNextDiff, a.prevNext);
    setControl(actLineNumbers, a.lineNumbers);
    setControl(actWordWrap, a.wordWrap);
    setControl(actMiniMap, a.miniMap);
    setControl(actColumnRuler, a.columnRuler);
    // The layout pair runs its commands on triggered only; its group must see the change to stay
    // exclusive.
    setControl(actSideBySide, a.sideBySide, false);
    setControl(actTopBottom, a.topBottom, false);
    setControl(actShowSpaces, a.showSpaces);
    setControl(actShowTabs, a.showTabs);
    setControl(actShowCr, a.showCr);
    setControl(actShowLf, a.showLf);
    // The page has changed or may have, and with it the owner of Ctrl+P and Ctrl+N.
    updateNavigationShortcuts();
}

void MainWindow::updateNavigationShortcuts()
{
    QWidget* page = tabWidget ? tabWidget->currentWidget() : nullptr;
    QWidget* focus = QApplication::focusWidget();
    const struct {
        QAction* action;
        const char* keys;
    } steps[] = {{actPrevDiff, "Ctrl+P"}, {actNextDiff, "Ctrl+N"}};
    for (const auto& step : steps) {
        if (!step.action)
            continue;
        const QKeySequence keys(QLatin1String(step.keys));
        // An action with the shortcut would take the key before the page sees it, so the shortcut
        // is removed while the page owns the key. The steps are judged separately: if the page
        // owns only Ctrl+P, actPrevDiff loses its shortcut and actNextDiff keeps Ctrl+N.
        const QKeySequence wanted = pageOwnsKey(page, focus, keys) ? QKeySequence() : keys;
        // This runs on focus changes, so the shortcut is set only when it really differs.
        if (step.action->shortcut() != wanted)
            step.action->setShortcut(wanted);
    }
}

} // namespace vexalo
