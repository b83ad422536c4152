#include "ui/shell/mainwindow.h"

// The two duplicate-detection dialogs.

namespace vexalo {

void MainWindow::onShowDuplicateDetectMulti()
{
}

void MainWindow::onShowSimilarImagesDetect()
{
}

} // namespace vexalo
