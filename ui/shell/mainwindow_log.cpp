#include "ui/shell/mainwindow.h"

namespace vexalo {

void MainWindow::appendEventLog(const QString& message)
{
    eventLog << message;
}

void MainWindow::openHelp()
{
}

void MainWindow::openWebSite()
{
}

void MainWindow::onAbout()
{
}

void MainWindow::onCheckUpdates()
{
}

void MainWindow::onShowLog()
{
}

} // namespace vexalo
