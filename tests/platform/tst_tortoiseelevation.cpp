/*
 * Checks when runTortoiseAction hands its work to an elevated launcher and how it turns the
 * launcher's answer into a log or an error. Some cases install a LauncherDouble that records the
 * request and fakes the answer; the end-to-end cases start a real child process. Both ways meet in
 * the result file, whose path goes out as the third argument and whose text comes back after the
 * run. The launcher, the write probe and the wait time are process-wide settings, so cleanup()
 * resets them after each case.
 */
#include "tortoisefixture.h"

#include "platform/elevatedlauncher.h"
#include "platform/tortoiseelevation.h"
#include "platform/tortoisefiles.h"
#include "platform/usertempfolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QtTest>

#include <signal.h>
#include <unistd.h>

using namespace vexalo;

namespace {

// Stands in for the elevation prompt: records the run and answers as told, writing the result
// file the way the elevated program would.
class LauncherDouble : public ElevatedLauncher {
public:
    ElevatedResult answer;
    bool writeResult = false;
    QByteArray resultBytes;
    QStringList arguments;
    // Starts at -1 so that a launcher which was not run cannot be mistaken for one given a wait of
    // zero.
    int timeoutMs = -1;
    int runs = 0;

    ElevatedResult run(const QStringList& args, int timeout) override
    {
        ++runs;
        arguments = args;
        timeoutMs = timeout;
        if (writeResult) {
            // The third argument is the result path, in native separators. value() yields an empty
            // string when the list is shorter, so the open fails and no file is written.
            QFile f(QDir::fromNativeSeparators(args.value(2)));
            if (f.open(QIODevice::WriteOnly))
                f.write(resultBytes);
        }
        // The file is written before the answer is returned, because the caller looks for it once
        // run() is back.
        return answer;
    }
};

// Builds the answer for a program that started and finished by itself; the cancelled, timed-out
// and system error fields keep their defaults.
ElevatedResult ended(int exitCode)
{
    ElevatedResult r;
    r.started = true;
    r.exitCode = exitCode;
    return r;
}

} // namespace

