/*
 * Checks how patch text becomes a list of files, hunks and lines. The parse test runs each patch
 * through parsePatch and compares the string that shape makes of the result, so one expected
 * string pins path, flags, ranges and line texts together. The headerPaths test looks at the path
 * alone and wants exactly one file from each patch. Qt Test fills the rows from the matching _data
 * slots before it runs a test, so a new case is a new row there.
 */
#include "core/patch/patchparser.h"

#include <QtTest>

using namespace vexalo;

namespace {

// Compact form of a parse: per file "path [flags] hunks", a hunk as "old,count/new,count:lines",
// each line as its kind and text, "$" after a line with the no-newline marker.
QString shape(const QVector<FilePatch>& patches)
{
    QStringList files;
    for (const FilePatch& f : patches) {
        QString s = f.path;
        if (f.isNew)
            s += QStringLiteral(" new");
        if (f.isDeleted)
            s += QStringLiteral(" deleted");
        // Written even when the content is empty, so an empty block reads "binary=" and differs
        // from no block at all.
        if (f.isBinary)
            s += QStringLiteral(" binary=") + QString::fromLatin1(f.binaryContent.toHex());
        for (const PatchHunk& h : f.hunks) {
            s += QStringLiteral(" %1,%2/%3,%4:").arg(h.oldStart).arg(h.oldCount).arg(h.newStart).arg(h.newCount);
            QStringList lines;
            for (const PatchLine& l : h.lines)
                lines << (l.kind + l.text + (l.noNewlineAtEnd ? QStringLiteral("$") : QString()));
            s += lines.join(QLatin1Char('|'));
        }
        files << s;
    }
    return files.join(QStringLiteral(" ; "));
}

} // namespace

class TestPatchParser : public QObject {
    Q_OBJECT
private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("patch");
        QTest::addColumn<QString>("expected");

