#include "ui/shell/mainwindow.h"

// Explorer context-menu registration, the Tortoise viewer takeover and the revision comparison.

namespace vexalo {

void MainWindow::registerShellExtension()
{
}

void MainWindow::unregisterShellExtension()
{
}

void MainWindow::integrateTortoise()
{
}

void MainWindow::restoreTortoise()
{
}

void MainWindow::onVersionCompare()
{
}

} // namespace vexalo
