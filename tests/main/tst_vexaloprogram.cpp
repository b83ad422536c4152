/*
 * Starts the built program as a child process and judges it from outside, by exit code, output
 * streams, and the files and settings it leaves. Most tests prepare files under the shared folder
 * box, call run() and compare its Result; run() fixes the locale, removes the display variables
 * and points TMPDIR at a folder of the test's choosing. The child and the test use the same user
 * settings, which is how a language is passed in and a stored path read back, so cleanup() clears
 * those keys after each row. Slots ending in _data supply the rows for the slot of the same name.
 */
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include "tests/boundedrun.h"

#include <sys/stat.h>
#include <unistd.h>

// Runs the program as a user or a version-control client would, on a machine without a display.
class TestVexaloProgram : public QObject {
    Q_OBJECT

    struct Result {
        // The defaults describe a run that did not end, so tests check finished before they look
        // at the rest.
        bool finished = false;
        int exitCode = -1;
        QString out;
        QString err;
    };

    // Holds the files of all tests and is deleted together with the test object.
    QTemporaryDir box;
    // Counts up for the whole test program and is also used by the hostile-input rows, so folder
    // names built from it do not repeat.
    int runs = 0;

    // A fresh temporary folder for each run, so that the phase log of one run is not another's.
    QString freshTemp()
    {
        const QString tmp = box.filePath(QStringLiteral("tmp%1").arg(++runs));
        QDir().mkpath(tmp);
        return tmp;
    }

    // The program's private folder inside the temporary one, named by the effective user id: for
    // id 1000 and /tmp/x it is /tmp/x/vexalo-1000. Tests use it to predict where the program
    // writes.
    static QString userFolder(const QString& tmp)
    {
        return tmp + QStringLiteral("/vexalo-") + QString::number(geteuid());
    }

    // Runs the program to its end with a controlled environment and collects what it printed. Pass
    // the same tmp twice to let two runs share their temporary files.
    Result run(const QStringList& args, const QString& tmp, const QMap<QString, QString>& extraEnv = {},
               const QString& workingDir = QString(), bool limited = false)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Values from the developer's own session would decide whether a display is found, which
        // language is used or whether a log is written.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "VX_DEBUG", "VX_TEST_PATH", "LANGUAGE"})
            env.remove(QLatin1String(name));
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        env.insert(QStringLiteral("TMPDIR"), tmp);
        // Added last, so a test can put back a variable removed above, as the tests with VX_DEBUG
        // do.
        for (auto it = extraEnv.cbegin(); it != extraEnv.cend(); ++it)
            env.insert(it.key(), it.value());
        // Limited: under the memory bound of the hostile-input tests.
        boundedrun::LimitedProcess limitedProcess;
        QProcess plainProcess;
        // Just one of the two objects is started; the reference lets the remaining steps treat
        // them alike.
        QProcess& process = limited ? limitedProcess : plainProcess;
        process.setProcessEnvironment(env);
        if (!workingDir.isEmpty())
            process.setWorkingDirectory(workingDir);
        process.start(QStringLiteral(VEXALO_PROGRAM), args);
        Result result;
        // A window or a message box would keep the process alive: a windowless run must end.
        result.finished = process.waitForFinished(30000);
        // The child is killed and waited for so that it does not outlive the test, but finished
        // stays false and the test still fails.
        if (!result.finished) {
            process.kill();
            process.waitForFinished();
        }
        result.exitCode = process.exitCode();
        result.out = QString::fromUtf8(process.readAllStandardOutput());
        result.err = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

    Result run(const QStringList& args) { return run(args, freshTemp()); }

    // Creates the parent folders as well. The file is closed when the helper returns, so the data
    // is on disk before a child process is started.
    static void writeFile(const QString& path, const QByteArray& data)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(data);
    }

    // A missing file and an empty one both give an empty array; tests that need a file to be
    // absent ask exists() instead.
    static QByteArray readAll(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Returns just the permission bits. The failure value lies outside 0 to 0777, so a missing
    // file cannot match an expected mode.
    static mode_t modeOf(const QString& path)
    {
        struct stat st;
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 0777) : mode_t(-1);
    }

