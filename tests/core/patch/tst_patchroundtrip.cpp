// Patches end to end: export a generated folder pair, apply it, and hold the result against the
// right folder and against git and GNU patch doing the same work.

#include "core/patch/patchapplier.h"
#include "core/patch/patchexport.h"
#include "tests/core/patchtestutil.h"

#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace vexalo;
using namespace patchtest;

namespace {

// Everything adds the files at the end of write: CR LF ends, binary content, text that is not
// UTF-8 and a byte order mark.
enum class Content { TextOnly, Everything };

// Writes a left and a right folder that differ in every way a patch can express. With TextOnly
// all files are LF-ended UTF-8 text, the kind git and GNU patch apply from a text patch.
class PairGenerator {
public:
    // The seed fixes both trees, since all random choices come from m_rng in a fixed order. A
    // second write on the same object would go on in the sequence and give other content.
    PairGenerator(quint32 seed, Content content) : m_rng(seed), m_all(content == Content::Everything) {}

    void write(const QString& left, const QString& right)
    {
        // A file in "x b" has " b/" in its path, the same text that parts the two names on a diff
        // --git line. The last folder makes git quote its names unless core.quotepath is off.
        const QStringList dirs = {QString(), QStringLiteral("src"), QStringLiteral("src/deep/er"),
                                  QStringLiteral("with space"), QStringLiteral("x b"), QStringLiteral(".hid"),
                                  QStringLiteral("文档")};
        // Every folder keeps one unchanged file, so that no folder is left empty on one side only.
        for (const QString& d : dirs) {
            const QString keep = prefixed(d, QStringLiteral("keep.txt"));
            const QByteArray text = makeText(5, true);
            put(left, keep, text);
            put(right, keep, text);
        }
        put(right, QStringLiteral("newdir/inner/n.txt"), makeText(4, true));

        // Runs on across the folders, so the 7 * 9 = 63 files are named f0 to f62. The loop index
        // is also the kind for writeCase, so each folder is given all nine kinds.
        int serial = 0;
        for (const QString& d : dirs) {
            for (int i = 0; i < 9; ++i) {
                const QString name = prefixed(d, QStringLiteral("f%1%2").arg(serial++).arg(i % 3 == 0 ? ".c" : ".txt"));
                writeCase(left, right, name, i);
            }
        }
        put(left, QStringLiteral(".dotfile"), "old\n");
        put(right, QStringLiteral(".dotfile"), "new\n");
        put(right, QStringLiteral("empty-new"), "");
        put(left, QStringLiteral("empty-gone"), "");
        put(left, QStringLiteral("emptied"), "text\n");
        put(right, QStringLiteral("emptied"), "");
        // The text is the same here and the final newline is the sole difference, which a patch
        // shows with the no-newline marker on one of the two lines.
        put(left, QStringLiteral("eol-dropped"), "a\nb\n");
        put(right, QStringLiteral("eol-dropped"), "a\nb");
        put(left, QStringLiteral("eol-added"), "a\nb");
        put(right, QStringLiteral("eol-added"), "a\nb\n");
        // Removing "-- comment" writes "--- comment" into the patch, which looks like a file
        // header inside the hunk. A reader that doesn't count hunk lines would start a new file
        // there.
        put(left, QStringLiteral("header-lookalikes"), "-- comment\n++ plus\nkeep\n");
        put(right, QStringLiteral("header-lookalikes"), "++ plus\nkeep\n-- other\n");
        if (m_all) {
            put(left, QStringLiteral("crlf.txt"), "one\r\ntwo\r\nthree\r\n");
            put(right, QStringLiteral("crlf.txt"), "one\r\n2\r\nthree\r\nfour\r\n");
            put(left, QStringLiteral("bin/changed.bin"), randomBytes(3000));
            put(right, QStringLiteral("bin/changed.bin"), randomBytes(2000));
            put(right, QStringLiteral("bin/new.bin"), randomBytes(500));
            put(left, QStringLiteral("bin/gone.bin"), randomBytes(100));
            put(left, QStringLiteral("bin/keep.txt"), "k\n");
            put(right, QStringLiteral("bin/keep.txt"), "k\n");
            // The length is given because the array would otherwise end at its first NUL and be
            // empty.
            put(left, QStringLiteral("bin/to-text"), QByteArray("\0\0\0", 3));
            put(right, QStringLiteral("bin/to-text"), "now text\n");
            put(left, QStringLiteral("gb18030.txt"), "\xc4\xe3\xba\xc3\n");
            put(right, QStringLiteral("gb18030.txt"), "\xc4\xe3\xba\xc3\xa3\xac\xca\xc0\xbd\xe7\n");
            put(left, QStringLiteral("bom.txt"), "\xef\xbb\xbfone\ntwo\n");
            put(right, QStringLiteral("bom.txt"), "\xef\xbb\xbfone\n2\n");
        }
    }

private:
    static QString prefixed(const QString& dir, const QString& name)
    {
        return dir.isEmpty() ? name : dir + QLatin1Char('/') + name;
    }

