#include "ui/shell/mainwindow.h"

// What each command does with the current tab, and the controls that follow it.

namespace vexalo {

void MainWindow::onNewFolderCompare()
{
}

void MainWindow::onNewTextCompare()
{
}

void MainWindow::onNewImageCompare()
{
}

void MainWindow::onNewTableCompare()
{
}

void MainWindow::onNewDocumentCompare()
{
}

void MainWindow::onNewFolderSync()
{
}

void MainWindow::onOpenFiles()
{
}

void MainWindow::onExportPatch()
{
}

void MainWindow::onApplyPatch()
{
}

void MainWindow::onSettings()
{
}

void MainWindow::onUndo()
{
}

void MainWindow::onRedo()
{
}

void MainWindow::onFind()
{
}

void MainWindow::onReplace()
{
}

void MainWindow::onRefresh()
{
}

void MainWindow::onNextDiff()
{
}

void MainWindow::onPrevDiff()
{
}

void MainWindow::onTextAlgorithmChanged(int idx)
{
    Q_UNUSED(idx);
}

void MainWindow::onTextIgnoreChanged()
{
}

void MainWindow::onReloadTextCompare()
{
}

void MainWindow::onSaveLeftText()
{
}

void MainWindow::onSaveRightText()
{
}

void MainWindow::onWordCompare()
{
}

void MainWindow::onToggleWelcome()
{
}

void MainWindow::updateActions()
{
}

void MainWindow::applySettingsToTabs()
{
}

void MainWindow::setThemeModeFromMenu(int mode)
{
    Q_UNUSED(mode);
}

void MainWindow::applyWhitespaceOptions()
{
}

void MainWindow::copyToRight()
{
}

void MainWindow::copyToLeft()
{
}

void MainWindow::moveToRight()
{
}

void MainWindow::moveToLeft()
{
}

} // namespace vexalo