private slots:
    // If this fails, Qt Test skips the other tests, which all depend on the folder.
    void initTestCase() { QVERIFY(box.isValid()); }

    void cleanup()
    {
        // A leftover language would change the output of the next run, and a leftover path could
        // pass for one stored by a later --set-left.
        QSettings settings(QStringLiteral("Vexalo"), QStringLiteral("Vexalo"));
        settings.remove(QStringLiteral("ui/language"));
        settings.remove(QStringLiteral("shell/pendingLeft"));
    }

    void helpAndVersion_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("language"); // the setting ui/language; empty: the system's (C here)
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("help in English") << QStringList{"--help"} << QString()
                                         << QStringList{"Vexalo - cross-platform file/folder comparison tool",
                                                        "-s, --script <script.txt>", "Run a script file silently",
                                                        "--cli", "Command-line mode (no GUI)", "--set-left <path>",
                                                        "--compare-with <path>", "--sync"};
        // The locale is the same as in the English row; the stored setting alone switches the help
        // to Chinese.
        QTest::newRow("help in Chinese") << QStringList{"-h"} << QStringLiteral("zh_CN")
                                         << QStringList{"Vexalo - 跨平台文件/文件夹对比工具", "静默执行脚本文件",
                                                        "命令行模式（不启动 GUI）"};
        QTest::newRow("version") << QStringList{"--version"} << QString() << QStringList{"Vexalo 1.0\n"};
    }
    void helpAndVersion()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, language);
        QFETCH(QStringList, expected);
        // The temporary QSettings object is destroyed at the end of this statement, which writes
        // the value out before the child starts and reads it.
        if (!language.isEmpty())
            QSettings(QStringLiteral("Vexalo"), QStringLiteral("Vexalo")).setValue(QStringLiteral("ui/language"), language);
        const Result r = run(args);
        QVERIFY(r.finished);
        QCOMPARE(r.exitCode, 0);
        // Looks for fragments, so other help lines may change freely; the whole output is shown on
        // failure.
        for (const QString& text : expected)
            QVERIFY2(r.out.contains(text), qPrintable(text + QStringLiteral("\n---\n") + r.out));
    }

    void cliEndsAtOnce()
    {
        const Result r = run({QStringLiteral("--cli"), QStringLiteral("left"), QStringLiteral("right")});
        QVERIFY(r.finished);
        QCOMPARE(r.exitCode, 0);
        // The two paths are accepted, yet nothing may be printed.
        QCOMPARE(r.out, QString());
    }

    // Qt takes an empty QT_QPA_PLATFORM for its default platform, which needs a display.
    void emptyPlatformVariableStillRunsWithoutADisplay()
    {
        // The variable is present with an empty value, which differs from the absent variable that
        // run() normally provides.
        const Result r = run({QStringLiteral("--cli")}, freshTemp(), {{QStringLiteral("QT_QPA_PLATFORM"), QString()}});
        QVERIFY(r.finished);
        QCOMPARE(r.exitCode, 0);
    }

    void unknownOptionIsRefused()
    {
        const Result r = run({QStringLiteral("--bogus")});
        QVERIFY(r.finished);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QStringLiteral("bogus")), qPrintable(r.err));
    }

    void setLeftStoresAnAbsolutePath()
    {
        const QString work = box.filePath(QStringLiteral("work"));
        QDir().mkpath(work + QStringLiteral("/sub"));
        // The relative path is resolved against the child's working folder, and the "./" must
        // vanish from the stored value. The file left.txt is never created, so storing must not
        // depend on its existence.
        const Result r = run({QStringLiteral("--set-left"), QStringLiteral("sub/./left.txt")}, freshTemp(), {}, work);
        QVERIFY(r.finished);
        QCOMPARE(r.exitCode, 0);
        QSettings settings(QStringLiteral("Vexalo"), QStringLiteral("Vexalo"));
        // The child sees its working folder with links resolved, so the expected path starts from
        // the canonical one in case the temporary folder lies behind a link.
        QCOMPARE(settings.value(QStringLiteral("shell/pendingLeft")).toString(),
                 QDir(work).canonicalPath() + QStringLiteral("/sub/left.txt"));
    }

    // A settings file that cannot be written is no success.
    void setLeftThatCannotBeStoredFails()
    {
        // A regular file in the place of a parent folder makes creating the settings folder fail
        // even for root, which removed write permission would not.
        const QString blocked = box.filePath(QStringLiteral("not-a-folder"));
        writeFile(blocked, "a file where the settings folder would be");
        const Result r = run({QStringLiteral("--set-left"), box.filePath(QStringLiteral("left.txt"))}, freshTemp(),
                             {{QStringLiteral("XDG_CONFIG_HOME"), blocked + QStringLiteral("/config")}});
        QVERIFY(r.finished);
        QCOMPARE(r.exitCode, 1);
        // The message must name the settings file that could not be written.
        QVERIFY2(r.err.contains(blocked + QStringLiteral("/config/Vexalo/Vexalo.conf")), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
    }

    // A script read from standard input runs, and an export to standard output lands between its
    // lines, even when standard output is a file.
    void scriptThroughStandardStreams()
    {
        const QString dir = box.filePath(QStringLiteral("streams"));
        writeFile(dir + QStringLiteral("/left/a.txt"), "a\n");
        QDir().mkpath(dir + QStringLiteral("/right"));
        const QString outFile = dir + QStringLiteral("/out.txt");
        // Set up by hand because run() neither feeds standard input nor sends standard output to a
        // file.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        env.insert(QStringLiteral("TMPDIR"), freshTemp());
        env.remove(QStringLiteral("DISPLAY"));
        QProcess process;
        process.setProcessEnvironment(env);
        process.setStandardOutputFile(outFile);
        process.start(QStringLiteral(VEXALO_PROGRAM), {QStringLiteral("--script"), QStringLiteral("/dev/stdin")});
        QVERIFY(process.waitForStarted());
        process.write(QStringLiteral("log begin\nload %1/left %1/right\nexport text /dev/stdout\nlog end\n").arg(dir).toUtf8());
        // Gives the script its end of file; without it the program could go on waiting for more
        // lines.
        process.closeWriteChannel();
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
        // Opening /dev/stdout on Linux when it is a regular file starts at offset 0, so a plain
        // export would overwrite the lines already there. The expected text shows the right order:
        // the log lines, the exported row for a.txt, the export's own message, then "end". The
        // count 仅左=1 is a.txt, which exists on the left side alone.
        QCOMPARE(QString::fromUtf8(readAll(outFile)),
                 QStringLiteral("begin\n加载: %1/left ↔ %1/right\n对比完成: 相同=0  不同=0  仅左=1  仅右=0\n仅左侧\ta.txt\n"
                                "导出报告 (text) -> /dev/stdout\nend\n").arg(dir));
    }

    void tortoiseActionReportsItsFailure()
    {
        const QString tmp = freshTemp();
        QVERIFY(QDir().mkpath(userFolder(tmp)));
        // Set explicitly because mkpath() follows the umask and may leave the folder open to other
        // users.
        QVERIFY(QFile::setPermissions(userFolder(tmp), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        const QString resultFile = userFolder(tmp) + QStringLiteral("/vexalo_tortoise_action_1.txt");
        const Result r = run({QStringLiteral("--tortoise-action"), QStringLiteral("install"), resultFile}, tmp);
        QVERIFY(r.finished);
        QCOMPARE(r.exitCode, 1);
        const QByteArray text = readAll(resultFile);
        // The marker with its line break is 4 bytes long, so a larger size proves that a reason
        // follows it.
        QVERIFY2(text.startsWith("ERR\n") && text.size() > 4, text.constData());
        QCOMPARE(modeOf(resultFile), mode_t(0600));
    }

    // The elevated side writes nowhere but the asking process's result file in the user's folder.
    void tortoiseActionRefusesOtherResultPaths_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::newRow("the temporary folder itself") << "vexalo_tortoise_action_1.txt";
        QTest::newRow("another name") << "vexalo-%1/notes.txt";
        QTest::newRow("a subfolder") << "vexalo-%1/sub/vexalo_tortoise_action_1.txt";
        // Begins with the user's folder but resolves to the same file as the first row, so
        // comparing just the start of the path would let it through.
        QTest::newRow("climbing out") << "vexalo-%1/../vexalo_tortoise_action_1.txt";
    }
    void tortoiseActionRefusesOtherResultPaths()
    {
        QFETCH(QString, relative);
        const QString tmp = freshTemp();
        // The subfolder exists so that a missing folder cannot be the reason why no file appears.
        QVERIFY(QDir().mkpath(userFolder(tmp) + QStringLiteral("/sub")));
        QVERIFY(QFile::setPermissions(userFolder(tmp), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        // Fills the user id into %1; the row without a marker keeps its text.
        const QString resultFile = tmp + QLatin1Char('/') + relative.arg(geteuid());
        const Result r = run({QStringLiteral("--tortoise-action"), QStringLiteral("install"), resultFile}, tmp);
        QVERIFY(r.finished);
        QCOMPARE(r.exitCode, 1);
        // This is the decisive check: the action also exits with 1 for an accepted path, as
        // tortoiseActionReportsItsFailure() shows, but then it writes the file.
        QVERIFY(!QFileInfo::exists(resultFile));
    }

    // As a version-control client runs it: the diff must apply with patch -p1.
    void unifiedDiffAppliesWithPatch()
    {
        const QString dir = box.filePath(QStringLiteral("udiff"));
        QByteArray original;
        for (int i = 1; i <= 20; ++i)
            original += "line " + QByteArray::number(i) + '\n';
        QByteArray modified = original;
        // Three kinds of change in one patch: a replaced line, a deleted line and an added last
        // line without a line break. The line break in the search text ends the match at the full
        // number.
        modified.replace("line 3\n", "line three\n");
        modified.replace("line 15\n", "");
        modified += "tail without newline";
        writeFile(dir + QStringLiteral("/base/notes.txt"), original);
        writeFile(dir + QStringLiteral("/wc/notes.txt"), modified);
        const QString out = dir + QStringLiteral("/out.diff");

        const Result r = run({QStringLiteral("/createunifieddiff"), QStringLiteral("/origfile:") + dir + QStringLiteral("/base/notes.txt"),
                              QStringLiteral("/modifiedfile:") + dir + QStringLiteral("/wc/notes.txt"),
                              QStringLiteral("/outfile:") + out});
        QVERIFY(r.finished);
        QCOMPARE(r.exitCode, 0);
        // Patch strips the a/ and b/ prefixes because of -p1, leaving notes.txt to be found in the
        // target folder.
        QVERIFY(readAll(out).startsWith("diff --git a/notes.txt b/notes.txt\n"));

        // Patch changes a separate copy, so the input files of the diff stay as they were.
        writeFile(dir + QStringLiteral("/target/notes.txt"), original);
        QProcess patch;
        patch.setWorkingDirectory(dir + QStringLiteral("/target"));
        patch.setStandardInputFile(out);
        // The --batch option keeps patch from asking questions, which nobody would answer here.
        patch.start(QStringLiteral("patch"), {QStringLiteral("-p1"), QStringLiteral("--batch")});
        QVERIFY(patch.waitForFinished(30000));
        QCOMPARE(patch.exitCode(), 0);
        // Compares bytes, so the missing line break at the end has to survive the round trip too.
        QCOMPARE(readAll(dir + QStringLiteral("/target/notes.txt")), modified);
    }

    void unifiedDiffErrorGoesToStandardError_data()
    {
        QTest::addColumn<QString>("orig");
        QTest::addColumn<QString>("modified");
        QTest::addColumn<QString>("message");
        QTest::newRow("both missing") << "missing1.txt" << "missing2.txt" << QStringLiteral("左右文件都不存在。");
        QTest::newRow("no difference") << "same1.txt" << "same2.txt" << QStringLiteral("两个文件内容相同，没有可导出的差异。");
    }
    void unifiedDiffErrorGoesToStandardError()
    {
        QFETCH(QString, orig);
        QFETCH(QString, modified);
        QFETCH(QString, message);
        const QString dir = box.filePath(QStringLiteral("udiff-error"));
        writeFile(dir + QStringLiteral("/same1.txt"), "a\nb\n");
        writeFile(dir + QStringLiteral("/same2.txt"), "a\nb\n");
        const QString out = dir + QStringLiteral("/out.diff");
        // The options are written with one dash, two dashes and a slash on purpose; all three
        // forms must be understood.
        const Result r = run({QStringLiteral("-createunifieddiff"), QStringLiteral("-origfile:") + dir + QLatin1Char('/') + orig,
                              QStringLiteral("--modifiedfile:") + dir + QLatin1Char('/') + modified,
                              QStringLiteral("/outfile:") + out});
        QVERIFY2(r.finished, "the unified-diff mode must not wait for anyone");
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains(QStringLiteral("Create patch: ") + message), qPrintable(r.err));
        // A failed request must not leave an empty patch behind that could be taken for a result.
        QVERIFY(!QFile::exists(out));
    }

    // Hostile or incomplete requests of the unified-diff mode, under a memory limit: exit code 2 and
    // the reason on standard error, nothing written, no window; line-end changes make a patch.
    // DIR stands for the case's folder.
    void unifiedDiffHostileInputs_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        const QString o = QStringLiteral("/origfile:DIR/a.txt");
        const QString m = QStringLiteral("/modifiedfile:DIR/b.txt");
        const QString out = QStringLiteral("/outfile:DIR/out.diff");
        const QString flag = QStringLiteral("/createunifieddiff");
        QTest::newRow("no outfile") << QStringList{flag, o, m} << 2 << "Create patch: The /outfile option is missing.";
        QTest::newRow("empty outfile") << QStringList{flag, o, m, "/outfile:"} << 2
                                       << "Create patch: The /outfile option is missing.";
        QTest::newRow("no origfile") << QStringList{flag, m, out} << 2 << "Create patch: The /origfile option is missing.";
        // All missing options are reported in one message, in this fixed order, rather than one
        // per attempt.
        QTest::newRow("flag alone") << QStringList{flag} << 2
                                    << "Create patch: The /origfile option is missing. The /modifiedfile option is missing. "
                                       "The /outfile option is missing.";
        QTest::newRow("folder side") << QStringList{flag, o, "/modifiedfile:DIR/folder", out} << 2
                                     << "Create patch: 不是普通文件：DIR/folder";
        // Opening a fifo for reading blocks until someone writes to it, so the kind of file has to
        // be found out before a normal open.
        QTest::newRow("fifo side") << QStringList{flag, "/origfile:DIR/fifo", m, out} << 2
                                   << "Create patch: 不是普通文件：DIR/fifo";
        // Reading this device never reaches an end, so without the check the program would run
        // into its memory limit.
        QTest::newRow("device side") << QStringList{flag, "/origfile:/dev/zero", m, out} << 2
                                     << "Create patch: 不是普通文件：/dev/zero";
        QTest::newRow("outfile is the original") << QStringList{flag, o, m, "/outfile:DIR/a.txt"} << 2
                                                 << "Create patch: 补丁文件不能是输入文件：DIR/a.txt";
        // The paths differ while the file is the same, so comparing names does not catch it; the
        // files themselves must be compared.
        QTest::newRow("outfile is a hard link to the new file") << QStringList{flag, o, m, "/outfile:DIR/link"} << 2
                                                                << "Create patch: 补丁文件不能是输入文件：DIR/link";
        // The limit of 128 MiB is 134,217,728 bytes, and this side has 850,000,000, more than six
        // times as much.
        QTest::newRow("850 MB binary side") << QStringList{flag, o, "/modifiedfile:DIR/huge.bin", out} << 2
                                            << "Create patch: 文件过大，无法生成补丁（上限 128 MiB）：DIR/huge.bin";
        QTest::newRow("only line ends differ") << QStringList{flag, o, "/modifiedfile:DIR/a-crlf.txt", out} << 0 << "";
    }
    void unifiedDiffHostileInputs()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        // Each row needs a folder of its own, since mkfifo() and link() fail when the name already
        // exists.
        const QString dir = box.filePath(QStringLiteral("udiff-hostile-") + QString::number(++runs));
        writeFile(dir + QStringLiteral("/a.txt"), "one\ntwo\n");
        writeFile(dir + QStringLiteral("/a-crlf.txt"), "one\r\ntwo\r\n");
        writeFile(dir + QStringLiteral("/b.txt"), "one\n2\n");
        QVERIFY(QDir().mkpath(dir + QStringLiteral("/folder")));
        QCOMPARE(::mkfifo(QFile::encodeName(dir + QStringLiteral("/fifo")).constData(), 0600), 0);
        QCOMPARE(::link(QFile::encodeName(dir + QStringLiteral("/b.txt")).constData(),
                        QFile::encodeName(dir + QStringLiteral("/link")).constData()),
                 0);
        QFile huge(dir + QStringLiteral("/huge.bin"));
        // Resizing sets the length without writing the content, so on file systems with sparse
        // files the huge file takes hardly any space or time.
        QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(850000000));
        huge.close();
        // The fetched list is a local copy, so the row's data keeps its DIR; the message is
        // treated the same way below.
        for (QString& a : args)
            a.replace(QLatin1String("DIR"), dir);
        const Result r = run(args, freshTemp(), {}, QString(), true);
        QVERIFY2(r.finished, "the unified-diff mode must end by itself");
        // Used instead of QCOMPARE so that a failure also shows what the program wrote to standard
        // error.
        QVERIFY2(r.exitCode == exitCode, qPrintable(QString::number(r.exitCode) + QLatin1Char(' ') + r.err));
        QVERIFY2(r.err.contains(message.replace(QLatin1String("DIR"), dir)), qPrintable(r.err));
        QVERIFY(!r.err.contains(QLatin1String("crash")));
        QCOMPARE(readAll(dir + QStringLiteral("/a.txt")), QByteArray("one\ntwo\n"));
        // Checked for the rows whose outfile is an input: writing to DIR/link would change b.txt,
        // because both names share one file.
        QCOMPARE(readAll(dir + QStringLiteral("/b.txt")), QByteArray("one\n2\n"));
        // Both sides of the header carry the name of the modified file, although the original is
        // a.txt. Each line appears as removed and added, and the added ones keep their carriage
        // return.
        if (exitCode == 0)
            QCOMPARE(readAll(dir + QStringLiteral("/out.diff")),
                     QByteArray("diff --git a/a-crlf.txt b/a-crlf.txt\n--- a/a-crlf.txt\n+++ b/a-crlf.txt\n@@ -1,2 +1,2 @@\n"
                                "-one\n-two\n+one\r\n+two\r\n"));
        else
            QVERIFY(!QFile::exists(dir + QStringLiteral("/out.diff")));
    }

    // The script mode as a scheduled job runs it: exact output lines and the exit status.
    void scriptRuns_data()
    {
        QTest::addColumn<QByteArray>("script"); // LEFT and RIGHT stand for the two folders
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("exitStatus");
        // Shows that comments and blank lines are skipped, that LOAD works in capitals, and that
        // nothing after quit runs. The counts come from same.txt, changed.txt and only.txt, one
        // file for each result.
        QTest::newRow("compare and log")
            << QByteArray("# nightly check\n\nlog start of run\nLOAD LEFT RIGHT\nquit\nlog after quit\n")
            << QStringList{"start of run", "加载: LEFT ↔ RIGHT", "对比完成: 相同=1  不同=1  仅左=1  仅右=0"}
            << 0;
        // The script's -1 is exit status 255 on Linux.
        QTest::newRow("usage error stops the script")
            << QByteArray("log one\nload LEFT\nlog never\n")
            << QStringList{"one", "用法: load <left> <right>", "脚本错误 (行 2): load LEFT"} << 255;
        // Lines are counted from 1, and the error repeats the offending line after the reason.
        QTest::newRow("unknown command") << QByteArray("frobnicate x\n")
                                         << QStringList{"未知命令: frobnicate", "脚本错误 (行 1): frobnicate x"} << 255;
    }
    void scriptRuns()
    {
        QFETCH(QByteArray, script);
        QFETCH(QStringList, lines);
        QFETCH(int, exitStatus);
        // Spaces in the row's name become underscores because the path is put into the script,
        // where a space separates the arguments of load.
        const QString dir = box.filePath(QStringLiteral("script-") + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')));
        const QString left = dir + QStringLiteral("/left");
        const QString right = dir + QStringLiteral("/right");
        writeFile(left + QStringLiteral("/same.txt"), "same\n");
        writeFile(right + QStringLiteral("/same.txt"), "same\n");
        writeFile(left + QStringLiteral("/changed.txt"), "old\n");
        writeFile(right + QStringLiteral("/changed.txt"), "new text\n");
        writeFile(left + QStringLiteral("/only.txt"), "x\n");
        // Both sides get the same modification time, an hour back, so the pair same.txt differs in
        // nothing and changed.txt in its content alone, 4 bytes against 9.
        const QDateTime stamp = QDateTime::currentDateTime().addSecs(-3600);
        for (const QString& side : {left, right}) {
            for (const char* name : {"same.txt", "changed.txt"}) {
                QFile f(side + QLatin1Char('/') + QLatin1String(name));
                // ReadWrite opens the file without emptying it, as WriteOnly would, and
                // setFileTime() needs an open file.
                QVERIFY(f.open(QIODevice::ReadWrite));
                QVERIFY(f.setFileTime(stamp, QFileDevice::FileModificationTime));
            }
        }
        // Done on bytes with the encoded file names, since the script is written to disk as it
        // stands.
        script.replace("LEFT", QFile::encodeName(left)).replace("RIGHT", QFile::encodeName(right));
        const QString scriptPath = dir + QStringLiteral("/job.txt");
        writeFile(scriptPath, script);

        const Result r = run({QStringLiteral("--script"), scriptPath});
        QVERIFY(r.finished);
        QCOMPARE(r.exitCode, exitStatus);
        QStringList expected;
        for (const QString& line : lines)
            expected << QString(line).replace(QStringLiteral("LEFT"), left).replace(QStringLiteral("RIGHT"), right);
        // The whole output is compared, so an extra line, such as one logged after quit or after
        // an error, fails the test.
        QCOMPARE(r.out, expected.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    }

    void missingScriptIsAnError()
    {
        const QString path = box.filePath(QStringLiteral("no-such-script.txt"));
        const Result r = run({QStringLiteral("-s"), path});
        QVERIFY(r.finished);
        QCOMPARE(r.exitCode, 255);
        // In script mode this message belongs to standard output, unlike the refusal of an unknown
        // option.
        QCOMPARE(r.out, QStringLiteral("无法打开脚本: ") + path + QLatin1Char('\n'));
    }

    void phaseLogOnlyWhenAskedFor()
    {
        const QString quiet = freshTemp();
        QCOMPARE(run({QStringLiteral("--cli")}, quiet).exitCode, 0);
        QVERIFY(!QFile::exists(userFolder(quiet) + QStringLiteral("/vx_phase.log")));

        const QString tmp = freshTemp();
        // Setting the variable is enough to turn the log on, even with an empty value.
        const Result r = run({QStringLiteral("--cli")}, tmp, {{QStringLiteral("VX_DEBUG"), QString()}});
        QCOMPARE(r.exitCode, 0);
        const QString log = userFolder(tmp) + QStringLiteral("/vx_phase.log");
        // The anchors allow a single line in the log, in the form 12:34:56.789 main start.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d{3} main start\\n$"))
                    .match(QString::fromLatin1(readAll(log)))
                    .hasMatch());
        QCOMPARE(modeOf(log), mode_t(0600));
        // Here the program creates the folder itself, as freshTemp() makes just the one above it,
        // so this mode is the program's own doing.
        QCOMPARE(modeOf(userFolder(tmp)), mode_t(0700));

        // A second run appends.
        run({QStringLiteral("--cli")}, tmp, {{QStringLiteral("VX_DEBUG"), QStringLiteral("1")}});
        // The second run got the same tmp, so a log that was started anew would hold the text just
        // once.
        QCOMPARE(readAll(log).count("main start"), 2);
    }

    void phaseLogDoesNotFollowALink()
    {
        const QString tmp = freshTemp();
        QDir().mkpath(userFolder(tmp));
        const QString victim = box.filePath(QStringLiteral("victim.txt"));
        writeFile(victim, "keep");
        // The link stands where the log belongs; a program that followed it would append its line
        // to victim.txt.
        QVERIFY(QFile::link(victim, userFolder(tmp) + QStringLiteral("/vx_phase.log")));
        const Result r = run({QStringLiteral("--cli")}, tmp, {{QStringLiteral("VX_DEBUG"), QStringLiteral("1")}});
        // Being unable to log is no reason to fail, so the run still ends with success.
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(readAll(victim), QByteArray("keep"));
    }
};

// Needs no display for the test itself, just like the program runs it starts.
QTEST_GUILESS_MAIN(TestVexaloProgram)
#include "tst_vexaloprogram.moc"
