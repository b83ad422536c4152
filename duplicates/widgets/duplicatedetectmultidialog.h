#pragma once

#include "core/types/cancelflag.h"
#include "duplicates/records.h"
#include "duplicates/stoptoken.h"

#include <QDialog>
#include <QFutureWatcher>
#include <QPointer>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace vexalo::dupdetect {

class DuplicateFileListPanel;
class DuplicateImageResultViewer;
class DuplicateTextResultViewer;

// The multi-file check for similar texts and images: three file lists (exclusions, left, right),
// the sampling parameters (kept in the settings), a run in the thread pool, links that open the
// results in their viewers, and the lists saved to and read from .dupcfg files. Closing only hides
// it: lists, parameters and the last result stay.
class DuplicateDetectMultiDialog : public QDialog {
    Q_OBJECT
public:
    // What a run calls on a pool thread, with detectDuplicates's arguments.
    using Engine = std::function<DuplicateResult(const DuplicateDetectFilesConfig& config, int precision,
                                                 int interpolation, int hashKind, int thresholdPercent,
                                                 int textMinLen, const StopToken& stop)>;

    explicit DuplicateDetectMultiDialog(QWidget* parent = nullptr);
    // Saves the settings and asks a running task to stop; its result is dropped.
    ~DuplicateDetectMultiDialog() override;

    // For tests: the engine of the runs started from now on (detectDuplicates by default).
    void setEngineForTest(Engine engine);

protected:
    // Escape and the close button (QDialog closes through reject): the inputs are saved.
    void reject() override;

private:
    // The edits that parse and the combo indexes into the parameters, then saved.
    void keepInputs();
    void buildUi();
    void loadSettings();
    void saveSettings();
    bool validateInputs();
    bool confirmOrWarn(bool condition, const QString& text);
    DuplicateDetectFilesConfig gatherConfig() const;
    void applyConfig(const DuplicateDetectFilesConfig& config);

    void openConfig();
    void saveConfigAs();
    void startDetect();
    void onDetectFinished();
    void showTextResults();
    void showImageResults();

    DuplicateFileListPanel* m_exclusions = nullptr;
    DuplicateFileListPanel* m_left = nullptr;
    DuplicateFileListPanel* m_right = nullptr;
    QLineEdit* m_minLengthEdit = nullptr;
    QLineEdit* m_thresholdEdit = nullptr;
    QLineEdit* m_precisionEdit = nullptr;
    QComboBox* m_interpolationCombo = nullptr;
    QComboBox* m_hashCombo = nullptr;
    QPushButton* m_runButton = nullptr;
    QLabel* m_textLink = nullptr;
    QLabel* m_imageLink = nullptr;
    QLabel* m_status = nullptr;
    QProgressBar* m_busyBar = nullptr;

    int m_precision = 20;
    int m_threshold = 85;
    int m_textMinLen = 16;
    int m_hashEnum = 0;
    int m_interpolationMode = 0;
    DuplicateResult m_lastResult;

    QFutureWatcher<DuplicateResult>* m_watcher = nullptr;
    CancelFlag m_stop;
    Engine m_engine;
    QPointer<DuplicateTextResultViewer> m_textViewer;
    QPointer<DuplicateImageResultViewer> m_imageViewer;
};

} // namespace vexalo::dupdetect
