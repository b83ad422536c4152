#pragma once

#include "core/types/cancelflag.h"
#include "duplicates/records.h"
#include "duplicates/stoptoken.h"

#include <QDialog>
#include <QFutureWatcher>
#include <QVector>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QStackedWidget;

namespace vexalo::dupdetect {

class DuplicateImagePairPreview;

// Finds similar images in one folder tree: the folder (chosen or dropped), the sampling
// parameters, a scan in the thread pool, the pairs found by similarity and the selected pair side
// by side. Closing only hides it; it keeps no settings.
class SimilarImagesDialog : public QDialog {
    Q_OBJECT
public:
    // The value of one scan.
    struct FolderResult {
        bool ok = false;
        int validImageCount = 0;
        QVector<DuplicateImagePair> pairs;  // highest similarity first
    };
    // What a scan calls on a pool thread, with findSimilarImagesInFolder's arguments.
    using Engine = std::function<bool(const QString& folder, int* validImageCount, int precision, int interpolation,
                                      int hashKind, int thresholdPercent, QVector<DuplicateImagePair>* out,
                                      const StopToken& stop)>;

    explicit SimilarImagesDialog(QWidget* parent = nullptr);
    // Asks a running scan to stop; its result is dropped.
    ~SimilarImagesDialog() override;

    // For tests: the engine of the scans started from now on (findSimilarImagesInFolder by default).
    void setEngineForTest(Engine engine);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildUi();
    void chooseFolder();
    void startScan();
    void onScanFinished();
    void showCurrentPair();
    bool warnUnless(bool condition, const QString& text);
    void setCurrentFolder(const QString& folder);

    QString m_currentFolder;
    QLineEdit* m_folderEdit = nullptr;
    QLabel* m_countLabel = nullptr;
    QLineEdit* m_precisionEdit = nullptr;
    QComboBox* m_interpolationCombo = nullptr;
    QComboBox* m_hashCombo = nullptr;
    QLineEdit* m_thresholdEdit = nullptr;
    QPushButton* m_runButton = nullptr;
    QListWidget* m_resultList = nullptr;
    DuplicateImagePairPreview* m_preview = nullptr;
    QLabel* m_emptyPage = nullptr;
    QWidget* m_previewPage = nullptr;
    QStackedWidget* m_pages = nullptr;
    QLabel* m_status = nullptr;
    QProgressBar* m_busyBar = nullptr;
    QVector<DuplicateImagePair> m_pairs;

    QFutureWatcher<FolderResult>* m_watcher = nullptr;
    CancelFlag m_stop;
    Engine m_engine;
};

} // namespace vexalo::dupdetect
