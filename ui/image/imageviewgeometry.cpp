/*
 * Computes where the images are drawn from the view size, the mode, one zoom and one pan.
 * Positions are not stored: origin() derives them from the pane's centre, the pan and the scaled
 * size, so zoomAt, fit and zoomToRegion only have to set zoom and pan. Both panes share these two
 * values and therefore move together.
 */
#include "ui/image/imageviewgeometry.h"

#include <algorithm>

namespace vexalo {

QSize ImageViewGeometry::canvasSize() const
{
    return QSize(std::max(leftSize.width(), rightSize.width()), std::max(leftSize.height(), rightSize.height()));
}

QRectF ImageViewGeometry::pane(int side) const
{
    if (mode == ImageViewMode::Difference || side < 0)
        return QRectF(0, 0, viewWidth, viewHeight);
    const double half = viewWidth * 0.5;
    return QRectF(side == 0 ? 0.0 : half, 0, half, viewHeight);
}

QSizeF ImageViewGeometry::scaledSize(int side) const
{
    QSize size;
    if (mode == ImageViewMode::Difference || side < 0)
        size = canvasSize();
    else
        size = side == 0 ? leftSize : rightSize;
    return QSizeF(size) * zoom;
}

QPointF ImageViewGeometry::origin(int side) const
{
    const QSizeF scaled = scaledSize(side);
    // A 100 pixel wide image at zoom 2 in a pane 400 wide, without pan, starts at 200 - 100 = 100.
    return pane(side).center() + pan - QPointF(scaled.width() / 2, scaled.height() / 2);
}

int ImageViewGeometry::sideAt(const QPoint& point) const
{
    if (mode == ImageViewMode::Difference)
        return -1;
    return point.x() >= viewWidth / 2 ? 1 : 0;
}

double ImageViewGeometry::clampZoom(double value)
{
    return std::max(kMinImageZoom, std::min(kMaxImageZoom, value));
}

void ImageViewGeometry::zoomAt(double newZoom, const QPointF& anchor, int side)
{
    const double oldZoom = zoom;
    const QPointF oldOrigin = origin(side);
    zoom = clampZoom(newZoom);
    // Scales the distance from anchor to origin by the zoom really applied after clamping. With
    // the anchor at 300 and the origin at 100, going from zoom 1 to 2 gives 300 - 200 * 2 = -100,
    // and image point 200 stays at 300.
    const QPointF newOrigin = anchor - (anchor - oldOrigin) * (zoom / oldZoom);
    const QSizeF scaled = scaledSize(side);
    // Solves origin() for pan; the scaled size must be read after zoom is set.
    pan = newOrigin - (pane(side).center() - QPointF(scaled.width() / 2, scaled.height() / 2));
}

bool ImageViewGeometry::fit()
{
    const double availableWidth = mode == ImageViewMode::Difference ? viewWidth : viewWidth * 0.5;
    const double availableHeight = viewHeight;
    if (availableWidth <= 0 || availableHeight <= 0)
        return false;
    const QSize content = canvasSize();
    if (content.width() <= 0 || content.height() <= 0)
        return false;
    // The smaller ratio makes both sides fit. A view with less than 16 pixels to offer gives a
    // negative ratio, which the clamp turns into kMinImageZoom.
    zoom = clampZoom(std::min((availableWidth - 16) / content.width(), (availableHeight - 16) / content.height()));
    pan = QPointF(0, 0);
    return true;
}

bool ImageViewGeometry::zoomToRegion(const QRect& region)
{
    if (region.isEmpty())
        return false;
    const QSize content = canvasSize();
    if (content.isEmpty())
        return false;
    const int largest = std::max(region.width(), region.height());
    // Aims at 64 screen pixels but stops at zoom 16: 8 image pixels at zoom 1 go to zoom 8, while
    // 2 go to 16 rather than 32.
    if (largest > 0 && largest * zoom < 32)
        zoom = std::max(kMinImageZoom, std::min(16.0, 64.0 / largest));
    const QPoint centre = region.center();
    pan = QPointF((content.width() * 0.5 - centre.x()) * zoom, (content.height() * 0.5 - centre.y()) * zoom);
    return true;
}

} // namespace vexalo
