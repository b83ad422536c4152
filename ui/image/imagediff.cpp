/*
 * Compares two images pixel by pixel on one canvas large enough for both, painting a new picture
 * while counting pixels and marking cells. compareImages first brings both inputs to ARGB32 and
 * checks that the canvas can exist, then cuts it into bands of rows that may run in parallel. Each
 * band writes its own rows, cell rows and counters, so no lock is needed, and the counters are
 * added up once all bands are done. A failed allocation comes back as a flag in the result,
 * without a difference picture.
 */
#include "ui/image/imagediff.h"

#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <vector>

namespace vexalo {

int largestColorDifference(QRgb a, QRgb b)
{
    const int dr = std::abs(qRed(a) - qRed(b));
    const int dg = std::abs(qGreen(a) - qGreen(b));
    const int db = std::abs(qBlue(a) - qBlue(b));
    return std::max(dr, std::max(dg, db));
}

int largestChannelDifference(QRgb a, QRgb b)
{
    return std::max(std::abs(qAlpha(a) - qAlpha(b)), largestColorDifference(a, b));
}

QRgb diffGrey(QRgb pixel)
{
    // The weights add up to 32, so white gives (32 * 255) >> 7 = 63 and the result stays within
    // 36..99: a dim grey against which the marker colours stand out.
    const int g = ((11 * qRed(pixel) + 16 * qGreen(pixel) + 5 * qBlue(pixel)) >> 7) + 36;
    return qRgb(g, g, g);
}

bool fitsOneArgbImage(qint64 width, qint64 height)
{
    if (width < 0 || height < 0)
        return false;
    if (width == 0 || height == 0)
        return true;
    const qint64 limit = std::numeric_limits<int>::max();
    // Dividing the limit instead of multiplying the sides keeps the test itself from overflowing;
    // the width is tested first so that width * 4 stays small. A width of 30000 allows 2147483647
    // / 120000 = 17895 rows.
    return width <= limit / 4 && height <= limit / (width * 4);
}

namespace {

// Rows [top, bottom) of the canvas; a band starts on a cell row, so no two bands share a cell.
struct DiffBand {
    int top = 0;
    int bottom = 0;
    int differing = 0;
    int compared = 0;
};

QImage asArgb(const QImage& image)
{
    if (image.isNull() || image.format() == QImage::Format_ARGB32)
        return image;
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

ImageDiffResult compareImages(const QImage& leftInput, const QImage& rightInput, int threshold)
{
    ImageDiffResult result;
    if (leftInput.isNull() && rightInput.isNull())
        return result;

    const QImage left = asArgb(leftInput);
    const QImage right = asArgb(rightInput);
    const QSize leftSize = leftInput.isNull() ? QSize(0, 0) : leftInput.size();
    const QSize rightSize = rightInput.isNull() ? QSize(0, 0) : rightInput.size();
    const int width = std::max(leftSize.width(), rightSize.width());
    const int height = std::max(leftSize.height(), rightSize.height());
    result.canvas = QSize(width, height);
    result.sizeMismatch = leftSize != rightSize;
    // asArgb passes a null input through, so a null result from an input that was not null means
    // the conversion failed.
    if (left.isNull() != leftInput.isNull() || right.isNull() != rightInput.isNull()
        || !fitsOneArgbImage(width, height)) {
        result.allocationFailed = true;
        return result;
    }
    QImage difference(width, height, QImage::Format_ARGB32);
    if (difference.isNull()) {
        result.allocationFailed = true;
        return result;
    }

    // Rounded up so that a partial cell at the right or bottom edge gets its own byte: a width of
    // 17 gives (17 + 7) / 8 = 3 columns.
    result.cellColumns = (width + kDiffCellSize - 1) / kDiffCellSize;
    result.cellRows = (height + kDiffCellSize - 1) / kDiffCellSize;
    result.cells = QVector<uchar>(result.cellColumns * result.cellRows, 0);
    uchar* cells = result.cells.data();
    const int cellColumns = result.cellColumns;

    const int leftWidth = leftSize.width(), leftHeight = leftSize.height();
    const int rightWidth = rightSize.width(), rightHeight = rightSize.height();
    const int bothWidth = std::min(leftWidth, rightWidth);

    std::vector<DiffBand> bands;
    // Must stay a multiple of kDiffCellSize, or two threads could write the same cell byte. A
    // height of 300 gives the bands 0..128, 128..256 and 256..300.
    const int bandRows = kDiffCellSize * 16;
    for (int top = 0; top < height; top += bandRows)
        bands.push_back({top, std::min(height, top + bandRows), 0, 0});

    // Taken once: the threads write rows through these, never through a detaching accessor.
    uchar* const outBits = difference.bits();
    const qint64 outStride = difference.bytesPerLine();
    auto compareBand = [&](DiffBand& band) {
        for (int y = band.top; y < band.bottom; ++y) {
            const QRgb* l = y < leftHeight ? reinterpret_cast<const QRgb*>(left.constScanLine(y)) : nullptr;
            const QRgb* r = y < rightHeight ? reinterpret_cast<const QRgb*>(right.constScanLine(y)) : nullptr;
            QRgb* out = reinterpret_cast<QRgb*>(outBits + qint64(y) * outStride);
            uchar* cellRow = cells + qint64(y / kDiffCellSize) * cellColumns;
            int x = 0;
            if (l && r) {
                for (; x < bothWidth; ++x) {
                    // Strictly above: with a threshold of 10 a difference of 10 still counts as
                    // equal, and 0 reports every difference.
                    if (largestChannelDifference(l[x], r[x]) > threshold) {
                        out[x] = kDiffDifferentColor;
                        ++band.differing;
                        cellRow[x / kDiffCellSize] = 1;
                    } else {
                        out[x] = diffGrey(r[x]);
                    }
                }
                band.compared += bothWidth;
            }
            // x goes on from where the comparison stopped, or from 0 when a row is missing from
            // one image. With widths 10 and 6, a shared row compares 0..5 and paints 6..9 as left
            // only.
            const int leftEnd = l ? leftWidth : 0;
            for (; x < leftEnd; ++x)
                out[x] = kDiffLeftOnlyColor;
            for (; x < width; ++x)
                out[x] = kDiffRightOnlyColor;
        }
    };
    // A single band gains nothing from the thread pool. blockingMap returns only after the last
    // band, so the locals captured by reference outlive the threads' work.
    if (bands.size() == 1)
        compareBand(bands.front());
    else
        QtConcurrent::blockingMap(bands, compareBand);

    for (const DiffBand& band : bands) {
        result.differingPixels += band.differing;
        result.comparedPixels += band.compared;
    }
    result.difference = difference;
    return result;
}

} // namespace vexalo
