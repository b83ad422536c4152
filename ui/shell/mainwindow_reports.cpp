/*
 * Runs the report export on the current tab and records the resulting path in the status bar and
 * the event log.
 */
#include "ui/shell/mainwindow.h"

#include "ui/shell/report/reportexport.h"
#include "ui/shell/welcomewidget.h"

#include <QLabel>
#include <QTabWidget>

// The HTML report of the current comparison.

namespace vexalo {

void MainWindow::onExportReport()
{
    QWidget* page = tabWidget ? tabWidget->currentWidget() : nullptr;
    // The null test keeps a missing page from matching a null welcomePage.
    const QString path = ReportExport::run(this, page, page && page == static_cast<QWidget*>(welcomePage));
    if (path.isEmpty())
        return;
    if (statusLabel)
        statusLabel->setText(tr("报告已导出: %1").arg(path));
    appendEventLog(tr("导出报告: %1").arg(path));
}

} // namespace vexalo
