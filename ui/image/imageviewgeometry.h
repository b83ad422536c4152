#pragma once

// Where the images of the comparison canvas sit: panes, origins, the zoom anchored at a point, the
// fit and the zoom onto a region. Pure value arithmetic in the view's coordinates.

#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>

namespace vexalo {

enum class ImageViewMode : int { SideBySide = 0, Difference = 1 };

constexpr double kMinImageZoom = 0.02;
constexpr double kMaxImageZoom = 32.0;

struct ImageViewGeometry {
    int viewWidth = 0;
    int viewHeight = 0;
    ImageViewMode mode = ImageViewMode::SideBySide;
    QSize leftSize;    // (0, 0) for a missing image
    QSize rightSize;
    double zoom = 1.0;
    QPointF pan;       // shift of every image from the centre of its pane, screen pixels

    bool hasImage() const { return !leftSize.isEmpty() || !rightSize.isEmpty(); }
    // Larger width and larger height of the two images.
    QSize canvasSize() const;
    // Side 0 or 1 in side-by-side mode; the whole view in difference mode and for side -1.
    QRectF pane(int side) const;
    QSizeF scaledSize(int side) const;
    QPointF origin(int side) const;
    QRectF imageRect(int side) const { return QRectF(origin(side), scaledSize(side)); }
    // -1 in difference mode, else 1 from half the width (integer division) on, 0 before.
    int sideAt(const QPoint& point) const;

    static double clampZoom(double zoom);
    // Zoom to newZoom keeping the image point under anchor (on side) where it is.
    void zoomAt(double newZoom, const QPointF& anchor, int side);
    // The zoom that shows the content with 8 pixels to spare; false (nothing changed) when the
    // view or the content has no area.
    bool fit();
    // Zooms in onto a region shown smaller than 32 screen pixels and centres it; false for an
    // empty region or content.
    bool zoomToRegion(const QRect& region);
};

} // namespace vexalo
