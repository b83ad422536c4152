/*
 * Checks which view the startup dispatch opens for given arguments, and which boxes it raises on
 * the way. RecordingWindow replaces the openers of the main window with ones that note their
 * arguments as text, so no view is built. DialogAnswerer closes modal dialogs from a timer while
 * the dispatch is blocked inside them, and notes what they showed. Rows name their paths by
 * placeholder, and expand() turns these into real paths in a temporary folder, both in the
 * arguments and in the expected texts. The remembered left side outlives a single run, so it is
 * cleared before every row and compared again after the command-line ones.
 */
#include "main/commandlineoptions.h"
#include "ui/shell/mainwindow.h"
#include "platform/shellvalues.h"
#include "main/startupdispatch.h"
#include "main/tortoiseargs.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace vexalo;

namespace {

// A main window that records the openers called on it.
class RecordingWindow : public MainWindow {
public:
    // Kept in call order, so a comparison also fails on an extra call, a missing one or a swapped
    // pair.
    QStringList calls;

    void openPaths(const QString& left, const QString& right, bool forceNew) override
    {
        // The flag prints as 0 or 1: left "a", right "b" and false give "paths(a|b|0)". An empty
        // side leaves its place blank, as in "paths(a||0)".
        calls << QStringLiteral("paths(%1|%2|%3)").arg(left, right).arg(forceNew);
    }
    void openTextCompare(const QString& left, const QString& right, bool hexMode, bool forceNew) override
    {
        calls << QStringLiteral("text(%1|%2|%3|%4)").arg(left, right).arg(hexMode).arg(forceNew);
    }
    void openFolderCompare(const QString& left, const QString& right, bool forceNew) override
    {
        calls << QStringLiteral("folder(%1|%2|%3)").arg(left, right).arg(forceNew);
    }
    void openFolderSync(const QString& left, const QString& right) override
    {
        calls << QStringLiteral("sync(%1|%2)").arg(left, right);
    }
    void openMergeView(const QString& base, const QString& mine, const QString& theirs, const QString& merged) override
    {
        calls << QStringLiteral("merge(%1|%2|%3|%4)").arg(base, mine, theirs, merged);
    }
    void openDiffView(const QString& diffPath, const QString& patchpath) override
    {
        calls << QStringLiteral("diffview(%1|%2)").arg(diffPath, patchpath);
    }
};

// Answers the modal boxes and file dialogs that the dispatch raises, recording what they showed.
class DialogAnswerer : public QObject {
public:
    QStringList shown;
    QString fileToChoose; // empty: cancel the file dialog

    DialogAnswerer()
    {
        // A modal dialog runs its own event loop, and the timer fires there too. That is how a box
        // gets answered while the dispatch is still waiting for it.
        connect(&timer, &QTimer::timeout, this, [this]() { answer(); });
        // Keeps repeating with no delay, so a second dialog after the first would be answered as
        // well.
        timer.start(0);
    }

private:
    void answer()
    {
        // Null while no dialog is open; both casts then fail and the tick does nothing.
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            // Any icon other than the warning one is recorded as "information".
            const QString kind = box->icon() == QMessageBox::Warning ? QStringLiteral("warning") : QStringLiteral("information");
            // Noted before the box is closed. The parent part shows whether the box was attached
            // to a window or raised on its own.
            shown << QStringLiteral("%1 [%2] %3 (parent %4)")
                         .arg(kind, box->windowTitle(), box->text(), box->parentWidget() ? "window" : "none");
            box->accept();
        } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            // The path is cleaned so that it compares equal to the plain folder path, and the
            // filters are joined with ";;" as in Qt's own filter strings.
            shown << QStringLiteral("file dialog [%1] in %2, filters %3")
                         .arg(dialog->windowTitle(), QDir::cleanPath(dialog->directory().absolutePath()),
                              dialog->nameFilters().join(QStringLiteral(";;")));
            if (fileToChoose.isEmpty()) {
                dialog->reject();
            } else {
                dialog->selectFile(fileToChoose);
                // accept() is protected in QFileDialog but public in QDialog. The call is virtual,
                // so the file dialog's own version still runs and checks the chosen file.
                static_cast<QDialog*>(dialog)->accept();
            }
        }
    }

    QTimer timer;
};

void touch(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
}

} // namespace

class TestStartupDispatch : public QObject {
    Q_OBJECT

    QTemporaryDir box;
    // Set once in initTestCase() and only read afterwards; both folders and both files exist for
    // the whole run.
    QString dirA;
    QString dirB;
    QString fileA;
    QString fileB;

