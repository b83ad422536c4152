/*
 * Compares the two text pair searches, across two lists and within one, with plain nested loops
 * that score each candidate pair through jaroWinkler. Random segments from fixed seeds feed both
 * sides, and samePairs demands the same pairs in the same order with identical similarity bits.
 * Hand-made cases then cover scores that sit exactly on the threshold, exclusions, empty lists and
 * thresholds outside 0 to 1. The last two slots raise a CancelFlag before and during a search and
 * expect an empty result.
 */
#include "core/types/cancelflag.h"
#include "duplicates/jarowinkler.h"
#include "duplicates/textpairsearch.h"
#include "randomtext.h"

#include <QRandomGenerator>
#include <QtConcurrent>
#include <QtTest>

#include <cstring>

using namespace vexalo::dupdetect;

namespace {

// Fills the A side alone, as the searches take their input. The other fields keep their defaults
// until two segments are joined into a pair.
DuplicateTextPair segment(const QString& text, const QString& file, int line)
{
    DuplicateTextPair s;
    s.textA = text;
    s.lineA = line;
    s.fileA = file;
    return s;
}

// count segments of lengths 1..40; a third of them near copies of an earlier one (or of one of
// `models`), so that every range of similarities occurs.
QVector<DuplicateTextPair> corpus(QRandomGenerator& rng, const QString& alphabet, int count, const QString& file,
                                  const QVector<DuplicateTextPair>& models = {})
{
    QVector<DuplicateTextPair> items;
    for (int i = 0; i < count; ++i) {
        // Without models this refers to items itself, so the pool of texts to copy grows with each
        // round. The first segment is then random, because the pool is still empty.
        const QVector<DuplicateTextPair>& source = models.isEmpty() ? items : models;
        QString text;
        if (!source.isEmpty() && rng.bounded(3) == 0) {
            text = source.at(int(rng.bounded(source.size()))).textA;
            // Zero to two edits, so some copies stay exact duplicates.
            for (int k = int(rng.bounded(3)); k > 0; --k) {
                // The text cannot be empty here: lengths start at 1 and an edit replaces or
                // inserts but does not delete. The position is therefore a valid index.
                const int at = int(rng.bounded(text.size()));
                if (rng.bounded(2))
                    text[at] = alphabet.at(int(rng.bounded(alphabet.size())));
                else if (text.size() < 40)
                    text.insert(at, alphabet.at(int(rng.bounded(alphabet.size()))));
            }
        } else {
            // bounded(40) gives 0 to 39, hence lengths 1 to 40. The insertion above stops at 40 to
            // keep that limit.
            text = randomText(rng, alphabet, 1 + int(rng.bounded(40)));
        }
        // The index serves as line number, so two segments with equal text can still be told apart
        // in a result.
        items << segment(text, file, i);
    }
    return items;
}

DuplicateTextPair pairOf(const DuplicateTextPair& a, const DuplicateTextPair& b, double s)
{
    // Starts from a copy of a, so its A side and reserved values carry over. From b only the A
    // side is taken, moved to the B fields; its reservedA is not.
    DuplicateTextPair p = a;
    p.textB = b.textA;
    p.lineB = b.lineA;
    p.fileB = b.fileA;
    p.similarity = s;
    return p;
}

// The two-sided loop exactly as the algorithm reads.
QVector<DuplicateTextPair> plainAcross(const QVector<DuplicateTextPair>& left, const QVector<DuplicateTextPair>& right,
                                       const QStringList& sentences, const QString& text, double t)
{
    QVector<DuplicateTextPair> out;
    for (const DuplicateTextPair& a : left) {
        for (const DuplicateTextPair& b : right) {
            const double s = jaroWinkler(t, a.textA, b.textA);
            if (s < t)
                continue;
            bool drop = false;
            for (const QString& e : sentences) {
                // A sentence excludes a segment when the score reaches 1, so a merely similar
                // sentence has no effect. Either half of the pair is enough to drop it.
                if (jaroWinkler(t, e, a.textA) >= 1 || jaroWinkler(t, e, b.textA) >= 1) {
                    drop = true;
                    break;
                }
            }
            // The running text excludes by containment: a segment found anywhere inside it is
            // dropped, however long the text is.
            if (drop || text.contains(a.textA) || text.contains(b.textA))
                continue;
            out << pairOf(a, b, s);
        }
    }
    return out;
}

QVector<DuplicateTextPair> plainWithin(const QVector<DuplicateTextPair>& items, double t)
{
    QVector<DuplicateTextPair> out;
    for (int i = 0; i < items.size(); ++i) {
        // Starting behind i compares each pair once, keeps a segment from meeting itself and puts
        // the earlier one on the A side.
        for (int j = i + 1; j < items.size(); ++j) {
            const double s = jaroWinkler(t, items[i].textA, items[j].textA);
            if (s >= t)
                out << pairOf(items[i], items[j], s);
        }
    }
    return out;
}

QString describe(const DuplicateTextPair& p)
{
    // 17 significant digits are enough to show two different doubles as different text.
    return QStringLiteral("%1:%2 %3 | %4:%5 %6 | %7 (%8 %9)")
        .arg(p.fileA).arg(p.lineA).arg(p.textA, p.fileB).arg(p.lineB).arg(p.textB)
        .arg(p.similarity, 0, 'g', 17).arg(p.reservedA).arg(p.reservedB);
}

// Same pairs in the same order, similarities bit for bit.
bool samePairs(const QVector<DuplicateTextPair>& ours, const QVector<DuplicateTextPair>& plain, QString* why)
{
    // Runs to the end of the longer list, so a missing or surplus pair is reported as "(none)"
    // with its position.
    for (int k = 0; k < std::max(ours.size(), plain.size()); ++k) {
        const QString x = k < ours.size() ? describe(ours[k]) : QStringLiteral("(none)");
        const QString y = k < plain.size() ? describe(plain[k]) : QStringLiteral("(none)");
        // The size checks come first because they guard the indexing. Comparing bytes is stricter
        // than ==, which takes 0.0 and -0.0 as equal.
        const bool bits = k < ours.size() && k < plain.size()
            && std::memcmp(&ours[k].similarity, &plain[k].similarity, sizeof(double)) == 0;
        if (x != y || !bits) {
            *why = QStringLiteral("pair %1 of %2/%3: %4, expected %5").arg(k).arg(ours.size()).arg(plain.size()).arg(x, y);
            return false;
        }
    }
    return true;
}

} // namespace

