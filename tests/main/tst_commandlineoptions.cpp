/*
 * Pins how the command line is read before a window exists: the Tortoise-style grammar, the
 * position of an elevated action, which runs need no window, and when the offscreen platform is
 * picked. Each "_data" table feeds the test of the same name, one run per row. Argument lists pass
 * through withProgram() first, so the code under test sees a full list with the program at index
 * 0. The grammar tests flatten the parsed struct with describe(), so one string comparison also
 * catches a field that was set by mistake. The working directory and the environment belong to the
 * whole process, which is why two tests put them back before comparing.
 */
#include "main/commandlineoptions.h"
#include "main/tortoiseargs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace vexalo;

namespace {

// The fields that differ from their initial values, in table order.
QString describe(const TortoiseArgs& a)
{
    // Expected strings follow this fixed order, not the order of the arguments: "-line:7" before
    // "--readonly" still gives "mode readonly line=7".
    QStringList parts;
    if (a.tortoiseMode)
        parts << QStringLiteral("mode");
    const QList<QPair<const char*, QString>> texts = {
        {"base", a.base},           {"mine", a.mine},         {"theirs", a.theirs},
        {"merged", a.merged},       {"diff", a.diff},         {"patchpath", a.patchpath},
        {"origfile", a.origfile},   {"modifiedfile", a.modifiedfile}, {"outfile", a.outfile}};
    for (const auto& t : texts) {
        // A field that was emptied looks the same as one never given, so "/base:a" followed by
        // "/base:" leaves just "mode".
        if (!t.second.isEmpty())
            parts << QString::fromLatin1(t.first) + QLatin1Char('=') + t.second;
    }
    if (a.createUnifiedDiff)
        parts << QStringLiteral("createunifieddiff");
    if (a.readOnly)
        parts << QStringLiteral("readonly");
    // Zero stands for "no line", which is also what a number that fails to parse leaves behind.
    if (a.line != 0)
        parts << QStringLiteral("line=") + QString::number(a.line);
    return parts.join(QLatin1Char(' '));
}

QStringList withProgram(const QStringList& args)
{
    // Expected indexes count this element too: an option that comes first in a row's list is at
    // index 1.
    return QStringList{QStringLiteral("vexalo")} + args;
}

} // namespace

