/*
 * Scans and synchronisations start from the widget's thread, work in a future and come back
 * through a QFutureWatcher. startScan() reads the edits, scanRoots() stores the roots and starts
 * scanEngine, and onScanFinished() puts the result in the model. runSync() turns that result into
 * a plan, narrows it to the selected rows, asks before a mirror deletes, hands the rest to a
 * SyncRun and scans again at the end. The flags scanning and running guard these commands, and
 * scanGeneration tells a dropped scan's result from the current one. Progress of both engines
 * meets in onProgress(), which limits how often the label changes.
 */
#include "ui/sync/foldersyncwidget.h"

#include "core/datasource/rootrelation.h"
#include "core/types/coretypes.h"
#include "core/types/syncoptions.h"
#include "ui/common/prompts.h"
#include "ui/folder/datasourcefactory.h"
#include "ui/folder/folderfonts.h"
#include "ui/folder/folderitemdelegate.h"
#include "ui/sync/syncplanfilter.h"
#include "ui/sync/syncrun.h"

#include <QFontMetrics>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <QtConcurrent>

#include <algorithm>
#include <utility>

namespace vexalo {
namespace {

constexpr int kStatusColumn = 3;
constexpr int kStatusInterval = 50;  // ms between two progress texts

// Both ints are cast without a check, so callers must pass values of SyncMode and SyncDirection,
// as the five update and mirror slots do.
SyncOptions syncOptions(int mode, int direction)
{
    SyncOptions o;
    o.mode = SyncMode(mode);
    o.direction = SyncDirection(direction);
    o.createDirectories = true;
    o.conflictPolicy = ConflictPolicy(3);
    return o;
}

} // namespace

FolderSyncWidget::FolderSyncWidget(const QString& leftDir, const QString& rightDir, QWidget* parent)
    : QWidget(parent), leftDirectory(leftDir), rightDirectory(rightDir)
{
    registerCoreMetaTypes();
    // Queued, so the slot runs in the widget's own thread even when the engine emits from another
    // one.
    connect(&scanEngine, &FolderCompareEngine::progress, this, &FolderSyncWidget::onProgress, Qt::QueuedConnection);
    statusTimer = new QTimer(this);
    statusTimer->setSingleShot(true);
    // The text is read when the timer fires, not when it starts, so the newest message is the one
    // shown.
    connect(statusTimer, &QTimer::timeout, this, [this] { showStatus(pendingStatus); });
    // Must come before startScan(), which reads the edits and writes to the labels made here.
    buildUi();
    // With no right folder the page opens quietly at its initial texts. With just the left one
    // missing, startScan() runs and asks for both folders.
    if (!rightDirectory.isEmpty())
        startScan();
}

// A scan is told to stop; a run finishes on disk and reports to nobody.
FolderSyncWidget::~FolderSyncWidget()
{
    scanEngine.cancelRequested = true;
    // This drops a weak reference; the engine itself lives on in the task that owns the run.
    runningEngine.reset();
}

// ---- layout ----

void FolderSyncWidget::buildUi()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(6);

    auto* pathRow = new QHBoxLayout;
    pathRow->setSpacing(4);
    leftEdit = new QLineEdit(leftDirectory, this);
    leftEdit->setPlaceholderText(tr("左侧目录（源/目标）"));
    leftEdit->setClearButtonEnabled(true);
    leftBrowseButton = new QPushButton(tr("浏览..."), this);
    leftBrowseButton->setMinimumWidth(76);
    auto* swapButton = new QPushButton(QStringLiteral("⇄"), this);
    swapButton->setToolTip(tr("交换左右"));
    swapButton->setMinimumWidth(34);
    rightBrowseButton = new QPushButton(tr("浏览..."), this);
    rightBrowseButton->setMinimumWidth(76);
    rightEdit = new QLineEdit(rightDirectory, this);
    rightEdit->setPlaceholderText(tr("右侧目录（源/目标）"));
    rightEdit->setClearButtonEnabled(true);
    scanButton = new QPushButton(tr("扫描"), this);
    scanButton->setMinimumWidth(76);
    pathRow->addWidget(leftEdit, 1);
    pathRow->addWidget(leftBrowseButton);
    pathRow->addWidget(swapButton);
    pathRow->addWidget(rightBrowseButton);
    pathRow->addWidget(rightEdit, 1);
    pathRow->addWidget(scanButton);
    layout->addLayout(pathRow);

