#pragma once

#include "ui/patch/diffviewpatch.h"

#include <QString>
#include <QVector>
#include <QWidget>

#include <memory>

class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTemporaryDir;
class QVBoxLayout;

namespace vexalo {

class TextCompareWidget;
class ZoomPlainTextEdit;

// The patch viewer: the files a unified diff touches in a list; the chosen one as the coloured diff
// text, or, when its working-copy file is found and the patch fits it line for line, as the rebuilt
// other version (left, a temporary file) beside the working copy (right, saved in place) in an
// embedded text page.
class DiffViewWidget : public QWidget {
    Q_OBJECT
public:
    DiffViewWidget(const QString& patchPath, const QString& workingCopyDir, QWidget* parent);
    ~DiffViewWidget() override;

    QString patchPath() const { return m_patchPath; }
    bool hasUnsavedChanges() const;
    void nextDiff();
    void prevDiff();
    bool promptSaveChanges(QWidget* parent);

    // What the main window and tests reach.
    QString workingCopyDir() const { return m_workingCopyDir; }
    QString parseError() const { return m_parseError; }
    const QVector<DiffViewFile>& files() const { return m_files; }
    int currentFile() const { return m_currentFile; }
    QLabel* headerLabel() const { return m_headerLabel; }
    QListWidget* fileList() const { return m_fileList; }
    ZoomPlainTextEdit* rawView() const { return m_rawView; }
    QStackedWidget* pages() const { return m_pages; }
    QWidget* rawPage() const { return m_rawPage; }
    QWidget* comparePage() const { return m_comparePage; }
    QLabel* infoLabel() const { return m_infoLabel; }
    TextCompareWidget* compare() const { return m_compare; }
    // The six buttons in their row order: previous, next, take history, copy to left, take all, save.
    const QVector<QPushButton*>& buttons() const { return m_buttons; }

private:
    void setupUI();
    void populateFileList();
    void showFile(int row);
    // The side-by-side form of file; false with a notice (maybe empty) when only the raw form fits.
    bool tryShowSideBySide(const DiffViewFile& file, QString* notice);
    void showRaw(const DiffViewFile& file, const QString& notice);
    // Before the working copy of a deleted file is saved: the folders it lay in.
    void restoreWorkingCopyFolder();
    void setInfo(const QString& text);
    void removeCompare();
    void updateButtons();

    QString m_patchPath;
    QString m_workingCopyDir;
    QString m_parseError;
    QVector<DiffViewFile> m_files;
    std::unique_ptr<QTemporaryDir> m_historyDir;  // invalid (null) when no private folder could be made
    int m_currentFile = -1;

    QLabel* m_headerLabel = nullptr;
    QListWidget* m_fileList = nullptr;
    ZoomPlainTextEdit* m_rawView = nullptr;
    QStackedWidget* m_pages = nullptr;
    QWidget* m_rawPage = nullptr;
    QWidget* m_comparePage = nullptr;
    QVBoxLayout* m_compareLayout = nullptr;
    QLabel* m_infoLabel = nullptr;
    TextCompareWidget* m_compare = nullptr;  // owned, through comparePage
    QVector<QPushButton*> m_buttons;
};

} // namespace vexalo
