/*
 * Runs the patch export functions on small files and folders built on disk, then compares the
 * written patch text or the error message exactly. Each test takes its own case folder, writes the
 * left and right inputs there, calls exportFilePatch or exportFolderPatch, and reads the output
 * file back. Table-driven tests come in pairs, where the _data slot lists the rows and the slot of
 * the same name runs once for each. The later tests go past text comparison: they feed patches to
 * git and GNU patch, change the working folder, and offer inputs or output paths that the export
 * has to refuse.
 */
#include "core/patch/patchexport.h"
#include "core/patch/patchtext.h"
#include "tests/core/patchtestutil.h"
#include "tests/core/rawtree.h"
#include "core/datasource/filename.h"

#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace vexalo;
using namespace patchtest;

namespace {

// The range is half-open, so lines(1, 21) gives the twenty lines l1 to l20 and each text equals
// its one-based line number. The prefix also keeps replacements exact: "l5\n" does not match
// inside "l15\n".
QByteArray lines(int from, int to, const QByteArray& prefix = "l")
{
    QByteArray out;
    for (int i = from; i < to; ++i)
        out += prefix + QByteArray::number(i) + '\n';
    return out;
}

// /proc/self/mem is a regular file that opens but cannot be read from its start.
bool haveUnreadableFile()
{
    QFile f(QStringLiteral("/proc/self/mem"));
    // The file may be absent or closed to this process, as on a system without /proc; the caller
    // then skips its test instead of failing.
    if (!QFileInfo(f.fileName()).isFile() || !f.open(QIODevice::ReadOnly))
        return false;
    // readAll() returns only bytes, so a failed read looks like an empty file. The failure shows
    // in error(), which has to be checked after the read.
    f.readAll();
    return f.error() != QFileDevice::NoError;
}

} // namespace

// QtTest calls the private slots as tests, which is why newCase() stands outside that section. The
// case folders are shared by the whole object, but each test or row asks for a new one, so no row
// sees files left by another.
class TestPatchExport : public QObject {
    Q_OBJECT

    CaseFolders m_cases;

    // The folder has to start without files: writeFailures counts what is in it at the end, and
    // other tests check that an output file does not exist.
    QString newCase() { return m_cases.next(); }

private slots:
    // When initTestCase fails, QtTest runs none of the test functions, so a missing base folder
    // gives one clear failure instead of one in every test.
    void initTestCase() { QVERIFY(m_cases.isValid()); }