class TestTextPairSearch : public QObject {
    Q_OBJECT

private slots:
    void acrossEqualsPlainLoop_data()
    {
        // Two or three different letters make chance matches frequent, and the fixed seeds make a
        // failure repeatable.
        QTest::addColumn<QString>("alphabet");
        QTest::addColumn<quint32>("seed");
        QTest::newRow("ab") << "ab" << 1u;
        QTest::newRow("abc") << "abc" << 2u;
        QTest::newRow("CJK") << QStringLiteral("甲乙丙") << 3u;
    }
    void acrossEqualsPlainLoop()
    {
        QFETCH(QString, alphabet);
        QFETCH(quint32, seed);
        QRandomGenerator rng(seed);
        const QVector<DuplicateTextPair> left = corpus(rng, alphabet, 220, QStringLiteral("L"));
        // The left list serves as models, so about a third of the right segments are near copies
        // of left ones and high scores occur across the lists.
        const QVector<DuplicateTextPair> right = corpus(rng, alphabet, 180, QStringLiteral("R"), left);
        QStringList sentences;
        for (int k = 0; k < 8; ++k)
            sentences << (k % 2 ? left : right).at(int(rng.bounded(100))).textA;
        // The eight sentences above are real segments, from right for even k and left for odd k.
        // This one is a random string that need not match anything.
        sentences << randomText(rng, alphabet, 3);
        // Two segments are embedded whole, so exclusion by containment is certain to have
        // something to act on.
        const QString text = randomText(rng, alphabet, 30) + left.at(7).textA + right.at(9).textA;
        for (int percent : {1, 50, 85, 90, 99}) {
            const double t = percent / 100.0;
            const QVector<DuplicateTextPair> expected = plainAcross(left, right, sentences, text, t);
            QString why;
            QVERIFY2(samePairs(searchTextPairsAcross(left, right, sentences, text, t), expected, &why),
                     qPrintable(QStringLiteral("at %1: ").arg(percent) + why));
            // Guards against comparing two empty lists: up to 85 percent the plain loop has to
            // find pairs. Above that an empty result is allowed.
            QVERIFY(percent > 85 || !expected.isEmpty());
        }
    }

