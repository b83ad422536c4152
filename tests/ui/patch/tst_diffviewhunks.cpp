/*
 * Checks how unified-diff hunks are parsed, matched against a list of lines and applied in both
 * directions. Small tables fix the rules for headers, line counts, insertion points and the choice
 * of direction, each with texts short enough to follow by hand. The last test then generates pairs
 * of texts from fixed seeds, lets diff or git write the patch, and compares the results with those
 * of the patch program. The helpers above the class build the texts, run the programs and turn
 * failures into marker strings that the tests recognise.
 */
#include "ui/patch/diffviewhunks.h"
#include "ui/patch/diffviewpatch.h"
#include "ui/patch/historydirection.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

using namespace vexalo;

namespace {

// Splitting keeps empty parts, so a body that ends in a newline hands the parser one more, empty,
// line at the end.
QVector<DiffViewHunk> hunksOf(const QString& body)
{
    return parseHunks(body.split(QLatin1Char('\n')));
}

// The marker keeps a file that was never written apart from one that is empty, so a comparison
// with empty bytes cannot pass by accident.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Returns void because QVERIFY leaves the function with a plain return on failure. That return
// ends this helper, not the test that called it. The file is flushed and closed when f goes out of
// scope, so programs started afterwards read all the bytes.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Runs a program; its standard output, or a marker when it fails to start or exits above maxExit.
QByteArray run(const QString& program, const QStringList& arguments, int maxExit, const QString& dir = QString())
{
    QProcess p;
    if (!dir.isEmpty())
        p.setWorkingDirectory(dir);
    p.start(program, arguments);
    if (!p.waitForStarted(10000))
        return "<" + program.toUtf8() + " did not start>";
    p.waitForFinished(30000);
    // maxExit exists because diff and git diff --no-index exit with 1 when the files differ, which
    // is the normal case here, while patch exits with 1 when hunks fail. Every marker starts with
    // '<', and callers test for just that character.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() > maxExit)
        return "<" + program.toUtf8() + " failed: " + p.readAllStandardError() + ">";
    return p.readAllStandardOutput();
}

// A random text of a few lines out of a small vocabulary, with lines that look like patch headers
// once a diff puts its kind in front of them.
QStringList randomLines(QRandomGenerator& rng, int maxLines)
{
    static const QStringList words{"alpha", "beta", "gamma", "", "-- comment", "++ plus", "--- x", "+++ y",
                                   "@@ z", " indented", "\\ back", "中文行"};
    QStringList out;
    // The bound is exclusive, so the count runs from 0 to maxLines and an empty text is among the
    // possible results.
    const int n = int(rng.bounded(maxLines + 1));
    for (int i = 0; i < n; ++i)
        out << words.at(int(rng.bounded(words.size())));
    return out;
}

// An edit of lines: insertions at both ends, deletions (sometimes of everything), replacements.
QStringList randomEdit(QRandomGenerator& rng, QStringList lines)
{
    // One edit in ten empties the text, which gives a diff whose new side has no lines at all.
    const int kind = int(rng.bounded(10));
    if (kind == 0)
        return {};
    const int edits = 1 + int(rng.bounded(4));
    for (int e = 0; e < edits; ++e) {
        const int op = int(rng.bounded(5));
        QStringList fresh = randomLines(rng, 3);
        if (fresh.isEmpty())
            fresh << QStringLiteral("new");
        // 0 puts lines in front, 1 appends, 2 deletes, 3 replaces and 4 inserts at a random place.
        // The last three need an existing line and do nothing on an empty text.
        if (op == 0) {
            lines = fresh + lines;
        } else if (op == 1) {
            lines += fresh;
        } else if (!lines.isEmpty()) {
            const int at = int(rng.bounded(lines.size()));
            // Keeps the range inside the text: with 5 lines and at = 4, min(3, 1) allows a length
            // of 1 only.
            const int len = 1 + int(rng.bounded(std::min(3, lines.size() - at)));
            // A replacement longer than the fresh lines is filled up with "changed". The insertion
            // puts each fresh line at the same index, so they end up in reverse order.
            if (op == 2)
                lines.erase(lines.begin() + at, lines.begin() + at + len);
            else if (op == 3)
                for (int k = 0; k < len; ++k)
                    lines[at + k] = fresh.value(k, QStringLiteral("changed"));
            else
                for (const QString& f : fresh)
                    lines.insert(at, f);
        }
    }
    return lines;
}

// Uses joinLines, itself under test, to make the input bytes; splitAndJoin checks that function
// against literal texts.
QByteArray bytesOf(const QStringList& lines, bool finalNewline)
{
    return joinLines(PatchedLines{lines, finalNewline}).toUtf8();
}

} // namespace

