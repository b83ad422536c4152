/*
 * Checks the way from the bytes of a patch to its list of files: decoding, cleaning of paths,
 * splitting into files, and the status and line counts of each. Expected lists are written as one
 * formatted row per file, so a table row shows the whole result at once. Some tests pass the
 * stored lines on to the hunk parser, because both parsers have to agree on where a hunk ends. The
 * last test goes through real files and checks the error codes.
 */
#include "ui/patch/diffviewhunks.h"
#include "ui/patch/diffviewpatch.h"

#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include <sys/stat.h>

using namespace vexalo;

namespace {

// Returns the full path. The content is on disk by then, because f is closed when the function
// ends and before the caller passes the path on.
QString file(const QString& name, const QString& content, const QTemporaryDir& dir)
{
    QFile f(dir.filePath(name));
    f.open(QIODevice::WriteOnly);
    f.write(content.toUtf8());
    return f.fileName();
}

// The same layout as the rows of the viewer's file list, two blanks after the status and four
// before the counts.
QString row(const DiffViewFile& f)
{
    return QStringLiteral("[%1]  %2    +%3  -%4").arg(f.status).arg(f.displayPath).arg(f.addedCount).arg(f.removedCount);
}

QStringList rows(const DiffViewPatch& patch)
{
    QStringList out;
    for (const DiffViewFile& f : patch.files)
        out << row(f);
    return out;
}

} // namespace

class TestDiffViewPatch : public QObject {
    Q_OBJECT
private slots:
    void cleanPath_data();
    void cleanPath();
    void decode_data();
    void decode();
    void fileList_data();
    void fileList();
    void paths();
    void headerLikeLinesInsideHunks();
    void noNewlineMarkerStaysWithItsLine();
    void loadErrors();
};

void TestDiffViewPatch::cleanPath_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("git a/") << "a/src/a.c" << "src/a.c";
    QTest::newRow("git b/") << "b/src/a.c" << "src/a.c";
    // Blanks in front and everything from the tab on are dropped; the tab is what separates a path
    // from a revision or date.
    QTest::newRow("svn revision") << "  trunk/x.cpp\t(revision 12)" << "trunk/x.cpp";
    QTest::newRow("date") << "x.txt\t2026-01-01 10:00:00.000000000 +0100" << "x.txt";
    QTest::newRow("quoted") << "\"a/with space.txt\"" << "with space.txt";
    // A single quote character is no quoted pair and has to stay, instead of being stripped as
    // both opening and closing quote.
    QTest::newRow("lone quote") << "\"" << "\"";
    // The doubled backslashes in the source reach the function as \346\226\207. These are the
    // bytes E6 96 87, the UTF-8 form of one character, so the escapes must be collected as bytes
    // before they are decoded. The b/ inside the quotes goes too.
    QTest::newRow("quoted with octal bytes") << "\"b/\\346\\226\\207.txt\"" << QStringLiteral("文.txt");
    QTest::newRow("dev null") << "/dev/null" << "/dev/null";
    // What is left after removing a/ starts with b/, which here is a real folder and must not be
    // removed as well.
    QTest::newRow("only a/ once") << "a/b/c" << "b/c";
}

void TestDiffViewPatch::cleanPath()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(cleanPatchPath(in), out);
}

void TestDiffViewPatch::decode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    const QString zh = QStringLiteral("中文\n");
    QTest::newRow("utf-8") << zh.toUtf8() << zh;
    QTest::newRow("utf-8 bom") << QByteArray("\xEF\xBB\xBF") + zh.toUtf8() << zh;
    // There is no byte order mark to go by. The text starts with D6 D0, which cannot be UTF-8,
    // since D6 would need a following byte between 80 and BF.
    QTest::newRow("gb18030") << QTextCodec::codecForName("GB18030")->fromUnicode(zh) << zh;
    // After the mark each character is written with its low byte first, so U+4E2D becomes 2D 4E;
    // the big-endian case below has 4E 2D.
    QByteArray le("\xFF\xFE", 2);
    for (QChar c : zh)
        le += char(c.unicode() & 0xFF), le += char(c.unicode() >> 8);
    QTest::newRow("utf-16le") << le << zh;
    QByteArray be("\xFE\xFF", 2);
    for (QChar c : zh)
        be += char(c.unicode() >> 8), be += char(c.unicode() & 0xFF);
    QTest::newRow("utf-16be") << be << zh;
    // A CR with its LF is one line end, not two, and a CR alone is one as well.
    QTest::newRow("crlf and cr") << QByteArray("a\r\nb\rc\n") << QStringLiteral("a\nb\nc\n");
}

void TestDiffViewPatch::decode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(decodeDiffText(bytes), text);
}

