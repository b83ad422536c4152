/*
 * Adds up item widths to find where a toolbar has to be cut.
 */
#include "ui/shell/toolbaroverflow.h"

namespace vexalo {
namespace {

// Room kept free at the right end for the "»" button.
const int overflowButtonRoom = 40;
const int separatorWidth = 8;
const int itemSpacing = 4;

} // namespace

int toolbarOverflowStart(const QVector<ToolbarItem>& items, int toolbarWidth)
{
    const int available = toolbarWidth - overflowButtonRoom;
    int used = 0;
    int first = -1;
    for (int i = 0; i < items.size(); ++i) {
        const ToolbarItem& item = items[i];
        if (item.separator)
            used += separatorWidth;
        else if (item.hasWidget)
            used += item.width + itemSpacing;
        if (used > available) {
            first = i;
            break;
        }
    }
    // At width 200, 160 is available. Item 100, separator, label 30 and item 60 add up to 104,
    // 112, 146 and 210, so index 3 overflows; stepping back over label and separator returns 1.
    if (first < 0)
        return -1;
    while (first > 0 && (items[first - 1].separator || items[first - 1].labelsNext))
        --first;
    return first;
}

} // namespace vexalo
