/*
 * Checks applyPatch from the outside: a test builds a target folder, writes a patch file beside
 * it, runs the patch and compares the bytes on disk, the four counts and the messages. Most tests
 * go through apply(), which hides the patch file; those that need the return value, the error text
 * or their own patch path call applyPatch directly. Tables of rows drive the text, path,
 * existing-file and hunk-order tests. In the text table a null byte array means "no file" or
 * "unchanged", while an empty one is a real empty file, so the two must not be swapped.
 */
#include "core/patch/patchapplier.h"
#include "tests/core/patchtestutil.h"
#include "tests/boundedrun.h"

#include <QRandomGenerator>

#include <algorithm>

#include <QtTest>

#include <unistd.h>

using namespace vexalo;
using namespace patchtest;

namespace {

QByteArray numberedLines(int from, int to)
{
    QByteArray out;
    for (int i = from; i < to; ++i)
        out += "line " + QByteArray::number(i) + '\n';
    return out;
}

// A patch for "f" that changes "line 10" of numberedLines(0, 30).
const QByteArray kLine10Patch = "diff --git a/f b/f\n--- a/f\n+++ b/f\n@@ -8,7 +8,7 @@\n line 7\n line 8\n line 9\n"
                                "-line 10\n+LINE TEN\n line 11\n line 12\n line 13\n";

// Folds the report into one string in the order updated, added, deleted, failed, so "0 1 0 1" is
// one file added and one failure. A mismatch then shows all four numbers at once.
QString counts(const PatchApplyReport& r)
{
    return QStringLiteral("%1 %2 %3 %4").arg(r.updated).arg(r.added).arg(r.deleted).arg(r.failed);
}

} // namespace

// Qt Test runs the private slots as tests. A slot named X_data fills a table first, and X then
// runs once per row, reading the columns by name with QFETCH.
class TestPatchApplier : public QObject {
    Q_OBJECT

    CaseFolders m_cases;

    // Tests also put files in the parent of the returned folder (p.diff, outside, targetlink), so
    // that parent has to belong to the case too.
    QString newTarget() { return m_cases.next(QStringLiteral("target")); }

    // Returns the report whether or not applyPatch succeeded; a caller that cares passes ok.
    // QVERIFY cannot be used in here, because on failure it returns without a value.
    PatchApplyReport apply(const QString& target, const QByteArray& patch, bool* ok = nullptr, QString* error = nullptr)
    {
        // The patch lies beside the target and not in it, so it cannot be mistaken for something
        // the patch created. A second call for the same target overwrites it.
        const QString patchFile = QFileInfo(target).absolutePath() + QStringLiteral("/p.diff");
        writeFile(patchFile, patch);
        PatchApplyReport report;
        const bool result = applyPatch(patchFile, target, &report, error);
        if (ok)
            *ok = result;
        return report;
    }

private slots:
    // Qt Test calls this before the other tests and runs none of them if it fails.
    void initTestCase() { QVERIFY(m_cases.isValid()); }

