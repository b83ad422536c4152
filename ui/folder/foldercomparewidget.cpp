/*
 * Runs a folder comparison page: it lists two roots, fills the listing in by a background pass,
 * and compares everything, selected items or file contents on request. Controls are copied into
 * the engine and a FolderRequest, watch brings the result back to the GUI thread, and a handler
 * puts it in the model the tree shows. busy keeps listings and full comparisons from overlapping;
 * generation, captured at the start, lets a handler drop an outdated result. New roots chosen
 * while busy wait in m_pending until the running request's handler starts them. m_shown keeps the
 * request behind the tree on screen.
 */
#include "ui/folder/foldercomparewidget.h"

#include "core/types/coretypes.h"
#include "platform/settingskeys.h"
#include "ui/common/prompts.h"
#include "ui/folder/datasourcefactory.h"
#include "ui/folder/folderfilter.h"
#include "ui/folder/folderfonts.h"
#include "ui/folder/folderitemdelegate.h"
#include "ui/folder/foldernavigation.h"
#include "ui/folder/folderpaths.h"
#include "ui/folder/foldersummary.h"
#include "ui/folder/pairopener.h"
#include "ui/theme/toolbaricons.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QShortcut>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtConcurrent>

#include <algorithm>

namespace vexalo {
namespace {

// Runs done(result) on the GUI thread once future finishes, unless owner is gone by then.
template <typename T, typename Done>
void watch(QObject* owner, const QFuture<T>& future, Done done)
{
    // The owner is both the watcher's parent and the connection's context object, so when it dies
    // the watcher and the callback go with it. The computation itself is not stopped by that.
    auto* watcher = new QFutureWatcher<T>(owner);
    QObject::connect(watcher, &QFutureWatcher<T>::finished, owner, [watcher, done]() mutable {
        // Deferred because the watcher is still inside its own signal here; it also keeps the
        // watcher alive for the result() call that follows.
        watcher->deleteLater();
        done(watcher->result());
    });
    // Set after the connection is made, so the finished signal of a future that is already done
    // still reaches the handler.
    watcher->setFuture(future);
}

// visit(row, node) for each row of parent (column 0) whose node is a directory on a present side.
template <typename Visit>
void forEachDirectoryRow(const FolderCompareModel& model, const QModelIndex& parent, Visit visit)
{
    // The count is read once, so visit may expand rows or descend into them but must not add or
    // remove rows of this same parent.
    const int rows = model.rowCount(parent);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex child = model.index(row, 0, parent);
        const CompareResult* node = model.nodeFromIndex(child);
        if (node && isDirectoryNode(*node))
            visit(child, *node);
    }
}

} // namespace

// With a right root the listing starts at once and the background comparison follows it; without
// one the page waits for setRightPath or for paths entered by hand. The controls have to be built
// first, because startListing reads the combo boxes and writes to the labels.
FolderCompareWidget::FolderCompareWidget(const QString& leftDir, const QString& rightDir, QWidget* parent)
    : QWidget(parent), leftPath(leftDir), rightPath(rightDir)
{
    registerCoreMetaTypes();
    buildUi();
    if (!rightPath.isEmpty()) {
        startListing();
    } else {
        rightEdit->setPlaceholderText(tr("拖入目录到这里..."));
        if (!leftPath.isEmpty())
            leftEdit->setText(leftPath);
    }
}

// Running requests hold their own copies; they are told to stop, not waited for.
FolderCompareWidget::~FolderCompareWidget()
{
    engine.cancelRequested = true;
    if (backgroundJob)
        backgroundJob->cancel.store(true);
}

// ---- layout ----

void FolderCompareWidget::buildUi()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    // Each builder appends to the same layout, so the order of these calls is the order on screen
    // from top to bottom.
    buildPathBar(layout);
    buildToolBar(layout);
    buildTree(layout);
    buildStatusRow(layout);
    copyTimer = new QTimer(this);
    copyTimer->setObjectName(QStringLiteral("copyTimer"));
    copyTimer->setInterval(100);
    connect(copyTimer, &QTimer::timeout, this, &FolderCompareWidget::onCopyTick);
    buildShortcuts();
    // Comes last because it widens the time columns starting from the widths buildTree gave them
    // and resizes the tree's icons.
    applyFontSettings();
}

void FolderCompareWidget::buildPathBar(QVBoxLayout* layout)
{
    auto* bar = new QHBoxLayout;
    bar->setSpacing(4);
    // Return in either edit applies both paths together; there is no way to apply one side alone
    // from here.
    const auto makeEdit = [this](const QString& text, const QString& placeholder, const QString& tip) {
        auto* edit = new QLineEdit(text, this);
        edit->setPlaceholderText(placeholder);
        edit->setClearButtonEnabled(true);
        edit->setToolTip(tip);
        connect(edit, &QLineEdit::returnPressed, this, &FolderCompareWidget::applyPaths);
        return edit;
    };
    leftEdit = makeEdit(leftPath, tr("左侧路径 - 可输入或点击浏览"), tr("左侧路径 - 回车开始对比"));
    rightEdit = makeEdit(rightPath, tr("右侧路径 - 可输入或点击浏览"), tr("右侧路径 - 回车开始对比"));
    leftBrowseButton = new QPushButton(tr("浏览..."), this);
    rightBrowseButton = new QPushButton(tr("浏览..."), this);
    for (QPushButton* b : {leftBrowseButton, rightBrowseButton})
        b->setMinimumWidth(76);
    connect(leftBrowseButton, &QPushButton::clicked, this, [this] { browse(leftEdit, tr("选择左侧路径")); });
    connect(rightBrowseButton, &QPushButton::clicked, this, [this] { browse(rightEdit, tr("选择右侧路径")); });
    auto* swap = new QPushButton(this);
    swap->setIcon(swapIcon());
    swap->setIconSize(QSize(18, 18));
    swap->setMinimumWidth(60);
    swap->setToolTip(tr("交换左右"));
    connect(swap, &QPushButton::clicked, this, &FolderCompareWidget::onSwapSides);
    auto* recompare = new QPushButton(tr("重新对比"), this);
    recompare->setStyleSheet(QStringLiteral("font-weight: bold; padding: 0 12px;"));
    recompare->setMinimumWidth(92);
    connect(recompare, &QPushButton::clicked, this, &FolderCompareWidget::applyPaths);
    bar->addWidget(leftEdit, 1);
    bar->addWidget(leftBrowseButton);
    bar->addWidget(swap);
    bar->addWidget(rightBrowseButton);
    bar->addWidget(rightEdit, 1);
    bar->addWidget(recompare);
    layout->addLayout(bar);
}

