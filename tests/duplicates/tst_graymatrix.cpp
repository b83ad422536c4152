/*
 * Tests loading an image file as a matrix of gray values, building the DCT matrix, and what the
 * image hashes give when no matrix can be made. Matrices are flat vectors stored row by row, so
 * element (r, c) sits at r * cols + c. The loader reports failure by returning false and emptying
 * its outputs, while the hashes report it as an empty string. One test lowers a memory limit of
 * the whole process and has to put it back before it checks anything.
 */
#include "duplicates/graymatrix.h"
#include "duplicates/imagehash.h"
#include "imagefixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <climits>
#include <sys/resource.h>

using namespace vexalo::dupdetect;

class TestGrayMatrix : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void valuesAndMean_data()
    {
        QTest::addColumn<int>("interpolation");
        for (int i = 0; i <= 4; ++i)
            QTest::newRow(qPrintable(QString::number(i))) << i;
    }
    // An image already at the sampled size is read pixel for pixel, whatever the interpolation.
    void valuesAndMean()
    {
        QFETCH(int, interpolation);
        // QImage takes width before height, while loadGrayMatrix takes rows before columns: this 3
        // by 2 image is loaded as 2, 3.
        QImage image(3, 2, QImage::Format_RGB32);
        const QRgb pixels[6] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255),
                                qRgb(10, 20, 30), qRgb(255, 255, 255), qRgb(0, 0, 0)};
        // Pixels are set row by row, i = 4 landing at x = 1, y = 1, which is the order in which
        // the matrix is expected.
        for (int i = 0; i < 6; ++i)
            image.setPixel(i % 3, i / 3, pixels[i]);
        const QString path = imagefixtures::save(QDir(m_dir.path()), QStringLiteral("p.png"), image);
        QVector<double> values;
        // No mean of gray values can be -1, so a mean left unwritten would show.
        double mean = -1;
        QVERIFY(loadGrayMatrix(path, 2, 3, interpolation, &values, &mean));
        QVector<double> expected;
        double sum = 0;
        for (QRgb p : pixels) {
            // The weights add up to 1 and the result is not rounded to a whole level: pure red
            // gives 76.5.
            expected << 0.3 * qRed(p) + 0.59 * qGreen(p) + 0.11 * qBlue(p);
            sum += expected.last();
        }
        QCOMPARE(values, expected);
        QCOMPARE(mean, sum / 2 / 3);
        QVERIFY(loadGrayMatrix(path, 2, 3, interpolation, &values));  // the mean is optional
    }

    void scalesToTheAskedSize()
    {
        QVector<double> values;
        QVERIFY(loadGrayMatrix(imagefixtures::base(QStringLiteral("plasma7.png")), 5, 7, 0, &values));
        QCOMPARE(values.size(), 35);
        for (double v : values)
            QVERIFY(v >= 0 && v <= 255);
    }

    void failures_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("cols");
        const QString plasma = imagefixtures::base(QStringLiteral("plasma7.png"));
        QTest::newRow("zero rows") << plasma << 0 << 8;
        QTest::newRow("negative cols") << plasma << 8 << -1;
        // 46341 squared is 2147488281, just above INT_MAX at 2147483647; 46340 squared would still
        // fit.
        QTest::newRow("int overflow") << plasma << 46341 << 46341;
        QTest::newRow("int overflow, max") << plasma << INT_MAX << 2;
        QTest::newRow("missing file") << QStringLiteral("/no/such/image.png") << 8 << 8;
        // This file exists and can be read but holds no picture, so it is the decoding that has to
        // fail.
        QTest::newRow("not an image") << QStringLiteral(VEXALO_TEST_DATA_DIR "/images/make_fixtures.sh") << 8 << 8;
    }
    void failures()
    {
        QFETCH(QString, file);
        QFETCH(int, rows);
        QFETCH(int, cols);
        // The outputs start with stale values, so the checks below prove that a failed load clears
        // the vector and sets the mean to 0.
        QVector<double> values{1, 2, 3};
        double mean = 7;
        QVERIFY(!loadGrayMatrix(file, rows, cols, 0, &values, &mean));
        QVERIFY(values.isEmpty());
        QCOMPARE(mean, 0.0);
    }

    // A precision whose matrix cannot be held in an int is refused, never scaled: every hash is empty.
    void impossiblePrecisionGivesEmptyHash_data()
    {
        QTest::addColumn<int>("n");
        for (int n : {0, -1, 46341, INT_MAX, INT_MIN})
            QTest::newRow(qPrintable(QString::number(n))) << n;
    }
    void impossiblePrecisionGivesEmptyHash()
    {
        QFETCH(int, n);
        const QString plasma = imagefixtures::base(QStringLiteral("plasma7.png"));
        for (int interpolation : {0, 1}) {
            QCOMPARE(differenceHash(plasma, n, interpolation), QString());
            QCOMPARE(averageHash(plasma, n, interpolation), QString());
            QCOMPARE(perceptualHash(plasma, n, interpolation), QString());
        }
        // Both paths name a usable picture, so the empty list comes from the precision alone.
        QVERIFY(hashImages({plasma, plasma}, n, 0, 0).isEmpty());
    }

    // Running out of memory while scaling leaves the image unusable instead of ending the process.
    void failedAllocationGivesEmptyHash()
    {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("the address sanitizer reserves more address space than the limit allows");
#else
        QFile statm(QStringLiteral("/proc/self/statm"));
        QVERIFY(statm.open(QIODevice::ReadOnly));
        // The first field of statm is the size of the process's address space in pages, the
        // quantity RLIMIT_AS bounds.
        const qint64 pages = statm.readAll().split(' ').value(0).toLongLong();
        QVERIFY(pages > 0);
        struct rlimit saved;
        QCOMPARE(getrlimit(RLIMIT_AS, &saved), 0);
        struct rlimit tight = saved;
        // This leaves 256 MiB of headroom, while 20000 x 20000 doubles need 3.2 GB. Only the soft
        // limit is lowered, so the process may raise it again to the saved value.
        tight.rlim_cur = rlim_t(pages * 4096 + 256ll * 1024 * 1024);
        QCOMPARE(setrlimit(RLIMIT_AS, &tight), 0);
        const QString plasma = imagefixtures::base(QStringLiteral("plasma7.png"));
        const QString d = differenceHash(plasma, 20000, 0);
        const QString a = averageHash(plasma, 20000, 1);
        const QString p = perceptualHash(plasma, 20000, 0);
        QVector<double> values;
        const bool loaded = loadGrayMatrix(plasma, 20000, 20000, 0, &values);
        // The limit is restored before the checks, because a failing QVERIFY returns at once and
        // would leave later tests short of memory.
        setrlimit(RLIMIT_AS, &saved);
        QVERIFY(d.isEmpty());
        QVERIFY(a.isEmpty());
        QVERIFY(p.isEmpty());
        QVERIFY(!loaded);
        QVERIFY(values.isEmpty());
        QCOMPARE(differenceHash(plasma, 8, 0).size(), 64);  // and the next image is fine
#endif
    }

    void dctIsOrthonormal_data()
    {
        QTest::addColumn<int>("n");
        for (int n : {1, 2, 4, 8, 9, 16, 20, 33})
            QTest::newRow(qPrintable(QString::number(n))) << n;
    }
    void dctIsOrthonormal()
    {
        QFETCH(int, n);
        const QVector<double> k = dctMatrix(n);
        QCOMPARE(k.size(), n * n);
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                double dot = 0;
                // Row i times row j must give 1 for the same row and 0 for two different ones, so
                // the matrix times its transpose is the identity.
                for (int x = 0; x < n; ++x)
                    dot += k[i * n + x] * k[j * n + x];
                QVERIFY2(std::abs(dot - (i == j ? 1.0 : 0.0)) < 1e-12, qPrintable(QStringLiteral("%1,%2").arg(i).arg(j)));
            }
        }
    }

    // Published values of the orthonormal DCT-II.
    void dctKnownValues()
    {
        const QVector<double> k4 = dctMatrix(4);
        // Row 1 is sqrt(2/4) * cos((2j + 1) * pi / 8); j = 0 gives 0.7071 * 0.9239 = 0.6533. Row 0
        // is constant at sqrt(1/4) = 0.5.
        const double row1[4] = {0.653281482, 0.270598050, -0.270598050, -0.653281482};
        for (int j = 0; j < 4; ++j) {
            QVERIFY(std::abs(k4[j] - 0.5) < 1e-9);
            QVERIFY(std::abs(k4[4 + j] - row1[j]) < 1e-9);
        }
        const QVector<double> k8 = dctMatrix(8);
        QVERIFY(std::abs(k8[0] - 0.353553391) < 1e-9);
        // Index 8 is row 1, column 0: 0.5 * cos(pi / 16).
        QVERIFY(std::abs(k8[8] - 0.490392640) < 1e-9);
        // Row 2, column 1: 0.5 * cos(3 * pi / 8).
        QVERIFY(std::abs(k8[2 * 8 + 1] - 0.191341716) < 1e-9);
        QVERIFY(dctMatrix(0).isEmpty());
        QVERIFY(dctMatrix(-3).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestGrayMatrix)
#include "tst_graymatrix.moc"
