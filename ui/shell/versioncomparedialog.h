#pragma once

#include "ui/shell/vcstools.h"

#include <QDialog>
#include <QFutureWatcher>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace vexalo {

// Asks for a Git repository or SVN working copy and two revisions, exports both into a new
// folder below VcsExportFolders::root() and, on success, is accepted with the two folders in
// leftDir() and rightDir(). Listing the revisions and exporting run off the GUI thread; while an
// export runs, the buttons are off and the dialog cannot be closed.
class VersionCompareDialog : public QDialog {
    Q_OBJECT
public:
    explicit VersionCompareDialog(QWidget* parent = nullptr);
    ~VersionCompareDialog() override;

    QString leftDir() const { return m_leftDir; }
    QString rightDir() const { return m_rightDir; }
    // The export folder holding both (empty before a successful export).
    QString exportFolder() const { return m_exportFolder; }

    bool isExporting() const { return m_exporting; }
    bool isListing() const { return m_pendingListings > 0; }

    // Refills both revision boxes from the repository (the debounce runs this 300 ms after the
    // last change of the repository text or the kind).
    void refreshRevisions();

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    struct ExportStep {
        bool ok = false;
        QString error;
    };
    bool chosenIsGit(const QString& repository) const;
    void compare();
    void applyRevisions(const RevisionList& list);
    void exportNext();
    void exportFinished(bool ok, const QString& error);
    void setBusy(bool busy);

    QLineEdit* m_repositoryEdit = nullptr;
    QComboBox* m_kindBox = nullptr;
    QComboBox* m_leftRevisionBox = nullptr;
    QComboBox* m_rightRevisionBox = nullptr;
    QLabel* m_hintLabel = nullptr;
    QPushButton* m_compareButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_browseButton = nullptr;
    QString m_leftDir;
    QString m_rightDir;

    QTimer* m_refreshTimer = nullptr;
    int m_listGeneration = 0;
    int m_pendingListings = 0;
    QFutureWatcher<ExportStep> m_export;
    bool m_exporting = false;
    QString m_exportFolder;
    QString m_repository;
    bool m_isGit = false;
    QString m_leftRevision;
    QString m_rightRevision;
    int m_exportStage = 0;
};

} // namespace vexalo