// Qt Test runs the private slots in the order of declaration. A slot whose name ends in _data
// fills the table for the slot of the same name without the ending, which then runs once per row.
class TestDiffViewHunks : public QObject {
    Q_OBJECT
private slots:
    void headers_data();
    void headers();
    void bodyByCount();
    void apply_data();
    void apply();
    void direction_data();
    void direction();
    void splitAndJoin_data();
    void splitAndJoin();
    void againstPatch_data();
    void againstPatch();
};

void TestDiffViewHunks::headers_data()
{
    QTest::addColumn<QString>("header");
    // Old start, old count, new start, new count. A count left out means 1, so "-5 +5" gives 5, 1,
    // 5, 1.
    QTest::addColumn<QVector<int>>("numbers");  // empty: no header
    QTest::newRow("full") << "@@ -3,4 +5,6 @@ int f()" << QVector<int>{3, 4, 5, 6};
    QTest::newRow("counts missing") << "@@ -5 +5 @@" << QVector<int>{5, 1, 5, 1};
    QTest::newRow("empty sides") << "@@ -0,0 +1 @@" << QVector<int>{0, 0, 1, 1};
    QTest::newRow("no space") << "@@-1 +1 @@" << QVector<int>{};
    QTest::newRow("combined diff") << "@@@ -1 -1 +1 @@@" << QVector<int>{};
    // The start does not fit a 32-bit int, so the header has to be refused rather than wrapped to
    // some other line number.
    QTest::newRow("overflow") << "@@ -99999999999 +1 @@" << QVector<int>{};
}

void TestDiffViewHunks::headers()
{
    QFETCH(QString, header);
    QFETCH(QVector<int>, numbers);
    // No row expects -7, so an output that an accepted header leaves unwritten shows up in the
    // comparison.
    int a = -7, b = -7, c = -7, d = -7;
    const bool ok = parseHunkHeader(header, &a, &b, &c, &d);
    QCOMPARE(ok, !numbers.isEmpty());
    if (ok)
        QCOMPARE((QVector<int>{a, b, c, d}), numbers);
    // The list parser must agree with the header parser: a refused header opens no hunk, and the
    // "+x" after it does not make one either.
    const QVector<DiffViewHunk> hunks = parseHunks({header, QStringLiteral("+x")});
    QCOMPARE(hunks.size(), ok ? 1 : 0);
}

void TestDiffViewHunks::bodyByCount()
{
    // An empty line inside the counts is an empty context line; past them, it and a body-like
    // line belong to no hunk, as GNU patch reads them.
    const QVector<DiffViewHunk> hunks = hunksOf("not yet\n@@ -1,3 +1,3 @@\n a\n\n-b\n+c\n\n\n@@ -9 +9 @@\n-x\n+y\n z");
    QCOMPARE(hunks.size(), 2);
    // The counts 3 and 3 are used up by " a" and the empty line on both sides, then "-b" on the
    // old and "+c" on the new side. That makes four lines, and the two empty lines that follow
    // stay outside.
    QCOMPARE(hunks[0].lines.size(), 4);
    QCOMPARE(hunks[0].lines[1].kind, QChar(' '));
    QCOMPARE(hunks[0].lines[1].text, QString());
    // "-x" and "+y" already fill the counts of 1 and 1, so " z" is left out.
    QCOMPARE(hunks[1].lines.size(), 2);
    QVERIFY(matchSide({"a", "", "b"}, {hunks[0]}, HunkDirection::Forward).exact);
    QStringList twelve;
    for (int i = 0; i < 12; ++i)
        twelve << (i == 8 ? QStringLiteral("x") : QStringLiteral("z"));
    QVERIFY(matchSide(twelve, {hunks[1]}, HunkDirection::Forward).exact);
}