    // The start is zero-based and counts the lines before the range. A non-empty range prints
    // start + 1, so 6 and 7 give "7,7", and a count of one is left out, so 2 and 1 give "3". An
    // empty range has no first line and prints the start unchanged: 5 and 0 give "5,0".
    void hunkRange_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty at the top") << 0 << 0 << "0,0";
        QTest::newRow("empty after line 5") << 5 << 0 << "5,0";
        QTest::newRow("one line") << 2 << 1 << "3";
        QTest::newRow("several lines") << 6 << 7 << "7,7";
    }
    void hunkRange()
    {
        QFETCH(int, start);
        QFETCH(int, count);
        QFETCH(QString, text);
        QCOMPARE(formatHunkRange(start, count), text);
    }

    // One file pair; a null side is a missing file. The patch text, or the error when none is written.
    void filePair_data()
    {
        QTest::addColumn<QByteArray>("left");
        QTest::addColumn<QByteArray>("right");
        QTest::addColumn<QString>("expected");

        // Header for rows where both files exist. P is the file name that filePair() uses on both
        // sides, so the name is the same after a/ and b/.
        const QString head = QStringLiteral("diff --git a/P b/P\n--- a/P\n+++ b/P\n");
        QTest::newRow("new file") << QByteArray() << QByteArray("a\nb\nc\n")
                                  << "diff --git a/P b/P\nnew file mode 100644\n--- /dev/null\n+++ b/P\n@@ -0,0 +1,3 @@\n"
                                     "+a\n+b\n+c\n";
        QTest::newRow("deleted file") << QByteArray("a\nb\n") << QByteArray()
                                      << "diff --git a/P b/P\ndeleted file mode 100644\n--- a/P\n+++ /dev/null\n"
                                         "@@ -1,2 +0,0 @@\n-a\n-b\n";
        QByteArray twenty = lines(1, 21);
        QTest::newRow("one line changed at line 10")
            << twenty << QByteArray(twenty).replace("l10\n", "X\n")
            << head + "@@ -7,7 +7,7 @@\n l7\n l8\n l9\n-l10\n+X\n l11\n l12\n l13\n";
        QTest::newRow("six equal lines between changes share a hunk")
            << twenty << QByteArray(twenty).replace("l5\n", "X\n").replace("l12\n", "Y\n")
            << head + "@@ -2,14 +2,14 @@\n l2\n l3\n l4\n-l5\n+X\n l6\n l7\n l8\n l9\n l10\n l11\n-l12\n+Y\n l13\n l14\n l15\n";
        QTest::newRow("seven equal lines make two hunks")
            << twenty << QByteArray(twenty).replace("l5\n", "X\n").replace("l13\n", "Y\n")
            << head + "@@ -2,7 +2,7 @@\n l2\n l3\n l4\n-l5\n+X\n l6\n l7\n l8\n@@ -10,7 +10,7 @@\n l10\n l11\n l12\n"
                      "-l13\n+Y\n l14\n l15\n l16\n";
        // The text of the line is equal and only its line end differs, yet it must appear as
        // removed and added. The marker follows only the side that lacks the line end, here the
        // added one.
        QTest::newRow("final line end dropped")
            << QByteArray("x\n") << QByteArray("x") << head + "@@ -1 +1 @@\n-x\n+x\n\\ No newline at end of file\n";
        QTest::newRow("final line end added")
            << QByteArray("a\nx") << QByteArray("a\nx\n")
            << head + "@@ -1,2 +1,2 @@\n a\n-x\n\\ No newline at end of file\n+x\n";
        QTest::newRow("changed last line without final line end")
            << QByteArray("a\nb\n") << QByteArray("a\nc")
            << head + "@@ -1,2 +1,2 @@\n a\n-b\n+c\n\\ No newline at end of file\n";
        // The unfinished line c is the same on both sides, so it stays a context line and the
        // marker is written once for both.
        QTest::newRow("neither side ends with a line end")
            << QByteArray("a\nb\nc") << QByteArray("A\nb\nc")
            << head + "@@ -1,3 +1,3 @@\n-a\n+A\n b\n c\n\\ No newline at end of file\n";
        // Line b gains a line end when c follows it, so it is not a context line: it is removed
        // with the marker and added again without it. The marker after +c belongs to the right
        // file. Hence two lines on the left and three on the right.
        QTest::newRow("last line without line end gets lines after it")
            << QByteArray("a\nb") << QByteArray("a\nb\nc")
            << head + "@@ -1,2 +1,3 @@\n a\n-b\n\\ No newline at end of file\n+b\n+c\n\\ No newline at end of file\n";
        // QByteArray("") is empty but not null, so the file is created with no bytes, unlike the
        // missing left side. There are no lines to form a hunk, and the section has an index line
        // in place of the --- and +++ lines.
        QTest::newRow("empty new file") << QByteArray() << QByteArray("")
                                        << "diff --git a/P b/P\nnew file mode 100644\nindex 0000000..e69de29\n";
        QTest::newRow("empty file deleted") << QByteArray("") << QByteArray()
                                            << "diff --git a/P b/P\ndeleted file mode 100644\nindex e69de29..0000000\n";
        // The left file exists although it is empty, so the header keeps a/P instead of /dev/null.
        // Its range is still 0,0, because it has no lines.
        QTest::newRow("empty file filled") << QByteArray("") << QByteArray("\n") << head + "@@ -0,0 +1 @@\n+\n";
        QTest::newRow("same lines") << QByteArray("a\nb\n") << QByteArray("a\nb\n")
                                    << "两个文件内容相同，没有可导出的差异。";
        // The carriage return counts as part of the line's content. Lines that differ only there
        // are real changes and keep their \r in the patch.
        QTest::newRow("only carriage returns differ") << QByteArray("a\r\nb\r\n") << QByteArray("a\nb\n")
                                                      << head + "@@ -1,2 +1,2 @@\n-a\r\n-b\r\n+a\n+b\n";
        QTest::newRow("one line's carriage return added")
            << QByteArray("a\nb\nc\n") << QByteArray("a\nb\r\nc\n") << head + "@@ -1,3 +1,3 @@\n a\n-b\n+b\r\n c\n";
        QTest::newRow("CRLF on both sides") << QByteArray("a\r\nb\r\n") << QByteArray("a\r\nB\r\n")
                                            << head + "@@ -1,2 +1,2 @@\n a\r\n-b\r\n+B\r\n";
        QTest::newRow("same CRLF lines") << QByteArray("a\r\nb\r\n") << QByteArray("a\r\nb\r\n")
                                         << "两个文件内容相同，没有可导出的差异。";
        QTest::newRow("neither exists") << QByteArray() << QByteArray() << "左右文件都不存在。";

        // The explicit length is needed because a plain string constructor would stop at the zero
        // byte. The block between the markers holds the right file's content: the bytes 0, 2, 3
        // encode to AAID.
        QTest::newRow("binary changed")
            << QByteArray("\0\1", 2) << QByteArray("\0\2\3", 3)
            << head + "Binary files a/P and b/P differ\nvexalo-binary-base64\nAAID\nvexalo-binary-end\n";
        // A deleted binary file has no new content, so the section ends after the "Binary files"
        // line with no base64 block.
        QTest::newRow("binary deleted")
            << QByteArray("\0\1", 2) << QByteArray()
            << "diff --git a/P b/P\ndeleted file mode 100644\n--- a/P\n+++ /dev/null\nBinary files a/P and /dev/null "
               "differ\n";
        // One binary side is enough to make the whole section binary. The right file is plain text
        // here, but "hi\n" is still written as base64.
        QTest::newRow("binary replaced by text")
            << QByteArray("\0\1", 2) << QByteArray("hi\n")
            << head + "Binary files a/P and b/P differ\nvexalo-binary-base64\naGkK\nvexalo-binary-end\n";
        // The markers stay even with nothing between them, which sets an emptied binary file apart
        // from a deleted one.
        QTest::newRow("binary replaced by an empty file")
            << QByteArray("\0\1", 2) << QByteArray("")
            << head + "Binary files a/P and b/P differ\nvexalo-binary-base64\nvexalo-binary-end\n";
        QTest::newRow("same binary") << QByteArray("\0\1", 2) << QByteArray("\0\1", 2)
                                     << "两个文件内容相同，没有可导出的差异。";
        QTest::newRow("text that is not UTF-8 is binary")
            << QByteArray("\xc4\xe3\n") << QByteArray("\xba\xc3\n")
            << head + "Binary files a/P and b/P differ\nvexalo-binary-base64\nusMK\nvexalo-binary-end\n";
        // The byte e4 opens a three-byte sequence and only two of its bytes are present. Such a
        // tail must not be decoded with a replacement character, since the patch would then no
        // longer carry the file's bytes.
        QTest::newRow("text cut inside a UTF-8 sequence is binary")
            << QByteArray("a\n") << QByteArray("a\xe4\xb8")
            << head + "Binary files a/P and b/P differ\nvexalo-binary-base64\nYeS4\nvexalo-binary-end\n";
    }
    void filePair()
    {
        QFETCH(QByteArray, left);
        QFETCH(QByteArray, right);
        QFETCH(QString, expected);
        const QString dir = newCase();
        const QString l = dir + QStringLiteral("/left/P");
        const QString r = dir + QStringLiteral("/right/P");
        // Both folders are made even when a side is missing, so the row tests a missing file and
        // not a missing folder.
        QDir().mkpath(dir + "/left");
        QDir().mkpath(dir + "/right");
        // The test is isNull() and not isEmpty(): an empty side must still be written as a file of
        // zero bytes.
        if (!left.isNull())
            QVERIFY(writeFile(l, left));
        if (!right.isNull())
            QVERIFY(writeFile(r, right));
        const QString out = dir + QStringLiteral("/out.diff");
        QString error;
        const bool ok = exportFilePatch(l, r, out, &error);
        // The expected column serves two purposes: text starting with "diff --git" is the patch,
        // and anything else is the error message. For an error the export must also leave no
        // output file behind.
        if (expected.startsWith(QLatin1String("diff --git"))) {
            QVERIFY2(ok, qPrintable(error));
            QCOMPARE(QString::fromUtf8(readFile(out)), expected);
        } else {
            QVERIFY(!ok);
            QCOMPARE(error, expected);
            QVERIFY(!QFileInfo::exists(out));
        }
    }

    // Checks the line length and the round trip of a longer base64 block. 1000 bytes encode to
    // 1336 characters, which makes seventeen lines of 76 and a last one of 44.
    void base64Lines()
    {
        QByteArray data(1000, '\0');
        // The cast keeps the low eight bits, so i = 37 gives 259 and is stored as 3. As 7 is odd,
        // the sequence goes through all 256 byte values before it repeats.
        for (int i = 0; i < data.size(); ++i)
            data[i] = static_cast<char>(i * 7);
        FileSide left;
        FileSide right;
        right.exists = true;
        right.isBinary = true;
        right.content = data;
        const QStringList out =
            QString::fromUtf8(binaryFileSection(QStringLiteral("b"), left, right)).split(QLatin1Char('\n'));
        // indexOf() on a string list matches whole lines, so a marker with extra text on its line
        // would not be found and would give -1.
        const int begin = out.indexOf(QStringLiteral("vexalo-binary-base64"));
        const int end = out.indexOf(QStringLiteral("vexalo-binary-end"));
        QVERIFY(begin > 0 && end > begin);
        QByteArray joined;
        for (int i = begin + 1; i < end; ++i) {
            QVERIFY(out.at(i).size() <= 76);
            // Only the last line may be shorter; each line before it must be full.
            if (i + 1 < end)
                QCOMPARE(out.at(i).size(), 76);
            joined += out.at(i).toLatin1();
        }
        QCOMPARE(QByteArray::fromBase64(joined), data);
    }

    // The section takes its name from the right file and uses it after both a/ and b/, even when
    // the left file is called something else. With an empty right path the left file counts as
    // deleted and gives the name.
    void sectionName()
    {
        const QString dir = newCase();
        QVERIFY(writeFile(dir + "/a.txt", "1\n"));
        QVERIFY(writeFile(dir + "/b.txt", "2\n"));
        QString error;
        QVERIFY(exportFilePatch(dir + "/a.txt", QString(), dir + "/o1", &error));
        QVERIFY(readFile(dir + "/o1").startsWith("diff --git a/a.txt b/a.txt\ndeleted file mode"));
        QVERIFY(exportFilePatch(dir + "/a.txt", dir + "/b.txt", dir + "/o2", &error));
        QVERIFY(readFile(dir + "/o2").startsWith("diff --git a/b.txt b/b.txt\n--- a/b.txt\n"));
    }

    // The patch replaces its file whole or not at all, and a failed write is an error naming the path.
    void writeFailures()
    {
        const QString dir = newCase();
        QVERIFY(writeFile(dir + "/l", "a\n"));
        QVERIFY(writeFile(dir + "/r", "b\n"));
        QVERIFY(QDir().mkpath(dir + "/outdir"));
        QString error;
        // The target is an existing folder, so it cannot be replaced by a file. The next call
        // names a parent folder that does not exist, and the export must report that instead of
        // creating it.
        QVERIFY(!exportFilePatch(dir + "/l", dir + "/r", dir + "/outdir", &error));
        QCOMPARE(error, QStringLiteral("无法写入补丁文件：%1/outdir").arg(dir));
        QVERIFY(!exportFilePatch(dir + "/l", dir + "/r", dir + "/missing/out", &error));
        QCOMPARE(error, QStringLiteral("无法写入补丁文件：%1/missing/out").arg(dir));
        QVERIFY(!writeUtf8TextFile(dir + "/outdir", QStringLiteral("x"), &error));

        // Nothing to export leaves an older patch as it was.
        QVERIFY(writeFile(dir + "/old.diff", "older patch\n"));
        // Giving the same file as both sides is a simple way to have no difference. The export
        // must find this out before it touches the target.
        QVERIFY(!exportFilePatch(dir + "/l", dir + "/l", dir + "/old.diff", &error));
        QCOMPARE(readFile(dir + "/old.diff"), QByteArray("older patch\n"));
        QVERIFY(exportFilePatch(dir + "/l", dir + "/r", dir + "/old.diff", &error));
        QVERIFY(readFile(dir + "/old.diff").startsWith("diff --git a/r b/r\n"));
        // The three files are l, r and old.diff; outdir is a folder and is not counted. Hidden
        // entries are included so that a leftover whose name starts with a dot would be noticed.
        QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden).size(), 3);  // no temporary file left
    }

    void unreadableFiles()
    {
        if (!haveUnreadableFile())
            QSKIP("no unreadable regular file on this system");
        const QString dir = newCase();
        // The link gives the unreadable file a name inside the case folder, and the error must
        // show that name and not the link's target.
        QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), dir + "/mem"));
        QVERIFY(writeFile(dir + "/text", "a\n"));
        QString error;
        QVERIFY(!exportFilePatch(dir + "/mem", dir + "/text", dir + "/out", &error));
        QCOMPARE(error, QStringLiteral("无法读取文件：%1/mem").arg(dir));
        QVERIFY(!exportFilePatch(dir + "/text", dir + "/mem", dir + "/out", &error));
        QCOMPARE(error, QStringLiteral("无法读取文件：%1/mem").arg(dir));

        // In a folder pair it is listed as skipped on either side; it never becomes a new or deleted file.
        QVERIFY(writeFile(dir + "/L/x", "x\n"));
        // The file y is the one readable difference, so the folder export has something to write
        // and succeeds. The unreadable x has a partner on the left and z has none, which covers
        // both ways a skipped file could be mistaken for a deleted one.
        QVERIFY(writeFile(dir + "/L/y", "y\n"));
        QVERIFY(writeFile(dir + "/R/y", "Y\n"));
        QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), dir + "/R/x"));
        QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), dir + "/L/z"));
        QStringList skipped;
        QVERIFY(exportFolderPatch(dir + "/L", dir + "/R", {}, dir + "/out", &error, &skipped));
        QCOMPARE(skipped, (QStringList{QStringLiteral("x"), QStringLiteral("z")}));
        QCOMPARE(QString::fromUtf8(readFile(dir + "/out")),
                 QStringLiteral("diff --git a/y b/y\n--- a/y\n+++ b/y\n@@ -1 +1 @@\n-y\n+Y\n"));
    }

    // Covers a whole tree in one patch, then selections from it, then refused folders. The empty
    // selection list in the first call stands for everything, including hidden names.
    void folderPair()
    {
        const QString dir = newCase();
        const QString L = dir + "/L";
        const QString R = dir + "/R";
        QVERIFY(writeFile(L + "/same.txt", "s\n"));
        QVERIFY(writeFile(R + "/same.txt", "s\n"));
        QVERIFY(writeFile(L + "/gone/a.txt", "a\n"));
        QVERIFY(writeFile(L + "/gone/sub/b.txt", "b\n"));
        QVERIFY(writeFile(R + "/.hidden/cfg", "h\n"));
        QVERIFY(writeFile(L + "/.dot", "1\n"));
        QVERIFY(writeFile(R + "/.dot", "2\n"));
        QVERIFY(writeFile(R + "/Z.txt", "z\n"));
        QVERIFY(writeFile(R + "/empty", ""));
        QVERIFY(writeFile(L + "/s p", "1\n"));
        QVERIFY(writeFile(R + "/s p", "2\n"));
        QString error;
        QStringList skipped;
        QVERIFY(exportFolderPatch(L, R, {}, dir + "/all.diff", &error, &skipped));
        QVERIFY(skipped.isEmpty());
        // Sections are sorted by path with capitals before small letters, so Z.txt comes ahead of
        // empty. The identical same.txt gets no section. A name with a space is followed by a tab
        // on the --- and +++ lines, which shows where the name ends.
        QCOMPARE(QString::fromUtf8(readFile(dir + "/all.diff")),
                 QStringLiteral("diff --git a/.dot b/.dot\n--- a/.dot\n+++ b/.dot\n@@ -1 +1 @@\n-1\n+2\n"
                                "diff --git a/.hidden/cfg b/.hidden/cfg\nnew file mode 100644\n--- /dev/null\n+++ "
                                "b/.hidden/cfg\n@@ -0,0 +1 @@\n+h\n"
                                "diff --git a/Z.txt b/Z.txt\nnew file mode 100644\n--- /dev/null\n+++ b/Z.txt\n@@ -0,0 +1 "
                                "@@\n+z\n"
                                "diff --git a/empty b/empty\nnew file mode 100644\nindex 0000000..e69de29\n"
                                "diff --git a/gone/a.txt b/gone/a.txt\ndeleted file mode 100644\n--- a/gone/a.txt\n+++ "
                                "/dev/null\n@@ -1 +0,0 @@\n-a\n"
                                "diff --git a/gone/sub/b.txt b/gone/sub/b.txt\ndeleted file mode 100644\n--- "
                                "a/gone/sub/b.txt\n+++ /dev/null\n@@ -1 +0,0 @@\n-b\n"
                                "diff --git a/s p b/s p\n--- a/s p\t\n+++ b/s p\t\n@@ -1 +1 @@\n-1\n+2\n"));

        // A selected folder that exists on the left only, given with native and leading separators.
        QVERIFY(exportFolderPatch(L, R, {QStringLiteral("/gone/"), QStringLiteral("same.txt"), QStringLiteral("nowhere")},
                                  dir + "/sel.diff", &error, &skipped));
        const QString sel = QString::fromUtf8(readFile(dir + "/sel.diff"));
        // Both sections come from the folder gone. The unchanged same.txt and the name nowhere,
        // found on neither side, add nothing and do not make the export fail while another
        // selected entry has a difference.
        QCOMPARE(sel.count(QStringLiteral("diff --git")), 2);
        QVERIFY(sel.startsWith(QStringLiteral("diff --git a/gone/a.txt b/gone/a.txt\ndeleted file mode 100644\n")));
        QVERIFY(sel.contains(QStringLiteral("diff --git a/gone/sub/b.txt b/gone/sub/b.txt\n")));

        QVERIFY(!exportFolderPatch(L, R, {QStringLiteral("same.txt")}, dir + "/none.diff", &error, &skipped));
        QCOMPARE(error, QStringLiteral("选中的内容没有可导出的文本差异。"));
        QVERIFY(!QFileInfo::exists(dir + "/none.diff"));
        QVERIFY(!exportFolderPatch(L, R + "/same.txt", {}, dir + "/none.diff", &error, &skipped));
        QCOMPARE(error, QStringLiteral("左右两侧都必须是目录。"));
        // A caller that does not want the list of skipped files passes null for it.
        QVERIFY(!exportFolderPatch(dir + "/missing", R, {}, dir + "/none.diff", &error, nullptr));
        QCOMPARE(error, QStringLiteral("左右两侧都必须是目录。"));
    }

    // Patches of line-end changes do what git's do: git apply and GNU patch turn the left file
    // into the right one, byte for byte.
    void lineEndChangesApply_data()
    {
        QTest::addColumn<QByteArray>("left");
        QTest::addColumn<QByteArray>("right");
        QTest::newRow("CRLF to LF") << QByteArray("a\r\nb\r\nc\r\n") << QByteArray("a\nb\nc\n");
        QTest::newRow("LF to CRLF") << QByteArray("a\nb\nc\n") << QByteArray("a\r\nb\r\nc\r\n");
        // Only l20 gains a carriage return, so its neighbours are context lines with plain line
        // ends. The patch has to mix both kinds in one hunk.
        QTest::newRow("one line of many") << lines(0, 40) << QByteArray(lines(0, 40)).replace("l20\n", "l20\r\n");
        // The unchanged lines carry a carriage return as well. A tool matches context lines
        // against the file, so losing \r there would make the hunk fail or change the result.
        QTest::newRow("CRLF with a change") << QByteArray("a\r\nb\r\nc\r\n") << QByteArray("a\r\nB\r\nc\r\n");
        QTest::newRow("no final line end") << QByteArray("a\r\nb") << QByteArray("a\nb");
    }
    void lineEndChangesApply()
    {
        QFETCH(QByteArray, left);
        QFETCH(QByteArray, right);
        const QString dir = newCase();
        QVERIFY(writeFile(dir + "/L/P", left));
        QVERIFY(writeFile(dir + "/R/P", right));
        QString error;
        QVERIFY2(exportFilePatch(dir + "/L/P", dir + "/R/P", dir + "/out.diff", &error), qPrintable(error));
        // Both tools must drop the a/ and b/ prefix to find P: git apply does so by default, while
        // patch needs -p1. The --batch option stops patch from waiting for an answer.
        const struct {
            const char* program;
            QStringList args;
        } tools[] = {{"git", {QStringLiteral("apply"), QStringLiteral("--unsafe-paths"), dir + "/out.diff"}},
                     {"patch", {QStringLiteral("-p1"), QStringLiteral("--batch"), QStringLiteral("-i"), dir + "/out.diff"}}};
        for (const auto& tool : tools) {
            const QString work = dir + QStringLiteral("/") + QLatin1String(tool.program);
            // Each tool works on its own fresh copy of the left file, since the first one changes
            // the file it patches.
            QVERIFY(writeFile(work + "/P", left));
            QProcess p;
            p.setWorkingDirectory(work);
            p.start(QLatin1String(tool.program), tool.args);
            // This is also false when the program could not be started, so the test needs both git
            // and patch installed and fails without them.
            QVERIFY(p.waitForFinished(30000));
            QVERIFY2(p.exitCode() == 0, qPrintable(QString::fromLocal8Bit(p.readAllStandardError() + p.readAllStandardOutput())));
            // Exit code 0 only says that the hunks were applied. Comparing the bytes also catches
            // a tool that applied them but changed a line end.
            QCOMPARE(readFile(work + "/P"), right);
        }
    }

    // Folder paths relative to the working folder, in every spelling, find every difference.
    void relativeFolderPaths_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::newRow("bare names") << "L" << "R";
        QTest::newRow("dot slash") << "./L" << "./R";
        QTest::newRow("trailing slash") << "L/" << "./R/";
        // This spelling works only because the case folder is requested under the name "here".
        QTest::newRow("through a parent") << "../here/L" << "R";
    }
    void relativeFolderPaths()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        const QString dir = m_cases.next(QStringLiteral("here"));
        QVERIFY(writeFile(dir + "/L/a.txt", "1\n"));
        QVERIFY(writeFile(dir + "/R/a.txt", "2\n"));
        QVERIFY(writeFile(dir + "/L/sub/b.txt", "b\n"));
        QVERIFY(writeFile(dir + "/R/c.txt", "c\n"));
        // The working folder belongs to the whole process, so it must be put back for the tests
        // that follow.
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir));
        QString error;
        QStringList skipped;
        // The results are kept and checked later because QVERIFY returns from the function on
        // failure, which would skip restoring the working folder. The output paths are relative
        // too and land in the case folder.
        const bool ok = exportFolderPatch(left, right, {}, "out.diff", &error, &skipped);
        const bool selectedOk = exportFolderPatch(left, right, {QStringLiteral("sub")}, "sel.diff", &error, &skipped);
        QDir::setCurrent(previous);
        QVERIFY2(ok && selectedOk, qPrintable(error));
        QCOMPARE(QString::fromUtf8(readFile(dir + "/out.diff")),
                 QStringLiteral("diff --git a/a.txt b/a.txt\n--- a/a.txt\n+++ b/a.txt\n@@ -1 +1 @@\n-1\n+2\n"
                                "diff --git a/c.txt b/c.txt\nnew file mode 100644\n--- /dev/null\n+++ b/c.txt\n@@ -0,0 +1 @@\n+c\n"
                                "diff --git a/sub/b.txt b/sub/b.txt\ndeleted file mode 100644\n--- a/sub/b.txt\n+++ /dev/null\n"
                                "@@ -1 +0,0 @@\n-b\n"));
        QVERIFY(readFile(dir + "/sel.diff").startsWith("diff --git a/sub/b.txt b/sub/b.txt\ndeleted file mode"));
        QVERIFY(skipped.isEmpty());
    }

    // Inputs that are no regular files, too large to hold, or the patch's own target are refused
    // by name; in a folder pair they are listed as skipped. A missing input is a new or deleted file.
    void refusedInputs_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("onLeft");
        QTest::addColumn<QString>("error");
        // The placeholder is filled with the path of the refused file, so a row fails if the
        // message names the other input.
        const QString notRegular = QStringLiteral("不是普通文件：%1");
        const QString tooLarge = QStringLiteral("文件过大，无法生成补丁（上限 128 MiB）：%1");
        QTest::newRow("folder on the left") << "folder" << true << notRegular;
        QTest::newRow("folder on the right") << "folder" << false << notRegular;
        QTest::newRow("fifo") << "fifo" << false << notRegular;
        QTest::newRow("device") << "device" << true << notRegular;
        QTest::newRow("link to a folder") << "folder link" << false << notRegular;
        // One MiB above the limit in the message. The file is only resized and never filled, so on
        // a file system with sparse files it takes almost no space.
        QTest::newRow("sparse file of 129 MiB") << "large" << false << tooLarge;
        QTest::newRow("sparse file of 850 MB on the left") << "huge" << true << tooLarge;
    }
    void refusedInputs()
    {
        QFETCH(QString, kind);
        QFETCH(bool, onLeft);
        QFETCH(QString, error);
        const QString dir = newCase();
        QVERIFY(writeFile(dir + "/L/x", "x\n"));
        QVERIFY(writeFile(dir + "/R/x", "y\n"));
        const QString side = dir + (onLeft ? "/L" : "/R");
        QString odd = side + "/odd";
        if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(odd + "/inner"));
        } else if (kind == QLatin1String("fifo")) {
            // Opening a pipe for reading normally blocks until a writer appears, so the export has
            // to look at the file type first; otherwise this row would hang.
            QCOMPARE(::mkfifo(QFile::encodeName(odd).constData(), 0600), 0);
        } else if (kind == QLatin1String("device")) {
            // Making a device node needs special rights, so an existing one is used. It lies
            // outside the case folder, and the folder check below therefore leaves this row out.
            odd = QStringLiteral("/dev/null");
        } else if (kind == QLatin1String("folder link")) {
            QVERIFY(QFile::link(dir, odd));
        } else {
            QFile f(odd);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.resize(kind == QLatin1String("large") ? (qint64(129) << 20) : qint64(850000000)));
            f.close();
        }
        // The other side is an ordinary small file, so only the odd input can be the reason for a
        // refusal.
        const QString other = onLeft ? dir + "/R/x" : dir + "/L/x";
        QString message;
        QVERIFY(!exportFilePatch(onLeft ? odd : other, onLeft ? other : odd, dir + "/out", &message));
        QCOMPARE(message, error.arg(odd));
        QVERIFY(!QFileInfo::exists(dir + "/out"));

        // (A folder in a folder pair stands for the files under it.)
        if (odd.startsWith(side) && !kind.startsWith(QLatin1String("folder"))) {
            // Reached by the pipe and the two oversized files. A file pair fails on such an input,
            // but a folder pair goes on: odd is reported as skipped and the change in x is still
            // written.
            QStringList skipped;
            QVERIFY(exportFolderPatch(dir + "/L", dir + "/R", {QStringLiteral("odd"), QStringLiteral("x")}, dir + "/out",
                                      &message, &skipped));
            QCOMPARE(skipped, QStringList{QStringLiteral("odd")});
            QCOMPARE(QString::fromUtf8(readFile(dir + "/out")),
                     QStringLiteral("diff --git a/x b/x\n--- a/x\n+++ b/x\n@@ -1 +1 @@\n-x\n+y\n"));
        }
    }

    // Writing the patch over one of its inputs would destroy that file. The rows reach an input by
    // its own path, a path with "..", a hard link and a symbolic link, so comparing path strings
    // is not enough to recognise it.
    void outputNamingAnInput_data()
    {
        QTest::addColumn<QString>("output");
        QTest::newRow("the left file") << "L/x";
        QTest::newRow("the right file") << "R/x";
        QTest::newRow("another spelling") << "R/../L/x";
        QTest::newRow("a hard link to it") << "hard";
        QTest::newRow("a symbolic link to it") << "soft";
    }
    void outputNamingAnInput()
    {
        QFETCH(QString, output);
        const QString dir = newCase();
        QVERIFY(writeFile(dir + "/L/x", "x\n"));
        QVERIFY(writeFile(dir + "/R/x", "y\n"));
        // The hard link leads to the left file and the symbolic link to the right one, so both
        // inputs are covered. A hard link is an equal name for the same file, and no path
        // resolution can reveal it.
        QCOMPARE(::link(QFile::encodeName(dir + "/L/x").constData(), QFile::encodeName(dir + "/hard").constData()), 0);
        QVERIFY(QFile::link(dir + "/R/x", dir + "/soft"));
        QString error;
        QVERIFY(!exportFilePatch(dir + "/L/x", dir + "/R/x", dir + "/" + output, &error));
        // The message repeats the output path as the caller spelled it, so "R/../L/x" is not
        // shortened.
        QCOMPARE(error, QStringLiteral("补丁文件不能是输入文件：%1/%2").arg(dir, output));
        QCOMPARE(readFile(dir + "/L/x"), QByteArray("x\n"));
        QCOMPARE(readFile(dir + "/R/x"), QByteArray("y\n"));
        // A missing input is the other side's new or deleted file, as before.
        QVERIFY(exportFilePatch(dir + "/L/none", dir + "/R/x", dir + "/new.diff", &error));
        QVERIFY(readFile(dir + "/new.diff").contains("new file mode 100644\n"));
    }

    // A name with a line break would break the patch's lines: it is skipped, never written.
    void lineBreakNames()
    {
        const QString dir = newCase();
        QVERIFY(writeFile(dir + "/R/bad\nname", "x\n"));
        QVERIFY(writeFile(dir + "/R/good", "g\n"));
        // The left side has no files but must still exist, because a folder pair is refused unless
        // both sides are folders.
        QVERIFY(QDir().mkpath(dir + "/L"));
        QString error;
        QStringList skipped;
        QVERIFY(exportFolderPatch(dir + "/L", dir + "/R", {}, dir + "/out", &error, &skipped));
        QCOMPARE(skipped, QStringList{QStringLiteral("bad\nname")});
        QVERIFY(!readFile(dir + "/out").contains("bad"));
        // A single pair cannot skip its only file, so the same name is an error here. The message
        // gives the bare file name without its folder.
        QVERIFY(!exportFilePatch(dir + "/L/x", dir + "/R/bad\nname", dir + "/out2", &error));
        QCOMPARE(error, QStringLiteral("文件名含有换行符，无法写入补丁：bad\nname"));
    }

    // A file whose name is not UTF-8 cannot be named in the patch as itself: it is listed as
    // skipped, and never turns into a section for another name.
    void namesThatAreNotUtf8AreSkipped()
    {
        // The path is kept as bytes because the names below are not valid UTF-8 and must reach the
        // file system unchanged. It is decoded only for the calls that take a QString.
        const QByteArray dir = QFile::encodeName(newCase());
        QVERIFY(rawtree::put(dir + "/L", "n\xff", "left\n"));
        QVERIFY(rawtree::put(dir + "/R", "n\xff", "right\n"));
        // Here the folder's name is the invalid part. The file under it is reported by its whole
        // relative path, although its own name is plain.
        QVERIFY(rawtree::put(dir + "/L", "d\xfe/x", "gone\n"));
        QVERIFY(rawtree::put(dir + "/L", "ok.txt", "a\n"));
        QVERIFY(rawtree::put(dir + "/R", "ok.txt", "b\n"));
        const QString L = QFile::decodeName(dir + "/L");
        const QString R = QFile::decodeName(dir + "/R");
        QString error;
        QStringList skipped;
        QVERIFY(exportFolderPatch(L, R, {}, QFile::decodeName(dir + "/out"), &error, &skipped));
        QCOMPARE(skipped, (QStringList{decodeFileName(QByteArray("d\xfe/x")), decodeFileName(QByteArray("n\xff"))}));
        QCOMPARE(QString::fromUtf8(readFile(QFile::decodeName(dir + "/out"))),
                 QStringLiteral("diff --git a/ok.txt b/ok.txt\n--- a/ok.txt\n+++ b/ok.txt\n@@ -1 +1 @@\n-a\n+b\n"));
        // Emptied so that the check after the next call can only see entries reported by that
        // call.
        skipped.clear();
        // The selection holds nothing but the skipped file, so no section remains and the export
        // fails. The list is still filled in, which lets the caller say why.
        QVERIFY(!exportFolderPatch(L, R, {decodeFileName(QByteArray("n\xff"))}, QFile::decodeName(dir + "/out2"), &error,
                                   &skipped));
        QCOMPARE(skipped, QStringList{decodeFileName(QByteArray("n\xff"))});
        rawtree::emptyFolder(dir);
    }
};

// This main function creates no application object, so the tests cannot count on a running event
// loop; waiting for a process with waitForFinished() works without one. The moc output is included
// because the Q_OBJECT class is defined in a source file.
QTEST_APPLESS_MAIN(TestPatchExport)
#include "tst_patchexport.moc"
