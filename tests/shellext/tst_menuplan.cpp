/*
 * Table-driven tests for the planning side of a shell context menu, called as plain functions
 * without opening a menu. Each slot ending in _data fills rows, and the slot of the same name runs
 * once per row. Disk lookups go through a probe over a small fixed set of paths, so the fixture
 * alone decides which paths exist and which are folders. Plans come back as data and are compared
 * as strings or field by field. The quoting test differs: it starts python3 and compares with its
 * output.
 */
#include "shellext/invokeplan.h"
#include "shellext/menuplan.h"
#include "tests/win32emu/wtext.h"
#include "win32emu/shell.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSet>
#include <QtTest>

using namespace vexalo;

namespace {

// A file system of named entries: "d:" marks a folder, anything else present is a file.
struct FakeFiles {
    // Lookups are exact string matches, so a path with another case or an extra trailing slash
    // counts as missing.
    QSet<QString> files;
    QSet<QString> folders;

    // Both lambdas capture this, so the FakeFiles object must stay alive and in place for as long
    // as the probe is used.
    PathProbe probe() const
    {
        // The first predicate answers whether a path exists as either kind, the second whether it
        // is a folder. "/gone.txt" gets false from both, while "/dirA" gets true from both.
        return PathProbe{[this](const WString& p) { return files.contains(q(p)) || folders.contains(q(p)); },
                         [this](const WString& p) { return folders.contains(q(p)); }};
    }
};

FakeFiles fixture()
{
    // Two files and two folders at the root allow equal and mixed pairs. The entries under /docs
    // show that menu texts carry only the last path component.
    FakeFiles f;
    f.files = {"/a.txt", "/b.txt", "/docs/left.txt"};
    f.folders = {"/dirA", "/dirB", "/docs/Left Folder"};
    return f;
}

// "id@position state picture text" per entry, and the result.
QStringList describe(const MenuPlan& plan)
{
    // The result leads the list, so a plan without entries compares as a single string. For
    // example "100@3 0 2 ..." is id 100 at position 3 with state 0 and picture 2.
    QStringList out{QString::number(plan.result)};
    for (const MenuEntry& e : plan.entries)
        out << QStringLiteral("%1@%2 %3 %4 %5")
                   .arg(e.id)
                   .arg(e.position)
                   .arg(e.state)
                   .arg(int(e.picture))
                   .arg(q(e.text));
    return out;
}

} // namespace