void FolderCompareWidget::buildToolBar(QVBoxLayout* layout)
{
    auto* bar = new QHBoxLayout;
    bar->setSpacing(4);
    bar->addWidget(new QLabel(tr("准则:"), this));
    criteriaCombo = new QComboBox(this);
    // The item data is the enum value that configureEngine and the content comparisons cast back,
    // so the wording can change freely. The first item added becomes the initial choice.
    criteriaCombo->addItem(tr("时间+大小"), int(CompareCriterion::Time));
    criteriaCombo->addItem(tr("CRC"), int(CompareCriterion::Crc));
    criteriaCombo->addItem(tr("二进制"), int(CompareCriterion::Binary));
    criteriaCombo->addItem(tr("规则"), int(CompareCriterion::Rules));
    bar->addWidget(criteriaCombo);
    filterEdit = new QLineEdit(this);
    filterEdit->setPlaceholderText(tr("过滤器 (*.js;*.ts;!node_modules)"));
    filterEdit->setClearButtonEnabled(true);
    filterEdit->setFixedWidth(240);
    // Return and loss of focus both end an edit, so either one leads to startCompare; a request
    // that is already running turns the call away through admitRequest.
    connect(filterEdit, &QLineEdit::editingFinished, this, &FolderCompareWidget::startCompare);
    bar->addWidget(filterEdit);
    bar->addWidget(new QLabel(tr("显示:"), this));
    showCombo = new QComboBox(this);
    showCombo->addItem(tr("全部"), int(ShowAll));
    showCombo->addItem(tr("不同的"), int(ShowDifferent));
    showCombo->addItem(tr("相同的"), int(ShowSame));
    showCombo->addItem(tr("左侧更新的"), int(ShowLeftNewer));
    showCombo->addItem(tr("右侧更新的"), int(ShowRightNewer));
    showCombo->addItem(tr("不同且左侧更新的"), int(ShowDifferentLeftNewer));
    showCombo->addItem(tr("不同且右侧更新的"), int(ShowDifferentRightNewer));
    showCombo->setToolTip(tr("过滤列表中显示的内容"));
    // Connected after the items are in: adding the first item changes the current index and would
    // already call the handler.
    connect(showCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &FolderCompareWidget::onFilterChanged);
    bar->addWidget(showCombo);
    bar->addWidget(new QLabel(tr("搜索:"), this));
    searchEdit = new QLineEdit(this);
    searchEdit->setPlaceholderText(tr("文件名 / 目录名"));
    searchEdit->setClearButtonEnabled(true);
    searchEdit->setFixedWidth(170);
    searchEdit->setToolTip(tr("输入后高亮匹配的名称，回车定位下一个，Shift+回车上一个"));
    searchEdit->setAccessibleName(tr("搜索"));
    // The model gets the needle first, for its highlighting; onSearchTextChanged then counts the
    // matches and marks the first one.
    connect(searchEdit, &QLineEdit::textChanged, this, [this](const QString& text) {
        model.setSearchNeedle(text.trimmed());
        onSearchTextChanged();
    });
    // returnPressed carries no modifiers, so Shift is read from the application's keyboard state
    // at the moment of the signal.
    connect(searchEdit, &QLineEdit::returnPressed, this,
            [this] { navigateSearch(!(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier)); });
    bar->addWidget(searchEdit);
    const auto matchButton = [this](const QIcon& icon, const QString& tip, bool forward) {
        auto* b = new QPushButton(this);
        b->setIcon(icon);
        b->setIconSize(QSize(16, 16));
        b->setFixedSize(28, 26);
        b->setToolTip(tip);
        connect(b, &QPushButton::clicked, this, [this, forward] { navigateSearch(forward); });
        return b;
    };
    prevMatchButton = matchButton(prevIcon(), tr("上一个匹配 (Shift+回车)"), false);
    nextMatchButton = matchButton(nextIcon(), tr("下一个匹配 (回车)"), true);
    bar->addWidget(prevMatchButton);
    bar->addWidget(nextMatchButton);
    auto* selectAll = new QPushButton(tr("全选"), this);
    selectAll->setToolTip(tr("选中列表中的全部项目（Ctrl+A）"));
    connect(selectAll, &QPushButton::clicked, this, &FolderCompareWidget::onSelectAll);
    bar->addWidget(selectAll);
    startButton = new QPushButton(tr("▶ 开始比较"), this);
    startButton->setStyleSheet(QStringLiteral("font-weight: bold; padding: 5px 14px;"));
    startButton->setToolTip(
        tr("尚未对比目录时先对比目录；已有结果时对选中文件做内容比较（不看时间戳），\n未选中时比较全部\n快捷键 F9"));
    connect(startButton, &QPushButton::clicked, this, &FolderCompareWidget::onStartCompareSelected);
    bar->addWidget(startButton);
    bar->addStretch();
    // These buttons act on selected rows, so they start disabled; the selection handler in
    // buildTree switches all four together.
    const auto fileButton = [this, bar](const QString& text, const QString& tip, void (FolderCompareWidget::*slot)()) {
        auto* b = new QPushButton(text, this);
        b->setEnabled(false);
        if (!tip.isEmpty())
            b->setToolTip(tip);
        connect(b, &QPushButton::clicked, this, slot);
        bar->addWidget(b);
        return b;
    };
    copyToRightButton = fileButton(tr("→ 复制到右"), tr("把选中项复制到右侧（Ctrl+R）"), &FolderCompareWidget::onLeftToRightCopy);
    copyToLeftButton = fileButton(tr("← 复制到左"), tr("把选中项复制到左侧（Ctrl+L）"), &FolderCompareWidget::onRightToLeftCopy);
    deleteLeftButton = fileButton(tr("✕ 删除左"), QString(), &FolderCompareWidget::onDeleteLeft);
    deleteRightButton = fileButton(tr("✕ 删除右"), QString(), &FolderCompareWidget::onDeleteRight);
    layout->addLayout(bar);
}

void FolderCompareWidget::buildTree(QVBoxLayout* layout)
{
    tree = new QTreeView(this);
    tree->setModel(&model);
    tree->setItemDelegate(new FolderItemDelegate(tree));
    tree->setIconSize(QSize(21, 21));
    // Wheel events are delivered to the viewport, not to the tree itself, so that is where
    // eventFilter has to listen for Ctrl and the wheel.
    tree->viewport()->installEventFilter(this);
    tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree->setSortingEnabled(false);
    // Lets the view measure one row and use its height for the rest, which matters for large
    // trees. A delegate that gave rows different heights would break this assumption.
    tree->setUniformRowHeights(true);
    tree->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    tree->setRootIsDecorated(true);
    tree->setIndentation(16);
    tree->setTreePosition(0);
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    QHeaderView* header = tree->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setSectionResizeMode(3, QHeaderView::ResizeToContents);
    // The status column holds one symbol per row: the rows on screen give its width. Measuring the
    // default thousand rows after every change makes each graft and repaint cost milliseconds.
    header->setResizeContentsPrecision(0);
    // The two name columns share the width the other columns leave over; size and time stay
    // adjustable by the user.
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    header->setSectionResizeMode(4, QHeaderView::Stretch);
    tree->setColumnWidth(3, 40);
    tree->setColumnWidth(1, 90);
    tree->setColumnWidth(2, 160);
    tree->setColumnWidth(5, 90);
    tree->setColumnWidth(6, 160);
    connect(tree, &QTreeView::doubleClicked, this, &FolderCompareWidget::onDoubleClicked);
    // The connection belongs to the selection model that setModel created above. Calling setModel
    // again would make a new selection model, and the buttons would stop following the selection.
    connect(tree->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const bool any = tree->selectionModel()->hasSelection();
        for (QPushButton* b : {copyToRightButton, copyToLeftButton, deleteLeftButton, deleteRightButton})
            b->setEnabled(any);
    });
    // Calls to expand from code are reported here as well, so the model's set of open folders
    // follows autoExpand as much as the user. reapplyExpanded depends on that record.
    connect(tree, &QTreeView::expanded, this, [this](const QModelIndex& i) { model.setExpanded(i, true); });
    connect(tree, &QTreeView::collapsed, this, [this](const QModelIndex& i) { model.setExpanded(i, false); });
    connect(tree, &QTreeView::customContextMenuRequested, this, &FolderCompareWidget::showContextMenu);
    layout->addWidget(tree, 1);
}

