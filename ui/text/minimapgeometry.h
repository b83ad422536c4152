#pragma once

#include <QColor>
#include <QRect>

namespace vexalo {

// How a line colour shows on the mini map, by its hue: reds as removed, greens as added, cyans
// as ignorable, the rest (yellows, blues, violets) in the line colour itself.
enum class MiniMapHue { Removed, Own, Added, Ignorable };

MiniMapHue miniMapHue(const QColor& lineColor);
// The bar colour of a line colour, from the theme's mini-map colours.
QColor miniMapBarColor(const QColor& lineColor);

// Above this many lines the map draws every line with the same height and no silhouettes.
constexpr int kMiniMapUniformLimit = 2000;

// The bar of a line whose top and height are in document pixels, on a map of the given width.
QRect miniMapBar(qreal top, qreal height, qreal scale, int width);
// Width of the silhouette bar of a line of the given length.
int miniMapSilhouetteWidth(int length, int mapWidth);

// Document y of a click at y on a map of mapHeight that shows `total` pixels of a document
// `docHeight` high: limited to the document. The map's last pixel row reaches the end, so a click
// at the bottom always goes to the last line.
qreal miniMapDocumentY(int y, int mapHeight, qreal total, qreal docHeight);
// The line of a click at y when every one of `count` lines has the same height on the map.
int miniMapUniformLine(int y, int mapHeight, int count);

} // namespace vexalo
