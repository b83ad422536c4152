/*
 * Holds the loaded pair, its comparison result and the zoom and pan, and paints them. Data runs
 * from setImages through loadImageFile and computeDiff to findRegions, and the signals raised on
 * the way tell listeners to read the new state back from the getters. Layout arithmetic is left to
 * ImageViewGeometry: a method takes a snapshot with geometry(), changes it and stores zoom and pan
 * again with takeGeometry. While fit mode is on, a resize or mode change fits the images anew;
 * zooming or dragging turns it off.
 */
#include "ui/image/imagecompareview.h"

#include "core/datasource/wholefile.h"
#include "ui/image/diffregions.h"
#include "ui/image/imagediff.h"
#include "ui/theme/theme.h"

#include <QFileInfo>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QWheelEvent>

#include <algorithm>
#include <cerrno>
#include <cmath>

namespace vexalo {

namespace {

// The status text in ImageCompareWidget calls these frames red and orange, so the colours and that
// text must change together.
const QColor kRegionColor(235, 60, 60);
const QColor kCurrentRegionColor(255, 170, 0);

QSize sizeOf(const QImage& image)
{
    return image.isNull() ? QSize(0, 0) : image.size();
}

// A point outside the image gives a dash, as happens when the two sides differ in size and the
// cursor is beyond the smaller one.
QString pixelText(const QPoint& point, const QImage& image)
{
    if (image.isNull() || !image.rect().contains(point))
        return QStringLiteral("—");
    const QRgb p = image.pixel(point);
    return QStringLiteral("RGB(%1,%2,%3) A%4").arg(qRed(p)).arg(qGreen(p)).arg(qBlue(p)).arg(qAlpha(p));
}

} // namespace

ImageCompareView::ImageCompareView(QWidget* parent)
    : QWidget(parent)
{
    // Without tracking, move events arrive only while a button is held, and the pixel text would
    // not follow a hovering cursor.
    setMouseTracking(true);
    setMinimumSize(240, 160);
    setFocusPolicy(Qt::StrongFocus);
}

QString ImageCompareView::tooLargeText(const QString& name, qint64 width, qint64 height)
{
    return tr("图像太大，无法比较：%1（%2×%3）").arg(name).arg(width).arg(height);
}

bool ImageCompareView::loadImageFile(const QString& path, QImage* image, QString* error)
{
    QFile file;
    if (!openRegularFile(&file, path)) {
        if (error)
            *error = tr("无法读取图像：%1\n%2")
                         .arg(path, QFileInfo::exists(path) ? tr("不是普通文件") : qt_error_string(ENOENT));
        return false;
    }
    // Opened from a descriptor, the file has no name to take the format from.
    QImageReader reader(&file, QFileInfo(path).suffix().toLower().toLatin1());
    reader.setAutoTransform(true);
    // The header's size is checked before anything is decoded: a file may claim any size.
    const QSize claimed = reader.size();
    // A reader that cannot tell the size in advance returns an invalid one; such a file goes on to
    // decoding, where a null result is still caught.
    if (claimed.isValid() && !fitsOneArgbImage(claimed.width(), claimed.height())) {
        if (error)
            *error = tooLargeText(path, claimed.width(), claimed.height());
        return false;
    }
    const QImage read = reader.read();
    if (read.isNull()) {
        if (error)
            *error = tr("无法读取图像：%1\n%2").arg(path, reader.errorString());
        return false;
    }
    // Both sides get the same 32-bit layout here. A null result from a non-null image means that
    // the converted copy could not be made, hence the size message.
    QImage converted = read.convertToFormat(QImage::Format_ARGB32);
    if (converted.isNull()) {
        if (error)
            *error = tooLargeText(path, read.width(), read.height());
        return false;
    }
    *image = converted;
    return true;
}

bool ImageCompareView::setImages(const QString& leftPath, const QString& rightPath, QString* error)
{
    // The old pair goes first, so a side that fails to load ends up empty instead of keeping its
    // former picture. The members are reset before the signals because slots read them through the
    // getters.
    m_leftImage = QImage();
    m_rightImage = QImage();
    m_differenceImage = QImage();
    m_canvasSize = QSize();
    m_differingPixels = 0;
    m_comparedPixels = 0;
    m_sizeMismatch = false;
    m_regions.clear();
    m_currentRegion = -1;
    m_pan = QPointF(0, 0);
    update();
    emit statsChanged(0, 0, false);
    emit regionsChanged(0, -1);

    bool ok = true;
    QString message;
    // The right side is tried even when the left has failed, so the readable image is still shown.
    if (!leftPath.isEmpty() && !loadImageFile(leftPath, &m_leftImage, &message))
        ok = false;
    if (!rightPath.isEmpty() && !loadImageFile(rightPath, &m_rightImage, &message))
        ok = false;

    // Must be set before computeDiff, which puts it into its error message.
    m_pairName = QStringLiteral("%1 ↔ %2").arg(leftPath, rightPath);
    m_fitMode = true;
    m_pan = QPointF(0, 0);
    computeDiff();
    // computeDiff returns nothing, so its failure is picked up from m_diffError. It replaces any
    // message left by the loading above.
    if (!m_diffError.isEmpty()) {
        ok = false;
        message = m_diffError;
    }
    fitToWindow();
    update();
    if (!ok && error)
        *error = message;
    return ok;
}

// Compares the loaded images again at the current threshold, for both setImages and setThreshold.
// With only one image present the comparison still runs; with none the results are cleared and no
// region search takes place.
void ImageCompareView::computeDiff()
{
    m_differingPixels = 0;
    m_comparedPixels = 0;
    m_diffError.clear();
    if (m_leftImage.isNull() && m_rightImage.isNull()) {
        m_differenceImage = QImage();
        m_canvasSize = QSize();
        emit statsChanged(0, 0, false);
        return;
    }
    ImageDiffResult result = compareImages(m_leftImage, m_rightImage, m_threshold);
    // The canvas has to be stored before findRegions, which clips the boxes to it.
    m_canvasSize = result.canvas;
    m_sizeMismatch = result.sizeMismatch;
    m_differenceImage = result.difference;
    if (result.allocationFailed)
        m_diffError = tooLargeText(m_pairName, result.canvas.width(), result.canvas.height());
    // The counts are stored before findRegions because that emits regionsChanged, and a slot such
    // as ImageCompareWidget::updateStatus reads them at once.
    m_differingPixels = result.differingPixels;
    m_comparedPixels = result.comparedPixels;
    findRegions(result.cells, result.cellColumns, result.cellRows);
    emit statsChanged(m_differingPixels, m_comparedPixels, m_sizeMismatch);
}

void ImageCompareView::findRegions(const QVector<uchar>& cells, int cellColumns, int cellRows)
{
    m_regions = findDiffRegions(cells, cellColumns, cellRows, m_canvasSize);
    // An index into the former list means nothing in the new one, so no region is current after
    // each comparison.
    m_currentRegion = -1;
    emit regionsChanged(m_regions.size(), -1);
}

// Builds a fresh snapshot from the widget size, images, zoom and pan on every call. Changes to the
// copy reach the view only through takeGeometry.
ImageViewGeometry ImageCompareView::geometry() const
{
    ImageViewGeometry g;
    g.viewWidth = width();
    g.viewHeight = height();
    // Any stored mode other than Difference is laid out side by side, matching the branch in
    // paintEvent.
    g.mode = m_mode == int(ImageViewMode::Difference) ? ImageViewMode::Difference : ImageViewMode::SideBySide;
    g.leftSize = sizeOf(m_leftImage);
    g.rightSize = sizeOf(m_rightImage);
    g.zoom = m_zoom;
    g.pan = m_pan;
    return g;
}

void ImageCompareView::takeGeometry(const ImageViewGeometry& geometry)
{
    m_zoom = geometry.zoom;
    m_pan = geometry.pan;
}

QPointF ImageCompareView::imageOrigin(int side) const
{
    return geometry().origin(side);
}

QSizeF ImageCompareView::scaledImageSize(int side) const
{
    return geometry().scaledSize(side);
}

QRectF ImageCompareView::imageRect(int side) const
{
    return QRectF(imageOrigin(side), scaledImageSize(side));
}

// Without images only fit mode is remembered. When the geometry reports that it cannot fit, zoom,
// pan and mode stay as they were and no signal is sent.
void ImageCompareView::fitToWindow()
{
    if (m_leftImage.isNull() && m_rightImage.isNull()) {
        m_fitMode = true;
        return;
    }
    ImageViewGeometry g = geometry();
    if (!g.fit())
        return;
    takeGeometry(g);
    m_fitMode = true;
    update();
    emit zoomChanged(m_zoom);
}

// The common path of wheel and button zooming. Leaving fit mode keeps the chosen zoom through
// later resizes, and the signal carries the zoom read back from the geometry rather than the
// argument.
void ImageCompareView::anchoredZoom(double zoom, const QPointF& anchor, int side)
{
    ImageViewGeometry g = geometry();
    g.zoomAt(zoom, anchor, side);
    takeGeometry(g);
    m_fitMode = false;
    update();
    emit zoomChanged(m_zoom);
}

void ImageCompareView::setZoom(double zoom)
{
    if (m_leftImage.isNull() && m_rightImage.isNull())
        return;
    // The middle of the whole widget is the anchor, for instance (400, 300) at 800×600, and sideAt
    // picks the side it is measured against.
    const QPoint centre(width() / 2, height() / 2);
    anchoredZoom(zoom, centre, geometry().sideAt(centre));
}

void ImageCompareView::zoomToRegion(const QRect& region)
{
    ImageViewGeometry g = geometry();
    if (!g.zoomToRegion(region))
        return;
    takeGeometry(g);
    m_fitMode = false;
    update();
    emit zoomChanged(m_zoom);
}

void ImageCompareView::setMode(int mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    // An offset made in one layout is not carried into the other. Outside fit mode the zoom is
    // kept and just the pan is reset.
    m_pan = QPointF(0, 0);
    if (m_fitMode)
        fitToWindow();
    update();
}

// Zoom and pan survive, but the regions are rebuilt and the current one is lost.
void ImageCompareView::setThreshold(int threshold)
{
    m_threshold = threshold;
    computeDiff();
    update();
}

void ImageCompareView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_fitMode)
        fitToWindow();
    else
        update();
}