    // Placeholders DIR_A, DIR_B, FILE_A, FILE_B, MISSING stand for paths in the test's folder.
    QString expand(QString text) const
    {
        text.replace(QStringLiteral("DIR_A"), dirA);
        text.replace(QStringLiteral("DIR_B"), dirB);
        text.replace(QStringLiteral("FILE_A"), fileA);
        text.replace(QStringLiteral("FILE_B"), fileB);
        // No test creates this path, so it stands for a file or folder that is gone.
        text.replace(QStringLiteral("MISSING"), box.filePath(QStringLiteral("missing")));
        return text;
    }
    QStringList expand(const QStringList& list) const
    {
        QStringList out;
        for (const QString& s : list)
            out << expand(s);
        return out;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(box.isValid());
        dirA = box.filePath(QStringLiteral("dirA"));
        dirB = box.filePath(QStringLiteral("dirB"));
        fileA = box.filePath(QStringLiteral("a.txt"));
        fileB = box.filePath(QStringLiteral("b.txt"));
        QDir().mkpath(dirA);
        QDir().mkpath(dirB);
        touch(fileA);
        touch(fileB);
    }

    // Qt Test calls this before every data row. Without it a left side kept by one row, such as
    // the one after a type mismatch, would reach the next.
    void init() { clearPendingLeft(); }

