#pragma once

#include <QStringList>
#include <QWidget>

class QLabel;
class QListWidgetItem;
class QToolBar;

namespace vexalo::dupdetect {

class DuplicatePathListWidget;

// A titled list of paths with a toolbar (add folder, add files, remove, clear, copy, cut, paste)
// that takes files and folders dropped on it. It holds the paths as given and does not look into
// the files; only adding by the choosers and by drops keeps files of a usable kind alone.
class DuplicateFileListPanel : public QWidget {
    Q_OBJECT
public:
    explicit DuplicateFileListPanel(const QString& title, QWidget* parent = nullptr);

    // The entries, top to bottom.
    QStringList paths() const;
    // Replaces the entries with paths as they are.
    void setPaths(const QStringList& paths);
    // Appends the usable files among paths and those below the folders among them.
    void addPaths(const QStringList& paths);

signals:
    // After the entries changed through the panel.
    void listChanged();

public slots:
    // The toolbar's commands.
    void addFolder();
    void addFiles();
    void removeSelected();
    void clearAll();
    void copySelected();
    void cutSelected();
    void pasteFromClipboard();
    void updateTitle();
    // Double click on an entry: opens it with the desktop when it is an existing file of a usable
    // kind, else does nothing.
    void openItem(QListWidgetItem* item);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void appendEntries(const QStringList& paths);
    void takeSelectedRows();
    QList<int> selectedRows() const;

    QString m_title;
    QLabel* m_titleLabel = nullptr;
    QToolBar* m_toolBar = nullptr;
    DuplicatePathListWidget* m_list = nullptr;
};

} // namespace vexalo::dupdetect
