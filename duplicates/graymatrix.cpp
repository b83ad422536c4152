/*
 * Supplies the numeric input of the image hashes: an image reduced to a small grey matrix, and the
 * cosine matrix for its transform. Both come as flat row-major vectors, element (r, c) at r * cols
 * + c, and are empty on failure.
 */
#include "duplicates/graymatrix.h"

#include <QFileInfo>
#include <QImage>

#include <climits>
#include <cmath>
#include <new>

namespace vexalo::dupdetect {

bool loadGrayMatrix(const QString& path, int rows, int cols, int interpolation, QVector<double>* out,
                    double* mean)
{
    if (out)
        out->clear();
    if (mean)
        *mean = 0.0;
    // The product is formed in 64 bits, since 50000 * 50000 would overflow an int before the
    // comparison.
    if (!out || rows < 1 || cols < 1 || qint64(rows) * qint64(cols) > INT_MAX)
        return false;
    try {
        QImage scaled;
        {
            // The inner scope releases the full-size image before the conversion and the matrix
            // take memory.
            QImage image;
            // Only regular files are read: opening a fifo (or a link to one) would wait for a writer.
            if (!QFileInfo(path).isFile() || !image.load(path))
                return false;
            const Qt::TransformationMode mode = interpolation == 1 ? Qt::FastTransformation : Qt::SmoothTransformation;
            scaled = image.scaled(cols, rows, Qt::IgnoreAspectRatio, mode);
        }
        if (scaled.isNull())
            return false;
        // In this format each pixel of a scan line is one QRgb, which the cast below relies on.
        const QImage rgb = scaled.convertToFormat(QImage::Format_RGB32);
        if (rgb.isNull() || rgb.width() != cols || rgb.height() != rows)
            return false;
        out->resize(rows * cols);
        double* values = out->data();
        double sum = 0.0;
        for (int r = 0; r < rows; ++r) {
            const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(r));
            for (int c = 0; c < cols; ++c) {
                // The weights add up to 1, so values stay within 0..255: pure red gives 76.5.
                const double v = 0.3 * qRed(line[c]) + 0.59 * qGreen(line[c]) + 0.11 * qBlue(line[c]);
                values[r * cols + c] = v;
                sum += v;
            }
        }
        if (mean)
            *mean = sum / rows / cols;
        return true;
    } catch (const std::bad_alloc&) {
        out->clear();
        out->squeeze();
        if (mean)
            *mean = 0.0;
        return false;
    }
}

QVector<double> dctMatrix(int n)
{
    QVector<double> k;
    if (n < 1 || qint64(n) * qint64(n) > INT_MAX)
        return k;
    k.resize(n * n);
    const double pi = std::acos(-1.0);
    for (int i = 0; i < n; ++i) {
        // For n = 8 row 0 is scaled by sqrt(1/8), about 0.354, and the others by sqrt(2/8) = 0.5,
        // which gives every row unit length.
        const double scale = std::sqrt((i == 0 ? 1.0 : 2.0) / n);
        for (int j = 0; j < n; ++j)
            k[i * n + j] = scale * std::cos((j + 0.5) * pi * i / n);
    }
    return k;
}

} // namespace vexalo::dupdetect
