/*
 * Takes the user from the current page to a written report: it refuses when there is no comparison
 * page, asks for a file name, builds the page's HTML and writes it. A step that cannot go on ends
 * the run with an empty string, so the write is reached only with finished HTML.
 */
#include "ui/shell/report/reportexport.h"

#include "ui/common/prompts.h"
#include "ui/folder/foldercomparewidget.h"
#include "ui/shell/report/reportfile.h"
#include "ui/shell/report/reportpages.h"
#include "ui/text/syncedplaintextedit.h"
#include "ui/text/textcomparewidget.h"

namespace vexalo {

QString ReportExport::run(QWidget* parent, QWidget* page, bool isWelcomePage, const QDateTime& time)
{
    const QString title = tr("导出报告");
    if (!page || isWelcomePage) {
        Prompts::information(parent, title, tr("请先打开一个对比会话"));
        return QString();
    }
    const QString chosen =
        Prompts::current().saveFileName(parent, title, proposedReportName(time), tr("HTML 报告 (*.html)"));
    if (chosen.isEmpty())
        return QString();
    // This completed name is both written and returned, so choosing report yields report.html.
    const QString path = reportFileName(chosen);

    QString html;
    if (const auto* folder = qobject_cast<const FolderCompareWidget*>(page)) {
        html = buildFolderReportHtml(*folder);
    } else if (const auto* text = qobject_cast<const TextCompareWidget*>(page)) {
        html = buildTextReportHtml(*text);
    } else {
        Prompts::information(parent, title, tr("当前页面不支持导出报告。"));
        return QString();
    }
    if (!writeReportFile(path, html)) {
        Prompts::warning(parent, title, tr("无法写入文件：\n%1").arg(path));
        return QString();
    }
    return path;
}

} // namespace vexalo