    static void put(const QString& root, const QString& rel, const QByteArray& bytes)
    {
        QVERIFY(writeFile(root + QLatin1Char('/') + rel, bytes));
    }

    QByteArray randomBytes(int n)
    {
        QByteArray b(n, '\0');
        for (char& c : b)
            c = static_cast<char>(m_rng.bounded(256));
        // Random bytes may happen to hold no NUL, so one is set to make the file binary for tools
        // that look for it. n has to be at least 1 for this.
        b[0] = '\0';
        return b;
    }

    // Lines from a small vocabulary, so that the diff meets repeated lines, braces and blank lines.
    QByteArray makeLine()
    {
        static const char* const words[] = {"{", "}", "", "return 0;", "int x = 1;", "// note", "    call();", "end"};
        if (m_rng.bounded(3) == 0)
            return QByteArray("line ") + QByteArray::number(m_rng.bounded(100000));
        return words[m_rng.bounded(8)];
    }

    QByteArray makeText(int lineCount, bool finalNewline)
    {
        QList<QByteArray> lines;
        for (int i = 0; i < lineCount; ++i)
            lines << makeLine();
        return join(lines, finalNewline);
    }

    // A single blank line without a final newline gives no bytes at all, so a text can come out as
    // an empty file.
    static QByteArray join(const QList<QByteArray>& lines, bool finalNewline)
    {
        QByteArray out;
        for (int i = 0; i < lines.size(); ++i) {
            out += lines.at(i);
            if (i + 1 < lines.size() || finalNewline)
                out += '\n';
        }
        return out;
    }

    // Kinds 0 to 2 return early with an unchanged, a deleted and a new file. The others write the
    // left side and then edit the same list for the right: 3 to 6 are plain edits, 7 also flips
    // the final newline, and 8 may have up to 400 lines and 40 edits.
    void writeCase(const QString& left, const QString& right, const QString& name, int kind)
    {
        const int count = 1 + m_rng.bounded(kind == 8 ? 400 : 60);
        QList<QByteArray> lines;
        for (int i = 0; i < count; ++i)
            lines << makeLine();
        const bool leftEol = m_rng.bounded(5) != 0;
        switch (kind) {
        case 0:  // the same on both sides
            put(left, name, join(lines, leftEol));
            put(right, name, join(lines, leftEol));
            return;
        case 1:  // left only
            put(left, name, join(lines, leftEol));
            return;
        case 2:  // right only
            put(right, name, join(lines, leftEol));
            return;
        default:
            break;
        }
        put(left, name, join(lines, leftEol));
        const int edits = 1 + m_rng.bounded(kind == 8 ? 40 : 6);
        for (int e = 0; e < edits; ++e) {
            // May be one past the last line: an insert then appends, while removing and replacing
            // do nothing. With all lines gone, at is 0 and the same checks hold.
            const int at = m_rng.bounded(lines.size() + 1);
            switch (m_rng.bounded(3)) {
            case 0:
                lines.insert(at, makeLine());
                break;
            case 1:
                if (at < lines.size())
                    lines.removeAt(at);
                break;
            default:
                if (at < lines.size())
                    lines[at] = makeLine();
                break;
            }
        }
        // Apart from kind 7 the final newline changes in about one of five files. If the edits
        // removed all lines, both choices give an empty file.
        const bool rightEol = kind == 7 ? !leftEol : (m_rng.bounded(5) != 0 ? leftEol : !leftEol);
        put(right, name, join(lines, rightEol));
    }

