#include "ui/shell/mainwindow.h"

// Recent sessions, session files, the session manager and snapshots.

namespace vexalo {

void MainWindow::addRecentSession(const QString& left, const QString& right, const QString& type)
{
    Q_UNUSED(left);
    Q_UNUSED(right);
    Q_UNUSED(type);
}

void MainWindow::reloadRecentSessions()
{
}

void MainWindow::reopenRecentSession(const QString& left, const QString& right, const QString& type, bool forceNew)
{
    Q_UNUSED(left);
    Q_UNUSED(right);
    Q_UNUSED(type);
    Q_UNUSED(forceNew);
}

void MainWindow::onOpenSession()
{
}

void MainWindow::onSaveSession()
{
}

void MainWindow::onShowSessionManager()
{
}

void MainWindow::onSnapshotCurrent()
{
}

} // namespace vexalo
