/*
 * Checks the fast search over packed hashes against plain double loops that follow the definition
 * directly. Random sets with many near copies are given to both, and the pairs must agree in
 * content, similarity and order. Small hand-written sets fix the order of ties and the effect of
 * exclusions. The last tests set a stop flag before and during a search and expect an empty
 * result.
 */
#include "core/types/cancelflag.h"
#include "duplicates/imagepairs.h"
#include "duplicates/pairsearch.h"

#include <QRandomGenerator>
#include <QtConcurrent>
#include <QtTest>

#include <algorithm>

using namespace vexalo::dupdetect;

namespace {

// The same images in two forms: text for the plain loops and packed bits for the search under
// test. The three lists run in parallel, so an index found in one is valid in the others; add()
// keeps them in step.
struct Set {
    QStringList paths;
    QStringList hashes;
    QVector<HashBits> bits;

    void add(const QString& hash)
    {
        // The name carries the index of the image, since the size is read before the path is
        // appended: img0, img1 and so on.
        paths << QStringLiteral("img%1").arg(paths.size());
        hashes << hash;
        bits << HashBits::fromString(hash);
    }
};

// Inverts bits at random positions of a non-empty hash. A position can be drawn twice and flip
// back, so flips is the most that can differ, not the exact number.
QString flipped(QRandomGenerator& rng, QString s, int flips)
{
    for (int k = 0; k < flips; ++k) {
        const int i = int(rng.bounded(s.size()));
        s[i] = s[i] == QLatin1Char('1') ? QLatin1Char('0') : QLatin1Char('1');
    }
    return s;
}

// count random hashes, a share of them near copies of earlier ones (a few flips, some none).
Set randomSet(QRandomGenerator& rng, int count, int length, const Set* nearTo = nullptr)
{
    Set set;
    for (int i = 0; i < count; ++i) {
        // Near copies are made from nearTo if it is given, otherwise from the hashes already added
        // to this set. In the second case the first hash is always a random one.
        const Set& source = nearTo ? *nearTo : set;
        if (!source.hashes.isEmpty() && rng.bounded(4) == 0) {
            const QString& model = source.hashes.at(int(rng.bounded(source.hashes.size())));
            // At most a quarter of the bits change: with 64 bits 0 to 16 flips, a similarity of at
            // least 48/64 = 0.75. Unrelated random hashes agree in about half their bits, so these
            // copies supply the matches at the higher thresholds, and 0 flips gives exact
            // duplicates.
            set.add(flipped(rng, model, int(rng.bounded(length / 4 + 1))));
            continue;
        }
        QString s(length, QLatin1Char('0'));
        for (int k = 0; k < length; ++k) {
            if (rng.bounded(2))
                s[k] = QLatin1Char('1');
        }
        set.add(s);
    }
    return set;
}

// The pairs within one list, exactly as the algorithm reads: i from the first, j from the last
// down to i + 1, then a stable sort by similarity.
QVector<DuplicateImagePair> plainWithin(const Set& s, int percent)
{
    const double t = percent / 100.0;
    QVector<DuplicateImagePair> pairs;
    for (int i = 0; i < s.hashes.size(); ++i) {
        // The backward inner loop decides the order of pairs with equal similarity, because the
        // sort that follows leaves ties as they were found.
        for (int j = s.hashes.size() - 1; j > i; --j) {
            const double sim = hashSimilarity(s.hashes[i], s.hashes[j]);
            if (sim >= t)
                pairs.append({s.paths[i], s.paths[j], sim});
        }
    }
    sortImagePairs(pairs);
    return pairs;
}

// Left x right from the last to the first each, with the exclusion test, then the stable sort.
QVector<DuplicateImagePair> plainAcross(const Set& e, const Set& l, const Set& r, int percent)
{
    const double t = percent / 100.0;
    // Uses the same threshold as the pairs themselves: one exclusion at or above it is enough.
    // With no exclusions nothing is excluded.
    const auto excluded = [&](const QString& h) {
        for (const QString& x : e.hashes) {
            if (hashSimilarity(h, x) >= t)
                return true;
        }
        return false;
    };
    QVector<DuplicateImagePair> pairs;
    for (int a = l.hashes.size() - 1; a >= 0; --a) {
        for (int b = r.hashes.size() - 1; b >= 0; --b) {
            const double sim = hashSimilarity(l.hashes[a], r.hashes[b]);
            if (sim >= t && !excluded(l.hashes[a]) && !excluded(r.hashes[b]))
                pairs.append({l.paths[a], r.paths[b], sim});
        }
    }
    sortImagePairs(pairs);
    return pairs;
}

// Runs the search under test and turns its hits into the form that plainAcross returns. A hit
// holds two indices and the number of equal bits, so the similarity needs the hash length, taken
// from the first left hash. All hashes must therefore have the same length. An empty left side is
// no problem, as the length is read only when there is a hit.
QVector<DuplicateImagePair> across(const Set& e, const Set& l, const Set& r, int percent,
                                   const StopToken& stop = StopToken())
{
    const QVector<HashPairHit> hits =
        searchPairsAcross(PackedHashes(l.bits), PackedHashes(r.bits), PackedHashes(e.bits), percent, stop);
    QVector<DuplicateImagePair> pairs;
    for (const HashPairHit& h : hits)
        pairs.append({l.paths[h.a], r.paths[h.b], similarityOf(h.equal, l.bits.first().length)});
    sortImagePairs(pairs);
    return pairs;
}

} // namespace

