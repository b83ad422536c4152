/*
 * Starts the built adaptor as a real process and checks what reaches the main program, or which
 * message is logged when nothing may start. A typical test installs the adaptor under a viewer
 * name, writes the pointer file that names the main program, runs the adaptor and reads back the
 * record left by the script. Record, message log, pointer file, setting and copies outlive a
 * single run, so init() clears them. Revisions lie under the temporary folder and the working copy
 * under the home folder, because only the first kind is to be copied.
 */
#include "shim/shimmarker.h"
#include "tests/win32emu/fakeprogram.h"
#include "tests/win32emu/testfiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

// Runs of the built adaptor under the Tortoise viewer names, acting as the Tortoise client. The
// main program is a script that records its arguments, its working folder and its open
// descriptors.
class TestShimProcess : public QObject {
    Q_OBJECT

    QTemporaryDir m_root{QDir::homePath() + QStringLiteral("/shimXXXXXX")};
    QString m_install; // the Tortoise client's program folder
    QString m_fake;    // the stand-in for the main program
    QString m_record;
    QString m_messages;
    QString m_work;    // a working copy, outside the temporary folder
    QString m_temp;    // the client's temporary revisions

    QString copiesRoot() const
    {
        // This has to match the folder the adaptor builds for itself; the user id keeps the copies
        // of different users apart.
        return QDir::tempPath() + QStringLiteral("/vexalo-") + QString::number(geteuid()) + QStringLiteral("/Vexalo_tm");
    }

    QString installAs(const QString& name)
    {
        const QString target = m_install + '/' + name;
        // QFile::copy does not overwrite, so a program installed by an earlier test has to go
        // first.
        QFile::remove(target);
        if (!QFile::copy(QStringLiteral(SHIM_PROGRAM), target))
            return QString();
        QFile::setPermissions(target, QFile::permissions(target) | QFile::ExeOwner);
        return target;
    }

    // Runs the adaptor with one descriptor more open (7), as a client's process may have.
    int runShim(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("FAKE_RECORD"), m_record);
        env.insert(QStringLiteral("VX_EMU_MESSAGE_LOG"), m_messages);
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(m_work);
        // With sh -c the first word after the script becomes $0 and the others $@, so arguments
        // with blanks or quotes pass unsplit. The second exec replaces the shell, so the exit code
        // is the adaptor's own.
        process.start(QStringLiteral("/bin/sh"),
                      QStringList{QStringLiteral("-c"), QStringLiteral("exec 7</dev/null; exec \"$0\" \"$@\""), program}
                          + arguments);
        if (!process.waitForFinished(10000))
            return -1;
        // A crash gives -1, as a timeout does, so neither can be taken for the 0 or 2 the tests
        // expect.
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    QJsonObject takeRecord()
    {
        return takeFakeRecord(m_record);
    }

    static QStringList strings(const QJsonValue& value)
    {
        return jsonStrings(value);
    }

    // The bytes are written as given, so a test decides on byte order mark, quotes and line end
    // itself.
    void pointTo(const QByteArray& pathFile)
    {
        writeFile(m_install + QStringLiteral("/VexaloPath.txt"), pathFile);
    }

    // The copy's content and modification time are its source's.
    static void verifyCopy(const QString& copy, const QString& source, const QString& folder)
    {
        // If the argument still names the source, nothing was copied and the comparisons below
        // would hold trivially.
        QVERIFY2(copy != source, qPrintable(copy));
        QCOMPARE(sha256(copy), sha256(source));
        QCOMPARE(QFileInfo(copy).lastModified(), QFileInfo(source).lastModified());
        QCOMPARE(QFileInfo(copy).fileName(), QFileInfo(source).fileName());
        // The folder right above the file is the copy's key, with _n added for a number above 0.
        QCOMPARE(QFileInfo(QFileInfo(copy).path()).fileName(), folder);
    }

private slots:
    void initTestCase()
    {
        if (!QFileInfo(QStringLiteral("/usr/bin/python3")).isExecutable())
            QSKIP("needs /usr/bin/python3 for the stand-in main program");
        QVERIFY(m_root.isValid());
        m_install = m_root.path() + QStringLiteral("/TortoiseSVN/bin");
        m_work = m_root.path() + QStringLiteral("/wc");
        m_temp = QDir::tempPath() + QStringLiteral("/svn-rev");
        // The blank in the folder name makes the runs that start this script also check that the
        // program's path is not split.
        m_fake = m_root.path() + QStringLiteral("/Vexalo dir/vexalo-main");
        m_record = m_root.path() + QStringLiteral("/record.json");
        m_messages = m_root.path() + QStringLiteral("/messages.log");
        QVERIFY(QDir().mkpath(m_install));
        QVERIFY(QDir().mkpath(m_work));
        installFakeProgram(m_fake);
    }