    auto* actionRow = new QHBoxLayout;
    actionRow->setSpacing(4);
    expandButton = new QPushButton(tr("展开"), this);
    collapseButton = new QPushButton(tr("折叠"), this);
    selectDiffButton = new QPushButton(tr("选择差异"), this);
    updateBothButton = new QPushButton(tr("更新两者"), this);
    updateBothButton->setToolTip(tr("双向互补：各自独有的文件复制到另一侧（内容冲突跳过）"));
    updateLeftButton = new QPushButton(tr("更新左边"), this);
    updateLeftButton->setToolTip(tr("把右侧新增/变化的文件复制到左侧"));
    updateRightButton = new QPushButton(tr("更新右边"), this);
    updateRightButton->setToolTip(tr("把左侧新增/变化的文件复制到右侧"));
    mirrorLeftButton = new QPushButton(tr("镜像到左边"), this);
    mirrorLeftButton->setToolTip(tr("让左侧与右侧完全一致（会删除左侧多余文件）"));
    mirrorRightButton = new QPushButton(tr("镜像到右边"), this);
    mirrorRightButton->setToolTip(tr("让右侧与左侧完全一致（会删除右侧多余文件）"));
    stopButton = new QPushButton(tr("停止"), this);
    stopButton->setEnabled(false);
    actionRow->addWidget(expandButton);
    actionRow->addWidget(collapseButton);
    actionRow->addWidget(selectDiffButton);
    actionRow->addSpacing(12);
    for (QPushButton* b : {updateBothButton, updateLeftButton, updateRightButton, mirrorLeftButton, mirrorRightButton})
        actionRow->addWidget(b);
    actionRow->addSpacing(12);
    actionRow->addWidget(stopButton);
    actionRow->addStretch();
    layout->addLayout(actionRow);

