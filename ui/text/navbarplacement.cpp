/*
 * Centres the navigation bar above the page's bottom edge and tests for the zone near it; on small
 * pages positions stop at 0.
 */
#include "ui/text/navbarplacement.h"

#include <algorithm>

namespace vexalo {

QPoint navBarPosition(const QSize& page, const QSize& bar, int panelHeight)
{
    const int x = std::max((page.width() - bar.width()) / 2, 0);
    const int gap = 28 + std::max(panelHeight, 0);
    const int y = std::max(page.height() - gap - bar.height(), 0);
    return {x, y};
}

bool inNavBarZone(int y, int pageHeight)
{
    return y >= 4 * pageHeight / 5;
}

} // namespace vexalo
