/*
 * Tests registering the shell extension through regsvr32, restarting Explorer, and the process
 * runner that both rely on. A RecordingRunner catches the calls in most tests that start something
 * and answers with a chosen exit code or output, so the exact command lines can be compared. Two
 * tests use the real runner instead, to check what a missing tool, an exit code or a timeout looks
 * like to the caller.
 */
#include "recordingrunner.h"

#include "platform/processrunner.h"
#include "platform/programdir.h"
#include "platform/shellextension.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace vexalo;

class TestShellExtension : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // The program's folder is moved into the temporary folder, so the tests can place an
        // extension file beside the program without touching the real one.
        QVERIFY(m_app.isValid());
        setProgramDirForTesting(m_app.path());
    }
    void cleanup()
    {
        setProgramDirForTesting(QString());
        QFile::remove(shellExtensionDllPath());
    }

    void theExtensionLivesBesideTheProgram()
    {
        QCOMPARE(shellExtensionDllPath(), m_app.path() + "/VexaloShellExt64.so");
    }

    void aMissingExtensionNamesOnlyTheFile_data()
    {
        QTest::addColumn<bool>("unregister");
        QTest::newRow("register") << false;
        QTest::newRow("unregister") << true;
    }
    void aMissingExtensionNamesOnlyTheFile()
    {
        QFETCH(bool, unregister);
        RecordingRunner runner;
        QString error;
        QVERIFY(!(unregister ? unregisterShellExtensionDll(&error) : registerShellExtensionDll(&error)));
        QCOMPARE(error, QStringLiteral("未找到 VexaloShellExt64.so。\n请确认外壳扩展 DLL 与主程序在同一目录。"));
        // The file is looked for before anything starts, so a missing extension never gets as far
        // as regsvr32.
        QVERIFY(runner.calls().isEmpty());
    }

    void regsvr32Runs_data()
    {
        QTest::addColumn<bool>("unregister");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("error");
        QTest::newRow("register") << false << 0 << "";
        QTest::newRow("unregister") << true << 0 << "";
        QTest::newRow("register fails") << false << 3 << "regsvr32 执行失败（返回码 3）。";
        // The failure text carries the runner's code unchanged. -2 means that the program did not
        // start, as with QProcess::execute.
        QTest::newRow("did not start") << true << -2 << "regsvr32 执行失败（返回码 -2）。";
    }
    void regsvr32Runs()
    {
        QFETCH(bool, unregister);
        QFETCH(int, exitCode);
        QFETCH(QString, error);
        QFile dll(shellExtensionDllPath());
        // An empty file is enough, because only its presence is checked and the recording runner
        // loads nothing.
        QVERIFY(dll.open(QIODevice::WriteOnly));
        dll.close();
        RecordingRunner runner;
        runner.exitCode = exitCode;
        QString got;
        QCOMPARE(unregister ? unregisterShellExtensionDll(&got) : registerShellExtensionDll(&got), exitCode == 0);
        QCOMPARE(got, error);
        QCOMPARE(runner.calls().size(), 1);
        const auto call = runner.calls().first();
        QCOMPARE(call.program, systemTool("regsvr32.exe"));
        // Switches come before the path: registering gives /s and the path, unregistering gives
        // /u, /s and the path.
        QStringList expected{"/s", QDir::toNativeSeparators(shellExtensionDllPath())};
        if (unregister)
            expected.prepend("/u");
        QCOMPARE(call.arguments, expected);
        // The tool must be waited for, since a detached start would give no exit code to report.
        QVERIFY(!call.detached);
    }

    // Without the Windows tool nothing starts and the failure is the runner's -2.
    void theRealRunnerStartsNoToolOfWindows()
    {
        QVERIFY(systemTool("regsvr32.exe").isEmpty());
        QVERIFY(systemTool("explorer.exe").isEmpty());
        // systemTool gives an empty path for a tool that is not there, and the runner answers an
        // empty program with -2 and not with a crash or a wait.
        QCOMPARE(ProcessRunner::current().execute(systemTool("regsvr32.exe"), {"/s", "x"}), -2);
        QVERIFY(!ProcessRunner::current().startDetached(systemTool("taskkill.exe"), {}));
        // Only absolute programs run: a bare name is never looked up in the search path.
        QCOMPARE(ProcessRunner::current().execute("true", {}), -2);
        // The same tool runs once its name has been looked up explicitly, which shows that the -2
        // above came from the bare name.
        QCOMPARE(ProcessRunner::current().execute(searchPathTool("true"), {}), 0);
        QFile dll(shellExtensionDllPath());
        QVERIFY(dll.open(QIODevice::WriteOnly));
        dll.close();
        QString error;
        // The extension file exists this time, so the failure comes from the runner, and its -2
        // has to travel all the way into the message.
        QVERIFY(!registerShellExtensionDll(&error));
        QCOMPARE(error, QStringLiteral("regsvr32 执行失败（返回码 -2）。"));
    }

    void theRealRunnerReportsOutputAndTimeouts()
    {
        // Each stream gets its own line and the shell exits with 4, so swapped streams or a lost
        // exit code would show.
        const ProcessResult echo = ProcessRunner::current().run(searchPathTool("sh"), {"-c", "echo out; echo err >&2; exit 4"},
                                                                m_app.path(), 10000, 10000);
        QVERIFY(echo.started);
        QCOMPARE(echo.exitCode, 4);
        QCOMPARE(echo.standardOutput, QByteArray("out\n"));
        QCOMPARE(echo.standardError, QByteArray("err\n"));
        // The program would need 30 seconds and gets 200 ms. A timeout sets its own flag and gives
        // -1, distinct from the -2 of a program that did not start.
        const ProcessResult slow = ProcessRunner::current().run(searchPathTool("sleep"), {"30"}, QString(), 10000, 200);
        QVERIFY(slow.timedOut);
        QCOMPARE(slow.exitCode, -1);
    }

    void explorerRestart_data()
    {
        QTest::addColumn<QByteArray>("tasklist");
        QTest::addColumn<bool>("started");
        QTest::newRow("explorer gone") << QByteArray("INFO: No tasks are running.\r\n") << true;
        // The name is in upper case here, so the search in the task list has to ignore letter
        // case.
        QTest::newRow("explorer back") << QByteArray("EXPLORER.EXE   4242 Console  1  80,000 K\r\n") << false;
    }
    void explorerRestart()
    {
        QFETCH(QByteArray, tasklist);
        QFETCH(bool, started);
        RecordingRunner runner;
        runner.output = tasklist;
        QObject context;
        restartExplorer(&context);
        QCOMPARE(runner.calls().size(), 1);
        QCOMPARE(runner.calls().at(0).program, systemTool("taskkill.exe"));
        QCOMPARE(runner.calls().at(0).arguments, (QStringList{"/f", "/im", "explorer.exe"}));
        QVERIFY(runner.calls().at(0).detached);
        // The task list is queried later, from the event loop, which this wait keeps running. The
        // count ends at two (taskkill, tasklist) if Explorer came back by itself, or at three if
        // it has to be started.
        QTRY_COMPARE_WITH_TIMEOUT(runner.calls().size(), started ? 3 : 2, 5000);
        const auto check = runner.calls().at(1);
        QCOMPARE(check.program, systemTool("tasklist.exe"));
        QCOMPARE(check.arguments, (QStringList{"/fi", "imagename eq explorer.exe", "/nh"}));
        // This call is not detached, because its output decides whether Explorer is started; the
        // limit keeps a hanging tasklist from blocking for long.
        QCOMPARE(check.finishTimeoutMs, 3000);
        if (started) {
            QCOMPARE(runner.calls().at(2).program, systemTool("explorer.exe"));
            QVERIFY(runner.calls().at(2).arguments.isEmpty());
            QVERIFY(runner.calls().at(2).detached);
        }
    }

private:
    QTemporaryDir m_app;
};

// The delayed Explorer check needs an event loop, and so a QCoreApplication, but no GUI.
QTEST_GUILESS_MAIN(TestShellExtension)
#include "tst_shellextension.moc"
