/*
 * Lets tests drive the main window and inspect it directly: a subclass republishes inherited
 * members and adds short readers over the tabs, status text and log. Separate helpers open and
 * empty the application's stored settings, which outlive any one window.
 */
#pragma once

#include "tests/ui/support/guitest.h"
#include "ui/shell/mainwindow.h"

#include <QLabel>
#include <QSettings>
#include <QTabWidget>
#include <QtTest>

namespace vexalo::test {

// The main window with its state open to the tests.
class TestWindow : public MainWindow {
public:
    using MainWindow::closeEvent;
    using MainWindow::eventLog;
    using MainWindow::pendingTab;
    using MainWindow::recentFiles;
    using MainWindow::recentFolders;
    using MainWindow::statusLabel;
    using MainWindow::tabWidget;
    using MainWindow::welcomePage;

    QTabWidget* tabs() const { return tabWidget; }
    int count() const { return tabWidget->count(); }
    QString status() const { return statusLabel->text(); }
    // Null when the index is out of range, so check count() first.
    QWidget* page(int index) const { return tabWidget->widget(index); }
    QWidget* current() const { return tabWidget->currentWidget(); }
    QString tabText(int index) const { return tabWidget->tabText(index); }
    // The message of the last log line, without its time.
    QString lastLog() const { return eventLog.isEmpty() ? QString() : eventLog.last().mid(11); }
};

inline QSettings appSettings()
{
    // QSettings cannot be copied; returning the temporary directly builds it in the caller.
    return QSettings(QStringLiteral("Vexalo"), QStringLiteral("Vexalo"));
}

inline void clearSettings()
{
    appSettings().clear();
}

} // namespace vexalo::test
