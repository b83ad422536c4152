#include "ui/shell/mainwindow.h"

#include "duplicates/widgets/duplicatedetectmultidialog.h"
#include "duplicates/widgets/similarimagesdialog.h"

// The two duplicate-detection dialogs: one modeless instance each, kept while the window lives.

namespace vexalo {
namespace {

// Shows the dialog in holder, created first with window as parent when there is none.
template <class Dialog>
void showSingleDialog(QPointer<Dialog>& holder, QWidget* window)
{
    if (!holder)
        holder = new Dialog(window);
    holder->show();
    holder->raise();
    holder->activateWindow();
}

} // namespace

void MainWindow::onShowDuplicateDetectMulti()
{
    showSingleDialog(duplicateDialog, this);
}

void MainWindow::onShowSimilarImagesDetect()
{
    showSingleDialog(similarImagesDialog, this);
}

} // namespace vexalo
