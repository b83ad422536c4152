#pragma once

#include "core/foldercompare/foldercompareengine.h"
#include "ui/folder/backgroundcomparejob.h"
#include "ui/folder/copyjob.h"
#include "ui/folder/foldercomparemodel.h"
#include "ui/folder/folderrequest.h"
#include "ui/folder/folderselection.h"

#include <QElapsedTimer>
#include <QModelIndex>
#include <QSet>
#include <QSharedPointer>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class QTreeView;
class QVBoxLayout;

namespace vexalo {

// The page of one folder comparison: the two roots, the tree of compared entries and the controls
// that list, compare and filter it. Background work holds copies of what it reads; a result that
// comes back for other roots, or after the page is gone, is dropped.
class FolderCompareWidget : public QWidget {
    Q_OBJECT
public:
    FolderCompareWidget(const QString& leftDir, const QString& rightDir, QWidget* parent = nullptr);
    ~FolderCompareWidget() override;

    // The current roots, as last applied from the path bar or by setRightPath; empty when unset.
    QString leftPath;
    QString rightPath;

    // The tree of the last listing or comparison.
    const CompareResult& result() const { return model.result(); }
    // The request the shown tree was made by (roots, sources, criterion, filter).
    const FolderRequest& shownRequest() const { return m_shown; }
    bool isBusy() const { return busy; }
    bool isBackgroundRunning() const { return backgroundRunning; }

    // Time one drain tick may spend grafting background results (at least one is grafted).
    static constexpr int kDrainBudgetMs = 8;
    static constexpr int kDrainIntervalMs = 60;
    static constexpr int kSummaryIntervalMs = 250;

    static bool isIgnoredDirName(const QString& name);
    bool isBuildOutputDir(const CompareResult& dir) const;

    // The expansion, selection, current row and scroll position, kept by node key for the next
    // full comparison (restoreViewPending).
    void saveViewState();
    // A full comparison after a file command: the view state saved first and restored on the
    // result. Nothing happens while a request runs.
    void recompareKeepingView();

    void setRightPath(const QString& dir);
    void startListing();
    void startCompare();
    void applySettings();
    void focusSearch();
    void onLeftToRightMove();
    void onRightToLeftMove();
    void exportPatchToFile();
    void applyPatchFromFile();
    void goNextDiff();
    void goPrevDiff();
    void refreshCompare();

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void compareFinished();
    void pathsChanged();
    void requestTextCompare(QString left, QString right);
    // A patch was applied to the files of targetDir (any folder, not only one of the tab's).
    void patchApplied(QString targetDir);

public slots:
    void onCompareFinished(vexalo::CompareResult result);
    void onProgress(int current, int total, QString message);
    void onCopyTick();
    void onDoubleClicked(const QModelIndex& index);
    void openCompareForRow(const QModelIndex& index, bool forceNew);
    void onFilterChanged(int idx);
    void onLeftToRightCopy();
    void onRightToLeftCopy();
    void onDeleteLeft();
    void onDeleteRight();
    void onOpenLeft();
    void onOpenRight();
    void openContainingFolder();
    void copySelectedPath();
    void onOpenCompare();
    void onSwapSides();
    void onStartCompareSelected();
    void navigateSearch(bool forward);
    void navigateDiff(bool forward);
    void collectVisibleRows(const QModelIndex& parent, QVector<QModelIndex>& out);
    void searchFromSelection();
    void onSearchTextChanged();
    void collectSearchMatches(const QModelIndex& parent, const QString& needle, QVector<QModelIndex>& out);
    void onSelectAll();
    void onRename();
    void onRenameLeft();
    void onRenameRight();
    void onDeleteBoth();
    void drainBackgroundResults();

private:
    enum class Pending { None, Listing, Compare };

