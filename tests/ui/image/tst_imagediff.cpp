// The pixel comparison and the region search on tiny generated images, and against ImageMagick's
// compare and scipy's labelling on generated pairs.

#include "ui/image/diffregions.h"
#include "ui/image/imagediff.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using namespace vexalo;

// Lets a list of rectangles travel through QVariant as a test data column. The macro specialises a
// Qt template, so it has to stand outside any namespace.
Q_DECLARE_METATYPE(QVector<QRect>)

namespace {

// The default grey is opaque and at least 115 away from 0 and 255 in each colour channel, far
// above the threshold of 16 used in most rows. ARGB32 keeps an alpha channel, so alpha can differ
// as well.
QImage filled(int width, int height, QRgb colour = qRgb(120, 130, 140))
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// Takes the image by value: setPixel detaches the shared data first, so the caller's base image
// stays unchanged and can serve many rows. A colour of 0 is transparent black, which differs from
// the base in alpha as well as in colour.
QImage withPixel(QImage image, int x, int y, QRgb colour)
{
    image.setPixel(x, y, colour);
    return image;
}

// Orders by all four edges. Sorting by top and left alone leaves ties between boxes that share a
// corner, and two equal sets could then compare as different lists.
QVector<QRect> sortedFully(QVector<QRect> rects)
{
    std::sort(rects.begin(), rects.end(), [](const QRect& a, const QRect& b) {
        return std::make_tuple(a.top(), a.left(), a.bottom(), a.right())
               < std::make_tuple(b.top(), b.left(), b.bottom(), b.right());
    });
    return rects;
}

// The comparison marks cells, and the search joins them into boxes; the canvas size is needed to
// clip boxes at the right and bottom edges.
QVector<QRect> regionsOf(const ImageDiffResult& r)
{
    return findDiffRegions(r.cells, r.cellColumns, r.cellRows, r.canvas);
}

// A generated opaque pair: clusters of pixels changed in one channel by 4, 40 or 160.
struct GeneratedPair {
    QImage left;
    QImage right;
};

// The same size and seed give the same pair, so a failing row can be repeated. The right image
// starts as a copy of the left, and pixels change only inside the clusters.
GeneratedPair generatedPair(int width, int height, quint32 seed)
{
    QRandomGenerator random(seed);
    GeneratedPair pair;
    pair.left = QImage(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(pair.left.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb(random.bounded(256), random.bounded(256), random.bounded(256));
    }
    pair.right = pair.left.copy();
    const int levels[] = {4, 40, 160};
    // Small images would get no cluster from the division: 37 × 23 is 851, and 851 / 2000 is 0.
    // The lower bound of three still gives them differences.
    const int clusters = std::max(3, width * height / 2000);
    for (int c = 0; c < clusters; ++c) {
        const int cx = random.bounded(width), cy = random.bounded(height);
        const int spread = 1 + random.bounded(12);
        const int count = 1 + random.bounded(20);
        for (int i = 0; i < count; ++i) {
            // bounded(2 * spread + 1) - spread lies between -spread and spread. The clamp pulls
            // pixels beyond the border back onto it, so clusters at the edge also test the clipped
            // cells.
            const int x = std::clamp(cx + random.bounded(2 * spread + 1) - spread, 0, width - 1);
            const int y = std::clamp(cy + random.bounded(2 * spread + 1) - spread, 0, height - 1);
            // Reads from the left image, not the right. A pixel hit twice is then changed afresh
            // instead of twice over, which keeps every changed pixel different in a single
            // channel, as the ImageMagick test requires.
            const QRgb p = pair.left.pixel(x, y);
            int channel[3] = {qRed(p), qGreen(p), qBlue(p)};
            const int which = random.bounded(3);
            const int delta = levels[random.bounded(3)];
            channel[which] = channel[which] + delta <= 255 ? channel[which] + delta : channel[which] - delta;
            pair.right.setPixel(x, y, qRgb(channel[0], channel[1], channel[2]));
        }
    }
    return pair;
}

// Saves the pair as opaque PNGs a.png and b.png in dir.
bool savePair(const GeneratedPair& pair, const QTemporaryDir& dir, QString* a, QString* b)
{
    *a = dir.filePath(QStringLiteral("a.png"));
    *b = dir.filePath(QStringLiteral("b.png"));
    // RGB32 has no alpha, so the files are opaque. PNG loses nothing, so the outside tools see the
    // same pixels as compareImages does in memory.
    return pair.left.convertToFormat(QImage::Format_RGB32).save(*a)
           && pair.right.convertToFormat(QImage::Format_RGB32).save(*b);
}

} // namespace

// Tests compareImages and findDiffRegions in two ways: tiny images with results worked out by
// hand, and generated pairs checked against another implementation. The first function counts
// differing pixels, draws the difference picture and marks grid cells; the second turns the marked
// cells into rectangles.
class TestImageDiff : public QObject {
    Q_OBJECT

private slots:
    void partCases_data()
    {
        QTest::addColumn<QImage>("left");
        QTest::addColumn<QImage>("right");
        QTest::addColumn<int>("threshold");
        QTest::addColumn<int>("differing");
        QTest::addColumn<int>("compared");
        QTest::addColumn<bool>("mismatch");
        QTest::addColumn<QVector<QRect>>("regions");

        const QImage base = filled(100, 100);
        // The counts cover the overlap of the two images, here 100 × 100 = 10000 pixels.
        QTest::newRow("identical") << base << base << 16 << 0 << 10000 << false << QVector<QRect>{};
        // The overlap is 50 × 50, so 2500 pixels are compared. Pixels that exist on one side only
        // set the mismatch flag and do not count as differing.
        QTest::newRow("100x50 beside 50x100")
            << filled(100, 50) << filled(50, 100) << 16 << 0 << 2500 << true << QVector<QRect>{};
        // The colours are equal and alpha differs by 255 - 60 = 195, so alpha counts like any
        // other channel. The region is the whole cell from 40 to 47.
        QTest::newRow("alpha only") << base << withPixel(base, 40, 40, qRgba(120, 130, 140, 60)) << 16 << 1 << 10000
                                    << false << QVector<QRect>{QRect(QPoint(40, 40), QPoint(47, 47))};
        // 136 - 120 is exactly 16: a difference has to exceed the threshold. The next row, with
        // 17, does.
        QTest::newRow("equal to the threshold")
            << base << withPixel(base, 5, 5, qRgb(136, 130, 140)) << 16 << 0 << 10000 << false << QVector<QRect>{};
        QTest::newRow("one above the threshold") << base << withPixel(base, 5, 5, qRgb(137, 130, 140)) << 16 << 1
                                                 << 10000 << false << QVector<QRect>{QRect(0, 0, 8, 8)};
        QTest::newRow("threshold 0 takes any difference") << base << withPixel(base, 5, 5, qRgb(121, 130, 140)) << 0
                                                          << 1 << 10000 << false << QVector<QRect>{QRect(0, 0, 8, 8)};
        // The largest possible difference is 255, which is not above 255, so even opposite pixels
        // count as equal.
        QTest::newRow("threshold 255 takes none")
            << filled(10, 10, qRgba(0, 0, 0, 0)) << filled(10, 10, qRgba(255, 255, 255, 255)) << 255 << 0 << 100
            << false << QVector<QRect>{};
        // 13 / 8 = 1 and 21 / 8 = 2, so the cell starts at (8, 16). QRect built from two points
        // includes both corners, hence the end at (15, 23).
        QTest::newRow("pixel at (13, 21)") << base << withPixel(base, 13, 21, qRgb(0, 0, 0)) << 16 << 1 << 10000
                                           << false << QVector<QRect>{QRect(QPoint(8, 16), QPoint(15, 23))};
        // The cell would reach from 96 to 103; the box stops at 99, the last pixel of the canvas.
        QTest::newRow("pixel at (99, 99) clipped") << base << withPixel(base, 99, 99, qRgb(0, 0, 0)) << 16 << 1
                                                   << 10000 << false << QVector<QRect>{QRect(QPoint(96, 96), QPoint(99, 99))};
        QTest::newRow("clipped on an odd canvas") << filled(13, 10) << withPixel(filled(13, 10), 12, 9, 0) << 16 << 1
                                                  << 130 << false << QVector<QRect>{QRect(QPoint(8, 8), QPoint(12, 9))};
        // Pixels (7, 7) and (8, 8) lie in cells (0, 0) and (1, 1). Cells that meet at a corner
        // belong together, so one box covers both, including the two unmarked cells.
        QTest::newRow("cells touching at a corner")
            << base << withPixel(withPixel(base, 7, 7, 0), 8, 8, 0) << 16 << 2 << 10000 << false
            << QVector<QRect>{QRect(QPoint(0, 0), QPoint(15, 15))};
        // Pixels 0 and 16 lie in cells 0 and 2. The unmarked cell between them keeps the regions
        // apart.
        QTest::newRow("cells two apart") << base << withPixel(withPixel(base, 0, 0, 0), 16, 0, 0) << 16 << 2 << 10000
                                         << false << QVector<QRect>{QRect(0, 0, 8, 8), QRect(16, 0, 8, 8)};
        // A null image is 0 × 0: nothing is compared and the sizes differ, yet the difference
        // picture still takes the size of the right image.
        QTest::newRow("left side missing")
            << QImage() << base << 16 << 0 << 0 << true << QVector<QRect>{};
    }

