#pragma once

#include <QString>

namespace vexalo {

// What a window offers the pages inside it for opening a pair of files as a comparison of its
// own (the main window dispatches by file kind). A page finds it by casting its window.
class PairOpener {
public:
    virtual ~PairOpener() = default;
    virtual void openPaths(const QString& left, const QString& right, bool forceNew) = 0;
};

} // namespace vexalo
