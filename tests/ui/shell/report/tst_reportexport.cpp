/*
 * Drives the export command as a user would, from the choice of a target file to the finished
 * page, with scripted answers in place of the dialogs. ReportExport::run is called directly with
 * text, folder and image pages, and once more by way of the main window's export action. It
 * returns the path it wrote, or an empty string when nothing was exported. The answers must be
 * scripted before the export starts, and the number and order of the recorded prompts show how far
 * it got.
 */
#include "ui/folder/foldercomparewidget.h"
#include "ui/image/imagecomparewidget.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/report/reportexport.h"
#include "ui/text/syncedplaintextedit.h"
#include "ui/text/textcomparewidget.h"

#include "tests/ui/shell/report/reportfixture.h"
#include "tests/ui/shell/report/reportoracle.h"
#include "tests/ui/text/textpagefixture.h"
#include "tests/ui/support/guitest.h"
#include "tests/ui/support/scriptedprompts.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTabWidget>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace vexalo;
using namespace vexalo::test;

namespace {

// A fixed export time, so the proposed file name can be compared literally.
const QDateTime kAt(QDate(2026, 5, 6), QTime(7, 8, 9));

// The main window with what the export changes in view.
class Window : public MainWindow {
public:
    using MainWindow::eventLog;
    using MainWindow::statusLabel;
    using MainWindow::tabWidget;
};

} // namespace

// The answers are matched by dialog title, which title() supplies for the file dialog and the
// message boxes alike.
class TestReportExport : public QObject {
    Q_OBJECT

    QString title() const { return QStringLiteral("导出报告"); }

private slots:
    // Runs before each test and each data row. The prompts and report titles are compared as
    // Chinese text, so the language must be set first.
    void init() { applyTestLanguage(QStringLiteral("zh_CN")); }

    void noComparisonPage_data()
    {
        QTest::addColumn<bool>("hasPage");
        QTest::addColumn<bool>("welcome");
        QTest::newRow("no page") << false << false;
        QTest::newRow("welcome page") << true << true;
    }
    void noComparisonPage()
    {
        QFETCH(bool, hasPage);
        QFETCH(bool, welcome);
        QWidget page;
        ScriptedPrompts prompts;
        prompts.answer(title(), QStringLiteral("请先打开一个对比会话"), okButtonText());
        // Both a missing page and the welcome page end in the same message and an empty result.
        QCOMPARE(ReportExport::run(nullptr, hasPage ? &page : nullptr, welcome, kAt), QString());
        QCOMPARE(prompts.records().size(), 1);  // no file asked for
    }

