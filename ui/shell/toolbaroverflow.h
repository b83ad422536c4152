#pragma once

#include <QVector>

namespace vexalo {

// One toolbar item as the overflow split measures it.
struct ToolbarItem {
    bool separator = false;
    bool hasWidget = true;  // the toolbar shows it with a widget of its own
    int width = 0;          // that widget's size-hint width
    bool labelsNext = false;  // a label of the item after it: hidden with that item
};

// Where a toolbar of this width starts hiding its items into the "»" menu: the index of the first
// item that does not fit, moved back over the separators and labels before it, so that the hidden
// part is one suffix that starts with its separator group and no label stays without its item. -1
// when everything fits.
int toolbarOverflowStart(const QVector<ToolbarItem>& items, int toolbarWidth);

} // namespace vexalo
