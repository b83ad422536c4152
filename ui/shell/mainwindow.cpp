/*
 * Builds the main window and runs its frame: tabs, shortcuts, full screen, drops and closing. The
 * constructor sets up the widgets first and then fills them from the settings; closeEvent writes
 * the recent lists and the window placement back. Questions about a page go through the functions
 * of comparisonpages.h, except that full-screen mode is passed straight to the text pages.
 */
#include "ui/shell/mainwindow.h"

#include "platform/phaselog.h"
#include "platform/settingskeys.h"
#include "platform/shellvalues.h"
#include "ui/shell/comparisonpages.h"
#include "ui/shell/firstpaintlog.h"
#include "ui/shell/recentsessions.h"
#include "ui/shell/windowgeometry.h"
#include "ui/shell/welcomewidget.h"
#include "ui/text/syncedplaintextedit.h"  // textcomparewidget.h reads its panes inline
#include "ui/text/textcomparewidget.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

namespace vexalo {
namespace {

const QSize defaultWindowSize(1400, 900);

} // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    // resizeEvent uses this timer unconditionally, so it is made before anything else. Each resize
    // restarts the 30 ms, so a drag of the window border leads to one layout of the toolbar after
    // it pauses.
    relayoutTimer = new QTimer(this);
    relayoutTimer->setSingleShot(true);
    relayoutTimer->setInterval(30);
    connect(relayoutTimer, &QTimer::timeout, this, &MainWindow::relayoutToolbarOverflow);

    setupTabs();
    setupMenus();
    setupToolBar();
    setupStatusBar();

    setWindowTitle(tr("Vexalo"));
    setAcceptDrops(true);
    resize(defaultWindowSize);

    QSettings settings = openSettings();
    if (settings.contains(settingkeys::windowGeometry.key())) {
        restoreGeometry(settings.value(settingkeys::windowGeometry.key()).toByteArray());
        // The stored geometry may come from another set of screens, so it is checked against the
        // areas available now. Without a primary screen placeWindow gets an empty rectangle.
        QVector<QRect> screens;
        for (QScreen* screen : QGuiApplication::screens())
            screens << screen->availableGeometry();
        const QScreen* primary = QGuiApplication::primaryScreen();
        const WindowPlacement placement = placeWindow(geometry(), defaultWindowSize, screens,
                                                      primary ? primary->availableGeometry() : QRect());
        // moved is looked at only together with resized; otherwise the restored geometry stands as
        // it is.
        if (placement.resized) {
            resize(defaultWindowSize);
            if (placement.moved)
                move(placement.topLeft);
        }
        // Set after size and position, so that leaving the maximized state has a normal geometry
        // to return to.
        if (settingkeys::windowMaximized.read(settings))
            setWindowState(windowState() | Qt::WindowMaximized);
    }

    recentFolders = settings.value(settingkeys::recentFolders.key()).toStringList();
    recentFiles = settings.value(settingkeys::recentFiles.key()).toStringList();

    writeAppPathSetting();

    // Needs the welcome page from setupTabs and the two lists read just above.
    welcomePage->setRecentFolders(recentFolders);
    welcomePage->setRecentFiles(recentFiles);
    reloadRecentSessions();
    applySettingsToTabs();
    appendEventLog(tr("Vexalo %1 已启动").arg(QStringLiteral("1.0")));
    logFirstPaint(this);
}

MainWindow::~MainWindow() = default;