void FolderCompareWidget::buildStatusRow(QVBoxLayout* layout)
{
    auto* row = new QHBoxLayout;
    statusLabel = new QLabel(tr("就绪"), this);
    progressBar = new QProgressBar(this);
    progressBar->setFixedSize(260, 18);
    progressBar->setTextVisible(true);
    progressBar->setFormat(QStringLiteral("%v / %m"));
    progressBar->hide();
    summaryLabel = new QLabel(tr("等待对比..."), this);
    statusLabel->setObjectName(QStringLiteral("statusLabel"));
    summaryLabel->setObjectName(QStringLiteral("summaryLabel"));
    row->addWidget(statusLabel);
    row->addStretch();
    row->addWidget(progressBar);
    row->addStretch();
    row->addWidget(summaryLabel);
    layout->addLayout(row);
}

void FolderCompareWidget::buildShortcuts()
{
    // The context limits each key to the time when focus is inside this page, so several pages in
    // one window can use the same keys without becoming ambiguous.
    const auto add = [this](const QKeySequence& key, std::function<void()> action) {
        auto* s = new QShortcut(key, this);
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, std::move(action));
    };
    add(QKeySequence(Qt::Key_F3), [this] { navigateSearch(true); });
    add(QKeySequence(Qt::SHIFT + Qt::Key_F3), [this] { navigateSearch(false); });
    add(QKeySequence(Qt::CTRL + Qt::Key_F3), [this] { searchFromSelection(); });
    add(QKeySequence(Qt::Key_F9), [this] { onStartCompareSelected(); });
    add(QKeySequence(Qt::Key_F2), [this] { onRename(); });
}

void FolderCompareWidget::showContextMenu(const QPoint& pos)
{
    QMenu menu(this);
    // The part after the tab is shown in the menu's shortcut column and is plain text; it binds no
    // key by itself.
    menu.addAction(tr("开始比较（选中项）\tF9"), this, &FolderCompareWidget::onStartCompareSelected);
    menu.addAction(tr("全选"), this, &FolderCompareWidget::onSelectAll);
    menu.addSeparator();
    menu.addAction(tr("打开对比"), this, &FolderCompareWidget::onOpenCompare);
    // Uses the current row rather than the whole selection, and passes true so that a new tab is
    // asked for. onOpenCompare goes through every selected row and passes false.
    menu.addAction(tr("打开对比（新标签页）"), this, [this] {
        if (tree->currentIndex().isValid())
            openCompareForRow(tree->currentIndex(), true);
    });
    menu.addSeparator();
    menu.addAction(tr("在左侧路径打开"), this, &FolderCompareWidget::onOpenLeft);
    menu.addAction(tr("在右侧路径打开"), this, &FolderCompareWidget::onOpenRight);
    menu.addAction(tr("打开所在目录（定位到资源管理器）"), this, &FolderCompareWidget::openContainingFolder);
    menu.addSeparator();
    menu.addAction(tr("重命名（左侧）…"), this, &FolderCompareWidget::onRenameLeft);
    menu.addAction(tr("重命名（右侧）…"), this, &FolderCompareWidget::onRenameRight);
    menu.addAction(tr("复制路径"), this, &FolderCompareWidget::copySelectedPath);
    QMenu* clip = menu.addMenu(tr("复制到剪贴板"));
    clip->addAction(tr("文件名（左侧）"), this, [this] { copyFileNames(true); });
    clip->addAction(tr("文件名（右侧）"), this, [this] { copyFileNames(false); });
    clip->addAction(tr("相对路径"), this, &FolderCompareWidget::copyRelativePaths);
    clip->addAction(tr("完整路径（左侧）"), this, [this] { copyFullPaths(true); });
    clip->addAction(tr("完整路径（右侧）"), this, [this] { copyFullPaths(false); });
    menu.addSeparator();
    menu.addAction(tr("复制到右侧\tCtrl+R"), this, &FolderCompareWidget::onLeftToRightCopy);
    menu.addAction(tr("复制到左侧\tCtrl+L"), this, &FolderCompareWidget::onRightToLeftCopy);
    menu.addAction(tr("移动到右侧\tCtrl+Shift+R"), this, &FolderCompareWidget::onLeftToRightMove);
    menu.addAction(tr("移动到左侧\tCtrl+Shift+L"), this, &FolderCompareWidget::onRightToLeftMove);
    menu.addSeparator();
    menu.addAction(tr("删除左侧"), this, &FolderCompareWidget::onDeleteLeft);
    menu.addAction(tr("删除右侧"), this, &FolderCompareWidget::onDeleteRight);
    menu.addAction(tr("删除左右两侧"), this, &FolderCompareWidget::onDeleteBoth);
    menu.addSeparator();
    menu.addAction(tr("导出补丁..."), this, &FolderCompareWidget::exportPatchToFile);
    menu.addAction(tr("应用补丁..."), this, &FolderCompareWidget::applyPatchFromFile);
    // The position arrives in viewport coordinates, hence the mapping. exec returns after the menu
    // has closed, so the menu can live on the stack.
    menu.exec(tree->viewport()->mapToGlobal(pos));
}

// ---- paths ----

void FolderCompareWidget::applyPaths()
{
    using Outcome = FolderPathCheck::Outcome;
    // Nothing on the page changes unless both sides are folders. Two files are passed on as a text
    // comparison request, and every other outcome ends in a message with the stored roots and the
    // tree as they were.
    const FolderPathCheck c = checkFolderPaths(leftEdit->text(), rightEdit->text());
    switch (c.outcome) {
    case Outcome::Empty: statusLabel->setText(tr("请填写左右两侧路径")); return;
    case Outcome::LeftMissing:
        Prompts::warning(this, tr("路径无效"), tr("左侧路径不存在：\n%1").arg(c.left));
        leftEdit->setFocus();
        return;
    case Outcome::RightMissing:
        Prompts::warning(this, tr("路径无效"), tr("右侧路径不存在：\n%1").arg(c.right));
        rightEdit->setFocus();
        return;
    case Outcome::TwoFiles: emit requestTextCompare(c.leftAbsolute, c.rightAbsolute); return;
    case Outcome::Mismatch:
        Prompts::warning(this, tr("类型不匹配"),
                         tr("目录只能与目录比较，文件只能与文件比较。\n\n左侧：%1\n右侧：%2").arg(c.left, c.right));
        return;
    case Outcome::TwoFolders: break;
    }
    // Has to be worked out before the roots are overwritten. New roots go through rootsChanged,
    // which drops the old tree and can wait for a running request; unchanged roots go straight to
    // startCompare, which does nothing while busy.
    const bool newRoots = c.leftAbsolute != leftPath || c.rightAbsolute != rightPath;
    leftPath = c.leftAbsolute;
    rightPath = c.rightAbsolute;
    // The edit then shows the absolute form that is really compared. Text that already matches is
    // left alone, since setText would move the cursor and clear the undo history.
    if (leftEdit->text().trimmed() != leftPath)
        leftEdit->setText(leftPath);
    if (rightEdit->text().trimmed() != rightPath)
        rightEdit->setText(rightPath);
    emit pathsChanged();
    if (newRoots)
        rootsChanged(Pending::Compare);
    else
        startCompare();
}

QString FolderCompareWidget::browseForPath(const QString& title, const QString& currentText)
{
    // One button serves files and folders. If the edit already names a folder, only the folder
    // dialog appears; otherwise the file dialog comes first and cancelling it brings up the folder
    // dialog. An empty result means the last dialog was cancelled too.
    const QString start = browseStartFolder(currentText);
    if (!currentText.isEmpty() && QFileInfo(currentText).isDir())
        return Prompts::current().existingDirectory(this, title, start);
    const QString file = Prompts::current().openFileName(this, title, start, QString());
    if (!file.isEmpty())
        return file;
    return Prompts::current().existingDirectory(this, title, start);
}

