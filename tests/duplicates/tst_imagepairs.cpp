/*
 * Checks the search for similar images at three levels: within one list of files, across two lists
 * with exclusions, and over a folder on disk. Most tests copy the same few base images under new
 * names, so identical copies give ties at similarity 1.0 and expose the order of the results.
 * Others feed unreadable files, thresholds outside the range and a stop flag that is already set,
 * and check both the returned value and the output arguments. The sort and the path order that the
 * results depend on are also tested alone.
 */
#include "core/types/cancelflag.h"
#include "duplicates/folderimagescan.h"
#include "duplicates/imagehash.h"
#include "duplicates/imagepairs.h"
#include "imagefixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace vexalo::dupdetect;

namespace {

// Copies a fixture to name below dir, creating subfolders first because QFile::copy does not.
// QFile::copy also refuses to overwrite, so reusing a name in one folder ends the program here
// instead of leaving a test with the wrong files.
QString copyTo(const QDir& dir, const QString& source, const QString& name)
{
    const QString target = dir.filePath(name);
    QDir().mkpath(QFileInfo(target).absolutePath());
    if (!QFile::copy(source, target))
        qFatal("cannot copy to %s", qPrintable(target));
    return target;
}

const QString plasma7 = imagefixtures::base(QStringLiteral("plasma7.png"));
const QString plasma8 = imagefixtures::base(QStringLiteral("plasma8.png"));
const QString gradient = imagefixtures::base(QStringLiteral("gradient.png"));
const QString blur = imagefixtures::base(QStringLiteral("plasma7_blur.png"));

} // namespace

class TestImagePairs : public QObject {
    Q_OBJECT

private slots:
    void withinList()
    {
        QTemporaryDir dir;
        const QString a = copyTo(QDir(dir.path()), plasma7, QStringLiteral("a.png"));
        const QString b = copyTo(QDir(dir.path()), plasma7, QStringLiteral("b.png"));
        const QString c = copyTo(QDir(dir.path()), plasma7, QStringLiteral("c.png"));
        const QStringList images{a, QStringLiteral("/missing.png"), b, plasma8, c};
        const QVector<DuplicateImagePair> pairs = compareImagesWithin(images, 16, 0, 0, 90);
        // Ties keep the order of the loops: the first image runs forward, the second backward from
        // the end. With a, b and c equal that gives (a, c), (a, b), (b, c). The missing file is
        // skipped, and plasma8 stays below 90 % against the others.
        QCOMPARE(pairs, (QVector<DuplicateImagePair>{{a, c, 1.0}, {a, b, 1.0}, {b, c, 1.0}}));
        // No range test here: 100 % still reports identical images, -5 % reports every pair.
        QCOMPARE(compareImagesWithin(images, 16, 0, 0, 100).size(), 3);
        // Four of the five paths can be read, and 4 * 3 / 2 = 6 pairs.
        QCOMPARE(compareImagesWithin(images, 16, 0, 0, -5).size(), 6);
        QCOMPARE(compareImagesWithin({a}, 16, 0, 0, 0).size(), 0);
    }

    void highestSimilarityFirst()
    {
        // At threshold 0 all 4 * 3 / 2 = 6 pairs are reported, so the order is checked over the
        // whole range of similarities. The two plasma7 entries are the same file, yet count as two
        // images.
        const QVector<DuplicateImagePair> pairs = compareImagesWithin({plasma7, blur, plasma8, plasma7}, 20, 0, 0, 0);
        QCOMPARE(pairs.size(), 6);
        for (int i = 1; i < pairs.size(); ++i)
            QVERIFY(pairs[i - 1].similarity >= pairs[i].similarity);
        QCOMPARE(pairs[0], (DuplicateImagePair{plasma7, plasma7, 1.0}));
        QCOMPARE(pairs[0].pathB, plasma7);
    }

    void acrossLists()
    {
        QTemporaryDir dir;
        const QDir d(dir.path());
        const QString l0 = copyTo(d, plasma7, QStringLiteral("l0.png"));
        const QString l1 = copyTo(d, plasma7, QStringLiteral("l1.png"));
        const QString r0 = copyTo(d, plasma7, QStringLiteral("r0.png"));
        const QString r1 = copyTo(d, plasma7, QStringLiteral("r1.png"));
        const QVector<DuplicateImagePair> pairs = compareImageSets({}, {l0, l1, gradient}, {r0, QStringLiteral("/x.png"), r1}, 16, 0, 0, 90);
        // Here both sides run backward, unlike the search within one list: l1 comes before l0, and
        // r1 before r0 for each of them. The gradient finds no partner at 90 %.
        QCOMPARE(pairs, (QVector<DuplicateImagePair>{{l1, r1, 1.0}, {l1, r0, 1.0}, {l0, r1, 1.0}, {l0, r0, 1.0}}));
        // Thresholds outside 0..99 give nothing; an empty side gives nothing.
        QVERIFY(compareImageSets({}, {l0}, {r0}, 16, 0, 0, 100).isEmpty());
        QVERIFY(compareImageSets({}, {l0}, {r0}, 16, 0, 0, -1).isEmpty());
        QVERIFY(compareImageSets({}, {l0}, {QStringLiteral("/x.png")}, 16, 0, 0, 50).isEmpty());
        // 99 is the highest threshold accepted across lists, and identical images still pass it.
        QCOMPARE(compareImageSets({}, {l0}, {r0}, 16, 0, 0, 99).size(), 1);
    }

