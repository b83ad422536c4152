#pragma once

#include <QRect>
#include <QSize>

namespace vexalo::dupdetect {

// Where a picture of imageSize is drawn in a frame: the frame shrunk by 2 on every side is the
// area; the picture, scaled to fit it with its aspect ratio kept (enlarged or reduced), is centred
// in it with integer division. Empty for an empty picture or area.
QRect fittedImageRect(const QSize& imageSize, const QRect& frame);

} // namespace vexalo::dupdetect
