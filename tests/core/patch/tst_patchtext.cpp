#include "core/patch/patchtext.h"
#include "core/text/looksbinary.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace vexalo;

namespace {

// The binary rule byte by byte, as a reference for the block-wise check.
bool binaryByRule(const QByteArray& bytes)
{
    qsizetype control = 0;
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == 0)
            return true;
        if ((c >= 0x01 && c <= 0x08) || (c >= 0x0E && c <= 0x1F))
            ++control;
    }
    return control * 10 > bytes.size();
}

// What the patches took as text before the byte check: not binary, and decodable as strict UTF-8.
bool textByDecoder(const QByteArray& bytes)
{
    QString text;
    return !binaryByRule(bytes) && decodeUtf8Strict(bytes, &text);
}

// The bytes placed at every offset of a run of ASCII that spans more than one block of the check,
// and at its very end (where a sequence can be cut off).
QList<QByteArray> inContexts(const QByteArray& bytes)
{
    QList<QByteArray> out;
    for (int offset : {0, 1, 7, 15, 16, 17, 31, 40})
        out << QByteArray(offset, 'a') + bytes + QByteArray(40 - offset, 'b');
    out << QByteArray(45, 'c') + bytes;
    return out;
}

} // namespace

class TestPatchText : public QObject {
    Q_OBJECT

private slots:
    // Every one- and two-byte sequence, the three-byte ones around every range boundary and the
    // four-byte leads with their boundary continuations.
    void utf8CheckAgreesWithTheDecoder()
    {
        QList<QByteArray> sequences;
        for (int a = 0; a < 256; ++a) {
            sequences << QByteArray(1, char(a));
            for (int b = 0; b < 256; ++b)
                sequences << QByteArray(1, char(a)) + char(b);
        }
        const QList<int> edges = {0x00, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1, 0xC2, 0xFF};
        for (int lead = 0xE0; lead <= 0xFF; ++lead) {
            for (int b : edges) {
                for (int c : edges) {
                    sequences << QByteArray(1, char(lead)) + char(b) + char(c);
                    for (int d : edges)
                        sequences << QByteArray(1, char(lead)) + char(b) + char(c) + char(d);
                }
            }
        }
        int checked = 0;
        for (const QByteArray& sequence : sequences) {
            const QList<QByteArray> cases = sequence.size() <= 2 ? QList<QByteArray>{sequence} : inContexts(sequence);
            for (const QByteArray& bytes : cases) {
                if (isUtf8Text(bytes) != textByDecoder(bytes))
                    QFAIL(qPrintable(QStringLiteral("differs on %1").arg(QString::fromLatin1(bytes.toHex(' ')))));
                ++checked;
            }
        }
        QVERIFY(checked > 65536);
        for (const QByteArray& bytes : inContexts("\xE4\xB8\xAD\xF0\x9F\x98\x80\xEF\xBB\xBF"))
            QVERIFY(isUtf8Text(bytes));
    }

    // Random bytes around the one-in-ten share of control bytes, NUL bytes and high bytes, at
    // lengths around the block size.
    void byteChecksAgreeWithTheRule()
    {
        QRandomGenerator rng(4242);
        const QByteArray alphabet = QByteArray("abc \t\n\r\x0b\x0c\x01\x08\x0e\x1f\x1b\x7f", 16) + "\xC3\xA9\xE4\xB8\xAD";
        for (int round = 0; round < 20000; ++round) {
            QByteArray bytes(rng.bounded(80), 'x');
            const int spice = rng.bounded(1, 30);
            for (char& c : bytes) {
                if (rng.bounded(100) < spice)
                    c = alphabet.at(rng.bounded(alphabet.size()));
                if (rng.bounded(4000) == 0)
                    c = '\0';
            }
            if (looksBinary(bytes) != binaryByRule(bytes) || isUtf8Text(bytes) != textByDecoder(bytes))
                QFAIL(qPrintable(QStringLiteral("differs on %1").arg(QString::fromLatin1(bytes.toHex(' ')))));
        }
    }

    void byteLinesAsTextLines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("one line end") << QByteArray("\n");
        QTest::newRow("CRLF") << QByteArray("a\r\nb\r\n");
        QTest::newRow("mixed line ends, no final one") << QByteArray("a\r\nb\nc");
        QTest::newRow("last line a lone CR") << QByteArray("a\nb\r");
        QTest::newRow("only CR") << QByteArray("\r");
        QTest::newRow("two CRs before LF") << QByteArray("x\r\r\n");
        QTest::newRow("empty lines") << QByteArray("\n\n\r\n\n");
        QTest::newRow("byte-order mark and CJK") << QByteArray("\xEF\xBB\xBF\xE4\xB8\xAD\r\n\xE6\x96\x87");
    }
    void byteLinesAsTextLines()
    {
        QFETCH(QByteArray, bytes);
        QString text;
        QVERIFY(decodeUtf8Strict(bytes, &text));
        const TextLines expected = splitTextLines(text);
        const ByteTextLines actual = splitByteLines(bytes);
        // Compared as bytes: QString::fromUtf8 would drop a leading byte-order mark.
        QList<QByteArray> lines;
        for (const ByteLine& line : actual.lines)
            lines << QByteArray(line.data(), int(line.size()));
        QList<QByteArray> expectedLines;
        for (const QString& line : expected.lines)
            expectedLines << line.toUtf8();
        QCOMPARE(lines, expectedLines);
        QCOMPARE(actual.endsWithNewline, expected.endsWithNewline);
    }
};

QTEST_GUILESS_MAIN(TestPatchText)
#include "tst_patchtext.moc"