    void partCases()
    {
        QFETCH(QImage, left);
        QFETCH(QImage, right);
        QFETCH(int, threshold);
        QFETCH(int, differing);
        QFETCH(int, compared);
        QFETCH(bool, mismatch);
        QFETCH(QVector<QRect>, regions);

        const ImageDiffResult result = compareImages(left, right, threshold);
        QVERIFY(!result.allocationFailed);
        QCOMPARE(result.differingPixels, differing);
        QCOMPARE(result.comparedPixels, compared);
        QCOMPARE(result.sizeMismatch, mismatch);
        QCOMPARE(regionsOf(result), regions);
        QCOMPARE(result.difference.format(), QImage::Format_ARGB32);
        QCOMPARE(result.difference.size(), QSize(std::max(left.width(), right.width()),
                                                 std::max(left.height(), right.height())));
    }

    void differencePictureColours()
    {
        // Identical: the grey rendering of the right image.
        QImage picture = filled(4, 4, qRgb(200, 100, 50));
        ImageDiffResult same = compareImages(picture, picture, 16);
        // The weights add up to 32, so the shift by 7 leaves a quarter of the usual grey. Here
        // 2200 + 1600 + 250 = 4050, 4050 >> 7 = 31, and 31 + 36 = 67. Black gives 36 and white 63
        // + 36 = 99, so the background stays dark.
        const int g = ((11 * 200 + 16 * 100 + 5 * 50) >> 7) + 36;
        QCOMPARE(same.difference.pixel(2, 2), qRgb(g, g, g));
        QCOMPARE(diffGrey(qRgb(0, 0, 0)), qRgb(36, 36, 36));
        QCOMPARE(diffGrey(qRgb(255, 255, 255)), qRgb(99, 99, 99));

        // 100x50 beside 50x100: both, left only, right only and neither.
        ImageDiffResult cross = compareImages(filled(100, 50), withPixel(filled(50, 100), 10, 10, 0), 16);
        QCOMPARE(cross.canvas, QSize(100, 100));
        QCOMPARE(cross.difference.pixel(10, 10), kDiffDifferentColor);
        QCOMPARE(cross.difference.pixel(75, 25), kDiffLeftOnlyColor);
        QCOMPARE(cross.difference.pixel(25, 75), kDiffRightOnlyColor);
        QCOMPARE(cross.difference.pixel(75, 75), kDiffRightOnlyColor);

        // Other formats are compared as ARGB32.
        QImage rgb = filled(8, 8).convertToFormat(QImage::Format_RGB888);
        // At threshold 0 a single step in any channel would count, so the conversion has to fill
        // alpha with 255 to match the opaque ARGB32 image.
        QCOMPARE(compareImages(rgb, filled(8, 8), 0).differingPixels, 0);
    }