class TestCommandLineOptions : public QObject {
    Q_OBJECT
private slots:
    void tortoiseGrammar_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain paths") << QStringList{"left.txt", "right.txt"} << QString();
        QTest::newRow("program name is skipped") << QStringList{} << QString();
        QTest::newRow("slash") << QStringList{"/base:/x/a", "/mine:/x/b"} << "mode base=/x/a mine=/x/b";
        QTest::newRow("dash and two dashes") << QStringList{"-theirs:t", "--merged:m"} << "mode theirs=t merged=m";
        QTest::newRow("name in any case") << QStringList{"/BaSe:A"} << "mode base=A";
        QTest::newRow("bare name") << QStringList{"base:a"} << "mode base=a";
        QTest::newRow("every text field")
            << QStringList{"/diff:d.patch", "/patchpath:/wc", "/origfile:o", "/modifiedfile:m", "/outfile:out"}
            << "mode diff=d.patch patchpath=/wc origfile=o modifiedfile=m outfile=out";
        // The order matters here: the value starts and ends with spaces, so the quotes are at its
        // ends only once the spaces are gone. Unquoting first would leave them in the path.
        QTest::newRow("value trimmed, then unquoted")
            << QStringList{"/base:  \"/my files/a b.txt\" "} << "mode base=/my files/a b.txt";
        // The name ends at the first colon, so the one in "C:/x" stays part of the value.
        QTest::newRow("only the first colon splits") << QStringList{"/mine:C:/x"} << "mode mine=C:/x";
        // A single character is both the first and the last one, so removing a pair of quotes
        // needs a length of at least two.
        QTest::newRow("one quote alone stays") << QStringList{"/base:\""} << "mode base=\"";
        QTest::newRow("inner quotes stay") << QStringList{"/base:\"a\"b"} << "mode base=\"a\"b";
        // The last occurrence wins even with no value, and the mode stays on because the option
        // name was recognised.
        QTest::newRow("later replaces earlier, empty too") << QStringList{"/base:a", "/base:"} << "mode";
        QTest::newRow("colon first is no option") << QStringList{"/:base"} << QString();
        QTest::newRow("readonly in any case") << QStringList{"/ReadOnly"} << "mode readonly";
        QTest::newRow("flag ignores its value") << QStringList{"/createunifieddiff:no"} << "mode createunifieddiff";
        QTest::newRow("line number") << QStringList{"-line:42"} << "mode line=42";
        // The whole value must be a number: "4x" is not read as 4, yet the known name still turns
        // the mode on.
        QTest::newRow("line not a number") << QStringList{"-line:4x"} << "mode";
        // Neither a prefix nor a colon is needed. This row holds as long as the working directory
        // has no entry called "diff".
        QTest::newRow("option name as a bare argument") << QStringList{"diff"} << "mode";
        // Unknown names must not turn the mode on, or ordinary options such as "--cli" would be
        // taken for a Tortoise start.
        QTest::newRow("unknown names ignored") << QStringList{"/bogus:1", "--cli", "-s"} << QString();
    }
    void tortoiseGrammar()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, expected);
        QCOMPARE(describe(parseTortoiseArgs(withProgram(args))), expected);
    }

    // On this system "/readonly" or "diff" may be real paths: an existing path is never an option.
    void existingPathIsNoOption()
    {
        QTemporaryDir dir;
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        // Relative names land in the temporary folder, which is now the current one. Each of them
        // would count as an option if the file were not there.
        for (const char* name : {"diff", "-line:7", "--readonly"}) {
            QFile file(QString::fromLatin1(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // A folder protects its name just as a file does. The colon in the name needs a file
        // system that allows it.
        QVERIFY(QDir().mkdir(QStringLiteral("base:folder")));
        // Parsing has to happen while the temporary folder is current, because the relative names
        // are looked up from there.
        const TortoiseArgs args = parseTortoiseArgs(
            withProgram({"diff", "-line:7", "--readonly", "base:folder", dir.filePath(QStringLiteral("diff"))}));
        // Restored before the comparison, since a failing QCOMPARE returns at once and would leave
        // later tests in a folder that is about to be deleted.
        QDir::setCurrent(previous);
        QCOMPARE(describe(args), QString());
        // The same names that do not exist are options.
        QCOMPARE(describe(parseTortoiseArgs(withProgram({"-line:7", "--readonly"}))), QStringLiteral("mode readonly line=7"));
    }

    // The flag alone chooses the unified-diff mode: a missing file name is that mode's error.
    void unifiedDiffByItsFlag_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("requested");
        QTest::newRow("complete") << QStringList{"/createunifieddiff", "/origfile:a", "/modifiedfile:b", "/outfile:c"} << true;
        QTest::newRow("no outfile") << QStringList{"/createunifieddiff", "/origfile:a", "/modifiedfile:b"} << true;
        QTest::newRow("empty outfile") << QStringList{"/createunifieddiff", "/origfile:a", "/modifiedfile:b", "/outfile:"} << true;
        QTest::newRow("flag alone") << QStringList{"/createunifieddiff"} << true;
        // All three file names together do not request the mode without the flag.
        QTest::newRow("no flag") << QStringList{"/origfile:a", "/modifiedfile:b", "/outfile:c"} << false;
    }
    void unifiedDiffByItsFlag()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, requested);
        QCOMPARE(parseTortoiseArgs(withProgram(args)).unifiedDiffRequested(), requested);
    }

    void tortoiseActionPosition_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("index");
        // With the program name this list has three elements. The action needs four: program,
        // option, and two values after the option.
        QTest::newRow("three elements are a normal start") << QStringList{"--tortoise-action", "install"} << -1;
        QTest::newRow("first") << QStringList{"--tortoise-action", "install", "/tmp/r.txt"} << 1;
        QTest::newRow("later") << QStringList{"x", "--tortoise-action", "restore", "/tmp/r.txt"} << 2;
        QTest::newRow("extra after") << QStringList{"--tortoise-action", "install", "r", "more"} << 1;
        // The option is at index 3 of 5 elements, so just one value follows it and the position is
        // refused.
        QTest::newRow("too late for two more") << QStringList{"a", "b", "--tortoise-action", "install"} << -1;
        QTest::newRow("case-sensitive") << QStringList{"--Tortoise-Action", "install", "r"} << -1;
    }
    void tortoiseActionPosition()
    {
        QFETCH(QStringList, args);
        QFETCH(int, index);
        QCOMPARE(tortoiseActionIndex(withProgram(args)), index);
    }

    void windowlessRuns_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("windowless");
        QTest::newRow("no arguments") << QStringList{} << false;
        QTest::newRow("two paths") << QStringList{"a", "b"} << false;
        QTest::newRow("sync") << QStringList{"--sync", "a", "b"} << false;
        QTest::newRow("compare-with") << QStringList{"--compare-with", "b"} << false;
        QTest::newRow("cli") << QStringList{"--cli"} << true;
        QTest::newRow("script short") << QStringList{"-s", "x.txt"} << true;
        QTest::newRow("script long with =") << QStringList{"--script=x.txt"} << true;
        QTest::newRow("set-left") << QStringList{"--set-left", "p"} << true;
        QTest::newRow("help") << QStringList{"--help"} << true;
        QTest::newRow("help short") << QStringList{"-h"} << true;
        QTest::newRow("help-all") << QStringList{"--help-all"} << true;
        QTest::newRow("version") << QStringList{"--version"} << true;
        QTest::newRow("unknown option") << QStringList{"--bogus"} << true;
        QTest::newRow("elevated action") << QStringList{"--tortoise-action", "install", "r"} << true;
        QTest::newRow("unified diff")
            << QStringList{"/createunifieddiff", "/origfile:a", "/modifiedfile:b", "/outfile:c"} << true;
        // Agrees with unifiedDiffRequested(): the flag decides, and an incomplete set of names
        // does not turn the run into one with a window.
        QTest::newRow("unified diff without its target") << QStringList{"/createunifieddiff", "/origfile:a"} << true;
        // Tortoise mode by itself does not make a run windowless; viewing a patch needs the
        // window.
        QTest::newRow("tortoise diff view") << QStringList{"/diff:x.patch"} << false;
        // In Tortoise mode the parser does not run: the window opens.
        QTest::newRow("tortoise mode hides cli") << QStringList{"/readonly", "--cli"} << false;
    }
    void windowlessRuns()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, windowless);
        QCOMPARE(isWindowlessRun(withProgram(args)), windowless);
    }

    // Without a display a windowless run gets the offscreen platform; a platform or a display that
    // the caller names on the command line (Qt reads "-x" and "--x" alike) is left to Qt.
    void offscreenOnlyWhenNothingElseIsChosen_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("platform");
        QTest::newRow("cli") << QStringList{"--cli"} << QByteArray("offscreen");
        // An empty result means the variable was left unset: a run that needs a window is not
        // moved offscreen even when no display is known.
        QTest::newRow("window") << QStringList{"a", "b"} << QByteArray();
        QTest::newRow("platform named") << QStringList{"-platform", "minimal", "--cli"} << QByteArray();
        QTest::newRow("platform, two dashes") << QStringList{"--platform", "minimal", "--cli"} << QByteArray();
        QTest::newRow("display named") << QStringList{"-display", ":1", "a", "b"} << QByteArray();
        QTest::newRow("display, two dashes") << QStringList{"--display", ":1", "a", "b"} << QByteArray();
    }
    void offscreenOnlyWhenNothingElseIsChosen()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, platform);
        // All three are cleared so that the result depends on the row's arguments and not on the
        // desktop session running the test.
        const QByteArray saved[] = {qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY"), qgetenv("WAYLAND_DISPLAY")};
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            qunsetenv(name);
        // Owns the characters that argv points into, so it has to stay alive and unchanged until
        // the call has returned.
        QList<QByteArray> bytes;
        for (const QString& a : withProgram(args))
            bytes << a.toLocal8Bit();
        QVector<char*> argv;
        for (QByteArray& b : bytes)
            argv << b.data();
        chooseOffscreenWithoutDisplay(argv.size(), argv.data());
        // Read before the loop below, which writes the saved value back to the same variable.
        const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
        // Walks "saved" in step with the names, so both lists must keep the same order.
        int i = 0;
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
            if (saved[i].isEmpty())
                qunsetenv(name);
            else
                qputenv(name, saved[i]);
            ++i;
        }
        // Compared last, because a failure leaves the function and would skip restoring the
        // environment.
        QCOMPARE(chosen, platform);
    }
};

// Runs without an application object, as the tested functions work on plain argument lists and on
// argc and argv.
QTEST_APPLESS_MAIN(TestCommandLineOptions)
#include "tst_commandlineoptions.moc"