    // One file "f" (absent when original is null) patched; expected null means left as it was.
    void textFile_data()
    {
        QTest::addColumn<QByteArray>("original");
        QTest::addColumn<QByteArray>("patch");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<QString>("counts");

        const QByteArray base = numberedLines(0, 30);
        QByteArray changed = base;
        changed.replace("line 10\n", "LINE TEN\n");
        QTest::newRow("in place") << base << kLine10Patch << changed << "1 0 0 0";

        // 150 extra lines in front put the context at index 157 while the header still says 7.
        // Together with the 201-line row this pins the reach of the search: 150 lines off is
        // found, 201 is not.
        QByteArray moved150 = numberedLines(1000, 1150) + base;
        QByteArray moved150Changed = numberedLines(1000, 1150) + changed;
        QTest::newRow("context moved 150 lines down") << moved150 << kLine10Patch << moved150Changed << "1 0 0 0";
        QByteArray moved201 = numberedLines(1000, 1201) + base;
        QTest::newRow("context moved 201 lines fails") << moved201 << kLine10Patch << QByteArray() << "0 0 0 1";

        // "--- comment" removes the line "-- comment" and "+++ x" adds "++ x". Only the counts in
        // the hunk header tell them from file headers, so a parser that goes by the prefix alone
        // would split the hunk here.
        QTest::newRow("header lookalikes as hunk lines")
            << QByteArray("-- comment\nkeep\n")
            << QByteArray("--- a/f\n+++ b/f\n@@ -1,2 +1,2 @@\n--- comment\n+++ x\n keep\n")
            << QByteArray("++ x\nkeep\n") << "1 0 0 0";
        // The patch has bare LF, so matching has to ignore the CR, and the added "B" has to take
        // on the file's line end.
        QTest::newRow("CRLF target keeps CRLF") << QByteArray("a\r\nb\r\nc\r\n")
                                                << QByteArray("--- a/f\n+++ b/f\n@@ -1,3 +1,3 @@\n a\n-b\n+B\n c\n")
                                                << QByteArray("a\r\nB\r\nc\r\n") << "1 0 0 0";
        // The added "C" gets CRLF from the "c" it replaces, while its neighbours "b" and "d" keep
        // LF. Picking one line end for the whole file would fail this row.
        QTest::newRow("mixed line ends stay as they were")
            << QByteArray("a\r\nb\nc\r\nd\n")
            << QByteArray("--- a/f\n+++ b/f\n@@ -2,3 +2,3 @@\n b\n-c\n+C\n d\n")
            << QByteArray("a\r\nb\nC\r\nd\n") << "1 0 0 0";
        // A CR with no LF after it is content and not half of a line end, so it has to survive a
        // change made elsewhere in the file.
        QTest::newRow("lone CR at the end of an untouched last line stays")
            << QByteArray("a\nb\nx\r")
            << QByteArray("--- a/f\n+++ b/f\n@@ -1 +1 @@\n-a\n+A\n")
            << QByteArray("A\nb\nx\r") << "1 0 0 0";
        // The marker takes away the whole line end: the result stops at "c", with neither the LF
        // nor the CR that the file's style would suggest.
        QTest::newRow("CRLF target, new last line without newline gets no CR")
            << QByteArray("a\r\nb\r\n")
            << QByteArray("--- a/f\n+++ b/f\n@@ -1,2 +1,2 @@\n a\n-b\n+c\n\\ No newline at end of file\n")
            << QByteArray("a\r\nc") << "1 0 0 0";
        // Null original, so the test creates no file, and the result counts as added instead of
        // updated.
        QTest::newRow("new file gets LF") << QByteArray() << QByteArray("--- /dev/null\n+++ b/f\n@@ -0,0 +1,2 @@\n+a\n+b\n")
                                          << QByteArray("a\nb\n") << "0 1 0 0";
        QTest::newRow("marker on the last added line")
            << QByteArray("a\nb\n") << QByteArray("--- a/f\n+++ b/f\n@@ -1,2 +1,2 @@\n a\n-b\n+c\n\\ No newline at end of file\n")
            << QByteArray("a\nc") << "1 0 0 0";
        // Here the marker belongs to the old side alone. Old and new text are both "b", and the
        // change is just the final LF that the new side gains.
        QTest::newRow("marker on the last removed line")
            << QByteArray("a\nb") << QByteArray("--- a/f\n+++ b/f\n@@ -1,2 +1,2 @@\n a\n-b\n\\ No newline at end of file\n+b\n")
            << QByteArray("a\nb\n") << "1 0 0 0";
        // The hunk ends far above the last line, so the missing newline after "f" must not be
        // repaired on the way.
        QTest::newRow("untouched last lines keep their own final line end")
            << QByteArray("a\nb\nc\nd\ne\nf") << QByteArray("--- a/f\n+++ b/f\n@@ -1 +1 @@\n-a\n+A\n")
            << QByteArray("A\nb\nc\nd\ne\nf") << "1 0 0 0";
        // A count left out of a hunk header means 1, so "-3 +3" covers one line on either side.
        QTest::newRow("header without counts") << QByteArray("1\n2\n3\n4\n")
                                               << QByteArray("--- a/f\n+++ b/f\n@@ -3 +3 @@\n-3\n+three\n")
                                               << QByteArray("1\n2\nthree\n4\n") << "1 0 0 0";
        QTest::newRow("several hunks, last applied first")
            << numberedLines(0, 30)
            << QByteArray("--- a/f\n+++ b/f\n@@ -2 +2,2 @@\n-line 1\n+one\n+uno\n@@ -20 +21 @@\n-line 19\n+nineteen\n")
            << numberedLines(0, 30).replace("line 1\n", "one\nuno\n").replace("line 19\n", "nineteen\n")
            << "1 0 0 0";
        // The second hunk would match by itself. A file is patched completely or not at all, so
        // one bad hunk discards the good one as well.
        QTest::newRow("a failing hunk leaves the file as it was")
            << numberedLines(0, 30)
            << QByteArray("--- a/f\n+++ b/f\n@@ -2 +2 @@\n-no such line\n+x\n@@ -20 +20 @@\n-line 19\n+nineteen\n")
            << QByteArray() << "0 0 0 1";
        // A hunk with fewer lines than its header counts (a patch cut short) is not applied in part.
        QTest::newRow("hunk cut short at the end of the patch")
            << QByteArray("1\n2\n3\n4\n5\n") << QByteArray("--- a/f\n+++ b/f\n@@ -1,5 +1,5 @@\n 1\n-2\n-3\n-4\n+two\n")
            << QByteArray() << "0 0 0 1";
        // The header promises three old lines but only two come before the next "diff --git".
        // Section f fails, yet g is still added: a broken section does not stop those after it.
        QTest::newRow("hunk cut short by the next section")
            << QByteArray("1\n2\n3\n")
            << QByteArray("diff --git a/f b/f\n--- a/f\n+++ b/f\n@@ -1,3 +1,3 @@\n 1\n-2\ndiff --git a/g b/g\n--- /dev/null\n+++ "
                          "b/g\n@@ -0,0 +1 @@\n+g\n")
            << QByteArray() << "0 1 0 1";
        // 2147483647 is the largest 32-bit signed int, so adding a count or a search offset to it
        // would overflow. The only line "a" is far out of the search's reach, hence a plain
        // failure.
        QTest::newRow("hunk far beyond the end of the file")
            << QByteArray("a\n") << QByteArray("--- a/f\n+++ b/f\n@@ -2147483647,1 +2147483647,1 @@\n-a\n+b\n")
            << QByteArray() << "0 0 0 1";
        // A base64 block that is cut off or damaged is not written.
        QTest::newRow("binary block cut off")
            << QByteArray() << QByteArray("diff --git a/f b/f\nnew file mode 100644\n--- /dev/null\n+++ b/f\nvexalo-binary-base64\nAAEC\n")
            << QByteArray() << "0 0 0 1";
        // "!" is not in the base64 alphabet. A decoder that skips such characters would read
        // "AAE", which is the bytes 0 and 1 already in the file, so the damage would show up only
        // in the counts.
        QTest::newRow("binary block that is not base64")
            << QByteArray("\0\1", 2) << QByteArray("--- a/f\n+++ b/f\nvexalo-binary-base64\nAA!E\nvexalo-binary-end\n")
            << QByteArray() << "0 0 0 1";
        // The second section removes "b", which exists only once the first has been applied, so
        // sections must see each other's results. The count is per section: 2 updates for one
        // file.
        QTest::newRow("two sections for one path")
            << QByteArray("a\n")
            << QByteArray("diff --git a/f b/f\n--- a/f\n+++ b/f\n@@ -1 +1 @@\n-a\n+b\ndiff --git a/f b/f\n--- a/f\n+++ "
                          "b/f\n@@ -1 +1 @@\n-b\n+c\n")
            << QByteArray("c\n") << "2 0 0 0";
        // QByteArray("") is empty but not null, so the file is created with no bytes. "-0,0"
        // inserts into it, and it counts as updated because the old name is not /dev/null.
        QTest::newRow("empty target") << QByteArray("")
                                      << QByteArray("--- a/f\n+++ b/f\n@@ -0,0 +1 @@\n+x\n\\ No newline at end of file\n")
                                      << QByteArray("x") << "1 0 0 0";
        // The wanted end state is already there, so this is neither a deletion nor a failure, and
        // no message is expected.
        QTest::newRow("deleting a missing file counts nothing")
            << QByteArray() << QByteArray("--- a/f\n+++ /dev/null\n@@ -1 +0,0 @@\n-a\n") << QByteArray() << "0 0 0 0";
        // The explicit length 4 keeps the bytes after the NUL; without it the literal would end at
        // "a" and the row would test ordinary text.
        QTest::newRow("binary target is refused") << QByteArray("a\0b\n", 4)
                                                  << QByteArray("--- a/f\n+++ b/f\n@@ -1 +1 @@\n-a\n+b\n") << QByteArray()
                                                  << "0 0 0 1";
        // 0xC4 announces a two-byte character, but 0xE3 cannot continue it. The file is refused
        // although the hunk touches only the plain "b", since decoding and writing back the first
        // line would damage it.
        QTest::newRow("target that is not UTF-8 is refused")
            << QByteArray("\xc4\xe3\xba\xc3\nb\n") << QByteArray("--- a/f\n+++ b/f\n@@ -2 +2 @@\n-b\n+c\n") << QByteArray()
            << "0 0 0 1";
        // The hunk leaves the marked first line alone, so the three bytes must come back
        // unchanged. A hex escape swallows any hex digits after it: the "x" behind \xbf works, an
        // "a" there would not.
        QTest::newRow("byte-order mark is kept")
            << QByteArray("\xef\xbb\xbfx\ny\n") << QByteArray("--- a/f\n+++ b/f\n@@ -2 +2 @@\n-y\n+z\n")
            << QByteArray("\xef\xbb\xbfx\nz\n") << "1 0 0 0";
    }
    // Rows that expect a failure still need ok to be true, because a file that cannot be patched
    // is recorded in the report and does not make the run itself fail.
    void textFile()
    {
        QFETCH(QByteArray, original);
        QFETCH(QByteArray, patch);
        QFETCH(QByteArray, expected);
        QFETCH(QString, counts);
        const QString target = newTarget();
        const QString file = target + QStringLiteral("/f");
        if (!original.isNull())
            QVERIFY(writeFile(file, original));
        bool ok = false;
        const PatchApplyReport report = apply(target, patch, &ok);
        QVERIFY(ok);
        // The fetched column hides the helper of the same name, so the helper needs the "::".
        QCOMPARE(::counts(report), counts);
        // Each failure has to bring exactly one message.
        QCOMPARE(report.messages.size(), report.failed);
        // With a null expected value the file must be as before: still absent if it never existed,
        // otherwise byte for byte the same.
        if (expected.isNull()) {
            QCOMPARE(QFileInfo::exists(file), !original.isNull());
            if (!original.isNull())
                QCOMPARE(readFile(file), original);
        } else {
            QCOMPARE(readFile(file), expected);
        }
    }

