/*
 * Decides from the live shortcut objects under a page, by their key, enabled state, owner
 * visibility and context, whether one of them would take a key press.
 */
#include "ui/shell/pagekeys.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

namespace vexalo {

bool pageOwnsKey(QWidget* page, QWidget* focus, const QKeySequence& key)
{
    if (!page || !focus || !(page == focus || page->isAncestorOf(focus)))
        return false;
    for (const QShortcut* shortcut : page->findChildren<QShortcut*>()) {
        const QWidget* owner = shortcut->parentWidget();
        if (!shortcut->isEnabled() || shortcut->key() != key || !owner || !owner->isVisible())
            continue;
        // WidgetShortcut needs the focus on the owner itself, WidgetWithChildrenShortcut also
        // accepts focus below it; the wider contexts need no further focus test.
        switch (shortcut->context()) {
        case Qt::WidgetShortcut:
            if (owner == focus)
                return true;
            break;
        case Qt::WidgetWithChildrenShortcut:
            if (owner == focus || owner->isAncestorOf(focus))
                return true;
            break;
        case Qt::WindowShortcut:
        case Qt::ApplicationShortcut:
            return true;
        }
    }
    return false;
}

} // namespace vexalo