    void bothNull()
    {
        const ImageDiffResult result = compareImages(QImage(), QImage(), 16);
        QVERIFY(result.difference.isNull());
        // QSize(0, 0) is valid in Qt; isValid is false only for a negative side. The canvas
        // therefore has to stay unset and must not become an empty size.
        QVERIFY(!result.canvas.isValid());
        QCOMPARE(result.comparedPixels, 0);
    }

    // 32 x 32 isolated cells: the 1000 met first in cell order, then sorted.
    void thousandRegionsAtMost()
    {
        // 512 / 8 gives 64 cells a side, and marking every second one makes 32 × 32 = 1024
        // separate regions, 24 more than the limit.
        QImage left = filled(512, 512);
        QImage right = left.copy();
        for (int cy = 0; cy < 64; cy += 2)
            for (int cx = 0; cx < 64; cx += 2)
                right.setPixel(cx * 8 + 3, cy * 8 + 4, 0);
        const ImageDiffResult result = compareImages(left, right, 16);
        // The limit applies to the regions, not to the pixel count.
        QCOMPARE(result.differingPixels, 1024);
        const QVector<QRect> regions = regionsOf(result);
        QCOMPARE(regions.size(), kMaxDiffRegions);
        QVector<QRect> expected;
        for (int cy = 0; cy < 64 && expected.size() < kMaxDiffRegions; cy += 2)
            for (int cx = 0; cx < 64 && expected.size() < kMaxDiffRegions; cx += 2)
                expected.append(QRect(cx * 8, cy * 8, 8, 8));
        QCOMPARE(regions, expected);  // cell order already is top-then-left order here
        // Each row holds 32 regions, so 31 full rows make 992 and the thousandth is the eighth in
        // row 31 counted from zero: cell column 14, cell row 62.
        QCOMPARE(regions.last(), QRect(14 * 8, 62 * 8, 8, 8));
    }

