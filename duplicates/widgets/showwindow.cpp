/*
 * Brings a window forward; clearing only the minimised bit lets a maximised window come back
 * maximised.
 */
#include "duplicates/widgets/showwindow.h"

#include <QWidget>

namespace vexalo::dupdetect {

void showToFront(QWidget* window)
{
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace vexalo::dupdetect
