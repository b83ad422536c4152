#pragma once

#include <QCoreApplication>
#include <QDateTime>
#include <QString>

class QWidget;

namespace vexalo {

// Exporting the current page of the main window as an HTML report: the checks, the file name
// asked for through Prompts, the page built and written.
class ReportExport {
    Q_DECLARE_TR_FUNCTIONS(vexalo::ReportExport)
public:
    // The path written, or empty when nothing was (no comparison page, cancelled, a page without
    // a report, or a failed write; each but the cancel says why in a box). page is the current
    // page of the main window, null when there is none.
    static QString run(QWidget* parent, QWidget* page, bool isWelcomePage,
                       const QDateTime& time = QDateTime::currentDateTime());
};

} // namespace vexalo
