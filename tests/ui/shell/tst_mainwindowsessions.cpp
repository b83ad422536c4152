// The window's recent sessions, session files, session manager and snapshots, over real pages:
// recording and reopening by kind, missing paths, the separator refused on save, files opened
// by kind, closing through the tab-close path, and snapshots in UTF-8.

#include "tests/ui/support/guitest.h"
#include "tests/ui/support/scriptedprompts.h"
#include "ui/folder/foldercomparewidget.h"
#include "ui/image/imagecomparewidget.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/officelayer.h"
#include "ui/shell/recentsessions.h"
#include "ui/shell/sessionmanagerdialog.h"
#include "ui/shell/welcomewidget.h"
#include "ui/table/tablecomparewidget.h"
#include "ui/text/syncedplaintextedit.h"
#include "ui/text/textcomparewidget.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTabWidget>
#include <QTimer>
#include <QToolTip>
#include <QtTest>

using namespace vexalo;
using namespace vexalo::test;

namespace {

// Looks the text up in the window class's translation context, so an expected string follows
// whatever language is installed. Tests that set zh_CN themselves compare with the Chinese
// literals directly.
QString mtr(const char* text)
{
    return QCoreApplication::translate("vexalo::MainWindow", text);
}

// A file that cannot be opened gives "<missing>", so a failed comparison tells it apart from a
// file that exists but is empty.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The window with its state in reach.
class Window : public MainWindow {
public:
    QTabWidget* tabs() const { return tabWidget; }
    WelcomeWidget* welcome() const { return welcomePage; }
    QString status() const { return statusLabel->text(); }
    // The last line of the event log, which starts with its time.
    bool loggedLast(const QString& message) const { return !eventLog.isEmpty() && eventLog.last().endsWith(message); }
    QWidget* current() const { return tabWidget->currentWidget(); }
    // Found by object name, so renaming the list widget breaks each test that reads the recent
    // rows.
    QListWidget* recentList() const { return welcomePage->findChild<QListWidget*>(QStringLiteral("WelcomeRecentList")); }
    // Left paths in the order shown. The row standing for an empty history is read too and gives
    // one empty string, which is why tests expect QStringList{QString()} rather than an empty
    // list.
    QStringList recentLefts() const
    {
        QStringList lefts;
        QListWidget* list = recentList();
        for (int i = 0; i < list->count(); ++i)
            lefts << list->item(i)->data(WelcomeWidget::LeftPathRole).toString();
        return lefts;
    }
};

// The window with its openers recorded instead of run: what the session commands ask for.
class RecordingWindow : public Window {
public:
    // One entry per opener call, oldest first, such as "folder|/a|/b|reuse". The last field is
    // "new" when the call forced a new comparison.
    QStringList calls;

    // None of these overrides calls its base version, so a command under test adds no tab and
    // records no session through them. Tests that need either use Window.
    void openPaths(const QString& left, const QString& right, bool forceNew) override
    {
        record(QStringLiteral("paths"), left, right, forceNew);
    }
    void openTextCompare(const QString& left, const QString& right, bool hexMode, bool forceNew) override
    {
        // The hex flag becomes the kind, so a text pair opened in hex mode is not mistaken for a
        // plain text comparison.
        record(hexMode ? QStringLiteral("hex") : QStringLiteral("text"), left, right, forceNew);
    }
    void openFolderCompare(const QString& left, const QString& right, bool forceNew) override
    {
        record(QStringLiteral("folder"), left, right, forceNew);
    }
    void openImageCompare(const QString& left, const QString& right, bool forceNew) override
    {
        record(QStringLiteral("image"), left, right, forceNew);
    }
    void openTableCompare(const QString& left, const QString& right, bool forceNew) override
    {
        record(QStringLiteral("table"), left, right, forceNew);
    }

    // A page added as the window's openers add theirs, made current.
    void addPage(QWidget* page)
    {
        // addTab does not select a page added behind others, so the index it returns is made
        // current. The tab widget takes ownership, which lets callers pass a bare new.
        tabWidget->setCurrentIndex(tabWidget->addTab(page, QStringLiteral("page")));
    }

private:
    void record(const QString& kind, const QString& left, const QString& right, bool forceNew)
    {
        // The separator is the one used by the pairs in the data tables, so an expected entry is
        // made by joining kind, pair and "new" or "reuse".
        calls << QStringList{kind, left, right, forceNew ? QStringLiteral("new") : QStringLiteral("reuse")}.join(
            QLatin1Char('|'));
    }
};

} // namespace

