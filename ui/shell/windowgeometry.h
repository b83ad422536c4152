#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QVector>

namespace vexalo {

// Where a restored window goes when its geometry lies on no present screen.
struct WindowPlacement {
    bool resized = false;  // back to the default size
    bool moved = false;    // centred on the primary screen
    QPoint topLeft;
};

// window: the restored frame geometry; screens: the available geometry of every screen; primary:
// the primary screen's (null when there is none).
WindowPlacement placeWindow(const QRect& window, const QSize& defaultSize, const QVector<QRect>& screens,
                            const QRect& primary);

} // namespace vexalo
