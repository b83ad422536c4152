/*
 * Lists the ticks that fall inside the visible part of a column ruler, walking column number and
 * pixel position together from the first column in view.
 */
#include "ui/text/rulerticks.h"

#include <algorithm>

namespace vexalo {

QVector<RulerTick> rulerTicks(int width, int originX, int scrollOffset, int digitWidth)
{
    QVector<RulerTick> ticks;
    const int d = std::max(digitWidth, 1);
    const int usable = width - (originX + 10);
    if (usable <= 0)
        return ticks;
    const int first = std::max(scrollOffset / d + 1, 1);
    const int last = usable / d + first + 1;
    // With d 8 and scrollOffset 20, first is 3 and its tick starts at originX - 4.
    int x = originX + (first - 1) * d - scrollOffset;
    for (int n = first; n <= last; ++n, x += d) {
        if (x > width - 2)
            break;
        RulerTick tick;
        tick.x = x;
        tick.column = n;
        if (n % 10 == 0)
            tick.kind = RulerTick::Kind::Ten;
        else if (n % 5 == 0)
            tick.kind = RulerTick::Kind::Five;
        else if (d > 4)
            tick.kind = RulerTick::Kind::Minor;
        else
            continue;
        ticks.append(tick);
    }
    return ticks;
}

} // namespace vexalo
