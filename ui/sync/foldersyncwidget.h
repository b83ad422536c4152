#pragma once

#include "core/foldercompare/foldercompareengine.h"
#include "core/sync/foldersyncengine.h"
#include "core/types/compareresult.h"
#include "ui/folder/foldercomparemodel.h"

#include <QElapsedTimer>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <atomic>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QTreeView;

namespace vexalo {

// The page that brings two folders into line: it scans them into a tree and runs one of five
// synchronisations over the whole tree or the selected rows. Scans and runs are pool tasks that
// hold what they use, so the page may close while one is under way.
class FolderSyncWidget : public QWidget {
    Q_OBJECT
public:
    FolderSyncWidget(const QString& leftDir, const QString& rightDir, QWidget* parent = nullptr);
    ~FolderSyncWidget() override;

public slots:
    void onScanFinished(vexalo::CompareResult result);
    void onProgress(int current, int total, QString message);
    void onExpandAll();
    void onCollapseAll();
    void onSelectDifferences();
    void onUpdateBoth();
    void onUpdateLeft();
    void onUpdateRight();
    void onMirrorLeft();
    void onMirrorRight();
    void onStop();
    void onContextMenu(QPoint pos);

private:
    void startScan();
    void scanRoots(const QString& left, const QString& right);
    void runSync(int mode, int direction);
    void updateSummary();
    void setBusy(bool busy);
    void applyFontSettings();
    void buildUi();
    void browse(QLineEdit* edit, const QString& title);
    QStringList selectedPaths() const;
    void showStatus(const QString& text);
    void cancelScan();

    QString leftDirectory;
    QString rightDirectory;
    FolderCompareEngine scanEngine;
    FolderCompareModel model;
    QTreeView* tree = nullptr;
    QLineEdit* leftEdit = nullptr;
    QLineEdit* rightEdit = nullptr;
    QPushButton* leftBrowseButton = nullptr;
    QPushButton* rightBrowseButton = nullptr;
    QPushButton* expandButton = nullptr;
    QPushButton* collapseButton = nullptr;
    QPushButton* selectDiffButton = nullptr;
    QPushButton* updateBothButton = nullptr;
    QPushButton* updateLeftButton = nullptr;
    QPushButton* updateRightButton = nullptr;
    QPushButton* mirrorLeftButton = nullptr;
    QPushButton* mirrorRightButton = nullptr;
    QPushButton* stopButton = nullptr;
    QPushButton* scanButton = nullptr;
    QLabel* statusLabel = nullptr;
    QLabel* summaryLabel = nullptr;
    std::weak_ptr<FolderSyncEngine> runningEngine;  // only to request a stop
    std::shared_ptr<std::atomic<bool>> runStop;     // the running task's stop token
    bool running = false;
    bool scanning = false;
    int plannedCount = 0;
    int scanGeneration = 0;

    // The status label follows progress at most about 20 times a second.
    QTimer* statusTimer = nullptr;
    QElapsedTimer statusClock;
    QString pendingStatus;
};

} // namespace vexalo