    void init()
    {
        // Qt Test calls init() before each test and each data row. Without the removal an old
        // record or message log could spoil the checks that such a file is absent, or pass for the
        // new one.
        QFile::remove(m_record);
        QFile::remove(m_messages);
        QFile::remove(m_install + QStringLiteral("/VexaloPath.txt"));
        QFile::remove(m_install + QStringLiteral("/vexalo"));
        // The temporary QSettings writes its change out when it is destroyed, so the adaptor, a
        // separate process, no longer finds the setting.
        QSettings(QStringLiteral("Vexalo"), QStringLiteral("Vexalo")).remove(QStringLiteral("shell/appPath"));
        QDir(copiesRoot()).removeRecursively();
    }

    void markerIsInTheProgram()
    {
        QVERIFY(readFile(QStringLiteral(SHIM_PROGRAM)).contains(vexalo::shimMarker));
    }

    void defaultModeCopiesRevisionsOnly()
    {
        const QString shim = installAs(QStringLiteral("TortoiseMerge"));
        // Byte order mark, quotes and CRLF must all be taken off before the path names the script.
        pointTo("\xEF\xBB\xBF\"" + m_fake.toUtf8() + "\"\r\n");
        const QString base = m_temp + QStringLiteral("/base rev 文.txt");
        const QString theirs = m_temp + QStringLiteral("/theirs.txt");
        const QString mine = m_work + QStringLiteral("/file.txt");
        writeFile(base, "base\n");
        // The length is given because the data holds a NUL: six letters, the NUL and 0xFF make 8
        // bytes. A copy that treated the file as text could lose the end.
        writeFile(theirs, QByteArray("theirs\0\xFF", 8));
        writeFile(mine, "mine\n");
        // With a time three days back, a copy that merely got the current time fails in
        // verifyCopy().
        QFile(base).setFileTime(QDateTime::currentDateTime().addDays(-3), QFileDevice::FileModificationTime);

        // Base and theirs lie under the temporary folder, mine does not. Base gets number 0, mine
        // uses up 1 though it stays in place, so theirs lands in theirs_2.
        QCOMPARE(runShim(shim, {"/base:" + base, "/mine:" + mine, "-theirs:" + theirs, "/merged:" + mine,
                                "/basename:Base Name", "/readonly"}),
                 0);
        const QJsonObject record = takeRecord();
        QCOMPARE(record.value("program").toString(), m_fake);
        // The main program starts in its own folder, not in the client's working folder m_work.
        QCOMPARE(record.value("cwd").toString(), QFileInfo(m_fake).path());
        // Descriptor 7 was open in the adaptor, so its absence here shows that it is not passed
        // on.
        QCOMPARE(record.value("fds").toArray(), (QJsonArray{0, 1, 2}));
        const QStringList argv = strings(record.value("argv"));
        QCOMPARE(argv.size(), 6);
        QVERIFY(argv.at(0).startsWith("/base:" + copiesRoot() + '/'));
        verifyCopy(argv.at(0).mid(6), base, QStringLiteral("base"));
        QCOMPARE(argv.at(1), "/mine:" + mine);
        QVERIFY(argv.at(2).startsWith("-theirs:"));
        verifyCopy(argv.at(2).mid(8), theirs, QStringLiteral("theirs_2"));
        QCOMPARE(argv.mid(3), (QStringList{"/merged:" + mine, "/basename:Base Name", "/readonly"}));
        QVERIFY(!QFileInfo::exists(m_messages));
    }