    // A left image that matches an exclusion is never paired, even with a right image that matches none.
    void exclusions()
    {
        for (int kind : {0, 1, 2}) {
            const QStringList left{plasma7, gradient};
            const QStringList right{blur, gradient};
            // The run without exclusions proves that plasma7 and blur do pair at 90 % for this
            // kind. Without it, their absence from the second run would say nothing about the
            // exclusion.
            const QVector<DuplicateImagePair> all = compareImageSets({}, left, right, 16, 0, kind, 90);
            QVERIFY(all.contains({plasma7, blur, hashSimilarity(imageHashBits(plasma7, 16, 0, kind).toString(),
                                                               imageHashBits(blur, 16, 0, kind).toString())}));
            // Excluding plasma7 also takes out blur, because blur is at least 90 % similar to it.
            // Only the gradient is left on each side, and it pairs with itself at 1.0.
            const QVector<DuplicateImagePair> kept = compareImageSets({plasma7}, left, right, 16, 0, kind, 90);
            for (const DuplicateImagePair& p : kept) {
                QVERIFY(p.pathA != plasma7);
                QVERIFY(p.pathB != blur);
            }
            QCOMPARE(kept, (QVector<DuplicateImagePair>{{gradient, gradient, 1.0}}));
        }
    }

    void stopRequests()
    {
        vexalo::CancelFlag flag;
        // The flag is set before any call, so each search has to notice it at the start. The
        // inputs are identical images, which would give a pair if the search ran.
        flag = true;
        QVERIFY(compareImagesWithin({plasma7, plasma7}, 16, 0, 0, 50, flag.share()).isEmpty());
        QVERIFY(compareImageSets({}, {plasma7}, {plasma7}, 16, 0, 0, 50, flag.share()).isEmpty());
        QTemporaryDir dir;
        copyTo(QDir(dir.path()), plasma7, QStringLiteral("a.png"));
        copyTo(QDir(dir.path()), plasma7, QStringLiteral("b.png"));
        int count = -1;
        // The list starts with one default pair, so finding it empty afterwards shows that the
        // call cleared it even though it returned false.
        QVector<DuplicateImagePair> out{{}};
        QVERIFY(!findSimilarImagesInFolder(dir.path(), &count, 16, 0, 0, 50, &out, flag.share()));
        QVERIFY(out.isEmpty());
    }

    void folderScan()
    {
        QTemporaryDir dir;
        const QDir d(dir.path());
        QVERIFY(d.mkpath(QStringLiteral("x.png")));  // a folder named like an image
        const QString upper = copyTo(d, plasma7, QStringLiteral("A.PNG"));
        const QString jpe = copyTo(d, imagefixtures::base(QStringLiteral("plasma7_q70.jpg")), QStringLiteral("sub/deep/photo.jpe"));
        copyTo(d, plasma8, QStringLiteral("b.tga.txt"));  // not an image suffix
        copyTo(d, plasma8, QStringLiteral("c.dat"));
        int count = -1;
        QVector<DuplicateImagePair> out;
        // The walk enters subfolders and chooses files by suffix without regard to case, so A.PNG
        // and sub/deep/photo.jpe are taken. c.dat holds a readable image but is left out because
        // of its name. That makes the count 2.
        QVERIFY(findSimilarImagesInFolder(dir.path(), &count, 16, 0, 0, 90, &out));
        QCOMPARE(count, 2);
        QCOMPARE(out.size(), 1);
        QCOMPARE(out[0].pathA, QFileInfo(upper).absoluteFilePath());
        QCOMPARE(out[0].pathB, QFileInfo(jpe).absoluteFilePath());
        // Only a lower bound, since the JPEG need not hash to exactly the same bits as the PNG.
        QVERIFY(out[0].similarity >= 0.9);
    }

