#pragma once

#include <QPoint>
#include <QSize>

namespace vexalo {

// Where the full-screen navigation bar goes in the page: centred, 28 px above the bottom, and
// above the context panel when that is shown.
QPoint navBarPosition(const QSize& page, const QSize& bar, int panelHeight);
// Whether a mouse position (page coordinates) lies in the lowest fifth of the page.
bool inNavBarZone(int y, int pageHeight);

} // namespace vexalo