    tree = new QTreeView(this);
    // The view does not own the model, which is a member of this widget. It is set before the
    // header is configured, because the header has no sections to address until a model supplies
    // columns.
    tree->setModel(&model);
    tree->setItemDelegate(new FolderItemDelegate(tree));
    tree->setIconSize(QSize(16, 16));
    tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Lets the view measure one row and reuse its height, which keeps large trees quick; rows must
    // therefore all be equally high.
    tree->setUniformRowHeights(true);
    tree->setRootIsDecorated(true);
    tree->setIndentation(16);
    tree->setTreePosition(0);
    QHeaderView* header = tree->header();
    header->setStretchLastSection(false);
    // Without a column number this sets all sections, so the exceptions for single columns have to
    // follow it.
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setSectionResizeMode(kStatusColumn, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    header->setSectionResizeMode(4, QHeaderView::Stretch);
    tree->setColumnWidth(kStatusColumn, 40);
    tree->setColumnWidth(1, 90);
    tree->setColumnWidth(5, 90);
    tree->setColumnWidth(2, 160);
    tree->setColumnWidth(6, 160);
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(tree, 1);

    auto* statusRow = new QHBoxLayout;
    statusLabel = new QLabel(tr("就绪"), this);
    summaryLabel = new QLabel(tr("等待扫描..."), this);
    statusRow->addWidget(statusLabel);
    statusRow->addStretch();
    statusRow->addWidget(summaryLabel);
    layout->addLayout(statusRow);

    // Object names make the widgets reachable through findChild() and style sheet selectors, so
    // renaming one can break such a lookup.
    const std::pair<QObject*, const char*> names[] = {
        {leftEdit, "leftEdit"}, {rightEdit, "rightEdit"}, {swapButton, "swapButton"}, {scanButton, "scanButton"},
        {leftBrowseButton, "leftBrowseButton"}, {rightBrowseButton, "rightBrowseButton"}, {stopButton, "stopButton"},
        {updateBothButton, "updateBothButton"}, {updateLeftButton, "updateLeftButton"},
        {updateRightButton, "updateRightButton"}, {mirrorLeftButton, "mirrorLeftButton"},
        {mirrorRightButton, "mirrorRightButton"}, {tree, "tree"}, {statusLabel, "statusLabel"},
        {summaryLabel, "summaryLabel"}};
    for (const auto& n : names)
        n.first->setObjectName(QLatin1String(n.second));

    connect(expandButton, &QPushButton::clicked, this, &FolderSyncWidget::onExpandAll);
    connect(collapseButton, &QPushButton::clicked, this, &FolderSyncWidget::onCollapseAll);
    connect(selectDiffButton, &QPushButton::clicked, this, &FolderSyncWidget::onSelectDifferences);
    connect(updateBothButton, &QPushButton::clicked, this, &FolderSyncWidget::onUpdateBoth);
    connect(updateLeftButton, &QPushButton::clicked, this, &FolderSyncWidget::onUpdateLeft);
    connect(updateRightButton, &QPushButton::clicked, this, &FolderSyncWidget::onUpdateRight);
    connect(mirrorLeftButton, &QPushButton::clicked, this, &FolderSyncWidget::onMirrorLeft);
    connect(mirrorRightButton, &QPushButton::clicked, this, &FolderSyncWidget::onMirrorRight);
    connect(stopButton, &QPushButton::clicked, this, &FolderSyncWidget::onStop);
    connect(scanButton, &QPushButton::clicked, this, &FolderSyncWidget::startScan);
    connect(leftEdit, &QLineEdit::returnPressed, this, &FolderSyncWidget::startScan);
    connect(rightEdit, &QLineEdit::returnPressed, this, &FolderSyncWidget::startScan);
    connect(leftBrowseButton, &QPushButton::clicked, this, [this] { browse(leftEdit, tr("选择左侧目录")); });
    connect(rightBrowseButton, &QPushButton::clicked, this, [this] { browse(rightEdit, tr("选择右侧目录")); });
    // The swap happens even while a scan is under way, but startScan() then returns at once and
    // the tree keeps the old sides. This button stays enabled during a run too.
    connect(swapButton, &QPushButton::clicked, this, [this] {
        const QString l = leftEdit->text();
        leftEdit->setText(rightEdit->text());
        rightEdit->setText(l);
        startScan();
    });
    // The model is told of each branch the view opens or closes, so its own record of expanded
    // nodes follows the view.
    connect(tree, &QTreeView::expanded, this, [this](const QModelIndex& i) { model.setExpanded(i, true); });
    connect(tree, &QTreeView::collapsed, this, [this](const QModelIndex& i) { model.setExpanded(i, false); });
    connect(tree, &QTreeView::customContextMenuRequested, this, &FolderSyncWidget::onContextMenu);

    // Comes last because it sizes the tree and its header, which must exist by now.
    applyFontSettings();
}

void FolderSyncWidget::applyFontSettings()
{
    FolderFontSettings f = readFolderFontSettings(QSettings());
    // Clamped before the icon size, font and style sheet are derived from it: a stored 60 becomes
    // 40, a stored 5 becomes 9.
    f.size = std::clamp(f.size, 9, 40);
    const int s = f.iconSize();
    tree->setIconSize(QSize(s, s));
    QFont font(f.family);
    font.setPixelSize(f.size);
    // The header grows with the font but stays at least 20 pixels high: a font height of 16 gives
    // 20, one of 24 gives 26.
    tree->header()->setFixedHeight(std::max(20, QFontMetrics(font).height() + 2));
    setStyleSheet(f.styleSheet());
}

// Fills one edit from the folder prompt and rescans. An empty answer leaves both the edit and the
// tree as they were.
void FolderSyncWidget::browse(QLineEdit* edit, const QString& title)
{
    const QString dir = Prompts::current().existingDirectory(this, title, edit->text());
    if (dir.isEmpty())
        return;
    edit->setText(dir);
    startScan();
}

// ---- scan ----

void FolderSyncWidget::startScan()
{
    // Scans share the one scanEngine, so a request during a scan is dropped, not queued.
    if (scanning)
        return;
    const QString l = leftEdit->text().trimmed();
    const QString r = rightEdit->text().trimmed();
    if (l.isEmpty() || r.isEmpty()) {
        showStatus(tr("请先选择左右目录"));
        return;
    }
    scanRoots(l, r);
}

// Takes the roots as given and makes no checks: callers ensure that both are non-empty and that
// scanning is false. After a run it is also called directly, with roots the edits may no longer
// show.
void FolderSyncWidget::scanRoots(const QString& l, const QString& r)
{
    // runSync() works on these stored roots, so later typing in the edits cannot send the plan of
    // one pair of folders to another.
    leftDirectory = l;
    rightDirectory = r;
    scanning = true;
    model.clear();
    showStatus(tr("正在扫描..."));
    summaryLabel->setText(tr("等待扫描..."));
    scanEngine.left = DataSourceFactory::make(l);
    scanEngine.right = DataSourceFactory::make(r);
    scanEngine.options = CompareOptions();
    scanEngine.filter = FileFilter();
    // Each scan remembers its own number. If scan 4 is cancelled the counter goes to 5, so its
    // late result finds 4 != 5 and is ignored; the next scan is number 6.
    const int generation = ++scanGeneration;
    auto* watcher = new QFutureWatcher<CompareResult>(this);
    connect(watcher, &QFutureWatcher<CompareResult>::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        if (generation == scanGeneration)
            onScanFinished(watcher->result());
    });
    // Set after the connection, so that a scan that ends very quickly is still noticed.
    watcher->setFuture(scanEngine.compareAsync());
}