void FolderCompareWidget::browse(QLineEdit* edit, const QString& title)
{
    const QString chosen = browseForPath(title, edit->text());
    if (chosen.isEmpty())
        return;
    // Setting the text from code does not emit returnPressed, so the new path has to be applied
    // explicitly.
    edit->setText(chosen);
    applyPaths();
}

// Takes the path without checking it and asks for a listing rather than a full comparison; the
// tree appears quickly and the background pass started by onListingFinished fills in the statuses.
void FolderCompareWidget::setRightPath(const QString& dir)
{
    rightPath = dir;
    rightEdit->setText(dir);
    emit pathsChanged();
    rootsChanged(Pending::Listing);
}

void FolderCompareWidget::onSwapSides()
{
    // Swaps the stored roots, not the texts, so anything typed but not yet applied in the edits is
    // replaced.
    std::swap(leftPath, rightPath);
    leftEdit->setText(leftPath);
    rightEdit->setText(rightPath);
    rootsChanged(Pending::Compare);
}

// New roots: the old tree goes at once and whatever still comes for it is dropped; the request
// for the new roots runs now, or as soon as the running one has ended.
void FolderCompareWidget::rootsChanged(Pending next)
{
    cancelBackgroundCompare();
    // Raised even while a request is running: its handler then sees a different number, discards
    // the result and calls runPending.
    ++generation;
    engine.cancelRequested = true;
    hasCompared = false;
    // An empty request has no roots, which makes openCompareForRow, compareSelectedItems and
    // startBackgroundCompare refuse to work until a new tree is shown.
    m_shown = FolderRequest();
    model.clear();
    updateSummary();
    // There is one slot, so the latest choice wins. Swapping sides twice during a long listing
    // leads to one comparison, with the roots as they stand when it starts.
    m_pending = next;
    if (!busy)
        runPending();
}

void FolderCompareWidget::runPending()
{
    // Emptied before the request starts: starting one processes events, and a handler running in
    // between could otherwise start the same request a second time.
    const Pending next = m_pending;
    m_pending = Pending::None;
    if (next == Pending::Listing)
        startListing();
    else if (next == Pending::Compare)
        startCompare();
}

// A listing or full comparison may start: nothing runs and both roots are set. It then starts a
// new generation with nothing compared.
bool FolderCompareWidget::admitRequest()
{
    // Tested before anything is touched. Raising generation for a refused call would make the
    // result of the running request look outdated, and it would be thrown away.
    if (busy || refuseEmptyRoots())
        return false;
    cancelBackgroundCompare();
    ++generation;
    hasCompared = false;
    return true;
}

bool FolderCompareWidget::refuseEmptyRoots()
{
    if (!leftPath.isEmpty() && !rightPath.isEmpty())
        return false;
    statusLabel->setText(tr("请填写左右两侧路径"));
    return true;
}

// Takes the controls as they are now and gives the engine and the returned request the same
// sources, options and filter. The caller passes the request along with the result, and it becomes
// m_shown when that result is accepted, so the tree and its request change together.
FolderRequest FolderCompareWidget::configureEngine()
{
    FolderRequest r;
    r.leftRoot = leftPath;
    r.rightRoot = rightPath;
    r.left = DataSourceFactory::make(leftPath);
    r.right = DataSourceFactory::make(rightPath);
    r.options.criterion = CompareCriterion(criteriaCombo->currentData(Qt::UserRole).toInt());
    r.filter = filterFromPatterns({filterEdit->text()});
    engine.left = r.left;
    engine.right = r.right;
    // The engine object is reused, and a listing leaves this at 1, so each configuration has to
    // set it again.
    engine.maxDepth = -1;
    engine.options = r.options;
    engine.filter = r.filter;
    // The row filter is brought in line here too, which is why onFilterChanged may later find the
    // mode already set.
    model.setFilterMode(showCombo->currentData(Qt::UserRole).toInt());
    return r;
}

// ---- requests ----

void FolderCompareWidget::setBusy(bool on)
{
    busy = on;
    startButton->setEnabled(!on);
}