class TestPairSearch : public QObject {
    Q_OBJECT

private slots:
    void withinEqualsPlainLoop_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("count");
        QTest::addColumn<quint32>("seed");
        QTest::newRow("64 bits") << 64 << 300 << 1u;
        QTest::newRow("100 bits") << 100 << 300 << 2u;
        QTest::newRow("400 bits") << 400 << 400 << 3u;
        // 16 bits allow just 17 different similarities, so most of the order is decided by the
        // rule for ties.
        QTest::newRow("16 bits, many ties") << 16 << 200 << 4u;
        QTest::newRow("two") << 64 << 2 << 5u;
    }
    void withinEqualsPlainLoop()
    {
        QFETCH(int, length);
        QFETCH(int, count);
        QFETCH(quint32, seed);
        QRandomGenerator rng(seed);
        const Set s = randomSet(rng, count, length);
        // A list compared with itself has no limits on the threshold: -1 takes every pair, while
        // 101 asks for a similarity of 1.01 and takes none.
        for (int percent : {-1, 0, 50, 75, 80, 85, 90, 99, 100, 101}) {
            const QVector<DuplicateImagePair> expected = plainWithin(s, percent);
            QCOMPARE(pairsWithin(s.paths, s.bits, percent, StopToken()), expected);
        }
    }

    void acrossEqualsPlainLoop_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<int>("exclusions");
        QTest::newRow("64 bits") << 64 << 7u << 0;
        QTest::newRow("64 bits, exclusions") << 64 << 8u << 20;
        QTest::newRow("400 bits, exclusions") << 400 << 9u << 30;
        QTest::newRow("16 bits, ties") << 16 << 10u << 3;
    }
    void acrossEqualsPlainLoop()
    {
        QFETCH(int, length);
        QFETCH(quint32, seed);
        QFETCH(int, exclusions);
        QRandomGenerator rng(seed);
        const Set left = randomSet(rng, 250, length);
        // Part of the right side is derived from the left, otherwise hardly any pair would reach
        // the higher thresholds.
        const Set right = randomSet(rng, 200, length, &left);
        // Joins both sides so that exclusions can be near copies of either, which puts the test of
        // left and right hashes to use. The paths are numbered anew in the joined set, but only
        // its hashes are read.
        const Set both = [&] {
            Set s = left;
            for (const QString& h : right.hashes)
                s.add(h);
            return s;
        }();
        const Set excluded = randomSet(rng, exclusions, length, &both);
        for (int percent : {0, 50, 75, 80, 85, 99}) {
            const QVector<DuplicateImagePair> expected = plainAcross(excluded, left, right, percent);
            QCOMPARE(across(excluded, left, right, percent), expected);
        }
    }

    // Three identical hashes: (0, 2), (0, 1), (1, 2). Across: the later left first, then the later right.
    void orderOfTies()
    {
        Set s;
        for (int i = 0; i < 3; ++i)
            s.add(QStringLiteral("0110"));
        const QVector<DuplicateImagePair> within = pairsWithin(s.paths, s.bits, 50, StopToken());
        QCOMPARE(within, (QVector<DuplicateImagePair>{{QStringLiteral("img0"), QStringLiteral("img2"), 1.0},
                                                      {QStringLiteral("img0"), QStringLiteral("img1"), 1.0},
                                                      {QStringLiteral("img1"), QStringLiteral("img2"), 1.0}}));
        Set l;
        l.add(QStringLiteral("0110"));
        l.add(QStringLiteral("0110"));
        // The same set stands on both sides, and an image is paired with its own copy too: 2 * 2 =
        // 4 pairs, not the single one found within a list.
        const QVector<DuplicateImagePair> a = across(Set(), l, l, 50);
        QCOMPARE(a, (QVector<DuplicateImagePair>{{QStringLiteral("img1"), QStringLiteral("img1"), 1.0},
                                                 {QStringLiteral("img1"), QStringLiteral("img0"), 1.0},
                                                 {QStringLiteral("img0"), QStringLiteral("img1"), 1.0},
                                                 {QStringLiteral("img0"), QStringLiteral("img0"), 1.0}}));
    }

    // A left hash that matches an exclusion is in no pair, even with a right hash that matches none.
    void exclusionRemovesEveryPairOfAnImage()
    {
        Set e, l, r;
        e.add(QStringLiteral("11110000"));
        l.add(QStringLiteral("11110001"));  // 7/8 against the exclusion
        l.add(QStringLiteral("00001111"));
        r.add(QStringLiteral("11110011"));  // 6/8 against the exclusion
        r.add(QStringLiteral("00001110"));
        // At 80 % the first left hash (7/8 = 0.875) is excluded, while the first right hash (6/8 =
        // 0.75) is not. These two agree in 7 of 8 bits and would be a pair without the exclusion.
        // The second hashes of both sides also agree in 7 of 8 bits and are far from the
        // exclusion, so they remain.
        const QVector<DuplicateImagePair> pairs = across(e, l, r, 80);
        QCOMPARE(pairs, (QVector<DuplicateImagePair>{{QStringLiteral("img1"), QStringLiteral("img1"), 7.0 / 8}}));
        QCOMPARE(pairs, plainAcross(e, l, r, 80));
    }

    void stopBeforeStart()
    {
        QRandomGenerator rng(12);
        const Set s = randomSet(rng, 300, 64);
        vexalo::CancelFlag flag;
        flag = true;
        // Threshold 0 accepts every pair, so an empty result can only come from the stop flag.
        QVERIFY(searchPairsWithin(PackedHashes(s.bits), 0, flag.share()).isEmpty());
        QVERIFY(searchPairsAcross(PackedHashes(s.bits), PackedHashes(s.bits), PackedHashes(), 0, flag.share()).isEmpty());
        QVERIFY(pairsWithin(s.paths, s.bits, 0, flag.share()).isEmpty());
    }

    // A stop request during a search that would take minutes ends it within seconds, empty.
    void stopDuringRun()
    {
        QVector<HashBits> bits;
        QRandomGenerator rng(13);
        for (int i = 0; i < 400000; ++i) {
            // 1024 bits fill whole 64-bit words, so random words set no bits beyond the length.
            HashBits h = HashBits::withLength(1024);
            for (quint64& w : h.words)
                w = rng.generate64();
            bits << h;
        }
        // Both searches below refer to this object and to the flag, so neither may run on after
        // the function ends. At 95 % random hashes of this length practically never match, which
        // keeps the hit lists small during the run.
        const PackedHashes packed(bits);
        vexalo::CancelFlag flag;
        QFuture<int> within = QtConcurrent::run([&] { return searchPairsWithin(packed, 95, flag.share()).size(); });
        QFuture<int> across = QtConcurrent::run([&] { return searchPairsAcross(packed, packed, PackedHashes(), 95, flag.share()).size(); });
        QTest::qWait(100);
        // Makes sure that the flag is raised during the search. With 400000 hashes there are about
        // 80 billion pairs within the list, far more than 100 ms allows.
        QVERIFY(!within.isFinished());
        flag = true;
        // Waits up to 20 seconds for both. result() below would block without a limit if a search
        // ignored the flag.
        QTRY_VERIFY_WITH_TIMEOUT(within.isFinished() && across.isFinished(), 20000);
        QCOMPARE(within.result(), 0);
        QCOMPARE(across.result(), 0);
    }
};

QTEST_GUILESS_MAIN(TestPairSearch)
#include "tst_pairsearch.moc"
