#pragma once

#include "ui/folder/pairopener.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>

class QAction;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QTabWidget;
class QTimer;
class QToolBar;
class QToolButton;

namespace vexalo::dupdetect {
class DuplicateDetectMultiDialog;
class SimilarImagesDialog;
} // namespace vexalo::dupdetect

namespace vexalo {

class TextCompareWidget;
class WelcomeWidget;

// The program's one top-level window: the welcome page as tab 0 and every comparison as a page of
// its tab widget, with the menus, the toolbar, the status bar, full screen and the drop target.
// The members are protected so that tests (which derive from the window) can read its state.
class MainWindow : public QMainWindow, public PairOpener {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Openers of comparison pages, called by the start-up, the menus, the pages and the drops.
    // Virtual: the start-up tests record the calls instead.
    void openPaths(const QString& left, const QString& right, bool forceNew = false) override;
    virtual void openTextCompare(const QString& left, const QString& right, bool hexMode = false,
                                 bool forceNew = false);
    virtual void openFolderCompare(const QString& left, const QString& right, bool forceNew = false);
    virtual void openImageCompare(const QString& left, const QString& right, bool forceNew = false);
    virtual void openTableCompare(const QString& left, const QString& right, bool forceNew = false);
    virtual void openFolderSync(const QString& left, const QString& right);
    virtual void openMergeView(const QString& base, const QString& mine, const QString& theirs,
                               const QString& merged);
    virtual void openDiffView(const QString& diffPath, const QString& patchpath);

    // Index of an open folder, text, image or table tab showing this pair, or -1.
    int findOpenTab(const QString& left, const QString& right);
    // Adds a page with its own close button; returns the new index (the caller makes it current).
    int addComparisonTab(QWidget* page, const QString& title);
    // The paths of a drop, handled after the drop has returned.
    void handleDroppedPaths(const QStringList& paths);
    QString textTabTitle(TextCompareWidget* page);
    void updateWindowTitle();

    // Full screen: only the comparison stays.
    void toggleFullScreen(bool on);

    // One timestamped line in the event log.
    void appendEventLog(const QString& message);
    void openHelp();
    void openWebSite();

    // Recent sessions, session files and reopening.
    void addRecentSession(const QString& left, const QString& right, const QString& type);
    void reloadRecentSessions();
    void reopenRecentSession(const QString& left, const QString& right, const QString& type, bool forceNew);

    // Enabling and checking the controls for the current tab; settings applied to every tab.
    void updateActions();
    void applySettingsToTabs();
    void setThemeModeFromMenu(int mode);
    void applyWhitespaceOptions();
    // Text tabs of files under folder, after a patch was applied to it: reloaded, or asked first
    // when they hold unsaved edits.
    void reloadTabsUnder(const QString& folder);

    // Explorer context-menu registration and the Tortoise viewer takeover.
    void registerShellExtension();
    void unregisterShellExtension();
    void integrateTortoise();
    void restoreTortoise();

public slots:
    void onNewFolderCompare();
    void onNewTextCompare();
    void onNewImageCompare();
    void onNewTableCompare();
    void onNewDocumentCompare();
    void onNewFolderSync();
    void onOpenFiles();
    void onOpenSession();
    void onSaveSession();
    void onExportReport();
    void onExportPatch();
    void onApplyPatch();
    void onSettings();
    void onAbout();
    void onCheckUpdates();
    void onExit();
    void onUndo();
    void onRedo();
    void onFind();
    void onReplace();
    void onRefresh();
    void onNextDiff();
    void onPrevDiff();
    void onTabCloseRequested(int index);
    void onTabChanged(int index);
    void onTextAlgorithmChanged(int idx);
    void onTextIgnoreChanged();
    void onReloadTextCompare();
    void onSaveLeftText();
    void onSaveRightText();
    void onWordCompare();
    void onShowSessionManager();
    void onShowLog();
    void onSnapshotCurrent();
    void onVersionCompare();
    void onShowDuplicateDetectMulti();
    void onShowSimilarImagesDetect();
    void onToggleWelcome();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;

