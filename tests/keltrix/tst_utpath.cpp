/*
 * Checks how UtPath treats path text: normalising, joining, climbing, comparing, splitting and
 * converting to the backslash form, without needing the paths to exist. The table-driven tests
 * build a path from the row's bytes, call one operation and compare the resulting text. A second
 * group covers the executable path, which is stored once for the whole process and shared by the
 * tests. That makes their order matter: the first-use test has to come before the ones that call
 * SetExePath. The last test checks the symbolic link reader at the edge of its buffer.
 */
#include "keltrix/utpath.h"
#include "keltrix/sys/exepath.h"

#include "keltrixtestmain.h"
#include "keltrixtestutil.h"

#include <QtTest>

#include <climits>
#include <cstdlib>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using keltrixtest::q;
using keltrixtest::str;

// realpath() follows links and returns null on failure, which becomes an empty string here. The
// buffer has to hold PATH_MAX bytes, since realpath() is not told its size.
std::string realProgramPath()
{
    char buffer[PATH_MAX];
    const char* real = ::realpath(keltrixtest::programPath().c_str(), buffer);
    return real ? std::string(real) : std::string();
}

} // namespace

// Qt Test runs the slots in the order they are declared, so a slot that uses SetExePath must stay
// below the first one. exePathSetAndAppDirs leaves an invented path stored, and
// exePathOfThisProgram clears it before asking for the real one.
class TstUtPath : public QObject
{
    Q_OBJECT

private slots:
    // Runs first: nothing before it has touched the stored executable path.
    void exePathFirstUseFromManyThreads();

    void normalisation_data();
    void normalisation();
    void normalisationMatchesNtpath();
    void join_data();
    void join();
    void up_data();
    void up();
    void comparison();
    void fileNameAndExtension_data();
    void fileNameAndExtension();
    void slashToCount_data();
    void slashToCount();
    void systemForm();
    void copyMoveSwap();
    void parseAndTokenize_data();
    void parseAndTokenize();
    void substringsPointIntoTheText();
    void exePathSetAndAppDirs();
    void exePathOfThisProgram();
    void linkReadIntoFullBufferFails();
};

void TstUtPath::exePathFirstUseFromManyThreads()
{
    // The vector has its full size before a thread starts and is never resized. Each thread writes
    // only its own element, so no lock is needed, and join() comes before the first read.
    std::vector<std::string> seen(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = UtPath::GetExePath().GetNormalizedPath(); });
    for (std::thread& t : threads)
        t.join();
    const std::string expected = UtPath(realProgramPath()).GetNormalizedPath();
    // Without this check a failed realpath() would give an empty expectation, and eight empty
    // answers would pass as correct.
    QVERIFY(!expected.empty());
    for (const std::string& s : seen)
        QCOMPARE(q(s), q(expected));
}

