#pragma once

// The pixel comparison of two images: the difference picture, the counters and the regions of
// differing pixels. Pure: no widget, no theme.

#include <QImage>
#include <QRect>
#include <QSize>
#include <QVector>

namespace vexalo {

// Fixed colours of the difference picture.
constexpr QRgb kDiffDifferentColor = 0xFFE63C3C;
constexpr QRgb kDiffLeftOnlyColor = 0xFF3C5A96;
constexpr QRgb kDiffRightOnlyColor = 0xFF96643C;

// Side of the cells in which differing pixels are grouped.
constexpr int kDiffCellSize = 8;

struct ImageDiffResult {
    QImage difference;     // canvas-sized ARGB32; null when both inputs are null or it could not be made
    QSize canvas;          // larger width x larger height; invalid when both inputs are null
    int differingPixels = 0;
    int comparedPixels = 0;
    bool sizeMismatch = false;
    QVector<uchar> cells;  // one byte per 8x8 cell, row by row; 1 where a pixel differs
    int cellColumns = 0;
    int cellRows = 0;
    bool allocationFailed = false;  // the canvas was too large for one image: nothing was compared
};

// The largest absolute difference of the alpha, red, green and blue channels (0..255).
int largestChannelDifference(QRgb a, QRgb b);
// The same without alpha.
int largestColorDifference(QRgb a, QRgb b);
// Grey rendering of an equal pixel: ((11 R + 16 G + 5 B) >> 7) + 36.
QRgb diffGrey(QRgb pixel);

// Whether one ARGB32 image of this size can exist (4 bytes a pixel, at most 2 GiB in all).
bool fitsOneArgbImage(qint64 width, qint64 height);

// Compares left and right (null images count as 0 x 0; other formats are converted to ARGB32):
// a pixel present in both differs when its largest channel difference is above threshold.
// The rows are shared among the pool's threads; the result is the same.
ImageDiffResult compareImages(const QImage& left, const QImage& right, int threshold);

} // namespace vexalo