void TestDiffViewHunks::apply_data()
{
    QTest::addColumn<QString>("hunks");
    QTest::addColumn<QStringList>("oldLines");
    QTest::addColumn<QStringList>("newLines");
    QTest::newRow("replace") << "@@ -2 +2 @@\n-b\n+B" << QStringList{"a", "b", "c"} << QStringList{"a", "B", "c"};
    // With an old count of 0 the start names the line after which the text goes in: 0 is before
    // the first line, 1 is between "a" and "b", and 2 in a text of two lines appends.
    QTest::newRow("insert at top") << "@@ -0,0 +1,2 @@\n+x\n+y" << QStringList{"a"} << QStringList{"x", "y", "a"};
    QTest::newRow("insert after line 1") << "@@ -1,0 +2 @@\n+x" << QStringList{"a", "b"} << QStringList{"a", "x", "b"};
    QTest::newRow("append") << "@@ -2,0 +3 @@\n+c" << QStringList{"a", "b"} << QStringList{"a", "b", "c"};
    QTest::newRow("delete all") << "@@ -1,2 +0,0 @@\n-a\n-b" << QStringList{"a", "b"} << QStringList{};
    QTest::newRow("from empty") << "@@ -0,0 +1 @@\n+a" << QStringList{} << QStringList{"a"};
    QTest::newRow("two hunks") << "@@ -1,2 +1,2 @@\n-a\n+A\n b\n@@ -5 +5,2 @@\n e\n+f" << QStringList{"a", "b", "c", "d", "e"}
                               << QStringList{"A", "b", "c", "d", "e", "f"};
    // The signature line "-- " begins like a removed line, but the counts are already used up by
    // "-b" and "+B", so it must not be applied.
    QTest::newRow("mail signature after the last hunk") << "@@ -2 +2 @@\n-b\n+B\n-- \n2.39.0\n"
                                                         << QStringList{"a", "b", "c"} << QStringList{"a", "B", "c"};
}

// Each row is used both ways: the same hunks must turn old into new and new into old, and each
// text must match exactly the side from which its direction starts.
void TestDiffViewHunks::apply()
{
    QFETCH(QString, hunks);
    QFETCH(QStringList, oldLines);
    QFETCH(QStringList, newLines);
    const QVector<DiffViewHunk> h = hunksOf(hunks);
    QCOMPARE(applyHunksForward(oldLines, h), newLines);
    QCOMPARE(applyHunksReverse(newLines, h), oldLines);
    QVERIFY(matchSide(oldLines, h, HunkDirection::Forward).exact);
    QVERIFY(matchSide(newLines, h, HunkDirection::Reverse).exact);
}

