/*
 * Computes where a picture goes inside a frame, as plain geometry without any painting.
 */
#include "duplicates/widgets/fittedrect.h"

namespace vexalo::dupdetect {

QRect fittedImageRect(const QSize& imageSize, const QRect& frame)
{
    const QRect area = frame.adjusted(2, 2, -2, -2);
    if (imageSize.isEmpty() || area.isEmpty())
        return QRect();
    // A 100x50 picture in a 104x104 frame at 0,0 lands at 2,27.
    const QSize target = imageSize.scaled(area.size(), Qt::KeepAspectRatio);
    return QRect(area.left() + (area.width() - target.width()) / 2, area.top() + (area.height() - target.height()) / 2,
                 target.width(), target.height());
}

} // namespace vexalo::dupdetect
