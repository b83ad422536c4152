// The patches written for a set of generated file pairs, byte for byte against the patches the
// writer gave before it worked on bytes (kept in data/golden; CR LF lines keep their CR, as git
// writes them). With VEXALO_GOLDEN_OUT set to a folder the test writes its patches there instead
// of comparing.
#include "core/patch/patchexport.h"
#include "tests/core/patchtestutil.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace vexalo;
using namespace patchtest;

namespace {

// Line i is a brace when i % 7 == 6, else blank when i % 11 == 10, else a statement that holds i.
// So braces and blanks repeat while each statement is unique within one call, which gives the diff
// both repeated and unique lines.
QList<QByteArray> sourceLines(QRandomGenerator& rng, int count)
{
    QList<QByteArray> lines;
    for (int i = 0; i < count; ++i) {
        if (i % 7 == 6)
            lines << "}";
        else if (i % 11 == 10)
            lines << "";
        else
            lines << "    v" + QByteArray::number(i) + " = f(" + QByteArray::number(rng.bounded(100)) + ");";
    }
    return lines;
}

// Replaces, deletes and inserts about share of the lines.
QList<QByteArray> edited(QRandomGenerator& rng, const QList<QByteArray>& lines, double share)
{
    QList<QByteArray> out;
    for (int i = 0; i < lines.size(); ++i) {
        if (rng.generateDouble() >= share) {
            out << lines.at(i);
            continue;
        }
        const double kind = rng.generateDouble();
        // With 0.2 the line is replaced, with 0.6 it stays and gains a new one after it, and from
        // 0.8 up no branch adds it, which deletes it.
        if (kind < 0.5) {
            out << "    c" + QByteArray::number(i) + " = g();";
        } else if (kind < 0.8) {
            out << lines.at(i) << "    n" + QByteArray::number(i) + "();";
        }
    }
    return out;
}

// With finalEnd false the last line gets no line end. An empty list gives a null array, which
// writeSide takes for a missing file.
QByteArray joined(const QList<QByteArray>& lines, const QByteArray& end = "\n", bool finalEnd = true)
{
    QByteArray out;
    for (int i = 0; i < lines.size(); ++i) {
        out += lines.at(i);
        if (finalEnd || i + 1 < lines.size())
            out += end;
    }
    return out;
}

struct Pair {
    QByteArray left;
    QByteArray right;
};

// Named pairs; a side that is a null array stands for a missing file.
QMap<QString, Pair> generatedPairs()
{
    QMap<QString, Pair> pairs;
    // The seed is fixed and all pairs draw from this one generator in turn, so both tests get the
    // same bytes on each call. An extra, missing or moved draw changes the random pairs built
    // after it and makes their golden files stale.
    QRandomGenerator rng(20240613);
    for (int i = 0; i < 6; ++i) {
        // From 40 lines with about 1% of them edited at i = 0 up to 790 lines with about 31% at i
        // = 5.
        const QList<QByteArray> base = sourceLines(rng, 40 + 150 * i);
        const double share = 0.01 + 0.06 * i;
        pairs.insert(QStringLiteral("edits-%1").arg(i), {joined(base), joined(edited(rng, base, share))});
    }
    {
        // 1100 distinct lines against their reversal (distance 2198): past the Myers limit, split at
        // the one anchor.
        QList<QByteArray> lines;
        for (int i = 0; i < 1100; ++i)
            lines << "r" + QByteArray::number(i);
        // Reversed distinct lines have at most one line in common order, so the distance is 1100 +
        // 1100 - 2 * 1 = 2198.
        QList<QByteArray> reversed(lines.rbegin(), lines.rend());
        pairs.insert(QStringLiteral("past-myers-limit"), {joined(lines), joined(reversed)});
        // Blocks moved about, with scattered edits: many anchors and gaps.
        QList<QByteArray> moved = lines.mid(700) + edited(rng, lines.mid(350, 350), 0.3) + lines.mid(0, 350);
        pairs.insert(QStringLiteral("moved-blocks"), {joined(lines), joined(moved)});
    }
    const QList<QByteArray> base = sourceLines(rng, 120);
    const QList<QByteArray> changed = edited(rng, base, 0.1);
    pairs.insert(QStringLiteral("crlf-left"), {joined(base, "\r\n"), joined(changed)});
    pairs.insert(QStringLiteral("crlf-both"), {joined(base, "\r\n"), joined(changed, "\r\n")});
    pairs.insert(QStringLiteral("crlf-only-difference"), {joined(base, "\r\n"), joined(base)});
    pairs.insert(QStringLiteral("no-final-newline-left"), {joined(base, "\n", false), joined(changed)});
    pairs.insert(QStringLiteral("no-final-newline-right"), {joined(base), joined(changed, "\n", false)});
    pairs.insert(QStringLiteral("no-final-newline-both"), {joined(base, "\n", false), joined(changed, "\n", false)});
    pairs.insert(QStringLiteral("final-newline-only"), {joined(base), joined(base, "\n", false)});
    pairs.insert(QStringLiteral("lines-after-unended-last"),
                 {joined(base.mid(0, 60), "\n", false), joined(base.mid(0, 80))});
    pairs.insert(QStringLiteral("invalid-utf8-right"),
                 {joined(base), joined(changed) + "\xC3\x28 latin-1 \xE9t\xE9\n"});
    pairs.insert(QStringLiteral("invalid-utf8-left"), {"caf\xE9\n", "caf\xC3\xA9\n"});
    pairs.insert(QStringLiteral("cut-off-sequence"), {"a\n", "a\n\xE4\xB8"});
    // The count constructor is needed, as a "\0" literal would end at its first byte and add
    // nothing.
    pairs.insert(QStringLiteral("nul-byte"), {joined(base), joined(changed) + QByteArray(1, '\0')});
    pairs.insert(QStringLiteral("utf8-bom-and-cjk"),
                 {"\xEF\xBB\xBF\xE4\xB8\xAD\xE6\x96\x87\n\xE6\xAF\x94\xE8\xBE\x83\n",
                  "\xEF\xBB\xBF\xE4\xB8\xAD\xE6\x96\x87\n\xE5\xB7\xAE\xE5\xBC\x82\n\xC3\xA9\n"});
    // QByteArray() is null and means no file, while QByteArray("") further down is empty but not
    // null and means a file of zero bytes. Mixing them up turns a changed file into a new one.
    pairs.insert(QStringLiteral("new-file"), {QByteArray(), joined(base.mid(0, 10))});
    pairs.insert(QStringLiteral("deleted-file"), {joined(base.mid(0, 10)), QByteArray()});
    pairs.insert(QStringLiteral("empty-to-text"), {QByteArray(""), joined(base.mid(0, 5))});
    pairs.insert(QStringLiteral("new-empty-file"), {QByteArray(), QByteArray("")});
    pairs.insert(QStringLiteral("same"), {joined(base), joined(base)});
    return pairs;
}

// A failed QVERIFY returns from this function and not from the caller, which goes on with the test
// already marked as failed.
void writeSide(const QString& path, const QByteArray& bytes)
{
    if (!bytes.isNull())
        QVERIFY(writeFile(path, bytes));
}

} // namespace

