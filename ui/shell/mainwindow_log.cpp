/*
 * Keeps the window's event log and answers the help commands: the log dialog, the help page, the
 * web site, the about box and the update message.
 */
#include "ui/shell/mainwindow.h"

#include "ui/common/prompts.h"
#include "ui/shell/eventlog.h"
#include "ui/shell/eventlogdialog.h"
#include "ui/shell/helppage.h"
#include "ui/shell/maker.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QTime>
#include <QUrl>

namespace vexalo {

void MainWindow::appendEventLog(const QString& message)
{
    appendEventLine(eventLog, QTime::currentTime(), message);
}

void MainWindow::onShowLog()
{
    // The dialog works on the window's own list through a pointer, not on a copy; exec returns
    // before the local dialog is destroyed.
    EventLogDialog dialog(&eventLog, this);
    dialog.exec();
}

void MainWindow::openHelp()
{
    const QString path = helpPagePath();
    // An empty path means that no help page was found, and the user is told where one is expected.
    if (!path.isEmpty()) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
        return;
    }
    Prompts::information(this, tr("在线文档"), tr("未找到帮助文档。\n请确认程序目录下存在 help/index.html。"));
}

void MainWindow::openWebSite()
{
    QDesktopServices::openUrl(QUrl(makerSite()));
}

void MainWindow::onAbout()
{
    // The box shows rich text, so inserted values are escaped; a < or & in them would otherwise be
    // read as markup.
    const QString site = makerSite().toHtmlEscaped();
    const QString email = makerEmail().toHtmlEscaped();
    MessagePrompt about;
    about.icon = PromptIcon::Application;
    about.title = tr("关于 Vexalo");
    about.richText = true;
    // Each arg applies to its own literal before the pieces are joined, so numbering restarts at
    // %1.
    about.text = QStringLiteral("<h2>Vexalo %1</h2>").arg(QCoreApplication::applicationVersion().toHtmlEscaped())
                 + QStringLiteral("<p>%1</p>").arg(tr("跨平台文件/文件夹对比工具"))
                 + QStringLiteral("<p>%1<br><a href=\"%2\">%2</a><br><a href=\"mailto:%3\">%3</a></p>")
                       .arg(makerName().toHtmlEscaped(), site, email)
                 + QStringLiteral("<p>%1</p>").arg(tr("支持平台：Windows x64 / Linux x86_64 / Linux arm64"))
                 + QStringLiteral("<hr>");
    Prompts::current().message(this, about);
}

void MainWindow::onCheckUpdates()
{
    Prompts::information(this, tr("检查更新"),
                         tr("当前已是最新版本 v1.0\n\n后续版本将支持更丰富的比较引擎（Hex / Table / Picture）。"));
}

} // namespace vexalo