void TstUtPath::normalisation_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("dot") << QByteArray(".") << QByteArray(".");
    QTest::newRow("dot slash") << QByteArray("./") << QByteArray(".");
    QTest::newRow("a/..") << QByteArray("a/..") << QByteArray(".");
    // The trailing separator changes the result: "a/.." gives "." but "a/../" gives the empty
    // text. Code that tests for "nothing left" has to expect both forms.
    QTest::newRow("a/../ cancels in the fold") << QByteArray("a/../") << QByteArray();
    QTest::newRow("a/b/../.. cancels in the fold") << QByteArray("a/b/../..") << QByteArray();
    QTest::newRow("empty and dot pieces") << QByteArray("a//b/./c/") << QByteArray("a/b/c");
    QTest::newRow("a/b/../../c") << QByteArray("a/b/../../c") << QByteArray("c");
    QTest::newRow("a/b/..") << QByteArray("a/b/..") << QByteArray("a");
    QTest::newRow("../a") << QByteArray("../a") << QByteArray("../a");
    QTest::newRow("../..") << QByteArray("../..") << QByteArray("../..");
    // The first ".." cancels a, and the second has nothing left to cancel, so it is kept: the
    // result is "..".
    QTest::newRow("a/../..") << QByteArray("a/../..") << QByteArray("..");
    // A ".." directly after a root is kept and not dropped, unlike in POSIX path resolution, where
    // "/.." is "/".
    QTest::newRow("/.. stays") << QByteArray("/..") << QByteArray("/..");
    QTest::newRow("D:/.. stays") << QByteArray("D:/..") << QByteArray("D:/..");
    QTest::newRow("D:\\") << QByteArray("D:\\") << QByteArray("D:/");
    QTest::newRow("D:\\a\\b\\") << QByteArray("D:\\a\\b\\") << QByteArray("D:/a/b");
    QTest::newRow("D:") << QByteArray("D:") << QByteArray("D:");
    // Two leading separators form a network root, so three collapse to two and not to one.
    QTest::newRow("three slashes") << QByteArray("///a") << QByteArray("//a");
    QTest::newRow("network path") << QByteArray("\\\\server\\share") << QByteArray("//server/share");
    // Beyond the documented rows.
    QTest::newRow("root alone") << QByteArray("/") << QByteArray("/");
    QTest::newRow("network root alone") << QByteArray("\\\\") << QByteArray("//");
    QTest::newRow("drive case kept") << QByteArray("d:\\A\\b") << QByteArray("d:/A/b");
    QTest::newRow("drive-relative text is one component") << QByteArray("D:name\\x") << QByteArray("D:name/x");
    QTest::newRow("/a/.. gives the root") << QByteArray("/a/..") << QByteArray("/");
    // Here a is cancelled by the first "..", and the second then stands directly after the root
    // and stays, as in the "D:/.." row.
    QTest::newRow("D:/a/../.. climbs to the root") << QByteArray("D:/a/../..") << QByteArray("D:/..");
    QTest::newRow("mixed separators") << QByteArray("a\\b/c\\\\d") << QByteArray("a/b/c/d");
    // Only a piece that is exactly "." or ".." is special; ".b", "c.." and "..." are ordinary
    // names.
    QTest::newRow("dots in names kept") << QByteArray("a/.b/c../...") << QByteArray("a/.b/c../...");
    // The lone 0xFF can never occur in UTF-8, so this row shows that normalising copies bytes and
    // does not decode them.
    QTest::newRow("bytes above 0x7f kept") << QByteArray("\xc3\xa9/\xff") << QByteArray("\xc3\xa9/\xff");
}

void TstUtPath::normalisation()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    const UtPath path(str(input));
    QCOMPARE(q(path.GetNormalizedPath()), q(str(expected)));
    // A path counts as null exactly when its normalised text is empty, so "a/../" is null while
    // "a/.." is not.
    QCOMPARE(path.IsNull(), expected.isEmpty());
    // The normalised text is a fixed point.
    QCOMPARE(q(UtPath(path.GetNormalizedPath()).GetNormalizedPath()), q(str(expected)));
}

// Each fixture row is an input and the text expected for it. The loop stops at the first mismatch
// and prints the input with both results, since a thousand separate Qt rows would add nothing to
// that message.
void TstUtPath::normalisationMatchesNtpath()
{
    const auto rows = keltrixtest::readFixture("normpath.txt");
    QVERIFY(rows.size() >= 1000);
    for (const auto& row : rows) {
        QCOMPARE(row.size(), std::size_t(2));
        const std::string got = UtPath(row[0]).GetNormalizedPath();
        if (got != row[1])
            QFAIL(qPrintable(q(row[0]) + " gives " + q(got) + ", ntpath " + q(row[1])));
    }
}

void TstUtPath::join_data()
{
    QTest::addColumn<QByteArray>("left");
    QTest::addColumn<QByteArray>("right");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("folds ..") << QByteArray("D:/a") << QByteArray("../b") << QByteArray("D:/b");
    QTest::newRow("right with root wins") << QByteArray("D:/a") << QByteArray("/x") << QByteArray("/x");
    QTest::newRow("empty + a") << QByteArray() << QByteArray("a") << QByteArray("a");
    QTest::newRow("a + empty") << QByteArray("a") << QByteArray() << QByteArray("a");
    QTest::newRow("backslashes on the right") << QByteArray("a/b") << QByteArray("c\\d") << QByteArray("a/b/c/d");
    // The first ".." cancels a; the second meets the root and is kept, which gives "/../b".
    QTest::newRow("climbs above the root") << QByteArray("/a") << QByteArray("../../b") << QByteArray("/../b");
    QTest::newRow("right with drive wins") << QByteArray("D:/a") << QByteArray("E:\\b") << QByteArray("E:/b");
    QTest::newRow("right network path wins") << QByteArray("a") << QByteArray("//s/x") << QByteArray("//s/x");
    QTest::newRow("dot + name") << QByteArray(".") << QByteArray("a") << QByteArray("a");
    // Joining "a" and ".." gives the empty text, although "a/.." written as one text normalises to
    // ".".
    QTest::newRow("cancel to empty") << QByteArray("a") << QByteArray("..") << QByteArray();
    QTest::newRow("relative climb kept") << QByteArray("..") << QByteArray("../x") << QByteArray("../../x");
}