void MainWindow::setupTabs()
{
    tabWidget = new QTabWidget(this);
    tabWidget->setTabsClosable(true);
    tabWidget->setMovable(true);
    tabWidget->setDocumentMode(true);
    tabWidget->setElideMode(Qt::ElideNone);
    tabWidget->setUsesScrollButtons(true);
    setCentralWidget(tabWidget);

    connect(tabWidget, &QTabWidget::tabCloseRequested, this, &MainWindow::onTabCloseRequested);
    connect(tabWidget, &QTabWidget::currentChanged, this, &MainWindow::onTabChanged);
    // Connected after onTabChanged, so it runs second on a tab change. It takes the full-screen
    // mode from the page that was left and gives it to the new one.
    connect(tabWidget, &QTabWidget::currentChanged, this, [this](int) {
        if (isFullScreen())
            moveFullScreenModeToCurrentTab();
    });

    welcomePage = new WelcomeWidget(this);
    welcomePage->setWindowTitle(tr("欢迎"));
    // Adding the first tab makes it current and emits currentChanged, so onTabChanged runs here
    // already, before setupMenus, setupToolBar and setupStatusBar; statusLabel, for one, does not
    // exist yet.
    tabWidget->addTab(welcomePage, tr("🏠 欢迎"));
    tabWidget->tabBar()->setTabButton(0, QTabBar::RightSide, nullptr);

    connect(welcomePage, &WelcomeWidget::requestNewFolderCompare, this, &MainWindow::onNewFolderCompare);
    connect(welcomePage, &WelcomeWidget::requestNewTextCompare, this, &MainWindow::onNewTextCompare);
    connect(welcomePage, &WelcomeWidget::requestNewImageCompare, this, &MainWindow::onNewImageCompare);
    connect(welcomePage, &WelcomeWidget::requestNewTableCompare, this, &MainWindow::onNewTableCompare);
    connect(welcomePage, &WelcomeWidget::requestNewFolderSync, this, &MainWindow::onNewFolderSync);
    connect(welcomePage, &WelcomeWidget::requestSettings, this, &MainWindow::onSettings);
    connect(welcomePage, &WelcomeWidget::requestHelp, this, &MainWindow::openWebSite);
    connect(welcomePage, &WelcomeWidget::requestReopenSession, this, &MainWindow::reopenRecentSession);
    connect(welcomePage, &WelcomeWidget::requestClearRecentSessions, this, [this]() {
        clearRecentSessions();
        reloadRecentSessions();
        appendEventLog(tr("已清空历史会话记录"));
    });

    // The window context lets the keys work whichever child has the focus. Qt fires neither of two
    // shortcuts that share keys in one context, so these keys must not be given to a menu action
    // as well.
    const auto addShortcut = [this](const QKeySequence& keys, void (MainWindow::*command)()) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, command);
    };
    addShortcut(QKeySequence(Qt::CTRL + Qt::Key_F4), &MainWindow::closeCurrentTab);
    addShortcut(QKeySequence(Qt::CTRL + Qt::Key_W), &MainWindow::closeCurrentTab);
    addShortcut(QKeySequence(Qt::CTRL + Qt::Key_R), &MainWindow::copyToRight);
    addShortcut(QKeySequence(Qt::CTRL + Qt::Key_L), &MainWindow::copyToLeft);
    addShortcut(QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_R), &MainWindow::moveToRight);
    addShortcut(QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_L), &MainWindow::moveToLeft);
}

void MainWindow::setupStatusBar()
{
    statusLabel = new QLabel(tr("就绪 — 拖拽文件/文件夹到窗口开始对比"), this);
    statusLabel->setContentsMargins(6, 0, 6, 0);
    statusBar()->addWidget(statusLabel, 1);
    auto* version = new QLabel(QStringLiteral("v%1").arg(QCoreApplication::applicationVersion()), this);
    version->setContentsMargins(6, 0, 6, 0);
    statusBar()->addPermanentWidget(version, 0);
}

void MainWindow::closeCurrentTab()
{
    const int index = tabWidget->currentIndex();
    // Also passes over -1, the index when there is no tab. The rest takes the same way as a click
    // on the tab's close button.
    if (index > 0)
        onTabCloseRequested(index);
}

void MainWindow::moveFullScreenModeToCurrentTab()
{
    QWidget* current = tabWidget->currentWidget();
    // Goes over all tabs, so that no text page but the current one keeps the mode, whichever page
    // had it before.
    for (int i = 0; i < tabWidget->count(); ++i) {
        if (auto* text = qobject_cast<TextCompareWidget*>(tabWidget->widget(i)))
            text->setFullScreenMode(text == current);
    }
}

