#pragma once

#include <QColor>
#include <QDir>
#include <QImage>
#include <QString>
#include <functional>

// Image fixtures: the committed ones and small ones made in a test's temporary folder.
namespace imagefixtures {

inline QString base(const QString& name)
{
    return QStringLiteral(VEXALO_TEST_DATA_DIR "/images/base/") + name;
}

inline QString exact(const QString& name)
{
    return QStringLiteral(VEXALO_TEST_DATA_DIR "/images/exact/") + name;
}

// A width x height RGB image whose pixel (x, y) has the grey level of level(x, y).
inline QImage grayImage(int width, int height, const std::function<int(int, int)>& level)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int v = level(x, y);
            image.setPixel(x, y, qRgb(v, v, v));
        }
    }
    return image;
}

// Saves image as dir/name (format from the suffix) and returns the path.
inline QString save(const QDir& dir, const QString& name, const QImage& image)
{
    const QString path = dir.filePath(name);
    if (!image.save(path))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

} // namespace imagefixtures