// While copy jobs are queued the bar is theirs (onCopyTick).
void FolderCompareWidget::showBusyBar()
{
    if (copyJobs.isEmpty()) {
        // An empty range switches the bar to its moving, indeterminate form until onProgress
        // supplies a total.
        progressBar->setRange(0, 0);
        progressBar->show();
    }
    // Lets the new status text and bar be painted before the caller continues. User input is held
    // back so a click cannot start something halfway through, but timers and finished requests can
    // still be handled in this call.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void FolderCompareWidget::hideBarWhenIdle()
{
    if (copyJobs.isEmpty())
        progressBar->hide();
}

void FolderCompareWidget::startListing()
{
    if (!admitRequest())
        return;
    setBusy(true);
    model.clear();
    statusLabel->setText(tr("正在读取目录内容..."));
    showBusyBar();
    FolderRequest request = configureEngine();
    // Must follow configureEngine, which sets the depth to -1. The listing stops at the first
    // level.
    engine.maxDepth = 1;
    // Read after admitRequest has raised it, so the number belongs to this request and any later
    // change marks the result as outdated.
    const int g = generation;
    watch(this, engine.scanAsync(),
          [this, g, request](const CompareResult& r) { onListingFinished(g, request, r); });
}

void FolderCompareWidget::onListingFinished(int requestGeneration, FolderRequest request, CompareResult result)
{
    // Cleared on both paths and before runPending, because admitRequest would refuse the waiting
    // request while busy is still set.
    setBusy(false);
    if (requestGeneration != generation) {
        runPending();
        return;
    }
    m_shown = std::move(request);
    model.setResult(std::move(result));
    autoExpand(QModelIndex(), 0, 1);
    // Raises generation again, so nothing may compare against requestGeneration after this call.
    startBackgroundCompare();
    // The pass does not start when the tree has no rows; the listing is then the final state and
    // the status, summary and bar are settled here instead of by drainBackgroundResults.
    if (!backgroundRunning) {
        statusLabel->setText(tr("已显示目录内容 — 点击「开始比较」进行对比"));
        updateSummary();
        hideBarWhenIdle();
    }
    runPending();
}

void FolderCompareWidget::startCompare()
{
    if (!admitRequest())
        return;
    statusLabel->setText(tr("正在对比..."));
    showBusyBar();
    setBusy(true);
    FolderRequest request = configureEngine();
    // Connected once however often a comparison runs, since a second connection would deliver
    // every step twice. Queued delivery makes onProgress run from the GUI thread's event loop,
    // whichever thread emits the signal.
    if (!m_progressConnected) {
        connect(&engine, &FolderCompareEngine::progress, this, &FolderCompareWidget::onProgress, Qt::QueuedConnection);
        m_progressConnected = true;
    }
    const int g = generation;
    watch(this, engine.compareAsync(),
          [this, g, request](const CompareResult& r) { onFullComparisonResult(g, request, r); });
}

void FolderCompareWidget::onFullComparisonResult(int requestGeneration, FolderRequest request, CompareResult result)
{
    // An outdated result still ends the running request: busy has to be cleared and the waiting
    // one started, or the page would stay blocked.
    if (requestGeneration != generation) {
        setBusy(false);
        runPending();
        return;
    }
    m_shown = std::move(request);
    onCompareFinished(std::move(result));
    runPending();
}

void FolderCompareWidget::onCompareFinished(CompareResult result)
{
    hasCompared = true;
    setBusy(false);
    model.setResult(std::move(result));
    statusLabel->setText(tr("完成"));
    // After recompareKeepingView the saved folders, selection and scroll position come back in
    // place of the automatic expansion. Expansion goes first so that the rows to select are
    // already open.
    if (restoreViewPending) {
        restoreViewPending = false;
        restoreViewState(QModelIndex());
        if (!savedSelection.isEmpty()) {
            tree->clearSelection();
            restoreSelection(QModelIndex());
        }
        // Delayed to the next pass of the event loop, because the scroll bar limits a value to its
        // current range and that range grows once the expanded rows are laid out.
        QTimer::singleShot(0, this, [this] { tree->verticalScrollBar()->setValue(savedScroll); });
    } else {
        autoExpand(QModelIndex(), 0, 2);
    }
    updateSummary();
    hideBarWhenIdle();
    emit compareFinished();
}

void FolderCompareWidget::onProgress(int current, int total, QString message)
{
    // Progress arrives through the event queue, so a step can still turn up after the result was
    // handled; it must not bring the bar back.
    if (!busy)
        return;
    statusLabel->setText(QStringLiteral("%1 / %2 - %3").arg(current).arg(total).arg(message));
    if (!copyJobs.isEmpty())
        return;
    if (total < 1) {
        progressBar->setRange(0, 0);
    } else {
        progressBar->setRange(0, total);
        // Keeps the value within the range. With a total of 10, a current of 12 is shown as 10 and
        // a current of -3 as 0.
        const int value = std::min(current, total);
        progressBar->setValue(value < 1 ? 0 : value);
    }
    progressBar->show();
}

QModelIndexList FolderCompareWidget::selectedRows(int column) const
{
    return tree->selectionModel()->selectedRows(column);
}

void FolderCompareWidget::onStartCompareSelected()
{
    if (leftPath.isEmpty() || rightPath.isEmpty() || busy)
        return;
    // selectedRows yields one index for each fully selected row, so a row is not handled once per
    // column.
    const QModelIndexList rows = selectedRows(3);
    // Before a comparison has finished, the start command compares the roots, or the selected
    // items if there are any. Afterwards it compares file contents, unless the tree shows no rows,
    // in which case the paths are applied again.
    if (!hasCompared) {
        if (rows.isEmpty())
            applyPaths();
        else
            compareSelectedItems(rows);
        return;
    }
    if (model.rowCount() == 0) {
        applyPaths();
        return;
    }
    compareFileContents(rows);
}

// Selected items compared afresh by the request of the shown tree (not the controls as they are now).
void FolderCompareWidget::compareSelectedItems(const QModelIndexList& rows)
{
    // The background pass would graft results into the same tree, so it is stopped first, and
    // raising generation discards anything else still on its way.
    cancelBackgroundCompare();
    ++generation;
    QVector<CompareResult> items;
    for (const QModelIndex& row : rows) {
        const CompareResult* node = model.nodeFromIndex(row);
        if (!node)
            continue;
        // A copy of the record rather than a pointer to it, because the model may replace its
        // nodes while the engine works.
        CompareResult item;
        item.left = node->left;
        item.right = node->right;
        item.base = node->base;
        item.status = node->status;
        items.append(item);
    }
    if (items.isEmpty() || !m_shown.hasRoots())
        return;
    const int g = generation;
    setBusy(true);
    statusLabel->setText(tr("正在比较选中的 %1 项...").arg(items.size()));
    engine.left = m_shown.left;
    engine.right = m_shown.right;
    engine.options = m_shown.options;
    engine.filter = m_shown.filter;
    // Needed because configureEngine is not used here and the listing that came before left the
    // depth at 1.
    engine.maxDepth = -1;
    watch(this, engine.compareSelectedAsync(items), [this, g](const CompareResult& fresh) {
        onSelectedItemsCompared(g, fresh);
    });
}

void FolderCompareWidget::onSelectedItemsCompared(int requestGeneration, CompareResult fresh)
{
    setBusy(false);
    if (requestGeneration == generation) {
        // The fresh items are merged into the whole tree as it stands now. This relies on
        // generation being unchanged, otherwise the items would belong to another tree.
        CompareResult merged = mergeSelectedResults(model.result(), fresh);
        // Set although the request covered the selected items alone; the next press of start
        // therefore goes on to compare file contents.
        hasCompared = true;
        model.setResult(std::move(merged));
        autoExpand(QModelIndex(), 0, 2);
        updateSummary();
        statusLabel->setText(tr("已比较选中的 %1 项").arg(fresh.children.size()));
        hideBarWhenIdle();
    }
    runPending();
}

void FolderCompareWidget::compareFileContents(const QModelIndexList& rows)
{
    QVector<CompareResult*> nodes;
    // No selection means the whole tree: the top-level nodes are handed to collectFilePairs, which
    // gathers the files from the model.
    if (rows.isEmpty()) {
        nodes = model.topLevelNodes();
    } else {
        for (const QModelIndex& row : rows)
            nodes.append(model.nodeFromIndex(row));
    }
    QVector<FilePairItem> pairs = collectFilePairs(model, nodes);
    if (pairs.isEmpty()) {
        statusLabel->setText(tr("没有可比较的文件"));
        return;
    }
    // The criterion follows the control as it is now, while the data sources are those of the tree
    // on screen.
    CompareOptions options;
    options.criterion = CompareCriterion(criteriaCombo->currentData(Qt::UserRole).toInt());
    const int g = generation;
    setBusy(true);
    statusLabel->setText(tr("正在后台比较 %1 个文件的内容...").arg(pairs.size()));
    // Local copies for the pool thread: m_shown belongs to the GUI thread and can be replaced
    // while the comparison runs.
    const auto left = m_shown.left;
    const auto right = m_shown.right;
    watch(this, QtConcurrent::run([pairs, left, right, options] { return compareFilePairs(pairs, left, right, options); }),
          [this, g, pairs](const QVector<DiffStatus>& statuses) { onFilePairsCompared(g, pairs, statuses); });
}

void FolderCompareWidget::onFilePairsCompared(int requestGeneration, QVector<FilePairItem> pairs,
                                              QVector<DiffStatus> statuses)
{
    setBusy(false);
    if (requestGeneration == generation) {
        // Statuses are matched to pairs by position, so a shorter list limits the loop. With 10
        // pairs and 7 statuses the first 7 are applied and counted.
        const int n = std::min(pairs.size(), statuses.size());
        QMap<CompareResult*, DiffStatus> updates;
        for (int i = 0; i < n; ++i) {
            // Nodes are looked up again by key, because pointers taken before the comparison may
            // no longer be valid. A pair whose node has gone is skipped.
            if (CompareResult* node = model.findNodeByPath(pairs[i].key))
                updates.insert(node, statuses[i]);
        }
        model.applyStatusUpdates(updates);
        statusLabel->setText(tr("已比较 %1 个文件的内容").arg(n));
        updateSummary();
        hideBarWhenIdle();
    }
    runPending();
}

// ---- opening rows ----

void FolderCompareWidget::onDoubleClicked(const QModelIndex& index)
{
    openCompareForRow(index, false);
}

void FolderCompareWidget::onOpenCompare()
{
    for (const QModelIndex& row : selectedRows(0))
        openCompareForRow(row, false);
}

void FolderCompareWidget::openCompareForRow(const QModelIndex& index, bool forceNew)
{
    CompareResult* node = model.nodeFromIndex(index);
    if (!node || isDirectoryNode(*node) || !m_shown.hasRoots())
        return;
    // Both paths are built before compareSingleOnOpen, and from the roots of the shown tree, so
    // edits that were typed but not applied have no influence.
    const QString leftFile = QDir(m_shown.leftRoot).filePath(node->left.relativePath);
    const QString rightFile = QDir(m_shown.rightRoot).filePath(node->right.relativePath);
    compareSingleOnOpen(node);
    // The top-level window does the opening, and does so if it implements PairOpener; in any other
    // window the row's status may be updated but nothing opens.
    if (auto* opener = dynamic_cast<PairOpener*>(window()))
        opener->openPaths(leftFile, rightFile, forceNew);
}

void FolderCompareWidget::compareSingleOnOpen(CompareResult* node)
{
    // Opening a file fills in a missing status and leaves an existing one alone.
    if (node->status != NotCompared)
        return;
    const QString key = nodeKey(*node);
    if (key.isEmpty())
        return;
    if (node->left.exists() && node->right.exists()) {
        // With both sides present the contents have to be read, so the work goes to a pool thread.
        // It carries the key and copies of the entries, not the node, which may be gone by the
        // time the answer arrives.
        const int g = generation;
        const FilePairItem pair{key, node->left, node->right};
        CompareOptions options;
        options.criterion = CompareCriterion(criteriaCombo->currentData(Qt::UserRole).toInt());
        const auto left = m_shown.left;
        const auto right = m_shown.right;
        watch(this, QtConcurrent::run([pair, left, right, options] { return compareFilePairs({pair}, left, right, options); }),
              [this, g, key](const QVector<DiffStatus>& s) { onSingleCompared(g, key, s.value(0, Error)); });
        return;
    }
    // With one side missing there is nothing to read: a file that exists on the left alone becomes
    // LeftOnly at once.
    model.applyStatusUpdates({{node, node->left.exists() ? LeftOnly : RightOnly}});
    updateSummary();
}

void FolderCompareWidget::onSingleCompared(int requestGeneration, const QString& key, DiffStatus status)
{
    if (requestGeneration != generation)
        return;
    CompareResult* node = model.findNodeByPath(key);
    // Tested again because the background pass can have set the status in the meantime without
    // changing generation; that status then stays.
    if (node && node->status == NotCompared) {
        model.applyStatusUpdates({{node, status}});
        updateSummary();
    }
}

void FolderCompareWidget::onOpenLeft()
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(leftPath));
}