    // The offset search tries +n before -n: with the context both 3 lines below and 3 above the
    // expected place (index 7), the place below wins.
    void offsetBelowWins()
    {
        const QString target = newTarget();
        const QByteArray block = "c1\nold\nc2\n";
        // The blocks start at index 4 and index 10, and the header's 8 means index 7, so both are
        // exactly 3 away. Adding or removing a filler line breaks the tie and the test no longer
        // proves the order.
        const QByteArray content = "x0\nx1\nx2\nx3\n" + block + "w\nw\nw\n" + block;
        QVERIFY(writeFile(target + "/f", content));
        const PatchApplyReport report = apply(target, "--- a/f\n+++ b/f\n@@ -8,3 +8,3 @@\n c1\n-old\n+new\n c2\n");
        QCOMPARE(counts(report), QStringLiteral("1 0 0 0"));
        QCOMPARE(readFile(target + "/f"), "x0\nx1\nx2\nx3\n" + block + "w\nw\nw\nc1\nnew\nc2\n");
    }

    // Paths that would lead out of the target are refused; nothing outside is touched.
    void unsafePaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("setup");  // "dirlink": target/l -> outside; "filelink": target/l -> outside/v
        QTest::newRow("parent") << "../x" << "";
        QTest::newRow("absolute") << "/etc/x" << "";
        QTest::newRow("drive name") << "C:/x" << "";
        // "a/.." leads back to the target and the second ".." leaves it, so the path has to be
        // judged as a whole and not by how it begins.
        QTest::newRow("climbing back out") << "a/../../x" << "";
        QTest::newRow("the folder itself") << "." << "";
        QTest::newRow("line break") << "a\rb" << "";
        QTest::newRow("link parent") << "l/x" << "dirlink";
        // "l/new" does not exist yet, so it cannot be resolved itself; the link shows only when
        // the nearest existing parent, "l", is looked at.
        QTest::newRow("link parent, deeper") << "l/new/x" << "dirlink";
        QTest::newRow("link target") << "l" << "filelink";
        // target/l -> outside/missing, which does not exist. QFileInfo::exists follows links and
        // reports such a link as absent, so creating "l" could otherwise write through it.
        QTest::newRow("dangling link target") << "l" << "danglinglink";
    }
    void unsafePaths()
    {
        QFETCH(QString, path);
        QFETCH(QString, setup);
        const QString target = newTarget();
        const QString outside = QFileInfo(target).absolutePath() + QStringLiteral("/outside");
        QVERIFY(QDir().mkpath(outside));
        // "a\n" is just what the patches below expect to find. Through "filelink" they would
        // match, so a failure there comes from the path check and not from differing text.
        QVERIFY(writeFile(outside + "/v", "a\n"));
        if (setup == QLatin1String("dirlink"))
            QVERIFY(QFile::link(outside, target + "/l"));
        else if (setup == QLatin1String("filelink"))
            QVERIFY(QFile::link(outside + "/v", target + "/l"));
        else if (setup == QLatin1String("danglinglink"))
            QVERIFY(QFile::link(outside + "/missing", target + "/l"));
        const QMap<QString, QByteArray> before = snapshot(outside);

        const QByteArray p = path.toUtf8();
        // Change, create, delete and binary replace: every kind of section must refuse the path,
        // with the same message.
        const QList<QByteArray> patches{"--- a/" + p + "\n+++ b/" + p + "\n@@ -1 +1 @@\n-a\n+b\n", "--- /dev/null\n+++ b/" + p + "\n@@ -0,0 +1 @@\n+b\n",
              "--- a/" + p + "\n+++ /dev/null\n@@ -1 +0,0 @@\n-a\n",
              "--- a/" + p + "\n+++ b/" + p + "\nvexalo-binary-base64\nAA==\nvexalo-binary-end\n"};
        for (const QByteArray& patch : patches) {
            const PatchApplyReport report = apply(target, patch);
            QCOMPARE(counts(report), QStringLiteral("0 0 0 1"));
            QCOMPARE(report.messages, QStringList{QStringLiteral("跳过非法路径：") + path});
        }
        // Compared after all four patches, so damage done by any of them shows.
        QCOMPARE(snapshot(outside), before);
        QVERIFY(!QFileInfo::exists(outside + "/missing"));
        // "../x" and "a/../../x" both end up here, beside the "outside" folder and so not covered
        // by its snapshot.
        QVERIFY(!QFileInfo::exists(QFileInfo(target).absolutePath() + "/x"));
    }

    // Links that stay inside the target, and a target that is itself a link, are fine.
    void linksInside()
    {
        const QString real = newTarget();
        QVERIFY(writeFile(real + "/sub/f", "a\n"));
        QVERIFY(QFile::link(real + "/sub", real + "/inner"));
        // Resolving "inner/f" gives a path below the real folder and not below "targetlink", so
        // the target has to be resolved too before the two are compared.
        const QString viaLink = QFileInfo(real).absolutePath() + QStringLiteral("/targetlink");
        QVERIFY(QFile::link(real, viaLink));
        const PatchApplyReport report = apply(viaLink, "--- a/inner/f\n+++ b/inner/f\n@@ -1 +1 @@\n-a\n+b\n");
        QCOMPARE(counts(report), QStringLiteral("1 0 0 0"));
        QCOMPARE(readFile(real + "/sub/f"), QByteArray("b\n"));
        // The new text went into sub/f through the link; the link itself must not be replaced by a
        // plain folder.
        QVERIFY(QFileInfo(real + "/inner").isSymLink());
    }

    // A new-file section over an existing file, and deletions that check what they delete.
    void existingFiles_data()
    {
        QTest::addColumn<QByteArray>("original");
        QTest::addColumn<QByteArray>("patch");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<QString>("counts");
        QTest::addColumn<QString>("message");

        const QByteArray newText = "--- /dev/null\n+++ b/f\n@@ -0,0 +1,2 @@\n+a\n+b\n";
        // The file already holds the result, so there is nothing to do: no count, no message.
        QTest::newRow("new text over the same text") << QByteArray("a\nb\n") << newText << true << "0 0 0 0" << "";
        // Line ends do not count as a difference here, and the file keeps its CRLF.
        QTest::newRow("new text over the same text with CRLF") << QByteArray("a\r\nb\r\n") << newText << true << "0 0 0 0"
                                                               << "";
        QTest::newRow("new text over other text") << QByteArray("a\nc\n") << newText << true << "0 0 0 1"
                                                  << "目标文件已存在，未覆盖：f";
        QTest::newRow("new text over a binary file") << QByteArray("\0\0", 2) << newText << true << "0 0 0 1"
                                                     << "目标是二进制文件，已跳过：f";
        // A section without hunks: the new file is empty, so only an existing empty file counts as
        // the same.
        const QByteArray newEmpty = "diff --git a/f b/f\nnew file mode 100644\n--- /dev/null\n+++ b/f\n";
        QTest::newRow("new empty over empty") << QByteArray("") << newEmpty << true << "0 0 0 0" << "";
        QTest::newRow("new empty over text") << QByteArray("x\n") << newEmpty << true << "0 0 0 1"
                                             << "目标文件已存在，未覆盖：f";
        // "AAE=" decodes to the two bytes 0 and 1. The first row below has the same bytes; the
        // second differs in the last one and must not be overwritten.
        const QByteArray newBinary = "--- /dev/null\n+++ b/f\nvexalo-binary-base64\nAAE=\nvexalo-binary-end\n";
        QTest::newRow("new binary over the same bytes") << QByteArray("\0\1", 2) << newBinary << true << "0 0 0 0" << "";
        QTest::newRow("new binary over other bytes") << QByteArray("\0\2", 2) << newBinary << true << "0 0 0 1"
                                                     << "目标文件已存在，未覆盖：f";

        // A deletion lists the whole old text, so it can be compared with the file first. Any
        // difference apart from CRLF keeps the file and reports a failure.
        const QByteArray deleteText = "--- a/f\n+++ /dev/null\n@@ -1,2 +0,0 @@\n-a\n-b\n";
        QTest::newRow("delete matching text") << QByteArray("a\nb\n") << deleteText << false << "0 0 1 0" << "";
        QTest::newRow("delete matching CRLF text") << QByteArray("a\r\nb\r\n") << deleteText << false << "0 0 1 0" << "";
        QTest::newRow("delete changed text") << QByteArray("a\nB\n") << deleteText << true << "0 0 0 1"
                                             << "文件内容与补丁不符，未删除：f";
        // The two removed lines do match the start of the file. Checking only that the hunk fits
        // would delete the unseen "c" as well.
        QTest::newRow("delete text that grew") << QByteArray("a\nb\nc\n") << deleteText << true << "0 0 0 1"
                                               << "文件内容与补丁不符，未删除：f";
        // Without a marker the patch says that "b" ended in a newline, and here it does not.
        QTest::newRow("delete text whose final line end changed") << QByteArray("a\nb") << deleteText << true << "0 0 0 1"
                                                                  << "文件内容与补丁不符，未删除：f";
        const QByteArray deleteEmpty = "diff --git a/f b/f\ndeleted file mode 100644\n--- a/f\n+++ /dev/null\n";
        QTest::newRow("delete empty file") << QByteArray("") << deleteEmpty << false << "0 0 1 0" << "";
        QTest::newRow("delete empty, file has text") << QByteArray("x\n") << deleteEmpty << true << "0 0 0 1"
                                                     << "文件内容与补丁不符，未删除：f";
        // This form carries no old bytes, so there is nothing to compare and the deletion goes
        // ahead for a binary file.
        const QByteArray deleteBinary = "diff --git a/f b/f\ndeleted file mode 100644\n--- a/f\n+++ /dev/null\nBinary "
                                        "files a/f and /dev/null differ\n";
        QTest::newRow("delete binary file") << QByteArray("\0\1", 2) << deleteBinary << false << "0 0 1 0" << "";
        // There is no NUL byte in this file; being invalid UTF-8 is enough for it to be treated as
        // binary.
        QTest::newRow("delete binary, file is not UTF-8") << QByteArray("\xc4\xe3\n") << deleteBinary << false
                                                          << "0 0 1 0" << "";
    }
    void existingFiles()
    {
        QFETCH(QByteArray, original);
        QFETCH(QByteArray, patch);
        QFETCH(bool, kept);
        QFETCH(QString, counts);
        QFETCH(QString, message);
        const QString target = newTarget();
        QVERIFY(writeFile(target + "/f", original));
        const PatchApplyReport report = apply(target, patch);
        QCOMPARE(::counts(report), counts);
        // An empty message column stands for an empty list, not for a list holding one empty
        // string.
        QCOMPARE(report.messages, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(QFileInfo::exists(target + "/f"), kept);
        if (kept)
            QCOMPARE(readFile(target + "/f"), original);
    }

    // Errors that stop the whole run: applyPatch returns false and explains itself through error,
    // while the report stays at zero and the target stays empty.
    void wholePatchErrors()
    {
        const QString target = newTarget();
        const QString patchFile = QFileInfo(target).absolutePath() + QStringLiteral("/p.diff");
        QVERIFY(writeFile(patchFile, kLine10Patch));
        PatchApplyReport report;
        QString error;
        QVERIFY(!applyPatch(patchFile, target + QStringLiteral("/missing"), &report, &error));
        QCOMPARE(error, QStringLiteral("目标目录不存在：%1/missing").arg(target));
        // The target exists but is a file, which gives the same error as a missing folder.
        QVERIFY(!applyPatch(patchFile, patchFile, &report, &error));
        QCOMPARE(error, QStringLiteral("目标目录不存在：%1").arg(patchFile));
        QVERIFY(!applyPatch(target + QStringLiteral("/nopatch"), target, &report, &error));
        QCOMPARE(error, QStringLiteral("补丁文件为空或无法读取。"));
        QVERIFY(writeFile(patchFile, ""));
        QVERIFY(!applyPatch(patchFile, target, &report, &error));
        QCOMPARE(error, QStringLiteral("补丁文件为空或无法读取。"));
        // The second line looks like a removal, but without file and hunk headers there is nothing
        // to apply.
        QVERIFY(writeFile(patchFile, "just some text\n-with lines\n"));
        QVERIFY(!applyPatch(patchFile, target, &report, &error));
        QCOMPARE(error, QStringLiteral("没有解析到可套用的补丁内容。"));
        // The same report went through all the failed calls above, so none of them may have
        // counted anything.
        QCOMPARE(counts(report), QStringLiteral("0 0 0 0"));
        QVERIFY(QDir(target).isEmpty());

        // A patch that applies nowhere is still a run: true, with the failure in the report.
        QVERIFY(writeFile(patchFile, kLine10Patch));
        // The target is still empty here, so a missing "f" is reported as a context that does not
        // match.
        QVERIFY(applyPatch(patchFile, target, &report, &error));
        QCOMPARE(counts(report), QStringLiteral("0 0 0 1"));
        QCOMPARE(report.messages, QStringList{QStringLiteral("上下文不匹配，套用失败：f")});
        QCOMPARE(report.summaryText(), QStringLiteral("已更新: 0    新增: 0    删除: 0    失败: 1"));
        // No report and no error pointer: nothing to count, still applied.
        QVERIFY(writeFile(patchFile, "--- /dev/null\n+++ b/n\n@@ -0,0 +1 @@\n+x\n"));
        QVERIFY(applyPatch(patchFile, target, nullptr, nullptr));
        QCOMPARE(readFile(target + "/n"), QByteArray("x\n"));
    }

    // Write failures are reported, and leave what was there.
    void writeFailures()
    {
        const QString target = newTarget();
        QVERIFY(writeFile(target + "/plain", "not a folder\n"));
        QVERIFY(QDir().mkpath(target + "/dir"));
        // "plain" is a file, so no folder can be made for plain/x, and "dir" is a folder, so it
        // cannot be replaced by a file. Both messages must appear in patch order: the first
        // failure does not end the run.
        const PatchApplyReport report =
            apply(target, "--- /dev/null\n+++ b/plain/x\n@@ -0,0 +1 @@\n+x\n"
                          "--- a/dir\n+++ b/dir\nvexalo-binary-base64\nAA==\nvexalo-binary-end\n");
        QCOMPARE(counts(report), QStringLiteral("0 0 0 2"));
        QCOMPARE(report.messages, (QStringList{QStringLiteral("写入失败：plain/x"), QStringLiteral("写入失败：dir")}));
        QCOMPARE(readFile(target + "/plain"), QByteArray("not a folder\n"));
        QVERIFY(QFileInfo(target + "/dir").isDir());
    }

    // Hunks in any order land where their headers say, as they would in order: each one replaces
    // a line by two, so a hunk placed after the ones above it were applied would be off by the
    // lines they added. Big enough that placing them at a cost of hunks times lines would not end.
    void hunksInAnyOrder_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<int>("lineCount");
        QTest::addColumn<int>("hunkCount");
        QTest::newRow("in order") << "in order" << 400000 << 4000;
        QTest::newRow("reversed") << "reversed" << 400000 << 4000;
        QTest::newRow("shuffled") << "shuffled" << 400000 << 4000;
        QTest::newRow("two halves swapped") << "halves" << 400000 << 4000;
        QTest::newRow("reversed, hunks 7 lines apart") << "reversed" << 28000 << 4000;
    }
    void hunksInAnyOrder()
    {
        QFETCH(QString, order);
        QFETCH(int, lineCount);
        QFETCH(int, hunkCount);
        const QString target = newTarget();
        // With 400000 lines and 4000 hunks the step is 100, and the changed lines are 50, 150, 250
        // and so on. The loops below must agree on this formula.
        const int step = lineCount / hunkCount;
        QByteArray original;
        QByteArray expected;
        QVector<QByteArray> hunks;
        for (int i = 0; i < lineCount; ++i) {
            const QByteArray line = "line " + QByteArray::number(i) + '\n';
            original += line;
            const int k = i / step;
            // The bound on k matters when the line count is not a multiple of the hunk count: the
            // leftover lines then have no hunk and must be expected unchanged.
            if (i % step == step / 2 && k < hunkCount)
                expected += "LINE " + QByteArray::number(i) + " a\nLINE " + QByteArray::number(i) + " b\n";
            else
                expected += line;
        }
        for (int k = 0; k < hunkCount; ++k) {
            const int changed = k * step + step / 2;
            const int from = std::max(0, changed - 3);
            const int to = std::min(lineCount, changed + 4);
            // The k hunks above add one line each, so the new start is k further down. For k = 2
            // and step 100 the changed line is 250, from is 247 and the header reads "@@ -248,7
            // +250,8 @@".
            QByteArray h = "@@ -" + QByteArray::number(from + 1) + ',' + QByteArray::number(to - from) + " +"
                + QByteArray::number(from + 1 + k) + ',' + QByteArray::number(to - from + 1) + " @@\n";
            for (int i = from; i < to; ++i) {
                const QByteArray n = QByteArray::number(i);
                if (i == changed)
                    h += "-line " + n + "\n+LINE " + n + " a\n+LINE " + n + " b\n";
                else
                    h += " line " + n + '\n';
            }
            hunks.append(h);
        }
        if (order == QLatin1String("reversed")) {
            std::reverse(hunks.begin(), hunks.end());
        } else if (order == QLatin1String("shuffled")) {
            // The fixed seed gives the same order on each run with a given standard library, so a
            // failure can be repeated.
            QRandomGenerator rng(99);
            std::shuffle(hunks.begin(), hunks.end(), rng);
        } else if (order == QLatin1String("halves")) {
            // The hunks for the lower half of the file come first, then those for the upper half,
            // each half still in order.
            std::rotate(hunks.begin(), hunks.begin() + hunks.size() / 2, hunks.end());
        }
        // One header for all hunks makes them a single section, so the whole patch counts as one
        // update.
        QByteArray patch = "diff --git a/f b/f\n--- a/f\n+++ b/f\n";
        for (const QByteArray& h : hunks)
            patch += h;
        QVERIFY(writeFile(target + "/f", original));
        const QString patchFile = QFileInfo(target).absolutePath() + QStringLiteral("/p.diff");
        QVERIFY(writeFile(patchFile, patch));

        // QVERIFY and QCOMPARE cannot be used in this lambda, since they return without a value.
        // It returns a text instead, empty on success, which is checked after the call.
        const QString failure = boundedrun::inChild([&]() -> QString {
            PatchApplyReport report;
            QString error;
            if (!applyPatch(patchFile, target, &report, &error))
                return error;
            if (counts(report) != QLatin1String("1 0 0 0"))
                return counts(report) + QLatin1Char(' ') + report.messages.join(QLatin1Char(' '));
            if (readFile(target + "/f") != expected)
                return QStringLiteral("the file differs from the patch applied in order");
            return QString();
        });
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // Files are replaced whole, never rewritten in place: a hard link to the old file keeps the old text.
    void replacesAtomically()
    {
        const QString target = newTarget();
        QVERIFY(writeFile(target + "/f", numberedLines(0, 30)));
        // Both names now share one file on disk, so writing into "f" in place would change "old"
        // too. The "::" picks the POSIX call, which makes a hard link, unlike QFile::link.
        QVERIFY(::link(QFile::encodeName(target + "/f").constData(), QFile::encodeName(target + "/old").constData())
                == 0);
        // A replacement is a new file with permissions of its own, so the execute bit survives
        // only if it is carried over.
        QFile::setPermissions(target + "/f", QFile::permissions(target + "/f") | QFile::ExeOwner);
        const PatchApplyReport report = apply(target, kLine10Patch);
        QCOMPARE(counts(report), QStringLiteral("1 0 0 0"));
        QVERIFY(readFile(target + "/f").contains("LINE TEN"));
        QCOMPARE(readFile(target + "/old"), numberedLines(0, 30));
        QVERIFY(QFile::permissions(target + "/f") & QFile::ExeOwner);
    }
};

QTEST_APPLESS_MAIN(TestPatchApplier)
#include "tst_patchapplier.moc"