        QTest::newRow("counts default to one")
            << "diff --git a/f b/f\n--- a/f\n+++ b/f\n@@ -3 +3 @@\n-x\n+y\n" << "f 3,1/3,1:-x|+y";
        QTest::newRow("text after the header")
            << "--- a/f\n+++ b/f\n@@ -7,2 +7,2 @@ int main()\n a\n-b\n+c\n" << "f 7,2/7,2: a|-b|+c";
        // x is no number, so the first header is passed over together with its line, and reading
        // goes on at the next header.
        QTest::newRow("header that does not parse is skipped")
            << "--- a/f\n+++ b/f\n@@ -x +1 @@\n-a\n@@ -1 +1 @@\n-a\n+b\n" << "f 1,1/1,1:-a|+b";
        // 99999999999 is above 2147483647, the largest 32-bit int. With its sole hunk rejected the
        // file has nothing to apply and is left out.
        QTest::newRow("number too large for a header")
            << "--- a/f\n+++ b/f\n@@ -99999999999 +1 @@\n-a\n" << "";
        // Removing the line "-- comment" gives "--- comment". The two old and two new lines
        // announced by the header are not used up yet, so the parser has to count before it looks
        // for a new file.
        QTest::newRow("header lookalikes inside a hunk stay hunk lines")
            << "diff --git a/f b/f\n--- a/f\n+++ b/f\n@@ -1,2 +1,2 @@\n--- comment\n+++ x\n keep\n"
            << "f 1,2/1,2:--- comment|+++ x| keep";
        // After -a and +b both counts are used up, so the "-- " of a mail signature is not read as
        // a deletion.
        QTest::newRow("lines past the counts are not hunk lines")
            << "diff --git a/f b/f\n--- a/f\n+++ b/f\n@@ -1 +1 @@\n-a\n+b\n-- \n2.39.5\n" << "f 1,1/1,1:-a|+b";
        QTest::newRow("no-newline markers")
            << "--- a/f\n+++ b/f\n@@ -1 +1 @@\n-a\n\\ No newline at end of file\n+b\n\\ No newline at end of file\n"
            << "f 1,1/1,1:-a$|+b$";
        QTest::newRow("carriage returns of the patch are dropped")
            << "diff --git a/f b/f\r\n--- a/f\r\n+++ b/f\r\n@@ -1 +1 @@\r\n-a\r\n+b\r\n" << "f 1,1/1,1:-a|+b";
        QTest::newRow("new and deleted files")
            << "diff --git a/n b/n\nnew file mode 100644\n--- /dev/null\n+++ b/n\n@@ -0,0 +1 @@\n+x\n"
               "diff --git a/d b/d\ndeleted file mode 100644\n--- a/d\n+++ /dev/null\n@@ -1 +0,0 @@\n-y\n"
            << "n new 0,0/1,1:+x ; d deleted 1,1/0,0:-y";
        // e has --- and +++ lines, while g and h have just the diff --git line to take the path
        // from. The mode line is enough to keep a section without hunks.
        QTest::newRow("empty new and deleted files have no hunk")
            << "diff --git a/e b/e\nnew file mode 100644\n--- /dev/null\n+++ b/e\n"
               "diff --git a/g b/g\nnew file mode 100644\nindex 0000000..e69de29\n"
               "diff --git a/h b/h\ndeleted file mode 100644\nindex e69de29..0000000\n"
            << "e new ; g new ; h deleted";
        QTest::newRow("a section without hunks is dropped")
            << "diff --git a/f b/f\nindex 1..2 100644\nBinary files a/f and b/f differ\n" << "";
        // Spaces around a base64 line are ignored: AAEC gives 000102 and /w== gives ff.
        QTest::newRow("binary block")
            << "diff --git a/b b/b\n--- a/b\n+++ b/b\nBinary files a/b and b/b differ\nvexalo-binary-base64\nAAEC\n  "
               "/w==  \nvexalo-binary-end\n"
            << "b binary=000102ff";
        // No mode line here: /dev/null after --- is enough to mark the file as new.
        QTest::newRow("empty binary block")
            << "diff --git a/b b/b\n--- /dev/null\n+++ b/b\nvexalo-binary-base64\nvexalo-binary-end\n" << "b new binary=";
        // A deletion needs no content, so the section is kept without a block and isBinary stays
        // false.
        QTest::newRow("binary deletion")
            << "diff --git a/b b/b\ndeleted file mode 100644\n--- a/b\n+++ /dev/null\nBinary files a/b and /dev/null "
               "differ\n"
            << "b deleted";
        // Without diff --git lines the next --- line starts a new file, once the counts of the
        // hunk before it are met.
        QTest::newRow("plain unified diff, two files")
            << "text before\n--- a/x\n+++ b/x\n@@ -1 +1 @@\n-1\n+2\n--- a/y\n+++ b/y\n@@ -1 +1 @@\n-3\n+4\n"
            << "x 1,1/1,1:-1|+2 ; y 1,1/1,1:-3|+4";
        QTest::newRow("two sections for one path")
            << "diff --git a/f b/f\n--- a/f\n+++ b/f\n@@ -1 +1 @@\n-a\n+b\ndiff --git a/f b/f\n--- a/f\n+++ b/f\n"
               "@@ -1 +1 @@\n-b\n+c\n"
            << "f 1,1/1,1:-a|+b ; f 1,1/1,1:-b|+c";
    }
    void parse()
    {
        QFETCH(QString, patch);
        QFETCH(QString, expected);
        QCOMPARE(shape(parsePatch(patch)), expected);
    }

    // The path from the header lines. Names holding " b/": the two identical halves of the
    // "diff --git" line decide, else "+++ b/".
    void headerPaths_data()
    {
        QTest::addColumn<QString>("patch");
        QTest::addColumn<QString>("path");
        // Cut at the first " b/" the name would be x. The halves a/x b/y and b/x b/y agree behind
        // their prefixes, which gives x b/y.
        QTest::newRow("identical halves") << "diff --git a/x b/y b/x b/y\n--- a/x b/y\n+++ b/x b/y\n@@ -1 +1 @@\n-a\n+b\n"
                                          << "x b/y";
        QTest::newRow("name ending in ' b'") << "diff --git a/d b/q b/d b/q\n--- a/d b/q\n+++ b/d b/q\n@@ -1 +1 @@\n-a\n"
                                             << "d b/q";
        QTest::newRow("deleted, identical halves")
            << "diff --git a/p b/q b/p b/q\n--- a/p b/q\n+++ /dev/null\n@@ -1 +0,0 @@\n-a\n" << "p b/q";
        QTest::newRow("git's own prefixes for a deletion") << "diff --git a/e a/e\ndeleted file mode 100644\n" << "e";
        QTest::newRow("git's own prefixes for a new file") << "diff --git b/e b/e\nnew file mode 100644\n" << "e";
        QTest::newRow("other prefixes") << "diff --git old/x b/y new/x b/y\n--- old/x b/y\n+++ new/x b/y\n@@ -1 +1 @@\n-a\n"
                                        << "x b/y";
        QTest::newRow("trailing tab after a name with a space")
            << "--- a/s p/f\t\n+++ b/s p/f\t\n@@ -1 +1 @@\n-a\n+b\n" << "s p/f";
        QTest::newRow("rename takes the new name") << "diff --git a/old b/new\n--- a/old\n+++ b/new\n@@ -1 +1 @@\n-a\n+b\n"
                                                   << "new";
        // The line has three places to cut and none gives two equal halves.
        QTest::newRow("ambiguous header, +++ decides")
            << "diff --git a/m b/n b/o b/p\n--- a/m b/n\n+++ b/o b/p\n@@ -1 +1 @@\n-a\n+b\n" << "o b/p";
        QTest::newRow("ambiguous header, deletion takes ---")
            << "diff --git a/m b/n b/o b/p\n--- a/m b/n\n+++ /dev/null\n@@ -1 +0,0 @@\n-a\n" << "m b/n";
        // Names as git quotes them (non-ASCII bytes in octal, C escapes), on every header line.
        QTest::newRow("octal UTF-8 bytes")
            << "diff --git \"a/\\346\\226\\207.txt\" \"b/\\346\\226\\207.txt\"\nnew file mode 100644\n--- /dev/null\n"
               "+++ \"b/\\346\\226\\207.txt\"\n@@ -0,0 +1 @@\n+a\n"
            << QStringLiteral("文.txt");
        QTest::newRow("escaped quote and tab")
            << "diff --git \"a/t\\\"a\\tb\" \"b/t\\\"a\\tb\"\n--- \"a/t\\\"a\\tb\"\n+++ \"b/t\\\"a\\tb\"\n@@ -1 +1 @@\n-a\n+b\n"
            << "t\"a\tb";
        QTest::newRow("only the --- and +++ lines")
            << "--- \"a/\\346\\226\\207\"\n+++ \"b/\\346\\226\\207\"\n@@ -1 +1 @@\n-a\n+b\n" << QStringLiteral("文");
        // The bytes 303 and 251 make é only together, so the octal escapes have to be gathered
        // before they are decoded as UTF-8.
        QTest::newRow("deletion") << "diff --git \"a/\\303\\251\" \"b/\\303\\251\"\ndeleted file mode 100644\n"
                                  << QStringLiteral("é");
    }
    void headerPaths()
    {
        QFETCH(QString, patch);
        QFETCH(QString, path);
        const QVector<FilePatch> patches = parsePatch(patch);
        // Checked before first(), which must not be called on an empty vector.
        QCOMPARE(patches.size(), 1);
        QCOMPARE(patches.first().path, path);
    }
};

QTEST_APPLESS_MAIN(TestPatchParser)
#include "tst_patchparser.moc"
