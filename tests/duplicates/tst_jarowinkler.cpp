/*
 * Tests jaroWinkler, which scores two strings from 0 to 1 and adds a bonus for a common prefix
 * when the plain Jaro score is above a threshold. Hand-picked rows pin down the details of the
 * formula, and a stored table compares it with a Python script whose output must equal that table
 * byte for byte. Random strings check symmetry and the range. The two ways in which JaroMatcher
 * finds matching characters are run side by side and must mark the same positions.
 */
#include "duplicates/jarowinkler.h"
#include "python.h"
#include "randomtext.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>

using namespace vexalo::dupdetect;

namespace {

const char* const kTable = VEXALO_SOURCE_DIR "/tests/duplicates/oracle/jarowinkler_table.tsv";
const char* const kOracle = VEXALO_SOURCE_DIR "/tests/duplicates/oracle/jarowinkler.py";

// For a code point above U+FFFF the result is two QChars, a surrogate pair, which is what the
// UTF-16 row needs.
QString nonBmp(char32_t c)
{
    return QString::fromUcs4(&c, 1);
}

} // namespace

class TestJaroWinkler : public QObject {
    Q_OBJECT

private slots:
    void values_data()
    {
        QTest::addColumn<double>("threshold");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<double>("expected");
        // Published values this form shares (the longer string is at most 10 units).
        QTest::newRow("MARTHA/MARHTA") << 0.5 << "MARTHA" << "MARHTA" << 0.961111111111111;
        QTest::newRow("DWAYNE/DUANE") << 0.5 << "DWAYNE" << "DUANE" << 0.84;
        QTest::newRow("DIXON/DICKSONX") << 0.5 << "DIXON" << "DICKSONX" << 0.813333333333333;
        QTest::newRow("MARTHA/MARHTA, no bonus below T") << 0.95 << "MARTHA" << "MARHTA" << 0.944444444444444;
        // Rows that tell it from the textbook form.
        QTest::newRow("integer t (3 mismatches, t 1)") << 0.99 << "abcdef" << "abcefd" << 0.944444444444444;
        // 19 of 20 units match, so Jaro is (0.95 + 0.95 + 1) / 3 = 0.9667. The whole prefix
        // counts, at 1/20 for each unit: 19 * 0.05 * 0.0333 = 0.0317. A cap at 4 would give only
        // 0.9733.
        QTest::newRow("prefix not capped at 4") << 0.5 << "abcdefghijklmnopqrst" << "abcdefghijklmnopqrsu"
                                                << 0.998333333333333;
        QTest::newRow("CJK units") << 0.5 << QStringLiteral("甲乙丙丁") << QStringLiteral("甲乙丁丙") << 0.933333333333333;
        // The two characters share their first surrogate, so 2 of 3 units match: Jaro 0.7778 plus
        // 0.1 * 0.2222 gives 0.8. Counted as code points, only 1 of 2 would match.
        QTest::newRow("UTF-16 units, not code points")
            << 0.5 << nonBmp(0x20000) + QLatin1Char('a') << nonBmp(0x20001) + QLatin1Char('a') << 0.8;
        QTest::newRow("pqr/pqs at 0.8, not above T") << 0.8 << "pqr" << "pqs" << 0.777777777777778;
        QTest::newRow("pqr/pqs at 0.7, bonus") << 0.7 << "pqr" << "pqs" << 0.822222222222222;
        QTest::newRow("prefix 9") << 0.5 << "pqrstuvwxy" << "pqrstuvwxz" << 0.993333333333333;
        // (1 + 7/10 + 1) / 3 = 0.9, the threshold itself, and the score has to be above it to earn
        // the bonus.
        QTest::newRow("jaro equal to T gets no bonus") << 0.9 << "abcdefg" << "abcdefgZZZ" << 0.9;
        // The weight of each prefix unit is 0.1, or 1/|L| once the longer string has more than 10
        // units. Here |L| is 25: Jaro is (1 + 4/25 + 1) / 3 = 0.72, and the bonus 4/25 * 0.28 =
        // 0.0448. In exact arithmetic Jaro equals the threshold in this row too, so the bonus
        // hangs on how the doubles round.
        QTest::newRow("bonus by 1/|L|") << 0.72 << "abcd" << QStringLiteral("abcd") + QString(21, QLatin1Char('Z'))
                                        << 0.7648;
        QTest::newRow("equal") << 0.5 << "abc" << "abc" << 1.0;
        QTest::newRow("both empty") << 0.5 << "" << "" << 1.0;
        QTest::newRow("one empty") << 0.0 << "abc" << "" << 0.0;
        QTest::newRow("case-sensitive") << 0.0 << "A" << "a" << 0.0;
        // For four units, matches may lie at most 4/2 - 1 = 1 position apart, but each letter here
        // is 2 away from its partner.
        QTest::newRow("no match in the window") << 0.0 << "abcd" << "cdab" << 0.0;
    }
    void values()
    {
        QFETCH(double, threshold);
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(double, expected);
        QVERIFY2(std::abs(jaroWinkler(threshold, a, b) - expected) < 1e-12,
                 qPrintable(QString::number(jaroWinkler(threshold, a, b), 'g', 17)));
        // The order of the arguments must not matter, so each row is also run swapped.
        QVERIFY(std::abs(jaroWinkler(threshold, b, a) - expected) < 1e-12);
    }