void ImageCompareView::drawCheckerboard(QPainter& painter, const QRectF& rect)
{
    // Two 12-pixel squares on the diagonal of a 24-pixel tile repeat as a checkerboard.
    QPixmap tile(24, 24);
    tile.fill(checkerboardColor());
    {
        // The inner scope ends this painter before the pixmap is used as a brush.
        QPainter tilePainter(&tile);
        tilePainter.fillRect(0, 0, 12, 12, checkerboardAltColor());
        tilePainter.fillRect(12, 12, 12, 12, checkerboardAltColor());
    }
    // The fixed origin ties the pattern to the widget, so it stays still while the image is panned
    // over it.
    painter.setBrushOrigin(0, 0);
    painter.fillRect(rect, QBrush(tile));
}

// Draws only the part of image that shows inside pane: the source rectangle behind the visible
// target area, one pixel wider on each side so that smoothing has its neighbours.
void ImageCompareView::drawImageClipped(QPainter& painter, const QImage& image, const QRectF& target,
                                        const QRectF& pane)
{
    const QRectF visible = target & pane;
    if (visible.isEmpty() || m_zoom <= 0)
        return;
    // Screen positions are turned back into image pixels. With zoom 2, target left -100 and
    // visible left 0, the column is 50, and the margin makes it 49.
    const double left = std::floor((visible.left() - target.left()) / m_zoom) - 1;
    const double top = std::floor((visible.top() - target.top()) / m_zoom) - 1;
    const double right = std::ceil((visible.right() - target.left()) / m_zoom) + 1;
    const double bottom = std::ceil((visible.bottom() - target.top()) / m_zoom) + 1;
    const QRectF source(QPointF(std::max(0.0, left), std::max(0.0, top)),
                        QPointF(std::min(double(image.width()), right), std::min(double(image.height()), bottom)));
    if (source.isEmpty())
        return;
    // The target is computed again from the widened source, so the scale stays exact. Column 49 in
    // the example above lands at x = -2, outside the pane, and the clip set in paintEvent cuts it
    // off.
    const QRectF part(target.left() + source.left() * m_zoom, target.top() + source.top() * m_zoom,
                      source.width() * m_zoom, source.height() * m_zoom);
    painter.drawImage(part, image, source);
}

