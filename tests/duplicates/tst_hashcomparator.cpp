/*
 * Tests that hashes packed into 64-bit words give the same pairs and similarities as the same
 * hashes held as strings of '0' and '1'. A percentage threshold is first checked as a least count
 * of equal positions, and counts around that bound then probe the pair search. Random hashes come
 * from generators with fixed seeds, so a failing run can be repeated.
 */
#include "duplicates/hashbits.h"
#include "duplicates/imagepairs.h"
#include "duplicates/pairsearch.h"

#include <QRandomGenerator>
#include <QtTest>

#include <numeric>
#include <random>

using namespace vexalo::dupdetect;

namespace {

// The generator is taken by reference, so each call goes on in its sequence and successive hashes
// differ.
QString randomHash(QRandomGenerator& rng, int length)
{
    QString s(length, QLatin1Char('0'));
    for (int i = 0; i < length; ++i) {
        if (rng.bounded(2))
            s[i] = QLatin1Char('1');
    }
    return s;
}

// a with exactly `flips` positions changed.
QString withFlips(QRandomGenerator& rng, QString a, int flips)
{
    // Shuffling all positions and flipping the first ones picks distinct positions; drawing them
    // one by one could hit a position twice and undo a flip. flips must not exceed the length of
    // a.
    QVector<int> order(a.size());
    std::iota(order.begin(), order.end(), 0);
    // The shuffle takes its seed from rng, so it repeats along with the hashes.
    std::shuffle(order.begin(), order.end(), std::mt19937(rng.generate()));
    for (int k = 0; k < flips; ++k)
        a[order[k]] = a[order[k]] == QLatin1Char('1') ? QLatin1Char('0') : QLatin1Char('1');
    return a;
}

} // namespace

class TestHashComparator : public QObject {
    Q_OBJECT

private slots:
    // The least equal count reproduces equal / length >= percent / 100.0 for every count.
    void leastEqualCountIsExact()
    {
        qint64 checked = 0;
        for (int length = 16; length <= 1024; ++length) {
            for (int percent = 0; percent <= 100; ++percent) {
                const int least = leastEqualCount(length, percent);
                const double t = percent / 100.0;
                for (int equal = 0; equal <= length; ++equal) {
                    // Both sides must agree at every count: equal / length reaches the threshold
                    // exactly when equal reaches least.
                    if ((double(equal) / length >= t) != (equal >= least))
                        QFAIL(qPrintable(QStringLiteral("length %1 percent %2 equal %3").arg(length).arg(percent).arg(equal)));
                }
                checked += length + 1;
            }
        }
        // The loops make 101 * 525689 = 53094589 checks; a much lower total would mean that ranges
        // were skipped.
        QVERIFY(checked > 50000000);
        QCOMPARE(leastEqualCount(64, -5), 0);
        // Above 100 percent the answer is length + 1, a count that no pair of 64-bit hashes can
        // reach. Below 0 percent it is 0, which every pair reaches.
        QCOMPARE(leastEqualCount(64, 101), 65);
        QCOMPARE(leastEqualCount(64, 75), 48);
        QCOMPARE(leastEqualCount(100, 29), 29);  // 0.29 is not exact in binary: 29 / 100.0 still reaches it
    }

    void packingRoundTrip()
    {
        QRandomGenerator rng(11);
        // The lengths sit around the edges of a 64-bit word: 63 and 64 need one word, 65 needs two
        // and 400 needs seven, the last only partly filled.
        for (int length : {1, 63, 64, 65, 100, 128, 400}) {
            const QString s = randomHash(rng, length);
            const HashBits bits = HashBits::fromString(s);
            QCOMPARE(bits.length, length);
            QCOMPARE(bits.words.size(), (length + 63) / 64);
            QCOMPARE(bits.toString(), s);
        }
        QVERIFY(HashBits::fromString(QString()).isEmpty());
    }

    // Two hashes through the packed search: a hit exactly when the string similarity reaches the
    // threshold, with the same similarity; counts at and next to the bound included.
    void packedAgreesWithStrings_data()
    {
        QTest::addColumn<int>("length");
        for (int length : {1, 16, 63, 64, 65, 100, 256, 400, 1024})
            QTest::addRow("%d", length) << length;
    }
    void packedAgreesWithStrings()
    {
        QFETCH(int, length);
        QRandomGenerator rng(static_cast<quint32>(length));
        for (int round = 0; round < 40; ++round) {
            const QString a = randomHash(rng, length);
            for (int percent : {0, 1, 50, 75, 80, 85, 90, 99, 100}) {
                const int least = leastEqualCount(length, percent);
                // For length 100 and 75 percent this tries 74, 75 and 76 equal positions and one
                // random count from 0 to 100.
                for (int equal : {least - 1, least, least + 1, int(rng.bounded(length + 1))}) {
                    // At 0 percent least - 1 is -1, and at 100 percent least + 1 exceeds the
                    // length; no such pair can be built.
                    if (equal < 0 || equal > length)
                        continue;
                    const QString b = withFlips(rng, a, length - equal);
                    const double s = hashSimilarity(a, b);
                    const QVector<HashPairHit> hits =
                        searchPairsWithin(PackedHashes({HashBits::fromString(a), HashBits::fromString(b)}), percent);
                    // Two hashes form a single pair, so the search gives one hit or none.
                    QCOMPARE(hits.size(), s >= percent / 100.0 ? 1 : 0);
                    if (!hits.isEmpty()) {
                        QCOMPARE(hits[0].equal, equal);
                        QCOMPARE(similarityOf(hits[0].equal, length), s);
                    }
                }
            }
        }
    }

    void hashSimilarityRules()
    {
        // Two empty hashes score 0, not 1, so images without a hash do not count as equal.
        // Different lengths also score 0, even where one hash begins with the other.
        QCOMPARE(hashSimilarity(QString(), QString()), 0.0);
        QCOMPARE(hashSimilarity(QStringLiteral("01"), QStringLiteral("011")), 0.0);
        QCOMPARE(hashSimilarity(QStringLiteral("0110"), QStringLiteral("0110")), 1.0);
        QCOMPARE(hashSimilarity(QStringLiteral("0110"), QStringLiteral("0111")), 0.75);
        // 48 of 64 equal reaches 75 %, 47 does not.
        const QString a(64, QLatin1Char('0'));
        QString b48 = a;
        QString b47 = a;
        for (int i = 0; i < 16; ++i)
            b48[i] = QLatin1Char('1');
        for (int i = 0; i < 17; ++i)
            b47[i] = QLatin1Char('1');
        QCOMPARE(hashSimilarity(a, b48), 0.75);
        QCOMPARE(searchPairsWithin(PackedHashes({HashBits::fromString(a), HashBits::fromString(b48)}), 75).size(), 1);
        QCOMPARE(searchPairsWithin(PackedHashes({HashBits::fromString(a), HashBits::fromString(b47)}), 75).size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestHashComparator)
#include "tst_hashcomparator.moc"