    void textPageExported_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        // The extension is compared without regard to case, so "r.HTM" stays as it is. Any other
        // one is kept and ".html" is added behind it: "out.txt" becomes "out.txt.html".
        QTest::newRow("htm in capitals kept") << "r.HTM" << "r.HTM";
        QTest::newRow("txt gets html") << "out.txt" << "out.txt.html";
        QTest::newRow("html") << "变量 r.html" << "变量 r.html";
    }
    void textPageExported()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QTemporaryDir dir;
        QVERIFY(put(dir.filePath("l.txt"), "a\nb\n") && put(dir.filePath("r.txt"), "a\nB\n"));
        auto page = openPage(dir.filePath("l.txt"), dir.filePath("r.txt"));
        // The comparison needs the event loop to run before its hunks appear; an earlier export
        // would have no difference block to show.
        QTRY_VERIFY(!page->hunks().isEmpty());
        ScriptedPrompts prompts;
        prompts.answerFiles(title(), {dir.filePath(chosen)});
        QCOMPARE(ReportExport::run(page.get(), page.get(), false, kAt), dir.filePath(written));
        QCOMPARE(prompts.records().size(), 1);
        const PromptRecord& asked = prompts.records().at(0);
        QCOMPARE(asked.kind, PromptKind::SaveFile);
        // The record's directory holds the proposed file name, built from kAt: 2026-05-06 07:08:09
        // becomes 20260506-070809.
        QCOMPARE(asked.directory, QStringLiteral("vexalo-report-20260506-070809.html"));
        QCOMPARE(asked.filter, QStringLiteral("HTML 报告 (*.html)"));
        const QByteArray bytes = bytesOf(dir.filePath(written));
        // The page starts with the UTF-8 byte order mark. The last hex escape ends at "<", which
        // is not a hex digit.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF<!DOCTYPE html>"));
        // When an extension was added, no file may be left under the name the user typed.
        if (written != chosen)
            QVERIFY(!QFileInfo::exists(dir.filePath(chosen)));
        const QJsonObject s = checkedStructure(dir.filePath(written));
        QVERIFY(!s.isEmpty());
        QCOMPARE(s.value("title").toString(), QStringLiteral("Vexalo 文本对比报告"));
        // "b" against "B" is the only difference, so there is a single block, numbered from 0.
        QCOMPARE(stringsOf(s.value("anchors")), QStringList{"blk0"});
    }

    void folderPageExported()
    {
        ThemeAndLanguage tl(TestTheme::Light, QStringLiteral("zh_CN"));
        QTemporaryDir dir;
        const QString L = dir.filePath("L"), R = dir.filePath("R");
        QVERIFY(put(L + "/a.txt", "one\n") && put(R + "/a.txt", "two\n"));
        QVERIFY(put(L + "/same.txt", "s") && put(R + "/same.txt", "s"));
        QVERIFY(put(L + "/sub/<b>.txt", "x") && put(R + "/only.txt", "y"));
        FolderCompareWidget page(L, R);
        QVERIFY(showAndWait(&page, QSize(1000, 400)));
        // Lets any work started by opening the page finish before the criterion is changed and the
        // comparison is started again.
        QTRY_VERIFY(!page.isBusy());
        // Relies on the criterion being the first combo box found in the page and on the order of
        // its items.
        page.findChildren<QComboBox*>().at(0)->setCurrentIndex(2);  // exact bytes
        page.startCompare();
        QTRY_VERIFY(!page.isBusy());
        ScriptedPrompts prompts;
        prompts.answerFiles(title(), {dir.filePath("folder.html")});
        QCOMPARE(ReportExport::run(&page, &page, false, kAt), dir.filePath("folder.html"));
        const QJsonObject s = checkedStructure(dir.filePath("folder.html"));
        QVERIFY(!s.isEmpty());
        QCOMPARE(s.value("title").toString(), QStringLiteral("Vexalo 目录对比报告"));
        // The sections follow the table, where the folder sub comes before the files. same.txt has
        // no section because its sides are equal.
        QCOMPARE(summaryNames(s), (QStringList{"sub/<b>.txt", "a.txt", "only.txt"}));
        // The rows are sub, sub/<b>.txt, a.txt, only.txt and same.txt.
        QCOMPARE(s.value("rows").toArray().size(), 5);
    }

    void fromTheMainWindow()
    {
        ThemeAndLanguage tl(TestTheme::Light, QStringLiteral("zh_CN"));
        QTemporaryDir dir;
        QVERIFY(put(dir.filePath("l.txt"), "a\n") && put(dir.filePath("r.txt"), "b\n"));
        Window window;
        QVERIFY(showAndWait(&window, QSize(1000, 600)));
        // Kept to show that a refused export does not touch the status line.
        const QString statusBefore = window.statusLabel->text();
        {
            // The welcome page is current.
            ScriptedPrompts prompts;
            prompts.answer(title(), QStringLiteral("请先打开一个对比会话"), okButtonText());
            window.onExportReport();
            QCOMPARE(window.statusLabel->text(), statusBefore);
        }
        auto* page = new TextCompareWidget(dir.filePath("l.txt"), dir.filePath("r.txt"), nullptr, 0);
        // The action exports the current page, so the new tab has to be selected before it is
        // called.
        window.tabWidget->setCurrentIndex(window.addComparisonTab(page, QStringLiteral("l.txt")));
        QTRY_VERIFY(!page->hunks().isEmpty());
        const QString target = dir.filePath("from window.html");
        {
            ScriptedPrompts prompts;
            // The name is given without an extension, so the written file is target, with ".html"
            // added.
            prompts.answerFiles(title(), {dir.filePath("from window")});
            window.onExportReport();
        }
        QVERIFY(bytesOf(target).startsWith("\xEF\xBB\xBF<!DOCTYPE html>"));
        const QJsonObject s = checkedStructure(target);
        QVERIFY(!s.isEmpty());
        QCOMPARE(stringsOf(s.value("anchors")), QStringList{"blk0"});
        QCOMPARE(window.statusLabel->text(), QStringLiteral("报告已导出: ") + target);
        QVERIFY(!window.eventLog.isEmpty());
        // Only the end of the log line is compared, which leaves room for anything put before the
        // message.
        QVERIFY(window.eventLog.last().endsWith(QStringLiteral("导出报告: ") + target));
        {
            // A failed write leaves the status line and the log alone.
            ScriptedPrompts prompts;
            // l.txt is a regular file, so nothing can be created beneath it and the write has to
            // fail.
            prompts.answerFiles(title(), {dir.filePath("l.txt/x.html")});
            // Gives only the start of the message; targetUnderAFile compares the full text
            // including the path.
            prompts.answer(title(), QStringLiteral("无法写入文件："), okButtonText());
            const int logged = window.eventLog.size();
            window.onExportReport();
            QCOMPARE(window.eventLog.size(), logged);
            // The status line still names the earlier, successful export.
            QCOMPARE(window.statusLabel->text(), QStringLiteral("报告已导出: ") + target);
        }
    }

    void pageWithoutReport()
    {
        QTemporaryDir dir;
        ImageCompareWidget page(dir.filePath("a.png"), dir.filePath("b.png"));
        ScriptedPrompts prompts;
        prompts.answerFiles(title(), {dir.filePath("image.html")});
        prompts.answer(title(), QStringLiteral("当前页面不支持导出报告。"), okButtonText());
        QCOMPARE(ReportExport::run(&page, &page, false, kAt), QString());
        // The save dialog comes first and the refusal second, so a page without a report is only
        // turned down after a name was chosen. Nothing may be written under that name.
        QCOMPARE(prompts.records().size(), 2);
        QCOMPARE(prompts.records().at(0).kind, PromptKind::SaveFile);  // the file is asked for first
        QVERIFY(!QFileInfo::exists(dir.filePath("image.html")));
    }

    void cancelled()
    {
        QTemporaryDir dir;
        QVERIFY(put(dir.filePath("l.txt"), "a\n"));
        // The same file on both sides has no differences, so there are no hunks to wait for.
        auto page = openPage(dir.filePath("l.txt"), dir.filePath("l.txt"));
        ScriptedPrompts prompts;
        prompts.cancel(title());
        QCOMPARE(ReportExport::run(page.get(), page.get(), false, kAt), QString());
        QCOMPARE(prompts.records().size(), 1);
        // A cancelled dialog gives an empty result, shows no further message and leaves the folder
        // as it was.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"l.txt"});
    }

    void targetUnderAFile()
    {
        QTemporaryDir dir;
        QVERIFY(put(dir.filePath("l.txt"), "a\n"));
        auto page = openPage(dir.filePath("l.txt"), dir.filePath("l.txt"));
        const QString target = dir.filePath("l.txt/report.html");
        ScriptedPrompts prompts;
        prompts.answerFiles(title(), {target});
        prompts.answer(title(), QStringLiteral("无法写入文件：\n") + target, okButtonText());
        QCOMPARE(ReportExport::run(page.get(), page.get(), false, kAt), QString());
        // Record 0 is the save dialog and record 1 the error message, which names the target on
        // its own line.
        QCOMPARE(prompts.records().at(1).text, QStringLiteral("无法写入文件：\n") + target);
        // The failed export must neither alter the file that stands in the way nor leave a partial
        // file beside it.
        QCOMPARE(bytesOf(dir.filePath("l.txt")), QByteArray("a\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"l.txt"});
    }
};

// The moc include after this line is needed because the Q_OBJECT class is defined in a .cpp file,
// not in a header.
VX_GUI_TEST_MAIN(TestReportExport)
#include "tst_reportexport.moc"