    void imageModeCopiesEachImageApart()
    {
        const QString shim = installAs(QStringLiteral("TortoiseGitIDiff"));
        pointTo(m_fake.toUtf8() + '\n');
        const QString left = m_temp + QStringLiteral("/r1/pic.png");
        const QString right = m_temp + QStringLiteral("/r2/pic.png");
        writeFile(left, "left image");
        writeFile(right, "right image");
        // Both files are called pic.png, so the second needs a folder of its own, image_1. The
        // title is dropped, which leaves two arguments.
        QCOMPARE(runShim(shim, {left, QStringLiteral("/title:x"), right}), 0);
        const QStringList argv = strings(takeRecord().value("argv"));
        QCOMPARE(argv.size(), 2);
        verifyCopy(argv.at(0), left, QStringLiteral("image"));
        verifyCopy(argv.at(1), right, QStringLiteral("image_1"));
    }

    void patchModeNamesCopyAndFolder()
    {
        const QString shim = installAs(QStringLiteral("TortoiseUDiff"));
        pointTo(m_fake.toUtf8());
        const QString patch = m_temp + QStringLiteral("/p q/fix.patch");
        writeFile(patch, "--- a\n+++ b\n");
        QCOMPARE(runShim(shim, {"/patchfile:x", "/diff:" + patch, "/title:t"}), 0);
        const QStringList argv = strings(takeRecord().value("argv"));
        QCOMPARE(argv.size(), 2);
        QVERIFY(argv.at(0).startsWith(QLatin1String("/diff:")));
        verifyCopy(argv.at(0).mid(6), patch, QStringLiteral("diff"));
        // The folder named is that of the original patch, blank included, and not that of the
        // copy.
        QCOMPARE(argv.at(1), "/patchpath:" + QFileInfo(patch).path());
    }

    // A blank pointer file gives way to the main program's own setting, then to the program beside
    // the adaptor.
    void lookupFallBacks_data()
    {
        QTest::addColumn<QByteArray>("pathFile"); // "<none>": no file
        QTest::addColumn<QString>("setting"); // "", "fake", or the fake's path made this many units long
        QTest::addColumn<QString>("started"); // "fake" or "beside"
        QTest::newRow("blank pointer file, setting") << QByteArray(" \r\n") << "fake" << "fake";
        QTest::newRow("setting") << QByteArray("<none>") << "fake" << "fake";
        QTest::newRow("beside the adaptor") << QByteArray("<none>") << "" << "beside";
        // 520 units leave no room for the NUL in the adaptor's buffer: not used, never cut.
        QTest::newRow("setting of 519 units") << QByteArray("<none>") << "519" << "fake";
        QTest::newRow("setting of 520 units") << QByteArray("<none>") << "520" << "beside";
    }
    void lookupFallBacks()
    {
        QFETCH(QByteArray, pathFile);
        QFETCH(QString, setting);
        QFETCH(QString, started);
        const QString shim = installAs(QStringLiteral("TortoiseGitMerge"));
        if (pathFile != "<none>")
            pointTo(pathFile);
        // A long value names the fake too, with its first slash repeated.
        const int units = setting.toInt();
        // The leading slashes and the path without its own first slash add up to units: for a path
        // of 40 units and a setting of 519 that is 480 slashes plus 39 units. Repeated slashes
        // count as one, so the long value still opens the same file.
        const QString value = units > 0 ? QString(units + 1 - m_fake.size(), QLatin1Char('/')) + m_fake.mid(1) : m_fake;
        QVERIFY(units == 0 || (value.size() == units && QFileInfo(value).isExecutable()));
        if (!setting.isEmpty())
            QSettings(QStringLiteral("Vexalo"), QStringLiteral("Vexalo")).setValue(QStringLiteral("shell/appPath"), value);
        const QString besidePath = m_install + QStringLiteral("/vexalo");
        // A program lies beside the adaptor in each row, so a row that expects fake also shows
        // that the setting is asked first.
        QVERIFY(QFile::copy(m_fake, besidePath));
        QCOMPARE(runShim(shim, {QStringLiteral("/base:-")}), 0);
        const QJsonObject record = takeRecord();
        // The record holds the path the program was started by, so the long spelling is expected
        // with all its slashes.
        const QString fake = units > 0 ? value : m_fake;
        QCOMPARE(record.value("program").toString(), started == QLatin1String("fake") ? fake : besidePath);
        QCOMPARE(strings(record.value("argv")), QStringList{"/base:-"});
    }