    QRandomGenerator m_rng;
    bool m_all;
};

// Full path of the program, or an empty string when it isn't found, which the tests use to skip.
QString tool(const char* name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

} // namespace

class TestPatchRoundTrip : public QObject {
    Q_OBJECT

    QTemporaryDir m_tmp;

    QString path(const QString& rel) const { return m_tmp.filePath(rel); }

    // Applies patchFile to a fresh copy of left in dir with our applier; no file may fail.
    void applyOurs(const QString& left, const QString& patchFile, const QString& dir)
    {
        // A failed check in here returns from this helper alone, and the calling test goes on to
        // compare the trees.
        QVERIFY(copyTree(left, dir));
        PatchApplyReport report;
        QString error;
        // The return value and the count of failed files are checked apart, so that a single file
        // that was not patched fails the test with its messages.
        QVERIFY2(applyPatch(patchFile, dir, &report, &error), qPrintable(error));
        QVERIFY2(report.failed == 0, qPrintable(report.messages.join(QLatin1Char('\n'))));
    }

private slots:
    void initTestCase() { QVERIFY(m_tmp.isValid()); }

    // Every kind of difference, binary and non-UTF-8 files included: the patched copy of the left
    // folder equals the right folder, byte for byte (diff -r).
    void roundTrip_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : {1u, 2u, 3u})
            QTest::addRow("seed %u", seed) << seed;
    }
    void roundTrip()
    {
        QFETCH(quint32, seed);
        const QString base = path(QStringLiteral("rt%1").arg(seed));
        const QString left = base + QStringLiteral("/left");
        const QString right = base + QStringLiteral("/right");
        PairGenerator(seed, Content::Everything).write(left, right);
        const QString patchFile = base + QStringLiteral("/pair.diff");
        QString error;
        QStringList skipped;
        QVERIFY2(exportFolderPatch(left, right, {}, patchFile, &error, &skipped), qPrintable(error));
        // A file left out of the patch would otherwise show up just as a tree difference, without
        // the reason.
        QVERIFY(skipped.isEmpty());
        applyOurs(left, patchFile, base + QStringLiteral("/copy"));
        // Skipped this late so that export and apply are tested even where diff is missing.
        if (tool("diff").isEmpty())
            QSKIP("diff is not installed");
        const ToolRun d = runTool(tool("diff"), {QStringLiteral("-r"), QStringLiteral("copy"), QStringLiteral("right")}, base);
        QVERIFY2(d.exitCode == 0, d.output.constData());

    }

    // Our text patches are accepted by git apply and GNU patch, and all three make the same tree.
    void externalToolsApplyOurPatch()
    {
        if (tool("git").isEmpty() || tool("patch").isEmpty())
            QSKIP("git or patch is not installed");
        const QString base = path(QStringLiteral("tools"));
        const QString left = base + QStringLiteral("/left");
        const QString right = base + QStringLiteral("/right");
        PairGenerator(7, Content::TextOnly).write(left, right);
        const QString patchFile = base + QStringLiteral("/pair.diff");
        QString error;
        QVERIFY2(exportFolderPatch(left, right, {}, patchFile, &error, nullptr), qPrintable(error));
        const QByteArray patch = readFile(patchFile);

        applyOurs(left, patchFile, base + QStringLiteral("/ours"));
        // Ours is held against right first and the other two against ours, so when all pass the
        // three trees equal right.
        QCOMPARE(treeDifference(snapshot(base + QStringLiteral("/ours")), snapshot(right)), QString());

        const QString gitDir = base + QStringLiteral("/git");
        QVERIFY(copyTree(left, gitDir));
        // --check changes nothing, so the real run below starts from an untouched copy.
        ToolRun run = runTool(tool("git"), {QStringLiteral("apply"), QStringLiteral("--check"), patchFile}, gitDir);
        QVERIFY2(run.exitCode == 0, run.output.constData());
        run = runTool(tool("git"), {QStringLiteral("apply"), patchFile}, gitDir);
        QVERIFY2(run.exitCode == 0, run.output.constData());
        QCOMPARE(treeDifference(snapshot(gitDir), snapshot(base + QStringLiteral("/ours"))), QString());

        const QString patchDir = base + QStringLiteral("/patch");
        QVERIFY(copyTree(left, patchDir));
        // -p1 cuts the a/ and b/ prefixes, --batch stops questions that would hang the test, and
        // --no-backup-if-mismatch avoids .orig files, which would count as extra files in the
        // comparison.
        const QStringList quiet = {QStringLiteral("-p1"), QStringLiteral("--batch"), QStringLiteral("--no-backup-if-mismatch"),
                                   QStringLiteral("-s")};
        run = runTool(tool("patch"), quiet + QStringList{QStringLiteral("--dry-run")}, patchDir, patch);
        QVERIFY2(run.exitCode == 0, run.output.constData());
        run = runTool(tool("patch"), quiet, patchDir, patch);
        QVERIFY2(run.exitCode == 0, run.output.constData());
        QCOMPARE(treeDifference(snapshot(patchDir), snapshot(base + QStringLiteral("/ours"))), QString());
    }

    // git's own patch of the same pair, applied by us, gives what git apply gives; by default git
    // quotes the names that hold non-ASCII bytes.
    void gitDiffAppliedByUs_data()
    {
        QTest::addColumn<QString>("quotePath");
        QTest::newRow("names as they are") << "false";
        QTest::newRow("names quoted") << "true";
    }
    void gitDiffAppliedByUs()
    {
        QFETCH(QString, quotePath);
        if (tool("git").isEmpty())
            QSKIP("git is not installed");
        const QString base = path(QStringLiteral("gitdiff-quotepath-") + quotePath);
        // git diff --no-index --no-prefix of folders named "a" and "b" names its files a/P and b/P.
        PairGenerator(11, Content::TextOnly).write(base + QStringLiteral("/a"), base + QStringLiteral("/b"));
        // Run in base, as the folder names given become the prefixes. --no-renames keeps a
        // deletion and a similar new file as two sections, and --no-color keeps escape codes out
        // of the patch.
        const ToolRun diff = runTool(tool("git"),
                                     {QStringLiteral("-c"), QStringLiteral("core.quotepath=") + quotePath, QStringLiteral("diff"),
                                      QStringLiteral("--no-index"), QStringLiteral("--no-prefix"),
                                      QStringLiteral("--no-renames"), QStringLiteral("--no-color"), QStringLiteral("a"),
                                      QStringLiteral("b")},
                                     base);
        // With --no-index git diff ends with 1 when there are differences, so 0 or a higher code
        // is a failure.
        QCOMPARE(diff.exitCode, 1);
        const QString patchFile = base + QStringLiteral("/git.diff");
        QVERIFY(writeFile(patchFile, diff.output));

        applyOurs(base + QStringLiteral("/a"), patchFile, base + QStringLiteral("/ours"));
        const QString gitDir = base + QStringLiteral("/git");
        QVERIFY(copyTree(base + QStringLiteral("/a"), gitDir));
        const ToolRun run = runTool(tool("git"), {QStringLiteral("apply"), patchFile}, gitDir);
        QVERIFY2(run.exitCode == 0, run.output.constData());
        // First that both appliers agree, then that git rebuilt b. Without the second check two
        // equal trees that both differ from b would pass.
        QCOMPARE(treeDifference(snapshot(base + QStringLiteral("/ours")), snapshot(gitDir)), QString());
        QCOMPARE(treeDifference(snapshot(gitDir), snapshot(base + QStringLiteral("/b"))), QString());
    }
};

QTEST_APPLESS_MAIN(TestPatchRoundTrip)
#include "tst_patchroundtrip.moc"
