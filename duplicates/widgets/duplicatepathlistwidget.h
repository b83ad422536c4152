#pragma once

#include <QListWidget>
#include <QStringList>

namespace vexalo::dupdetect {

// The list of a file list panel: one path per entry. Local files and folders dropped on it are
// handed on as pathsDropped.
class DuplicatePathListWidget : public QListWidget {
    Q_OBJECT
public:
    explicit DuplicatePathListWidget(QWidget* parent = nullptr);

signals:
    void pathsDropped(QStringList paths);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

} // namespace vexalo::dupdetect