    void withinEqualsPlainLoop_data()
    {
        QTest::addColumn<QString>("alphabet");
        QTest::addColumn<quint32>("seed");
        QTest::newRow("ab") << "ab" << 4u;
        QTest::newRow("abc") << "abc" << 5u;
    }
    void withinEqualsPlainLoop()
    {
        QFETCH(QString, alphabet);
        QFETCH(quint32, seed);
        QRandomGenerator rng(seed);
        // 300 segments make 300 * 299 / 2 = 44850 comparisons for each threshold.
        const QVector<DuplicateTextPair> items = corpus(rng, alphabet, 300, QStringLiteral("S"));
        for (int percent : {1, 50, 85, 90, 99}) {
            const double t = percent / 100.0;
            QString why;
            QVERIFY2(samePairs(searchTextPairsWithin(items, t), plainWithin(items, t), &why),
                     qPrintable(QStringLiteral("at %1: ").arg(percent) + why));
        }
    }

    // Pairs whose Jaro value equals the bound of their lengths, exactly at the threshold: a bound
    // with no margin drops them.
    void lengthBoundaries_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<double>("similarity");
        // All 7 letters match, so Jaro is (7/7 + 7/10 + 1) / 3 = 0.9, the threshold itself.
        QTest::newRow("7 of 10 at 90") << 90 << "abcdefg" << "abcdefgZZZ" << 0.9;
        // Jaro is (4/4 + 4/25 + 1) / 3 = 0.72, again the threshold. The expected value is higher
        // because the common prefix adds 0.16 of the remaining 0.28, which is 0.0448.
        QTest::newRow("4 of 25 at 72") << 72 << "abcd" << QStringLiteral("abcd") + QString(21, QLatin1Char('Z')) << 0.7648;
    }
    void lengthBoundaries()
    {
        QFETCH(int, percent);
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(double, similarity);
        const double t = percent / 100.0;
        const QVector<DuplicateTextPair> left{segment(a, QStringLiteral("L"), 0)};
        const QVector<DuplicateTextPair> right{segment(b, QStringLiteral("R"), 0)};
        // Both searches run in both orders, so a length bound that treats the shorter text
        // differently on one side shows up.
        for (const auto& pairs : {searchTextPairsAcross(left, right, {}, QString(), t),
                                  searchTextPairsAcross(right, left, {}, QString(), t),
                                  searchTextPairsWithin(left + right, t), searchTextPairsWithin(right + left, t)}) {
            QCOMPARE(pairs.size(), 1);
            QVERIFY(std::abs(pairs.first().similarity - similarity) < 1e-12);
        }
    }

    // A left segment covered by the exclusions ends its row; one on the right drops only its pairs.
    void exclusions()
    {
        const QVector<DuplicateTextPair> left{segment(QStringLiteral("甲乙丙丁"), "L", 0),
                                              segment(QStringLiteral("戊己庚辛"), "L", 1)};
        const QVector<DuplicateTextPair> right{segment(QStringLiteral("戊己庚辛"), "R", 0),
                                               segment(QStringLiteral("甲乙丙丁"), "R", 1),
                                               segment(QStringLiteral("甲乙丙丁"), "R", 2)};
        // The count without exclusions: left 0 pairs with right 1 and 2, left 1 with right 0.
        QCOMPARE(searchTextPairsAcross(left, right, {}, QString(), 0.9).size(), 3);
        const auto bySentence = searchTextPairsAcross(left, right, {QStringLiteral("甲乙丙丁")}, QString(), 0.9);
        // Left 0 is excluded together with its two pairs, which leaves left 1 with right 0.
        QCOMPARE(bySentence.size(), 1);
        QCOMPARE(bySentence.first().lineA, 1);
        QCOMPARE(bySentence.first().lineB, 0);
        // Near but unequal sentences exclude nothing.
        QCOMPARE(searchTextPairsAcross(left, right, {QStringLiteral("甲乙丙丁 ")}, QString(), 0.9).size(), 3);
        const auto byText = searchTextPairsAcross(left, right, {}, QStringLiteral("……戊己庚辛。"), 0.5);
        for (const DuplicateTextPair& p : byText)
            QVERIFY(p.textA != QStringLiteral("戊己庚辛") && p.textB != QStringLiteral("戊己庚辛"));
        // Now 戊己庚辛 is excluded because the text contains it, so left 0 keeps its pairs with right
        // 1 and 2.
        QCOMPARE(byText.size(), 2);
        // Within one side there are no exclusions at all.
        QCOMPARE(searchTextPairsWithin(right, 0.9).size(), 1);
    }

    void emptyAndTiny()
    {
        const QVector<DuplicateTextPair> one{segment(QStringLiteral("x"), "L", 0)};
        QVERIFY(searchTextPairsWithin({}, 0.5).isEmpty());
        QVERIFY(searchTextPairsWithin(one, 0.5).isEmpty());
        QVERIFY(searchTextPairsAcross(one, {}, {}, QString(), 0.5).isEmpty());
        // The same list on both sides pairs a segment with itself, since the search across lists
        // does not look for identity.
        QCOMPARE(searchTextPairsAcross(one, one, {}, QString(), 0.99).size(), 1);
        // Thresholds outside 0..1 behave as the loop does: all pairs at 0, none above 1.
        const QVector<DuplicateTextPair> two{segment(QStringLiteral("ab"), "L", 0), segment(QStringLiteral("cd"), "L", 1)};
        // "ab" and "cd" share no letter and score 0, which still meets a threshold of 0.
        QCOMPARE(searchTextPairsWithin(two, 0.0).size(), 1);
        QCOMPARE(searchTextPairsWithin(two, -0.5).size(), 1);
        QVERIFY(searchTextPairsWithin(one + one, 1.01).isEmpty());
    }

    void stopBeforeStart()
    {
        QRandomGenerator rng(11);
        const QVector<DuplicateTextPair> items = corpus(rng, QStringLiteral("ab"), 200, QStringLiteral("S"));
        vexalo::CancelFlag flag;
        // Raised before the calls. At a threshold of 0.01 this corpus would otherwise give plenty
        // of pairs, so an empty result shows that the flag was heeded.
        flag = true;
        QVERIFY(searchTextPairsWithin(items, 0.01, flag.share()).isEmpty());
        QVERIFY(searchTextPairsAcross(items, items, {}, QString(), 0.01, flag.share()).isEmpty());
    }

    // A run of minutes (long segments the bounds cannot prune) ends promptly on a stop request.
    void stopDuringRun()
    {
        QRandomGenerator rng(12);
        QVector<DuplicateTextPair> items;
        // The segments have equal length and share their first 260 of 300 characters. 20000 of
        // them make about 200 million pairs within the list and 400 million across.
        for (int i = 0; i < 20000; ++i)
            items << segment(QString(260, QLatin1Char('a')) + randomText(rng, QStringLiteral("bcd"), 40), "S", i);
        vexalo::CancelFlag flag;
        QFuture<int> within = QtConcurrent::run([&] { return searchTextPairsWithin(items, 0.999, flag.share()).size(); });
        QFuture<int> across = QtConcurrent::run([&] {
            return searchTextPairsAcross(items, items, {}, QString(), 0.999, flag.share()).size();
        });
        QTest::qWait(200);
        // Both searches must still be running here, or the stop request below would test nothing.
        QVERIFY(!within.isFinished() && !across.isFinished());
        flag = true;
        QTRY_VERIFY_WITH_TIMEOUT(within.isFinished() && across.isFinished(), 10000);
        // Read after both have finished, so result() does not block.
        QCOMPARE(within.result(), 0);
        QCOMPARE(across.result(), 0);
    }
};

QTEST_GUILESS_MAIN(TestTextPairSearch)
#include "tst_textpairsearch.moc"