    void buildUi();
    void buildPathBar(QVBoxLayout* layout);
    void buildToolBar(QVBoxLayout* layout);
    void buildTree(QVBoxLayout* layout);
    void buildStatusRow(QVBoxLayout* layout);
    void buildShortcuts();
    void showContextMenu(const QPoint& pos);
    void applyPaths();
    void browse(QLineEdit* edit, const QString& title);
    QString browseForPath(const QString& title, const QString& currentText);
    FolderRequest configureEngine();
    bool refuseEmptyRoots();
    bool admitRequest();
    void rootsChanged(Pending next);
    void runPending();
    void onListingFinished(int requestGeneration, FolderRequest request, CompareResult result);
    void onFullComparisonResult(int requestGeneration, FolderRequest request, CompareResult result);
    void onSelectedItemsCompared(int requestGeneration, CompareResult fresh);
    void onFilePairsCompared(int requestGeneration, QVector<FilePairItem> pairs, QVector<DiffStatus> statuses);
    void compareSingleOnOpen(CompareResult* node);
    void onSingleCompared(int requestGeneration, const QString& key, DiffStatus status);
    void compareSelectedItems(const QModelIndexList& rows);
    void compareFileContents(const QModelIndexList& rows);
    void autoExpand(const QModelIndex& parent, int depth, int maxDepth);
    void reapplyExpanded(const QModelIndex& parent);
    void restoreViewState(const QModelIndex& parent);
    void restoreSelection(const QModelIndex& parent);
    void selectRows(const QModelIndex& target);
    void showRow(const QModelIndex& target);
    void startBackgroundCompare();
    void cancelBackgroundCompare();
    bool applyBackgroundResults(int budgetMs);
    void setBusyStatus(const QString& text);
    QSet<QString> selectedKeys() const;
    QVector<QModelIndex> searchMatches(const QString& needle);
    void applyFontSettings();
    void adjustFontSizeByWheel(int step);
    void updateSummary();
    void setBusy(bool on);
    void showBusyBar();
    void hideBarWhenIdle();
    QModelIndexList selectedRows(int column) const;

    // File commands.
    QList<QModelIndex> collectSelectedEntries(bool leftSide) const;
    void copyOrMoveSelected(bool toRight, bool move);
    void deleteSides(bool left, bool right);
    QVector<FileEntry> sideEntries(const QList<QModelIndex>& rows, bool leftSide) const;
    // Removes the entries through the data source of their side; returns how many are still there.
    static int deleteEntries(const QVector<FileEntry>& entries, std::shared_ptr<DataSource> dataSource);
    bool refuseDuringFileJobs(const QString& notice);
    void renameOnSide(bool leftSide);
    void copyFileNames(bool leftSide);
    void copyRelativePaths();
    void copyFullPaths(bool leftSide);
    QVector<const CompareResult*> selectedNodes() const;
    void showNotice(const QString& text);

    FolderCompareEngine engine;
    FolderCompareModel model;
    QTreeView* tree = nullptr;
    QLineEdit* leftEdit = nullptr;
    QLineEdit* rightEdit = nullptr;
    QPushButton* leftBrowseButton = nullptr;
    QPushButton* rightBrowseButton = nullptr;
    QLineEdit* filterEdit = nullptr;
    QComboBox* showCombo = nullptr;
    QLineEdit* searchEdit = nullptr;
    QPushButton* prevMatchButton = nullptr;
    QPushButton* nextMatchButton = nullptr;
    QComboBox* criteriaCombo = nullptr;
    QLabel* statusLabel = nullptr;
    QLabel* summaryLabel = nullptr;
    QProgressBar* progressBar = nullptr;
    QTimer* copyTimer = nullptr;
    QVector<QSharedPointer<CopyJob>> copyJobs;  // this tab's jobs not yet reported, in request order
    QPushButton* copyToRightButton = nullptr;
    QPushButton* copyToLeftButton = nullptr;
    QPushButton* deleteLeftButton = nullptr;
    QPushButton* deleteRightButton = nullptr;
    QPushButton* startButton = nullptr;
    bool hasCompared = false;
    bool busy = false;
    int generation = 0;

    FolderRequest m_shown;            // the request of the tree shown
    Pending m_pending = Pending::None;  // a request for new roots, run once the running one ends
    bool m_progressConnected = false;

    QSharedPointer<BackgroundCompareJob> backgroundJob;
    QTimer* backgroundTimer = nullptr;
    bool backgroundRunning = false;
    QElapsedTimer m_summaryClock;  // since the summary last followed the grafts
    bool m_summaryBehind = false;  // grafts since then
    int backgroundGeneration = 0;

    QSet<QString> savedExpanded;
    QStringList savedSelection;
    QString savedCurrent;
    int savedScroll = 0;
    bool restoreViewPending = false;
};

} // namespace vexalo