void TestDiffViewPatch::fileList_data()
{
    QTest::addColumn<QString>("patch");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("git, two modified files")
        << "diff --git a/src/a.c b/src/a.c\nindex 1..2 100644\n--- a/src/a.c\n+++ b/src/a.c\n@@ -1,3 +1,5 @@\n"
           " x\n-y\n+Y\n+Y2\n+Y3\n z\n"
           "diff --git a/b.c b/b.c\n--- a/b.c\n+++ b/b.c\n@@ -2 +2 @@\n-old\n+new\n"
        << QStringList{"[M]  src/a.c    +3  -1", "[M]  b.c    +1  -1"};
    // The line of equal signs and the text after the tab are not part of any path, and a file
    // without removals still shows "-0".
    QTest::newRow("subversion")
        << "Index: trunk/x.cpp\n===================================================================\n"
           "--- trunk/x.cpp\t(revision 12)\n+++ trunk/x.cpp\t(working copy)\n@@ -1,2 +1,2 @@\n a\n-b\n+c\n"
           "Index: trunk/y.cpp\n=======\n--- trunk/y.cpp\t(revision 12)\n+++ trunk/y.cpp\t(working copy)\n"
           "@@ -1 +1,2 @@\n a\n+b\n"
        << QStringList{"[M]  trunk/x.cpp    +1  -1", "[M]  trunk/y.cpp    +1  -0"};
    // No line announces the second file. "--- two.txt" counts as a header only because the hunk
    // before it has used up its counts of 1 and 1.
    QTest::newRow("bare ---/+++ pairs")
        << "--- one.txt\n+++ one.txt\n@@ -1 +1 @@\n-a\n+b\n--- two.txt\n+++ two.txt\n@@ -1 +1 @@\n-c\n+d\n"
        << QStringList{"[M]  one.txt    +1  -1", "[M]  two.txt    +1  -1"};
    // /dev/null on one side marks an added or deleted file, and the path shown comes from the
    // other side.
    QTest::newRow("added and deleted")
        << "diff --git a/n.txt b/n.txt\nnew file mode 100644\n--- /dev/null\n+++ b/n.txt\n@@ -0,0 +1,2 @@\n+1\n+2\n"
           "diff --git a/d.txt b/d.txt\ndeleted file mode 100644\n--- a/d.txt\n+++ /dev/null\n@@ -1 +0,0 @@\n-gone\n"
        << QStringList{"[A]  n.txt    +2  -0", "[D]  d.txt    +0  -1"};
    // Here /dev/null alone has to give the status, as there is no "new file mode" line.
    QTest::newRow("added without mode line")
        << "--- /dev/null\n+++ n.txt\n@@ -0,0 +1 @@\n+1\n" << QStringList{"[A]  n.txt    +1  -0"};
    // A file without hunks is still listed, a renamed one under its new name; mode changes and
    // binary notes below likewise give rows with zero counts.
    QTest::newRow("rename") << "diff --git a/old.txt b/new.txt\nsimilarity index 100%\nrename from old.txt\n"
                               "rename to new.txt\n"
                            << QStringList{"[R]  new.txt    +0  -0"};
    QTest::newRow("mode only") << "diff --git a/run.sh b/run.sh\nold mode 100644\nnew mode 100755\n"
                               << QStringList{"[M]  run.sh    +0  -0"};
    QTest::newRow("binary note") << "diff --git a/p.png b/p.png\nBinary files a/p.png and b/p.png differ\n"
                                 << QStringList{"[M]  p.png    +0  -0"};
    // The "---" line and the summary in front of the patch make no file of their own. The
    // signature "-- " comes after three lines on each side are complete, so the removed count
    // stays 1.
    QTest::newRow("formatted for mail, with its signature")
        << "From 0123 Mon Sep 17 00:00:00 2001\nSubject: [PATCH] t\n\n---\n t.txt | 2 +-\n 1 file changed\n\n"
           "diff --git a/t.txt b/t.txt\nindex 1..2 100644\n--- a/t.txt\n+++ b/t.txt\n@@ -1,3 +1,3 @@\n a\n-b\n+c\n d\n"
           "-- \n2.39.0\n\n"
        << QStringList{"[M]  t.txt    +1  -1"};
    QTest::newRow("none") << "just some text\n-not a patch\n" << QStringList{};
}

void TestDiffViewPatch::fileList()
{
    QFETCH(QString, patch);
    QFETCH(QStringList, rows);
    // The fetched variable rows hides the helper function of the same name, so the function needs
    // the leading "::".
    QCOMPARE(::rows(parsePatchText(patch)), rows);
}

void TestDiffViewPatch::paths()
{
    const DiffViewPatch patch = parsePatchText(
        "diff --git a/x/old.txt b/x/new.txt\nrename from x/old.txt\nrename to x/new.txt\n--- a/x/old.txt\n"
        "+++ b/x/new.txt\n@@ -1 +1 @@\n-a\n+b\n"
        "--- /dev/null\n+++ b/n.txt\n@@ -0,0 +1 @@\n+1\n");
    QCOMPARE(patch.files.size(), 2);
    QCOMPARE(patch.files[0].oldPath, QStringLiteral("x/old.txt"));
    QCOMPARE(patch.files[0].newPath, QStringLiteral("x/new.txt"));
    // The stored lines begin at the first "@@"; the rename and path headers are used up by the
    // file entry itself.
    QCOMPARE(patch.files[0].lines, (QStringList{"@@ -1 +1 @@", "-a", "+b"}));
    // The old path keeps /dev/null, which tells an added file apart, while the displayed path
    // falls back on the real side.
    QCOMPARE(patch.files[1].oldPath, QStringLiteral("/dev/null"));
    QCOMPARE(patch.files[1].displayPath, QStringLiteral("n.txt"));
}