void MainWindow::toggleFullScreen(bool on)
{
    if (actFullScreen) {
        // Without the blocker setChecked would emit toggled in the middle of the change.
        const QSignalBlocker blocker(actFullScreen);
        actFullScreen->setChecked(on);
    }
    if (on) {
        // Returning before the fs fields are written matters: a second call would store the hidden
        // bars as the state to go back to.
        if (isFullScreen())
            return;
        // Read before showFullScreen and the hide calls, which change these very values.
        fsWasMaximized = isMaximized();
        fsMenuBarVisible = menuBar()->isVisible();
        fsToolBarVisible = mainToolBar ? mainToolBar->isVisible() : false;
        fsStatusBarVisible = statusBar()->isVisible();
        showFullScreen();
        menuBar()->hide();
        if (mainToolBar)
            mainToolBar->hide();
        statusBar()->hide();
        tabWidget->tabBar()->hide();
        moveFullScreenModeToCurrentTab();
        return;
    }
    for (int i = 0; i < tabWidget->count(); ++i) {
        if (auto* text = qobject_cast<TextCompareWidget*>(tabWidget->widget(i)))
            text->setFullScreenMode(false);
    }
    menuBar()->setVisible(fsMenuBarVisible);
    if (mainToolBar)
        mainToolBar->setVisible(fsToolBarVisible);
    statusBar()->setVisible(fsStatusBarVisible);
    tabWidget->tabBar()->show();
    // If the window has already left full screen by another way, only the bars are brought back
    // and its present state is kept.
    if (isFullScreen()) {
        if (fsWasMaximized)
            showMaximized();
        else
            showNormal();
    }
}

void MainWindow::onExit()
{
    close();
}

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    // A key press gets here only when the focused child did not accept it, so an Escape used up by
    // a page does not end full screen.
    if (event->key() == Qt::Key_Escape && isFullScreen()) {
        toggleFullScreen(false);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    relayoutTimer->start();
}

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // The window state can change without toggleFullScreen, so the check mark is taken from the
    // window itself. The blocker keeps this from being taken for a click on the action.
    if (event->type() == QEvent::WindowStateChange && actFullScreen) {
        const QSignalBlocker blocker(actFullScreen);
        actFullScreen->setChecked(isFullScreen());
    }
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    phaseLog("dropEvent enter");
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        // toLocalFile is empty for a URL that is not a local file, such as a web link. When no
        // path remains, the drop is not accepted.
        const QString path = url.toLocalFile();
        if (!path.isEmpty())
            paths << path;
    }
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    // The drop handler returns at once, so the drag source need not wait while pages open or
    // prompts show. paths is captured by value because the event is gone by then; with this as
    // context, the call is dropped if the window is destroyed first.
    QTimer::singleShot(200, this, [this, paths]() { handleDroppedPaths(paths); });
    phaseLog("dropEvent deferred");
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    phaseLog("MainWindow closeEvent");
    for (int i = tabWidget->count() - 1; i >= 1; --i) {
        QWidget* page = tabWidget->widget(i);
        if (!pageHasUnsavedChanges(page))
            continue;
        // Brings the page to the front, so the user sees which one the question is about.
        tabWidget->setCurrentIndex(i);
        // All questions come before the settings are written. A cancel keeps the window open and
        // the settings untouched, but pages saved earlier in the loop stay saved.
        if (!promptSavePage(page, this)) {
            event->ignore();
            return;
        }
    }
    QSettings settings = openSettings();
    settings.setValue(settingkeys::recentFolders.key(), recentFolders);
    settings.setValue(settingkeys::recentFiles.key(), recentFiles);
    // A window closed while minimized leaves the placement stored earlier in force.
    if (!isMinimized()) {
        settings.setValue(settingkeys::windowGeometry.key(), saveGeometry());
        settingkeys::windowMaximized.write(settings, isMaximized());
    }
    event->accept();
}

} // namespace vexalo
