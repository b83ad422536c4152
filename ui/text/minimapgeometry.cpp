/*
 * Turns line colours and line positions into the bars of the mini map, and clicks on the map back
 * into document positions. Scaled bars use document pixels, while the uniform case works from the
 * line count alone.
 */
#include "ui/text/minimapgeometry.h"

#include "ui/theme/theme.h"

#include <algorithm>
#include <cmath>

namespace vexalo {

MiniMapHue miniMapHue(const QColor& lineColor)
{
    const int hue = lineColor.hue();  // -1 for grey
    if (hue < 30 || hue > 330)
        return MiniMapHue::Removed;
    if (hue < 70)
        return MiniMapHue::Own;
    if (hue < 170)
        return MiniMapHue::Added;
    if (hue < 220)
        return MiniMapHue::Ignorable;
    return MiniMapHue::Own;
}

QColor miniMapBarColor(const QColor& lineColor)
{
    switch (miniMapHue(lineColor)) {
    case MiniMapHue::Removed:
        return miniMapRemovedColor();
    case MiniMapHue::Added:
        return miniMapAddedColor();
    case MiniMapHue::Ignorable:
        return miniMapIgnorableColor();
    case MiniMapHue::Own:
        break;
    }
    return lineColor;
}

QRect miniMapBar(qreal top, qreal height, qreal scale, int width)
{
    const int y = int(top * scale);
    // The height is the difference of two truncated edges, so neighbouring bars meet without gaps;
    // at least 1 px keeps short lines visible.
    return QRect(2, y, width - 4, std::max(int((top + height) * scale) - y, 1));
}

int miniMapSilhouetteWidth(int length, int mapWidth)
{
    const int w = 6 + int(std::floor(1.6 * length));
    return std::max(std::min(w, mapWidth - 6), 6);
}

qreal miniMapDocumentY(int y, int mapHeight, qreal total, qreal docHeight)
{
    // The last pixel row of the map stands for the end of the document.
    const qreal docY = qreal(y) / std::max(mapHeight - 1, 1) * total;
    return std::max<qreal>(std::min(docY, docHeight - 1), 0);
}

int miniMapUniformLine(int y, int mapHeight, int count)
{
    if (count <= 0)
        return -1;
    // With y 50, mapHeight 101 and 3000 lines this gives 1500; 64 bits keep the product from
    // overflowing.
    const qint64 line = qint64(std::max(y, 0)) * count / std::max(mapHeight - 1, 1);
    return int(std::min<qint64>(line, count - 1));
}

} // namespace vexalo