    void regionsAreSortedByTopThenLeft()
    {
        // A tall group met first (cell row 0) whose box reaches below a later group's top.
        QVector<uchar> cells(6 * 6, 0);
        // The grid is stored row by row, so the cell in column c and row r sits at r * 6 + c.
        auto mark = [&](int c, int r) { cells[r * 6 + c] = 1; };
        mark(4, 0); mark(4, 1); mark(4, 2);  // column 4, rows 0..2
        mark(0, 1);                          // a lone cell on row 1, further left
        mark(2, 0);                          // row 0, further left than the first
        const QVector<QRect> regions = findDiffRegions(cells, 6, 6, QSize(48, 48));
        // Top decides before left: the lone cell at x = 0 comes last because its top is 8. Column
        // 4 gives one box 24 pixels high.
        QCOMPARE(regions, (QVector<QRect>{QRect(16, 0, 8, 8), QRect(32, 0, 8, 24), QRect(0, 8, 8, 8)}));
        QVERIFY(findDiffRegions({}, 0, 0, QSize()).isEmpty());
        // No columns means no regions, even though the array itself still holds marked cells.
        QVERIFY(findDiffRegions(cells, 0, 6, QSize(48, 48)).isEmpty());
    }

    // Both large and degenerate sizes matter. 60000 × 60000 pixels at 4 bytes each are 14.4 GB and
    // have to be refused without the product overflowing on the way. One side of 2^31 no longer
    // fits an int. A negative side is refused, while zero is accepted.
    void argbLimit()
    {
        QVERIFY(fitsOneArgbImage(6000, 4000));
        QVERIFY(fitsOneArgbImage(60000, 1));
        QVERIFY(!fitsOneArgbImage(60000, 60000));
        QVERIFY(!fitsOneArgbImage(100000, 100000));
        QVERIFY(!fitsOneArgbImage(1, qint64(1) << 31));
        QVERIFY(!fitsOneArgbImage(-1, 5));
        QVERIFY(fitsOneArgbImage(0, 5));
    }