void TestDiffViewHunks::direction_data()
{
    QTest::addColumn<QString>("hunks");
    QTest::addColumn<QStringList>("workingCopy");
    // Reverse means the working copy holds the new side and the history is found by undoing the
    // hunks; Forward means it holds the old side. The enum travels as an int, which needs no
    // metatype registration for the table.
    QTest::addColumn<int>("choice");
    const QString h = "@@ -1,3 +1,3 @@\n a\n-b\n+B\n c";
    QTest::newRow("working copy is new") << h << QStringList{"a", "B", "c"} << int(HistoryChoice::Reverse);
    QTest::newRow("working copy is old") << h << QStringList{"a", "b", "c"} << int(HistoryChoice::Forward);
    QTest::newRow("partial") << h << QStringList{"a", "X", "c"} << int(HistoryChoice::Mismatch);
    // The first hunk fits the old side and the second the new one. Having more matching old lines
    // does not help, since neither side fits completely.
    QTest::newRow("partial, more old matches") << "@@ -1,3 +1,3 @@\n a\n-b\n+B\n c\n@@ -6 +6 @@\n-f\n+F"
                                               << QStringList{"a", "b", "c", "d", "e", "F"}
                                               << int(HistoryChoice::Mismatch);
    QTest::newRow("insertion only, applied") << "@@ -2,0 +3 @@\n+x" << QStringList{"a", "b", "x"}
                                              << int(HistoryChoice::Reverse);
    QTest::newRow("insertion only, not applied") << "@@ -2,0 +3 @@\n+x" << QStringList{"a", "b"}
                                                  << int(HistoryChoice::Forward);
    QTest::newRow("no lines") << "@@ -1,0 +1,0 @@" << QStringList{"a"} << int(HistoryChoice::NoLines);
    // Both sides read "a", "a" and match two lines each; the tie goes to Forward.
    QTest::newRow("both exact, tie") << "@@ -1,2 +1,2 @@\n a\n-a\n+a" << QStringList{"a", "a"}
                                      << int(HistoryChoice::Forward);
    // Both sides fit again, but the new one matches two lines and the old one a single line, so
    // the side with more evidence wins.
    QTest::newRow("both exact, more new") << "@@ -1 +1,2 @@\n a\n+a" << QStringList{"a", "a"}
                                           << int(HistoryChoice::Reverse);
    QTest::newRow("hunk past the end") << "@@ -3,2 +3,2 @@\n c\n-d\n+D" << QStringList{"a", "b", "c"}
                                        << int(HistoryChoice::Mismatch);
    // The header promises three lines per side and the body holds two. The lines present do match,
    // yet an incomplete hunk must not count as exact.
    QTest::newRow("short hunk") << "@@ -1,3 +1,3 @@\n a\n-b\n+B" << QStringList{"a", "b", "c"}
                                 << int(HistoryChoice::Mismatch);
    // The new count is 1 but two lines are added before " b". The hunk is refused although its old
    // side reads "a", "b" like the working copy.
    QTest::newRow("more added lines than counted") << "@@ -1,2 +1 @@\n-a\n+A\n+B\n b" << QStringList{"a", "b"}
                                                    << int(HistoryChoice::Mismatch);
}

void TestDiffViewHunks::direction()
{
    QFETCH(QString, hunks);
    QFETCH(QStringList, workingCopy);
    QFETCH(int, choice);
    QCOMPARE(int(chooseHistoryDirection(workingCopy, hunksOf(hunks))), choice);
}

void TestDiffViewHunks::splitAndJoin_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("finalNewline");
    QTest::newRow("empty") << "" << QStringList{} << true;
    QTest::newRow("one newline") << "\n" << QStringList{""} << true;
    QTest::newRow("two lines") << "a\nb\n" << QStringList{"a", "b"} << true;
    QTest::newRow("no final newline") << "a\nb" << QStringList{"a", "b"} << false;
    QTest::newRow("empty last line") << "a\n\n" << QStringList{"a", ""} << true;
}

void TestDiffViewHunks::splitAndJoin()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QFETCH(bool, finalNewline);
    const PatchedLines split = splitLines(text);
    QCOMPARE(split.lines, lines);
    // A text without lines has no last line to end, so the flag is compared only when there are
    // lines; the join below covers the empty text as well.
    if (!lines.isEmpty())
        QCOMPARE(split.finalNewline, finalNewline);
    QCOMPARE(joinLines(split), text);
}

