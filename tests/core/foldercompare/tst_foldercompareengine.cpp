/*
 * Checks the result trees that FolderCompareEngine builds from two folders: pairing, order,
 * status, filters, depth, errors, cancelling and parallel runs. Most tests describe both trees in
 * short strings, let makeTrees write them to disk, run the engine and compare the rendered result
 * with an expected string. Probing sources count reads and hashes and can make a listing fail, and
 * a HeldListing stops a run at a known point so that a test can act in the middle of it. One test
 * takes its expected answers from the diff program instead.
 */
#include "tests/core/comparefixture.h"
#include "core/types/coretypes.h"
#include "core/foldercompare/foldercompareengine.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace vexalo;

// Lets a test column hold a std::function, since column values are kept as QVariant. It must stand
// outside any namespace and before the first use; Setup below is an alias of the same type and
// needs no declaration of its own.
Q_DECLARE_METATYPE(std::function<void(vexalo::FolderCompareEngine&)>)

namespace {

using Setup = std::function<void(FolderCompareEngine&)>;

// Tells whether folders come before files and names strictly rise within each kind, at each level.
// Two equal names in a row fail, and lists of one or no entry pass.
bool sortedEverywhere(const QVector<CompareResult>& children)
{
    // One folder side is enough, so a folder paired with a file belongs among the folders.
    const auto dirNode = [](const CompareResult& n) {
        return (n.left.exists() && n.left.isDir) || (n.right.exists() && n.right.isDir);
    };
    const auto name = [](const CompareResult& n) { return n.left.exists() ? n.left.fileName : n.right.fileName; };
    for (int i = 1; i < children.size(); ++i) {
        const CompareResult& a = children.at(i - 1);
        const CompareResult& b = children.at(i);
        // When the kinds differ, the earlier node must be the folder and names do not matter;
        // otherwise the names decide. A file z before a folder a fails, a folder z before a file a
        // passes.
        if (dirNode(a) != dirNode(b) ? !dirNode(a) : !(name(a) < name(b)))
            return false;
    }
    for (const CompareResult& c : children) {
        if (!sortedEverywhere(c.children))
            return false;
    }
    return true;
}

// The shape of a tree: its rendering with every status replaced by N.
QString shape(const QVector<CompareResult>& children)
{
    // The vector is implicitly shared and detaches on the first write, so the tree of the caller
    // keeps its statuses.
    QVector<CompareResult> copy = children;
    std::function<void(QVector<CompareResult>&)> blank = [&](QVector<CompareResult>& list) {
        for (CompareResult& c : list) {
            c.status = NotCompared;
            blank(c.children);
        }
    };
    blank(copy);
    return fixture::render(copy);
}

} // namespace

class TestFolderCompareEngine : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Numbers the folder of each tree pair, so that no test or data row sees files from another.
    int m_case = 0;

    // Two fresh folders built from descriptions, as probing sources.
    void makeTrees(const QString& left, const QString& right, std::shared_ptr<fixture::ProbeSource>& l,
                   std::shared_ptr<fixture::ProbeSource>& r)
    {
        const QString base = m_dir.filePath(QString::number(++m_case));
        // QVERIFY returns from the function it stands in, which must therefore return void; the
        // sources go back through the reference parameters.
        QVERIFY(fixture::buildTree(base + QStringLiteral("/L"), left));
        QVERIFY(fixture::buildTree(base + QStringLiteral("/R"), right));
        l = std::make_shared<fixture::ProbeSource>(base + QStringLiteral("/L"));
        r = std::make_shared<fixture::ProbeSource>(base + QStringLiteral("/R"));
    }