    // A double quote in an argument cannot be carried by the command line: a file name holding one
    // would split into switches of its own. Nothing is started then.
    void quoteInArgumentStartsNothing()
    {
        const QString shim = installAs(QStringLiteral("TortoiseMerge"));
        pointTo(m_fake.toUtf8());
        const QString base = m_temp + QStringLiteral("/x\"y\" /readonly");
        writeFile(base, "b");
        const int rc = runShim(shim, {"/base:" + base, "/mine:" + m_work + QStringLiteral("/file.txt")});
        if (rc == 0) // what went wrong: the arguments the main program got
            QFAIL(qPrintable(strings(takeRecord().value("argv")).join(QLatin1Char('|'))));
        QCOMPARE(rc, 2);
        QVERIFY(!QFileInfo::exists(m_record));
        QCOMPARE(readFile(m_messages), QByteArray("--- Vexalo\n启动 Vexalo 失败。\n"));
    }

    void failures_data()
    {
        QTest::addColumn<QString>("target"); // what VexaloPath.txt names
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<bool>("copied");
        // The run ends at the lookup, before any revision is copied.
        QTest::newRow("missing target")
            << "<missing>"
            << QByteArray("--- Vexalo - Tortoise 兼容启动器\n未找到 Vexalo.exe。\n\n请在 Vexalo 的「工具」菜单中执行 "
                          "TortoiseSVN/TortoiseGit 集成，\n或手动把本启动器所在目录里的 VexaloPath.txt 设置为 Vexalo.exe "
                          "的完整路径。\n")
            << false;
        // The plain file exists, so the lookup accepts it and the copy is made; only the start
        // fails, for lack of the execute bit.
        QTest::newRow("not executable") << "<plain>" << QByteArray("--- Vexalo\n启动 Vexalo 失败。\n") << true;
    }
    void failures()
    {
        QFETCH(QString, target);
        QFETCH(QByteArray, message);
        QFETCH(bool, copied);
        const QString shim = installAs(QStringLiteral("TortoiseMerge"));
        const QString plain = m_root.path() + QStringLiteral("/plain-file");
        writeFile(plain, "#!/bin/sh\n");
        ::chmod(QFile::encodeName(plain).constData(), 0644);
        pointTo((target == QLatin1String("<plain>") ? plain : m_root.path() + QStringLiteral("/gone/vexalo")).toUtf8());
        // Even a working main program beside the adaptor does not stand in for the one named.
        QVERIFY(QFile::copy(m_fake, m_install + QStringLiteral("/vexalo")));
        const QString base = m_temp + QStringLiteral("/b.txt");
        writeFile(base, "b");
        QCOMPARE(runShim(shim, {"/base:" + base}), 2);
        QCOMPARE(readFile(m_messages), message);
        // Only files count, at any depth, so an empty folder left under the root is not taken for
        // a copy.
        QDirIterator copies(copiesRoot(), QDir::Files, QDirIterator::Subdirectories);
        QCOMPARE(copies.hasNext(), copied);
        QVERIFY(!QFileInfo::exists(m_record));
    }
};

QTEST_GUILESS_MAIN(TestShimProcess)
#include "tst_shimprocess.moc"
