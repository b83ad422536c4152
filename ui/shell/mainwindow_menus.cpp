#include "ui/shell/mainwindow.h"

// The menu bar, the main toolbar and its overflow button.

namespace vexalo {

void MainWindow::setupMenus()
{
}

void MainWindow::setupToolBar()
{
}

void MainWindow::relayoutToolbarOverflow()
{
}

} // namespace vexalo
