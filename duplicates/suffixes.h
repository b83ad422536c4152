#pragma once

#include <QString>

namespace vexalo::dupdetect {

// True for "txt" and "qzm", with or without the dot, after trimming and lower-casing.
bool isTextSuffix(const QString& suffix);

// True for the image suffixes of duplicate detection (png, jpg, jpeg, jpe, jfif, bmp, gif, tif,
// tiff, webp, ico, svg, ppm, pgm, pbm, xbm, xpm), trimmed, lower-cased, one leading dot dropped.
bool isImageSuffix(const QString& suffix);

} // namespace vexalo::dupdetect