// "-- x" removed and "++ x" added stand in the patch as "--- x" and "+++ x": the hunk's counts keep
// them in the body, for the list and for the hunks.
void TestDiffViewPatch::headerLikeLinesInsideHunks()
{
    const QString text = "--- a/q.sql\n+++ b/q.sql\n@@ -1,4 +1,4 @@\n select 1;\n--- old comment\n"
                         "+++ new comment\n context\n-last\n+LAST\n--- a/r.txt\n+++ b/r.txt\n@@ -1 +1 @@\n-r\n+R\n";
    const DiffViewPatch patch = parsePatchText(text);
    // All four old and four new lines are counted once "-last" and "+LAST" are read, so the next
    // "--- a/r.txt" does start a file. Without counting, "--- old comment" would have started one
    // too early.
    QCOMPARE(rows(patch), (QStringList{"[M]  q.sql    +2  -2", "[M]  r.txt    +1  -1"}));
    const QVector<DiffViewHunk> hunks = parseHunks(patch.files[0].lines);
    QCOMPARE(hunks.size(), 1);
    QString kinds;
    QStringList texts;
    for (const DiffViewLine& l : hunks[0].lines) {
        kinds += l.kind;
        texts << l.text;
    }
    // One character per body line: context, removed, added, and the same again.
    QCOMPARE(kinds, QStringLiteral(" -+ -+"));
    QCOMPARE(texts, (QStringList{"select 1;", "-- old comment", "++ new comment", "context", "last", "LAST"}));
    const QStringList oldLines{"select 1;", "-- old comment", "context", "last"};
    QCOMPARE(applyHunksForward(oldLines, hunks), (QStringList{"select 1;", "++ new comment", "context", "LAST"}));
}

void TestDiffViewPatch::noNewlineMarkerStaysWithItsLine()
{
    const DiffViewPatch patch =
        parsePatchText("--- a/t\n+++ b/t\n@@ -1 +1 @@\n-a\n\\ No newline at end of file\n+a\n");
    QCOMPARE(patch.files.size(), 1);
    // The marker stays in the stored lines, where the raw view can show it, but the hunk below has
    // just two lines: there it becomes a flag on the line before it.
    QCOMPARE(patch.files[0].lines, (QStringList{"@@ -1 +1 @@", "-a", "\\ No newline at end of file", "+a"}));
    const QVector<DiffViewHunk> hunks = parseHunks(patch.files[0].lines);
    QCOMPARE(hunks[0].lines.size(), 2);
    QVERIFY(hunks[0].lines[0].noNewline);
    QVERIFY(!hunks[0].lines[1].noNewline);

    // The marker of the old side's last line comes before the new side's lines; "+++ b" after it
    // is still the added "++ b".
    const DiffViewPatch mid = parsePatchText("--- a/t\n+++ b/t\n@@ -1 +1,2 @@\n-a\n\\ No newline at end of file\n+a\n"
                                             "+++ b\n--- a/u\n+++ b/u\n@@ -1 +1 @@\n-u\n+U\n");
    // The marker counts for neither side. After "-a" and "+a" one new line is still due, so "+++
    // b" is taken as the second added line of the first file.
    QCOMPARE(rows(mid), (QStringList{"[M]  t    +2  -1", "[M]  u    +1  -1"}));
}

void TestDiffViewPatch::loadErrors()
{
    QTemporaryDir dir;
    QCOMPARE(loadPatch(dir.filePath("missing.diff")).error, DiffViewPatch::Error::Unreadable);
    QCOMPARE(loadPatch(dir.path()).error, DiffViewPatch::Error::Unreadable);
    // Opening a named pipe for reading blocks until a writer appears, and none does here. The pipe
    // has to be refused without waiting, or the test would hang.
    const QString fifo = dir.filePath("fifo.diff");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QCOMPARE(loadPatch(fifo).error, DiffViewPatch::Error::Unreadable);
    // A file that can be read but holds no patch has an error of its own, apart from the
    // unreadable cases above.
    QCOMPARE(loadPatch(file("empty.diff", "hello\n", dir)).error, DiffViewPatch::Error::NoFiles);
    const DiffViewPatch ok = loadPatch(file("ok.diff", "--- a\r\n+++ a\r\n@@ -1 +1 @@\r\n-x\r\n+y\r\n", dir));
    QCOMPARE(ok.error, DiffViewPatch::Error::None);
    // The line ends are normalised during loading, so no stored line keeps a trailing CR.
    QCOMPARE(ok.files[0].lines, (QStringList{"@@ -1 +1 @@", "-x", "+y"}));
}

QTEST_APPLESS_MAIN(TestDiffViewPatch)
#include "tst_diffviewpatch.moc"
