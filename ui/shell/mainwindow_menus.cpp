#include "ui/shell/mainwindow.h"

#include "platform/settingskeys.h"
#include "ui/shell/toolbaroverflow.h"
#include "ui/theme/toolbaricons.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include <algorithm>

// The menu bar, the main toolbar and its overflow button.

namespace vexalo {
namespace {

// The action is made checkable first, because a check mark only counts on a checkable action. The
// callers connect their slots afterwards, so the initial state does not run a command.
QAction* checkable(QAction* action, bool checked)
{
    action->setCheckable(true);
    action->setChecked(checked);
    return action;
}

} // namespace

void MainWindow::setupMenus()
{
    QMenuBar* bar = menuBar();
    const QSettings settings = openSettings();
    // A plain item connected through triggered.
    const auto item = [this](QMenu* menu, const QString& text, void (MainWindow::*command)(),
                             const QKeySequence& keys = QKeySequence(), const QIcon& icon = QIcon()) {
        QAction* action = menu->addAction(icon, text);
        // An empty sequence, the default, leaves the item without a shortcut.
        action->setShortcut(keys);
        connect(action, &QAction::triggered, this, command);
        return action;
    };
    // An item on a standard key, with every binding the platform has for it.
    const auto standardItem = [&item](QMenu* menu, const QString& text, void (MainWindow::*command)(),
                                      QKeySequence::StandardKey key, const QIcon& icon = QIcon()) {
        // The item is created without keys and then given the platform's list, since setShortcuts
        // replaces whatever was set before. A standard key can stand for several bindings, which a
        // single setShortcut would not cover.
        QAction* action = item(menu, text, command, QKeySequence(), icon);
        action->setShortcuts(key);
        return action;
    };
    const auto keys = [](const char* text) { return QKeySequence(QLatin1String(text)); };

    QMenu* file = bar->addMenu(tr("文件(&F)"));
    item(file, tr("文件夹对比..."), &MainWindow::onNewFolderCompare, keys("Ctrl+Shift+N"), folderIcon());
    item(file, tr("文本对比..."), &MainWindow::onNewTextCompare, keys("Ctrl+Shift+T"), fileIcon());
    item(file, tr("图像对比..."), &MainWindow::onNewImageCompare, keys("Ctrl+Shift+I"), fileIcon());
    item(file, tr("表格对比（CSV/Excel）..."), &MainWindow::onNewTableCompare, keys("Ctrl+Shift+B"), fileIcon());
    item(file, tr("文档对比（Word/PDF）..."), &MainWindow::onNewDocumentCompare, QKeySequence(), fileIcon());
    item(file, tr("文件夹同步..."), &MainWindow::onNewFolderSync, QKeySequence(), syncIcon());
    file->addSeparator();
    standardItem(file, tr("打开文件/文件夹..."), &MainWindow::onOpenFiles, QKeySequence::Open, openIcon());
    item(file, tr("打开会话..."), &MainWindow::onOpenSession);
    item(file, tr("打开 diff / 补丁文件..."), &MainWindow::onOpenPatchFile);
    item(file, tr("保存会话..."), &MainWindow::onSaveSession, keys("Ctrl+Shift+S"), saveIcon());
    file->addSeparator();
    item(file, tr("导出 HTML 报告..."), &MainWindow::onExportReport);
    item(file, tr("导出补丁..."), &MainWindow::onExportPatch);
    item(file, tr("应用补丁..."), &MainWindow::onApplyPatch);
    file->addSeparator();
    standardItem(file, tr("退出"), &MainWindow::onExit, QKeySequence::Quit);

    QMenu* edit = bar->addMenu(tr("编辑(&E)"));
    standardItem(edit, tr("撤销"), &MainWindow::onUndo, QKeySequence::Undo);
    standardItem(edit, tr("重做"), &MainWindow::onRedo, QKeySequence::Redo);
    edit->addSeparator();
    standardItem(edit, tr("查找..."), &MainWindow::onFind, QKeySequence::Find);
    item(edit, tr("替换..."), &MainWindow::onReplace, keys("Ctrl+H"));
    edit->addSeparator();
    QMenu* bookmarks = edit->addMenu(tr("书签"));
    // The text after the tab character appears in the menu's shortcut column but binds nothing;
    // these three items set no shortcut of their own.
    item(bookmarks, tr("添加/删除书签\tCtrl+F2"), &MainWindow::onToggleBookmark);
    item(bookmarks, tr("下一个书签\tF2"), &MainWindow::onNextBookmark);
    item(bookmarks, tr("上一个书签\tShift+F2"), &MainWindow::onPrevBookmark);
    bookmarks->addSeparator();
    item(bookmarks, tr("清除所有书签"), &MainWindow::onClearBookmarks);

    QMenu* session = bar->addMenu(tr("会话(&S)"));
    item(session, tr("刷新"), &MainWindow::onRefresh, keys("F5"));
    session->addSeparator();
    // No keys are given to these two: Ctrl+N and Ctrl+P belong to the toolbar actions, where
    // updateNavigationShortcuts can take them away. A second action with the same key would make
    // the shortcut ambiguous.
    item(session, tr("下一处差异"), &MainWindow::onNextDiff);
    item(session, tr("上一处差异"), &MainWindow::onPrevDiff);

    QMenu* tools = bar->addMenu(tr("工具(&T)"));
    item(tools, tr("📋 会话管理器..."), &MainWindow::onShowSessionManager, keys("F7"));
    item(tools, tr("📝 事件日志..."), &MainWindow::onShowLog, keys("F8"));
    tools->addSeparator();
    item(tools, tr("版本库比较（Git / SVN）..."), &MainWindow::onVersionCompare);
    item(tools, tr("📸 快照当前目录..."), &MainWindow::onSnapshotCurrent);
    tools->addSeparator();
    item(tools, tr("多文件内容查重..."), &MainWindow::onShowDuplicateDetectMulti);
    item(tools, tr("图像查重（从目录查找）..."), &MainWindow::onShowSimilarImagesDetect);
    tools->addSeparator();
    item(tools, tr("检查更新"), &MainWindow::onCheckUpdates);
    tools->addSeparator();
    const QString explorer = QStringLiteral("Windows 资源管理器");
    item(tools, tr("注册 %1 右键菜单").arg(explorer), &MainWindow::registerShellExtension);
    item(tools, tr("取消注册 %1 右键菜单").arg(explorer), &MainWindow::unregisterShellExtension);
    tools->addSeparator();
    item(tools, tr("集成 TortoiseSVN / TortoiseGit 比较工具（自动备份替换）..."), &MainWindow::integrateTortoise);
    item(tools, tr("恢复 TortoiseSVN / TortoiseGit 原始比较工具..."), &MainWindow::restoreTortoise);

    QMenu* options = bar->addMenu(tr("设置(&O)"));
    standardItem(options, tr("偏好设置..."), &MainWindow::onSettings, QKeySequence::Preferences);
    options->addSeparator();
    item(options, tr("显示欢迎页"), &MainWindow::onToggleWelcome);
    QMenu* theme = options->addMenu(tr("主题"));
    themeGroup = new QActionGroup(this);
    themeGroup->setExclusive(true);
    const int storedMode = settingkeys::themeMode.read(settings);
    // The position in this list is the stored mode and becomes the action's data, so the order
    // must agree with setThemeModeFromMenu. A stored 2 checks the third item; a value outside 0 to
    // 2 checks none.
    const QStringList themeNames = {tr("浅色"), tr("深色"), tr("跟随系统")};
    for (int mode = 0; mode < themeNames.size(); ++mode) {
        QAction* action = checkable(theme->addAction(themeNames[mode]), false);
        action->setData(mode);
        themeGroup->addAction(action);
        action->setChecked(mode == storedMode);
    }
    // Uses triggered, which comes from a choice by the user, so that checking an item from
    // applySettingsToTabs does not write the mode again.
    connect(themeGroup, &QActionGroup::triggered, this,
            [this](QAction* action) { setThemeModeFromMenu(action->data().toInt()); });

    QMenu* view = bar->addMenu(tr("视图(&V)"));
    // Menus do not show the tooltips of their actions by default; without this the texts set below
    // would not appear.
    view->setToolTipsVisible(true);
    actLineNumbers = checkable(view->addAction(tr("显示行号")), true);
    actWordWrap = checkable(view->addAction(tr("自动换行")), true);
    actMiniMap = checkable(view->addAction(tr("缩略图")), true);
    actMiniMap->setToolTip(tr("左侧整文件概览列，点击可跳转"));
    actSyntaxHighlight = checkable(view->addAction(tr("语法高亮")), settingkeys::textSyntaxHighlight.read(settings));
    actSyntaxHighlight->setToolTip(tr("代码文件按语言着色；差异高亮始终优先显示"));
    view->addSeparator();
    // The exclusive group unchecks one layout when the other is checked, also when updateActions
    // sets them, provided their signals are not blocked.
    auto* layoutGroup = new QActionGroup(this);
    layoutGroup->setExclusive(true);
    actSideBySide = checkable(view->addAction(tr("双栏并排布局")), true);
    actTopBottom = checkable(view->addAction(tr("上下布局")), false);
    layoutGroup->addAction(actSideBySide);
    layoutGroup->addAction(actTopBottom);
    view->addSeparator();
    actShowSpaces = checkable(view->addAction(tr("显示空格")), settingkeys::textShowSpaces.read(settings));
    actShowSpaces->setToolTip(tr("以 · 显示普通空格"));
    actShowTabs = checkable(view->addAction(tr("显示 Tab")), settingkeys::textShowTabs.read(settings));
    actShowTabs->setToolTip(tr("以 → 显示制表符"));
    actShowCr = checkable(view->addAction(tr("显示回车 (CR)")), settingkeys::textShowCr.read(settings));
    actShowCr->setToolTip(tr("在 CRLF 行尾显示 ␍"));
    actShowLf = checkable(view->addAction(tr("显示换行 (LF)")), settingkeys::textShowLf.read(settings));
    actShowLf->setToolTip(tr("在行尾显示 ¶"));
    actColumnRuler = checkable(view->addAction(tr("显示列标尺")), settingkeys::textColumnRuler.read(settings));
    actColumnRuler->setToolTip(tr("底部单行比较面板上方的列号标尺（每 10 列显示列数）"));
    view->addSeparator();
    actIgnoreWhitespace = checkable(view->addAction(tr("忽略空白差异")), false);
    item(view, tr("文件信息..."), &MainWindow::onShowFileInfo);
    view->addSeparator();
    actShowToolBar = checkable(view->addAction(tr("显示工具栏")), true);
    item(view, tr("最大化 / 还原"), &MainWindow::onToggleMaximized);
    actFullScreen = checkable(view->addAction(tr("全屏")), false);
    actFullScreen->setShortcut(QKeySequence(Qt::Key_F11));
    actFullScreen->setToolTip(tr("全屏显示（F11 切换，Esc 退出）"));
    addAction(actFullScreen);  // F11 also while the menu bar is hidden

    // The view items are connected after their stored states have been set, so building the menu
    // neither writes settings nor calls a page. From here on a setChecked that changes the state
    // runs the command unless signals are blocked.
    connect(actLineNumbers, &QAction::toggled, this, [this](bool on) { onViewOptionToggled(actLineNumbers, on); });
    connect(actWordWrap, &QAction::toggled, this, [this](bool on) { onViewOptionToggled(actWordWrap, on); });
    connect(actMiniMap, &QAction::toggled, this, [this](bool on) { onViewOptionToggled(actMiniMap, on); });
    connect(actSyntaxHighlight, &QAction::toggled, this, [this](bool on) { onViewOptionToggled(actSyntaxHighlight, on); });
    // The layout items use triggered because updateActions checks them with signals on for the
    // group's sake; with toggled, merely changing tabs would run the layout command. The value
    // passed is ignored for these two.
    connect(actSideBySide, &QAction::triggered, this, [this] { onViewOptionToggled(actSideBySide, true); });
    connect(actTopBottom, &QAction::triggered, this, [this] { onViewOptionToggled(actTopBottom, true); });
    // The four marks share one slot without arguments, which reads all four items again.
    for (QAction* mark : {actShowSpaces, actShowTabs, actShowCr, actShowLf})
        connect(mark, &QAction::toggled, this, &MainWindow::applyWhitespaceOptions);
    connect(actColumnRuler, &QAction::toggled, this, [this](bool on) { onViewOptionToggled(actColumnRuler, on); });
    connect(actIgnoreWhitespace, &QAction::toggled, this,
            [this](bool on) { onViewOptionToggled(actIgnoreWhitespace, on); });
    connect(actShowToolBar, &QAction::toggled, this, [this](bool on) {
        // The toolbar does not exist yet when this connection is made, since the menus are built
        // first; the pointer is looked up when the item is toggled.
        if (mainToolBar)
            mainToolBar->setVisible(on);
    });
    connect(actFullScreen, &QAction::toggled, this, &MainWindow::toggleFullScreen);

    QMenu* help = bar->addMenu(tr("帮助(&H)"));
    item(help, tr("在线文档"), &MainWindow::openHelp);
    item(help, tr("检查更新"), &MainWindow::onCheckUpdates);
    help->addSeparator();
    item(help, tr("关于 Vexalo"), &MainWindow::onAbout);
}

void MainWindow::setupToolBar()
{
    mainToolBar = addToolBar(tr("主工具栏"));
    mainToolBar->setMovable(false);
    mainToolBar->setIconSize(QSize(20, 20));
    mainToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const QSettings settings = openSettings();

    // The toolbar owns these actions. That matters for relayoutToolbarOverflow, whose clearing of
    // the overflow menu must not delete them.
    const auto button = [this](const QIcon& icon, const QString& text, void (MainWindow::*command)()) {
        QAction* action = mainToolBar->addAction(icon, text);
        connect(action, &QAction::triggered, this, command);
        return action;
    };
    button(folderIcon(), tr("文件夹对比"), &MainWindow::onNewFolderCompare);
    button(fileIcon(), tr("文本对比"), &MainWindow::onNewTextCompare);
    button(QIcon(), tr("图像对比"), &MainWindow::onNewImageCompare);
    button(QIcon(), tr("表格对比"), &MainWindow::onNewTableCompare);
    button(syncIcon(), tr("文件夹同步"), &MainWindow::onNewFolderSync);
    mainToolBar->addSeparator();
    button(openIcon(), tr("打开..."), &MainWindow::onOpenFiles);
    button(saveIcon(), tr("保存"), &MainWindow::onSaveSession);
    mainToolBar->addSeparator();

    // addWidget returns the action that stands for the widget in the toolbar. These actions are
    // kept beside the widgets because a toolbar widget is shown and hidden through its action, not
    // directly.
    algorithmLabelAction = mainToolBar->addWidget(new QLabel(tr(" 算法:"), mainToolBar));
    algorithmCombo = new QComboBox(mainToolBar);
    // onTextAlgorithmChanged receives the index, so Myers has to stay at 0 and Patience at 1. The
    // first addItem already moves the index from -1 to 0, which is why the signal is connected
    // only afterwards.
    algorithmCombo->addItem(tr("Myers"), 0);
    algorithmCombo->addItem(tr("Patience"), 1);
    algorithmCombo->setMinimumWidth(96);
    algorithmComboAction = mainToolBar->addWidget(algorithmCombo);
    connect(algorithmCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &MainWindow::onTextAlgorithmChanged);
    ignoreWhitespaceBox = new QCheckBox(tr("忽略空白"), mainToolBar);
    ignoreWhitespaceAction = mainToolBar->addWidget(ignoreWhitespaceBox);
    connect(ignoreWhitespaceBox, &QCheckBox::stateChanged, this, &MainWindow::onTextIgnoreChanged);
    ignoreLineEndingsBox = new QCheckBox(tr("忽略行尾"), mainToolBar);
    ignoreLineEndingsAction = mainToolBar->addWidget(ignoreLineEndingsBox);
    connect(ignoreLineEndingsBox, &QCheckBox::stateChanged, this, &MainWindow::onTextIgnoreChanged);
    syntaxHighlightBox = new QCheckBox(tr("语法高亮"), mainToolBar);
    // Set before toggled is connected, so restoring the stored choice is not taken for a click.
    syntaxHighlightBox->setChecked(settingkeys::textSyntaxHighlight.read(settings));
    syntaxHighlightBox->setToolTip(tr("代码文件按语言着色；差异高亮始终优先"));
    syntaxHighlightAction = mainToolBar->addWidget(syntaxHighlightBox);
    // The widget action serves as the identity of the toolbar box in onViewOptionToggled, which
    // tells it apart from the menu item for the same option.
    connect(syntaxHighlightBox, &QCheckBox::toggled, this,
            [this](bool on) { onViewOptionToggled(syntaxHighlightAction, on); });

    actReload = button(reloadIcon(), tr("加载"), &MainWindow::onReloadTextCompare);
    actReload->setToolTip(tr("从文件重新加载"));
    actPrevDiff = button(prevIcon(), tr("上一处"), &MainWindow::onPrevDiff);
    // The starting value only: updateActions, called further down, and later focus changes clear
    // or restore it through updateNavigationShortcuts.
    actPrevDiff->setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));
    actPrevDiff->setToolTip(tr("上一处差异 (Ctrl+P)"));
    actNextDiff = button(nextIcon(), tr("下一处"), &MainWindow::onNextDiff);
    actNextDiff->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    actNextDiff->setToolTip(tr("下一处差异 (Ctrl+N)"));
    // Their keys also work while the buttons sit in the overflow menu.
    addAction(actPrevDiff);
    addAction(actNextDiff);
    actSaveLeft = button(saveLeftIcon(), tr("保存左"), &MainWindow::onSaveLeftText);
    actSaveRight = button(saveRightIcon(), tr("保存右"), &MainWindow::onSaveRightText);
    actWordCompare = button(fileIcon(), tr("Word/WPS 比较"), &MainWindow::onWordCompare);
    actWordCompare->setToolTip(tr("调用 Word 或 WPS 的比较功能查看原生比较结果"));
    mainToolBar->addSeparator();
    button(settingsIcon(), tr("设置"), &MainWindow::onSettings);

    // Needs the controls above to exist, as it skips those that are still null. It runs before the
    // toolbar is measured.
    updateActions();
    for (QAction* action : mainToolBar->actions()) {
        if (action->isSeparator())
            continue;
        // Fixes each item at no less than its preferred width, so the toolbar's layout cannot
        // squeeze it instead of letting it overflow. If the algorithm box prefers 80, the maximum
        // of 80 and 96 leaves it at 96.
        if (QWidget* w = mainToolBar->widgetForAction(action)) {
            // Never below a minimum of its own (the algorithm box keeps its 96).
            const int width = w->sizeHint().width();
            if (width > 0)
                w->setMinimumWidth(std::max(width, w->minimumWidth()));
        }
    }
    // Taken once, when the toolbar is complete. This list is the order that
    // relayoutToolbarOverflow goes back to, so an item added to the toolbar later would be unknown
    // to it.
    toolbarActions = mainToolBar->actions();

    overflowMenu = new QMenu(this);
    // A plain child of the toolbar, not added with addWidget: it gets no action, stays out of
    // toolbarActions and is not measured as an item. In return it has to be positioned by hand.
    overflowButton = new QToolButton(mainToolBar);
    overflowButton->setText(QStringLiteral("»"));
    overflowButton->setAutoRaise(true);
    overflowButton->setCursor(Qt::ArrowCursor);
    // InstantPopup opens the menu on a press, as the button has no command of its own. The style
    // sheet below removes the small menu arrow, since the text already shows what it is.
    overflowButton->setPopupMode(QToolButton::InstantPopup);
    overflowButton->setMenu(overflowMenu);
    overflowButton->setToolTip(tr("更多工具（窗口太窄时，放不下的按钮会收在这里）"));
    overflowButton->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    overflowButton->hide();
    // Delayed until control is back in the event loop, when the window has had a chance to be laid
    // out; during construction the toolbar's width says nothing about the space there will be.
    QTimer::singleShot(0, this, &MainWindow::relayoutToolbarOverflow);

    // Inside a page that has its own keys for moving between differences, those keys are the page's.
    // Queued: the focus also moves while the window's children are being destroyed, and a posted
    // call dies with the window.
    connect(qApp, &QApplication::focusChanged, this, [this] {
        QMetaObject::invokeMethod(this, [this] { updateNavigationShortcuts(); }, Qt::QueuedConnection);
    });
}