void FolderCompareWidget::onOpenRight()
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(rightPath));
}

// ---- view ----

// ---- background comparison ----

void FolderCompareWidget::setBusyStatus(const QString& text)
{
    statusLabel->setText(text);
    showBusyBar();
}

void FolderCompareWidget::startBackgroundCompare()
{
    if (backgroundRunning || leftPath.isEmpty() || rightPath.isEmpty() || !m_shown.hasRoots()
        || model.rowCount() == 0)
        return;
    // A new number for the pass itself: results of work started on the bare listing are dropped,
    // and drainBackgroundResults can tell when something newer has taken over.
    ++generation;
    backgroundGeneration = generation;
    auto job = QSharedPointer<BackgroundCompareJob>::create();
    // The job gets data sources of its own, made from the shown roots, rather than those held by
    // m_shown and the engine.
    job->left = DataSourceFactory::make(m_shown.leftRoot);
    job->right = DataSourceFactory::make(m_shown.rightRoot);
    job->options = m_shown.options;
    job->filter = m_shown.filter;
    // Entries are made here on the GUI thread, one for each top-level node, so the worker never
    // needs the model.
    for (const CompareResult* node : model.topLevelNodes())
        job->pending.append(backgroundEntry(*node));
    if (job->pending.isEmpty())
        return;
    backgroundJob = job;
    backgroundRunning = true;
    // Created on the first run and kept, so the timeout signal is connected once.
    if (!backgroundTimer) {
        backgroundTimer = new QTimer(this);
        backgroundTimer->setObjectName(QStringLiteral("backgroundTimer"));
        connect(backgroundTimer, &QTimer::timeout, this, &FolderCompareWidget::drainBackgroundResults);
    }
    backgroundTimer->start(kDrainIntervalMs);
    setBusyStatus(tr("已显示目录内容，正在后台比较..."));
    // Half the ideal thread count less one, held between 0 and 3: 2 threads give 0 helpers, 4 give
    // 1, 8 give 3, and 16 would give 7 but are cut to 3.
    const int helpers = std::max(0, std::min(3, QThread::idealThreadCount() / 2 - 1));
    // The captured shared pointer keeps the job alive after cancelBackgroundCompare has let go of
    // the widget's reference.
    QThreadPool::globalInstance()->start([job, helpers] { runBackgroundJob(job, helpers); });
}

// The worker is told to stop after the entry in hand; it is not waited for.
void FolderCompareWidget::cancelBackgroundCompare()
{
    // The timer does not exist before the first background pass, yet this is called ahead of every
    // listing and comparison.
    if (backgroundTimer)
        backgroundTimer->stop();
    if (backgroundJob) {
        backgroundJob->cancel.store(true);
        backgroundJob.clear();
    }
    backgroundRunning = false;
}

void FolderCompareWidget::drainBackgroundResults()
{
    // A reference of its own, so the job outlives this call even if backgroundJob is cleared along
    // the way.
    const QSharedPointer<BackgroundCompareJob> job = backgroundJob;
    if (!job) {
        backgroundTimer->stop();
        backgroundRunning = false;
        return;
    }
    if (generation != backgroundGeneration) {
        cancelBackgroundCompare();
        return;
    }
    applyBackgroundResults(kDrainBudgetMs);
    if (!job->isComplete()) {
        statusLabel->setText(tr("后台比较中... 已比较 %1 项").arg(job->compared.loadRelaxed()));
        // A backlog is drained tick after tick, input and painting handled in between; otherwise
        // the next tick waits for the worker.
        backgroundTimer->setInterval(job->waitingResults() > 0 ? 0 : kDrainIntervalMs);
        return;
    }
    // The interval may be 0 at this point; the next pass sets it back when it starts the timer
    // with kDrainIntervalMs.
    backgroundTimer->stop();
    backgroundJob.clear();
    backgroundRunning = false;
    hasCompared = true;
    statusLabel->setText(tr("完成"));
    hideBarWhenIdle();
    // The summary walks the whole tree: once is enough when the last tick's grafts already did.
    if (m_summaryBehind)
        updateSummary();
    emit compareFinished();
}