// A scan under way is stopped and its result dropped.
void FolderSyncWidget::cancelScan()
{
    if (!scanning)
        return;
    scanEngine.cancelRequested = true;
    ++scanGeneration;
    // Cleared here because the dropped scan will not reach onScanFinished(), and startScan() would
    // otherwise refuse the next one.
    scanning = false;
}

// Receives the result of a scan that is still current, and opens the top-level folders while
// leaving deeper levels closed.
void FolderSyncWidget::onScanFinished(CompareResult result)
{
    scanning = false;
    model.setResult(std::move(result));
    tree->collapseAll();
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row, 0);
        const CompareResult* node = model.nodeFromIndex(index);
        // A folder on either side is enough, so one that exists on a single side is opened as
        // well.
        if (node && ((node->left.exists() && node->left.isDir) || (node->right.exists() && node->right.isDir)))
            tree->expand(index);
    }
    // A progress text still waiting for the timer would otherwise replace the final one.
    statusTimer->stop();
    showStatus(tr("扫描完成"));
    updateSummary();
}

// Shows the model's counts for the whole tree; the selection plays no part.
void FolderSyncWidget::updateSummary()
{
    const FolderStatistics s = model.statistics();
    summaryLabel->setText(tr("总计: %1 | 相同: %2 | 不同: %3 | 仅左: %4 | 仅右: %5")
                              .arg(s.pairs)
                              .arg(s.same)
                              .arg(s.different)
                              .arg(s.leftOnly)
                              .arg(s.rightOnly));
}

// Serves scans and runs alike and uses just the message. Texts closer together than
// kStatusInterval are merged: if one is shown at 0 ms, the next at 20 ms starts a 30 ms timer,
// another at 35 ms merely replaces the pending text, and at about 50 ms that last one appears.
void FolderSyncWidget::onProgress(int current, int total, QString message)
{
    Q_UNUSED(current)
    Q_UNUSED(total)
    if (running && runStop && runStop->load())
        return;  // the stopping text stays until the run ends
    // Stored before the timer is checked, so a waiting timer picks up the newer text.
    pendingStatus = message;
    if (statusTimer->isActive())
        return;
    // The clock is invalid until the first text has been shown, and that first one goes straight
    // through.
    if (!statusClock.isValid() || statusClock.elapsed() >= kStatusInterval)
        showStatus(message);
    else
        statusTimer->start(kStatusInterval - int(statusClock.elapsed()));
}

// Restarts the clock for any text, not just progress, so a message such as the start of a run also
// stays for the interval before progress replaces it.
void FolderSyncWidget::showStatus(const QString& text)
{
    statusLabel->setText(text);
    statusClock.start();
}

// ---- synchronisation ----

void FolderSyncWidget::onUpdateBoth() { runSync(int(SyncMode::Bidirectional), int(SyncDirection::LeftToRight)); }
// The direction runs from source to target, so updating the left side means right to left.
void FolderSyncWidget::onUpdateLeft() { runSync(int(SyncMode::Update), int(SyncDirection::RightToLeft)); }
void FolderSyncWidget::onUpdateRight() { runSync(int(SyncMode::Update), int(SyncDirection::LeftToRight)); }
// Mirroring can delete on the target side, here the left; runSync() asks first when the plan
// contains deletions.
void FolderSyncWidget::onMirrorLeft() { runSync(int(SyncMode::Mirror), int(SyncDirection::RightToLeft)); }
void FolderSyncWidget::onMirrorRight() { runSync(int(SyncMode::Mirror), int(SyncDirection::LeftToRight)); }