void MainWindow::relayoutToolbarOverflow()
{
    // A toolbar without a width or without recorded items cannot be measured, so nothing is
    // changed.
    if (!mainToolBar || !overflowButton || !overflowMenu || mainToolBar->width() <= 0 || toolbarActions.isEmpty())
        return;

    // Everything back in construction order.
    for (int i = 0; i < toolbarActions.size(); ++i) {
        QAction* action = toolbarActions[i];
        // Separators and widget items were only hidden by the previous run and still hold their
        // places, so showing them is enough. Plain buttons were removed and have to be inserted
        // again.
        if (action->isSeparator() || qobject_cast<QWidgetAction*>(action)) {
            action->setVisible(true);
            continue;
        }
        if (mainToolBar->actions().contains(action))
            continue;
        // Looks for the nearest later item that is still in the toolbar and inserts in front of
        // it. Suppose items 14 to 19 and 21 had been moved out: 14 goes before separator 20, then
        // 15 also goes before 20 and so lands after 14. For 21 nothing follows, before stays null,
        // and insertAction appends it.
        QAction* before = nullptr;
        for (int j = i + 1; j < toolbarActions.size() && !before; ++j) {
            if (mainToolBar->actions().contains(toolbarActions[j]))
                before = toolbarActions[j];
        }
        mainToolBar->insertAction(before, action);
    }
    overflowActions.clear();
    hiddenWidgetActions.clear();
    overflowMenu->clear();
    // QMenu::clear removes the entry of a submenu but leaves the submenu object as a child.
    // Without this line every relayout that hides the algorithm box would leave one more behind.
    qDeleteAll(overflowMenu->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly));
    // Hidden until the measurement shows a need, so the early return below leaves no button over a
    // toolbar that fits.
    overflowButton->hide();

    QVector<ToolbarItem> items;
    // Measured after everything has been restored, because widgetForAction gives null for an
    // action that is not in the toolbar. The preferred width is used, as the current one depends
    // on the layout being replaced.
    for (QAction* action : toolbarActions) {
        ToolbarItem item;
        item.separator = action->isSeparator();
        QWidget* w = mainToolBar->widgetForAction(action);
        item.hasWidget = w != nullptr;
        item.width = w ? w->sizeHint().width() : 0;
        // Marks the algorithm label as belonging to the item after it, the combo box, for the
        // calculation of where the overflow starts.
        item.labelsNext = action == algorithmLabelAction;
        items << item;
    }
    const int start = toolbarOverflowStart(items, mainToolBar->width());
    // A negative start means that everything fits: the toolbar stays complete and the button
    // hidden.
    if (start < 0)
        return;

    // Everything from start onwards leaves, even a narrow item that would still fit, so the order
    // is kept. With start 12, the line-ending and syntax boxes at 12 and 13 are hidden, the
    // buttons 14 to 19 and 21 are moved, and separator 20 is hidden.
    for (int i = start; i < toolbarActions.size(); ++i) {
        QAction* action = toolbarActions[i];
        if (action->isSeparator()) {
            action->setVisible(false);
        } else if (qobject_cast<QWidgetAction*>(action)) {
            action->setVisible(false);
            hiddenWidgetActions << action;
        } else {
            // Removed rather than hidden: visibility belongs to the action, so a hidden one would
            // be invisible in the overflow menu too.
            mainToolBar->removeAction(action);
            overflowActions << action;
        }
    }

    // The same action objects are shown in the menu, so their enabled state, icon and command need
    // no copying.
    for (QAction* action : overflowActions)
        overflowMenu->addAction(action);
    // A combo box cannot move into the menu as a plain item, so a submenu of exclusive choices
    // takes its place. Its names must be in the order of the combo's entries, because the index is
    // what gets passed on.
    if (hiddenWidgetActions.contains(algorithmComboAction)) {
        QMenu* algorithms = overflowMenu->addMenu(tr("算法"));
        auto* group = new QActionGroup(algorithms);
        const int current = algorithmCombo ? algorithmCombo->currentIndex() : 0;
        const QStringList names = {tr("Myers"), tr("Patience")};
        for (int index = 0; index < names.size(); ++index) {
            QAction* choice = checkable(algorithms->addAction(names[index]), current == index);
            group->addAction(choice);
            // The choice only changes the hidden combo box, whose index signal then runs
            // onTextAlgorithmChanged as if it had been used directly. Choosing the current entry
            // changes no index and so does nothing.
            connect(choice, &QAction::triggered, this, [this, index] {
                if (algorithmCombo)
                    algorithmCombo->setCurrentIndex(index);
            });
        }
    }
    // The action tells whether the box was hidden by this run, and the box holds the state. A box
    // still visible in the toolbar gets no menu item.
    const struct {
        QAction* action;
        QCheckBox* box;
        QString text;
    } mirrored[] = {{ignoreWhitespaceAction, ignoreWhitespaceBox, tr("忽略空白")},
                    {ignoreLineEndingsAction, ignoreLineEndingsBox, tr("忽略行尾")},
                    {syntaxHighlightAction, syntaxHighlightBox, tr("语法高亮")}};
    for (const auto& m : mirrored) {
        if (!m.box || !hiddenWidgetActions.contains(m.action))
            continue;
        QAction* mirror = checkable(overflowMenu->addAction(m.text), m.box->isChecked());
        mirror->setEnabled(m.box->isEnabled());
        QCheckBox* box = m.box;
        connect(mirror, &QAction::toggled, box, &QCheckBox::setChecked);
        // The box changes too while the menu shows: the item follows it.
        connect(box, &QCheckBox::toggled, mirror, [mirror](bool on) {
            // Blocked so that following the box does not send the change back to it. The
            // connection has mirror as its context and ends when the next relayout deletes the
            // item.
            const QSignalBlocker block(mirror);
            mirror->setChecked(on);
        });
    }

    // The button is 10 lower than the toolbar but at least 22 high, and centred. In a toolbar 800
    // wide and 40 high it is 30 high at y 5, and spans x 768 to 794, leaving 6 free at the right
    // edge. In one 28 high, the minimum of 22 applies and y is 3.
    const int h = std::max(mainToolBar->height() - 10, 22);
    overflowButton->setGeometry(mainToolBar->width() - 32, (mainToolBar->height() - h) / 2, 26, h);
    overflowButton->show();
    // Buttons inserted again above get new widgets, which would otherwise lie over this older
    // child.
    overflowButton->raise();
}

} // namespace vexalo
