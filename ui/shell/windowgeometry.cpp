/*
 * Leaves a restored window alone while it overlaps a screen; otherwise asks for the default size,
 * centred on the primary screen if there is one.
 */
#include "ui/shell/windowgeometry.h"

namespace vexalo {

WindowPlacement placeWindow(const QRect& window, const QSize& defaultSize, const QVector<QRect>& screens,
                            const QRect& primary)
{
    WindowPlacement placement;
    if (screens.isEmpty())  // nothing to place it on: keep what was restored
        return placement;
    for (const QRect& screen : screens) {
        if (screen.intersects(window))
            return placement;
    }
    placement.resized = true;
    if (!primary.isNull()) {
        placement.moved = true;
        // An 800x600 default on a 1920x1080 primary at 0,0 lands at 560,240.
        QRect centred(QPoint(0, 0), defaultSize);
        centred.moveCenter(primary.center());
        placement.topLeft = centred.topLeft();
    }
    return placement;
}

} // namespace vexalo