// Relative paths of the selected rows, for filterSyncPlan(). An empty list means no restriction,
// so the whole tree is synchronised.
QStringList FolderSyncWidget::selectedPaths() const
{
    QStringList paths;
    // selectedRows() reports rows that are selected across all columns, one index for each,
    // whichever column is asked for.
    for (const QModelIndex& index : tree->selectionModel()->selectedRows(kStatusColumn)) {
        const CompareResult* node = model.nodeFromIndex(index);
        if (!node)
            continue;
        if (node->left.exists())
            paths.append(node->left.relativePath);
        if (node->right.exists())
            paths.append(node->right.relativePath);
    }
    // A pair present on both sides usually adds the same path twice; where the two differ, both
    // are kept.
    paths.removeDuplicates();
    return paths;
}

// Checks, plans, asks and then starts the run; each early return leaves the page's state
// unchanged. The mode and direction are enum values passed as ints to syncOptions().
void FolderSyncWidget::runSync(int mode, int direction)
{
    // A scan has emptied the model and will replace its result, so there is nothing settled to
    // plan from until it ends.
    if (scanning || running)
        return;
    const QString title = tr("文件夹同步");
    if (model.rowCount() == 0) {
        Prompts::information(this, title, tr("请先扫描目录"));
        return;
    }
    const std::shared_ptr<DataSource> left = DataSourceFactory::make(leftDirectory);
    const std::shared_ptr<DataSource> right = DataSourceFactory::make(rightDirectory);
    // Nested roots are refused as well as equal ones: with /a and /a/b, writing to one side would
    // change the contents of the other.
    switch (rootRelation(*left, *right)) {
    case RootRelation::Equal:
        Prompts::information(this, title, tr("左右目录相同，无法%1").arg(tr("同步")));
        return;
    case RootRelation::Inside:
    case RootRelation::Contains:
        Prompts::information(this, title, tr("左右目录相互包含，无法%1").arg(tr("同步")));
        return;
    case RootRelation::Unrelated:
        break;
    }
    const SyncOptions options = syncOptions(mode, direction);
    QVector<SyncPlanItem> plan;
    {
        // This engine just builds the plan and goes out of scope; the run gets an engine of its
        // own that the task can keep.
        FolderSyncEngine planner;
        planner.left = left;
        planner.right = right;
        planner.setOptions(options);
        plan = planner.buildPlan(model.result());
    }
    const SyncPlanSelection selection = filterSyncPlan(plan, selectedPaths());
    // Also reached when conflicts are all that is left, which the text then mentions.
    if (selection.kept.isEmpty()) {
        Prompts::information(this, title, nothingToSyncText(selection));
        return;
    }
    // A mirror without deletions starts without a question; a refusal returns before any run state
    // is set.
    if (options.mode == SyncMode::Mirror && selection.deletes > 0
        && !Prompts::question(this, tr("镜像同步"), mirrorDeleteQuestion(selection), false))
        return;

    plannedCount = selection.kept.size();
    const std::shared_ptr<FolderSyncEngine> engine = makeRunEngine();
    engine->left = left;
    engine->right = right;
    engine->setOptions(options);
    connect(engine.get(), &FolderSyncEngine::progress, this, &FolderSyncWidget::onProgress, Qt::QueuedConnection);
    auto run = std::make_shared<SyncRun>(engine, selection.kept);
    // The widget keeps a weak reference, so it never prolongs the engine's life; the stop token is
    // shared with the run.
    runningEngine = engine;
    runStop = run->stopToken();
    running = true;
    setBusy(true);
    statusTimer->stop();
    showStatus(tr("正在同步 %1 项...").arg(plannedCount));

    auto* watcher = new QFutureWatcher<SyncRunOutcome>(this);
    connect(watcher, &QFutureWatcher<SyncRunOutcome>::finished, this, [this, watcher] {
        watcher->deleteLater();
        const SyncRunOutcome outcome = watcher->result();
        runningEngine.reset();
        runStop.reset();
        running = false;
        setBusy(false);
        // Stops a delayed progress text from overwriting the outcome.
        statusTimer->stop();
        showStatus(outcome.statusText());
        Prompts::information(this, tr("文件夹同步"), outcome.reportText());
        // The tree must show the folders as they are now, not as a scan during the run saw them.
        cancelScan();
        // startScan() would merely ask for folders if an edit were empty, leaving the tree out of
        // date. With both filled in, the edits decide, even if they name other folders than the
        // run used.
        if (leftEdit->text().trimmed().isEmpty() || rightEdit->text().trimmed().isEmpty())
            scanRoots(leftDirectory, rightDirectory);  // the folders just changed, whatever the edits say
        else
            startScan();
    });
    // The task holds the run (engine and plan); the tab only its weak reference and stop token.
    watcher->setFuture(QtConcurrent::run([run]() mutable {
        SyncRunOutcome outcome = run->execute();
        // Once runSync() has returned this is the owning reference, so the engine and plan are
        // released in the pool thread before the outcome is delivered. The lambda is mutable for
        // this reset.
        run.reset();
        return outcome;
    }));
}