class TestMenuPlan : public QObject {
    Q_OBJECT
private slots:
    void menu_data()
    {
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QString>("pendingLeft");
        // Both ends of the id range are inclusive: 7 to 7 has room for one entry, 100 to 99 for
        // none.
        QTest::addColumn<uint>("first");
        QTest::addColumn<uint>("last");
        QTest::addColumn<uint>("flags");
        QTest::addColumn<QStringList>("expected");

        const QString two = QStringLiteral("用 Vexalo 比较(&A)");
        const QString left = QStringLiteral("作为 Vexalo 左侧文件用于比较(&L)");
        const QString fail = QString::number(E_FAIL);
        QTest::newRow("nothing selected") << QStringList() << QString() << 100u << 199u << 0u << QStringList{"0"};
        QTest::newRow("two files") << QStringList{"/a.txt", "/b.txt"} << QString() << 100u << 199u << 0u
                                   << QStringList{"1", "100@3 0 2 " + two};
        // With two paths selected the pending left side plays no part, even when it names an
        // existing file.
        QTest::newRow("two folders") << QStringList{"/dirA", "/dirB"} << "/a.txt" << 100u << 199u << 0u
                                     << QStringList{"1", "100@3 0 2 " + two};
        QTest::newRow("two, one gone") << QStringList{"/a.txt", "/gone.txt"} << QString() << 100u << 199u << 0u
                                       << QStringList{"0"};
        QTest::newRow("file and folder") << QStringList{"/a.txt", "/dirA"} << QString() << 100u << 199u << 0u
                                         << QStringList{"0"};
        // Lack of ids is a failure, E_FAIL, whereas a selection that offers nothing to compare
        // gives the result 0.
        QTest::newRow("two, no room") << QStringList{"/a.txt", "/b.txt"} << QString() << 100u << 99u << 0u
                                      << QStringList{fail};
        QTest::newRow("two, room of one") << QStringList{"/a.txt", "/b.txt"} << QString() << 7u << 7u << 0u
                                          << QStringList{"1", "7@3 0 2 " + two};
        QTest::newRow("one, no left side") << QStringList{"/a.txt"} << QString() << 100u << 199u << 0u
                                           << QStringList{"1", "100@3 0 0 " + left};
        // A left side that no longer exists is treated like none at all, so only the first entry
        // appears.
        QTest::newRow("one, left side gone") << QStringList{"/a.txt"} << "/gone.txt" << 100u << 199u << 0u
                                             << QStringList{"1", "100@3 0 0 " + left};
        // The second entry takes the next id and the next position, 101 at 4 after 100 at 3, and
        // the result counts both.
        QTest::newRow("one, same kind") << QStringList{"/b.txt"} << "/docs/left.txt" << 100u << 199u << 0u
                                        << QStringList{"2", "100@3 0 0 " + left,
                                                       QStringLiteral("101@4 0 1 与 “left.txt” 比较(&C)")};
        // A missing path is not a folder, so it matches a left side that is a file and the entry
        // keeps state 0. With two paths selected, a missing one suppresses the entry instead.
        QTest::newRow("one, selected path missing, left a file")
            << QStringList{"/missing"} << "/a.txt" << 100u << 199u << 0u
            << QStringList{"2", "100@3 0 0 " + left, QStringLiteral("101@4 0 1 与 “a.txt” 比较(&C)")};
        // A kind mismatch keeps the second entry but gives it state 3 and a suffix in the text. It
        // still uses up an id and counts in the result.
        QTest::newRow("file selected, left a folder")
            << QStringList{"/a.txt"} << "/docs/Left Folder" << 100u << 199u << 0u
            << QStringList{"2", "100@3 0 0 " + left, QStringLiteral("101@4 3 1 与 “Left Folder” 比较(&C)（类型不匹配）")};
        QTest::newRow("folder selected, left a file")
            << QStringList{"/dirA"} << "/a.txt" << 100u << 199u << 0u
            << QStringList{"2", "100@3 0 0 " + left, QStringLiteral("101@4 3 1 与 “a.txt” 比较(&C)（类型不匹配）")};
        // A usable left side calls for two ids. With one available the whole plan fails; it is not
        // shortened to the first entry.
        QTest::newRow("usable left, room of one") << QStringList{"/a.txt"} << "/b.txt" << 100u << 100u << 0u
                                                  << QStringList{fail};
        QTest::newRow("no left, room of one") << QStringList{"/a.txt"} << QString() << 100u << 100u << 0u
                                              << QStringList{"1", "100@3 0 0 " + left};
        // Here last - first + 1 would wrap to 0 in 32 bits and look like no room, so the full
        // range guards the size calculation.
        QTest::newRow("whole id range") << QStringList{"/a.txt", "/b.txt"} << QString() << 0u << 0xFFFFFFFFu << 0u
                                        << QStringList{"1", "0@3 0 2 " + two};
        // An unsigned 99 - 100 wraps to a huge number, so the order of the two ends has to be
        // respected before any subtraction counts as room.
        QTest::newRow("last below first") << QStringList{"/a.txt"} << QString() << 100u << 99u << 0u
                                          << QStringList{fail};
        QTest::newRow("default only") << QStringList{"/a.txt"} << "/b.txt" << 100u << 199u << uint(CMF_DEFAULTONLY)
                                      << QStringList{"0"};
        // The extra 0x10 shows that CMF_DEFAULTONLY must be tested as a bit, not by comparing the
        // whole flags value.
        QTest::newRow("default only, two") << QStringList{"/a.txt", "/b.txt"} << QString() << 100u << 199u
                                           << uint(CMF_DEFAULTONLY | 0x10) << QStringList{"0"};
    }
    void menu()
    {
        QFETCH(QStringList, paths);
        QFETCH(QString, pendingLeft);
        QFETCH(uint, first);
        QFETCH(uint, last);
        QFETCH(uint, flags);
        QFETCH(QStringList, expected);
        const FakeFiles files = fixture();
        std::vector<WString> selected;
        for (const QString& p : paths)
            selected.push_back(w(p));
        // The 3 is the insertion position, which is why expected entries sit at 3 and 4.
        QCOMPARE(describe(planMenu(selected, w(pendingLeft), files.probe(), 3, first, last, flags)), expected);
    }