class TestPatchGolden : public QObject {
    Q_OBJECT

    QTemporaryDir m_tmp;
    QString m_goldenOut = qEnvironmentVariable("VEXALO_GOLDEN_OUT");

    // Both tests end here. The name doubles as the golden file's name, so it has to be unique
    // across the rows and the folder test and usable as a file name. When writing, the method
    // returns before any comparison, so such a run says nothing about the patches.
    void check(const QString& name, const QByteArray& patch)
    {
        if (!m_goldenOut.isEmpty()) {
            QVERIFY(writeFile(m_goldenOut + QLatin1Char('/') + name + QStringLiteral(".diff"), patch));
            return;
        }
        const QString golden = QStringLiteral(VEXALO_TEST_DATA_DIR "/golden/%1.diff").arg(name);
        QVERIFY2(QFileInfo::exists(golden), qPrintable(golden));
        QCOMPARE(patch, readFile(golden));
    }

private slots:
    void initTestCase() { QVERIFY(m_tmp.isValid()); }

    void filePairs_data()
    {
        QTest::addColumn<QByteArray>("left");
        QTest::addColumn<QByteArray>("right");
        const QMap<QString, Pair> pairs = generatedPairs();
        for (auto it = pairs.begin(); it != pairs.end(); ++it)
            QTest::newRow(qPrintable(it.key())) << it.value().left << it.value().right;
    }
    void filePairs()
    {
        QFETCH(QByteArray, left);
        QFETCH(QByteArray, right);
        const QString name = QString::fromLatin1(QTest::currentDataTag());
        const QString dir = m_tmp.filePath(name);
        QVERIFY(QDir().mkpath(dir + QStringLiteral("/a")) && QDir().mkpath(dir + QStringLiteral("/b")));
        const QString leftFile = dir + QStringLiteral("/a/file.txt");
        const QString rightFile = dir + QStringLiteral("/b/file.txt");
        writeSide(leftFile, left);
        writeSide(rightFile, right);
        const QString out = dir + QStringLiteral("/out.diff");
        QString error;
        // An error other than "no difference" also ends up in the compared text, so it fails as a
        // mismatch with the golden file.
        const bool written = exportFilePatch(leftFile, rightFile, out, &error);
        // A pair without difference writes nothing; its golden file holds the message.
        check(name, written ? readFile(out) : error.toUtf8());
    }

    // Every pair at once, as two folder trees.
    void folderPair()
    {
        const QString root = m_tmp.filePath(QStringLiteral("folders"));
        const QMap<QString, Pair> pairs = generatedPairs();
        for (auto it = pairs.begin(); it != pairs.end(); ++it) {
            // A null side writes no file, so new-file.txt stands only under b and deleted-file.txt
            // only under a.
            writeSide(root + QStringLiteral("/a/") + it.key() + QStringLiteral(".txt"), it.value().left);
            writeSide(root + QStringLiteral("/b/") + it.key() + QStringLiteral(".txt"), it.value().right);
        }
        const QString out = root + QStringLiteral("/out.diff");
        QString error;
        QVERIFY2(exportFolderPatch(root + QStringLiteral("/a"), root + QStringLiteral("/b"), {}, out, &error, nullptr),
                 qPrintable(error));
        check(QStringLiteral("folder-pair"), readFile(out));
    }
};

QTEST_GUILESS_MAIN(TestPatchGolden)
#include "tst_patchgolden.moc"
