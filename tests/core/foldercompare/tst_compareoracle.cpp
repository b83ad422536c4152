// Folder comparison on trees with names that are not UTF-8, links and paths longer than PATH_MAX,
// against diff -rq --no-dereference (and, where diff cannot reach beyond PATH_MAX, against a
// walk by folder descriptors in Python).
#include "core/datasource/filename.h"
#include "core/datasource/localdatasource.h"
#include "core/foldercompare/foldercompareengine.h"
#include "tests/core/bytetrees.h"

#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace vexalo;

namespace {

using Lines = QSet<QByteArray>;

// The differences of a comparison tree as "D path", "L path" and "R path" lines: a one-sided
// entry is one line (its content is not listed), a differing file one line.
void collect(const QVector<CompareResult>& children, Lines* out)
{
    for (const CompareResult& c : children) {
        const FileEntry& e = c.left.exists() ? c.left : c.right;
        const QByteArray path = encodeFileName(e.relativePath);
        // One-sided entries are settled first and not descended into, as diff names a missing
        // folder once. A folder on both sides gives no line of its own; its differences come from
        // its children.
        if (c.status == LeftOnly)
            out->insert("L " + path);
        else if (c.status == RightOnly)
            out->insert("R " + path);
        else if (!e.isDir && c.status != Same)
            out->insert("D " + path);
        else if (e.isDir)
            collect(c.children, out);
    }
}

Lines ours(const QString& left, const QString& right)
{
    FolderCompareEngine engine;
    engine.left = std::make_shared<LocalDataSource>(left);
    engine.right = std::make_shared<LocalDataSource>(right);
    engine.options.criterion = CompareCriterion::Binary;
    Lines lines;
    collect(engine.compare().children, &lines);
    return lines;
}

// diff's lines in the same form; diff runs in the folder that holds L and R.
Lines fromDiff(const QByteArray& output)
{
    Lines lines;
    for (const QByteArray& line : output.split('\n')) {
        if (line.startsWith("Files L/")) {
            // "Files L/a/b and R/a/b differ" gives "D a/b": 8 characters stand before the path,
            // which ends where " and R/" begins.
            lines.insert("D " + line.mid(8, line.indexOf(" and R/") - 8));
        } else if (line.startsWith("Only in ")) {
            // "Only in L/d: f" gives folder L/d, side L and inside d, so the line becomes "L d/f".
            // For "Only in L: f" inside is empty and no slash is added: "L f".
            const int colon = line.indexOf(": ");
            const QByteArray folder = line.mid(8, colon - 8);
            const QByteArray side = folder.left(1);
            const QByteArray inside = folder.mid(2);
            lines.insert(side + ' ' + (inside.isEmpty() ? QByteArray() : inside + '/') + line.mid(colon + 2));
        } else if (!line.isEmpty()) {
            // An output line of another form is kept with a mark that collect never produces, so
            // the sets differ and the test fails instead of losing it.
            lines.insert("? " + line);
        }
    }
    return lines;
}

// The same relation as diff -rq --no-dereference, walked by folder descriptors so that no path
// length limits it.
const char* const kDescriptorDiff = R"(
import os, stat, sys
out = []
def same(lfd, rfd, n):
    a = os.open(n, os.O_RDONLY, dir_fd=lfd); b = os.open(n, os.O_RDONLY, dir_fd=rfd)
    with os.fdopen(a, 'rb') as x, os.fdopen(b, 'rb') as y:
        return x.read() == y.read()
def walk(lfd, rfd, rel):
    ln = {os.fsencode(n) for n in os.listdir(lfd)}; rn = {os.fsencode(n) for n in os.listdir(rfd)}
    for n in ln - rn: out.append(b'L ' + rel + n)
    for n in rn - ln: out.append(b'R ' + rel + n)
    for n in ln & rn:
        ls = os.stat(n, dir_fd=lfd, follow_symlinks=False); rs = os.stat(n, dir_fd=rfd, follow_symlinks=False)
        if stat.S_ISLNK(ls.st_mode) and stat.S_ISLNK(rs.st_mode):
            if os.readlink(n, dir_fd=lfd) != os.readlink(n, dir_fd=rfd): out.append(b'D ' + rel + n)
        elif stat.S_ISDIR(ls.st_mode) and stat.S_ISDIR(rs.st_mode):
            a = os.open(n, os.O_RDONLY | os.O_DIRECTORY, dir_fd=lfd); b = os.open(n, os.O_RDONLY | os.O_DIRECTORY, dir_fd=rfd)
            walk(a, b, rel + n + b'/'); os.close(a); os.close(b)
        elif not same(lfd, rfd, n):
            out.append(b'D ' + rel + n)
walk(os.open(sys.argv[1], os.O_RDONLY), os.open(sys.argv[2], os.O_RDONLY), b'')
sys.stdout.buffer.write(b'\n'.join(out))
)";

// The script already writes lines in the form of collect, so only empty pieces are dropped; equal
// trees give no output and an empty set.
Lines fromLines(const QByteArray& output)
{
    Lines lines;
    for (const QByteArray& line : output.split('\n'))
        if (!line.isEmpty())
            lines.insert(line);
    return lines;
}

