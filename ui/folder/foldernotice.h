#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace vexalo {

// The folder tabs' short notices ("nothing selected", a job's result): a tooltip at the mouse
// over the tab. Tests put a recorder in its place.
class FolderNotice {
public:
    using Sink = std::function<void(QWidget* tab, const QString& text)>;

    static void show(QWidget* tab, const QString& text);
    // Puts sink in force (empty: the tooltip) and returns the one it replaces.
    static Sink install(Sink sink);
};

} // namespace vexalo