private slots:
    void initTestCase() { registerCoreMetaTypes(); }

    // In a tree description a bar separates items, an equals sign precedes file content and a
    // trailing slash makes an empty folder. In the expected text each node is name, colon and a
    // status letter, with its children in brackets: S same, C same content, M similar, D
    // different, L left only, R right only, E error, N not compared.
    void cases_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QString>("expected");
        const Setup none = [](FolderCompareEngine&) {};
        const auto criterion = [](CompareCriterion c) { return Setup([c](FolderCompareEngine& e) { e.options.criterion = c; }); };

        QTest::newRow("two empty folders") << "" << "" << none << "";
        QTest::newRow("pairing is case-sensitive") << "a.txt=1" << "A.txt=1" << none << "A.txt:R a.txt:L";
        // Names sort by character code, not by language: among the files C comes before the
        // underscore, and that before b. Left-only and right-only nodes share one order.
        QTest::newRow("directories first, then by name")
            << "b=1|B/|a/|_x=1" << "c/|C=1" << none << "B:L a:L c:R C:R _x:L b:L";
        // The one differing file marks each folder above it, while its sibling g stays S. Binary
        // is needed because matching times would hide the difference.
        QTest::newRow("difference rolls up") << "a/b/c/f=1|a/g=1" << "a/b/c/f=2|a/g=1" << criterion(CompareCriterion::Binary)
                                             << "a:D[b:D[c:D[f:D]] g:S]";
        // The top level has depth 0, so at a limit of 1 b is still shown but not listed. The
        // difference in f goes unseen and both folders read S.
        QTest::newRow("depth limit") << "a/b/c/f=1" << "a/b/c/f=2"
                                     << Setup([](FolderCompareEngine& e) {
                                            e.options.criterion = CompareCriterion::Binary;
                                            e.maxDepth = 1;
                                        })
                                     << "a:S[b:S]";
        QTest::newRow("depth zero lists the top level") << "a/f=1|g=1" << "a/f=2|g=1"
                                                        << Setup([](FolderCompareEngine& e) { e.maxDepth = 0; })
                                                        << "a:S g:S";
        // C and M do not count as differences for the folder above. The shift of 9000 keeps equal
        // times from settling the pairs first.
        QTest::newRow("same content and similar stay same")
            << "d/x.bin=abc|d/y.cpp=int a; // one\\n" << "d/x.bin=abc@9000|d/y.cpp=int a; // two\\n@9000" << none
            << "d:S[x.bin:C y.cpp:M]";
        QTest::newRow("one-sided folders list their content")
            << "lo/sub/f=1|lo/g=1" << "ro/h=1|ro/e/" << none << "lo:L[sub:L[f:L] g:L] ro:R[e:R h:R]";
        // Against a file, the folder is not listed: its entry in does not appear.
        QTest::newRow("directory against file") << "x/|x/in=1" << "x=1" << none << "x:D";
        // A folder on both sides stays even when the filter leaves nothing in it, as with both.
        // Inside the one-sided lo, sub is dropped because it holds no match, and keep survives
        // through k.cpp.
        QTest::newRow("include list prunes one-sided folders")
            << "a.h=1|a.cpp=1|both/n.txt=1|lo/x.txt=1|lo/sub/y.txt=1|lo/keep/k.cpp=1"
            << "a.cpp=1|both/n.txt=1"
            << Setup([](FolderCompareEngine& e) { e.filter = FileFilter({QStringLiteral("*.cpp")}, {}); })
            << "both:S lo:L[keep:L[k.cpp:L]] a.cpp:S";
        // Pruning works on what lies inside a one-sided folder; lo itself, at the top level, stays
        // although it ends up empty.
        QTest::newRow("include list keeps an empty top-level one-sided folder")
            << "lo/x.txt=1|lo/sub/y.txt=1" << ""
            << Setup([](FolderCompareEngine& e) { e.filter = FileFilter({QStringLiteral("*.cpp")}, {}); })
            << "lo:L";
        // The left file x fails the filter and takes the right folder of that name with it, even
        // though in.cpp would match.
        QTest::newRow("right entry of a filtered left name is dropped")
            << "x=1" << "x/|x/in.cpp=1"
            << Setup([](FolderCompareEngine& e) { e.filter = FileFilter({QStringLiteral("*.cpp")}, {}); }) << "";
        QTest::newRow("exclude list") << "build/o=1|src/a.tmp=1|src/b=1" << "build/o=2|src/b=1"
                                      << Setup([](FolderCompareEngine& e) {
                                             e.filter = FileFilter({}, {QStringLiteral("build"),
                                                                        QStringLiteral("*.tmp")});
                                         })
                                      << "src:S[b:S]";
    }
    void cases()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(Setup, setup);
        QFETCH(QString, expected);
        std::shared_ptr<fixture::ProbeSource> l;
        std::shared_ptr<fixture::ProbeSource> r;
        makeTrees(left, right, l, r);
        FolderCompareEngine engine;
        engine.left = l;
        engine.right = r;
        setup(engine);

        const CompareResult root = engine.compare();
        // The root stays Same whatever its children are, as in the row where a is D, and it has no
        // entry on either side.
        QCOMPARE(root.status, Same);
        QVERIFY(!root.left.exists() && !root.right.exists());
        QCOMPARE(fixture::render(root.children), expected);

        QFuture<CompareResult> async = engine.compareAsync();
        QCOMPARE(fixture::render(async.result().children), expected);
        QCOMPARE(async.result().status, Same);

        // A scan gives the same shape with every status NotCompared and reads no content.
        l->reads = r->reads = l->hashes = r->hashes = 0;
        // Under the same depth limit and filter, a scan must yield the same nodes as the
        // comparison above.
        const CompareResult scanned = engine.scanAsync().result();
        QCOMPARE(scanned.status, NotCompared);
        QCOMPARE(fixture::render(scanned.children), shape(root.children));
        QCOMPARE(l->reads + r->reads + l->hashes + r->hashes, 0);
    }

    void scanReadsNoContent_data()
    {
        QTest::addColumn<int>("criterion");
        QTest::newRow("time") << int(CompareCriterion::Time);
        QTest::newRow("crc") << int(CompareCriterion::Crc);
        QTest::newRow("binary") << int(CompareCriterion::Binary);
        QTest::newRow("rules") << int(CompareCriterion::Rules);
    }
    void scanReadsNoContent()
    {
        QFETCH(int, criterion);
        std::shared_ptr<fixture::ProbeSource> l;
        std::shared_ptr<fixture::ProbeSource> r;
        // The shifted times on a.cpp and f would force a read under Time, and their equal sizes do
        // so under Binary and Rules. A scan that judged pairs would therefore be caught.
        makeTrees("a.cpp=int x;@5000|d/b.py=# c\\nx=1|d/e/f=abc", "a.cpp=int y;|d/b.py=x=1|d/e/f=abc@5000", l, r);
        FolderCompareEngine engine;
        engine.left = l;
        engine.right = r;
        engine.options.criterion = CompareCriterion(criterion);
        const CompareResult scanned = engine.scanAsync().result();
        QCOMPARE(fixture::render(scanned.children), QStringLiteral("d:N[e:N[f:N] b.py:N] a.cpp:N"));
        QCOMPARE(l->reads + r->reads + l->hashes + r->hashes, 0);
        // The same tree compared does read, so the probe sees reads.
        engine.compare();
        QVERIFY(l->reads + r->reads + l->hashes + r->hashes > 0);
    }

    // Under exact bytes the left-only, right-only and different leaves are those diff -rq reports.
    void agreesWithDiff_data()
    {
        // Time is left out because it can call files equal without looking at their bytes, which
        // diff never does. Fixed seeds make each tree repeatable.
        QTest::addColumn<int>("criterion");
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : {1u, 2u, 3u, 4u}) {
            QTest::addRow("binary %u", seed) << int(CompareCriterion::Binary) << seed;
            QTest::addRow("rules %u", seed) << int(CompareCriterion::Rules) << seed;
            QTest::addRow("crc %u", seed) << int(CompareCriterion::Crc) << seed;
        }
    }
    void agreesWithDiff()
    {
        QFETCH(int, criterion);
        QFETCH(quint32, seed);
        const QString base = m_dir.filePath(QStringLiteral("oracle%1_%2").arg(seed).arg(criterion));
        const QString lroot = base + QStringLiteral("/L");
        const QString rroot = base + QStringLiteral("/R");
        QRandomGenerator rng(seed);
        // Covers names that differ only in case, spaces, a leading dot, a tilde and a non-ASCII
        // letter.
        const QStringList names{"a",   "B", "b",  "c.txt", "C.txt", "long name", "ü.md", ".hid",
                                "x-1", "Z", "z2", "d.cpp", "e",     "F",         "g h",  "~t"};
        QStringList leftItems;
        QStringList rightItems;
        std::function<void(const QString&, int)> grow = [&](const QString& dir, int depth) {
            QStringList pool = names;
            // The top folder gets 12 entries and deeper ones 4 to 12. Each takes its name out of a
            // pool of 16, so names do not repeat within a folder and the pool cannot run dry.
            const int n = depth == 0 ? 12 : 4 + int(rng.bounded(9));
            for (int i = 0; i < n; ++i) {
                const QString path = dir + pool.takeAt(int(rng.bounded(pool.size())));
                // About one entry in three becomes a folder, down to depth 3, where the recursion
                // ends.
                if (depth < 3 && rng.bounded(3) == 0) {
                    grow(path + QLatin1Char('/'), depth + 1);
                    continue;
                }
                const QString content = QString::number(rng.bounded(1000));
                // Draws 0 to 8. Case 2 changes the length and case 3 keeps it, so both the size
                // check and the byte check are exercised. Cases 4 and 5 set a folder against a
                // file in each direction, and 6 to 8 fall to the default and make equal files.
                switch (rng.bounded(9)) {
                case 0: leftItems << path + '=' + content; break;
                case 1: rightItems << path + '=' + content; break;
                case 2: leftItems << path + '=' + content; rightItems << path + '=' + content + 'x'; break;
                case 3: leftItems << path + "=1" + content; rightItems << path + "=2" + content; break;
                case 4: leftItems << path + '/'; rightItems << path + '=' + content; break;
                case 5: leftItems << path + '=' + content; rightItems << path + "/in=1"; break;
                default: leftItems << path + '=' + content; rightItems << path + '=' + content; break;
                }
            }
        };
        grow(QString(), 0);
        QVERIFY(fixture::buildTree(lroot, leftItems.join('|')));
        QVERIFY(fixture::buildTree(rroot, rightItems.join('|')));

        QProcess diff;
        diff.start(QStringLiteral("diff"), {QStringLiteral("-rq"), lroot, rroot});
        QVERIFY(diff.waitForFinished(60000));
        // diff exits with 0 for equal trees and 1 for differing ones; a higher code means that it
        // failed and its output cannot serve as the answer.
        QVERIFY2(diff.exitCode() <= 1, diff.readAllStandardError().constData());
        QSet<QString> leftOnly, rightOnly, differ;
        const QStringList lines = QString::fromUtf8(diff.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        const auto rel = [](const QString& root, const QString& path) {
            return path == root ? QString() : path.mid(root.size() + 1);
        };
        static const QRegularExpression only(QStringLiteral("^Only in (.*): (.*)$"));
        static const QRegularExpression files(QStringLiteral("^Files (.*) and (.*) differ$"));
        static const QRegularExpression kinds(QStringLiteral("^File (.*) is a .* while file (.*) is a .*$"));
        for (const QString& line : lines) {
            QRegularExpressionMatch m;
            if ((m = only.match(line)).hasMatch()) {
                const bool onLeft = m.captured(1).startsWith(lroot);
                const QString dir = rel(onLeft ? lroot : rroot, m.captured(1));
                const QString path = dir.isEmpty() ? m.captured(2) : dir + '/' + m.captured(2);
                (onLeft ? leftOnly : rightOnly) << path;
            } else if ((m = files.match(line)).hasMatch() || (m = kinds.match(line)).hasMatch()) {
                // Both kinds of message name the left path first, so cutting off the left root
                // gives the path common to both sides.
                differ << rel(lroot, m.captured(1));
            } else {
                QFAIL(qPrintable(QStringLiteral("unexpected diff line: ") + line));
            }
        }

        FolderCompareEngine engine;
        engine.left = std::make_shared<LocalDataSource>(lroot);
        engine.right = std::make_shared<LocalDataSource>(rroot);
        engine.options.criterion = CompareCriterion(criterion);
        const CompareResult root = engine.compare();
        QSet<QString> ourLeft, ourRight, ourDiffer;
        // Flattens the tree in the way diff reports it. A one-sided folder counts as a single
        // entry and is not entered. A Different pair of folders is entered, since its status only
        // sums up what lies below, and a folder against a file counts as differing itself.
        std::function<void(const QVector<CompareResult>&)> collect = [&](const QVector<CompareResult>& list) {
            for (const CompareResult& c : list) {
                if (c.status == LeftOnly)
                    ourLeft << c.left.relativePath;
                else if (c.status == RightOnly)
                    ourRight << c.right.relativePath;
                else if (c.status == Different && !(c.left.isDir && c.right.isDir))
                    ourDiffer << c.left.relativePath;
                else if (c.left.isDir && c.right.isDir)
                    collect(c.children);
                else
                    QCOMPARE(c.status, Same);
            }
        };
        collect(root.children);
        // Without this, empty sets on both sides would agree and prove nothing.
        QVERIFY(!leftOnly.isEmpty() && !rightOnly.isEmpty() && !differ.isEmpty());
        QCOMPARE(ourLeft, leftOnly);
        QCOMPARE(ourRight, rightOnly);
        QCOMPARE(ourDiffer, differ);
    }

    // A folder whose listing fails is an error with its message, never a source of one-sided entries.
    void listingFailureIsAnError_data()
    {
        QTest::addColumn<QString>("failing");  // "L:path" or "R:path"
        QTest::addColumn<QString>("expected");
        // The failure on the right hides the left content as well: b does not show up as left
        // only, because nothing is known about its partner.
        QTest::newRow("right folder of a pair") << "R:sub" << "only:L[y:L] sub:E";
        QTest::newRow("left folder of a pair") << "L:sub" << "only:L[y:L] sub:E";
        QTest::newRow("left-only folder") << "L:only" << "only:E sub:D[deep:S[x:S] b:L c:R]";
        // Only deep becomes E. Its parent is D in any case, because b and c are each on one side.
        QTest::newRow("folder deeper down") << "R:sub/deep" << "only:L[y:L] sub:D[deep:E b:L c:R]";
    }
    void listingFailureIsAnError()
    {
        QFETCH(QString, failing);
        QFETCH(QString, expected);
        std::shared_ptr<fixture::ProbeSource> l;
        std::shared_ptr<fixture::ProbeSource> r;
        makeTrees("sub/b=1|sub/deep/x=1|only/y=1", "sub/c=1|sub/deep/x=1", l, r);
        (failing.startsWith('L') ? l : r)->failingListings << failing.mid(2);
        FolderCompareEngine engine;
        engine.left = l;
        engine.right = r;
        const CompareResult root = engine.compare();
        QCOMPARE(root.status, Same);
        QCOMPARE(fixture::render(root.children), expected);
        // Searches depth first and returns a pointer into the tree it is given, so root has to
        // stay alive while err is in use.
        std::function<const CompareResult*(const QVector<CompareResult>&)> findError =
            [&](const QVector<CompareResult>& list) -> const CompareResult* {
            for (const CompareResult& c : list) {
                if (c.status == Error)
                    return &c;
                if (const CompareResult* found = findError(c.children))
                    return found;
            }
            return nullptr;
        };
        const CompareResult* err = findError(root.children);
        QVERIFY(err);
        QCOMPARE(err->errorMessage, QStringLiteral("无法读取目录: ") + failing.mid(2));
        QVERIFY(err->children.isEmpty());

        // Re-comparing the failed node reports the same.
        const CompareResult again = engine.compareSelected({*err});
        QCOMPARE(again.children.size(), 1);
        QCOMPARE(again.children.at(0).status, Error);
        QCOMPARE(again.children.at(0).errorMessage, err->errorMessage);
    }

    void rootListingFailure()
    {
        std::shared_ptr<fixture::ProbeSource> l;
        std::shared_ptr<fixture::ProbeSource> r;
        makeTrees("a=1|b=1", "a=1", l, r);
        // An empty relative path is the root folder itself.
        l->failingListings << QString();
        FolderCompareEngine engine;
        engine.left = l;
        engine.right = r;
        // All three ways of starting a run must report it. This is the case where the root is not
        // Same, and the readable right side is not shown as right only.
        for (const CompareResult& root : {engine.compare(), engine.compareAsync().result(),
                                          engine.scanAsync().result()}) {
            QCOMPARE(root.status, Error);
            QCOMPARE(root.errorMessage, QStringLiteral("无法读取目录: "));
            QVERIFY(root.children.isEmpty());
        }
    }

    // A folder that does not exist counts as empty, unlike one whose listing fails, so a is
    // plainly left only.
    void missingRootListsAsEmpty()
    {
        std::shared_ptr<fixture::ProbeSource> l;
        std::shared_ptr<fixture::ProbeSource> r;
        makeTrees("a=1", "", l, r);
        FolderCompareEngine engine;
        engine.left = l;
        engine.right = std::make_shared<LocalDataSource>(m_dir.filePath(QStringLiteral("no-such-folder")));
        QCOMPARE(fixture::render(engine.compare().children), QStringLiteral("a:L"));
    }

    void linkLoopsAreShownNotWalked()
    {
        std::shared_ptr<fixture::ProbeSource> l;
        std::shared_ptr<fixture::ProbeSource> r;
        // The links up and self lead back to a folder that is already being walked, so they appear
        // without children. The link side leads to other, which is not above it, and is walked
        // like a normal folder. On the left alone, back leads to its own parent.
        const QString tree = QStringLiteral("d/f=1|d/up->..|d/self->.|d/side->../other|other/o=1");
        makeTrees(tree + QStringLiteral("|lo/back->../lo"), tree, l, r);
        FolderCompareEngine engine;
        engine.left = l;
        engine.right = r;
        const CompareResult root = engine.compare();
        QCOMPARE(fixture::render(root.children),
                 QStringLiteral("d:S[self:S side:S[o:S] up:S f:S] lo:L[back:L] other:S[o:S]"));
        QVERIFY(root.children.at(0).children.at(0).left.isSymLink);
        // A loop on one side only keeps the pair from being walked on both.
        std::shared_ptr<fixture::ProbeSource> l2;
        std::shared_ptr<fixture::ProbeSource> r2;
        // The left x leads back to d while the right x is a real folder holding y. Since x is not
        // walked, y does not appear as right only.
        makeTrees("d/x->.", "d/x/y=1", l2, r2);
        engine.left = l2;
        engine.right = r2;
        QCOMPARE(fixture::render(engine.compare().children), QStringLiteral("d:S[x:S]"));
        // Re-comparing the link node itself does not walk it either.
        const CompareResult link = engine.compare().children.at(0).children.at(0);
        QCOMPARE(fixture::render(engine.compareSelected({link}).children), QStringLiteral("x:S"));
    }

    void compareSelected()
    {
        std::shared_ptr<fixture::ProbeSource> l;
        std::shared_ptr<fixture::ProbeSource> r;
        makeTrees("d/a=1|d/s/t=1|f=1|lo/x=1", "d/a=2|d/s/t=1|f=1|ro/", l, r);
        FolderCompareEngine engine;
        engine.left = l;
        engine.right = r;
        engine.options.criterion = CompareCriterion::Binary;
        const CompareResult first = engine.compare();
        QCOMPARE(fixture::render(first.children), QStringLiteral("d:D[s:S[t:S] a:D] lo:L[x:L] ro:R f:S"));

        // Change the left tree, then re-compare chosen nodes in the order given.
        QVERIFY(fixture::buildTree(l->rootPath(), QStringLiteral("d/a=2|lo/y=1|f=9")));
        // Picks f, d, an empty node and lo, in an order that is not the sorted one; ro is left
        // out.
        QVector<CompareResult> items{first.children.at(3), first.children.at(0), CompareResult(),
                                     first.children.at(1)};
        // Old values in a chosen node must not matter: the base path is gone from the result and
        // the children are listed anew.
        items[1].base.relativePath = QStringLiteral("base");
        items[1].children.clear();
        const CompareResult again = engine.compareSelected(items);
        QCOMPARE(again.status, Same);
        // The order given is kept. The left f now holds 9, so it turns D; d/a matches at last,
        // which makes d S. The node without any entry becomes E, and lo has gained y beside the
        // older x.
        QCOMPARE(fixture::render(again.children), QStringLiteral("f:D d:S[s:S[t:S] a:S] :E lo:L[x:L y:L]"));
        QCOMPARE(again.children.at(1).base.relativePath, QString());
        QVERIFY(again.children.at(2).children.isEmpty());

        QCOMPARE(fixture::render(engine.compareSelectedAsync(items).result().children),
                 fixture::render(again.children));
        // Depth counts from the chosen nodes: at 0 they are judged but not opened.
        engine.maxDepth = 0;
        QCOMPARE(fixture::render(engine.compareSelected(items).children), QStringLiteral("f:D d:S :E lo:L"));
    }

    void cancelGivesSortedPartialTree_data()
    {
        QTest::addColumn<int>("criterion");
        QTest::newRow("time") << int(CompareCriterion::Time);
        QTest::newRow("binary") << int(CompareCriterion::Binary);  // content pairs are judged ahead in blocks
    }
    void cancelGivesSortedPartialTree()
    {
        QFETCH(int, criterion);
        QStringList left;
        QStringList right;
        // Makes four folders with 10 shared and 10 right-only files each, 40 left-only files and
        // 40 right-only folders. A run cut short can thus leave out nodes of each kind, and the
        // order must still hold.
        for (int i = 0; i < 40; ++i) {
            left << QStringLiteral("d%1/f%2=1").arg(i % 4).arg(i);
            right << QStringLiteral("d%1/f%2=1").arg(i % 4).arg(i);
            right << QStringLiteral("d%1/r%2=1").arg(i % 4).arg(i);
            left << QStringLiteral("z%1=1").arg(i);
            right << QStringLiteral("Y%1/").arg(i);
        }
        std::shared_ptr<fixture::ProbeSource> l;
        std::shared_ptr<fixture::ProbeSource> r;
        makeTrees(left.join('|'), right.join('|'), l, r);
        FolderCompareEngine engine;
        engine.left = l;
        engine.right = r;
        engine.options.criterion = CompareCriterion(criterion);
        const int full = fixture::countNodes(engine.compare());

        int emitted = 0;
        // A direct connection runs this inside the emit, so the flag is set before the run goes
        // on. A queued call would wait for the event loop, which compare blocks. The single signal
        // counted below shows that the run reports no more progress afterwards.
        connect(&engine, &FolderCompareEngine::progress, this,
                [&] {
                    ++emitted;
                    engine.cancelRequested = true;
                },
                Qt::DirectConnection);
        const CompareResult partial = engine.compare();
        QCOMPARE(emitted, 1);
        QVERIFY(engine.cancelRequested);
        QVERIFY(fixture::countNodes(partial) < full);
        QVERIFY(sortedEverywhere(partial.children));
        QVERIFY(!partial.children.isEmpty());
        // Left connected, the slot would cancel the next run as well.
        disconnect(&engine, &FolderCompareEngine::progress, this, nullptr);

        // The next run starts uncancelled, and a run stops when cancelled before it lists anything.
        QCOMPARE(fixture::countNodes(engine.compare()), full);
        engine.cancelRequested = true;
        // compareDirectory does not clear the flag, so it returns the bare root; compareAsync does
        // clear it and runs in full.
        QCOMPARE(fixture::countNodes(engine.compareDirectory(QString(), QString(), 0)), 1);
        QCOMPARE(fixture::countNodes(engine.compareAsync().result()), full);
    }

    void cancelAnAsyncRun()
    {
        std::shared_ptr<fixture::ProbeSource> l;
        std::shared_ptr<fixture::ProbeSource> r;
        makeTrees("a/x=1|b/y=1", "a/x=1|b/y=1", l, r);
        // Stops the first run inside a listing of the left source, so that the flag is surely set
        // while that run is active.
        fixture::HeldListing hold(l);
        FolderCompareEngine engine;
        engine.left = l;
        engine.right = r;
        QFuture<CompareResult> future = engine.compareAsync();
        hold.waitUntilHeld();
        engine.cancelRequested = true;
        // The next run starts uncancelled, and does not resume the cancelled one.
        QCOMPARE(fixture::render(engine.compareAsync().result().children), QStringLiteral("a:S[x:S] b:S[y:S]"));
        // The new run cleared the flag of the engine, yet the held one must remain cancelled. Each
        // run therefore needs a cancel state of its own.
        QVERIFY(!engine.cancelRequested);
        hold.open();
        // Stopped before its first entry: an empty root, still a result.
        const CompareResult root = future.result();
        QCOMPARE(root.status, Same);
        QVERIFY(root.children.isEmpty());
    }

    void progressEveryTenLeftEntries()
    {
        QStringList left;
        // The files f00 to f09 are the first ten, so the first signal names f09 and the second
        // f19. The folder d itself has not been counted by then, and the last five files bring no
        // further signal.
        for (int i = 0; i < 25; ++i)
            left << QStringLiteral("d/f%1=1").arg(i, 2, 10, QLatin1Char('0'));
        left << QStringLiteral("d/skip.tmp=1");
        std::shared_ptr<fixture::ProbeSource> l;
        std::shared_ptr<fixture::ProbeSource> r;
        makeTrees(left.join('|'), "d/f00=1|d/only=1", l, r);
        FolderCompareEngine engine;
        engine.left = l;
        engine.right = r;
        engine.filter = FileFilter({}, {QStringLiteral("*.tmp")});
        QSignalSpy spy(&engine, &FolderCompareEngine::progress);
        engine.compareAsync().waitForFinished();
        // Signals may arrive after the run has finished, so the count is polled instead of checked
        // once.
        QTRY_COMPARE(spy.count(), 2);
        QCOMPARE(spy.at(0).at(0).toInt(), 10);
        QCOMPARE(spy.at(0).at(2).toString(), QStringLiteral("对比 d/f09"));
        QCOMPARE(spy.at(1).at(0).toInt(), 20);
        QCOMPARE(spy.at(1).at(2).toString(), QStringLiteral("对比 d/f19"));
        for (const QList<QVariant>& args : qAsConst(spy))
            QVERIFY(args.at(0).toInt() <= args.at(1).toInt());
    }

    // A single-pair comparison during a scan compares normally: list-only mode belongs to the scan.
    void listOnlyBelongsToTheScan()
    {
        std::shared_ptr<fixture::ProbeSource> l;
        std::shared_ptr<fixture::ProbeSource> r;
        makeTrees("a=1|b=x", "a=1|b=y@9000", l, r);
        fixture::HeldListing hold(l);
        FolderCompareEngine engine;
        engine.left = l;
        engine.right = r;
        // The scan is held in the middle while single pairs and a whole comparison run on the same
        // engine. They must give real statuses, and the scan must still end with N.
        QFuture<CompareResult> scan = engine.scanAsync();
        hold.waitUntilHeld();
        const FileEntry lb = l->fileInfo(QStringLiteral("b"));
        const FileEntry rb = r->fileInfo(QStringLiteral("b"));
        QCOMPARE(engine.compareEntries(lb, rb), Different);
        QCOMPARE(engine.compareFiles(lb, rb), Different);
        QCOMPARE(fixture::render(engine.compare().children), QStringLiteral("a:S b:D"));
        hold.open();
        QCOMPARE(fixture::render(scan.result().children), QStringLiteral("a:N b:N"));
    }

    // A task keeps its own sources, options and filter: the engine may go while it runs.
    void taskOutlivesItsEngine()
    {
        std::shared_ptr<fixture::ProbeSource> l;
        std::shared_ptr<fixture::ProbeSource> r;
        QStringList many;
        for (int i = 0; i < 30; ++i)
            many << QStringLiteral("f%1=1").arg(i);
        makeTrees(many.join('|') + "|keep.cpp=1", "keep.cpp=2|other.h=1", l, r);
        fixture::HeldListing hold(l);
        auto engine = std::make_unique<FolderCompareEngine>();
        engine->left = l;
        engine->right = r;
        engine->options.criterion = CompareCriterion::Binary;
        engine->filter = FileFilter({QStringLiteral("*.cpp")}, {});
        QSignalSpy spy(engine.get(), &FolderCompareEngine::progress);
        QFuture<CompareResult> future = engine->compareAsync();
        hold.waitUntilHeld();
        // Engine and local sources are released while the run is held, so it has to live on what
        // it took over at its start.
        engine.reset();
        l.reset();
        r.reset();
        hold.open();
        // The result depends on all of it: the filter hides other.h and the many f files, and
        // Binary finds 1 against 2.
        QCOMPARE(fixture::render(future.result().children), QStringLiteral("keep.cpp:D"));
    }

    // Pairs are judged side by side only while their content is small: large files are read one
    // pair at a time, so memory does not grow with the number of threads.
    void largeFilesAreReadOnePairAtATime_data()
    {
        QTest::addColumn<int>("criterion");
        QTest::newRow("binary") << int(CompareCriterion::Binary);
        QTest::newRow("rules") << int(CompareCriterion::Rules);
    }
    void largeFilesAreReadOnePairAtATime()
    {
        QFETCH(int, criterion);
        std::shared_ptr<fixture::ProbeSource> l;
        std::shared_ptr<fixture::ProbeSource> r;
        makeTrees("small=1", "small=1", l, r);
        // At 20 MiB these files lie above the 16 MiB from which the probe is set to count a read
        // as big.
        constexpr qint64 kBig = 20 * 1024 * 1024;
        QStringList expected{QStringLiteral("small:S")};
        for (int i = 0; i < 12; ++i) {
            const QString name = QStringLiteral("big%1").arg(i, 2, 10, QLatin1Char('0'));
            for (const auto& side : {l, r}) {
                QFile f(side->absolutePath(name));
                QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(kBig));  // sparse
            }
            expected.insert(i, name + QStringLiteral(":S"));
        }
        l->bigFile = r->bigFile = 16 * 1024 * 1024;
        FolderCompareEngine engine;
        engine.left = l;
        engine.right = r;
        engine.options.criterion = CompareCriterion(criterion);
        QCOMPARE(fixture::render(engine.compare().children), expected.join(' '));
        // The peak of big reads going on at once: 1 means that no two large pairs overlapped on
        // this side.
        QCOMPARE(l->mostBigReads.load(), 1);
        QCOMPARE(r->mostBigReads.load(), 1);
    }

    void runsAtTheSameTime()
    {
        QStringList items;
        // The marker %2 stands there twice and both are replaced by i, so i = 9 gives d2/f9=9.
        for (int i = 0; i < 200; ++i)
            items << QStringLiteral("d%1/f%2=%2").arg(i % 7).arg(i);
        std::shared_ptr<fixture::ProbeSource> l;
        std::shared_ptr<fixture::ProbeSource> r;
        makeTrees(items.join('|') + "|x=1", items.join('|') + "|x=2", l, r);
        FolderCompareEngine engine;
        engine.left = l;
        engine.right = r;
        engine.options.criterion = CompareCriterion::Crc;
        const QString expected = fixture::render(engine.compare().children);
        // Comparisons take the even places and scans the odd ones, all started before any result
        // is awaited.
        QVector<QFuture<CompareResult>> runs;
        for (int i = 0; i < 4; ++i) {
            runs << engine.compareAsync();
            runs << engine.scanAsync();
        }
        for (int i = 0; i < runs.size(); ++i) {
            const QString got = fixture::render(runs[i].result().children);
            // Each scan is checked against a fresh comparison, which may itself run beside those
            // still going.
            QCOMPARE(got, i % 2 == 0 ? expected : shape(engine.compare().children));
        }
    }

    void pruneEmptyDirectories()
    {
        CompareResult dir;
        dir.left.relativePath = dir.left.fileName = QStringLiteral("d");
        dir.left.isDir = true;
        dir.status = LeftOnly;
        CompareResult file;
        file.right.relativePath = file.right.fileName = QStringLiteral("f");
        file.status = RightOnly;
        CompareResult full = dir;
        full.left.fileName = QStringLiteral("e");
        full.children = {file};
        CompareResult failed = dir;
        failed.left.fileName = QStringLiteral("g");
        failed.status = Error;
        QVector<CompareResult> list{dir, full, file, failed, dir};
        // With false the list stays as it is, empty folders included.
        FolderCompareEngine::pruneEmptyDirectories(list, false);
        QCOMPARE(list.size(), 5);
        // With true both d nodes go. The folder e stays because of its child, f because it is a
        // file, and g because an Error must stay visible even without children.
        FolderCompareEngine::pruneEmptyDirectories(list, true);
        QCOMPARE(fixture::render(list), QStringLiteral("e:L[f:R] f:R g:E"));
    }

    void listOneSideDirectly()
    {
        std::shared_ptr<fixture::ProbeSource> l;
        std::shared_ptr<fixture::ProbeSource> r;
        makeTrees("lo/a=1|lo/s/b=1", "ro/c=1", l, r);
        FolderCompareEngine engine;
        engine.left = l;
        engine.right = r;
        QCOMPARE(fixture::render(engine.listLeftOnly(QStringLiteral("lo"), 1).children),
                 QStringLiteral("s:L[b:L] a:L"));
        // The entries of lo are at depth 1, as passed in, so at this limit s is shown but b inside
        // it is not.
        engine.maxDepth = 1;
        QCOMPARE(fixture::render(engine.listLeftOnly(QStringLiteral("lo"), 1).children), QStringLiteral("s:L a:L"));
        QCOMPARE(engine.listRightOnly(QStringLiteral("ro"), 1).children.at(0).right.relativePath,
                 QStringLiteral("ro/c"));
        // Without a source there is nothing to list, and the result has no children.
        engine.right.reset();
        QVERIFY(engine.listRightOnly(QStringLiteral("ro"), 1).children.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestFolderCompareEngine)
#include "tst_foldercompareengine.moc"