    // Each image has just 60000 pixels, but the canvas spans both and would be 60000 × 60000. The
    // result keeps that canvas size, reports the failure and leaves the rest empty, without
    // comparing even the one pixel the images share.
    void tooLargeCanvasComparesNothing()
    {
        const ImageDiffResult result = compareImages(filled(60000, 1), filled(1, 60000), 16);
        QVERIFY(result.allocationFailed);
        QVERIFY(result.difference.isNull());
        QCOMPARE(result.canvas, QSize(60000, 60000));
        QCOMPARE(result.comparedPixels, 0);
        QVERIFY(result.cells.isEmpty());
    }

    // Counts against ImageMagick's compare: for a change in one channel its fuzz in percent of
    // 255 is our threshold.
    void countMatchesImageMagick_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("threshold");
        for (const QSize size : {QSize(37, 23), QSize(200, 150), QSize(513, 257)}) {
            // The thresholds fall between the generated steps and never on one: 0 and 2 count all
            // changes, 20 drops those of 4, and 90 leaves only the largest. Rounding the fuzz
            // therefore cannot tip a pixel to the other side.
            for (int threshold : {0, 2, 20, 90}) {
                QTest::addRow("%dx%d at %d", size.width(), size.height(), threshold) << size << threshold;
            }
        }
    }

    void countMatchesImageMagick()
    {
        QFETCH(QSize, size);
        QFETCH(int, threshold);
        QTemporaryDir dir;
        // Size and threshold go into the seed, so the rows use different images and each row gets
        // the same pair on every run.
        const GeneratedPair pair = generatedPair(size.width(), size.height(), quint32(size.width() * 7 + threshold));
        QString a, b;
        QVERIFY(savePair(pair, dir, &a, &b));

        QProcess compare;
        // Threshold 20 becomes 20 * 100 / 255 = 7.8431 %.
        const QString fuzz = QString::number(threshold * 100.0 / 255.0, 'f', 4) + QLatin1Char('%');
        compare.start(QStringLiteral("/usr/bin/compare"),
                      {QStringLiteral("-metric"), QStringLiteral("AE"), QStringLiteral("-fuzz"), fuzz, a, b,
                       QStringLiteral("null:")});
        // Also false when the program could not be started, so the test needs the tool installed
        // at this path.
        QVERIFY(compare.waitForFinished(60000));
        // compare writes the metric to standard error, not to standard output.
        const QByteArray counted = compare.readAllStandardError().trimmed();
        // Exit code 0 means alike, 1 means different, and anything else is an error, whose text is
        // then shown as the reason.
        QVERIFY2(compare.exitCode() == 0 || compare.exitCode() == 1, counted.constData());
        bool ok = false;
        const qint64 oracle = counted.toLongLong(&ok);
        // toLongLong takes the whole text or nothing, so an answer that is more than a plain
        // integer fails here instead of being read as a count.
        QVERIFY2(ok, counted.constData());

        const ImageDiffResult ours = compareImages(pair.left, pair.right, threshold);
        QCOMPARE(qint64(ours.differingPixels), oracle);
        QCOMPARE(compare.exitCode(), oracle > 0 ? 1 : 0);
    }

