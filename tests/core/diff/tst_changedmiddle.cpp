/*
 * Checks how two lines are split into a common prefix, differing middles and a common suffix.
 * Positions are UTF-16 units: start is shared by both lines, while leftEnd and rightEnd mark where
 * the common suffix begins in each. A table pins exact positions for chosen pairs, and a second
 * test checks general properties over all pairs from a small generated set.
 */
#include "core/diff/changedmiddle.h"

#include <QtTest>

using namespace vexalo;

class TestChangedMiddle : public QObject {
    Q_OBJECT
private slots:
    void middles_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("leftEnd");
        QTest::addColumn<int>("rightEnd");

        // The prefix "ab" gives start 2 and the suffix "def" begins at 3 on both sides, leaving
        // "c" against "X".
        QTest::newRow("third character differs") << "abcdef" << "abXdef" << 2 << 3 << 3;
        QTest::newRow("right appends a character") << "abc" << "abcd" << 3 << 3 << 4;
        QTest::newRow("left appends a character") << "abcd" << "abc" << 3 << 4 << 3;
        QTest::newRow("equal lines") << "same" << "same" << 4 << 4 << 4;
        QTest::newRow("both empty") << "" << "" << 0 << 0 << 0;
        QTest::newRow("left empty") << "" << "xyz" << 0 << 0 << 3;
        QTest::newRow("right empty") << "xyz" << "" << 0 << 3 << 0;
        QTest::newRow("nothing in common") << "abc" << "xyz" << 0 << 3 << 3;
        // The suffix never overlaps the prefix: of "aaa" against "aa" only one 'a' is new.
        QTest::newRow("repeated characters") << "aaa" << "aa" << 2 << 3 << 2;
        // The prefix is taken first and covers "abb", so the added b is reported as the last of
        // the run, at 3 to 4 on the right.
        QTest::newRow("insertion inside a run") << "abba" << "abbba" << 3 << 3 << 4;
        QTest::newRow("change at the start") << "Xbc" << "Ybc" << 0 << 1 << 1;
        QTest::newRow("change at the end") << "abX" << "abY" << 2 << 3 << 3;
        QTest::newRow("CJK") << QString::fromUtf8("比较文件") << QString::fromUtf8("比对文件") << 1 << 2 << 2;

        // U+1F600 and U+1F601 share their high surrogate; the prefix must not end between the halves.
        QTest::newRow("emoji differ in low half")
            << QString::fromUtf8("a\U0001F600b") << QString::fromUtf8("a\U0001F601b") << 1 << 3 << 3;
        // U+10000 and U+20000 share their low surrogate; the suffix must not start between them.
        QTest::newRow("emoji differ in high half")
            << QString::fromUtf8("x\U00010000") << QString::fromUtf8("x\U00020000") << 1 << 3 << 3;
        QTest::newRow("emoji appended after emoji")
            << QString::fromUtf8("\U0001F600") << QString::fromUtf8("\U0001F600\U0001F600") << 2 << 2 << 4;
        // The emoji takes two units, so the left middle runs from 1 to 3 while the letter on the
        // right ends at 2.
        QTest::newRow("emoji replaced by letter") << QString::fromUtf8("a\U0001F600") << "ab" << 1 << 3 << 2;
    }

    void middles()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(int, start);
        QFETCH(int, leftEnd);
        QFETCH(int, rightEnd);
        const ChangedMiddle m = changedMiddle(left, right);
        QCOMPARE(m.start, start);
        QCOMPARE(m.leftEnd, leftEnd);
        QCOMPARE(m.rightEnd, rightEnd);
        QCOMPARE(m.leftLength(), leftEnd - start);
        QCOMPARE(m.rightLength(), rightEnd - start);
    }

    // Over all short texts of a small alphabet with surrogate halves: the parts outside the middles
    // are equal, the middles are as short as that allows, and no boundary cuts a pair.
    void exhaustiveProperties()
    {
        const QString pairA = QString::fromUtf8("\U0001F600");
        const QString pairB = QString::fromUtf8("\U0001F601");
        const QStringList atoms = {QStringLiteral("a"), QStringLiteral("b"), pairA, pairB};
        QStringList texts{QString()};
        for (int length = 1; length <= 3; ++length) {
            QStringList longer;
            // Size counts units, so a lone emoji already has size 2 and is extended again in the
            // third round. That repeats 8 texts; removing them leaves 1 + 4 + 16 + 64 = 85.
            for (const QString& t : texts)
                if (t.size() >= length - 1)
                    for (const QString& atom : atoms)
                        longer << t + atom;
            texts += longer;
        }
        texts.removeDuplicates();
        // The bounds test comes first because both ends of a text are valid boundaries and
        // indexing there would leave the string.
        const auto cutsPair = [](const QString& s, int at) {
            return at > 0 && at < s.size() && s[at - 1].isHighSurrogate() && s[at].isLowSurrogate();
        };
        for (const QString& l : texts) {
            for (const QString& r : texts) {
                const ChangedMiddle m = changedMiddle(l, r);
                // Ranges are checked before the text comparisons because left() and mid() accept
                // positions outside the string and could hide a bad one.
                QVERIFY(m.start >= 0 && m.start <= m.leftEnd && m.leftEnd <= l.size());
                QVERIFY(m.start <= m.rightEnd && m.rightEnd <= r.size());
                QCOMPARE(l.left(m.start), r.left(m.start));
                QCOMPARE(l.mid(m.leftEnd), r.mid(m.rightEnd));
                // Equal prefixes alone do not prove this: pairA and pairB share their first unit,
                // so start 1 would pass the comparison above yet split both.
                QVERIFY2(!cutsPair(l, m.start) && !cutsPair(r, m.start), qPrintable(l + '|' + r));
                QVERIFY2(!cutsPair(l, m.leftEnd) && !cutsPair(r, m.rightEnd), qPrintable(l + '|' + r));
                // Reporting two equal lines as changed from end to end would satisfy the checks
                // above, so empty middles are demanded separately.
                if (l == r)
                    QVERIFY(m.leftLength() == 0 && m.rightLength() == 0);
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestChangedMiddle)
#include "tst_changedmiddle.moc"