class TestTortoiseElevation : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after each case and each data row, also after a failed one. The launchers
    // are locals of the cases, so a pointer left installed would outlive its object. A wait of 0
    // brings back the normal one, which theRealWaitIsTwoMinutes() relies on.
    void cleanup()
    {
        ElevatedLauncher::install(nullptr);
        setFolderWriteProbeForTesting({});
        setTortoiseElevatedWaitForTesting(0);
    }

    void resultPathIsTheUsersOwn()
    {
        const QString path = tortoiseResultPath();
        QCOMPARE(path, userTempFolder() + QStringLiteral("/vexalo_tortoise_action_%1.txt").arg(QCoreApplication::applicationPid()));
        QVERIFY(isTortoiseResultPath(path));
        // A number other than our own process id is accepted, since the program that checks the
        // path may be a different process from the one that named it.
        QVERIFY(isTortoiseResultPath(userTempFolder() + "/vexalo_tortoise_action_7.txt"));
        // The right file name is not enough: the shared temp folder is the parent of the user's
        // own folder and is refused.
        QVERIFY(!isTortoiseResultPath(QDir::tempPath() + "/vexalo_tortoise_action_7.txt"));
        QVERIFY(!isTortoiseResultPath(userTempFolder() + "/x/vexalo_tortoise_action_7.txt"));
        // Spelled through another folder: the system would resolve "x/.." through a link at x.
        QVERIFY(!isTortoiseResultPath(userTempFolder() + "/x/../vexalo_tortoise_action_7.txt"));
        // A dot or a doubled slash leads to the same file, yet is refused: the path must be
        // spelled exactly as tortoiseResultPath() would spell it.
        QVERIFY(!isTortoiseResultPath(userTempFolder() + "/./vexalo_tortoise_action_7.txt"));
        QVERIFY(!isTortoiseResultPath(userTempFolder() + "//vexalo_tortoise_action_7.txt"));
        // At least one digit must stand between the prefix and the extension, and nothing may
        // follow the extension.
        QVERIFY(!isTortoiseResultPath(userTempFolder() + "/vexalo_tortoise_action_.txt"));
        QVERIFY(!isTortoiseResultPath(userTempFolder() + "/vexalo_tortoise_action_7.txt.bak"));
        // A bare name would depend on the current folder, so it is refused like the empty path.
        QVERIFY(!isTortoiseResultPath("vexalo_tortoise_action_7.txt"));
        QVERIFY(!isTortoiseResultPath(QString()));
    }

    void writableFoldersNeedNoElevation()
    {
        TortoiseFixture fx;
        fx.installShim();
        fx.installViewers(false);
        LauncherDouble launcher;
        ElevatedLauncher::install(&launcher);
        QString log, error;
        QVERIFY2(runTortoiseAction(true, &log, &error), qPrintable(error));
        // No write probe is set here, so the real state of the fixture's folders decides. The
        // double is installed to count a wrong request instead of starting one.
        QCOMPARE(launcher.runs, 0);
        QVERIFY(log.startsWith(QStringLiteral("已替换：")));
    }

    void noFoldersNoElevation()
    {
        TortoiseFixture fx;
        LauncherDouble launcher;
        ElevatedLauncher::install(&launcher);
        QString error;
        // With no viewers installed the action fails before it reaches the launcher. The null log
        // shows that a caller may leave that output out.
        QVERIFY(!runTortoiseAction(true, nullptr, &error));
        QCOMPARE(error, QStringLiteral("未检测到 TortoiseSVN 或 TortoiseGit 安装。"));
        QCOMPARE(launcher.runs, 0);
    }

    void elevatedAnswers_data()
    {
        QTest::addColumn<QString>("how");  // cancelled, failed, ended, timeout
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("writeResult");
        QTest::addColumn<QByteArray>("result");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("log");
        QTest::addColumn<QString>("error");
        QTest::newRow("cancelled") << "cancelled" << 0 << false << QByteArray() << false << "" << "已取消管理员权限请求。";
        QTest::newRow("failed start") << "failed" << 0 << false << QByteArray() << false << ""
                                      << "无法以管理员身份执行操作（错误码 5）。";
        QTest::newRow("OK alone") << "ended" << 0 << true << QByteArray("OK") << true << "" << "";
        QTest::newRow("OK with a log") << "ended" << 0 << true << QByteArray("OK\n已替换：a\n已替换：b") << true
                                       << "已替换：a\n已替换：b" << "";
        // With no file to read, the exit code is the one thing left to report, so the 3 appears in
        // the message.
        QTest::newRow("no result file") << "ended" << 3 << false << QByteArray() << false << ""
                                        << "管理员操作未返回结果（返回码 3）。";
        // ERR without further lines falls back to the exit code; in the next row the lines after
        // ERR become the error and the code is not mentioned.
        QTest::newRow("bare ERR") << "ended" << 1 << true << QByteArray("ERR") << false << ""
                                  << "管理员操作失败（返回码 1）。";
        QTest::newRow("ERR with lines") << "ended" << 1 << true << QByteArray("ERR\n替换失败：x（y）") << false << ""
                                        << "替换失败：x（y）";
        // The file says OK, but a timed-out run fails whatever it left behind. The wait of 700 ms
        // is shown as 1 second; plain integer division by 1000 would have shown 0.
        QTest::newRow("timed out") << "timeout" << 0 << true << QByteArray("OK\nlate") << false << ""
                                   << "管理员操作在 1 秒内没有结束，已终止。";
    }
    void elevatedAnswers()
    {
        QFETCH(QString, how);
        QFETCH(int, exitCode);
        QFETCH(bool, writeResult);
        QFETCH(QByteArray, result);
        QFETCH(bool, ok);
        QFETCH(QString, log);
        QFETCH(QString, error);
        TortoiseFixture fx;
        fx.installShim();
        fx.installViewers(false);
        // The fixture's folders are writable, so the probe has to deny it to force the elevated
        // way.
        setFolderWriteProbeForTesting([](const QString&) { return false; });
        setTortoiseElevatedWaitForTesting(700);
        LauncherDouble launcher;
        if (how == "cancelled")
            launcher.answer.cancelled = true;
        else if (how == "failed")
            launcher.answer.systemError = 5;
        else if (how == "timeout") {
            launcher.answer.started = true;
            launcher.answer.timedOut = true;
        } else
            launcher.answer = ended(exitCode);
        launcher.writeResult = writeResult;
        launcher.resultBytes = result;
        ElevatedLauncher::install(&launcher);
        // A stale result of an earlier run is not taken for this one.
        TortoiseFixture::write(tortoiseResultPath(), "OK\nstale", QFileDevice::ReadOwner | QFileDevice::WriteOwner);

        // Both outputs start non-empty, so rows that expect an empty log or error prove that the
        // call cleared them.
        QString gotLog = "x", gotError = "x";
        QCOMPARE(runTortoiseAction(false, &gotLog, &gotError), ok);
        QCOMPARE(gotLog, log);
        QCOMPARE(gotError, error);
        QCOMPARE(launcher.runs, 1);
        QCOMPARE(launcher.arguments, (QStringList{"--tortoise-action", "restore", tortoiseResultPath()}));
        QCOMPARE(launcher.timeoutMs, 700);
        // Holds for the cancelled and failed rows too, where the stale file written above is the
        // one that must be gone.
        QVERIFY(!QFileInfo::exists(tortoiseResultPath()));
        // The double did no work: nothing was written in the folders.
        QCOMPARE(TortoiseFixture::read(fx.svnBin() + "/TortoiseMerge.exe"), TortoiseFixture::viewerBytes("TortoiseMerge.exe"));
    }

    void theRealWaitIsTwoMinutes()
    {
        TortoiseFixture fx;
        fx.installViewers(false);
        setFolderWriteProbeForTesting([](const QString&) { return false; });
        LauncherDouble launcher;
        // A cancelled answer returns at once, so the wait can be read from the request without
        // being spent.
        launcher.answer.cancelled = true;
        ElevatedLauncher::install(&launcher);
        runTortoiseAction(true, nullptr, nullptr);
        QCOMPARE(launcher.timeoutMs, 120000);
        QCOMPARE(launcher.arguments.value(1), QStringLiteral("install"));
    }

    // The Linux launcher re-runs a copy of the program, which does the work and answers through
    // the result file.
    void endToEnd_data()
    {
        QTest::addColumn<bool>("install");
        QTest::newRow("install") << true;
        QTest::newRow("restore") << false;
    }
    void endToEnd()
    {
        QFETCH(bool, install);
        TortoiseFixture fx;
        fx.installShim();
        fx.installViewers();
        const QString program = fx.app() + "/Vexalo";
        QVERIFY(QFile::copy(QStringLiteral(VEXALO_PROGRAM), program));
        // A restore needs something to restore. This install runs before the probe is set, so it
        // works directly in this process and uses no launcher.
        if (!install)
            QVERIFY(runTortoiseAction(true, nullptr, nullptr));
        // The probe lives in this process's memory, so the child started below does not inherit it
        // and can write to the folders itself.
        setFolderWriteProbeForTesting([](const QString&) { return false; });
        ElevatedLauncher launcher(program);
        ElevatedLauncher::install(&launcher);
        QString log, error;
        QVERIFY2(runTortoiseAction(install, &log, &error), qPrintable(error));
        // The log has one line per file, so counting the lines with the prefix counts the files
        // handled: six for either direction.
        QCOMPARE(log.split('\n').filter(install ? QStringLiteral("已替换：") : QStringLiteral("已恢复：")).size(), 6);
        const QString merge = fx.gitBin() + "/TortoiseGitMerge.exe";
        if (install) {
            QCOMPARE(TortoiseFixture::hash(merge), TortoiseFixture::hash(fx.shim()));
            // The pointer file names the program that did the work.
            QCOMPARE(TortoiseFixture::read(fx.gitBin() + "/VexaloPath.txt"), (program + '\n').toUtf8());
        } else {
            QCOMPARE(TortoiseFixture::read(merge), TortoiseFixture::viewerBytes("TortoiseGitMerge.exe"));
        }
        QVERIFY(!QFileInfo::exists(tortoiseResultPath()));
    }

    void endToEndTimeoutKillsTheChild()
    {
        TortoiseFixture fx;
        fx.installViewers(false);
        const QString program = fx.app() + "/slow";
        const QString pidFile = fx.root() + "/pid";
        // The shell records its own process id, and exec then puts sleep in its place under the
        // same id. Without exec the id would be that of the shell, and sleep would be a second
        // process.
        TortoiseFixture::write(program, QStringLiteral("#!/bin/sh\necho $$ > '%1'\nexec sleep 60\n").arg(pidFile).toUtf8());
        setFolderWriteProbeForTesting([](const QString&) { return false; });
        setTortoiseElevatedWaitForTesting(500);
        ElevatedLauncher launcher(program);
        ElevatedLauncher::install(&launcher);
        QElapsedTimer clock;
        clock.start();
        QString error;
        QVERIFY(!runTortoiseAction(true, nullptr, &error));
        QCOMPARE(error, QStringLiteral("管理员操作在 1 秒内没有结束，已终止。"));
        // The bound is far above the 500 ms wait but well below the 60 seconds of sleep, so it
        // tells a killed child from one that was waited for.
        QVERIFY(clock.elapsed() < 20000);
        const pid_t pid = pid_t(TortoiseFixture::read(pidFile).trimmed().toInt());
        // A missing or empty file reads as 0, and kill() with 0 would address our own process
        // group instead of the child.
        QVERIFY(pid > 0);
        // Signal 0 sends nothing and just asks whether the process exists. A killed child that was
        // not yet reaped would still be found, so this also proves that the launcher collected it.
        QVERIFY(::kill(pid, 0) != 0);
    }
};

QTEST_GUILESS_MAIN(TestTortoiseElevation)
#include "tst_tortoiseelevation.moc"
