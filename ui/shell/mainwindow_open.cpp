#include "ui/shell/mainwindow.h"

namespace vexalo {

void MainWindow::openPaths(const QString& left, const QString& right, bool forceNew)
{
    Q_UNUSED(left);
    Q_UNUSED(right);
    Q_UNUSED(forceNew);
}

void MainWindow::openTextCompare(const QString& left, const QString& right, bool hexMode, bool forceNew)
{
    Q_UNUSED(left);
    Q_UNUSED(right);
    Q_UNUSED(hexMode);
    Q_UNUSED(forceNew);
}

void MainWindow::openFolderCompare(const QString& left, const QString& right, bool forceNew)
{
    Q_UNUSED(left);
    Q_UNUSED(right);
    Q_UNUSED(forceNew);
}

void MainWindow::openImageCompare(const QString& left, const QString& right, bool forceNew)
{
    Q_UNUSED(left);
    Q_UNUSED(right);
    Q_UNUSED(forceNew);
}

void MainWindow::openTableCompare(const QString& left, const QString& right, bool forceNew)
{
    Q_UNUSED(left);
    Q_UNUSED(right);
    Q_UNUSED(forceNew);
}

void MainWindow::openFolderSync(const QString& left, const QString& right)
{
    Q_UNUSED(left);
    Q_UNUSED(right);
}

void MainWindow::openMergeView(const QString& base, const QString& mine, const QString& theirs, const QString& merged)
{
    Q_UNUSED(base);
    Q_UNUSED(mine);
    Q_UNUSED(theirs);
    Q_UNUSED(merged);
}

void MainWindow::openDiffView(const QString& diffPath, const QString& patchpath)
{
    Q_UNUSED(diffPath);
    Q_UNUSED(patchpath);
}

int MainWindow::findOpenTab(const QString& left, const QString& right)
{
    Q_UNUSED(left);
    Q_UNUSED(right);
    return -1;
}

int MainWindow::addComparisonTab(QWidget* page, const QString& title)
{
    return tabWidget->addTab(page, title);
}

void MainWindow::handleDroppedPaths(const QStringList& paths)
{
    Q_UNUSED(paths);
}

QString MainWindow::textTabTitle(TextCompareWidget* page)
{
    Q_UNUSED(page);
    return QString();
}

void MainWindow::updateWindowTitle()
{
}

void MainWindow::onTabCloseRequested(int index)
{
    Q_UNUSED(index);
}

void MainWindow::onTabChanged(int index)
{
    Q_UNUSED(index);
}

void MainWindow::retitlePage(QWidget* page)
{
    Q_UNUSED(page);
}

void MainWindow::removeReplacedPage(QWidget* page, int index)
{
    Q_UNUSED(page);
    Q_UNUSED(index);
}

} // namespace vexalo
