/*
 * Runs a small crashing program as a child process and checks what its crash handler leaves
 * behind. Each run gets its own pair of folders inside one shared temporary box, one for the
 * program and one for its temporary files, so the files found there come from that run alone.
 * runHelper prepares the folders, waits for the child and returns its exit state and error output
 * with the paths; the tests then read the reports from disk.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

// Runs the crash helper from a folder of its own (the report also goes beside the program) with a
// temporary folder of its own, and looks at the files it leaves.
class TestCrashHandler : public QObject {
    Q_OBJECT

    struct Run {
        QProcess::ExitStatus status = QProcess::NormalExit;
        int exitCode = 0;
        QByteArray stderrText;
        QString programFolder;
        QString tempFolder; // the user's own folder inside the temporary folder
        QString program;
    };

    QTemporaryDir box;

    // The name picks the folders of the run. QFile::copy does not overwrite, so a name must be
    // used for one run only.
    Run runHelper(const QString& mode, const QString& name)
    {
        Run run;
        run.programFolder = box.filePath(name + QStringLiteral("/bin"));
        const QString tmp = box.filePath(name + QStringLiteral("/tmp"));
        QDir().mkpath(run.programFolder);
        QDir().mkpath(tmp);
        run.program = run.programFolder + QStringLiteral("/crashhelper");
        QFile::copy(QStringLiteral(CRASH_HELPER), run.program);
        // Must match the folder the handler picks: with TMPDIR set to tmp, user id 1000 gives
        // tmp/vexalo-1000.
        run.tempFolder = tmp + QStringLiteral("/vexalo-") + QString::number(geteuid());
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Set for the child only; the test process keeps its own temporary folder.
        env.insert(QStringLiteral("TMPDIR"), tmp);
        env.remove(QStringLiteral("VX_DEBUG"));
        process.setProcessEnvironment(env);
        // A core dump, where the machine makes them, lands in the box and not in the build tree.
        process.setWorkingDirectory(run.programFolder);
        // The helper reads just the first argument. The second holds a space to show how the
        // report writes the command line.
        process.start(run.program, {mode, QStringLiteral("second arg")});
        process.waitForFinished(30000);
        run.status = process.exitStatus();
        // After a crash on Unix, Qt gives the signal number here instead of an exit code.
        run.exitCode = process.exitCode();
        run.stderrText = process.readAllStandardError();
        return run;
    }

    // Gives an empty list when the folder does not exist, as well as when it holds no report.
    static QStringList crashFiles(const QString& folder)
    {
        return QDir(folder).entryList({QStringLiteral("vx_crash_*.log")}, QDir::Files);
    }

    static QByteArray readAll(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void initTestCase() { QVERIFY(box.isValid()); }

    void crashLeavesThreeEqualReports_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("header");
        QTest::addColumn<int>("signal");
        // The code is the signal number as eight hex digits, so SIGSEGV, 11, reads 0000000B. The
        // address is the one the helper writes to.
        QTest::newRow("segv") << QStringLiteral("segv") << QStringLiteral("=== CRASH code=0000000B addr=0x10 flags=")
                              << int(SIGSEGV);
        // The header stops after "addr=" because the address of an abort is not fixed.
        QTest::newRow("abort") << QStringLiteral("abort") << QStringLiteral("=== CRASH code=00000006 addr=")
                               << int(SIGABRT);
        // An unhandled exception carries no fault record: zero code and flags, a null address.
        QTest::newRow("throw") << QStringLiteral("throw")
                               << QStringLiteral("=== CRASH code=00000000 addr=(nil) flags=00000000 ===")
                               << int(SIGABRT);
    }
    // Expects one crash to give the same bytes three times: in the phase log, in a report in the
    // temporary folder and in a report beside the program.
    void crashLeavesThreeEqualReports()
    {
        QFETCH(QString, mode);
        QFETCH(QString, header);
        QFETCH(int, signal);
        const Run run = runHelper(mode, QString::fromLatin1(QTest::currentDataTag()));

        // The default action ends the process after the report.
        QCOMPARE(run.status, QProcess::CrashExit);
        QCOMPARE(run.exitCode, signal);

        const QByteArray phaseLog = readAll(run.tempFolder + QStringLiteral("/vx_phase.log"));
        const QStringList tempReports = crashFiles(run.tempFolder);
        const QStringList programReports = crashFiles(run.programFolder);
        // Exactly one report, also for "throw", where the process ends with SIGABRT after the
        // exception: the abort must not add a second one.
        QCOMPARE(tempReports.size(), 1);
        // Compares file names, so both copies must carry the same time stamp.
        QCOMPARE(programReports, tempReports);
        QVERIFY(QRegularExpression(QStringLiteral("^vx_crash_\\d{8}_\\d{6}\\.log$")).match(tempReports.first()).hasMatch());
        const QByteArray report = readAll(run.tempFolder + QLatin1Char('/') + tempReports.first());
        QCOMPARE(readAll(run.programFolder + QLatin1Char('/') + programReports.first()), report);
        QCOMPARE(phaseLog, report); // the phase log had nothing before

        const QString text = QString::fromUtf8(report);
        // The leading line break puts the header on a line of its own even when the phase log
        // already holds text.
        QVERIFY2(text.startsWith(QStringLiteral("\n") + header), qPrintable(text.left(200)));
        QVERIFY(text.contains(QStringLiteral("\nexe=") + run.program + QLatin1Char('\n')));
        // Arguments are joined by single spaces without quotes, so "second arg" appears as if it
        // were two words.
        QVERIFY(text.contains(QStringLiteral("\ncmd=") + run.program + QLatin1Char(' ') + mode
                              + QStringLiteral(" second arg\n")));
        // The compile date has the form of __DATE__, which pads a day below 10 with a space; hence
        // the class that takes a space or a digit.
        QVERIFY(QRegularExpression(QStringLiteral("exeTime=\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d compile=[A-Z][a-z]{2} [ \\d]\\d \\d{4} \\d\\d:\\d\\d:\\d\\d\\n"))
                    .match(text)
                    .hasMatch());
        // Only core has to be a hex address; the other three may be any text without spaces.
        QVERIFY(QRegularExpression(QStringLiteral("\\nmodules exe=\\S+ gui=\\S+ widgets=\\S+ core=0x[0-9a-f]+\\n")).match(text).hasMatch());
        // Asks for at least two stack frames, numbered from #00.
        QVERIFY(QRegularExpression(QStringLiteral("\\n  #00 0x[0-9a-f]+\\n  #01 0x[0-9a-f]+\\n")).match(text).hasMatch());
        QVERIFY(report.size() < 16384);

        // Private to the user.
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(run.tempFolder).constData(), &st), 0);
        // The mask drops the file type bits that st_mode also carries. The cast gives both sides
        // one type, which QCOMPARE needs.
        QCOMPARE(st.st_mode & 0777, mode_t(0700));
        QCOMPARE(::stat(QFile::encodeName(run.tempFolder + QLatin1Char('/') + tempReports.first()).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, mode_t(0600));

        // The user is told where the diagnostics are.
        const QString message = QString::fromUtf8(run.stderrText);
        QVERIFY(message.contains(QStringLiteral("Vexalo 发生异常，即将退出。")));
        QVERIFY(message.contains(QStringLiteral("诊断日志：") + run.tempFolder + QStringLiteral("/vx_phase.log")));
        QVERIFY(message.contains(QStringLiteral("程序：") + run.program));
    }

    // Installing the handler must not create the phase log or a report by itself.
    void normalExitWritesNothing()
    {
        const Run run = runHelper(QStringLiteral("none"), QStringLiteral("none"));
        QCOMPARE(run.status, QProcess::NormalExit);
        QCOMPARE(run.exitCode, 0);
        QVERIFY(!QFile::exists(run.tempFolder + QStringLiteral("/vx_phase.log")));
        QVERIFY(crashFiles(run.programFolder).isEmpty());
    }

    // A link planted where the phase log goes is not followed; the other reports are still written.
    void plantedLinkIsNotFollowed()
    {
        const QString name = QStringLiteral("link");
        const QString tmp = box.filePath(name + QStringLiteral("/tmp"));
        const QString userFolder = tmp + QStringLiteral("/vexalo-") + QString::number(geteuid());
        // Made before the helper runs, under the same name that runHelper gets below, so that the
        // link already lies in the folder the child will use.
        QDir().mkpath(userFolder);
        const QString victim = box.filePath(QStringLiteral("victim.txt"));
        QFile v(victim);
        QVERIFY(v.open(QIODevice::WriteOnly));
        v.write("keep");
        v.close();
        QVERIFY(QFile::link(victim, userFolder + QStringLiteral("/vx_phase.log")));

        const Run run = runHelper(QStringLiteral("segv"), name);
        QCOMPARE(run.status, QProcess::CrashExit);
        // Had the handler followed the link, its report would have changed these four bytes.
        QCOMPARE(readAll(victim), QByteArray("keep"));
        QCOMPARE(crashFiles(run.tempFolder).size(), 1);
        QCOMPARE(crashFiles(run.programFolder).size(), 1);
    }
};

// No application object is made; waitForFinished in runHelper works without an event loop.
QTEST_APPLESS_MAIN(TestCrashHandler)
#include "tst_crashhandler.moc"
