#pragma once

#include <QMainWindow>

class QTabWidget;

namespace vexalo {

// The program's one top-level window: every comparison is a page of its tab widget.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Openers of comparison pages, called by the start-up, the menus and the pages.
    virtual void openPaths(const QString& left, const QString& right, bool forceNew = false);
    virtual void openTextCompare(const QString& left, const QString& right, bool hexMode = false,
                                 bool forceNew = false);
    virtual void openFolderCompare(const QString& left, const QString& right, bool forceNew = false);
    virtual void openFolderSync(const QString& left, const QString& right);
    virtual void openMergeView(const QString& base, const QString& mine, const QString& theirs,
                               const QString& merged);
    virtual void openDiffView(const QString& diffPath, const QString& patchpath);

private:
    QTabWidget* tabWidget = nullptr;
};

} // namespace vexalo
