#include "ui/shell/mainwindow.h"

#include <QTabWidget>

namespace vexalo {

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    tabWidget = new QTabWidget(this);
    tabWidget->setTabsClosable(true);
    tabWidget->setMovable(true);
    tabWidget->setDocumentMode(true);
    tabWidget->setElideMode(Qt::ElideNone);
    tabWidget->setUsesScrollButtons(true);
    setCentralWidget(tabWidget);
    setWindowTitle(tr("Vexalo"));
    resize(1400, 900);
}

MainWindow::~MainWindow() = default;

// The comparison pages are not part of this build yet: the openers open nothing.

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

} // namespace vexalo
