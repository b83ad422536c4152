/*
 * Pins down where looksBinary draws the line between text and binary bytes: one NUL is enough,
 * while other control bytes must exceed a tenth of the data. Qt Test calls rule_data first, then
 * runs rule once for each row it added.
 */
#include "core/text/looksbinary.h"

#include <QtTest>

using namespace vexalo;

namespace {

QByteArray textLines(int count)
{
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += "line " + QByteArray::number(i) + '\n';
    return out;
}

} // namespace

class TestLooksBinary : public QObject {
    Q_OBJECT

private slots:
    void rule_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("binary");
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("one NUL alone") << QByteArray(1, '\0') << true;
        QTest::newRow("one NUL after text") << QByteArray(textLines(100) + QByteArray(1, '\0')) << true;
        // The literal is split because a hex escape would otherwise swallow the letters a to f
        // after it. One control byte in ten bytes is exactly a tenth and still text; two in ten,
        // in the next row, are binary.
        QTest::newRow("one control byte in ten") << QByteArray("\x01" "abcdefghi") << false;
        QTest::newRow("one more control byte") << QByteArray("\x01\x02" "abcdefgh") << true;
        QTest::newRow("10 in 100") << QByteArray(QByteArray(10, '\x08') + QByteArray(90, 'a')) << false;
        QTest::newRow("11 in 100") << QByteArray(QByteArray(11, '\x1f') + QByteArray(89, 'a')) << true;
        QTest::newRow("0x0E counts") << QByteArray(QByteArray(2, '\x0e') + "abc") << true;
        QTest::newRow("0x09-0x0D are text") << QByteArray("\t\n\v\f\r\t\n\v\f\r") << false;
        QTest::newRow("0x7F is text") << QByteArray(10, '\x7f') << false;
        QTest::newRow("bytes above 0x7F are text") << QByteArray("\x80\xff\xfe\xc3\xa9") << false;
        QTest::newRow("escape sequences") << QByteArray(QByteArray(3, '\x1b') + "ab") << true;
    }
    void rule()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, binary);
        QCOMPARE(looksBinary(bytes), binary);
    }
};

QTEST_GUILESS_MAIN(TestLooksBinary)
#include "tst_looksbinary.moc"
