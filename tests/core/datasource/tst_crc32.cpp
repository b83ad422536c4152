/*
 * Checks a CRC-32 implementation against zlib and against itself: fixed texts for known inputs,
 * pseudo-random buffers compared with zlib over many lengths and start positions, a buffer cut in
 * two and carried on from the first part's value, and a file on disk. The random buffers come from
 * fixed seeds, so a failure repeats with the same bytes.
 */
#include "core/datasource/crc32.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <zlib.h>

using namespace vexalo;

class TestCrc32 : public QObject {
    Q_OBJECT
private slots:
    void knownValues_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QByteArray() << QStringLiteral("00000000");
        QTest::newRow("abc") << QByteArray("abc") << QStringLiteral("352441C2");
        QTest::newRow("check") << QByteArray("123456789") << QStringLiteral("CBF43926");
    }
    void knownValues()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, text);
        QCOMPARE(crc32Text(crc32(data)), text);
    }

    // Every length around the block sizes of the fast paths, at every alignment, against zlib.
    void matchesZlib()
    {
        QRandomGenerator rng(12345);
        QByteArray buf(9000, Qt::Uninitialized);
        for (char& c : buf)
            c = static_cast<char>(rng.bounded(256));
        const auto* bytes = reinterpret_cast<const Bytef*>(buf.constData());
        // Offsets 0 to 15 shift the start through every position modulo 16, and lengths up to 300
        // cross several multiples of 64, so short heads and tails around whole blocks are met.
        for (int offset = 0; offset < 16; ++offset) {
            for (int len = 0; len <= 300; ++len) {
                const uLong expected = ::crc32(0L, bytes + offset, static_cast<uInt>(len));
                QCOMPARE(crc32Update(0, buf.constData() + offset, static_cast<std::size_t>(len)),
                         static_cast<std::uint32_t>(expected));
            }
        }
        for (int len : {1023, 1024, 4095, 4096, 8191, 8999}) {
            const uLong expected = ::crc32(0L, bytes, static_cast<uInt>(len));
            QCOMPARE(crc32Update(0, buf.constData(), static_cast<std::size_t>(len)),
                     static_cast<std::uint32_t>(expected));
        }
    }

    void incrementalEqualsWhole()
    {
        QRandomGenerator rng(7);
        QByteArray buf(5000, Qt::Uninitialized);
        for (char& c : buf)
            c = static_cast<char>(rng.bounded(256));
        const std::uint32_t whole = crc32(buf);
        // Cuts at 0 and 5000 leave one part empty, so an update over no bytes must hand back the
        // value it was given; 63, 64 and 65 straddle a 64-byte boundary.
        for (int cut : {0, 1, 63, 64, 65, 777, 4999, 5000}) {
            std::uint32_t c = crc32Update(0, buf.constData(), static_cast<std::size_t>(cut));
            c = crc32Update(c, buf.constData() + cut, static_cast<std::size_t>(buf.size() - cut));
            QCOMPARE(c, whole);
        }
    }

    void fileText()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString big = dir.filePath(QStringLiteral("big.bin"));
        // An odd size: reading in chunks of any even size ends with a partial chunk.
        QByteArray data(3 * 1024 * 1024 + 17, Qt::Uninitialized);
        QRandomGenerator rng(99);
        for (char& c : data)
            c = static_cast<char>(rng.bounded(256));
        QFile f(big);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(data);
        f.close();
        const uLong z = ::crc32(0L, reinterpret_cast<const Bytef*>(data.constData()), static_cast<uInt>(data.size()));
        QCOMPARE(fileCrc32Text(big), crc32Text(static_cast<std::uint32_t>(z)));
        // A missing file and a folder give an empty text, not 00000000, which is the text for
        // empty data.
        QCOMPARE(fileCrc32Text(dir.filePath(QStringLiteral("missing"))), QString());
        QCOMPARE(fileCrc32Text(dir.path()), QString());
    }
};

QTEST_GUILESS_MAIN(TestCrc32)
#include "tst_crc32.moc"