// Requests a stop and returns at once. The flag and the disabled buttons last until the watcher
// reports the end, and onProgress() holds back further texts meanwhile. A scan is not affected.
void FolderSyncWidget::onStop()
{
    if (!running)
        return;
    SyncRun::requestStop(runStop, runningEngine);
    statusTimer->stop();
    showStatus(tr("正在停止..."));
}

// Switches the buttons for a run. The edits, browse and swap stay usable, so a scan can start
// meanwhile; the run's end cancels it and scans afresh.
void FolderSyncWidget::setBusy(bool busy)
{
    for (QPushButton* b : {updateBothButton, updateLeftButton, updateRightButton, mirrorLeftButton, mirrorRightButton,
                           scanButton, expandButton, collapseButton, selectDiffButton})
        b->setEnabled(!busy);
    stopButton->setEnabled(busy);
}

// ---- tree commands ----

void FolderSyncWidget::onSelectDifferences()
{
    // Looks at top-level rows alone. That is enough for a synchronisation, since a selected folder
    // also covers the plan items below it.
    tree->clearSelection();
    QItemSelection selection;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row, 0);
        const CompareResult* node = model.nodeFromIndex(index);
        if (!node || node->status == Same || node->status == SameContent || node->status == Similar)
            continue;
        // Ranges are collected first and applied in one call, so the view handles a single
        // selection change.
        selection.select(index, model.index(row, model.columnCount() - 1));
    }
    tree->selectionModel()->select(selection, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void FolderSyncWidget::onExpandAll()
{
    tree->expandAll();
}

void FolderSyncWidget::onCollapseAll()
{
    tree->collapseAll();
}

// Settles the selection before the menu opens, because the synchronise commands act on it. A click
// on a selected row keeps a multiple selection, one on another row selects just that row, and one
// on empty space clears it, which makes the commands cover the whole tree.
void FolderSyncWidget::onContextMenu(QPoint pos)
{
    if (scanning || running)
        return;
    const QModelIndex index = tree->indexAt(pos);
    if (!index.isValid()) {
        tree->clearSelection();
    } else if (!tree->selectionModel()->isRowSelected(index.row(), index.parent())) {
        tree->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // Moves the keyboard position to the row without touching the selection just made.
        tree->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    }
    QMenu menu(this);
    menu.addAction(tr("展开"), this, &FolderSyncWidget::onExpandAll);
    menu.addAction(tr("折叠"), this, &FolderSyncWidget::onCollapseAll);
    menu.addAction(tr("选择差异"), this, &FolderSyncWidget::onSelectDifferences);
    menu.addSeparator();
    menu.addAction(tr("更新两者"), this, &FolderSyncWidget::onUpdateBoth);
    menu.addSeparator();
    menu.addAction(tr("更新左边"), this, &FolderSyncWidget::onUpdateLeft);
    menu.addAction(tr("更新右边"), this, &FolderSyncWidget::onUpdateRight);
    menu.addSeparator();
    menu.addAction(tr("镜像到左边"), this, &FolderSyncWidget::onMirrorLeft);
    menu.addAction(tr("镜像到右边"), this, &FolderSyncWidget::onMirrorRight);
    // The position arrives in viewport coordinates, so it is mapped from the viewport and not from
    // the tree, whose header would shift it.
    menu.exec(tree->viewport()->mapToGlobal(pos));
}

} // namespace vexalo