void TestDiffViewHunks::againstPatch_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<quint32>("seed");
    // The seed is part of the row name, so a failing pair can be run again by itself. Both tools
    // get the same pair for the same seed.
    for (quint32 seed = 1; seed <= 100; ++seed) {
        QTest::addRow("diff -u %u", seed) << "diff" << seed;
        QTest::addRow("git diff %u", seed) << "git" << seed;
    }
}

// Random pairs through diff -u or git diff and back: the forward result is what GNU patch makes of
// the old file, the backward one what patch -R makes of the new one, byte for byte.
void TestDiffViewHunks::againstPatch()
{
    QFETCH(QString, tool);
    QFETCH(quint32, seed);
    // All random values come from this one generator, so the order of the draws is part of each
    // case: adding or moving a draw changes the texts behind every seed.
    QRandomGenerator rng(seed);
    const QStringList oldLines = randomLines(rng, 14);
    const QStringList newLines = randomEdit(rng, oldLines);
    const bool oldFinal = rng.bounded(4) != 0;
    const bool newFinal = rng.bounded(4) != 0;
    const QByteArray oldBytes = bytesOf(oldLines, oldFinal);
    const QByteArray newBytes = bytesOf(newLines, newFinal);
    // For equal files the tools print nothing, so there would be no file entry to parse.
    if (oldBytes == newBytes)
        QSKIP("no difference");

    QTemporaryDir dir;
    writeAll(dir.filePath("old.txt"), oldBytes);
    writeAll(dir.filePath("new.txt"), newBytes);
    // The programs run inside the folder with relative names. --no-index compares plain files
    // outside a repository, and the other two options keep the user's git settings from changing
    // the output.
    const QByteArray patch = tool == "diff"
        ? run("diff", {"-u", "old.txt", "new.txt"}, 1, dir.path())
        : run("git", {"diff", "--no-index", "--no-color", "--no-ext-diff", "old.txt", "new.txt"}, 1, dir.path());
    QVERIFY2(!patch.startsWith('<'), patch.constData());
    writeAll(dir.filePath("p.diff"), patch);

    const DiffViewPatch parsed = parsePatchText(decodeDiffText(patch));
    QCOMPARE(parsed.files.size(), 1);
    const QVector<DiffViewHunk> hunks = parseHunks(parsed.files[0].lines);
    // Split again from the bytes, so that the lines and the final-newline flag are those a file
    // read from disk would give.
    const PatchedLines oldSide = splitLines(QString::fromUtf8(oldBytes));
    const PatchedLines newSide = splitLines(QString::fromUtf8(newBytes));
    QVERIFY(matchSide(oldSide.lines, hunks, HunkDirection::Forward).exact);
    QVERIFY(matchSide(newSide.lines, hunks, HunkDirection::Reverse).exact);

    // The output goes to separate files, so old.txt and new.txt stay as they were for the second
    // call. The maximum exit code of 0 turns a rejected hunk into a failure.
    QVERIFY(!run("patch", {"-s", "-o", "forward.txt", "old.txt", "p.diff"}, 0, dir.path()).startsWith('<'));
    QVERIFY(!run("patch", {"-s", "-R", "-o", "reverse.txt", "new.txt", "p.diff"}, 0, dir.path()).startsWith('<'));
    // First makes sure that patch itself reproduced the new file, since its output is the
    // reference for the comparisons below.
    QCOMPARE(readAll(dir.filePath("forward.txt")), newBytes);
    QCOMPARE(joinLines(applyHunks(oldSide, hunks, HunkDirection::Forward)).toUtf8(),
             readAll(dir.filePath("forward.txt")));
    QCOMPARE(joinLines(applyHunks(newSide, hunks, HunkDirection::Reverse)).toUtf8(),
             readAll(dir.filePath("reverse.txt")));
}

// Runs without an application object; the waitFor calls of QProcess block by themselves and need
// no event loop.
QTEST_APPLESS_MAIN(TestDiffViewHunks)
#include "tst_diffviewhunks.moc"
