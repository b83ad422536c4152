/*
 * Opens comparisons as tabs of the main window and keeps tab titles, window title, recent lists
 * and event log in step with them. Paths arrive through the open functions or as drops; the file
 * kind picks the page, addComparisonTab appends it with its own close button, and later path
 * changes come back through retitlePage. Tab 0 is not a comparison, so searches start at 1 and
 * closing or replacing refuses index 0. A single dropped path can leave a half-open tab,
 * remembered in pendingTab, pendingLeftPath and pendingIsDir, which a later drop completes. Pages
 * are found again by pointer rather than by a stored index, because indexes shift when tabs close
 * or move.
 */
#include "ui/shell/mainwindow.h"

#include "core/documents/documenttext.h"
#include "core/documents/tablereader.h"
#include "platform/officecompare.h"
#include "platform/pathcompare.h"
#include "platform/phaselog.h"
#include "platform/settingskeys.h"
#include "ui/common/prompts.h"
#include "ui/folder/foldercomparewidget.h"
#include "ui/image/imagecomparewidget.h"
#include "ui/merge/mergewidget.h"
#include "ui/shell/comparisonpages.h"
#include "ui/shell/dropaction.h"
#include "ui/shell/filekinds.h"
#include "ui/shell/officelayer.h"
#include "ui/shell/pathhistory.h"
#include "ui/shell/tabtitles.h"
#include "ui/sync/foldersyncwidget.h"
#include "ui/table/tablecomparewidget.h"
#include "ui/text/syncedplaintextedit.h"  // textcomparewidget.h reads its panes inline
#include "ui/text/textcomparewidget.h"

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QFileInfo>
#include <QLabel>
#include <QSettings>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

