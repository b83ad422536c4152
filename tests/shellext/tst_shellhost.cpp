/*
 * Starts the host program as a separate process, reads the lines it prints and checks what the
 * started main program recorded. A test prepares the stored settings with setShell(), creates
 * files and calls menu() with the offset to invoke. It then looks at the output, at the record
 * fetched by takeFakeRecord() and at the settings left behind. The settings file is shared between
 * the test and the processes it starts, so init() puts its values back before each test.
 * initTestCase() has to install the fake program and register the library first.
 */
#include "tests/win32emu/fakeprogram.h"
#include "tests/win32emu/testfiles.h"

#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// Whole runs of the host program as a file manager: the handler found through the registration,
// the selection handed over, an entry chosen; the main program is a script that records how it
// was started.
class TestShellHost : public QObject {
    Q_OBJECT

    QTemporaryDir m_root{QDir::homePath() + QStringLiteral("/host XXXXXX")};
    // Set in initTestCase() to a path with a blank in its folder name, so starting the program
    // also proves that blanks in its own path do no harm.
    QString m_fake;
    QString m_record;
    QString m_files;

    // The file that QSettings uses for this organisation and application. It is handed to the fake
    // program so that it can record the contents at the moment it runs.
    QString settingsPath() const
    {
        return QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath(QStringLiteral("Vexalo/Vexalo.conf"));
    }

    // QSettings cannot be copied; returning it like this works because the object is built
    // directly in the caller's place.
    static QSettings settings()
    {
        return QSettings(QStringLiteral("Vexalo"), QStringLiteral("Vexalo"));
    }

    // A null string removes the key, while an empty but non-null one would be stored. The local
    // object writes its changes to the file when it is destroyed, so a process started afterwards
    // sees them.
    void setShell(const QString& name, const QString& value)
    {
        QSettings s(QStringLiteral("Vexalo"), QStringLiteral("Vexalo"));
        if (value.isNull())
            s.remove(QStringLiteral("shell/") + name);
        else
            s.setValue(QStringLiteral("shell/") + name, value);
    }

    // Opens the settings anew for each read in order to see what other processes have written. A
    // missing key reads as an empty string.
    QString shell(const QString& name) const
    {
        return QSettings(QStringLiteral("Vexalo"), QStringLiteral("Vexalo")).value(QStringLiteral("shell/") + name).toString();
    }

    // Runs the host's menu command; its output lines.
    QStringList menu(const QStringList& arguments, int* exitCode = nullptr)
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The fake program gets its two paths through the environment, which it inherits by way of
        // the host, so its argument list stays exactly what the handler passed.
        env.insert(QStringLiteral("FAKE_RECORD"), m_record);
        env.insert(QStringLiteral("FAKE_SETTINGS"), settingsPath());
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(SHELL_HOST), QStringList{QStringLiteral("menu")} + arguments);
        // After ten seconds the only line returned is one that no test expects, so a hanging host
        // shows up as a failed check.
        if (!process.waitForFinished(10000))
            return {QStringLiteral("timeout")};
        if (exitCode)
            *exitCode = process.exitCode();
        return QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }

    QString makeFile(const QString& name)
    {
        const QString path = m_files + '/' + name;
        writeFile(path, "text\n");
        return path;
    }

    // Creates missing parent folders too.
    QString makeFolder(const QString& name)
    {
        const QString path = m_files + '/' + name;
        QDir().mkpath(path);
        return path;
    }

    // Gives -1 when the host does not start or does not finish in time, so comparing with 0 covers
    // these cases as well.
    static int hostRun(const QStringList& arguments)
    {
        QProcess process;
        process.start(QStringLiteral(SHELL_HOST), arguments);
        return process.waitForFinished(10000) ? process.exitCode() : -1;
    }

    // Looks for the text inside the lines, whereas QStringList::contains() needs a whole line to
    // be equal.
    static bool contains(const QStringList& lines, const QString& text)
    {
        for (const QString& l : lines) {
            if (l.contains(text))
                return true;
        }
        return false;
    }

