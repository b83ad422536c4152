/*
 * Hands the state of an open comparison page to the report builders: the folder page's paths and
 * result directly, the text page's as a snapshot of both panes, hunks and display options.
 */
#include "ui/shell/report/reportpages.h"

#include "ui/folder/foldercomparewidget.h"
#include "ui/shell/report/folderreport.h"
#include "ui/shell/report/reporttext.h"
#include "ui/text/syncedplaintextedit.h"
#include "ui/text/textcomparewidget.h"

#include <QTextCursor>

namespace vexalo {

QString buildFolderReportHtml(const FolderCompareWidget& page)
{
    // No time is passed, so the report carries the moment of this call.
    return buildFolderReport(page.leftPath, page.rightPath, page.result());
}

QString buildTextReportHtml(const TextCompareWidget& page)
{
    return buildTextReport(textReportInput(page));
}

TextReportInput textReportInput(const TextCompareWidget& page)
{
    TextReportInput input;
    input.left = textReportPane(*page.leftPane(), page.leftPath());
    input.right = textReportPane(*page.rightPane(), page.rightPath());
    input.hunks = page.hunks();
    // The left pane's display options stand for both sides.
    input.showSpaces = page.leftPane()->showSpaces();
    input.showTabs = page.leftPane()->showTabs();
    return input;
}

TextReportPane textReportPane(const SyncedPlainTextEdit& pane, const QString& path)
{
    TextReportPane out;
    out.path = path;
    // The lines come from the pane, not from the file at path.
    out.lines = splitReportLines(pane.toPlainText());
    out.lineColors = pane.lineColors();
    out.findMatches = pane.findMatches();
    out.currentFindMatch = pane.currentFindMatch();
    out.wordMarks = pane.wordMarks();
    out.cursorLine = pane.textCursor().blockNumber();
    return out;
}

} // namespace vexalo