// The four forms, operator+ and operator+= with a path or with a string on the right, must agree.
// Each += gets a fresh left operand because it changes it, and the first one also checks the value
// it returns.
void TstUtPath::join()
{
    QFETCH(QByteArray, left);
    QFETCH(QByteArray, right);
    QFETCH(QByteArray, expected);
    UtPath l(str(left));
    const UtPath r(str(right));
    QCOMPARE(q((l + r).GetNormalizedPath()), q(str(expected)));
    QCOMPARE(q((l + str(right)).GetNormalizedPath()), q(str(expected)));
    UtPath a(str(left));
    QCOMPARE(q((a += r).GetNormalizedPath()), q(str(expected)));
    UtPath b(str(left));
    b += str(right);
    QCOMPARE(q(b.GetNormalizedPath()), q(str(expected)));
    QCOMPARE(q(l.GetNormalizedPath()), q(UtPath(str(left)).GetNormalizedPath()));  // operator+ leaves l alone
}

void TstUtPath::up_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("D:/a/b") << QByteArray("D:/a/b") << QByteArray("D:/a");
    QTest::newRow("D:/a") << QByteArray("D:/a") << QByteArray("D:/");
    // With no component left to remove, Up() adds ".." instead. So "D:/" becomes "D:/..", the
    // empty path becomes ".." and ".." becomes "../..".
    QTest::newRow("D:/") << QByteArray("D:/") << QByteArray("D:/..");
    QTest::newRow("a") << QByteArray("a") << QByteArray();
    // A lone "." is removed like a name, so the result is empty and not "..".
    QTest::newRow(".") << QByteArray(".") << QByteArray();
    QTest::newRow("empty") << QByteArray() << QByteArray("..");
    QTest::newRow("..") << QByteArray("..") << QByteArray("../..");
    QTest::newRow("/") << QByteArray("/") << QByteArray("/..");
    QTest::newRow("network share") << QByteArray("//server/share") << QByteArray("//server");
}

void TstUtPath::up()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    UtPath path(str(input));
    path.Up();
    QCOMPARE(q(path.GetNormalizedPath()), q(str(expected)));
}

// Comparison works on the normalised bytes: letter case counts, while separator style and a
// trailing separator do not. A shorter path sorts before one that continues it, and "A" (0x41)
// comes before "a" (0x61).
void TstUtPath::comparison()
{
    QVERIFY(UtPath("D:/A") != UtPath("d:/a"));
    QVERIFY(!(UtPath("D:/A") == UtPath("d:/a")));
    QVERIFY(UtPath("D:\\a\\") == UtPath("D:/a"));
    QVERIFY(!(UtPath("D:\\a\\") != UtPath("D:/a")));
    QVERIFY(UtPath("a") < UtPath("a/b"));
    QVERIFY(!(UtPath("a/b") < UtPath("a")));
    QVERIFY(UtPath("A") < UtPath("a"));
    // The first byte on the right is 0xC3, or 195 unsigned, above 0x7A for z. Compared as signed
    // chars it would be -61 and the order would flip.
    QVERIFY(UtPath("z") < UtPath("\xc3\xa9"));  // unsigned bytes
    // A path must not be less than itself; std::set, std::map and std::sort rely on that.
    QVERIFY(!(UtPath("a") < UtPath("a")));
}