// Most tests use a RecordingWindow and check which opener a session command asked for. Those from
// openersRecordAndReopenSwitches onward use a plain Window, where real tabs open and close. Both
// kinds write to the same stored settings, which init clears in part before each run, and share
// the fixture files made once in initTestCase.
class TestMainWindowSessions : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Set once in initTestCase and shared by all tests, so a test must leave these files and
    // folders as it found them.
    QString m_folderA, m_folderB, m_textA, m_textB, m_imageA, m_imageB, m_tableA, m_tableB;

    // Creates parent folders as needed and replaces a file of the same name. A failed write only
    // warns and the path is still returned, so the test that uses the file is the one that fails.
    QString put(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qWarning("cannot write %s", qPrintable(path));
        return path;
    }

    // The window is shown before the test gets it, and the unique_ptr destroys it at the end of
    // the test, so tabs never carry over.
    std::unique_ptr<Window> window()
    {
        auto w = std::make_unique<Window>();
        showAndWait(w.get());
        return w;
    }

    std::unique_ptr<RecordingWindow> recordingWindow()
    {
        auto w = std::make_unique<RecordingWindow>();
        showAndWait(w.get());
        return w;
    }

    // Fixture names in a session line or a pair: {fA} {fB} folders, {tA} {tB} text files, {iA} {iB}
    // images, {cA} {cB} tables, {gone} a path that does not exist.
    QString expand(QString text) const
    {
        // Works on a copy, replacing placeholders wherever they stand. "{gone}|{gone}2" becomes
        // two missing paths, the second being the first with a 2 added.
        text.replace(QLatin1String("{fA}"), m_folderA).replace(QLatin1String("{fB}"), m_folderB);
        text.replace(QLatin1String("{tA}"), m_textA).replace(QLatin1String("{tB}"), m_textB);
        text.replace(QLatin1String("{iA}"), m_imageA).replace(QLatin1String("{iB}"), m_imageB);
        text.replace(QLatin1String("{cA}"), m_tableA).replace(QLatin1String("{cB}"), m_tableB);
        // No test creates this name in the fixture folder, so the path stays missing for the whole
        // run.
        return text.replace(QLatin1String("{gone}"), m_dir.filePath(QStringLiteral("gone")));
    }

