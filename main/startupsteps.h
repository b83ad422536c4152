#pragma once

#include <QIcon>

namespace vexalo {

// The window icon from the resources: the PNG renderings of every size present, read when the icon is
// first drawn; else the .ico, else the SVG.
QIcon loadWindowIcon();

// The first of "Segoe UI", "Microsoft YaHei UI", "PingFang SC" and "Arial" that is installed becomes the
// application font's family; its size is kept. Returns the family chosen, empty when none is installed.
QString applyApplicationFont();

} // namespace vexalo