void TstUtPath::fileNameAndExtension_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("stem");
    QTest::addColumn<QByteArray>("extension");
    QTest::newRow("dot file") << QByteArray("D:/x/.profile") << QByteArray(".profile") << QByteArray()
                              << QByteArray(".profile");
    // The stem is cut at the last dot but the extension begins at the first, so here "archive.tar"
    // and ".tar.gz" overlap. Putting stem and extension together does not in general give the name
    // back.
    QTest::newRow("two dots") << QByteArray("archive.tar.gz") << QByteArray("archive.tar.gz")
                              << QByteArray("archive.tar") << QByteArray(".tar.gz");
    QTest::newRow("plain") << QByteArray("D:/a/b/c.txt") << QByteArray("c.txt") << QByteArray("c")
                           << QByteArray(".txt");
    QTest::newRow("no separator, no dot") << QByteArray("noext") << QByteArray("noext") << QByteArray("noext")
                                          << QByteArray();
    QTest::newRow("root /") << QByteArray("/") << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("root D:/") << QByteArray("D:/") << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("root //") << QByteArray("//") << QByteArray() << QByteArray() << QByteArray();
    // The search for a dot is confined to the last component; the dot in "a.d" must not produce an
    // extension.
    QTest::newRow("dot in a folder only") << QByteArray("a.d/b") << QByteArray("b") << QByteArray("b")
                                          << QByteArray();
}

void TstUtPath::fileNameAndExtension()
{
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, stem);
    QFETCH(QByteArray, extension);
    UtPath p(str(path));
    QCOMPARE(q(p.GetFileName(true)), q(str(name)));
    QCOMPARE(q(p.GetFileName(false)), q(str(stem)));
    QCOMPARE(q(p.GetFileExtension()), q(str(extension)));
}

void TstUtPath::slashToCount_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<int>("n");
    QTest::addColumn<QByteArray>("expected");
    // The colon counts as a separator too. Counted from the right, this text has "/" before c.txt,
    // "/" before b, "/" before a, then ":". The result starts at separator number n + 1 and turns
    // separators into "_": n = 1 starts at "/b/c.txt" and gives "_b_c.txt". From n = 4 on there is
    // no such separator, so the whole text is used.
    const QByteArray p("D:/a/b/c.txt");
    QTest::newRow("-1") << p << -1 << QByteArray("t");
    // Negative counts give just the last character. The two extreme values show that the count is
    // handled without overflow.
    QTest::newRow("INT_MIN") << p << INT_MIN << QByteArray("t");
    QTest::newRow("0") << p << 0 << QByteArray("_c.txt");
    QTest::newRow("1") << p << 1 << QByteArray("_b_c.txt");
    QTest::newRow("3") << p << 3 << QByteArray("__a_b_c.txt");
    QTest::newRow("4") << p << 4 << QByteArray("D__a_b_c.txt");
    QTest::newRow("9") << p << 9 << QByteArray("D__a_b_c.txt");
    QTest::newRow("INT_MAX") << p << INT_MAX << QByteArray("D__a_b_c.txt");
    QTest::newRow("root, -1: the separator replaced") << QByteArray("D:/") << -1 << QByteArray("_");
    QTest::newRow("empty") << QByteArray() << 2 << QByteArray();
}

void TstUtPath::slashToCount()
{
    QFETCH(QByteArray, path);
    QFETCH(int, n);
    QFETCH(QByteArray, expected);
    UtPath p(str(path));
    QCOMPARE(q(p.GetPathSlashTo_Count(n)), q(str(expected)));
}

void TstUtPath::systemForm()
{
    UtPath p("D:/a\\b/c");
    // The system form uses backslashes even when the test runs on Linux, so it is not a text to
    // hand straight to a POSIX call.
    QCOMPARE(q(p.GetSystemPath()), q("D:\\a\\b\\c"));
    QCOMPARE(q(p.GetSystemCompatiblePath()), q("D:\\a\\b\\c"));
    QCOMPARE(q(p.GetPathSlashTo_Full()), q("D__a_b_c"));
    QCOMPARE(q(p.GetNormalizedPath()), q("D:/a/b/c"));  // the queries change nothing
    QCOMPARE(UtPath::GetSlashChar(), '\\');
    QCOMPARE(q(UtPath::GetSlashString()), q("\\"));
    QCOMPARE(q(UtPath::slash()), q("\\"));
}

