#pragma once

// The canvas of the image comparison tab: loads two image files, compares them with a tolerance,
// and shows them side by side or as one difference picture, with zoom, pan and a frame around
// every region of differing pixels (orange around the current one).

#include "ui/image/imageviewgeometry.h"

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QVector>
#include <QWidget>

namespace vexalo {

class ImageCompareView : public QWidget {
    Q_OBJECT
public:
    explicit ImageCompareView(QWidget* parent);

    // Loads both files (an empty path leaves that side empty), compares and fits. False when a
    // non-empty path cannot be read or the pair is too large to compare; the message goes to
    // *error (the right side's replaces the left's).
    bool setImages(const QString& leftPath, const QString& rightPath, QString* error);
    // Reads path (orientation applied) as ARGB32; false with the message, *image unchanged.
    static bool loadImageFile(const QString& path, QImage* image, QString* error);

    void computeDiff();
    void fitToWindow();
    void setZoom(double zoom);
    void zoomToRegion(const QRect& region);
    void setMode(int mode);
    // The caller clamps to 0..255 and skips equal values.
    void setThreshold(int threshold);

    const QImage& leftImage() const { return m_leftImage; }
    const QImage& rightImage() const { return m_rightImage; }
    const QImage& differenceImage() const { return m_differenceImage; }
    QSize canvasSize() const { return m_canvasSize; }
    int mode() const { return m_mode; }
    double zoom() const { return m_zoom; }
    bool isFitMode() const { return m_fitMode; }
    QPointF pan() const { return m_pan; }
    int threshold() const { return m_threshold; }
    int differingPixels() const { return m_differingPixels; }
    int comparedPixels() const { return m_comparedPixels; }
    bool sizeMismatch() const { return m_sizeMismatch; }
    const QVector<QRect>& regions() const { return m_regions; }
    int currentRegion() const { return m_currentRegion; }
    // Stores the index only.
    void setCurrentRegion(int index) { m_currentRegion = index; }

    // Where an image of side (0 left, 1 right, -1 the difference picture) is drawn now.
    QRectF imageRect(int side) const;

signals:
    void cursorInfo(const QString& text);
    void zoomChanged(double zoom);
    void statsChanged(int diffPixels, int comparedPixels, bool sizeMismatch);
    void regionsChanged(int count, int current);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    ImageViewGeometry geometry() const;
    void takeGeometry(const ImageViewGeometry& geometry);
    void anchoredZoom(double zoom, const QPointF& anchor, int side);
    QPointF imageOrigin(int side) const;
    QSizeF scaledImageSize(int side) const;
    void findRegions(const QVector<uchar>& cells, int cellColumns, int cellRows);
    void drawCheckerboard(QPainter& painter, const QRectF& rect);
    void drawImageClipped(QPainter& painter, const QImage& image, const QRectF& target, const QRectF& pane);
    void drawRegions(QPainter& painter, int side);
    static QString tooLargeText(const QString& name, qint64 width, qint64 height);

    QImage m_leftImage;
    QImage m_rightImage;
    QImage m_differenceImage;
    QSize m_canvasSize;
    int m_mode = 0;
    int m_threshold = 16;
    double m_zoom = 1.0;
    bool m_fitMode = true;
    QPointF m_pan;
    bool m_dragging = false;
    QPoint m_lastDragPosition;
    int m_differingPixels = 0;
    int m_comparedPixels = 0;
    bool m_sizeMismatch = false;
    QVector<QRect> m_regions;
    int m_currentRegion = -1;
    QString m_pairName;   // both paths, for the message of a pair too large to compare
    QString m_diffError;  // why the last comparison could not run; empty when it ran
};

} // namespace vexalo
