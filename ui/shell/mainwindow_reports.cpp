#include "ui/shell/mainwindow.h"

// The HTML report of the current comparison.

namespace vexalo {

void MainWindow::onExportReport()
{
}

} // namespace vexalo