private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationVersion(QStringLiteral("1.0"));
        QVERIFY(m_dir.isValid());
        // A name with a space and non-ASCII letters, so session files and snapshots that mention
        // it also test their encoding.
        m_folderA = m_dir.filePath(QStringLiteral("左 目录"));
        m_folderB = m_dir.filePath(QStringLiteral("right dir"));
        QVERIFY(QDir().mkpath(m_folderA));
        QVERIFY(QDir().mkpath(m_folderB));
        put(QStringLiteral("左 目录/a.txt"), "a\n");
        m_textA = put(QStringLiteral("文本 a.txt"), "one\ntwo\n");
        m_textB = put(QStringLiteral("text b.txt"), "one\nthree\n");
        m_tableA = put(QStringLiteral("a.csv"), "k,v\n1,2\n");
        m_tableB = put(QStringLiteral("b.csv"), "k,v\n1,3\n");
        // Two images of the same size that differ in each pixel, made by filling the same QImage
        // twice. The file format follows from the .png ending.
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        m_imageA = m_dir.filePath(QStringLiteral("a.png"));
        m_imageB = m_dir.filePath(QStringLiteral("b.png"));
        QVERIFY(image.save(m_imageA));
        image.fill(Qt::blue);
        QVERIFY(image.save(m_imageB));
    }

    // Qt Test runs this before each test function and each data row. Removing "recent" removes the
    // keys below it as well, so neither the history nor the recent/maxSessions limit set by one
    // test reaches the next. Settings outside that group must be removed by the test that sets
    // them.
    void init()
    {
        QSettings(QStringLiteral("Vexalo"), QStringLiteral("Vexalo")).remove(QStringLiteral("recent"));
    }

    void recordingReloadsTheWelcomePage()
    {
        auto w = recordingWindow();
        QCOMPARE(w->recentLefts(), QStringList{QString()});  // the empty-history row
        // Stored behind the window's back: shown only once something reloads the list.
        writeRecentSessions(recordRecentSession(QByteArray(), QStringLiteral("/x"), QStringLiteral("/y"),
                                                QStringLiteral("folder"), 32, QDateTime::currentDateTime()));
        // A call with one side empty must neither record nor reload. Had either call reloaded the
        // list, the stored "/x" row would show in the next check.
        w->addRecentSession(m_folderA, QString(), QStringLiteral("folder"));
        w->addRecentSession(QString(), m_folderB, QStringLiteral("folder"));
        QCOMPARE(w->recentLefts(), QStringList{QString()});
        // The first complete pair is stored and reloads the list, which brings up "/x" below it.
        w->addRecentSession(m_folderA, m_folderB, QStringLiteral("folder"));
        QCOMPARE(w->recentLefts(), (QStringList{m_folderA, "/x"}));
        w->addRecentSession(m_textA, m_textB, QStringLiteral("text"));
        // Recording a known pair again moves it to the top instead of adding a second row: folder,
        // text, folder gives two rows above "/x", not three.
        w->addRecentSession(m_folderA, m_folderB, QStringLiteral("folder"));
        QCOMPARE(w->recentLefts(), (QStringList{m_folderA, m_textA, "/x"}));
        // The limit read afresh: a smaller one shows at once on the next reload.
        QSettings(QStringLiteral("Vexalo"), QStringLiteral("Vexalo")).setValue(QStringLiteral("recent/maxSessions"), 0);
        // Seven different pairs are recorded with the limit stored as 0, yet five rows remain, so
        // the limit does not go below five. The newest, "/l6", comes first and the oldest are
        // dropped.
        for (int i = 0; i < 7; ++i)
            w->addRecentSession(QStringLiteral("/l%1").arg(i), QStringLiteral("/r"), QStringLiteral("text"));
        QCOMPARE(w->recentList()->count(), 5);
        QCOMPARE(w->recentLefts().first(), QStringLiteral("/l6"));
    }

    void clearHistory()
    {
        auto w = recordingWindow();
        w->addRecentSession(m_folderA, m_folderB, QStringLiteral("folder"));
        // The folder history sits in the same settings group as the sessions. Clearing the
        // sessions must leave it alone, which the check after the click confirms.
        QSettings(QStringLiteral("Vexalo"), QStringLiteral("Vexalo")).setValue(QStringLiteral("recent/folders"),
                                                                                QStringList{m_folderA});
        // The clear button is taken as the last one with this object name, so adding another such
        // button after it would change what is clicked.
        QTest::mouseClick(w->welcome()->findChildren<QPushButton*>(QStringLiteral("WelcomeSmallBtn")).last(),
                          Qt::LeftButton);
        QCOMPARE(w->recentLefts(), QStringList{QString()});
        QCOMPARE(readRecentSessions(), QByteArray());
        QCOMPARE(QSettings(QStringLiteral("Vexalo"), QStringLiteral("Vexalo"))
                     .value(QStringLiteral("recent/folders"))
                     .toStringList(),
                 QStringList{m_folderA});
        QVERIFY(w->loggedLast(mtr("已清空历史会话记录")));
    }

    void reopenByType_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("pair");
        QTest::addColumn<QString>("opener");
        QTest::newRow("folder") << "folder" << "{fA}|{fB}" << "folder";
        QTest::newRow("text") << "text" << "{tA}|{tB}" << "text";
        QTest::newRow("image") << "image" << "{iA}|{iB}" << "image";
        QTest::newRow("table") << "table" << "{cA}|{cB}" << "table";
        // A type that matches no known kind falls back to the text opener.
        QTest::newRow("unknown word: text") << "merge" << "{tA}|{tB}" << "text";
        // The files are text, but the stored type says folder, so the folder opener must be asked.
        // Reopening does not work the kind out from the paths.
        QTest::newRow("the type decides, not the files") << "folder" << "{tA}|{tB}" << "folder";
    }
    void reopenByType()
    {
        QFETCH(QString, type);
        QFETCH(QString, pair);
        QFETCH(QString, opener);
        pair = expand(pair);
        auto w = recordingWindow();
        // A row of the welcome page, reopened by activation and by the menu's "new comparison".
        const QStringList sides = pair.split(QLatin1Char('|'));
        // Puts the row straight into the page without touching the stored history, so even an
        // unknown type can be tried.
        w->welcome()->setRecentSessions({{type, sides.at(0), sides.at(1), QStringLiteral("t")}});
        // The activation slot takes no argument, so the row has to be current before it is called.
        w->recentList()->setCurrentRow(0);
        w->welcome()->onRecentItemActivated();
        emit w->welcome()->requestReopenSession(sides.at(0), sides.at(1), type, true);
        // For the first row this expects "folder|A|B|reuse" from the activation, then
        // "folder|A|B|new" from the signal, whose last argument forces a new comparison.
        QCOMPARE(w->calls, (QStringList{opener + "|" + pair + "|reuse", opener + "|" + pair + "|new"}));
    }

    void reopenMissingPath_data()
    {
        QTest::addColumn<QString>("pair");
        QTest::addColumn<QString>("missing");
        QTest::newRow("right folder deleted") << "{fA}|{gone}" << "{gone}";
        QTest::newRow("left deleted") << "{gone}|{fB}" << "{gone}";
        // Both paths are missing, and the message must name the left one. The status is compared
        // whole, so naming the second path, with its extra 2, would fail.
        QTest::newRow("both: the left named") << "{gone}|{gone}2" << "{gone}";
        QTest::newRow("other letter case") << "{fA}|{fB}" << "{fB}";
    }
    void reopenMissingPath()
    {
        QFETCH(QString, pair);
        QFETCH(QString, missing);
        pair = expand(pair);
        missing = expand(missing);
        if (QTest::currentDataTag() == QByteArray("other letter case")) {
            // Linux names differ by case: the other spelling of an existing folder is missing.
            pair.replace(QFileInfo(m_folderB).fileName(), QFileInfo(m_folderB).fileName().toUpper());
            missing = pair.section(QLatin1Char('|'), 1);
        }
        const QStringList sides = pair.split(QLatin1Char('|'));
        // The existence check must come before any opener whether or not a new comparison is
        // forced, so both ways are tried, each in a fresh window.
        for (bool forceNew : {false, true}) {
            auto w = recordingWindow();
            w->reopenRecentSession(sides.at(0), sides.at(1), QStringLiteral("folder"), forceNew);
            QCOMPARE(w->calls, QStringList());
            QCOMPARE(w->tabs()->count(), 1);
            QCOMPARE(w->status(), mtr("无法打开：路径不存在 — %1").arg(missing));
            QCOMPARE(QToolTip::text(), mtr("路径不存在：%1").arg(missing));
            // The tooltip belongs to the application, not to the window, so it is taken down
            // before the next pass checks its own.
            QToolTip::hideText();
        }
    }

    void saveSession_data()
    {
        QTest::addColumn<QString>("page");    // what is current: welcome, folder, text, image, half, pipe
        QTest::addColumn<QString>("chosen");  // the name given to the file prompt
        QTest::addColumn<QString>("written"); // the file written, empty for none
        QTest::addColumn<QString>("warning"); // the warning shown, empty for none
        const QString none = "没有可保存的对比会话";
        // Refused pages still get a chosen name, because the file prompt comes before the check
        // for something to save.
        QTest::newRow("welcome") << "welcome" << "s" << "" << none;
        QTest::newRow("image page") << "image" << "s" << "" << none;
        QTest::newRow("folder page") << "folder" << "s" << "s.vxlsession" << "";
        QTest::newRow("text page, extension kept") << "text" << "s.vxlsession" << "s.vxlsession" << "";
        // The ending is compared with letter case, so capitals do not count as the extension and a
        // second one is added.
        QTest::newRow("extension in capitals") << "text" << "s.VXLSESSION" << "s.VXLSESSION.vxlsession" << "";
        QTest::newRow("half-open text page: one side saved") << "half" << "s" << "s.vxlsession" << "";
        QTest::newRow("separator in a path") << "pipe" << "s" << "" << "“|”";
        QTest::newRow("cancelled") << "text" << "" << "" << "";
    }
    void saveSession()
    {
        QFETCH(QString, page);
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QFETCH(QString, warning);
        // The prompts are matched by their Chinese titles and texts, so the language is set before
        // the window is built. The theme stays as it was.
        ThemeAndLanguage look(currentTheme(), QStringLiteral("zh_CN"));
        // A folder for this row alone, so its listing shows exactly what the command wrote.
        QTemporaryDir out;
        auto w = recordingWindow();
        QString left, right;
        if (page == QLatin1String("folder")) {
            left = m_folderA, right = m_folderB;
            w->addPage(new FolderCompareWidget(left, right, w.get()));
        } else if (page == QLatin1String("text")) {
            left = m_textA, right = m_textB;
            w->addPage(new TextCompareWidget(left, right, w.get(), 0));
        } else if (page == QLatin1String("half")) {
            left = m_textA;
            w->addPage(new TextCompareWidget(left, right, w.get(), 0));
        } else if (page == QLatin1String("image")) {
            w->addPage(new ImageCompareWidget(m_imageA, m_imageB, w.get()));
        } else if (page == QLatin1String("pipe")) {
            // The folder is really created, so the refusal comes from the separator and not from a
            // missing path. Saved as it is, ".../a|b" would be read back as ".../a" on the left
            // and "b" on the right.
            left = m_dir.filePath(QStringLiteral("a|b"));
            QVERIFY(QDir().mkpath(left));
            right = m_folderB;
            w->addPage(new FolderCompareWidget(left, right, w.get()));
        }
        {
            // The prompts open while onSaveSession runs, so each answer has to be in place before
            // the call. For a refused page that means two: the file name, then the warning.
            ScriptedPrompts prompts;
            if (chosen.isEmpty())
                prompts.cancel(QStringLiteral("保存会话"));
            else
                prompts.answerFiles(QStringLiteral("保存会话"), {out.filePath(chosen)});
            if (!warning.isEmpty())
                prompts.answer(QStringLiteral("保存会话"), warning, okButtonText());
            w->onSaveSession();
            // Holds in every row, refused and cancelled ones included, since the file prompt is
            // the first thing shown.
            QCOMPARE(prompts.records().first().filter, QStringLiteral("Vexalo 会话 (*.vxlsession)"));
            QCOMPARE(prompts.records().first().directory, QString());
            if (page == QLatin1String("pipe"))
                QVERIFY(prompts.records().last().text.endsWith(left));
        }
        // Compares the whole listing, so a stray or wrongly named file fails as surely as a
        // missing one.
        QCOMPARE(QDir(out.path()).entryList(QDir::Files), written.isEmpty() ? QStringList() : QStringList{written});
        if (written.isEmpty())
            return;
        // A session file is one UTF-8 line, left and right joined by the separator and ended by a
        // newline. The half-open page gives "left|", so the separator is written even with no
        // right side.
        QCOMPARE(fileBytes(out.filePath(written)), (left + QLatin1Char('|') + right + QLatin1Char('\n')).toUtf8());
        QCOMPARE(w->status(), QStringLiteral("会话已保存: %1").arg(out.filePath(written)));
        QVERIFY(w->loggedLast(QStringLiteral("保存会话: %1").arg(out.filePath(written))));
    }

    void openSession_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("call");  // the opener asked for; "missing" or empty for none
        // Only a pair of folders, or a folder with an empty right side, goes to the folder opener.
        // Other pairs go to openPaths, which is left to choose the kind.
        QTest::newRow("two folders") << "{fA}|{fB}" << "folder|{fA}|{fB}|reuse";
        // Parts after the second are ignored, so a longer line still opens its first pair.
        QTest::newRow("three parts: the first two") << "{fA}|{fB}|{tA}" << "folder|{fA}|{fB}|reuse";
        QTest::newRow("folder and empty right") << "{fA}|" << "folder|{fA}||reuse";
        QTest::newRow("two text files") << "{tA}|{tB}" << "paths|{tA}|{tB}|reuse";
        QTest::newRow("two images") << "{iA}|{iB}" << "paths|{iA}|{iB}|reuse";
        QTest::newRow("folder and file") << "{fA}|{tB}" << "paths|{fA}|{tB}|reuse";
        QTest::newRow("file and empty right") << "{tA}|" << "paths|{tA}||reuse";
        // A line without a separator, or with both sides empty, opens nothing and leaves the
        // status line unchanged.
        QTest::newRow("no separator") << "{fA}" << "";
        QTest::newRow("separator alone") << "|" << "";
        QTest::newRow("missing right") << "{fA}|{gone}" << "missing";
    }
    void openSession()
    {
        QFETCH(QString, line);
        QFETCH(QString, call);
        line = expand(line);
        call = expand(call);
        // The line ends in a newline as a saved session does. The expected calls have none, so
        // reading must strip it from the right path.
        const QString file = put(QStringLiteral("open.vxlsession"), (line + QLatin1Char('\n')).toUtf8());
        ThemeAndLanguage look(currentTheme(), QStringLiteral("zh_CN"));
        auto w = recordingWindow();
        // Kept so that the rows which open nothing can show that the status line did not change.
        const QString before = w->status();
        {
            ScriptedPrompts prompts;
            prompts.answerFiles(QStringLiteral("打开会话"), {file});
            w->onOpenSession();
            QCOMPARE(prompts.records().first().filter, QStringLiteral("Vexalo 会话 (*.vxlsession);;所有文件 (*)"));
        }
        if (call.isEmpty() || call == QLatin1String("missing")) {
            QCOMPARE(w->calls, QStringList());
            if (call.isEmpty())
                QCOMPARE(w->status(), before);
            else
                QCOMPARE(w->status(), QStringLiteral("无法打开：路径不存在 — %1").arg(expand("{gone}")));
            QToolTip::hideText();
            return;
        }
        QCOMPARE(w->calls, QStringList{call});
        QCOMPARE(w->status(), QStringLiteral("已打开会话: %1").arg(file));
        QVERIFY(w->loggedLast(QStringLiteral("打开会话: %1").arg(file)));
    }

    void openSessionCancelled()
    {
        ThemeAndLanguage look(currentTheme(), QStringLiteral("zh_CN"));
        auto w = recordingWindow();
        ScriptedPrompts prompts;
        prompts.cancel(QStringLiteral("打开会话"));
        w->onOpenSession();
        QCOMPARE(w->calls, QStringList());
    }

    void sessionRoundTripThroughTheWindow()
    {
        ThemeAndLanguage look(currentTheme(), QStringLiteral("zh_CN"));
        QTemporaryDir out;
        auto w = recordingWindow();
        w->addPage(new FolderCompareWidget(m_folderA, m_folderB, w.get()));
        {
            ScriptedPrompts prompts;
            prompts.answerFiles(QStringLiteral("保存会话"), {out.filePath(QStringLiteral("会话 1"))});
            w->onSaveSession();
        }
        // A second window, so its calls can come only from opening the file. The name was saved
        // without an extension and is opened with the one that saving added.
        auto second = recordingWindow();
        {
            ScriptedPrompts prompts;
            prompts.answerFiles(QStringLiteral("打开会话"), {out.filePath(QStringLiteral("会话 1.vxlsession"))});
            second->onOpenSession();
        }
        QCOMPARE(second->calls, QStringList{"folder|" + m_folderA + "|" + m_folderB + "|reuse"});
    }

    void snapshot_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("welcome") << "welcome" << "请先打开一个文件夹对比会话";
        QTest::newRow("text page") << "text" << "快照功能仅支持文件夹对比会话";
        QTest::newRow("folder page") << "folder" << "";
        QTest::newRow("folder page, cancelled") << "cancel" << "";
    }
    void snapshot()
    {
        QFETCH(QString, page);
        QFETCH(QString, refusal);
        ThemeAndLanguage look(currentTheme(), QStringLiteral("zh_CN"));
        QTemporaryDir out;
        // The chosen name ends in .csv though the first filter is for .snapshot. The file must
        // appear under exactly this name.
        const QString target = out.filePath(QStringLiteral("snap.csv"));
        auto w = recordingWindow();
        if (page == QLatin1String("text"))
            w->addPage(new TextCompareWidget(m_textA, m_textB, w.get(), 0));
        else if (page != QLatin1String("welcome"))
            w->addPage(new FolderCompareWidget(m_folderA, m_folderB, w.get()));
        {
            ScriptedPrompts prompts;
            if (!refusal.isEmpty()) {
                // A refused page has just the message scripted and no file name, as the page is
                // checked before any file prompt. Saving a session works the other way round.
                prompts.answer(QStringLiteral("快照"), refusal, okButtonText());
            } else if (page == QLatin1String("cancel")) {
                prompts.cancel(QStringLiteral("保存快照"));
            } else {
                // Two prompts in order: the file name, then the message that repeats the path.
                prompts.answerFiles(QStringLiteral("保存快照"), {target});
                prompts.answer(QStringLiteral("快照"), QStringLiteral("快照已保存到:\n") + target, okButtonText());
            }
            w->onSnapshotCurrent();
            if (refusal.isEmpty())
                QCOMPARE(prompts.records().first().filter, QStringLiteral("快照文件 (*.snapshot);;CSV (*.csv)"));
        }
        if (page != QLatin1String("folder")) {
            QVERIFY(!QFile::exists(target));
            return;
        }
        // Four header lines, each ended by a newline, split into five pieces with the last one
        // empty. No further line follows them here.
        const QList<QByteArray> lines = fileBytes(target).split('\n');
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines.at(0), QByteArray("# Vexalo 快照"));
        // The time differs on each run, so only its label is checked.
        QVERIFY(lines.at(1).startsWith("# 生成时间: "));
        QCOMPARE(lines.at(2), QStringLiteral("# 左侧: %1").arg(m_folderA).toUtf8());
        QCOMPARE(lines.at(3), QStringLiteral("# 右侧: %1").arg(m_folderB).toUtf8());
        QCOMPARE(lines.at(4), QByteArray());
        QVERIFY(w->loggedLast(QStringLiteral("快照已保存: %1").arg(target)));
    }

    // With the window's own openers and tab-close path.

    void openersRecordAndReopenSwitches()
    {
        auto w = window();
        // The folders are given in reverse order, so swapped sides would show in the recent list
        // and in the status text.
        w->openFolderCompare(m_folderB, m_folderA);
        w->openTextCompare(m_textA, m_textB);
        QCOMPARE(w->recentLefts(), (QStringList{m_textA, m_folderB}));
        QCOMPARE(w->recentList()->item(0)->data(WelcomeWidget::TypeRole).toString(), QStringLiteral("text"));
        QCOMPARE(w->recentList()->item(1)->data(WelcomeWidget::TypeRole).toString(), QStringLiteral("folder"));
        // Goes back to the welcome page first. Otherwise the text tab would be current and a
        // switch to the folder tab would prove less.
        w->tabs()->setCurrentIndex(0);
        w->reopenRecentSession(m_folderB, m_folderA, QStringLiteral("folder"), false);
        // Welcome, folder and text. Finding the open pair must not add a fourth tab.
        QCOMPARE(w->tabs()->count(), 3);
        QCOMPARE(w->tabs()->currentIndex(), 1);
        QCOMPARE(w->status(), mtr("已切换到已打开的比较：%1 ↔ %2").arg(m_folderB, m_folderA));
        // The lookup ignores the kind: the text pair is shown even when asked for as a table.
        w->reopenRecentSession(m_textA, m_textB, QStringLiteral("table"), false);
        QCOMPARE(w->tabs()->currentIndex(), 2);
        // Forcing a new comparison skips the lookup, so the same text pair gets a second tab,
        // which becomes the current one.
        w->reopenRecentSession(m_textA, m_textB, QStringLiteral("text"), true);
        QCOMPARE(w->tabs()->count(), 4);
        QVERIFY(qobject_cast<TextCompareWidget*>(w->current()));
    }

    void reopenComparesPathsByCase()
    {
        const QString upper = m_dir.filePath(QStringLiteral("CASE"));
        const QString lower = m_dir.filePath(QStringLiteral("case"));
        // Both folders can exist side by side only on a file system that tells letter case apart,
        // which this test needs.
        QVERIFY(QDir().mkpath(upper));
        QVERIFY(QDir().mkpath(lower));
        auto w = window();
        w->openFolderCompare(lower, m_folderB);
        QCOMPARE(w->tabs()->count(), 2);
        // "CASE" and "case" are two folders: the other one gets a tab of its own.
        w->reopenRecentSession(upper, m_folderB, QStringLiteral("folder"), false);
        QCOMPARE(w->tabs()->count(), 3);
        QCOMPARE(qobject_cast<FolderCompareWidget*>(w->current())->leftPath, upper);
        // The same folder written another way is the open tab.
        w->reopenRecentSession(lower + QStringLiteral("/./"), m_folderB, QStringLiteral("folder"), false);
        QCOMPARE(w->tabs()->count(), 3);
        // Paths are tidied before they are compared: "case/./" and "case" name one folder, so tab
        // 1 is shown again.
        QCOMPARE(w->tabs()->currentIndex(), 1);
    }

    void managerAsksAboutAModifiedTab()
    {
        ThemeAndLanguage look(currentTheme(), QStringLiteral("zh_CN"));
        auto w = window();
        w->openFolderCompare(m_folderA, m_folderB);
        w->openTextCompare(m_textA, m_textB);
        w->openImageCompare(m_imageA, m_imageB);
        // The tabs stand in opening order: welcome 0, folder 1, text 2, image 3.
        auto* text = qobject_cast<TextCompareWidget*>(w->tabs()->widget(2));
        QVERIFY(text);
        // Edited once the page has read its files.
        QTRY_VERIFY(text->leftPane()->toPlainText().startsWith(QStringLiteral("one")));
        // The edit goes at the end and changes only the editor's text. The file on disk stays as
        // it was, which the last check relies on.
        text->leftPane()->moveCursor(QTextCursor::End);
        text->leftPane()->insertPlainText(QStringLiteral("edit\n"));
        QTRY_VERIFY(text->isLeftModified());
        // The dialog closes tabs through this callback, so each one takes the window's own path
        // with its question about unsaved edits. The window is declared first and so outlives the
        // dialog that refers to it.
        SessionManagerDialog dialog(w->tabs(), [&w](int index) { w->onTabCloseRequested(index); }, w.get());
        showAndWait(&dialog);
        QPushButton* closeAll = nullptr;
        for (QPushButton* b : dialog.findChildren<QPushButton*>()) {
            if (b->text() == QStringLiteral("关闭全部（除欢迎页）"))
                closeAll = b;
        }
        QVERIFY(closeAll);
        {
            ScriptedPrompts prompts;
            // Closing runs from the last tab to the first. Image 3 closes unasked, text 2 asks and
            // is cancelled, and that stops the run before folder 1.
            prompts.answer(QStringLiteral("保存修改"), QStringLiteral("以下文件已被修改"), QStringLiteral("取消"));
            QTest::mouseClick(closeAll, Qt::LeftButton);
        }
        // The image tab went, the modified text tab stayed, and the folder tab was not reached.
        QCOMPARE(w->tabs()->count(), 3);
        QCOMPARE(w->tabs()->widget(2), text);
        QVERIFY(qobject_cast<FolderCompareWidget*>(w->tabs()->widget(1)));
        // The two rows are the folder and text tabs. The welcome page is a tab but is not listed.
        QCOMPARE(dialog.findChild<QListWidget*>()->count(), 2);
        {
            ScriptedPrompts prompts;
            // Discarding the edits lets the text tab close, and the run then goes on to the folder
            // tab, leaving only the welcome page.
            prompts.answer(QStringLiteral("保存修改"), QStringLiteral("以下文件已被修改"), QStringLiteral("不保存"));
            QTest::mouseClick(closeAll, Qt::LeftButton);
        }
        QCOMPARE(w->tabs()->count(), 1);
        QCOMPARE(dialog.findChild<QListWidget*>()->count(), 0);
        // Discarding must not write the file, which other tests also use.
        QCOMPARE(fileBytes(m_textA), QByteArray("one\ntwo\n"));
    }

    void wordPairHandedToOfficeRecordsOneTextSession()
    {
        // Stands in for the office program: it notes each pair it is given and returns true to say
        // that the comparison was taken over.
        struct FakeOffice : OfficeLayer {
            QStringList compared;
            bool isAvailable() override { return true; }
            bool compare(const QString& left, const QString& right, QString*) override
            {
                compared << left + QLatin1Char('|') + right;
                return true;
            }
        } office;
        OfficeLayer* previous = OfficeLayer::install(&office);
        // Set before the window is built and removed right after the opening, because init clears
        // only the "recent" group.
        QSettings(QStringLiteral("Vexalo"), QStringLiteral("Vexalo")).setValue(QStringLiteral("doc/compareMode"), 1);
        const QString left = put(QStringLiteral("a.docx"), "PK");
        const QString right = put(QStringLiteral("b.docx"), "PK");
        auto w = window();
        w->openTextCompare(left, right);
        // Restored before the first check. A failing QCOMPARE returns at once, and the installed
        // pointer would then outlive the local object it points to.
        OfficeLayer::install(previous);
        QSettings(QStringLiteral("Vexalo"), QStringLiteral("Vexalo")).remove(QStringLiteral("doc/compareMode"));
        QCOMPARE(office.compared, QStringList{left + "|" + right});
        // Only the welcome tab is there: a pair handed over opens no page of its own, yet it is
        // still recorded once, as text.
        QCOMPARE(w->tabs()->count(), 1);
        const QVector<RecentSessionEntry> sessions = shownRecentSessions(readRecentSessions(), 32);
        QCOMPARE(sessions.size(), 1);
        QCOMPARE(sessions.at(0).type, QStringLiteral("text"));
        QCOMPARE(sessions.at(0).left, left);
        QCOMPARE(sessions.at(0).right, right);
        QCOMPARE(w->recentLefts(), QStringList{left});
    }

    // The whole page shows in the window at its first size, menus and toolbar included.
    void welcomePageFitsTheWindow()
    {
        auto w = window();
        // The scroll bar checks mean something only at this size, so it is checked first.
        QCOMPARE(w->size(), QSize(1400, 900));
        auto* scroll = w->welcome()->findChild<QScrollArea*>();
        QVERIFY(scroll);
        QVERIFY(!scroll->verticalScrollBar()->isVisible());
        QVERIFY(!scroll->horizontalScrollBar()->isVisible());
        // The list could be squeezed to make the page fit without scroll bars, so a least height
        // is required as well.
        QVERIFY(w->recentList()->height() >= 150);
        saveScreenshot(w.get(), QStringLiteral("window"));
    }

    void managerFromTheMenuCommand()
    {
        auto w = window();
        w->openFolderCompare(m_folderA, m_folderB);
        w->openTextCompare(m_textA, m_textB);
        QStringList rows;
        // The menu command does not return until the modal dialog closes, so the work on the
        // dialog is queued beforehand and runs inside the dialog's own event loop. The captured
        // locals are still alive then.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<SessionManagerDialog*>(QApplication::activeModalWidget());
            // With no dialog found, rows stays empty and the size check below reports it.
            if (!dialog)
                return;
            auto* list = dialog->findChild<QListWidget*>();
            for (int i = 0; i < list->count(); ++i)
                rows << list->item(i)->text();
            saveScreenshot(dialog, QStringLiteral("manager"));
            // Neither tab has been edited, so closing them asks nothing. Rejecting the dialog then
            // ends its loop and lets the command return.
            dialog->closeAll();
            dialog->reject();
        });
        w->onShowSessionManager();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(w->tabs()->count(), 1);
    }
};

// The test class is declared in a .cpp file, so its moc output has to be included here, after the
// class, for Qt to find its slots.
VX_GUI_TEST_MAIN(TestMainWindowSessions)
#include "tst_mainwindowsessions.moc"
