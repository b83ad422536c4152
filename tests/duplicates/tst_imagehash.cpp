/*
 * Tests the difference, average and perceptual image hashes, first on drawn pictures whose bits
 * can be worked out by hand, then on fixture pictures. The fixtures check that lossless formats
 * agree, that edited copies stay close and that other pictures stay apart. Where a kind number is
 * passed, 0 is difference, 1 average and 2 perceptual. The last tests hash whole lists and cover
 * order, unusable files and a stop flag set in advance.
 */
#include "core/types/cancelflag.h"
#include "duplicates/imagehash.h"
#include "duplicates/imagepairs.h"
#include "imagefixtures.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace vexalo::dupdetect;
using imagefixtures::grayImage;

namespace {

// Builds an expected hash by asking the callback, index by index, whether that bit is '1'.
QString pattern(int length, const std::function<bool(int)>& one)
{
    QString s;
    for (int i = 0; i < length; ++i)
        s += one(i) ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

} // namespace

class TestImageHash : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    // Pictures go into m_dir and vanish with the test object. Data rows may share a file name only
    // if they draw the same picture, as the rows for one N and several interpolations do with the
    // gradient.
    QString save(const QString& name, const QImage& image) { return imagefixtures::save(QDir(m_dir.path()), name, image); }

private slots:
    void lengths_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("full");
        QTest::addColumn<int>("perceptual");
        QTest::newRow("8") << 8 << 64 << 16;
        // The perceptual hash has (N / 2) squared bits with whole-number division, so N = 9 gives
        // 4 * 4 = 16, the same as N = 8.
        QTest::newRow("9") << 9 << 81 << 16;
        QTest::newRow("16") << 16 << 256 << 64;
        QTest::newRow("20") << 20 << 400 << 100;
        // Here N / 2 is 0, so the perceptual hash is empty although the image itself is usable.
        QTest::newRow("1") << 1 << 1 << 0;
    }
    void lengths()
    {
        QFETCH(int, n);
        QFETCH(int, full);
        QFETCH(int, perceptual);
        const QString plasma = imagefixtures::base(QStringLiteral("plasma7.png"));
        QCOMPARE(differenceHash(plasma, n, 0).size(), full);
        QCOMPARE(averageHash(plasma, n, 0).size(), full);
        QCOMPARE(perceptualHash(plasma, n, 0).size(), perceptual);
    }

    // The difference hash compares g[i] with g[i + N] in rows of N + 1 values: for a gradient rising
    // to the right that is '0' exactly where i is a multiple of N + 1.
    void differenceHashOfGradient_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("interpolation");
        for (int n : {8, 9, 16, 20})
            for (int interpolation : {0, 1, 2, 3})
                QTest::addRow("N%d i%d", n, interpolation) << n << interpolation;
    }
    void differenceHashOfGradient()
    {
        QFETCH(int, n);
        QFETCH(int, interpolation);
        // The picture has the exact size the hash samples, N + 1 wide and N high, so no scaling
        // blurs the columns. Levels rise from 0 to 240, with at least 12 between neighbours.
        const QString path = save(QStringLiteral("grad%1.png").arg(n),
                                  grayImage(n + 1, n, [n](int x, int) { return x * 240 / n; }));
        // For N = 8, bit 0 compares column 0 with the brighter column 8 of its own row and is '0'.
        // Bit 1 compares column 1 (level 30) with g[9], column 0 of the next row (level 0), and is
        // '1'.
        QCOMPARE(differenceHash(path, n, interpolation), pattern(n * n, [n](int i) { return i % (n + 1) != 0; }));
    }

    void averageHashHalves_data()
    {
        QTest::addColumn<int>("n");
        for (int n : {8, 16, 20})
            QTest::addRow("N%d", n) << n;
    }
    // Left half black, right half white: per row N/2 '0' then N/2 '1'; the negative differs everywhere.
    void averageHashHalves()
    {
        QFETCH(int, n);
        const QString half = save(QStringLiteral("half%1.png").arg(n), grayImage(n, n, [n](int x, int) { return x < n / 2 ? 0 : 255; }));
        const QString negative = save(QStringLiteral("neg%1.png").arg(n), grayImage(n, n, [n](int x, int) { return x < n / 2 ? 255 : 0; }));
        const QString h = averageHash(half, n, 0);
        // The mean is 127.5, so black falls below it and white above. N has to be even here for
        // the two halves to be equal.
        QCOMPARE(h, pattern(n * n, [n](int i) { return i % n >= n / 2; }));
        QCOMPARE(hashSimilarity(h, averageHash(negative, n, 0)), 0.0);
    }

    void uniformImages()
    {
        const QString white = save(QStringLiteral("white.png"), grayImage(40, 30, [](int, int) { return 255; }));
        const QString black = save(QStringLiteral("black.png"), grayImage(40, 30, [](int, int) { return 0; }));
        for (int n : {8, 9, 20}) {
            const int h = n / 2;
            // Every value equals the mean here, and for the difference hash every neighbour, so a
            // tie must give '0'.
            QCOMPARE(averageHash(white, n, 0), QString(n * n, QLatin1Char('0')));
            QCOMPARE(differenceHash(white, n, 0), QString(n * n, QLatin1Char('0')));
            QCOMPARE(perceptualHash(black, n, 0), QString(h * h, QLatin1Char('0')));
            // A uniform white picture has only a DC coefficient, which is bit 0; the others must
            // not light through rounding errors. Black lacks even that, so all its bits are '0'.
            QCOMPARE(perceptualHash(white, n, 0), QLatin1Char('1') + QString(h * h - 1, QLatin1Char('0')));
        }
    }

    // A single cosine along the columns lights the DC bit and bit v0; along the rows bit v0 * h.
    void perceptualHashOfCosines_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("v0");
        QTest::addColumn<bool>("alongRows");
        for (int n : {8, 16})
            for (int v0 : {1, 2, 3})
                for (bool rows : {false, true})
                    QTest::addRow("N%d v%d %s", n, v0, rows ? "rows" : "columns") << n << v0 << rows;
    }
    void perceptualHashOfCosines()
    {
        QFETCH(int, n);
        QFETCH(int, v0);
        QFETCH(bool, alongRows);
        const double pi = std::acos(-1.0);
        // Sampling at t + 0.5 matches the points of the DCT-II basis, so the cosine falls on a
        // single coefficient besides DC. Levels stay within 28 to 228, so nothing is clipped;
        // rounding adds at most half a level, which must not light another bit.
        const auto level = [&](int x, int y) {
            const int t = alongRows ? y : x;
            return int(std::lround(128 + 100 * std::cos((t + 0.5) * pi * v0 / n)));
        };
        const QString path = save(QStringLiteral("cos%1_%2_%3.png").arg(n).arg(v0).arg(alongRows), grayImage(n, n, level));
        const int h = n / 2;
        // The hash holds the h by h block of lowest frequencies row by row. For N = 8 and v0 = 2,
        // the lit bit is 2 along the columns and 2 * 4 = 8 along the rows. v0 must stay below h,
        // which is 4 for N = 8.
        const int lit = alongRows ? v0 * h : v0;
        QCOMPARE(perceptualHash(path, n, 0), pattern(h * h, [lit](int i) { return i == 0 || i == lit; }));
    }

    // The same pixels in other lossless formats hash alike.
    void formatsHashAlike_data()
    {
        QTest::addColumn<QString>("format");
        for (const char* f : {"bmp", "tif", "webp", "ppm"})
            QTest::newRow(f) << QString::fromLatin1(f);
    }
    void formatsHashAlike()
    {
        QFETCH(QString, format);
        for (int n : {8, 16}) {
            // The difference hash samples N + 1 by N values and the other two N by N, so each gets
            // a fixture of its exact size, such as 9x8 and 8x8. Without scaling, only the decoding
            // of the formats can make the hashes differ.
            const QString wide = QStringLiteral("plasma7_%1x%2.").arg(n + 1).arg(n);
            const QString square = QStringLiteral("plasma7_%1x%1.").arg(n);
            for (int interpolation : {0, 1}) {
                const QString d = differenceHash(imagefixtures::exact(wide + QLatin1String("png")), n, interpolation);
                QCOMPARE(d.size(), n * n);
                QCOMPARE(differenceHash(imagefixtures::exact(wide + format), n, interpolation), d);
                for (int kind : {1, 2}) {
                    const QString png = imageHashBits(imagefixtures::exact(square + QLatin1String("png")), n, interpolation, kind).toString();
                    // Two files that both failed to load would give equal empty hashes and pass
                    // the comparison below.
                    QVERIFY(!png.isEmpty());
                    QCOMPARE(imageHashBits(imagefixtures::exact(square + format), n, interpolation, kind).toString(), png);
                }
            }
        }
    }

    // Edited copies of one picture stay close; another picture and the mirror image do not. The
    // bounds leave slack below the scores seen when the fixtures were made (edits 0.98 to 1.0;
    // unrelated: difference 0.64, average 0.82, perceptual 0.94 at N = 8 (16 bits), 0.88 above).
    void similarityBounds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("n");
        // close is the least similarity an edited copy must reach, apart the most that another
        // picture may reach.
        QTest::addColumn<double>("close");
        QTest::addColumn<double>("apart");
        for (int n : {8, 16, 20}) {
            QTest::addRow("difference N%d", n) << 0 << n << 0.95 << 0.75;
            QTest::addRow("average N%d", n) << 1 << n << 0.95 << 0.90;
        }
        // With 16 bits the score moves in steps of 1/16: 0.99 demands that all bits agree, and
        // 0.95 that at least one differs, since 15/16 is 0.9375.
        QTest::addRow("perceptual N8") << 2 << 8 << 0.99 << 0.95;
        QTest::addRow("perceptual N16") << 2 << 16 << 0.95 << 0.92;
        QTest::addRow("perceptual N20") << 2 << 20 << 0.95 << 0.92;
    }
    void similarityBounds()
    {
        QFETCH(int, kind);
        QFETCH(int, n);
        QFETCH(double, close);
        QFETCH(double, apart);
        const auto hash = [&](const char* name, int interpolation) {
            return imageHashBits(imagefixtures::base(QString::fromLatin1(name)), n, interpolation, kind).toString();
        };
        // An identical copy must match fully under each interpolation; the edited copies below are
        // checked with interpolation 0 only.
        for (int interpolation : {0, 1, 2, 3})
            QCOMPARE(hashSimilarity(hash("plasma7.png", interpolation), hash("plasma7_copy.png", interpolation)), 1.0);
        const QString original = hash("plasma7.png", 0);
        for (const char* name : {"plasma7_q70.jpg", "plasma7_half.png", "plasma7_blur.png", "plasma7_bright.png"})
            QVERIFY2(hashSimilarity(original, hash(name, 0)) >= close, name);
        for (const char* name : {"plasma8.png", "plasma7_mirror.png"})
            QVERIFY2(hashSimilarity(original, hash(name, 0)) <= apart, name);
    }

    void hashImagesKeepsOrderAndDropsUnusable()
    {
        const QString a = imagefixtures::base(QStringLiteral("plasma7.png"));
        const QString b = imagefixtures::base(QStringLiteral("plasma8.png"));
        const QString text = QStringLiteral(VEXALO_TEST_DATA_DIR "/images/make_fixtures.sh");
        // Of these five paths, the missing file and the script give no entry. The repeated path b
        // keeps both of its places, so three entries remain in the order b, a, b.
        const QStringList paths{b, QStringLiteral("/missing.png"), a, text, b};
        for (int kind : {0, 1, 2, 7, -1}) {
            const QVector<ImageHashEntry> entries = hashImages(paths, 16, 0, kind);
            QCOMPARE(entries.size(), 3);
            QCOMPARE(entries[0].path, b);
            QCOMPARE(entries[1].path, a);
            QCOMPARE(entries[2].path, b);
            QCOMPARE(entries[0].hash, entries[2].hash);
            // Kinds other than 1 and 2, here 7 and -1, fall back to the difference hash.
            const int effective = kind == 1 || kind == 2 ? kind : 0;
            QCOMPARE(entries[1].hash, imageHashBits(a, 16, 0, effective).toString());
        }
    }

    void stopBeforeStart()
    {
        vexalo::CancelFlag stop;
        // The flag is set before either call, so no image may be hashed at all.
        stop = true;
        QStringList paths;
        for (int i = 0; i < 50; ++i)
            paths << imagefixtures::base(QStringLiteral("plasma7.png"));
        QVERIFY(hashImages(paths, 8, 0, 0, stop.share()).isEmpty());
        // hashImages drops images without a hash, while hashImageBits may still return entries;
        // those have to be empty.
        for (const HashBits& h : hashImageBits(paths, 8, 0, 0, stop.share()))
            QVERIFY(h.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestImageHash)
#include "tst_imagehash.moc"
