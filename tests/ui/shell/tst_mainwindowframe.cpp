/*
 * Checks the main window around its comparisons: start-up, saved geometry, closing with unsaved
 * edits, full screen, shortcuts, event log, help, message boxes and screenshots. The settings are
 * cleared before each test, and each test builds its own window on the stack, so it can write
 * settings first for the constructor to read. Modal windows are met in two ways: ScriptedPrompts
 * answers expected questions from a queue, while onNextModal() acts on the real window from a
 * timer. Both must be set up before the call that opens the window, as that call blocks.
 */
#include "mainwindowfixture.h"

#include "platform/programdir.h"
#include "tests/ui/support/scriptedprompts.h"
#include "tests/ui/support/urlrecorder.h"
#include "ui/shell/eventlogdialog.h"
#include "ui/shell/helppage.h"
#include "ui/shell/maker.h"
#include "ui/shell/welcomewidget.h"
#include "ui/text/syncedplaintextedit.h"
#include "ui/text/textcomparewidget.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>

using namespace vexalo;
using namespace vexalo::test;

class TestMainWindowFrame : public QObject {
    Q_OBJECT

    FixtureFolder files;

    QString put(const QString& name, const QByteArray& bytes = "line\n") { return files.put(name, bytes); }
    QString folder()
    {
        files.put(QStringLiteral("F/x.txt"), "x\n");
        return files.path(QStringLiteral("F"));
    }

    // Opens a text pair and edits its left side.
    TextCompareWidget* openEdited(TestWindow& window, const QString& name)
    {
        // The new tab becomes the current one, which is how the page is found on the next line.
        window.openTextCompare(put(name + QStringLiteral("-l.txt")), put(name + QStringLiteral("-r.txt")));
        auto* page = qobject_cast<TextCompareWidget*>(window.current());
        // Waits for the load, since the text "line\n" gives two blocks and an empty editor has
        // one. The QTRY macros cannot be used in a function that returns a value, so a timeout
        // gives null and the caller has to check for it.
        if (!QTest::qWaitFor([page]() { return page->leftPane()->document()->blockCount() > 1; }))
            return nullptr;
        // The cursor of a freshly loaded text is at its start, so "line\n" becomes "edit line\n".
        page->leftPane()->textCursor().insertText(QStringLiteral("edit "));
        return page;
    }

    // Runs action on the next modal window that opens, once.
    void onNextModal(std::function<void(QWidget*)> action)
    {
        // Start this before the call that opens the window: the timer fires inside the modal
        // window's own event loop while that call blocks. An action that captures locals by
        // reference also needs the window to open while those locals still live.
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [timer, action]() {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                // Stopped before the action runs, because the action may run the event loop itself
                // and the timer would then fire again on the same window.
                timer->stop();
                timer->deleteLater();
                action(modal);
            }
        });
        timer->start(10);
    }

