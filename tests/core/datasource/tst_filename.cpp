/*
 * Checks the mapping between file names as bytes and as QString. Bytes that are valid UTF-8 decode
 * as usual; any other byte is kept as a lone surrogate, so encoding gives back the same bytes. The
 * tests look at the round trip, at names that must not merge, and at the surrogate values
 * themselves.
 */
#include "core/datasource/filename.h"

#include <QtTest>

using namespace vexalo;

class TestFileName : public QObject {
    Q_OBJECT

private slots:
    // Every byte string decodes to a text that encodes back to the same bytes.
    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("utf8");
        QTest::newRow("ascii") << QByteArray("plain.txt") << true;
        QTest::newRow("chinese") << QByteArray("\xe5\x90\x8d\xe5\xad\x97") << true;
        QTest::newRow("astral") << QByteArray("\xf0\x9f\x98\x80.png") << true;
        // A real U+FFFD is valid UTF-8, so finding that character in a decoded text does not prove
        // that the bytes were invalid.
        QTest::newRow("replacement character itself") << QByteArray("y\xef\xbf\xbd.txt") << true;
        QTest::newRow("lone high byte") << QByteArray("n\xff") << false;
        QTest::newRow("latin-1") << QByteArray("caf\xe9") << false;
        QTest::newRow("gb18030") << QByteArray("\xc3\xfb\xd7\xd6.txt") << false;
        QTest::newRow("cut sequence") << QByteArray("a\xe5\x90") << false;
        QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << false;
        // These bytes spell U+DC80 itself. Decoded to that one character they would encode back as
        // the single byte 0x80, so they have to count as three invalid bytes.
        QTest::newRow("encoded surrogate") << QByteArray("\xed\xb2\x80") << false;
        QTest::newRow("above U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << false;
        QTest::newRow("valid then invalid") << QByteArray("\xe5\x90\x8d\x80\xe5\xad\x97") << false;
        // Starts at 1, as a zero byte cannot be part of a file name.
        QByteArray all;
        for (int b = 1; b < 256; ++b)
            all += char(b);
        QTest::newRow("every byte") << all << false;
    }
    void roundTrip()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, utf8);
        const QString name = decodeFileName(bytes);
        QCOMPARE(encodeFileName(name), bytes);
        QCOMPARE(isUtf8FileName(name), utf8);
        if (utf8)
            QCOMPARE(name, QString::fromUtf8(bytes));
    }

    // Names that a lossy decoding would merge stay apart.
    void distinctNamesStayDistinct()
    {
        const QList<QByteArray> names{"n\xff", "n\xfe", "n\xef\xbf\xbd", "n?", "y\xef\xbf\xbd.txt", "y\xff.txt"};
        QSet<QString> decoded;
        for (const QByteArray& n : names)
            decoded.insert(decodeFileName(n));
        QCOMPARE(decoded.size(), names.size());
    }

    // A kept byte shows as itself in the text: U+DC80 + byte.
    void keptBytesAreSurrogates()
    {
        QCOMPARE(decodeFileName(QByteArray("d\xff")), QString(QLatin1Char('d')) + QChar(0xDCFF));
        QCOMPARE(encodeFileName(QString(QLatin1Char('d')) + QChar(0xDC80)), QByteArray("d\x80"));
    }
};

QTEST_GUILESS_MAIN(TestFileName)
#include "tst_filename.moc"