// Text for failure messages. A set has no stable order, hence the sort, and each path is cut to
// 120 bytes because some exceed PATH_MAX.
QByteArray show(const Lines& lines)
{
    QList<QByteArray> sorted = lines.values();
    std::sort(sorted.begin(), sorted.end());
    QByteArray out;
    for (const QByteArray& l : sorted)
        out += decodeFileName(l).toUtf8().left(120) + '\n';
    return out;
}

} // namespace

class TestCompareOracle : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    QByteArray base(const QString& name) const { return QFile::encodeName(m_dir.filePath(name)); }

private slots:
    // Runs after each test and each data row. The tests all build their trees under the same names
    // L and R, so leftovers would mix into the next comparison.
    void cleanup() { rawtree::emptyFolder(QFile::encodeName(m_dir.path())); }

    // Names a lossy decoding would merge are different entries; a difference inside a folder
    // whose name is not UTF-8 is found.
    void namesThatAreNotUtf8()
    {
        const QByteArray l = base("L");
        const QByteArray r = base("R");
        // Neither 0xFF nor 0xFE occurs in UTF-8, so a lossy decoding would turn both names into
        // the same text and, with equal content, report no difference.
        QVERIFY(rawtree::put(l, "n\xff", "same"));
        QVERIFY(rawtree::put(r, "n\xfe", "same"));
        // Both contents are four bytes long, so equal sizes cannot reveal the difference and the
        // content has to be read.
        QVERIFY(rawtree::put(l, "d\xff/f", "left"));
        QVERIFY(rawtree::put(r, "d\xff/f", "rite"));
        FolderCompareEngine engine;
        engine.left = std::make_shared<LocalDataSource>(QFile::decodeName(l));
        engine.right = std::make_shared<LocalDataSource>(QFile::decodeName(r));
        engine.options.criterion = CompareCriterion::Binary;
        const CompareResult root = engine.compare();
        // One entry for the shared folder and one for each of the two file names; the indices
        // below rely on the order d\xff, n\xfe, n\xff.
        QCOMPARE(root.children.size(), 3);
        QCOMPARE(root.children[0].left.fileName, decodeFileName(QByteArray("d\xff")));
        QCOMPARE(root.children[0].status, Different);
        QCOMPARE(root.children[0].children.size(), 1);
        QCOMPARE(root.children[0].children[0].status, Different);
        QCOMPARE(root.children[1].right.fileName, decodeFileName(QByteArray("n\xfe")));
        QCOMPARE(root.children[1].status, RightOnly);
        QCOMPARE(root.children[2].left.fileName, decodeFileName(QByteArray("n\xff")));
        QCOMPARE(root.children[2].status, LeftOnly);
    }

    void againstDiff_data()
    {
        QTest::addColumn<quint32>("seed");
        // Fixed seeds give rng the same sequence on every run, and the row name tells which seed
        // to repeat.
        for (quint32 seed : {3u, 11u, 99u, 512u})
            QTest::addRow("seed %u", seed) << seed;
    }
    void againstDiff()
    {
        if (QStandardPaths::findExecutable("diff").isEmpty())
            QSKIP("diff is needed");
        QFETCH(quint32, seed);
        QRandomGenerator rng(seed);
        bytetrees::generate(rng, base("L"), base("R"), false);
        int code = -1;
        // Runs in m_dir with relative names, because fromDiff relies on paths that begin with L or
        // R.
        const QByteArray out = bytetrees::run("diff", {"-rq", "--no-dereference", "L", "R"}, &code, m_dir.path());
        // diff exits with 0 for equal trees and 1 for differences; higher codes mean trouble.
        QVERIFY2(code == 0 || code == 1, out.constData());
        const Lines expected = fromDiff(out);
        const Lines got = ours(m_dir.filePath("L"), m_dir.filePath("R"));
        // Two empty sets would be equal, so the trees must differ for the row to prove anything.
        QVERIFY(!expected.isEmpty());
        QVERIFY2(got == expected, QByteArray(show(got) + "---\n" + show(expected)).constData());
    }

    // diff stops at PATH_MAX ("File name too long"); a walk by descriptors does not.
    void beyondPathMax_data() { againstDiff_data(); }
    void beyondPathMax()
    {
        if (QStandardPaths::findExecutable("python3").isEmpty())
            QSKIP("python3 is needed");
        QFETCH(quint32, seed);
        QRandomGenerator rng(seed);
        bytetrees::generate(rng, base("L"), base("R"), true);
        int code = -1;
        const QByteArray out = bytetrees::run("python3", {"-c", kDescriptorDiff, "L", "R"}, &code, m_dir.path());
        // The script tells differences by its output alone, so a code other than 0 is a failure of
        // the script itself.
        QCOMPARE(code, 0);
        const Lines expected = fromLines(out);
        // Makes sure the trees reach past the limit, as the row would otherwise repeat what
        // againstDiff covers. The length counts the two-character prefix too.
        QVERIFY(std::any_of(expected.begin(), expected.end(), [](const QByteArray& l) { return l.size() > PATH_MAX; }));
        const Lines got = ours(m_dir.filePath("L"), m_dir.filePath("R"));
        QVERIFY2(got == expected, QByteArray(show(got) + "---\n" + show(expected)).constData());
    }
};

QTEST_GUILESS_MAIN(TestCompareOracle)
#include "tst_compareoracle.moc"