private slots:
    // The version is fixed for the whole run, since the start-up line, the status bar label and
    // both message boxes are compared with 1.0.
    void initTestCase() { QCoreApplication::setApplicationVersion(QStringLiteral("1.0")); }
    void init() { clearSettings(); }

    void construction()
    {
        const ThemeAndLanguage zh(TestTheme::Light, QStringLiteral("zh_CN"));
        appSettings().setValue(QStringLiteral("window/maximized"), true);  // ignored without a geometry
        // Has to be written before the window is built, which reads the recent files in its
        // constructor.
        appSettings().setValue(QStringLiteral("recent/files"), QStringList{"/x/a.txt"});
        TestWindow window;
        QVERIFY(showAndWait(&window));
        QCOMPARE(window.size(), QSize(1400, 900));
        QVERIFY(!window.isMaximized());
        QVERIFY(window.acceptDrops());
        QCOMPARE(window.windowTitle(), QStringLiteral("Vexalo"));
        QCOMPARE(window.count(), 1);
        QCOMPARE(window.tabText(0), QStringLiteral("🏠 欢迎"));
        QCOMPARE(window.welcomePage->windowTitle(), QStringLiteral("欢迎"));
        QCOMPARE(window.recentFiles, QStringList{"/x/a.txt"});
        QCOMPARE(window.status(), QStringLiteral("就绪 — 拖拽文件/文件夹到窗口开始对比"));
        // The version is in one of several possible labels, so the texts of all labels in the
        // status bar are gathered, and a failure prints them.
        QStringList labels;
        for (QLabel* label : window.statusBar()->findChildren<QLabel*>())
            labels << label->text();
        QVERIFY2(labels.contains(QStringLiteral("v1.0")), qPrintable(labels.join('|')));
        // A new window has exactly one log line, its start-up message; logWindow() counts on this.
        QCOMPARE(window.eventLog.size(), 1);
        QCOMPARE(window.lastLog(), QStringLiteral("Vexalo 1.0 已启动"));
        QCOMPARE(appSettings().value(QStringLiteral("shell/appPath")).toString(),
                 QCoreApplication::applicationFilePath());
    }

    void geometryComesBack()
    {
        {
            // This window is closed and destroyed before the next one is built, so the second can
            // know the size only from the settings.
            TestWindow window;
            QVERIFY(showAndWait(&window));
            window.resize(900, 600);
            QTRY_COMPARE(window.size(), QSize(900, 600));
            QVERIFY(window.close());
        }
        QVERIFY(appSettings().contains(QStringLiteral("window/geometry")));
        QCOMPARE(appSettings().value(QStringLiteral("window/maximized")).toBool(), false);
        // Set by hand to true: with a saved geometry beside it the flag now counts, unlike in
        // construction().
        appSettings().setValue(QStringLiteral("window/maximized"), true);
        TestWindow again;
        // This window is never shown. The constructor alone restores 900 by 600 as its size and
        // marks it as maximised.
        QCOMPARE(again.size(), QSize(900, 600));
        QVERIFY(again.windowState() & Qt::WindowMaximized);
    }

    void closingWhileMinimisedKeepsTheGeometry()
    {
        TestWindow window;
        QVERIFY(showAndWait(&window));
        // The right side is left empty, so just the one folder is expected in the recent list
        // below.
        window.openFolderCompare(folder(), QString());
        window.showMinimized();
        QTRY_VERIFY(window.isMinimized());
        QVERIFY(window.close());
        // The size of a minimised window is of no use at the next start, so neither geometry key
        // is written, while the recent folder is still there.
        QVERIFY(!appSettings().contains(QStringLiteral("window/geometry")));
        QVERIFY(!appSettings().contains(QStringLiteral("window/maximized")));
        QCOMPARE(appSettings().value(QStringLiteral("recent/folders")).toStringList(),
                 QStringList{folder()});
    }

    // The later tab is asked first; cancelling the second question keeps the window open there,
    // with the first answer carried out and no setting written.
    void closingAsksForUnsavedTabs()
    {
        const ThemeAndLanguage zh(TestTheme::Light, QStringLiteral("zh_CN"));
        TestWindow window;
        QVERIFY(showAndWait(&window));
        TextCompareWidget* first = openEdited(window, QStringLiteral("one"));
        // An unedited tab between the two edited ones: it must not raise a question, so exactly
        // two are recorded.
        window.openTextCompare(put(QStringLiteral("plain-l.txt")), put(QStringLiteral("plain-r.txt")));
        TextCompareWidget* second = openEdited(window, QStringLiteral("two"));
        QVERIFY(first && second);
        QTRY_VERIFY(first->isLeftModified() && second->isLeftModified());
        // Removes what opening the tabs may have written, so that any key found at the end would
        // come from the cancelled close.
        appSettings().clear();
        {
            ScriptedPrompts prompts;
            // The answers are queued in the order of the questions: the tab of two-l.txt, opened
            // last, is asked about before that of one-l.txt.
            prompts.answer(QStringLiteral("保存修改"), QStringLiteral("two-l.txt"), QStringLiteral("保存"));
            prompts.answer(QStringLiteral("保存修改"), QStringLiteral("one-l.txt"), QStringLiteral("取消"));
            QVERIFY(!window.close());
            QCOMPARE(prompts.records().size(), 2);
        }
        QVERIFY(window.isVisible());
        // The tab whose question was cancelled is brought to the front, although the other edited
        // tab was current before.
        QCOMPARE(window.current(), first);
        QCOMPARE(files.bytes(QStringLiteral("two-l.txt")), QByteArray("edit line\n"));
        QCOMPARE(files.bytes(QStringLiteral("one-l.txt")), QByteArray("line\n"));
        QVERIFY(appSettings().allKeys().isEmpty());
    }

    void fullScreen()
    {
        TestWindow window;
        QVERIFY(showAndWait(&window));
        window.openTextCompare(put(QStringLiteral("a.txt")), put(QStringLiteral("b.txt")));
        auto* text = qobject_cast<TextCompareWidget*>(window.current());
        // Maximised first, so that leaving full screen can be seen to restore this state and not
        // the normal one.
        window.showMaximized();
        QTRY_VERIFY(window.isMaximized());
        window.toggleFullScreen(true);
        QTRY_VERIFY(window.isFullScreen());
        QVERIFY(!window.menuBar()->isVisible());
        QVERIFY(!window.statusBar()->isVisible());
        QVERIFY(!window.tabs()->tabBar()->isVisible());
        QVERIFY(text->isFullScreenMode());

        // Switching tabs moves the full-screen look to the new current text tab.
        window.openTextCompare(put(QStringLiteral("c.txt")), put(QStringLiteral("d.txt")));
        auto* other = qobject_cast<TextCompareWidget*>(window.current());
        QVERIFY(other->isFullScreenMode());
        QVERIFY(!text->isFullScreenMode());

        // Escape leaves it, back to maximised.
        QTest::keyClick(&window, Qt::Key_Escape);
        QTRY_VERIFY(!window.isFullScreen());
        QTRY_VERIFY(window.isMaximized());
        // A menu bar without any actions may stay hidden even outside full screen, so that case is
        // accepted too.
        QVERIFY(window.menuBar()->isVisible() || window.menuBar()->actions().isEmpty());
        QVERIFY(window.statusBar()->isVisible());
        QVERIFY(window.tabs()->tabBar()->isVisible());
        QVERIFY(!other->isFullScreenMode());

        // Escape outside full screen changes nothing; a text tab's own request leaves it too.
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(window.isMaximized());
        // The second round starts from the normal state. Leaving full screen must come back to it
        // and not to the maximised state remembered from the first round.
        window.showNormal();
        QTRY_VERIFY(!window.isMaximized());
        window.toggleFullScreen(true);
        QTRY_VERIFY(window.isFullScreen());
        emit other->exitFullScreenRequested();
        QTRY_VERIFY(!window.isFullScreen());
        QVERIFY(!window.isMaximized());
    }

    void closeShortcuts()
    {
        TestWindow window;
        QVERIFY(showAndWait(&window));
        // With only the welcome page open neither shortcut closes anything, so the count stays at
        // 1.
        QTest::keyClick(&window, Qt::Key_W, Qt::ControlModifier);
        QTest::keyClick(&window, Qt::Key_F4, Qt::ControlModifier);
        QCOMPARE(window.count(), 1);
        window.openFolderCompare(folder(), QString());
        // The same folder opened again gets a tab of its own. That makes three tabs, and each
        // shortcut closes one: 3, 2, 1.
        window.openFolderCompare(folder(), QString());
        QTest::keyClick(&window, Qt::Key_W, Qt::ControlModifier);
        QCOMPARE(window.count(), 2);
        QTest::keyClick(&window, Qt::Key_F4, Qt::ControlModifier);
        QCOMPARE(window.count(), 1);
    }

    // The log window shows the lines; "清空" empties the log itself; the file is UTF-8, CR LF.
    void logWindow()
    {
        const ThemeAndLanguage zh(TestTheme::Light, QStringLiteral("zh_CN"));
        TestWindow window;
        QVERIFY(showAndWait(&window));
        // The text holds a literal %1, which must reach the log unchanged and not be taken for a
        // placeholder.
        window.appendEventLog(QStringLiteral("打开 %1"));
        QString shown;
        onNextModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<EventLogDialog*>(modal);
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("事件日志"));
            QCOMPARE(dialog->size(), QSize(640, 460));
            QVERIFY(dialog->view()->isReadOnly());
            shown = dialog->view()->toPlainText();
            // Empties the view and, through the pointer the dialog holds, the window's own
            // eventLog, which is checked after the dialog has closed.
            dialog->clearLog();
            QVERIFY(dialog->view()->toPlainText().isEmpty());
            // Ends the modal window; without it onShowLog() would not return and the test would
            // hang.
            dialog->reject();
        });
        window.onShowLog();
        // Two lines: the start-up message and the one added above. Each line starts with a
        // bracketed prefix, so the last ends in "] 打开 %1".
        QCOMPARE(shown.split('\n').size(), 2);
        QVERIFY(shown.startsWith(QStringLiteral("[")));
        QVERIFY(shown.endsWith(QStringLiteral("] 打开 %1")));
        QVERIFY(window.eventLog.isEmpty());

        window.appendEventLog(QStringLiteral("第一行"));
        window.appendEventLog(QStringLiteral("second"));
        // Works directly on the window's log and is never shown, as saveToFile() can be called
        // without that.
        EventLogDialog dialog(&window.eventLog, &window);
        const QString target = files.path(QStringLiteral("event.log"));
        ScriptedPrompts prompts;
        prompts.answerFiles(QStringLiteral("保存日志"), {target});
        dialog.saveToFile();
        QCOMPARE(prompts.records().first().filter, QStringLiteral("日志文件 (*.log);;所有文件 (*)"));
        // An exact comparison of bytes: CR LF stands between the two lines and not after the last
        // one.
        QCOMPARE(files.bytes(QStringLiteral("event.log")), window.eventLog.join(QStringLiteral("\r\n")).toUtf8());
    }

    void helpAndSite()
    {
        TestWindow window;
        QVERIFY(showAndWait(&window));
        QTemporaryDir program;
        // An empty folder stands in for the program's own, so at first there is no help file
        // beside the program.
        setProgramDirForTesting(program.path());
        // A copy left from before would hide whether openHelp() writes one itself.
        QFile::remove(helpCopyPath());
        {
            UrlRecorder opened;
            window.openHelp();
            // The second call finds the copy already there and must open the same path again.
            window.openHelp();
            QCOMPARE(opened.paths(), (QStringList{helpCopyPath(), helpCopyPath()}));
            QVERIFY(QFileInfo(helpCopyPath()).isFile());
        }
        QVERIFY(QDir(program.path()).mkpath(QStringLiteral("help")));
        QFile beside(program.filePath(QStringLiteral("help/index.html")));
        QVERIFY(beside.open(QIODevice::WriteOnly));
        beside.close();
        // The copy from the first part is removed so that its absence below shows that no new one
        // was written. A help file beside the program is opened directly.
        QVERIFY(QFile::remove(helpCopyPath()));
        {
            UrlRecorder opened;
            window.openHelp();
            QCOMPARE(opened.paths(), QStringList{beside.fileName()});
            QVERIFY(!QFileInfo::exists(helpCopyPath()));
        }
        // The program folder is set for the whole process, while the temporary one goes away with
        // this test, so later tests must not be left pointing at it.
        setProgramDirForTesting(QString());
        {
            // Records URLs of the site's scheme. The welcome page's requestHelp leads to the
            // maker's site, not to the page that openHelp() opens.
            UrlRecorder site(QUrl(makerSite()).scheme());
            emit window.welcomePage->requestHelp();
            QCOMPARE(site.urls(), QList<QUrl>{QUrl(makerSite())});
        }
    }

    void aboutAndUpdateBoxes()
    {
        const ThemeAndLanguage zh(TestTheme::Light, QStringLiteral("zh_CN"));
        TestWindow window;
        QVERIFY(showAndWait(&window));
        // Both boxes are answered from the queue in the order they open. The records keep their
        // texts and buttons, so these can be checked after the boxes have closed.
        ScriptedPrompts prompts;
        prompts.answer(QStringLiteral("关于 Vexalo"), QStringLiteral("<h2>Vexalo 1.0</h2>"), okButtonText());
        prompts.answer(QStringLiteral("检查更新"), QString(), okButtonText());
        window.onAbout();
        window.onCheckUpdates();
        QCOMPARE(prompts.records().size(), 2);
        const QString about = prompts.records().at(0).text;
        QVERIFY(about.contains(QStringLiteral("跨平台文件/文件夹对比工具")));
        QVERIFY(about.contains(QStringLiteral("href=\"%1\"").arg(makerSite())));
        QVERIFY(about.contains(QStringLiteral("mailto:%1").arg(makerEmail())));
        QVERIFY(about.contains(QStringLiteral("支持平台：Windows x64 / Linux x86_64 / Linux arm64")));
        QVERIFY(about.endsWith(QStringLiteral("<hr>")));
        QCOMPARE(prompts.records().at(1).text,
                 QStringLiteral("当前已是最新版本 v1.0\n\n后续版本将支持更丰富的比较引擎（Hex / Table / Picture）。"));
        QCOMPARE(prompts.records().at(1).buttons, QStringList{okButtonText()});
    }

    void clearingTheHistory()
    {
        const ThemeAndLanguage zh(TestTheme::Light, QStringLiteral("zh_CN"));
        TestWindow window;
        // Written after the window was built, so clearing has to remove the stored key itself and
        // not just a list the window read at start-up.
        appSettings().setValue(QStringLiteral("recent/sessions"), QStringList{"x"});
        emit window.welcomePage->requestClearRecentSessions();
        QVERIFY(!appSettings().contains(QStringLiteral("recent/sessions")));
        QCOMPARE(window.lastLog(), QStringLiteral("已清空历史会话记录"));
    }

    // The look: several tabs, one of them half-open; the real about box and binary question.
    void screenshots()
    {
        TestWindow window;
        QVERIFY(showAndWait(&window, QSize(1200, 720)));
        put(QStringLiteral("A/readme.txt"), "hello\n");
        put(QStringLiteral("B/readme.txt"), "hello world\n");
        window.openFolderCompare(files.path(QStringLiteral("A")), files.path(QStringLiteral("B")));
        window.openTextCompare(put(QStringLiteral("main-old.cpp"), "int main()\n{\n    return 0;\n}\n"),
                               put(QStringLiteral("main-new.cpp"), "int main()\n{\n    return 1;\n}\n"));
        // A single path gives the half-open tab. The order is then welcome 0, folders 1, texts 2,
        // half-open 3, which the indexes below rely on.
        window.handleDroppedPaths({put(QStringLiteral("notes.txt"), "some notes\n")});
        window.tabs()->setCurrentIndex(2);
        // Without this wait the picture could be taken before the text is in the editor.
        QTRY_VERIFY(qobject_cast<TextCompareWidget*>(window.current())->leftPane()->document()->blockCount() > 1);
        saveScreenshot(&window, QStringLiteral("tabs"));
        window.tabs()->setCurrentIndex(3);
        saveScreenshot(&window, QStringLiteral("halfopen"));

        // Shows that the window really opened. The call returns only once the window has closed,
        // so the flag can be checked straight after it; the two blocks below work the same way.
        bool logShown = false;
        onNextModal([&](QWidget* modal) {
            logShown = true;
            saveScreenshot(modal, QStringLiteral("eventlog"));
            modal->close();
        });
        window.onShowLog();
        QVERIFY(logShown);

        bool aboutShown = false;
        onNextModal([&](QWidget* modal) {
            aboutShown = true;
            saveScreenshot(modal, QStringLiteral("about"));
            modal->close();
        });
        window.onAbout();
        QVERIFY(aboutShown);

        bool questionShown = false;
        onNextModal([&](QWidget* modal) {
            questionShown = true;
            saveScreenshot(modal, QStringLiteral("binaryquestion"));
            modal->close();
        });
        const int before = window.count();
        // The length is passed because the text begins with a zero byte: read as a C string it
        // would be empty.
        window.openTextCompare(put(QStringLiteral("a.bin"), QByteArray("\0\1\2", 3)),
                               put(QStringLiteral("b.bin"), QByteArray("\0\1\3", 3)));
        QVERIFY(questionShown);
        // Closing the question without choosing an answer opens no tab.
        QCOMPARE(window.count(), before);
    }
};

VX_GUI_TEST_MAIN(TestMainWindowFrame)
#include "tst_mainwindowframe.moc"