    // Construction steps, in this order.
    void setupTabs();
    void setupMenus();
    void setupToolBar();
    void setupStatusBar();
    // Moves the toolbar items that do not fit into the overflow menu.
    void relayoutToolbarOverflow();

    // The window shortcuts' commands on the current tab.
    void copyToRight();
    void copyToLeft();
    void moveToRight();
    void moveToLeft();

    // Menu commands without a slot of their own, and the keys of the difference steps.
    void onOpenPatchFile();
    void onToggleBookmark();
    void onNextBookmark();
    void onPrevBookmark();
    void onClearBookmarks();
    void onShowFileInfo();
    void onToggleMaximized();
    void onViewOptionToggled(QAction* control, bool on);
    void updateNavigationShortcuts();

private:
    void closeCurrentTab();
    // While full screen: only the current text tab shows its full-screen look.
    void moveFullScreenModeToCurrentTab();
    // Retitles a page's tab (and the window, when it is current) after its paths or edits changed.
    void retitlePage(QWidget* page);
    // A page replaced from inside by a comparison of the other kind (already opened).
    void removeReplacedPage(QWidget* page, int index);
    // Makes the tab already showing this pair current, with the status text; false when none does.
    bool switchToOpenTab(const QString& left, const QString& right);
    // The half-open tab: opened from one dropped path, and filled by the next.
    void startPendingTab(const QString& path, bool isDir);
    void fillPendingTab(const QString& path);
    // An image or table page: its tab (title pattern), status text, recent session and log line.
    void showPairPage(QWidget* page, const QString& left, const QString& right, const QString& type,
                      const QStringList& patterns);

protected:
    QTabWidget* tabWidget = nullptr;
    WelcomeWidget* welcomePage = nullptr;
    QLabel* statusLabel = nullptr;
    QToolBar* mainToolBar = nullptr;
    QAction* actLineNumbers = nullptr;
    QAction* actWordWrap = nullptr;
    QAction* actMiniMap = nullptr;
    QAction* actSyntaxHighlight = nullptr;
    QAction* actSideBySide = nullptr;
    QAction* actTopBottom = nullptr;
    QAction* actIgnoreWhitespace = nullptr;
    QAction* actShowSpaces = nullptr;
    QAction* actShowTabs = nullptr;
    QAction* actShowCr = nullptr;
    QAction* actShowLf = nullptr;
    QAction* actColumnRuler = nullptr;
    QAction* actShowToolBar = nullptr;
    QAction* actFullScreen = nullptr;
    bool fsWasMaximized = false;
    bool fsMenuBarVisible = true;
    bool fsToolBarVisible = true;
    bool fsStatusBarVisible = true;
    QActionGroup* themeGroup = nullptr;
    QComboBox* algorithmCombo = nullptr;
    QCheckBox* ignoreWhitespaceBox = nullptr;
    QCheckBox* ignoreLineEndingsBox = nullptr;
    QCheckBox* syntaxHighlightBox = nullptr;
    QAction* actReload = nullptr;
    QAction* actSaveLeft = nullptr;
    QAction* actSaveRight = nullptr;
    QAction* actWordCompare = nullptr;
    QAction* actPrevDiff = nullptr;
    QAction* actNextDiff = nullptr;
    QAction* algorithmLabelAction = nullptr;
    QAction* algorithmComboAction = nullptr;
    QAction* ignoreWhitespaceAction = nullptr;
    QAction* ignoreLineEndingsAction = nullptr;
    QAction* syntaxHighlightAction = nullptr;
    QToolButton* overflowButton = nullptr;
    QMenu* overflowMenu = nullptr;
    QTimer* relayoutTimer = nullptr;
    QList<QAction*> toolbarActions;
    QList<QAction*> overflowActions;
    QList<QAction*> hiddenWidgetActions;
    QStringList eventLog;
    QStringList recentFolders;
    QStringList recentFiles;
    QPointer<dupdetect::DuplicateDetectMultiDialog> duplicateDialog;
    QPointer<dupdetect::SimilarImagesDialog> similarImagesDialog;
    QPointer<QWidget> pendingTab;
    QString pendingLeftPath;
    bool pendingIsDir = false;
};

} // namespace vexalo
