/*
 * Tests the adaptor's logic inside one process, from the small text functions up to whole runs.
 * The first tests feed rows to the path, mode and command-line helpers; the later ones hand
 * FindMainProgram() or runShim() a ShimEnv whose callbacks work on a FakeSystem. Such a test fills
 * in the fake, takes env() from it, makes the call and checks the result, and for whole runs also
 * the records the callbacks left. A good run returns 0 with no message, a failed one 2 with
 * exactly one.
 */
#include "shim/commandline.h"
#include "shim/optiongrammar.h"
#include "shim/pathtext.h"
#include "shim/shimmode.h"
#include "shim/shimrun.h"
#include "tests/win32emu/wtext.h"

#include <QMap>
#include <QtTest>

using namespace vexalo;

// Qt needs ShimMode declared as a metatype before addColumn() and QFETCH() can carry it. The macro
// has to stand outside any namespace.
Q_DECLARE_METATYPE(ShimMode)

namespace {

// A whole run against fakes: files that exist, file contents, the registry value, and records of
// what was copied, started and shown.
struct FakeSystem {
    QString ownPath = QStringLiteral("/opt/tsvn/bin/TortoiseMerge");
    QString commandLine;
    QSet<QString> existing;
    QMap<QString, QByteArray> fileBytes;
    QString appPath;
    bool startSucceeds = true;

    QStringList copies;
    QStringList messages;
    int purges = 0;
    QString startedProgram;
    QStringList startedArguments;
    QString startedFolder;
    bool started = false;

    // The own path and the command line are converted at once, so they must be set before this
    // call. The callbacks read the other fields when they run, through a pointer to this object,
    // which must therefore outlive the ShimEnv.
    ShimEnv env()
    {
        ShimEnv e;
        e.ownPath = w(ownPath);
        e.commandLine = w(commandLine);
        e.files.exists = [this](const WString& p) { return existing.contains(q(p)); };
        e.files.copyToTemp = [this](const WString& p, const WString& key, unsigned n) {
            // The request is noted first, so it is recorded even if the path comes back unchanged.
            // Key and number together name the copy: /t/a as base with number 0 becomes
            // /copies/base0.
            copies << q(p) + QLatin1Char('>') + q(key) + QString::number(n);
            return existing.contains(q(p)) ? w(QStringLiteral("/copies/") + q(key) + QString::number(n)) : p;
        };
        e.readPathFile = [this](const WString& p, std::string* bytes) {
            // False stands for a file that could not be read and leaves bytes untouched; an empty
            // file gives true.
            if (!fileBytes.contains(q(p)))
                return false;
            *bytes = fileBytes.value(q(p)).toStdString();
            return true;
        };
        e.readAppPath = [this] { return w(appPath); };
        e.purgeOldCopies = [this] { ++purges; };
        e.start = [this](const WString& program, const std::vector<WString>& args, const WString& folder) {
            // Set on the attempt, whatever its result, so started is also true in a run whose
            // start fails.
            started = true;
            startedProgram = q(program);
            startedArguments = q(args);
            startedFolder = q(folder);
            return startSucceeds;
        };
        e.showError = [this](const WString& text, const WString& caption) { messages << q(caption) + '|' + q(text); };
        return e;
    }
};

} // namespace

