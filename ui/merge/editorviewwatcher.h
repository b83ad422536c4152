#pragma once

#include <QObject>

class QPlainTextEdit;

namespace vexalo {

// The lines of an editor in view, 0-based and inclusive.
struct VisibleLines {
    int first = 0;
    int last = -1;
};

// Tells when the part of an editor's document in view changes: a scroll, a resize or the editor
// being shown. A child of the editor.
class EditorViewWatcher : public QObject {
    Q_OBJECT

public:
    explicit EditorViewWatcher(QPlainTextEdit* editor);

    // The lines in view, a few more on either side.
    VisibleLines visibleLines() const;

signals:
    void viewChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPlainTextEdit* m_editor;
};

} // namespace vexalo