void TstUtPath::copyMoveSwap()
{
    // This text is longer than the buffer std::string implementations keep inside the object,
    // while "x" below fits in it. Moving the two takes different routes inside std::string, and
    // the standard leaves the source unspecified, so the promise of an empty source is tested for
    // both.
    const std::string longText = "D:/a/rather/long/folder/name/beyond/the/small/buffer";
    UtPath a(longText);
    UtPath copy(a);
    QCOMPARE(q(copy.GetNormalizedPath()), q(longText));
    UtPath moved(std::move(copy));
    QCOMPARE(q(moved.GetNormalizedPath()), q(longText));
    QVERIFY(copy.IsNull());  // the source of a move is left empty

    UtPath shortSource("x");
    UtPath shortMoved(std::move(shortSource));
    QVERIFY(shortSource.IsNull());

    UtPath assigned;
    assigned = a;
    QCOMPARE(q(assigned.GetNormalizedPath()), q(longText));
    UtPath& self = assigned;
    assigned = self;
    QCOMPARE(q(assigned.GetNormalizedPath()), q(longText));
    // Moving a path onto itself must keep the text. Emptying the source after the move, without a
    // check for the same object, would lose it.
    assigned = std::move(self);
    QCOMPARE(q(assigned.GetNormalizedPath()), q(longText));

    UtPath target("y");
    target = std::move(assigned);
    QCOMPARE(q(target.GetNormalizedPath()), q(longText));
    QVERIFY(assigned.IsNull());

    UtPath b("b");
    a.Swap(b);
    QCOMPARE(q(a.GetNormalizedPath()), q("b"));
    QCOMPARE(q(b.GetNormalizedPath()), q(longText));
    a.Swap(a);
    QCOMPARE(q(a.GetNormalizedPath()), q("b"));
    QVERIFY(UtPath().IsNull());
}

void TstUtPath::parseAndTokenize_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("root");
    QTest::addColumn<QByteArrayList>("parts");
    QTest::newRow("drive") << QByteArray("D:/a/b") << QByteArray("D:/") << QByteArrayList{"a", "b"};
    QTest::newRow("root") << QByteArray("/a") << QByteArray("/") << QByteArrayList{"a"};
    QTest::newRow("network") << QByteArray("//s/x") << QByteArray("//") << QByteArrayList{"s", "x"};
    // The path normalises to "../b", which has no root. ParsePath and Tokenize then leave the
    // caller's root string as it was, hence "keep".
    QTest::newRow("relative: root untouched") << QByteArray("a/../../b") << QByteArray("keep")
                                              << QByteArrayList{"..", "b"};
    QTest::newRow("dot") << QByteArray(".") << QByteArray("keep") << QByteArrayList{"."};
    QTest::newRow("empty") << QByteArray() << QByteArray("keep") << QByteArrayList{};
    QTest::newRow("root alone") << QByteArray("D:/") << QByteArray("D:/") << QByteArrayList{};
}

void TstUtPath::parseAndTokenize()
{
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, root);
    QFETCH(QByteArrayList, parts);
    const UtPath p(str(path));

    std::string parsedRoot = "keep";
    // The pieces are pointer pairs into p's own text, with end one past the last character. They
    // are valid only while p lives and stays unchanged; Tokenize copies into strings instead.
    std::vector<UtPath::Substring> pieces;
    p.ParsePath(parsedRoot, pieces);
    QCOMPARE(q(parsedRoot), q(str(root)));
    QCOMPARE(pieces.size(), std::size_t(parts.size()));
    for (int i = 0; i < parts.size(); ++i)
        QCOMPARE(q(std::string(pieces[i].start, pieces[i].end)), q(str(parts[i])));

    std::string tokenRoot = "keep";
    // The vector starts with an element so that the test can tell appending from replacing; the
    // parts therefore begin at index 1.
    std::vector<std::string> tokens{"before"};
    p.Tokenize(tokenRoot, tokens);
    QCOMPARE(q(tokenRoot), q(str(root)));
    QCOMPARE(tokens.size(), std::size_t(parts.size()) + 1);  // appended
    QCOMPARE(q(tokens[0]), q("before"));
    for (int i = 0; i < parts.size(); ++i)
        QCOMPARE(q(tokens[i + 1]), q(str(parts[i])));
}