    // Regions against scipy.ndimage.label (3 x 3 structure) over the grid of marked cells.
    void regionsMatchScipyLabel_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("threshold");
        QTest::newRow("37x23") << QSize(37, 23) << 0;
        QTest::newRow("200x150") << QSize(200, 150) << 20;
        QTest::newRow("513x257") << QSize(513, 257) << 2;
        QTest::newRow("801x601") << QSize(801, 601) << 90;
    }

    void regionsMatchScipyLabel()
    {
        QFETCH(QSize, size);
        QFETCH(int, threshold);
        QTemporaryDir dir;
        const GeneratedPair pair = generatedPair(size.width(), size.height(), quint32(size.height() * 13 + threshold));
        QString a, b;
        QVERIFY(savePair(pair, dir, &a, &b));

        // Prints the number of differing pixels first, then one box per line as left, top, right,
        // bottom. The mask is padded to whole cells, for example 37 × 23 to 5 × 3 cells, so that
        // it can be folded into blocks of 8. The slices from scipy end one past the last cell,
        // hence stop * 8 - 1, clipped to the image. The text starts at column zero because Python
        // reads indentation.
        const char* script = R"(
import sys
import numpy as np
from PIL import Image
from scipy import ndimage
a = np.asarray(Image.open(sys.argv[1]).convert('RGBA')).astype(int)
b = np.asarray(Image.open(sys.argv[2]).convert('RGBA')).astype(int)
t = int(sys.argv[3])
h, w = a.shape[:2]
marked = np.abs(a - b).max(axis=2) > t
rows, cols = (h + 7) // 8, (w + 7) // 8
padded = np.zeros((rows * 8, cols * 8), dtype=bool)
padded[:h, :w] = marked
cells = padded.reshape(rows, 8, cols, 8).any(axis=(1, 3))
labels, n = ndimage.label(cells, structure=np.ones((3, 3), dtype=int))
print(int(marked.sum()))
for s in ndimage.find_objects(labels):
    top, left = s[0].start * 8, s[1].start * 8
    bottom, right = min(h - 1, s[0].stop * 8 - 1), min(w - 1, s[1].stop * 8 - 1)
    print(left, top, right, bottom)
)";
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"), QString::fromUtf8(script), a, b, QString::number(threshold)});
        QVERIFY(python.waitForFinished(60000));
        QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
        const QList<QByteArray> lines = python.readAllStandardOutput().trimmed().split('\n');
        QVERIFY(!lines.isEmpty());
        QVector<QRect> oracle;
        for (int i = 1; i < lines.size(); ++i) {
            const QList<QByteArray> v = lines[i].split(' ');
            QCOMPARE(v.size(), 4);
            oracle.append(QRect(QPoint(v[0].toInt(), v[1].toInt()), QPoint(v[2].toInt(), v[3].toInt())));
        }
        QVERIFY(!oracle.isEmpty());
        // findDiffRegions stops at the limit and scipy does not, so the lists are comparable only
        // below it. The check before this one makes sure that there is something to compare.
        QVERIFY(oracle.size() < kMaxDiffRegions);

        const ImageDiffResult ours = compareImages(pair.left, pair.right, threshold);
        QCOMPARE(ours.differingPixels, lines[0].toInt());
        const QVector<QRect> regions = regionsOf(ours);
        // The promised order is checked first, because the full sort below removes it. Equal
        // corners are allowed: separate regions can have boxes that start at the same point.
        for (int i = 1; i < regions.size(); ++i) {
            QVERIFY(regions[i - 1].top() < regions[i].top()
                    || (regions[i - 1].top() == regions[i].top() && regions[i - 1].left() <= regions[i].left()));
        }
        // The labelling may number its regions in another order, so both lists are brought into
        // one order before they are compared.
        QCOMPARE(sortedFully(regions), sortedFully(oracle));
    }

    // The rows shared among threads give the same result as one pass would.
    void bandsAgreeWithOnePass()
    {
        const GeneratedPair pair = generatedPair(1500, 1100, 5);
        const ImageDiffResult all = compareImages(pair.left, pair.right, 20);
        // The reference count visits the pixels one by one in this thread, with the same strict
        // comparison against 20. A row skipped or counted twice where two bands meet would change
        // the total.
        int differing = 0;
        for (int y = 0; y < 1100; ++y)
            for (int x = 0; x < 1500; ++x)
                differing += largestChannelDifference(pair.left.pixel(x, y), pair.right.pixel(x, y)) > 20;
        QCOMPARE(all.differingPixels, differing);
        QCOMPARE(all.comparedPixels, 1500 * 1100);
        // Steps of 97 and 89 sample 12 rows and 17 columns. Neither step is a multiple of 8, so
        // the samples fall on varying places within the cells.
        for (int y = 0; y < 1100; y += 97)
            for (int x = 0; x < 1500; x += 89) {
                const bool differs = largestChannelDifference(pair.left.pixel(x, y), pair.right.pixel(x, y)) > 20;
                QCOMPARE(all.difference.pixel(x, y), differs ? kDiffDifferentColor : diffGrey(pair.right.pixel(x, y)));
            }
    }
};

// QImage works without a GUI application, so this test runs on a plain QCoreApplication and needs
// no display or platform plugin.
QTEST_GUILESS_MAIN(TestImageDiff)
#include "tst_imagediff.moc"