// Grafts the waiting results, oldest first, until the budget is spent (at least one). Under a row
// filter the grafts share one model reset, after which the remembered expansion is applied again;
// the selected rows are selected again by key either way.
bool FolderCompareWidget::applyBackgroundResults(int budgetMs)
{
    CompareResult r;
    // Taken before anything else, so a tick with nothing waiting costs neither a walk over the
    // selection nor a graft batch.
    if (!backgroundJob || !backgroundJob->takeResult(r))
        return false;
    // Read before the first graft, because replacing a subtree removes its rows from the
    // selection.
    const QSet<QString> keys = selectedKeys();
    QElapsedTimer clock;
    clock.start();
    model.beginGraftBatch();
    // The time is tested before the next result is taken; the other way round, a result taken
    // after the budget ran out would be lost.
    do {
        const QString key = nodeKey(r);
        // A result without a key has no place in the tree and is dropped. r is moved from here and
        // filled again by takeResult before it is next used.
        if (!key.isEmpty())
            model.replaceSubtree(key, std::move(r));
    } while (clock.elapsed() < budgetMs && backgroundJob->takeResult(r));
    // Stays set when the summary is not refreshed below, which tells the final tick that one more
    // walk is due.
    m_summaryBehind = true;
    if (model.endGraftBatch())
        reapplyExpanded(QModelIndex());
    if (!keys.isEmpty()) {
        QItemSelectionModel* selection = tree->selectionModel();
        QItemSelection again;
        for (const QString& key : keys) {
            // Yields an invalid index for a node that has gone or is hidden by the filter, and
            // such a row drops out of the selection.
            const QModelIndex at = model.indexForPath(key);
            if (at.isValid())
                again.select(at, at);
        }
        selection->select(again, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // The summary counts the whole tree: while a backlog drains it follows a few times a second.
    if (!m_summaryClock.isValid() || m_summaryClock.elapsed() >= kSummaryIntervalMs
        || backgroundJob->waitingResults() == 0) {
        updateSummary();
        // Restarted after the walk, so the interval is counted from its end and a slow summary
        // cannot fill every tick.
        m_summaryClock.start();
    }
    return true;
}

QSet<QString> FolderCompareWidget::selectedKeys() const
{
    QSet<QString> keys;
    for (const QModelIndex& row : selectedRows(3)) {
        if (const CompareResult* node = model.nodeFromIndex(row)) {
            if (!nodeKey(*node).isEmpty())
                keys.insert(nodeKey(*node));
        }
    }
    return keys;
}

// ---- expansion and view state ----

bool FolderCompareWidget::isIgnoredDirName(const QString& name)
{
    // The qualification is essential: an unqualified call would find this member again and recurse
    // without end.
    return vexalo::isIgnoredDirName(name);
}

bool FolderCompareWidget::isBuildOutputDir(const CompareResult& dir) const
{
    return vexalo::isBuildOutputDir(model.childNodes(&dir));
}

void FolderCompareWidget::autoExpand(const QModelIndex& parent, int depth, int maxDepth)
{
    // Levels count from 0, and maxDepth is the number of levels opened. With 2, top-level folders
    // open at depth 0 and their subfolders at depth 1, while folders below those stay closed. A
    // skipped folder is not descended into either.
    forEachDirectoryRow(model, parent, [&](const QModelIndex& row, const CompareResult& node) {
        const QString& name = node.left.exists() ? node.left.fileName : node.right.fileName;
        if (isIgnoredDirName(name) || isBuildOutputDir(node))
            return;
        tree->expand(row);
        if (depth + 1 < maxDepth)
            autoExpand(row, depth + 1, maxDepth);
    });
}

void FolderCompareWidget::reapplyExpanded(const QModelIndex& parent)
{
    forEachDirectoryRow(model, parent, [&](const QModelIndex& row, const CompareResult& node) {
        if (model.isExpandedPath(nodeKey(node)))
            tree->expand(row);
        // Goes on below closed folders too, so an open folder inside a closed one is open again as
        // soon as the user opens its parent. restoreViewState, in contrast, stops at the first
        // folder that was closed.
        reapplyExpanded(row);
    });
}

void FolderCompareWidget::saveViewState()
{
    // Everything is saved by key, since the comparison that follows replaces the tree and with it
    // all indexes and node pointers.
    savedExpanded = model.expandedPaths();
    savedSelection.clear();
    for (const QModelIndex& row : selectedRows(3)) {
        if (const CompareResult* node = model.nodeFromIndex(row)) {
            if (!nodeKey(*node).isEmpty())
                savedSelection.append(nodeKey(*node));
        }
    }
    const CompareResult* current = model.nodeFromIndex(tree->currentIndex());
    savedCurrent = current ? nodeKey(*current) : QString();
    savedScroll = tree->verticalScrollBar()->value();
}

void FolderCompareWidget::recompareKeepingView()
{
    // Refused before the flag is set; otherwise the running request would consume a view state
    // that was not meant for it.
    if (busy)
        return;
    saveViewState();
    restoreViewPending = true;
    startCompare();
}

void FolderCompareWidget::restoreViewState(const QModelIndex& parent)
{
    forEachDirectoryRow(model, parent, [&](const QModelIndex& row, const CompareResult& node) {
        if (!savedExpanded.contains(nodeKey(node)))
            return;
        tree->expand(row);
        restoreViewState(row);
    });
}

void FolderCompareWidget::restoreSelection(const QModelIndex& parent)
{
    QItemSelectionModel* selection = tree->selectionModel();
    const int rows = model.rowCount(parent);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex child = model.index(row, 0, parent);
        const CompareResult* node = model.nodeFromIndex(child);
        if (!node)
            continue;
        // The selection is restored by key at every level, including rows inside closed folders.
        const QString& key = nodeKey(*node);
        if (savedSelection.contains(key)) {
            selection->select(child, QItemSelectionModel::Select | QItemSelectionModel::Rows);
            // The current row is set without touching the selection, which is still being built up
            // row by row. It comes back if it was also among the selected rows.
            if (key == savedCurrent)
                selection->setCurrentIndex(child, QItemSelectionModel::NoUpdate);
        }
        restoreSelection(child);
    }
}

void FolderCompareWidget::onFilterChanged(int)
{
    const int mode = showCombo->currentData(Qt::UserRole).toInt();
    if (mode == model.filterMode())
        return;
    model.setFilterMode(mode);
    // The model remembers open folders by key, so they can be opened again among the rows the new
    // mode shows.
    reapplyExpanded(QModelIndex());
}

void FolderCompareWidget::onSelectAll()
{
    if (model.rowCount() == 0)
        return;
    // The view selects the rows it has laid out, so rows inside closed folders are not included.
    tree->selectAll();
    tree->setFocus();
}

// ---- navigation and search ----

void FolderCompareWidget::collectVisibleRows(const QModelIndex& parent, QVector<QModelIndex>& out)
{
    model.appendShownRows(parent, out);
}

void FolderCompareWidget::collectSearchMatches(const QModelIndex& parent, const QString& needle,
                                               QVector<QModelIndex>& out)
{
    model.appendRowsNamed(parent, needle, out);
}

// Every ancestor of target expanded, nearest first. The view lays out what that changed by itself
// before it scrolls or measures; a full relayout here would cost every expanded row on each step.
void FolderCompareWidget::showRow(const QModelIndex& target)
{
    for (QModelIndex up = target.parent(); up.isValid(); up = up.parent())
        tree->expand(up);
}

void FolderCompareWidget::navigateDiff(bool forward)
{
    QVector<QModelIndex> rows;
    collectVisibleRows(QModelIndex(), rows);
    if (rows.isEmpty())
        return;
    // Holds positions in rows, not indexes. If rows 1 and 4 of six differ, diffs is 1 and 4; a k
    // of 1 leads to row 4 and is reported as 2 of 2. Rows in closed folders take part, which is
    // why showRow is needed before the jump.
    QVector<int> diffs;
    for (int i = 0; i < rows.size(); ++i) {
        if (const CompareResult* node = model.nodeFromIndex(rows.at(i)); node && isDifferenceRow(*node))
            diffs.append(i);
    }
    if (diffs.isEmpty()) {
        statusLabel->setText(tr("差异导航：没有差异项"));
        return;
    }
    const QModelIndex current = tree->currentIndex();
    // The collected rows are column 0 indexes, so the current cell is first moved to that column;
    // comparing it directly would fail for any other column. No current row gives -1.
    const int here = current.isValid() ? rows.indexOf(current.sibling(current.row(), 0)) : -1;
    const int k = nextDifference(diffs, here, forward);
    const QModelIndex target = rows.at(diffs.at(k));
    showRow(target);
    tree->selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    tree->setFocus();
    tree->scrollTo(target, QAbstractItemView::PositionAtCenter);
    // An empty rectangle means the view did not bring the row on screen. Scrolling to the parent
    // first gives the second attempt a position to work from.
    if (tree->visualRect(target).isEmpty() && target.parent().isValid()) {
        tree->scrollTo(target.parent());
        tree->scrollTo(target, QAbstractItemView::PositionAtCenter);
    }
    const CompareResult* node = model.nodeFromIndex(target);
    QString name = nodeKey(*node);
    if (name.isEmpty())
        name = node->left.exists() ? node->left.fileName : node->right.fileName;
    QString text = tr("差异导航：第 %1 / %2 处").arg(k + 1).arg(diffs.size());
    if (!name.isEmpty())
        text += QStringLiteral(" — ") + name;
    statusLabel->setText(text);
}

// The matches from the root; none: no current match and the notice says so.
QVector<QModelIndex> FolderCompareWidget::searchMatches(const QString& needle)
{
    QVector<QModelIndex> matches;
    collectSearchMatches(QModelIndex(), needle, matches);
    if (matches.isEmpty()) {
        model.setCurrentMatch(QString());
        statusLabel->setText(tr("搜索：无匹配项"));
    }
    return matches;
}

void FolderCompareWidget::onSearchTextChanged()
{
    const QString needle = searchEdit->text().trimmed();
    if (needle.isEmpty()) {
        model.setCurrentMatch(QString());
        return;
    }
    const QVector<QModelIndex> matches = searchMatches(needle);
    if (matches.isEmpty())
        return;
    // Typing marks the first match in the model but leaves the tree's current row where it is;
    // navigateSearch is what moves it.
    model.setCurrentMatch(nodeKey(*model.nodeFromIndex(matches.first())));
    statusLabel->setText(tr("搜索：%1 个匹配").arg(matches.size()));
}

void FolderCompareWidget::navigateSearch(bool forward)
{
    const QString needle = searchEdit->text().trimmed();
    if (needle.isEmpty())
        return;
    const QVector<QModelIndex> matches = searchMatches(needle);
    if (matches.isEmpty())
        return;
    const QModelIndex current = tree->currentIndex();
    // The step starts from the tree's current row, not from the match marked while typing, so
    // selecting another row changes where the search continues. A current row that is no match
    // counts as -1.
    const int here = current.isValid() ? matches.indexOf(current.sibling(current.row(), 0)) : -1;
    const int next = nextMatch(here, matches.size(), forward);
    const QModelIndex target = matches.at(next);
    showRow(target);
    tree->setCurrentIndex(target);
    tree->scrollTo(target, QAbstractItemView::PositionAtCenter);
    model.setCurrentMatch(nodeKey(*model.nodeFromIndex(target)));
    statusLabel->setText(tr("搜索：第 %1 / %2 个匹配").arg(next + 1).arg(matches.size()));
}

void FolderCompareWidget::searchFromSelection()
{
    const QModelIndex current = tree->currentIndex();
    const CompareResult* node = model.nodeFromIndex(current);
    if (!node) {
        focusSearch();
        return;
    }
    const QString needle = node->left.exists() ? node->left.fileName : node->right.fileName;
    if (needle.isEmpty()) {
        focusSearch();
        return;
    }
    // Setting an identical text emits no textChanged, so the search is run by hand in that case; a
    // new text triggers it through the signal.
    if (searchEdit->text() == needle)
        onSearchTextChanged();
    else
        searchEdit->setText(needle);
    QVector<QModelIndex> matches;
    collectSearchMatches(QModelIndex(), needle, matches);
    const int here = matches.indexOf(current.sibling(current.row(), 0));
    // Replaces the first match, which onSearchTextChanged has just marked, by the row the search
    // was started from.
    model.setCurrentMatch(nodeKey(*node));
    if (here < 0)
        statusLabel->setText(tr("搜索：无匹配项"));
    else
        statusLabel->setText(tr("搜索：第 %1 / %2 个匹配").arg(here + 1).arg(matches.size()));
}

void FolderCompareWidget::focusSearch()
{
    searchEdit->setFocus(Qt::ShortcutFocusReason);
    searchEdit->selectAll();
}

void FolderCompareWidget::goNextDiff()
{
    navigateDiff(true);
}

void FolderCompareWidget::goPrevDiff()
{
    navigateDiff(false);
}

void FolderCompareWidget::refreshCompare()
{
    // Saves no expansion, selection or scroll position, unlike recompareKeepingView.
    startCompare();
}

void FolderCompareWidget::applySettings()
{
    applyFontSettings();
}

// ---- fonts and summary ----

void FolderCompareWidget::applyFontSettings()
{
    const FolderFontSettings f = readFolderFontSettings(QSettings());
    if (tree) {
        tree->setIconSize(QSize(f.iconSize(), f.iconSize()));
        // The rows are laid out again so that their height follows the new icon size.
        tree->doItemsLayout();
        QFont font(f.family);
        font.setPixelSize(f.size);
        // Two pixels more than the font needs, and at least 20: a font height of 15 gives 20, one
        // of 24 gives 26.
        tree->header()->setFixedHeight(std::max(QFontMetrics(font).height() + 2, 20));
        // A sample time with two digits in every field, passed through the same formatting as the
        // cells, so the column is measured with text of the real form.
        const qint64 widest = QDateTime(QDate(2028, 12, 28), QTime(20, 58, 58), Qt::UTC).toMSecsSinceEpoch();
        const int timeWidth = f.columnWidthFor(FolderCompareModel::formatTime(widest));
        // Columns are widened but not narrowed here: with a needed width of 190, one of 160 grows
        // to 190 and one the user dragged to 220 stays.
        for (const int column : {2, 6})
            tree->setColumnWidth(column, std::max(tree->columnWidth(column), timeWidth));
    }
    model.setStatusFontPixelSize(f.statusPixelSize());
    setStyleSheet(f.styleSheet());
}

void FolderCompareWidget::adjustFontSizeByWheel(int step)
{
    QSettings settings;
    const int current = readFolderFontSettings(settings).size;
    const int next = wheelStepFontSize(current, step);
    // When the step leads to no new size, neither the setting nor the status text is touched.
    if (next == current)
        return;
    // Written before applyFontSettings, which reads the size back from the settings; QSettings
    // objects for the same store in one process see each other's changes at once.
    settingkeys::folderFontSize.write(settings, next);
    applyFontSettings();
    statusLabel->setText(tr("目录列表字号：%1 px（Ctrl+滚轮调整，8–30）").arg(next));
}

bool FolderCompareWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (tree && watched == tree->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        // A purely horizontal movement has a vertical delta of 0 and is passed on as ordinary
        // scrolling.
        if ((wheel->modifiers() & Qt::ControlModifier) && wheel->angleDelta().y() != 0) {
            // One event is one step whatever its size, so a delta of 240 changes the font by 1
            // just as 120 does. Returning true afterwards keeps the tree from scrolling as well.
            adjustFontSizeByWheel(wheel->angleDelta().y() > 0 ? 1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FolderCompareWidget::updateSummary()
{
    summaryLabel->setText(folderSummaryText(model.statistics()));
    // Cleared here, so every route that refreshes the summary also spares drainBackgroundResults
    // its final walk.
    m_summaryBehind = false;
}

} // namespace vexalo