    void tortoiseOrder_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QStringList>("boxes");
        // Has to match the recorded form exactly: kind, title in brackets, text, then the parent.
        const QString mergeNote = QStringLiteral("information [三方合并] 缺少 /theirs 或 /merged 参数，已打开 base ↔ mine 的两路比较。 (parent window)");
        // A patch goes before everything else: base and mine are given too, but neither is opened.
        QTest::newRow("diff view with its folder") << QStringList{"/diff:p.patch", "/patchpath:/wc", "/base:b", "/mine:m"}
                                                   << QStringList{"diffview(p.patch|/wc)"} << QStringList{};
        QTest::newRow("diff view alone") << QStringList{"/diff:p.patch"} << QStringList{"diffview(p.patch|)"} << QStringList{};
        // A single side is opened on the left, whichever of the two options named it.
        QTest::newRow("mine only") << QStringList{"/mine:m"} << QStringList{"text(m||0|0)"} << QStringList{};
        QTest::newRow("base only") << QStringList{"/base:b"} << QStringList{"text(b||0|0)"} << QStringList{};
        QTest::newRow("two-way") << QStringList{"/base:b", "/mine:m"} << QStringList{"text(b|m|0|0)"} << QStringList{};
        QTest::newRow("three-way") << QStringList{"/base:b", "/mine:m", "/theirs:t", "/merged:r"}
                                   << QStringList{"merge(b|m|t|r)"} << QStringList{};
        // A merge needs all four paths. With one of the last two missing, the two-way comparison
        // opens and a box explains why.
        QTest::newRow("theirs without merged") << QStringList{"/base:b", "/mine:m", "/theirs:t"}
                                               << QStringList{"text(b|m|0|0)"} << QStringList{mergeNote};
        QTest::newRow("merged without theirs") << QStringList{"/base:b", "/mine:m", "/merged:r"}
                                               << QStringList{"text(b|m|0|0)"} << QStringList{mergeNote};
        // Without a base there is neither a merge nor a two-way comparison, so mine opens alone
        // and no note is shown.
        QTest::newRow("theirs and merged without base") << QStringList{"/mine:m", "/theirs:t", "/merged:r"}
                                                        << QStringList{"text(m||0|0)"} << QStringList{};
        // Tortoise mode is on here, but no path was given: no view opens and no box appears.
        QTest::newRow("nothing to open") << QStringList{"/readonly", "-line:3"} << QStringList{} << QStringList{};
    }
    void tortoiseOrder()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, calls);
        QFETCH(QStringList, boxes);
        RecordingWindow window;
        // Must exist before the dispatch starts, because a box raised with nobody to answer it
        // would block the test.
        DialogAnswerer answerer;
        dispatchTortoiseArgs(window, parseTortoiseArgs(QStringList{QStringLiteral("vexalo")} + args));
        QCOMPARE(window.calls, calls);
        QCOMPARE(answerer.shown, boxes);
    }

    void patchFolderAsksForThePatch_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QStringList>("calls");
        // The chosen file becomes the patch, while the second argument stays empty: the folder is
        // not handed on to the view.
        QTest::newRow("chosen") << QStringLiteral("fix.patch") << QStringList{"diffview(DIR_A/fix.patch|)"};
        QTest::newRow("cancelled") << QString() << QStringList{};
    }
    void patchFolderAsksForThePatch()
    {
        QFETCH(QString, choice);
        QFETCH(QStringList, calls);
        // The file has to be there before the dialog opens, so that it can be selected and
        // accepted.
        if (!choice.isEmpty())
            touch(dirA + QLatin1Char('/') + choice);
        RecordingWindow window;
        DialogAnswerer answerer;
        answerer.fileToChoose = choice.isEmpty() ? QString() : dirA + QLatin1Char('/') + choice;
        dispatchTortoiseArgs(window, parseTortoiseArgs({QStringLiteral("vexalo"), QStringLiteral("/patchpath:") + dirA}));
        QCOMPARE(window.calls, expand(calls));
        // Expected in both rows: the dialog starts in the given folder even when it is then
        // cancelled.
        QCOMPARE(answerer.shown,
                 QStringList{expand(QStringLiteral(
                     "file dialog [打开补丁文件] in DIR_A, filters 补丁文件 (*.diff *.patch *.dif);;所有文件 (*.*)"))});
    }

    void commandLineOrder_data()
    {
        QTest::addColumn<QString>("pendingLeft"); // remembered before the run; empty: none
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("pendingAfter");
        const QString noLeft = QStringLiteral("warning [无法比较] 没有可用的左侧文件/目录。\n请先在资源管理器中右键选择「作为左侧文件用于比较」。 (parent window)");
        // Rows fill in %1 and %2 with placeholders such as DIR_A; expand() puts in the real paths
        // later, just before the comparison.
        const QString mismatch = QStringLiteral("warning [类型不匹配] 目录只能与目录比较，文件只能与文件比较。\n\n左侧：%1\n右侧：%2 (parent window)");

        QTest::newRow("no arguments") << QString() << QStringList{} << QStringList{} << QStringList{} << QString();
        QTest::newRow("sync two folders") << QString() << QStringList{"--sync", "DIR_A", "DIR_B"}
                                          << QStringList{"sync(DIR_A|DIR_B)"} << QStringList{} << QString();
        // FILE_B is the value of the option, which leaves two folders for the sync. No comparison
        // with the remembered left takes place, so it is kept.
        QTest::newRow("sync goes before compare-with") << "FILE_A" << QStringList{"--sync", "--compare-with", "FILE_B", "DIR_A", "DIR_B"}
                                                       << QStringList{"sync(DIR_A|DIR_B)"} << QStringList{} << "FILE_A";
        // One path is not enough to sync, so the run falls through to the rule for a single
        // folder.
        QTest::newRow("sync with one path is one path") << QString() << QStringList{"--sync", "DIR_A"}
                                                        << QStringList{"folder(DIR_A||0)"} << QStringList{} << QString();
        // The sync falls through here as well, and the next rule applies: the remembered file is
        // compared with FILE_B, and DIR_A is ignored.
        QTest::newRow("sync with one path, compare-with") << "FILE_A" << QStringList{"--sync", "DIR_A", "--compare-with", "FILE_B"}
                                                          << QStringList{"text(FILE_A|FILE_B|0|0)"} << QStringList{} << QString();
        QTest::newRow("compare-with, nothing remembered") << QString() << QStringList{"--compare-with", "FILE_B"}
                                                          << QStringList{} << QStringList{noLeft} << QString();
        // A remembered path that no longer exists gives the same warning as none at all, but it is
        // not forgotten.
        QTest::newRow("compare-with, remembered left gone") << "MISSING" << QStringList{"--compare-with", "FILE_B"}
                                                            << QStringList{} << QStringList{noLeft} << "MISSING";
        // A comparison that opens uses up the remembered left, which is why the last column is
        // empty.
        QTest::newRow("compare-with files") << "FILE_A" << QStringList{"--compare-with", "FILE_B", "DIR_B"}
                                            << QStringList{"text(FILE_A|FILE_B|0|0)"} << QStringList{} << QString();
        QTest::newRow("compare-with folders") << "DIR_A" << QStringList{"--compare-with", "DIR_B"}
                                              << QStringList{"folder(DIR_A|DIR_B|0)"} << QStringList{} << QString();
        // A path that does not exist is not a folder, so it passes the type check against a file.
        QTest::newRow("compare-with missing right counts as a file") << "FILE_A" << QStringList{"--compare-with", "MISSING"}
                                                                     << QStringList{"text(FILE_A|MISSING|0|0)"} << QStringList{} << QString();
        // Nothing opens on a mismatch, and the left side stays remembered for another try with a
        // fitting right side.
        QTest::newRow("compare-with file against folder") << "DIR_A" << QStringList{"--compare-with", "FILE_B"}
                                                          << QStringList{} << QStringList{mismatch.arg("DIR_A", "FILE_B")} << "DIR_A";
        QTest::newRow("compare-with folder against file") << "FILE_A" << QStringList{"--compare-with", "DIR_B"}
                                                          << QStringList{} << QStringList{mismatch.arg("FILE_A", "DIR_B")} << "FILE_A";
        QTest::newRow("one folder") << QString() << QStringList{"DIR_A"} << QStringList{"folder(DIR_A||0)"} << QStringList{} << QString();
        // Only folders go straight to the folder view; a file, or a path that does not exist, is
        // left to openPaths().
        QTest::newRow("one file") << QString() << QStringList{"FILE_A"} << QStringList{"paths(FILE_A||0)"} << QStringList{} << QString();
        QTest::newRow("one missing path") << QString() << QStringList{"MISSING"} << QStringList{"paths(MISSING||0)"} << QStringList{} << QString();
        QTest::newRow("two folders") << QString() << QStringList{"DIR_A", "DIR_B"} << QStringList{"folder(DIR_A|DIR_B|0)"}
                                     << QStringList{} << QString();
        QTest::newRow("two files") << QString() << QStringList{"FILE_A", "FILE_B"} << QStringList{"paths(FILE_A|FILE_B|0)"}
                                   << QStringList{} << QString();
        // Unlike with "--compare-with", a mixed pair raises no warning here and goes to
        // openPaths() as it is.
        QTest::newRow("folder and file") << QString() << QStringList{"DIR_A", "FILE_B"} << QStringList{"paths(DIR_A|FILE_B|0)"}
                                         << QStringList{} << QString();
        QTest::newRow("third path ignored") << QString() << QStringList{"FILE_A", "FILE_B", "DIR_A"}
                                            << QStringList{"paths(FILE_A|FILE_B|0)"} << QStringList{} << QString();
    }
    void commandLineOrder()
    {
        QFETCH(QString, pendingLeft);
        QFETCH(QStringList, args);
        QFETCH(QStringList, calls);
        QFETCH(QStringList, boxes);
        QFETCH(QString, pendingAfter);
        if (!pendingLeft.isEmpty())
            setPendingLeft(expand(pendingLeft));
        QCommandLineParser parser;
        addCommandLineOptions(parser);
        // parse() only reports success or failure, whereas process() would end the test program on
        // a bad option.
        QVERIFY(parser.parse(QStringList{QStringLiteral("vexalo")} + expand(args)));
        RecordingWindow window;
        DialogAnswerer answerer;
        dispatchCommandLine(window, parser);
        QCOMPARE(window.calls, expand(calls));
        QCOMPARE(answerer.shown, expand(boxes));
        QCOMPARE(readPendingLeft(), expand(pendingAfter));
    }

    void testHookOpensTheFileLater_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("a path") << QByteArray("/srv/x.txt");
        // The presence of the variable counts, not its content: an empty value still opens a
        // comparison, with an empty left side.
        QTest::newRow("empty still opens") << QByteArray();
    }
    void testHookOpensTheFileLater()
    {
        QFETCH(QByteArray, value);
        qputenv("VX_TEST_PATH", value);
        RecordingWindow window;
        startTestHook(window);
        // Removed before the timer fires. The call recorded below still carries the value, so the
        // hook has to read it when it starts.
        qunsetenv("VX_TEST_PATH");
        // Found by its object name among the window's children, so the hook must both name the
        // timer and give it the window as an ancestor.
        auto* timer = window.findChild<QTimer*>(QStringLiteral("testHookTimer"));
        QVERIFY(timer);
        QVERIFY(timer->isSingleShot());
        QCOMPARE(timer->interval(), 1500);
        // Starting the hook opens nothing yet; the call may come only from the timer.
        QVERIFY(window.calls.isEmpty());
        // Restarts the same timer with no delay, so the test does not wait the 1.5 seconds checked
        // above.
        timer->start(0);
        // Keeps the event loop running until the call is recorded or the wait times out.
        QTRY_COMPARE(window.calls, QStringList{QStringLiteral("text(%1||0|0)").arg(QString::fromLocal8Bit(value))});
    }

    void noTestHookWithoutTheVariable()
    {
        qunsetenv("VX_TEST_PATH");
        RecordingWindow window;
        startTestHook(window);
        QVERIFY(!window.findChild<QTimer*>(QStringLiteral("testHookTimer")));
    }
};

// Creates a QApplication first, which the window and the dialogs need.
QTEST_MAIN(TestStartupDispatch)
#include "tst_startupdispatch.moc"