    // The name shown is cut at 259 UTF-16 units, never inside a surrogate pair.
    void leftSideNameIsCut_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("units");
        QTest::newRow("300 CJK") << QString(300, QChar(0x6587)) << 259;
        // A name of exactly 259 units is at the limit and must come back whole.
        QTest::newRow("259 fit") << QString(259, QLatin1Char('x')) << 259;
        QTest::newRow("short") << QStringLiteral("名字.txt") << 6;
        // The 258 x fill indexes 0 to 257, and the first emoji occupies 258 and 259. A cut after
        // 259 units would keep only its high surrogate, so the result drops to 258.
        QTest::newRow("pair at the cut") << QString(258, QLatin1Char('x')) + QStringLiteral("😀😀") << 258;
    }
    void leftSideNameIsCut()
    {
        QFETCH(QString, name);
        QFETCH(int, units);
        const WString shown = leftSideName(w(QStringLiteral("/some/folder/") + name));
        QCOMPARE(int(shown.size()), units);
        // The prefix check proves that units are taken off the end; the length alone would also
        // accept a changed name.
        QVERIFY(name.startsWith(q(shown)));
    }

    void leftSideNameOfFolderPaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::newRow("file") << "/x/y/z.txt" << "z.txt";
        // A trailing slash is kept and does not yield an empty name: "/x/y/" gives "y/", and the
        // root gives "/".
        QTest::newRow("trailing slash") << "/x/y/" << "y/";
        QTest::newRow("root") << "/" << "/";
        QTest::newRow("bare") << "name" << "name";
    }
    void leftSideNameOfFolderPaths()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QCOMPARE(q(leftSideName(w(path))), name);
    }

    void invoke_data()
    {
        QTest::addColumn<QStringList>("paths");
        // The offset counts commands from zero: one selected path has offsets 0 and 1, two
        // selected paths have only 0.
        QTest::addColumn<uint>("offset");
        QTest::addColumn<QString>("pendingLeft");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("setLeft");
        QTest::addColumn<bool>("consumeLeft");
        QTest::addColumn<QStringList>("arguments");
        // Comparing two selected paths leaves the pending left side alone: it is neither set nor
        // consumed.
        QTest::newRow("compare two") << QStringList{"/a.txt", "/b.txt"} << 0u << "/dirA" << int(S_OK) << false << false
                                     << QStringList{"/a.txt", "/b.txt"};
        QTest::newRow("two, offset 1") << QStringList{"/a.txt", "/b.txt"} << 1u << QString() << int(E_INVALIDARG)
                                       << false << false << QStringList();
        QTest::newRow("use as left") << QStringList{"/a.txt"} << 0u << "/b.txt" << int(S_OK) << true << false
                                     << QStringList{"--set-left", "/a.txt"};
        // The pending left side goes first in the arguments and the selected path second; only a
        // comparison that goes ahead consumes it.
        QTest::newRow("compare with") << QStringList{"/a.txt"} << 1u << "/docs/left.txt" << int(S_OK) << false << true
                                      << QStringList{"/docs/left.txt", "/a.txt"};
        QTest::newRow("compare with folders") << QStringList{"/dirA"} << 1u << "/docs/Left Folder" << int(S_OK) << false
                                              << true << QStringList{"/docs/Left Folder", "/dirA"};
        // A valid offset that cannot be carried out still gives S_OK, with no arguments and the
        // pending left side kept. E_INVALIDARG is for offsets the selection does not have.
        QTest::newRow("kind mismatch does nothing") << QStringList{"/a.txt"} << 1u << "/dirB" << int(S_OK) << false
                                                    << false << QStringList();
        QTest::newRow("left side gone") << QStringList{"/a.txt"} << 1u << "/gone" << int(S_OK) << false << false
                                        << QStringList();
        QTest::newRow("no left side") << QStringList{"/a.txt"} << 1u << QString() << int(S_OK) << false << false
                                      << QStringList();
        QTest::newRow("one, offset 2") << QStringList{"/a.txt"} << 2u << "/b.txt" << int(E_INVALIDARG) << false << false
                                       << QStringList();
        QTest::newRow("nothing selected") << QStringList() << 0u << QString() << int(E_INVALIDARG) << false << false
                                          << QStringList();
    }
    void invoke()
    {
        QFETCH(QStringList, paths);
        QFETCH(uint, offset);
        QFETCH(QString, pendingLeft);
        QFETCH(int, result);
        QFETCH(bool, setLeft);
        QFETCH(bool, consumeLeft);
        QFETCH(QStringList, arguments);
        const FakeFiles files = fixture();
        std::vector<WString> selected;
        for (const QString& p : paths)
            selected.push_back(w(p));
        const InvokePlan plan = planInvoke(selected, offset, w(pendingLeft), files.probe());
        // The column holds an int, and QCOMPARE wants the same type on both sides, hence the
        // conversion back.
        QCOMPARE(plan.result, HRESULT(result));
        QCOMPARE(plan.setPendingLeft, setLeft);
        QCOMPARE(plan.consumePendingLeft, consumeLeft);
        // Arguments are compared as separate unquoted strings, so quoting is left to the QuotePath
        // test.
        QCOMPARE(q(plan.arguments), arguments);
    }

    void commandTexts()
    {
        // The counts mirror the menu: one command for two paths, up to two for one path, none for
        // an empty selection.
        QCOMPARE(commandCount(2), 1u);
        QCOMPARE(commandCount(1), 2u);
        QCOMPARE(commandCount(0), 0u);
        QCOMPARE(q(commandHelpText(2, 0)), QStringLiteral("用 Vexalo 比较选中的两个文件或两个目录"));
        // An offset past the end falls back to the last command's text, so 5 acts like 0 here and
        // 7 like 1 below.
        QCOMPARE(q(commandHelpText(2, 5)), QStringLiteral("用 Vexalo 比较选中的两个文件或两个目录"));
        QCOMPARE(q(commandHelpText(1, 0)), QStringLiteral("作为左侧文件用于比较"));
        QCOMPARE(q(commandHelpText(1, 1)), QStringLiteral("与已选择的左侧文件/目录比较"));
        QCOMPARE(q(commandHelpText(1, 7)), QStringLiteral("与已选择的左侧文件/目录比较"));
    }

    // Windows quoting, with Python's own implementation of the same rules as the oracle.
    void quotePathMatchesList2cmdline()
    {
        // Backslashes are the hard part: they are doubled only before a quote, including the
        // closing one. "D:\" has no blank and stays as it is, while "C:\Program Files\Vexalo\"
        // gets quotes and a doubled last backslash. An empty path must become a pair of quotes.
        const QStringList paths = {
            "C:\\Program Files\\Vexalo\\", "D:\\", "plain", "", "with blank", "tab\there", "say \"hi\"",
            "a\\\\\"b", "trailing\\\\", "quote at end\"", "\\\\server\\share\\x y\\", "中文 路径\\", "-dash",
            QString(600, QLatin1Char('p')), "x\\ \\\"", "\"", "\\",
        };
        QStringList ours;
        for (const QString& p : paths)
            ours << q(QuotePath(w(p)));
        QProcess python;
        // Paths travel as JSON through the pipes, so no command line quoting touches the test
        // data. Each path is passed to list2cmdline in a list of its own, giving one result per
        // path.
        python.start(QStringLiteral("python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import json, subprocess, sys\n"
                                     "paths = json.loads(sys.stdin.read())\n"
                                     "print(json.dumps([subprocess.list2cmdline([p]) for p in paths]))\n")});
        QVERIFY(python.waitForStarted());
        QJsonArray input;
        for (const QString& p : paths)
            input.append(p);
        python.write(QJsonDocument(input).toJson());
        // The script reads its input to the end, so without closing the channel it would keep
        // waiting and waitForFinished would time out.
        python.closeWriteChannel();
        QVERIFY(python.waitForFinished());
        QStringList expected;
        for (const QJsonValue& v : QJsonDocument::fromJson(python.readAllStandardOutput()).array())
            expected << v.toString();
        // Comparing whole lists also catches a script that failed, since its missing output parses
        // to an empty list.
        QCOMPARE(ours, expected);
    }
};

QTEST_GUILESS_MAIN(TestMenuPlan)
#include "tst_menuplan.moc"