void ImageCompareView::drawRegions(QPainter& painter, int side)
{
    const QPointF origin = imageOrigin(side);
    // Frames that miss the widget by more than this small margin are skipped; the margin leaves
    // room for the pen width and the outward half pixel.
    const QRectF bounds = QRectF(rect()).adjusted(-4, -4, 4, 4);
    painter.setBrush(Qt::NoBrush);
    auto frame = [&](int i) {
        const QRect& r = m_regions[i];
        const QRectF shown = QRectF(r.x() * m_zoom + origin.x(), r.y() * m_zoom + origin.y(), r.width() * m_zoom,
                                    r.height() * m_zoom)
                                 .adjusted(-0.5, -0.5, 0.5, 0.5);
        if (!shown.intersects(bounds))
            return;
        const bool current = i == m_currentRegion;
        painter.setPen(QPen(current ? kCurrentRegionColor : kRegionColor, current ? 2.5 : 1.5));
        painter.drawRect(shown);
    };
    for (int i = 0; i < m_regions.size(); ++i) {
        if (i != m_currentRegion)
            frame(i);
    }
    // The current frame last, so that no neighbouring frame covers it.
    if (m_currentRegion >= 0 && m_currentRegion < m_regions.size())
        frame(m_currentRegion);
}

void ImageCompareView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), imageBackgroundColor());
    if (m_leftImage.isNull() && m_rightImage.isNull()) {
        painter.setPen(mutedTextColor());
        painter.drawText(rect(), Qt::AlignCenter,
                         tr("请选择两张图像进行比较\n支持 PNG / JPEG / BMP / GIF / TIFF / WebP / SVG"));
        return;
    }
    // From zoom 3 on smoothing is off, so single pixels appear as sharp squares.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, m_zoom < 3);
    const ImageViewGeometry g = geometry();

    // Neither the border nor the region frames are cut to the pane here, so the caller must have
    // set the clip rectangle first.
    auto drawFramed = [&](const QImage& image, int side, const QRectF& pane) {
        const QRectF target = g.imageRect(side);
        drawImageClipped(painter, image, target, pane);
        painter.setPen(imageFrameColor());
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(target.adjusted(-1, -1, 1, 1));
        drawRegions(painter, side);
    };

    if (m_mode == int(ImageViewMode::Difference)) {
        const QRectF pane = g.pane(-1);
        painter.save();
        painter.setClipRect(pane);
        drawCheckerboard(painter, pane);
        if (!m_differenceImage.isNull())
            drawFramed(m_differenceImage, -1, pane);
        painter.restore();
        return;
    }

    for (int side = 0; side < 2; ++side) {
        const QRectF pane = g.pane(side);
        const QImage& image = side == 0 ? m_leftImage : m_rightImage;
        painter.save();
        painter.setClipRect(pane);
        drawCheckerboard(painter, pane);
        if (image.isNull()) {
            painter.setPen(mutedTextColor());
            painter.drawText(pane, Qt::AlignCenter, tr("（该侧无图像）"));
        } else {
            drawFramed(image, side, pane);
        }
        // Drawn after the image so that the side label stays on top of it.
        painter.setPen(mutedTextColor());
        painter.drawText(pane.adjusted(8, 6, 0, 0), Qt::AlignLeft | Qt::AlignTop, side == 0 ? tr("左") : tr("右"));
        painter.restore();
    }
    painter.setPen(imageFrameColor());
    const double middle = width() * 0.5;
    painter.drawLine(QPointF(middle, 0), QPointF(middle, height()));
}