class TestShimRun : public QObject {
    Q_OBJECT

private slots:
    void trimAndUnquote_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("trimmed");
        QTest::addColumn<QString>("unquoted");
        QTest::newRow("plain") << "/a/b" << "/a/b" << "/a/b";
        QTest::newRow("blanks and line ends") << " \t\r\n/a/b \t\r\n" << "/a/b" << "/a/b";
        // U+FEFF is the byte order mark. It is stripped only in front, and the blanks after it go
        // as well.
        QTest::newRow("mark in front") << QString(QChar(0xFEFF)) + " /a" << "/a" << "/a";
        QTest::newRow("mark behind stays") << QString("/a") + QChar(0xFEFF) << QString("/a") + QChar(0xFEFF)
                                           << QString("/a") + QChar(0xFEFF);
        QTest::newRow("quotes") << " \"/a b\" " << "\"/a b\"" << "/a b";
        // Trimming comes before unquoting and is not repeated, so blanks within the quotes
        // survive.
        QTest::newRow("blank inside quotes kept") << "\" /a \"" << "\" /a \"" << " /a ";
        // A lone quote is the first and the last character at once; it makes no pair and stays.
        QTest::newRow("one quote") << "\"" << "\"" << "\"";
        QTest::newRow("two quotes") << "\"\"" << "\"\"" << "";
        QTest::newRow("inner quotes kept") << "\"a\"b\"" << "\"a\"b\"" << "a\"b";
        QTest::newRow("only blanks") << " \r\n " << "" << "";
    }
    void trimAndUnquote()
    {
        QFETCH(QString, text);
        QFETCH(QString, trimmed);
        QFETCH(QString, unquoted);
        QCOMPARE(q(TrimPathText(w(text))), trimmed);
        QCOMPARE(q(UnquotePathText(w(text))), unquoted);
    }

    void pathParts_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::newRow("absolute") << "/opt/bin/vexalo" << "/opt/bin" << "vexalo";
        // A path right under the root gives an empty folder, the same as a path with no separator
        // at all.
        QTest::newRow("root") << "/vexalo" << "" << "vexalo";
        QTest::newRow("no separator") << "vexalo" << "" << "vexalo";
        QTest::newRow("trailing separator") << "/opt/" << "/opt" << "";
        QTest::newRow("backslash is a name character") << "/a/b\\c" << "/a" << "b\\c";
    }
    void pathParts()
    {
        QFETCH(QString, path);
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QCOMPARE(q(GetDirectoryPart(w(path))), folder);
        QCOMPARE(q(GetFileNamePart(w(path))), name);
    }

    void mode_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<ShimMode>("mode");
        QTest::newRow("git image") << "/x/TortoiseGitIDiff" << ShimMode::Image;
        // The mode depends on idiff or udiff within the file name, whatever the capitals and with
        // or without an extension.
        QTest::newRow("capitals") << "/x/TORTOISEIDIFF.EXE" << ShimMode::Image;
        QTest::newRow("svn patch") << "/x/TortoiseUDiff" << ShimMode::Patch;
        QTest::newRow("git patch") << "/x/TortoiseGitUDiff" << ShimMode::Patch;
        QTest::newRow("merge") << "/x/TortoiseMerge" << ShimMode::Default;
        QTest::newRow("other") << "/x/x" << ShimMode::Default;
        QTest::newRow("udiff alone") << "/x/udiff" << ShimMode::Patch;
        QTest::newRow("both, image first") << "/x/udiffidiff" << ShimMode::Image;
        QTest::newRow("folder does not count") << "/idiff/TortoiseMerge" << ShimMode::Default;
    }
    void mode()
    {
        QFETCH(QString, path);
        QFETCH(ShimMode, mode);
        QCOMPARE(GetShimMode(w(path)), mode);
    }

    void argumentTail_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("tail");
        QTest::newRow("quoted program") << "\"/x/TortoiseMerge\" /base:a.txt" << " /base:a.txt";
        QTest::newRow("unquoted program alone") << "/x/TortoiseMerge" << "";
        // The tail starts right after the program name and keeps both blanks.
        QTest::newRow("unquoted program") << "/x/T  /base:a" << "  /base:a";
        // Only a blank ends an unquoted program name, so the tab and what follows count as part of
        // it and no tail is left.
        QTest::newRow("tab is no end") << "/x/T\t/base:a" << "";
        QTest::newRow("unclosed quote") << "\"/x/T /base:a" << "";
        QTest::newRow("one character") << "\"" << "";
        QTest::newRow("empty") << "" << "";
    }
    void argumentTail()
    {
        QFETCH(QString, line);
        QFETCH(QString, tail);
        QCOMPARE(q(ArgumentTail(w(line))), tail);
    }

    // argv written as a Tortoise client writes its command line, and read back by the tokeniser.
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("argv");
        QTest::addColumn<QString>("line");
        // The program is quoted even without a blank. In a switch the quotes open after the colon
        // and hold the value only; a positional argument with a blank or tab is quoted as a whole.
        QTest::newRow("switch value with blank")
            << QStringList{"/x/TortoiseMerge", "/base:/t/a b.txt", "/mine:/t/m.txt"}
            << "\"/x/TortoiseMerge\" /base:\"/t/a b.txt\" /mine:/t/m.txt";
        QTest::newRow("double dash switch") << QStringList{"/x/T", "--base:a b"} << "\"/x/T\" --base:\"a b\"";
        QTest::newRow("positional with blank") << QStringList{"/x/T", "/t/a b.png", "c"} << "\"/x/T\" \"/t/a b.png\" c";
        QTest::newRow("tab") << QStringList{"/x/T", "a\tb"} << "\"/x/T\" \"a\tb\"";
        // The empty argument is written as a pair of quotes, yet the tokeniser yields nothing for
        // it; commandLine() allows for that.
        QTest::newRow("empty argument") << QStringList{"/x/T", ""} << "\"/x/T\" \"\"";
        QTest::newRow("program with blank") << QStringList{"/x y/T", "-x"} << "\"/x y/T\" -x";
        QTest::newRow("cjk") << QStringList{"/x/T", "/mine:/t/文 件"} << "\"/x/T\" /mine:\"/t/文 件\"";
    }
    void commandLine()
    {
        QFETCH(QStringList, argv);
        QFETCH(QString, line);
        std::vector<WString> args;
        for (const QString& a : argv)
            args.push_back(w(a));
        QCOMPARE(q(CommandLineFromArguments(args)), line);
        // The tail does not hold the program name, and empty arguments are lost on the way back,
        // so both are taken out of the expected list.
        QStringList expected = argv.mid(1);
        expected.removeAll(QString());
        for (QString& e : expected) // a switch value comes back without its quotes
            e.remove(QLatin1Char('"'));
        // This reads back the row's own line and not the text just built, so writer and tokeniser
        // are each held to the same written form.
        QCOMPARE(q(SplitArguments(ArgumentTail(w(line)))), expected);
    }

    void pathFileText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("path");
        QTest::newRow("as written") << QByteArray("/opt/vexalo/vexalo\n") << "/opt/vexalo/vexalo";
        QTest::newRow("mark, quotes, CRLF") << QByteArray("\xEF\xBB\xBF\"/opt/v x/vexalo\"\r\n") << "/opt/v x/vexalo";
        QTest::newRow("blanks only") << QByteArray(" \r\n\t") << "";
        QTest::newRow("empty") << QByteArray() << "";
        QTest::newRow("cjk") << QByteArray("/opt/\xE6\x96\x87/vexalo") << "/opt/文/vexalo";
        // A byte that is not valid UTF-8 becomes U+FFFD; the rest of the path is kept.
        QTest::newRow("invalid byte") << QByteArray("/opt/\xFF") << QString("/opt/") + QChar(0xFFFD);
    }
    void pathFileText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, path);
        QCOMPARE(q(PathFileText(bytes.toStdString())), path);
    }

    void lookupOrder_data()
    {
        QTest::addColumn<QByteArray>("pathFile"); // "<none>": no file
        QTest::addColumn<QString>("appPath");
        QTest::addColumn<QString>("program");
        QTest::newRow("path file first") << QByteArray("/p/vexalo\n") << "/r/vexalo" << "/p/vexalo";
        // A file with only blanks counts as no file at all, and the setting's value is unquoted
        // too.
        QTest::newRow("blank path file") << QByteArray(" \r\n") << "\"/r/vexalo\"" << "/r/vexalo";
        QTest::newRow("no path file") << QByteArray("<none>") << " /r/vexalo " << "/r/vexalo";
        QTest::newRow("beside the adaptor") << QByteArray("<none>") << "" << "/opt/tsvn/bin/vexalo";
        // The lookup does not ask whether the program exists: the fake lists no existing file
        // here. runShim() makes that check on the result, so a stale pointer file ends in a
        // message and not in the start of another program.
        QTest::newRow("missing file named still wins") << QByteArray("/gone/vexalo") << "/r/vexalo" << "/gone/vexalo";
    }
    void lookupOrder()
    {
        QFETCH(QByteArray, pathFile);
        QFETCH(QString, appPath);
        QFETCH(QString, program);
        FakeSystem fake;
        if (pathFile != "<none>")
            fake.fileBytes.insert(QStringLiteral("/opt/tsvn/bin/VexaloPath.txt"), pathFile);
        fake.appPath = appPath;
        const ShimEnv env = fake.env();
        QCOMPARE(q(FindMainProgram(w(QStringLiteral("/opt/tsvn/bin")), env)), program);
    }

    void runStartsMainProgram_data()
    {
        QTest::addColumn<QString>("ownPath");
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("copies");
        // /base: is among the switches to copy and /merged: is not, so the second keeps its path.
        // The base value is quoted on the command line for its blank and reaches the program as
        // one argument.
        QTest::newRow("default") << "/opt/tsvn/bin/TortoiseMerge"
                                 << "\"/opt/tsvn/bin/TortoiseMerge\" /base:\"/t/a b\" /merged:/w/r.txt"
                                 << QStringList{"/base:/copies/base0", "/merged:/w/r.txt"}
                                 << QStringList{"/t/a b>base0"};
        QTest::newRow("image") << "/opt/tsvn/bin/TortoiseIDiff" << "\"/opt/tsvn/bin/TortoiseIDiff\" /left:/t/a /right:/t/b"
                               << QStringList{"/copies/left0", "/copies/right0"}
                               << QStringList{"/t/a>left0", "/t/b>right0"};
        // The lone file is taken as the patch, and /patchpath is /t, the folder of the original
        // and not /copies.
        QTest::newRow("patch") << "/opt/tsvn/bin/TortoiseUDiff" << "\"/opt/tsvn/bin/TortoiseUDiff\" /t/a"
                               << QStringList{"/diff:/copies/diff0", "/patchpath:/t"} << QStringList{"/t/a>diff0"};
        QTest::newRow("no arguments") << "/opt/tsvn/bin/TortoiseMerge" << "\"/opt/tsvn/bin/TortoiseMerge\""
                                      << QStringList() << QStringList();
    }
    void runStartsMainProgram()
    {
        QFETCH(QString, ownPath);
        QFETCH(QString, commandLine);
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, copies);
        FakeSystem fake;
        fake.ownPath = ownPath;
        fake.commandLine = commandLine;
        // Neither pointer file nor setting is given, so the lookup falls back to the program
        // beside the adaptor; without its entry in this set the run would end as not found.
        fake.existing = {"/opt/tsvn/bin/vexalo", "/t/a b", "/t/a", "/t/b"};
        QCOMPARE(runShim(fake.env()), 0);
        QVERIFY(fake.started);
        QCOMPARE(fake.startedProgram, QStringLiteral("/opt/tsvn/bin/vexalo"));
        QCOMPARE(fake.startedFolder, QStringLiteral("/opt/tsvn/bin"));
        QCOMPARE(fake.startedArguments, arguments);
        QCOMPARE(fake.copies, copies);
        // The purge also takes place in the row that has nothing to copy.
        QCOMPARE(fake.purges, 1);
        QVERIFY(fake.messages.isEmpty());
    }

    void runFailures_data()
    {
        QTest::addColumn<QString>("ownPath");
        QTest::addColumn<bool>("programExists");
        QTest::addColumn<bool>("startSucceeds");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("copied");
        QTest::addColumn<bool>("unwritable"); // an argument held a double quote
        const QString notFound = q(notFoundCaption) + '|' + q(notFoundText);
        const QString failed = q(startFailedCaption) + '|' + q(startFailedText);
        QTest::newRow("not found") << "/opt/tsvn/bin/TortoiseMerge" << false << true << notFound << false << false;
        // An empty own path ends the run although the setting names an existing program.
        QTest::newRow("own path cut") << "" << true << true << notFound << false << false;
        // The copies are made before the start, so they have been requested even though the
        // program did not run.
        QTest::newRow("start failed") << "/opt/tsvn/bin/TortoiseMerge" << true << false << failed << true << false;
        // The program exists and would start; the argument alone stops the run, before anything is
        // copied.
        QTest::newRow("quote in an argument") << "/opt/tsvn/bin/TortoiseMerge" << true << true << failed << false << true;
    }
    void runFailures()
    {
        QFETCH(QString, ownPath);
        QFETCH(bool, programExists);
        QFETCH(bool, startSucceeds);
        QFETCH(QString, message);
        QFETCH(bool, copied);
        QFETCH(bool, unwritable);
        FakeSystem fake;
        fake.ownPath = ownPath;
        fake.commandLine = QStringLiteral("\"%1\" /base:/t/a").arg(ownPath);
        fake.existing = {"/t/a"};
        fake.appPath = QStringLiteral("/r/vexalo");
        if (programExists)
            fake.existing << QStringLiteral("/r/vexalo");
        fake.startSucceeds = startSucceeds;
        ShimEnv env = fake.env();
        env.unwritableArgument = unwritable;
        QCOMPARE(runShim(env), 2);
        QCOMPARE(fake.messages, QStringList{message});
        QCOMPARE(!fake.copies.isEmpty(), copied);
        // Only the start failed row gets as far as an attempt, with startSucceeds and unwritable
        // both false. In the other three startSucceeds is true, which makes the expected value
        // false.
        QCOMPARE(fake.started, !startSucceeds && !unwritable);
        // A run that stops before the copying stage leaves old copies alone as well.
        QCOMPARE(fake.purges, copied ? 1 : 0);
    }
};

QTEST_GUILESS_MAIN(TestShimRun)
#include "tst_shimrun.moc"