namespace vexalo {
namespace {

const int recentFolderLimit = 10;
const int recentFileLimit = 20;

// Gives the last path component for short titles: "/a/b.txt" yields "b.txt", while a path ending
// in a slash, such as "/a/b/", yields an empty string.
QString fileName(const QString& path)
{
    return QFileInfo(path).fileName();
}

// The temporary UTF-8 buffer lives until the end of the full expression, so the pointer is valid
// for the duration of the phaseLog call and no longer.
void logUtf8(const QString& message)
{
    phaseLog(message.toUtf8().constData());
}

} // namespace

// Routes a pair to a page by kind. A patch file is recognised only when it stands alone on the
// left; given two paths, even patch files are compared as ordinary content. Image and table pages
// need both sides to qualify, so an image paired with a table falls through to the text page.
void MainWindow::openPaths(const QString& left, const QString& right, bool forceNew)
{
    if (right.isEmpty() && isPatchFile(left)) {
        openDiffView(left, QString());
        return;
    }
    if (!left.isEmpty() && !right.isEmpty()) {
        // Tested before the image and table checks so that a directory on either side never
        // reaches those pages. The text page's requestFolderCompare signal is the route from there
        // to a folder tab.
        if (QFileInfo(left).isDir() || QFileInfo(right).isDir()) {
            openTextCompare(left, right, false, forceNew);
        } else if (ImageCompareWidget::isSupportedImageFile(left) && ImageCompareWidget::isSupportedImageFile(right)) {
            openImageCompare(left, right, forceNew);
        } else if (isTableFile(left) && isTableFile(right)) {
            openTableCompare(left, right, forceNew);
        } else {
            openTextCompare(left, right, false, forceNew);
        }
        return;
    }
    openTextCompare(left, right, false, forceNew);
}

// Returns true when an existing tab was brought to the front, which tells the opener to stop
// without creating a page or adding to the history.
bool MainWindow::switchToOpenTab(const QString& left, const QString& right)
{
    const int index = findOpenTab(left, right);
    if (index < 0)
        return false;
    tabWidget->setCurrentIndex(index);
    // The two-argument arg() substitutes both markers in one pass, so a path that itself contains
    // "%2" is not expanded again.
    statusLabel->setText(tr("已切换到已打开的比较：%1 ↔ %2").arg(left, right));
    return true;
}

// Decides the mode before any page exists, so leaving early adds no tab. Document files win over
// hexMode: if either side is a document, the mode becomes Document even when hex was asked for.
// The binary question comes up only for two non-empty, non-document paths without hexMode, so a
// half-open tab never triggers it.
void MainWindow::openTextCompare(const QString& left, const QString& right, bool hexMode, bool forceNew)
{
    phaseLog("openTextCompare enter");
    if (!forceNew && switchToOpenTab(left, right))
        return;

    TextCompareMode mode = hexMode ? TextCompareMode::Hex : TextCompareMode::Text;
    if (isDocumentFile(left) || isDocumentFile(right)) {
        const int compareMode = settingkeys::docCompareMode.read(openSettings());
        // The external route needs the setting, Word documents on both sides and an available
        // Office layer. On success it returns without adding a tab, so callers that need to know
        // whether a page was created compare tab counts. On failure the user sees the error and
        // the extracted-text comparison below takes over.
        if (compareMode == 1 && isWordDocumentPath(left) && isWordDocumentPath(right)
            && OfficeLayer::current().isAvailable()) {
            QString error;
            if (OfficeLayer::current().compare(left, right, &error)) {
                addRecentSession(left, right, QStringLiteral("text"));
                statusLabel->setText(tr("已用 Word/WPS 打开比较：%1 ↔ %2").arg(left, right));
                appendEventLog(tr("Word/WPS 比较: %1 ↔ %2").arg(left, right));
                return;
            }
            Prompts::warning(this, tr("Word/WPS 比较"), tr("%1\n\n将改用提取文本比较。").arg(error));
        }
        mode = TextCompareMode::Document;
    } else if (!hexMode && !left.isEmpty() && !right.isEmpty()) {
        const bool leftBinary = isBinaryFile(left);
        // The right file is examined only if the left one is not binary; the message then names
        // whichever file was detected first.
        if (leftBinary || isBinaryFile(right)) {
            MessagePrompt question;
            question.icon = PromptIcon::Question;
            question.title = tr("二进制文件");
            question.text = tr("检测到二进制文件：\n%1\n\n请选择比较方式：").arg(fileName(leftBinary ? left : right));
            // The order matters: the result is used as an index into this list. 0 selects hex, 1
            // keeps plain text, and anything else, including Escape through escapeButton = 2,
            // abandons the open.
            question.buttons = {{tr("十六进制比较"), PromptButtonRole::Accept},
                                {tr("纯文本比较"), PromptButtonRole::Accept},
                                {QCoreApplication::translate("vexalo::Prompts", "取消"), PromptButtonRole::Reject}};
            question.escapeButton = 2;
            const int chosen = Prompts::current().message(this, question);
            if (chosen == 0)
                mode = TextCompareMode::Hex;
            else if (chosen != 1)
                return;
        }
    }

    auto* page = new TextCompareWidget(left, right, this, static_cast<int>(mode));
    phaseLog("TextCompareWidget created");
    const int index = addComparisonTab(page, textTabTitle(page));
    tabWidget->setCurrentIndex(index);
    phaseLog("TextCompareWidget tab added");

    // These lambdas hold the raw page pointer. That works because the page is also the sender, and
    // Qt drops the connections when it is destroyed.
    connect(page, &TextCompareWidget::modificationChanged, this, [this, page](bool) { retitlePage(page); });
    connect(page, &TextCompareWidget::pathsChanged, this, [this, page](const QString&, const QString&) {
        retitlePage(page);
    });
    connect(page, &TextCompareWidget::structuredCompareChanged, this, &MainWindow::updateActions);
    connect(page, &TextCompareWidget::exitFullScreenRequested, this, [this]() { toggleFullScreen(false); });
    connect(page, &TextCompareWidget::requestFolderCompare, this, [this, page](const QString& l, const QString& r) {
        // The index is taken before the folder tab opens. New tabs are appended at the end, so the
        // position of this page stays valid until it is removed.
        const int at = tabWidget->indexOf(page);
        openFolderCompare(l, r, false);
        removeReplacedPage(page, at);
    });

    // The recent file list receives only the left path, while the session entry below keeps the
    // pair.
    recentFiles = pushRecentPathSetting(settingkeys::recentFiles.key(), left, recentFileLimit);
    addRecentSession(left, right, QStringLiteral("text"));
    appendEventLog(tr("打开文本对比: %1 ↔ %2").arg(left, right));
    updateActions();
}

// Creates the page without starting the comparison; the status text tells the user to start it.
// The right path may be empty, as it is when startPendingTab calls this for a single dropped
// directory.
void MainWindow::openFolderCompare(const QString& left, const QString& right, bool forceNew)
{
    logUtf8(QStringLiteral("openFolderCompare: ") + left + QStringLiteral(" | ") + right);
    if (!forceNew && switchToOpenTab(left, right))
        return;

    auto* page = new FolderCompareWidget(left, right, this);
    // A patch applied from the folder page can change files shown elsewhere, so the signal is
    // passed on to reloadTabsUnder.
    connect(page, &FolderCompareWidget::patchApplied, this, &MainWindow::reloadTabsUnder);
    tabWidget->setCurrentIndex(addComparisonTab(page, pairTabTitle(left, right)));
    statusLabel->setText(tr("文件夹对比：%1 ↔ %2（点击「开始比较」开始）").arg(left, right));
    connect(page, &FolderCompareWidget::requestTextCompare, this, [this, page](const QString& l, const QString& r) {
        const int at = tabWidget->indexOf(page);
        openPaths(l, r, false);
        removeReplacedPage(page, at);
    });

    recentFolders = pushRecentPathSetting(settingkeys::recentFolders.key(), left, recentFolderLimit);
    addRecentSession(left, right, QStringLiteral("folder"));
    appendEventLog(tr("打开文件夹对比: %1 ↔ %2").arg(left, right));
    updateActions();
}

void MainWindow::openImageCompare(const QString& left, const QString& right, bool forceNew)
{
    if (!forceNew && switchToOpenTab(left, right))
        return;
    auto* page = new ImageCompareWidget(left, right, this);
    connect(page, &ImageCompareWidget::pathsChanged, this, [this, page]() { retitlePage(page); });
    showPairPage(page, left, right, QStringLiteral("image"),
                 {tr("图像: %1 ↔ %2"), tr("图像比较：%1 ↔ %2"), tr("打开图像比较: %1 ↔ %2")});
}

void MainWindow::openTableCompare(const QString& left, const QString& right, bool forceNew)
{
    if (!forceNew && switchToOpenTab(left, right))
        return;
    auto* page = new TableCompareWidget(left, right, this);
    connect(page, &TableCompareWidget::pathsChanged, this, [this, page]() { retitlePage(page); });
    showPairPage(page, left, right, QStringLiteral("table"),
                 {tr("表格: %1 ↔ %2"), tr("表格比较：%1 ↔ %2"), tr("打开表格比较: %1 ↔ %2")});
}

// Shared tail of the image and table openers. patterns must hold three entries in this order: tab
// title, status text, event log text. The title gets bare file names, the other two get full
// paths.
void MainWindow::showPairPage(QWidget* page, const QString& left, const QString& right, const QString& type,
                              const QStringList& patterns)
{
    tabWidget->setCurrentIndex(addComparisonTab(page, patterns.at(0).arg(fileName(left), fileName(right))));
    statusLabel->setText(patterns.at(1).arg(left, right));
    addRecentSession(left, right, type);
    appendEventLog(patterns.at(2).arg(left, right));
    updateActions();
}

// Unlike the comparison openers, this neither looks for an existing tab nor records a recent
// session, so each call adds a new tab.
void MainWindow::openFolderSync(const QString& left, const QString& right)
{
    auto* page = new FolderSyncWidget(left, right, this);
    tabWidget->setCurrentIndex(addComparisonTab(page, tr("同步: %1 ↔ %2").arg(fileName(left), fileName(right))));
    statusLabel->setText(tr("文件夹同步：%1 ↔ %2").arg(left, right));
    appendEventLog(tr("文件夹同步: %1 ↔ %2").arg(left, right));
    updateActions();
}

// One image among mine and theirs is enough to leave the three-way route. In that case only base
// and mine are opened, and theirs and merged are not used.
void MainWindow::openMergeView(const QString& base, const QString& mine, const QString& theirs, const QString& merged)
{
    if (ImageCompareWidget::isSupportedImageFile(mine) || ImageCompareWidget::isSupportedImageFile(theirs)) {
        Prompts::information(this, tr("图片合并"),
                             tr("当前版本尚不支持图片三方合并，已打开 base ↔ mine 的图片比较。"));
        openImageCompare(base, mine, false);
        return;
    }
    auto* page = new MergeWidget(base, mine, theirs, merged, this);
    tabWidget->setCurrentIndex(addComparisonTab(page, tr("合并: %1 - %2").arg(fileName(mine), fileName(theirs))));
    updateWindowTitle();
}

// Tabs are matched by diffPath alone. If one is already open it is shown as it is, and the
// patchpath passed in this call has no effect.
void MainWindow::openDiffView(const QString& diffPath, const QString& patchpath)
{
    if (diffPath.isEmpty())
        return;
    logUtf8(QStringLiteral("openDiffView: ") + diffPath);
    for (int i = 1; i < tabWidget->count(); ++i) {
        QWidget* page = tabWidget->widget(i);
        if (pageKind(page) == PageKind::Patch && samePath(patchViewerPath(page), diffPath)) {
            tabWidget->setCurrentIndex(i);
            return;
        }
    }
    QWidget* page = createPatchViewer(diffPath, patchpath, this);
    tabWidget->setCurrentIndex(addComparisonTab(page, QStringLiteral("diff: ") + fileName(diffPath)));
    statusLabel->setText(tr("补丁文件：%1").arg(diffPath));
    appendEventLog(tr("打开补丁文件: %1").arg(diffPath));
    updateActions();
}

// Returns the tab index for a pair, or -1. Sides are compared in order, so a request for (a, b)
// does not match a tab showing (b, a). Half-open pages and requests with an empty side never
// match, which is why opening a single path always gets a fresh page. The view mode plays no part
// in the match.
int MainWindow::findOpenTab(const QString& left, const QString& right)
{
    if (left.isEmpty() || right.isEmpty())
        return -1;
    for (int i = 1; i < tabWidget->count(); ++i) {
        QString pageLeft;
        QString pageRight;
        if (!pagePairPaths(tabWidget->widget(i), &pageLeft, &pageRight))
            continue;
        if (!pageLeft.isEmpty() && !pageRight.isEmpty() && samePath(pageLeft, left) && samePath(pageRight, right))
            return i;
    }
    return -1;
}

// Common entry point for new tabs. Returns the appended index without selecting it; callers do
// that themselves. Connections needed for a page type no matter who opened it belong here.
int MainWindow::addComparisonTab(QWidget* page, const QString& title)
{
    const int index = tabWidget->addTab(page, title);
    if (auto* folder = qobject_cast<FolderCompareWidget*>(page)) {
        connect(folder, &FolderCompareWidget::pathsChanged, this, [this, folder]() { retitlePage(folder); });
    } else if (auto* text = qobject_cast<TextCompareWidget*>(page)) {
        connect(text, &TextCompareWidget::columnRulerChanged, this, [this](bool on) {
            if (actColumnRuler) {
                // The action is only being brought in line with the page. Blocking its signals
                // keeps setChecked from being handled as if the user had toggled it.
                const QSignalBlocker blocker(actColumnRuler);
                actColumnRuler->setChecked(on);
            }
        });
    }

    QTabBar* bar = tabWidget->tabBar();
    auto* close = new QToolButton(bar);
    close->setText(QStringLiteral("✕"));
    close->setAutoRaise(true);
    close->setCursor(Qt::PointingHandCursor);
    close->setToolTip(tr("关闭此会话"));
    close->setFixedSize(18, 18);
    close->setStyleSheet(QStringLiteral(
        "QToolButton { border: none; color: #777777; font-size: 12px; padding: 0; }"
        "QToolButton:hover { background: #FFCDD2; color: #C62828; border-radius: 9px; }"));
    // The button must not capture the index, since closing or moving other tabs changes it. The
    // position is looked up at click time, and the guarded pointer turns null if the page has
    // already been destroyed, giving -1 and no action.
    const QPointer<QWidget> guarded(page);
    connect(close, &QToolButton::clicked, this, [this, guarded]() {
        const int at = guarded ? tabWidget->indexOf(guarded) : -1;
        if (at > 0)
            onTabCloseRequested(at);
    });
    bar->setTabButton(index, QTabBar::RightSide, close);
    return index;
}

// Logs each dropped path but passes at most the first two to decideDrop, together with whether a
// tab is waiting and for which kind. Both mismatch cases return early and leave the waiting tab
// untouched, so the user can drop again.
void MainWindow::handleDroppedPaths(const QStringList& paths)
{
    phaseLog("handleDroppedPaths enter");
    QVector<DroppedPath> dropped;
    for (const QString& path : paths) {
        logUtf8(QStringLiteral("drop path: ") + path);
        if (dropped.size() < 2)
            dropped.push_back({path, QFileInfo(path).isDir(), isPatchFile(path)});
    }
    const DropAction action = decideDrop({!pendingTab.isNull(), pendingIsDir}, dropped);
    const auto kindWord = [this](bool isDir) { return isDir ? tr("目录") : tr("文件"); };

    switch (action.kind) {
    case DropActionKind::Nothing:
        return;
    case DropActionKind::OpenPatch:
        openDiffView(action.first, QString());
        break;
    case DropActionKind::KindMismatch:
        Prompts::warning(this, tr("类型不匹配"),
                         tr("pending tab 是 %1 对比，但你拖入了 %2").arg(kindWord(pendingIsDir), kindWord(action.isDir)));
        return;
    case DropActionKind::FillPending:
        fillPendingTab(action.first);
        break;
    case DropActionKind::StartPending:
        startPendingTab(action.first, action.isDir);
        break;
    case DropActionKind::PairKindMismatch:
        Prompts::warning(this, tr("类型不匹配"),
                         tr("目录只能与目录比较，文件只能与文件比较。\n\n左侧：%1\n右侧：%2").arg(action.first, action.second));
        return;
    case DropActionKind::OpenFolderPair:
        phaseLog("drop two dirs");
        openFolderCompare(action.first, action.second, false);
        // Opening a full pair ends the wait: the half-open tab stays, but a later drop no longer
        // fills it.
        pendingTab.clear();
        break;
    case DropActionKind::OpenFilePair:
        phaseLog("drop two files");
        openPaths(action.first, action.second, false);
        pendingTab.clear();
        break;
    }
    updateActions();
}

// Opens a page with an empty right side and marks it as waiting for the next drop. The kind and
// left path are stored first, and fillPendingTab reads them later.
void MainWindow::startPendingTab(const QString& path, bool isDir)
{
    pendingIsDir = isDir;
    pendingLeftPath = path;
    const int before = tabWidget->count();
    if (isDir)
        openFolderCompare(path, QString(), false);
    else
        openTextCompare(path, QString(), false, false);
    // Growth of the tab count is the sign that a page was created. Since tabs are appended, the
    // new one is then the last: going from 3 to 4 tabs puts it at index 3.
    if (tabWidget->count() <= before)
        return;  // the opener refused; nothing waits
    const int last = tabWidget->count() - 1;
    pendingTab = tabWidget->widget(last);
    // Replaces the title given by the opener with the half-open form.
    tabWidget->setTabText(last, halfOpenTabTitle(path, isDir));
    tabWidget->setCurrentIndex(last);
    const QString kind = isDir ? tr("目录") : tr("文件");
    statusLabel->setText(tr("已拖入 %1，等待拖入右侧 %2 ...").arg(kind, kind));
    appendEventLog(tr("half-open pending: %1").arg(path));
}

// Completes the waiting tab with its right side. Text and folder pages load the path in place; a
// document on either side goes through openTextCompare instead.
void MainWindow::fillPendingTab(const QString& path)
{
    QWidget* page = pendingTab;
    const QString left = pendingLeftPath;
    // Cleared before anything is loaded, so handlers that run meanwhile do not see the tab as
    // still waiting. It is restored if promptSavePage returns false, which keeps the drop
    // repeatable.
    pendingTab.clear();
    if (auto* text = qobject_cast<TextCompareWidget*>(page)) {
        if (text->isDocumentMode() || isDocumentFile(path)) {
            // A document side needs the document route of a new comparison; the half-open tab
            // gives way to it, in its place, once its own unsaved text is dealt with.
            if (!promptSavePage(page, this)) {
                pendingTab = page;
                return;
            }
            const int at = tabWidget->indexOf(page);
            const int before = tabWidget->count();
            openTextCompare(left, path, false, false);
            // The old tab gives way only if a new one was really added. With tabs 0 to 3 and the
            // half-open one at 2, the new page arrives at 4, drops to 3 when 2 is removed, and is
            // then moved from 3 to 2.
            if (tabWidget->count() > before && at > 0) {
                tabWidget->removeTab(at);
                tabWidget->tabBar()->moveTab(tabWidget->count() - 1, at);
                tabWidget->setCurrentIndex(at);
                page->deleteLater();
            }
            appendEventLog(tr("补齐右侧: %1").arg(path));
            return;
        }
        text->loadRightFile(path);
    } else if (auto* folder = qobject_cast<FolderCompareWidget*>(page)) {
        folder->setRightPath(path);
    }
    // pendingIsDir survives the clearing of pendingTab, so it still gives the kind of this pair.
    addRecentSession(left, path, pendingIsDir ? QStringLiteral("folder") : QStringLiteral("text"));
    const int at = tabWidget->indexOf(page);
    if (at >= 0)
        tabWidget->setTabText(at, pairTabTitle(left, path));
    statusLabel->setText(tr("对比已开始"));
    appendEventLog(tr("补齐右侧: %1").arg(path));
}

// Collects the page's current state for the title, so it has to be called again after a change of
// paths or modification; retitlePage does this.
QString MainWindow::textTabTitle(TextCompareWidget* page)
{
    if (!page)
        return QString();
    TextTabTitleParts parts;
    parts.leftPath = page->leftPath();
    parts.rightPath = page->rightPath();
    parts.leftModified = page->isLeftModified();
    parts.rightModified = page->isRightModified();
    parts.hex = page->isHexMode();
    parts.document = page->isDocumentMode();
    return textTabTitleFor(parts);
}

void MainWindow::updateWindowTitle()
{
    // An index of -1 means there are no tabs and 0 is the non-comparison tab; both show the plain
    // application name.
    if (!tabWidget || tabWidget->currentIndex() <= 0) {
        setWindowTitle(tr("Vexalo"));
        return;
    }
    QString first;
    QString second;
    pageTitleNames(tabWidget->currentWidget(), &first, &second);
    setWindowTitle(windowTitleFor(first, second));
}

// Recomputes the tab title from the page's current paths. Page types without a branch here keep
// the title they were opened with.
void MainWindow::retitlePage(QWidget* page)
{
    // A waiting tab whose own path bar gave it both sides waits no more: a later drop must not
    // replace its right side.
    QString pageLeft;
    QString pageRight;
    if (page == pendingTab && pagePairPaths(page, &pageLeft, &pageRight) && !pageRight.isEmpty())
        pendingTab.clear();

    const int index = tabWidget->indexOf(page);
    QString title;
    if (auto* text = qobject_cast<TextCompareWidget*>(page)) {
        if (index < 0)
            return;
        title = textTabTitle(text);
    } else {
        if (index <= 0)
            return;
        if (auto* folder = qobject_cast<FolderCompareWidget*>(page))
            title = folderTabTitle(folder->leftPath, folder->rightPath);
        else if (auto* image = qobject_cast<ImageCompareWidget*>(page))
            title = tr("图像: %1 ↔ %2").arg(fileName(image->leftPath), fileName(image->rightPath));
        else if (auto* table = qobject_cast<TableCompareWidget*>(page))
            title = tr("表格: %1 ↔ %2").arg(fileName(table->leftPath), fileName(table->rightPath));
        else
            return;
    }
    tabWidget->setTabText(index, title);
    // The window title reflects the current tab only, so renaming a background tab leaves it
    // alone.
    if (page == tabWidget->currentWidget())
        updateWindowTitle();
}

// Drops a page whose place has been taken by another comparison. An index of -1, for a page no
// longer in the tab widget, is ignored.
void MainWindow::removeReplacedPage(QWidget* page, int index)
{
    if (index <= 0)
        return;
    if (pendingTab == page)
        pendingTab.clear();
    tabWidget->removeTab(index);
    // removeTab does not destroy the widget. Deletion is deferred because this runs inside a slot
    // called by the page's own signal, and deleting the sender there would pull it from under the
    // running call.
    page->deleteLater();
}

// Closes a tab after promptSavePage has agreed; a false result leaves everything as it was. The
// prompt comes first because nothing can be restored after the deletion.
void MainWindow::onTabCloseRequested(int index)
{
    if (index <= 0 || index >= tabWidget->count())
        return;
    QWidget* page = tabWidget->widget(index);
    if (!promptSavePage(page, this))
        return;
    if (pendingTab == page) {
        pendingTab.clear();
        statusLabel->setText(tr("pending tab 已关闭"));
    }
    tabWidget->removeTab(index);
    // removeTab only detaches the page, so it must be deleted here. The index logged next is the
    // position the tab had before removal.
    delete page;
    appendEventLog(tr("关闭会话 Tab #%1").arg(index));
}

// The index is not needed, since updateWindowTitle reads the current tab from the tab widget
// itself.
void MainWindow::onTabChanged(int index)
{
    Q_UNUSED(index);
    updateActions();
    updateWindowTitle();
}

} // namespace vexalo