void ImageCompareView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && (!m_leftImage.isNull() || !m_rightImage.isNull())) {
        m_dragging = true;
        m_lastDragPosition = event->pos();
        setCursor(Qt::ClosedHandCursor);
    }
}

void ImageCompareView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint position = event->pos();
    if (m_dragging) {
        // Adds only the movement since the previous event, which is why the last position is
        // renewed each time. Fit mode ends here, or the next resize would undo the pan.
        m_pan += QPointF(position - m_lastDragPosition);
        m_lastDragPosition = position;
        m_fitMode = false;
        update();
        return;
    }
    if (m_leftImage.isNull() && m_rightImage.isNull()) {
        emit cursorInfo(QString());
        return;
    }
    const ImageViewGeometry g = geometry();
    // The position is measured against the image under the cursor, but the resulting pixel is
    // looked up in both images, so hovering over either pane compares the same coordinates.
    const QRectF shown = g.imageRect(g.sideAt(position));
    const bool inside = position.x() >= shown.left() && position.x() <= shown.right()
                        && position.y() >= shown.top() && position.y() <= shown.bottom();
    if (!inside) {
        emit cursorInfo(QString());
        return;
    }
    // With zoom 2.5 and the image starting at x = 10, a cursor at 35 gives column 10. The test
    // above includes the right and bottom edges, where the result can equal the image size;
    // pixelText then shows a dash.
    const int px = int((position.x() - shown.left()) / m_zoom);
    const int py = int((position.y() - shown.top()) / m_zoom);
    if (px < 0 || py < 0) {
        emit cursorInfo(QString());
        return;
    }
    const QPoint point(px, py);
    QString text = tr("坐标 (%1, %2)    左: %3    右: %4")
                       .arg(px)
                       .arg(py)
                       .arg(pixelText(point, m_leftImage), pixelText(point, m_rightImage));
    // QImage::pixel needs valid coordinates, so the difference is computed only where the two
    // images overlap.
    if (!m_leftImage.isNull() && !m_rightImage.isNull() && m_leftImage.rect().contains(point)
        && m_rightImage.rect().contains(point)) {
        const int difference = largestColorDifference(m_leftImage.pixel(point), m_rightImage.pixel(point));
        if (difference > m_threshold)
            text += tr("    像素不同（差值 %1）").arg(difference);
    }
    emit cursorInfo(text);
}

void ImageCompareView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = false;
        unsetCursor();
    }
}

void ImageCompareView::wheelEvent(QWheelEvent* event)
{
    if (m_leftImage.isNull() && m_rightImage.isNull()) {
        // An ignored wheel event is passed on to the parent widget.
        event->ignore();
        return;
    }
    // The factors are reciprocal (1.25 × 0.8 = 1), so a step in and a step out cancel out.
    const double factor = event->angleDelta().y() > 0 ? 1.25 : 0.8;
    const QPointF anchor = event->position();
    anchoredZoom(m_zoom * factor, anchor, geometry().sideAt(anchor.toPoint()));
    event->accept();
}

void ImageCompareView::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    emit cursorInfo(QString());
}

} // namespace vexalo