    void folderScanOutcomes()
    {
        QTemporaryDir one;
        copyTo(QDir(one.path()), plasma7, QStringLiteral("only.png"));
        // A shell script under an image name passes the suffix test but cannot be decoded. It is
        // therefore not counted, and the single image that remains is too few to compare: the call
        // returns false with a count of 1.
        copyTo(QDir(one.path()), QStringLiteral(VEXALO_TEST_DATA_DIR "/images/make_fixtures.sh"), QStringLiteral("fake.png"));
        int count = -1;
        QVector<DuplicateImagePair> out{{}};
        QVERIFY(!findSimilarImagesInFolder(one.path(), &count, 16, 0, 0, 80, &out));
        QCOMPARE(count, 1);
        QVERIFY(out.isEmpty());

        QTemporaryDir two;
        copyTo(QDir(two.path()), plasma7, QStringLiteral("p.png"));
        copyTo(QDir(two.path()), plasma7, QStringLiteral("q.png"));
        QVERIFY(findSimilarImagesInFolder(two.path(), &count, 16, 0, 0, 80, &out));
        QCOMPARE(count, 2);
        QCOMPARE(out.size(), 1);
        QCOMPARE(out[0].similarity, 1.0);
        // Both output arguments are optional; the return value alone still tells whether the scan
        // worked.
        QVERIFY(findSimilarImagesInFolder(two.path(), nullptr, 16, 0, 0, 80, nullptr));

        // No pair found is still a success.
        QTemporaryDir apart;
        copyTo(QDir(apart.path()), plasma7, QStringLiteral("p.png"));
        copyTo(QDir(apart.path()), gradient, QStringLiteral("q.png"));
        QVERIFY(findSimilarImagesInFolder(apart.path(), &count, 16, 0, 0, 99, &out));
        QCOMPARE(count, 2);
        QVERIFY(out.isEmpty());

        // Out-of-range thresholds and missing folders fail before anything is read.
        for (int percent : {100, -1}) {
            // The list is refilled for each threshold, so that its clearing is tested anew. The
            // count still holds 2 from the scan before and has to fall to 0.
            out = {{}};
            QVERIFY(!findSimilarImagesInFolder(two.path(), &count, 16, 0, 0, percent, &out));
            QCOMPARE(count, 0);
            QVERIFY(out.isEmpty());
        }
        QVERIFY(!findSimilarImagesInFolder(two.filePath(QStringLiteral("none")), &count, 16, 0, 0, 80, &out));
        QCOMPARE(count, 0);
        // The path of an existing file is refused just like a missing folder.
        QVERIFY(!findSimilarImagesInFolder(two.filePath(QStringLiteral("p.png")), &count, 16, 0, 0, 80, &out));
    }

    // Names that differ only in case get a fixed order: A.png before a.png.
    void caseOnlyNamesHaveAnOrder()
    {
        QTemporaryDir dir;
        const QDir d(dir.path());
        const QString lower = copyTo(d, plasma7, QStringLiteral("a.png"));
        const QString b = copyTo(d, plasma7, QStringLiteral("b.png"));
        // Needs a file system that tells case apart. Elsewhere A.png would already exist as a.png,
        // and copyTo would end the program.
        const QString upper = copyTo(d, plasma7, QStringLiteral("A.png"));
        int count = 0;
        QVector<DuplicateImagePair> out;
        QVERIFY(findSimilarImagesInFolder(dir.path(), &count, 8, 0, 0, 90, &out));
        // The files were created as a, b, A, so this order can only come from sorting the paths to
        // A.png, a.png, b.png. The pairs then follow as (0, 2), (0, 1), (1, 2).
        QCOMPARE(out, (QVector<DuplicateImagePair>{{upper, b, 1.0}, {upper, lower, 1.0}, {lower, b, 1.0}}));
        QVERIFY(scanPathLess(QStringLiteral("A.png"), QStringLiteral("a.png")));
        QVERIFY(!scanPathLess(QStringLiteral("a.png"), QStringLiteral("A.png")));
        // Case is ignored at first: by plain character codes B (66) would come before a (97). Case
        // decides only when the names are otherwise equal.
        QVERIFY(scanPathLess(QStringLiteral("a.png"), QStringLiteral("B.png")));
        // A path is not less than itself, which a sort needs from its comparison.
        QVERIFY(!scanPathLess(QStringLiteral("a.png"), QStringLiteral("a.png")));
    }

    void sortIsStable()
    {
        QVector<DuplicateImagePair> pairs{{QStringLiteral("1"), QStringLiteral("x"), 0.5},
                                          {QStringLiteral("2"), QStringLiteral("x"), 0.9},
                                          {QStringLiteral("3"), QStringLiteral("x"), 0.5},
                                          {QStringLiteral("4"), QStringLiteral("x"), 0.9}};
        sortImagePairs(pairs);
        QStringList order;
        for (const auto& p : pairs)
            order << p.pathA;
        // 2 and 4 share 0.9 and 1 and 3 share 0.5, and each group keeps its input order. The
        // expected results for tied pairs in the other tests rest on this.
        QCOMPARE(order, (QStringList{QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("1"), QStringLiteral("3")}));
    }
};

QTEST_GUILESS_MAIN(TestImagePairs)
#include "tst_imagepairs.moc"