    // The committed table, valued by the Python form of the algorithm.
    void agreesWithTable()
    {
        QFile table(QString::fromUtf8(kTable));
        QVERIFY(table.open(QIODevice::ReadOnly));
        int rows = 0;
        int between = 0;
        for (const QByteArray& line : table.readAll().split('\n')) {
            if (line.isEmpty())
                continue;
            const QStringList f = QString::fromUtf8(line).split(QLatin1Char('\t'));
            QCOMPARE(f.size(), 4);
            const double t = f[0].toDouble();
            const double expected = f[3].toDouble();
            const double ours = jaroWinkler(t, f[1], f[2]);
            QVERIFY2(std::abs(ours - expected) < 1e-12,
                     qPrintable(QStringLiteral("%1 / %2 at %3: %4, expected %5")
                                    .arg(f[1], f[2], f[0], QString::number(ours, 'g', 17), f[3])));
            ++rows;
            if (expected > 0 && expected < 1)
                ++between;
        }
        QVERIFY(rows >= 500);
        // Rows worth 0 or 1 hardly test the formula, so at least 300 must lie strictly between.
        QVERIFY(between >= 300);
    }

    // The table is what the script writes.
    void tableIsCurrent()
    {
        const QString python = debianPython();
        if (python.isEmpty())
            QFAIL("python3 is missing (scripts/setup.sh installs it)");
        QProcess py;
        py.start(python, {QString::fromUtf8(kOracle)});
        QVERIFY(py.waitForFinished(60000));
        QVERIFY2(py.exitCode() == 0, py.readAllStandardError().constData());
        QFile table(QString::fromUtf8(kTable));
        QVERIFY(table.open(QIODevice::ReadOnly));
        // After a change to the script the stored table has to be written again, or this fails.
        QVERIFY(py.readAllStandardOutput() == table.readAll());
    }

    // Symmetric, within 0..1, and 1 only for equal strings.
    void symmetricAndOneOnlyForEqual()
    {
        // The fixed seed makes a failure repeatable. Lengths run from 0 to 8 over two or three
        // letters, so equal strings, including two empty ones, come up often enough to test both
        // directions of the last check.
        QRandomGenerator rng(34);
        for (int k = 0; k < 20000; ++k) {
            const QString alphabet = k % 2 ? QStringLiteral("ab") : QStringLiteral("abc");
            const QString a = randomText(rng, alphabet, int(rng.bounded(9)));
            const QString b = randomText(rng, alphabet, int(rng.bounded(9)));
            const double t = rng.bounded(100) / 100.0;
            const double s = jaroWinkler(t, a, b);
            QVERIFY(s >= 0.0 && s <= 1.0);
            QCOMPARE(jaroWinkler(t, b, a), s);
            // This compares with ==, without tolerance: unequal strings must not be rounded up to
            // 1.
            QCOMPARE(s == 1.0, a == b);
        }
    }

    // The queues of free positions match exactly what the window scan matches.
    void queuesMatchLikeTheWindowScan_data()
    {
        QTest::addColumn<QString>("alphabet");
        QTest::addColumn<int>("maxLength");
        QTest::newRow("two letters") << "ab" << 5000;
        QTest::newRow("three letters") << "abc" << 5000;
        QTest::newRow("many units") << QStringLiteral("的一是了我不人在他有这个上们来到时大地为子中你说生国年着就那和要") << 5000;
        QTest::newRow("short") << "abcd" << 80;
    }
    void queuesMatchLikeTheWindowScan()
    {
        QFETCH(QString, alphabet);
        QFETCH(int, maxLength);
        QRandomGenerator rng(quint32(alphabet.size() * 7919 + maxLength));
        // Both matchers are kept for all 60 rounds, with lengths going up and down, so marks left
        // over from an earlier, longer text would show as a difference.
        JaroMatcher window;
        JaroMatcher queues;
        for (int k = 0; k < 60; ++k) {
            const int ln = 1 + int(rng.bounded(maxLength));
            // bounded(ln) stays below ln, so sn is between 1 and ln. The shorter text is passed to
            // match first, and equal lengths are allowed.
            const int sn = 1 + int(rng.bounded(ln));
            // Different alphabets on the two sides leave units without partners.
            const QString l = randomText(rng, alphabet, ln);
            // Every third round builds the shorter text from the first letter and x only. The x
            // has no partner in the longer text.
            const QString s = randomText(rng, k % 3 ? alphabet : alphabet.left(1) + QLatin1Char('x'), sn);
            const int m1 = window.match(s.constData(), sn, l.constData(), ln, JaroMatcher::Method::WindowScan);
            const int m2 = queues.match(s.constData(), sn, l.constData(), ln, JaroMatcher::Method::FreeQueues);
            QCOMPARE(m2, m1);
            // Equal counts are not enough: transpositions depend on which positions were matched,
            // so both sets of marks must agree too.
            QVERIFY(queues.matchedShorter() == window.matchedShorter());
            QVERIFY(queues.matchedLonger() == window.matchedLonger());
        }
    }

    // Two texts of a million units each: the queues keep this linear.
    void megabyteTexts()
    {
        QRandomGenerator rng(5);
        const QString a = randomText(rng, QStringLiteral("甲乙丙丁戊己庚辛"), 1 << 20);
        // The alphabets share seven of eight characters. About one unit in eight has no partner,
        // and a window scan would search around a million positions in vain for each of them.
        const QString b = randomText(rng, QStringLiteral("甲乙丙丁戊己庚壬"), (1 << 20) - 3);
        const double s = jaroWinkler(0.85, a, b);
        QVERIFY(s > 0.5 && s < 1.0);
    }
};

QTEST_GUILESS_MAIN(TestJaroWinkler)
#include "tst_jarowinkler.moc"