void TstUtPath::substringsPointIntoTheText()
{
    const UtPath p("D:/first/second/third/a/longer/path/than/the/small/buffer");
    std::string root;
    std::vector<UtPath::Substring> pieces;
    p.ParsePath(root, pieces);
    // This works only if GetNormalizedPath hands out a reference to the stored text. With a
    // returned copy, begin would point into a string already destroyed.
    const char* begin = p.GetNormalizedPath().data();
    const char* end = begin + p.GetNormalizedPath().size();
    QCOMPARE(pieces.size(), std::size_t(10));
    for (const UtPath::Substring& s : pieces) {
        QVERIFY(s.start >= begin && s.start < s.end && s.end <= end);
        QVERIFY(*s.start != '/');
    }
    QCOMPARE(q(std::string(pieces.back().start, pieces.back().end)), q("buffer"));
}

void TstUtPath::exePathSetAndAppDirs()
{
    UtPath::SetExePath("E:\\x\\y\\app.exe");
    QCOMPARE(q(UtPath::GetExePath().GetNormalizedPath()), q("E:/x/y/app.exe"));
    // AppDir drops the program's file name and returns the system form; AppDirUp drops one folder
    // more. "E:/x/y/app.exe" gives "E:\x\y" and "E:\x".
    QCOMPARE(q(UtPath::AppDir()), q("E:\\x\\y"));
    QCOMPARE(q(UtPath::AppDirUp()), q("E:\\x"));
    UtPath::SetExePath("/opt/vx/bin/tool");
    QCOMPARE(q(UtPath::AppDir()), q("\\opt\\vx\\bin"));
    QCOMPARE(q(UtPath::AppDirUp()), q("\\opt\\vx"));
    // Setting and reading from several threads at once stays consistent.
    std::vector<std::thread> threads;
    // The threads store the same value again and again, so whatever their order, a reader has one
    // correct answer. Any other text would mean that it saw a half-written path.
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([] {
            for (int k = 0; k < 200; ++k) {
                UtPath::SetExePath("/opt/vx/bin/tool");
                const std::string dir = UtPath::AppDir();
                // A failed QCOMPARE would only return from the lambda here, on a thread that is
                // not the test's own; abort() stops the whole program.
                if (dir != "\\opt\\vx\\bin")
                    std::abort();
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
}

void TstUtPath::exePathOfThisProgram()
{
    UtPath::SetExePath(std::string());  // empty: the next query asks the system again
    const std::string real = realProgramPath();
    QCOMPARE(q(UtPath::GetExePath().GetNormalizedPath()), q(UtPath(real).GetNormalizedPath()));
    UtPath dir(real);
    dir.Up();
    QCOMPARE(q(UtPath::AppDir()), q(dir.GetSystemPath()));
}

void TstUtPath::linkReadIntoFullBufferFails()
{
    const QString folder = QDir::tempPath() + "/links";
    QVERIFY(QDir().mkpath(folder));
    // targetLength counts the leading slash, so 1 gives the target "/". The targets need not
    // exist, as symlink() does not look at them. It does refuse a name already in use, which is
    // why the length is part of the link's name.
    const auto check = [&](int targetLength, bool fits) {
        const std::string target = "/" + std::string(static_cast<std::size_t>(targetLength - 1), 'x');
        const std::string link = QString(folder + "/l" + QString::number(targetLength)).toStdString();
        QVERIFY(::symlink(target.c_str(), link.c_str()) == 0);
        std::string out = "untouched";
        QCOMPARE(keltrix::sys::readLinkInto(link.c_str(), 1024, out), fits);
        QCOMPARE(q(out), q(fits ? target : std::string("untouched")));
    };
    check(1, true);
    // The longest target that fits: 1023 bytes leave one of the 1024 unused. readlink() cuts
    // without saying so, and only a count below the buffer size proves that the target is whole.
    check(1023, true);
    check(1024, false);  // fills the buffer: may be cut, so it is no answer
    check(1100, false);
    std::string out = "untouched";
    QVERIFY(!keltrix::sys::readLinkInto(QString(folder + "/missing").toStdString().c_str(), 1024, out));
    QCOMPARE(q(out), q("untouched"));
}

KELTRIX_TEST_MAIN(TstUtPath)
#include "tst_utpath.moc"