private slots:
    void initTestCase()
    {
        // Skipping in this slot skips every test of the class.
        if (!QFileInfo(QStringLiteral("/usr/bin/python3")).isExecutable())
            QSKIP("needs /usr/bin/python3 for the stand-in main program");
        QVERIFY(m_root.isValid());
        m_fake = m_root.path() + QStringLiteral("/Vexalo app/vexalo-main");
        m_record = m_root.path() + QStringLiteral("/record.json");
        m_files = m_root.path() + QStringLiteral("/files");
        installFakeProgram(m_fake);
        // The host finds the handler through this registration, so it must come before the first
        // menu run.
        QCOMPARE(hostRun({"register", SHELLEXT_LIBRARY}), 0);
    }

    // Runs before each test and also before each data row. An old record could otherwise pass for
    // a new start, and a remembered left side would change the menu.
    void init()
    {
        QFile::remove(m_record);
        setShell(QStringLiteral("appPath"), m_fake);
        setShell(QStringLiteral("pendingLeft"), QString());
    }

    void compareTwo()
    {
        const QString a = makeFile(QStringLiteral("a.txt"));
        const QString b = makeFile(QStringLiteral("b.txt"));
        // The ids start at 10 here, so the entry at offset 0 must show id=10. The runs without
        // --first show 100 and up.
        const QStringList out = menu({"--first", "10", "--last", "20", "--invoke", "0", a, b});
        QVERIFY2(out.contains(QStringLiteral("item 0 id=10 state=0 bitmap=16x16 text=用 Vexalo 比较(&A)")), qPrintable(out.join('\n')));
        QVERIFY(out.contains(QStringLiteral("help 0 0x00000000 用 Vexalo 比较选中的两个文件或两个目录")));
        QVERIFY(out.contains(QStringLiteral("InvokeCommand 0x00000000")));
        // The host can let go of the library after the command, so the handler was released and
        // left no lock.
        QVERIFY(out.contains(QStringLiteral("DllCanUnloadNow 0x00000000")));
        const QJsonObject record = takeFakeRecord(m_record);
        // Two selected files are passed as plain arguments in the order of selection, without a
        // switch.
        QCOMPARE(jsonStrings(record["argv"]), (QStringList{a, b}));
        QCOMPARE(record["program"].toString(), m_fake);
        // The program runs in its own folder and not in that of the host or the files.
        QCOMPARE(record["cwd"].toString(), QFileInfo(m_fake).path());
        // Only the three standard descriptors may reach the program; a further one would mean that
        // something opened in the host was inherited.
        QCOMPARE(record["fds"].toArray(), (QJsonArray{0, 1, 2}));
    }

    void twoOfDifferentKinds()
    {
        // A file and a folder cannot be compared, so the query succeeds without offering an entry.
        // The host then has nothing to invoke, and an empty record shows that no program was
        // started.
        const QStringList out = menu({"--invoke", "0", makeFile(QStringLiteral("f.txt")), makeFolder(QStringLiteral("d"))});
        QVERIFY(out.contains(QStringLiteral("QueryContextMenu 0x00000000")));
        QVERIFY(!contains(out, QStringLiteral("item ")));
        QVERIFY(out.contains(QStringLiteral("InvokeCommand not made: no entry at offset 0")));
        QVERIFY(takeFakeRecord(m_record, 300).isEmpty());
    }

    // Use as left, then compare with: the left side is remembered, then used up before the
    // main program starts.
    void useAsLeftThenCompareWith()
    {
        const QString left = makeFile(QStringLiteral("left side.txt"));
        const QString right = makeFile(QStringLiteral("right.txt"));
        QStringList out = menu({"--invoke", "0", left});
        QVERIFY(out.contains(QStringLiteral("item 0 id=100 state=0 bitmap=16x16 text=作为 Vexalo 左侧文件用于比较(&L)")));
        QJsonObject record = takeFakeRecord(m_record);
        // The switch comes first and the path follows as an argument of its own, so the blank in
        // the name needs no quoting.
        QCOMPARE(jsonStrings(record["argv"]), (QStringList{"--set-left", left}));
        QCOMPARE(shell(QStringLiteral("pendingLeft")), left);

        out = menu({"--invoke", "1", right});
        // The label shows only the file name of the left side, not its full path.
        QVERIFY2(out.contains(QStringLiteral("item 1 id=101 state=0 bitmap=16x16 text=与 “left side.txt” 比较(&C)")),
                 qPrintable(out.join('\n')));
        QVERIFY(out.contains(QStringLiteral("help 1 0x00000000 与已选择的左侧文件/目录比较")));
        record = takeFakeRecord(m_record);
        // The remembered file comes first and the one just selected second.
        QCOMPARE(jsonStrings(record["argv"]), (QStringList{left, right}));
        // These settings are the ones the program saw when it ran, so the left side was already
        // gone by then. Finding appPath in the same text proves that it was really read and not
        // just empty.
        QVERIFY(!record["settings"].toString().contains(QStringLiteral("pendingLeft")));
        QVERIFY(record["settings"].toString().contains(QStringLiteral("appPath")));
        QVERIFY(!settings().contains(QStringLiteral("shell/pendingLeft")));
    }

    void kindMismatchDoesNothing()
    {
        const QString folder = makeFolder(QStringLiteral("left folder"));
        setShell(QStringLiteral("pendingLeft"), folder);
        const QStringList out = menu({"--invoke", "1", makeFile(QStringLiteral("one.txt"))});
        // The entry is still shown, with a note in its label and state=3 where usable entries have
        // state=0.
        QVERIFY(out.contains(QStringLiteral("item 1 id=101 state=3 bitmap=16x16 text=与 “left folder” 比较(&C)（类型不匹配）")));
        // Invoking it anyway is a success without effect: no program starts, and the left side
        // stays for a later, fitting selection.
        QVERIFY(out.contains(QStringLiteral("InvokeCommand 0x00000000")));
        QVERIFY(takeFakeRecord(m_record, 300).isEmpty());
        QCOMPARE(shell(QStringLiteral("pendingLeft")), folder);
    }

    // Without appPath the main program beside the library is used; without that nothing
    // starts, and a remembered left side stays.
    void mainProgramBesideTheLibrary()
    {
        QTemporaryDir install(QDir::homePath() + QStringLiteral("/install XXXXXX"));
        const QString library = install.filePath(QStringLiteral("VexaloShellExt64.so"));
        QVERIFY(QFile::copy(SHELLEXT_LIBRARY, library));
        // The copy must be the registered library, because the main program is looked for beside
        // the library that was loaded.
        QCOMPARE(hostRun({"register", library}), 0);
        // This path does not exist, and there is no program beside the library yet, so neither
        // place can supply one.
        setShell(QStringLiteral("appPath"), m_root.path() + QStringLiteral("/gone/vexalo"));
        const QString left = makeFile(QStringLiteral("l.txt"));
        const QString right = makeFile(QStringLiteral("r.txt"));
        setShell(QStringLiteral("pendingLeft"), left);

        menu({"--invoke", "1", right});
        QVERIFY(takeFakeRecord(m_record, 300).isEmpty());
        QCOMPARE(shell(QStringLiteral("pendingLeft")), left);

        installFakeProgram(install.filePath(QStringLiteral("vexalo")));
        // A null string removes the key, which leaves only the program just installed beside the
        // library.
        setShell(QStringLiteral("appPath"), QString());
        menu({"--invoke", "1", right});
        const QJsonObject record = takeFakeRecord(m_record);
        QCOMPARE(record["program"].toString(), install.filePath(QStringLiteral("vexalo")));
        QCOMPARE(record["cwd"].toString(), install.path());
        QCOMPARE(jsonStrings(record["argv"]), (QStringList{left, right}));
        QVERIFY(!settings().contains(QStringLiteral("shell/pendingLeft")));
        // The copy disappears with its temporary folder at the end of this test, so later tests
        // need the first library registered again.
        QCOMPARE(hostRun({"register", SHELLEXT_LIBRARY}), 0);
    }

    // A program that is there but cannot be started leaves the left side remembered.
    void failedStartKeepsTheLeftSide()
    {
        const QString broken = m_root.path() + QStringLiteral("/not a program");
        // The file exists, so a check for existence alone would accept it; the failure comes only
        // when it is to be run.
        writeFile(broken, "no exec bits");
        setShell(QStringLiteral("appPath"), broken);
        const QString left = makeFile(QStringLiteral("kept.txt"));
        setShell(QStringLiteral("pendingLeft"), left);
        menu({"--invoke", "1", makeFile(QStringLiteral("other.txt"))});
        // A successful start finds the left side already removed, so after a failed one it must be
        // present again.
        QCOMPARE(shell(QStringLiteral("pendingLeft")), left);
    }

    void pathsArriveIntact_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("blanks") << QStringLiteral("with  two blanks .txt");
        QTest::newRow("quotes") << QStringLiteral("say \"hi\" 'there'.txt");
        QTest::newRow("backslashes") << QStringLiteral("back\\slash\\.txt");
        QTest::newRow("CJK") << QStringLiteral("中文文件名 😀.txt");
        QTest::newRow("leading dash") << QStringLiteral("-rf --set-left.txt");
        QTest::newRow("comma and equals") << QStringLiteral("a,b;c=d.txt");
        // The value is only a marker: the test below builds a deep folder instead of using it as a
        // file name.
        QTest::newRow("600 characters") << QStringLiteral("deep");
    }
    void pathsArriveIntact()
    {
        QFETCH(QString, name);
        QString first, second;
        if (name == QLatin1String("deep")) {
            QString folder = m_files;
            // The length comes from many folders of 36 characters each, since a single name of 600
            // would exceed the 255 bytes Linux file systems commonly allow.
            while (folder.size() < 600)
                folder += QStringLiteral("/folder with a rather long name 很长的名字");
            QDir().mkpath(folder);
            first = folder + QStringLiteral("/one.txt");
            second = folder + QStringLiteral("/two.txt");
            writeFile(first, "1");
            writeFile(second, "2");
            // Makes sure the row really tests a long path.
            QVERIFY(first.size() > 600);
        } else {
            first = makeFile(name);
            // The prefix puts a blank into the second name in each row, even where the first has
            // none.
            second = makeFile(QStringLiteral("2 ") + name);
        }
        menu({"--invoke", "0", "--", first, second});
        QCOMPARE(jsonStrings(takeFakeRecord(m_record)["argv"]), (QStringList{first, second}));
        menu({"--invoke", "0", "--", second});
        QCOMPARE(jsonStrings(takeFakeRecord(m_record)["argv"]), (QStringList{"--set-left", second}));
        // The path has to survive the settings file as well, where quotes, backslashes, commas and
        // equals signs have a meaning of their own.
        QCOMPARE(shell(QStringLiteral("pendingLeft")), second);
        // The second file was remembered as the left side, so the expected order is now reversed.
        menu({"--invoke", "1", "--", first});
        QCOMPARE(jsonStrings(takeFakeRecord(m_record)["argv"]), (QStringList{second, first}));
    }

    // The real main program records the left side in its own cleaned form.
    void realMainProgramSetsLeft()
    {
        setShell(QStringLiteral("appPath"), QStringLiteral(MAIN_PROGRAM));
        const QString file = makeFile(QStringLiteral("real left.txt"));
        const QString given = m_files + QStringLiteral("/./sub/../real left.txt");
        // The folder must exist, because the system resolves sub/.. step by step and would not
        // find the file otherwise.
        QDir().mkpath(m_files + QStringLiteral("/sub"));
        const QStringList out = menu({"--invoke", "0", given});
        QVERIFY(out.contains(QStringLiteral("InvokeCommand 0x00000000")));
        // The main program runs on its own after the host has ended, so the setting is polled for
        // up to 15 seconds. The expected value is the path without /./ and sub/.., although the
        // longer form was handed over.
        QTRY_COMPARE_WITH_TIMEOUT(shell(QStringLiteral("pendingLeft")), file, 15000);
    }
};

QTEST_GUILESS_MAIN(TestShellHost)
#include "tst_shellhost.moc"
