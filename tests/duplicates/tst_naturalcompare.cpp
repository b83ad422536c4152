/*
 * Tests naturalCompare, which orders strings so that runs of digits count as numbers and the rest
 * as case-sensitive text. A table gives the expected sign for single pairs, including runs too
 * long for 64 bits and null strings, and each row is also checked with its arguments swapped. A
 * second test compares each string of a fixed list with every other for the same symmetry.
 */
#include "duplicates/naturalcompare.h"

#include <QtTest>

using namespace vexalo::dupdetect;

namespace {

// Reduces a result to -1, 0 or 1, so the tests depend on its sign and not on its size.
int sign(int v)
{
    return (v > 0) - (v < 0);
}

} // namespace

class TestNaturalCompare : public QObject {
    Q_OBJECT

    static QStringList strings()
    {
        return {QStringLiteral("file2"), QStringLiteral("file10"), QStringLiteral("a10b"), QStringLiteral("a10c"),
                QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("x"), QStringLiteral("x1"),
                QStringLiteral("007"), QStringLiteral("7"), QStringLiteral("12345678901234567890123"),
                QStringLiteral("12345678901234567890124"), QStringLiteral("9"), QStringLiteral(""),
                QStringLiteral("文2"), QStringLiteral("文10"), QStringLiteral("a01b2"), QStringLiteral("a1b02")};
    }

private slots:
    void order_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("expected");
        // As plain text file10 would come first, because 1 sorts before 2.
        QTest::newRow("2 before 10") << QStringLiteral("file2") << QStringLiteral("file10") << -1;
        QTest::newRow("text after equal number") << QStringLiteral("a10b") << QStringLiteral("a10c") << -1;
        QTest::newRow("case-sensitive") << QStringLiteral("A") << QStringLiteral("a") << -1;
        QTest::newRow("prefix first") << QStringLiteral("x") << QStringLiteral("x1") << -1;
        // Both runs have the value 7, so a result of 0 does not mean that the strings are
        // identical.
        QTest::newRow("leading zeros equal") << QStringLiteral("007") << QStringLiteral("7") << 0;
        QTest::newRow("equal after zeros") << QStringLiteral("a01b2") << QStringLiteral("a1b02") << 0;
        // Too long for 64 bits: compared as text, so "9" sorts after.
        QTest::newRow("long run as text") << QStringLiteral("12345678901234567890123") << QStringLiteral("9") << -1;
        // Both runs have 23 digits, while the largest unsigned 64-bit number has 20. The last
        // digit decides, 4 against 3.
        QTest::newRow("long runs as text") << QStringLiteral("12345678901234567890124")
                                           << QStringLiteral("12345678901234567890123") << 1;
        QTest::newRow("digits against letters") << QStringLiteral("1") << QStringLiteral("a") << -1;
        QTest::newRow("empty first") << QStringLiteral("") << QStringLiteral("a") << -1;
        QTest::newRow("both empty") << QStringLiteral("") << QStringLiteral("") << 0;
        QTest::newRow("chinese with numbers") << QStringLiteral("文2") << QStringLiteral("文10") << -1;
        // A null string is not treated like an empty one: the empty string sorts before a, but the
        // null string compares equal to it.
        QTest::newRow("null equals anything") << QString() << QStringLiteral("a") << 0;
    }
    void order()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, expected);
        QCOMPARE(sign(naturalCompare(a, b)), expected);
        QCOMPARE(sign(naturalCompare(b, a)), -expected);
    }

    // Antisymmetric over the strings of the table. (Not transitive: "007" < "1234…" as text,
    // "1234…" < "7" as text, yet "007" equals "7"; sorts by it must be merge-based.)
    void antisymmetric()
    {
        const QStringList s = strings();
        for (const QString& a : s) {
            // Checked without sign(), since a string against itself must give exactly 0.
            QCOMPARE(naturalCompare(a, a), 0);
            for (const QString& b : s)
                QVERIFY2(sign(naturalCompare(a, b)) == -sign(naturalCompare(b, a)), qPrintable(a + QLatin1Char(' ') + b));
        }
    }
};

QTEST_GUILESS_MAIN(TestNaturalCompare)
#include "tst_naturalcompare.moc"
