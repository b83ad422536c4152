/*
 * Checks that the line diff engine divides two line lists into alternating equal and changed runs
 * that cover both without a gap, with Myers and with Patience. Small fixed cases state the exact
 * runs as short strings made by shape(), while seeded random pairs go through invariantFault() or
 * are compared with the byte front end and with GNU diff. Larger lists go past the 2000 edits
 * where Myers gives up and unique common lines, the anchors, split the input instead. The anchor
 * search is also tested on its own, on lists of integer line ids.
 */
#include "core/diff/linediffengine.h"
#include "core/diff/patienceanchors.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include "tests/core/linelists.h"

using namespace vexalo;

Q_DECLARE_METATYPE(QVector<int>)

namespace {

// Compact form of a result (hunks or runs): "=" or "c" then left and right ranges, e.g.
// "=0-2/0-2 c2-3/2-4".
template <typename Run>
QString shape(const QVector<Run>& hunks)
{
    QStringList parts;
    for (const Run& h : hunks) {
        parts << QStringLiteral("%1%2-%3/%4-%5")
                     .arg(h.isChange ? QLatin1Char('c') : QLatin1Char('='))
                     .arg(h.leftStart)
                     .arg(h.leftEnd)
                     .arg(h.rightStart)
                     .arg(h.rightEnd);
    }
    return parts.join(QLatin1Char(' '));
}

// Checks every invariant of a diff result; returns an empty string when all hold.
QString invariantFault(const QVector<DiffHunk>& hunks, const QStringList& left, const QStringList& right)
{
    if (left.isEmpty() && right.isEmpty())
        return hunks.isEmpty() ? QString() : QStringLiteral("empty inputs gave runs");
    if (hunks.isEmpty())
        return QStringLiteral("no runs");
    QStringList allLeft;
    QStringList allRight;
    // l and r hold the ends of the previous run. The next one must start exactly there on both
    // sides: after =0-2/0-2 only a start of 2/2 passes.
    int l = 0;
    int r = 0;
    for (int i = 0; i < hunks.size(); ++i) {
        const DiffHunk& h = hunks[i];
        if (h.leftStart != l || h.rightStart != r)
            return QStringLiteral("gap or overlap at run %1").arg(i);
        if (h.leftEnd - h.leftStart != h.leftLines.size() || h.rightEnd - h.rightStart != h.rightLines.size())
            return QStringLiteral("line count of run %1").arg(i);
        if (h.leftLines.isEmpty() && h.rightLines.isEmpty())
            return QStringLiteral("empty run %1").arg(i);
        if (i > 0 && hunks[i - 1].isChange == h.isChange)
            return QStringLiteral("runs %1 and %2 of one kind").arg(i - 1).arg(i);
        if (!h.isChange && h.leftLines != h.rightLines)
            return QStringLiteral("equal run %1 with different text").arg(i);
        allLeft << h.leftLines;
        allRight << h.rightLines;
        l = h.leftEnd;
        r = h.rightEnd;
    }
    // Also catches runs that stop too early: they pass the checks inside the loop, but the
    // collected texts are then shorter than the inputs.
    if (allLeft != left || allRight != right)
        return QStringLiteral("runs do not reproduce the inputs");
    return QString();
}

// Counts a replaced line twice, once for each side, as the < and > lines of GNU diff do: c2-3/2-3
// counts 2, c2-2/2-3 counts 1.
int changedLineCount(const QVector<DiffHunk>& hunks)
{
    int count = 0;
    for (const DiffHunk& h : hunks) {
        if (h.isChange)
            count += h.leftLines.size() + h.rightLines.size();
    }
    return count;
}

// The alphabet is the number of different texts and must be above zero. With 2 there are only w0
// and w1, so most lines repeat in longer lists.
QStringList randomLines(QRandomGenerator& rng, int count, int alphabet)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("w%1").arg(rng.bounded(alphabet));
    return lines;
}

// A copy of lines with a few random deletions, insertions and replacements.
QStringList edited(QRandomGenerator& rng, QStringList lines, int edits, int alphabet)
{
    for (int e = 0; e < edits; ++e) {
        // The extra position lets an insertion go behind the last line and keeps the bound above
        // zero for an empty list. Deletion and replacement do nothing there, so edits is an upper
        // limit on the real changes.
        const int at = rng.bounded(lines.size() + 1);
        switch (rng.bounded(3)) {
        case 0:
            if (at < lines.size())
                lines.removeAt(at);
            break;
        case 1:
            lines.insert(at, QStringLiteral("w%1").arg(rng.bounded(alphabet)));
            break;
        default:
            if (at < lines.size())
                lines[at] = QStringLiteral("w%1").arg(rng.bounded(alphabet));
            break;
        }
    }
    return lines;
}

// The UTF-8 bytes of each line, and the lines as slices of them.
struct ByteCopy {
    // Owns the bytes that the slices in lines point to, so a ByteCopy must stay alive as long as
    // its lines are in use.
    QList<QByteArray> storage;
    ByteLines lines;
    explicit ByteCopy(const QStringList& text)
    {
        for (const QString& line : text)
            storage << line.toUtf8();
        for (const QByteArray& line : storage)
            lines.emplace_back(line.constData(), std::size_t(line.size()));
    }
};

} // namespace

// Qt Test runs name_data() before name() to fill a table, then calls name() once for each row,
// which QFETCH reads. A slot without a table runs once.
class TestLineDiffEngine : public QObject {
    Q_OBJECT

private slots:
    void shapes_data();
    void shapes();
    void keepsLineTexts();
    void randomPairsKeepInvariants_data();
    void randomPairsKeepInvariants();
    void byteFrontEndGivesTheSameRuns_data();
    void byteFrontEndGivesTheSameRuns();
    void myersIsAsMinimalAsGnuDiff();
    void disjointListsBecomeOneChange_data();
    void disjointListsBecomeOneChange();
    void reversedListsBeyondTheMyersLimit_data();
    void reversedListsBeyondTheMyersLimit();
    void myersLimitIsTwoThousandSteps_data();
    void myersLimitIsTwoThousandSteps();
    void manyScatteredChangesSplitAtUniqueLines_data();
    void manyScatteredChangesSplitAtUniqueLines();
    void patienceAnchors_data();
    void patienceAnchors();
    void patienceSplitsAtUniqueLines();
};

void TestLineDiffEngine::shapes_data()
{
    QTest::addColumn<int>("algorithm");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QStringList>("right");
    QTest::addColumn<QString>("expected");

    struct Case {
        const char* name;
        const char* left;
        const char* right;
        const char* expected;
    };
    const Case cases[] = {
        {"both empty", "", "", ""},
        {"empty left", "", "a b c", "c0-0/0-3"},
        {"empty right", "a b", "", "c0-2/0-0"},
        {"identical", "a b c", "a b c", "=0-3/0-3"},
        {"one line changed in the middle", "a b c d e", "a b X d e", "=0-2/0-2 c2-3/2-3 =3-5/3-5"},
        {"deletion in the middle", "a b c d", "a b d", "=0-2/0-2 c2-3/2-2 =3-4/2-3"},
        {"insertion in the middle", "a b d", "a b c d", "=0-2/0-2 c2-2/2-3 =2-3/3-4"},
        {"insertion at the end", "a b", "a b c", "=0-2/0-2 c2-2/2-3"},
        {"deletion at the start", "x a b", "a b", "c0-1/0-0 =1-3/0-2"},
        {"case differs", "a B c", "a b c", "=0-1/0-1 c1-2/1-2 =2-3/2-3"},
        {"single lines differ", "a", "b", "c0-1/0-1"},
        {"two separate changes", "a b c d e f g", "a X c d e Y g",
         "=0-1/0-1 c1-2/1-2 =2-5/2-5 c5-6/5-6 =6-7/6-7"},
    };
    for (const Case& c : cases) {
        for (int algorithm : {int(Myers), int(Patience)}) {
            QTest::addRow("%s, %s", c.name, algorithm == Myers ? "Myers" : "Patience")
                << algorithm << words(c.left) << words(c.right) << QString::fromLatin1(c.expected);
        }
    }
    // Any value other than Patience selects Myers.
    QTest::addRow("unknown algorithm value") << 7 << words("a b c d e") << words("a b X d e")
                                             << QStringLiteral("=0-2/0-2 c2-3/2-3 =3-5/3-5");
}

void TestLineDiffEngine::shapes()
{
    QFETCH(int, algorithm);
    QFETCH(QStringList, left);
    QFETCH(QStringList, right);
    QFETCH(QString, expected);
    LineDiffEngine engine;
    engine.algorithm = static_cast<DiffAlgorithm>(algorithm);
    const QVector<DiffHunk> hunks = engine.diff(left, right);
    QCOMPARE(shape(hunks), expected);
    QCOMPARE(invariantFault(hunks, left, right), QString());
}

void TestLineDiffEngine::keepsLineTexts()
{
    // Trailing spaces, empty lines and case all count; line ends are the caller's business.
    const QStringList left{QStringLiteral("int a;"), QString(), QStringLiteral("x "), QStringLiteral("end\r")};
    const QStringList right{QStringLiteral("int a;"), QString(), QStringLiteral("x"), QStringLiteral("end")};
    const QVector<DiffHunk> hunks = LineDiffEngine().diff(left, right);
    // The last two lines differ only in a trailing space and a carriage return, yet both count as
    // changed; being neighbours, they form one run.
    QCOMPARE(shape(hunks), QStringLiteral("=0-2/0-2 c2-4/2-4"));
    QCOMPARE(hunks[1].leftLines, left.mid(2));
    QCOMPARE(hunks[1].rightLines, right.mid(2));
}

void TestLineDiffEngine::randomPairsKeepInvariants_data()
{
    QTest::addColumn<int>("algorithm");
    QTest::addColumn<int>("alphabet");
    QTest::addColumn<int>("maxLength");
    for (int algorithm : {int(Myers), int(Patience)}) {
        const char* name = algorithm == Myers ? "Myers" : "Patience";
        QTest::addRow("%s, alphabet 2", name) << algorithm << 2 << 40;
        QTest::addRow("%s, alphabet 5", name) << algorithm << 5 << 60;
        QTest::addRow("%s, alphabet 40", name) << algorithm << 40 << 120;
        QTest::addRow("%s, long lists", name) << algorithm << 8 << 2500;
    }
}

void TestLineDiffEngine::randomPairsKeepInvariants()
{
    QFETCH(int, algorithm);
    QFETCH(int, alphabet);
    QFETCH(int, maxLength);
    // The seed comes from the row's own values, so a failing row gets the same lists again on the
    // next run.
    QRandomGenerator rng(quint32(1000 * algorithm + alphabet + maxLength));
    LineDiffEngine engine;
    engine.algorithm = static_cast<DiffAlgorithm>(algorithm);
    const int rounds = maxLength > 1000 ? 8 : 300;
    for (int round = 0; round < rounds; ++round) {
        const QStringList left = randomLines(rng, rng.bounded(maxLength + 1), alphabet);
        // Half the pairs are related by a few edits, half are independent.
        const QStringList right = round % 2 ? edited(rng, left, rng.bounded(1, 12), alphabet)
                                            : randomLines(rng, rng.bounded(maxLength + 1), alphabet);
        const QString fault = invariantFault(engine.diff(left, right), left, right);
        if (!fault.isEmpty())
            QFAIL(qPrintable(QStringLiteral("%1\nleft: %2\nright: %3")
                                 .arg(fault, left.join(QLatin1Char(' ')), right.join(QLatin1Char(' ')))));
    }
}

void TestLineDiffEngine::byteFrontEndGivesTheSameRuns_data()
{
    QTest::addColumn<int>("algorithm");
    QTest::addColumn<int>("alphabet");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<int>("edits");  // 0: independent lists
    for (int algorithm : {int(Myers), int(Patience)}) {
        const char* name = algorithm == Myers ? "Myers" : "Patience";
        QTest::addRow("%s, alphabet 2", name) << algorithm << 2 << 40 << 5;
        QTest::addRow("%s, alphabet 40", name) << algorithm << 40 << 120 << 8;
        QTest::addRow("%s, independent", name) << algorithm << 6 << 200 << 0;
        // Far more than 2000 edits: past the Myers limit, split at anchors or replaced whole.
        QTest::addRow("%s, past the Myers limit", name) << algorithm << 3000 << 6000 << 2600;
    }
}

void TestLineDiffEngine::byteFrontEndGivesTheSameRuns()
{
    QFETCH(int, algorithm);
    QFETCH(int, alphabet);
    QFETCH(int, maxLength);
    QFETCH(int, edits);
    QRandomGenerator rng(quint32(7000 * algorithm + alphabet + maxLength + edits));
    LineDiffEngine engine;
    engine.algorithm = static_cast<DiffAlgorithm>(algorithm);
    const int rounds = maxLength > 1000 ? 4 : 200;
    for (int round = 0; round < rounds; ++round) {
        // At least half of maxLength, so the edits have lines to work on: 3000 to 6000 lines in
        // the rows past the Myers limit, 20 to 40 for alphabet 2.
        QStringList left = randomLines(rng, rng.bounded(maxLength / 2, maxLength + 1), alphabet);
        QStringList right = edits ? edited(rng, left, rng.bounded(1, edits + 1), alphabet)
                                  : randomLines(rng, rng.bounded(maxLength + 1), alphabet);
        // Lines that are equal only as text, not as bytes of another encoding, and empty lines.
        if (round % 3 == 0 && !left.isEmpty())
            left[rng.bounded(left.size())] = QStringLiteral("\u00e9t\u00e9 \u6bd4\u8f83");
        // Inserted on the right only, after the edits, so the byte front end also meets a slice of
        // length zero.
        if (round % 5 == 0)
            right.insert(rng.bounded(right.size() + 1), QString());
        // The copies live to the end of the round and so outlast diffBytes(). The accented text
        // has 6 characters but 12 bytes, yet the line numbers must come out the same.
        const ByteCopy l(left);
        const ByteCopy r(right);
        const QString expected = shape(engine.diff(left, right));
        const QString actual = shape(engine.diffBytes(l.lines, r.lines));
        if (actual != expected)
            QFAIL(qPrintable(QStringLiteral("round %1\nstrings: %2\nbytes:   %3").arg(round).arg(expected, actual)));
    }
    QVERIFY(engine.diffBytes({}, {}).isEmpty());
}

// Compares the number of changed lines, not the runs, since different diffs can be equally short.
// Needs a diff program that the process can start and that knows --minimal.
void TestLineDiffEngine::myersIsAsMinimalAsGnuDiff()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString leftPath = dir.filePath(QStringLiteral("left.txt"));
    const QString rightPath = dir.filePath(QStringLiteral("right.txt"));
    QRandomGenerator rng(20240611u);
    const LineDiffEngine engine;
    for (int pair = 0; pair < 300; ++pair) {
        const int alphabet = 2 + pair % 23;
        const QStringList left = randomLines(rng, rng.bounded(1, 400), alphabet);
        // Every third pair is independent, with at most 399 and 199 lines, so at most 598 changed
        // lines. The others get up to 79 edits, each worth at most two changed lines.
        const QStringList right = pair % 3 == 0 ? randomLines(rng, rng.bounded(1, 200), alphabet)
                                                : edited(rng, left, rng.bounded(1, 80), alphabet);
        QVERIFY(writeLines(leftPath, left));
        QVERIFY(writeLines(rightPath, right));

        QProcess diff;
        diff.start(QStringLiteral("diff"), {QStringLiteral("--minimal"), leftPath, rightPath});
        QVERIFY2(diff.waitForFinished(60000), "diff did not run");
        // diff exits with 0 for equal files and 1 for different ones; 2 means trouble.
        QVERIFY(diff.exitStatus() == QProcess::NormalExit && diff.exitCode() <= 1);
        int gnuCount = 0;
        // In diff's default format a line found only on the left starts with < and one only on the
        // right with >. Commands such as 3c3 and the --- separator start with neither and are not
        // counted.
        for (const QByteArray& line : diff.readAllStandardOutput().split('\n')) {
            if (line.startsWith('<') || line.startsWith('>'))
                ++gnuCount;
        }
        QVERIFY(gnuCount <= 2000);  // within the Myers limit, so Myers must be minimal
        const QVector<DiffHunk> hunks = engine.diff(left, right);
        QCOMPARE(invariantFault(hunks, left, right), QString());
        if (changedLineCount(hunks) != gnuCount)
            QFAIL(qPrintable(QStringLiteral("pair %1: %2 changed lines, GNU diff %3")
                                 .arg(pair)
                                 .arg(changedLineCount(hunks))
                                 .arg(gnuCount)));
    }
}

void TestLineDiffEngine::disjointListsBecomeOneChange_data()
{
    QTest::addColumn<int>("algorithm");
    QTest::newRow("Myers") << int(Myers);
    QTest::newRow("Patience") << int(Patience);
}

// The distance is 6000, past the Myers limit, and no line is common, so there is no anchor to
// split at either. One run must cover everything.
void TestLineDiffEngine::disjointListsBecomeOneChange()
{
    QFETCH(int, algorithm);
    QStringList left;
    QStringList right;
    for (int i = 0; i < 3000; ++i) {
        left << QStringLiteral("left %1").arg(i);
        right << QStringLiteral("right %1").arg(i);
    }
    LineDiffEngine engine;
    engine.algorithm = static_cast<DiffAlgorithm>(algorithm);
    const QVector<DiffHunk> hunks = engine.diff(left, right);
    QCOMPARE(shape(hunks), QStringLiteral("c0-3000/0-3000"));
    QCOMPARE(hunks[0].leftLines, left);
    QCOMPARE(hunks[0].rightLines, right);
}

void TestLineDiffEngine::reversedListsBeyondTheMyersLimit_data()
{
    // A direct call gives this test the same table: one row for each algorithm.
    disjointListsBecomeOneChange_data();
}

void TestLineDiffEngine::reversedListsBeyondTheMyersLimit()
{
    // 1002 distinct lines against their reversal: every line has a partner, but only one can stay
    // (distance 2002). Myers runs out of rounds; the one anchor, the last candidate placed, splits.
    QFETCH(int, algorithm);
    QStringList left;
    for (int i = 0; i < 1002; ++i)
        left << QStringLiteral("line %1").arg(i);
    QStringList right = left;
    std::reverse(right.begin(), right.end());
    LineDiffEngine engine;
    engine.algorithm = static_cast<DiffAlgorithm>(algorithm);
    const QVector<DiffHunk> hunks = engine.diff(left, right);
    QCOMPARE(invariantFault(hunks, left, right), QString());
    // The last left line, 1001, is the first on the right. The 1001 lines before it on the left go
    // and the 1001 after it on the right come, which makes the distance of 2002.
    QCOMPARE(shape(hunks), QStringLiteral("c0-1001/0-0 =1001-1002/0-1 c1002-1002/1-1002"));
}

void TestLineDiffEngine::myersLimitIsTwoThousandSteps_data()
{
    QTest::addColumn<int>("reversed");
    QTest::addColumn<int>("changedLines");
    // With 1000 lines in P, moving U costs 2 and reversing P costs 2 * 999, together 2000, which
    // Myers still reaches. With 1001 the minimum is 2002, but the anchors keep U in place: 10 "a"
    // lines inserted before it, 10 "a" lines and 1000 of P deleted after it, and 1000 of P
    // inserted at the end make 2020.
    QTest::newRow("distance 2000: minimal") << 1000 << 2000;
    QTest::newRow("distance 2002: anchors") << 1001 << 2020;
}

void TestLineDiffEngine::myersLimitIsTwoThousandSteps()
{
    // "U a*10 P" against "a*10 U reversed(P)": Myers moves U and keeps one line of P (distance
    // 2 * |P|). Beyond its reach the anchors U and P's last line force the ten "a" lines to be rewritten.
    QFETCH(int, reversed);
    QFETCH(int, changedLines);
    QStringList repeated;
    for (int i = 0; i < 10; ++i)
        repeated << QStringLiteral("a");
    QStringList distinct;
    for (int i = 0; i < reversed; ++i)
        distinct << QStringLiteral("p %1").arg(i);
    QStringList reversedDistinct = distinct;
    std::reverse(reversedDistinct.begin(), reversedDistinct.end());
    const QStringList left = QStringList{QStringLiteral("U")} + repeated + distinct;
    const QStringList right = repeated + QStringList{QStringLiteral("U")} + reversedDistinct;
    const QVector<DiffHunk> hunks = LineDiffEngine().diff(left, right);
    QCOMPARE(invariantFault(hunks, left, right), QString());
    QCOMPARE(changedLineCount(hunks), changedLines);
}

void TestLineDiffEngine::manyScatteredChangesSplitAtUniqueLines_data()
{
    disjointListsBecomeOneChange_data();
}

void TestLineDiffEngine::manyScatteredChangesSplitAtUniqueLines()
{
    // 1500 changed lines on each side (distance 3000, beyond Myers' reach), each between unique common lines.
    QFETCH(int, algorithm);
    QStringList left;
    QStringList right;
    QString expected;
    // Each round adds one shared line and one that differs. The shared texts carry the number, so
    // each occurs once on a side and can serve as an anchor.
    for (int i = 0; i < 1500; ++i) {
        left << QStringLiteral("common %1").arg(i) << QStringLiteral("old %1").arg(i);
        right << QStringLiteral("common %1").arg(i) << QStringLiteral("new %1").arg(i);
    }
    left << QStringLiteral("tail");
    right << QStringLiteral("tail");
    LineDiffEngine engine;
    engine.algorithm = static_cast<DiffAlgorithm>(algorithm);
    const QVector<DiffHunk> hunks = engine.diff(left, right);
    QCOMPARE(invariantFault(hunks, left, right), QString());
    // 1500 common lines, 1500 changes and the tail. The list starts with a common line, so the odd
    // runs are the changes.
    QCOMPARE(hunks.size(), 3001);
    for (int i = 0; i < hunks.size(); ++i) {
        QCOMPARE(hunks[i].isChange, i % 2 == 1);
        QCOMPARE(hunks[i].leftLines.size(), 1);
        QCOMPARE(hunks[i].rightLines.size(), 1);
    }
}

void TestLineDiffEngine::patienceAnchors_data()
{
    QTest::addColumn<QVector<int>>("left");
    QTest::addColumn<QVector<int>>("right");
    QTest::addColumn<QString>("expected");  // left/right pairs

    QTest::newRow("all unique, in order") << QVector<int>{1, 2, 3} << QVector<int>{1, 2, 3}
                                          << QStringLiteral("0/0 1/1 2/2");
    // 7 is out because it occurs twice on the left. 1 pairs as 1/2 and 2 as 3/1; these cross, so
    // only one can stay, and the later 3/1 wins.
    QTest::newRow("twice on the left is no anchor") << QVector<int>{7, 1, 7, 2} << QVector<int>{7, 2, 1}
                                                    << QStringLiteral("3/1");
    QTest::newRow("twice on the right is no anchor") << QVector<int>{1, 7, 2} << QVector<int>{7, 1, 7, 2}
                                                     << QStringLiteral("0/1 2/3");
    QTest::newRow("only repeated lines") << QVector<int>{1, 1, 2, 2} << QVector<int>{2, 2, 1, 1} << QString();
    QTest::newRow("longest increasing chain") << QVector<int>{1, 2, 3, 4, 5} << QVector<int>{4, 1, 5, 2, 3}
                                              << QStringLiteral("0/1 1/3 2/4");
    // The partners on the right are 2, 3, 0, 1. The chains 2, 3 and 0, 1 are equally long; the
    // second takes over the places of the first and is returned.
    QTest::newRow("tie goes to the latest replacement") << QVector<int>{1, 2, 3, 4} << QVector<int>{3, 4, 1, 2}
                                                        << QStringLiteral("2/0 3/1");
    QTest::newRow("one line on the left") << QVector<int>{1} << QVector<int>{1, 2} << QString();
    QTest::newRow("one line on the right") << QVector<int>{1, 2} << QVector<int>{2} << QString();
}

void TestLineDiffEngine::patienceAnchors()
{
    QFETCH(QVector<int>, left);
    QFETCH(QVector<int>, right);
    QFETCH(QString, expected);
    const LineIds ids{left, right, 10};
    PatienceAnchors finder(ids);
    QStringList pairs;
    for (const DiffAnchor& anchor : finder.find(0, left.size(), 0, right.size()))
        pairs << QStringLiteral("%1/%2").arg(anchor.left).arg(anchor.right);
    QCOMPARE(pairs.join(QLatin1Char(' ')), expected);
    // The finder's scratch is clean again after a search.
    QCOMPARE(finder.find(0, left.size(), 0, right.size()).size(), pairs.size());

    // Ranges count only their own lines: shifted into longer lists, the same anchors come out shifted.
    const LineIds padded{QVector<int>{9, 9} + left + QVector<int>{8}, QVector<int>{9} + right + QVector<int>{8, 1, 2},
                         10};
    // The padding would show if it were counted: 8 occurs once on each side and could add an
    // anchor, and the 1 and 2 behind the right range would make those ids occur twice. The shifts
    // differ, 2 and 1, so mixed-up offsets show too.
    PatienceAnchors paddedFinder(padded);
    QStringList shifted;
    for (const DiffAnchor& anchor : paddedFinder.find(2, 2 + left.size(), 1, 1 + right.size()))
        shifted << QStringLiteral("%1/%2").arg(anchor.left - 2).arg(anchor.right - 1);
    QCOMPARE(shifted.join(QLatin1Char(' ')), expected);
}

void TestLineDiffEngine::patienceSplitsAtUniqueLines()
{
    // Myers finds the two-line edit; Patience keeps the unique line U equal and rewrites around it.
    const QStringList left = words("U a a a");
    const QStringList right = words("a a a U");
    LineDiffEngine engine;
    QCOMPARE(shape(engine.diff(left, right)), QStringLiteral("c0-1/0-0 =1-4/0-3 c4-4/3-4"));
    // Patience pairs U as 0/3 and so inserts three "a" lines before it and deletes three after it:
    // six changed lines, where Myers needs two.
    engine.algorithm = Patience;
    QCOMPARE(shape(engine.diff(left, right)), QStringLiteral("c0-0/0-3 =0-1/3-4 c1-4/4-4"));

    // A line that occurs twice is no anchor: Patience then leaves the range to Myers.
    const QStringList twice = words("U a a a U");
    const QStringList other = words("a a a U b");
    // U occurs twice on the left, "a" repeats on both sides and b is only on the right, so no line
    // qualifies and the result must equal that of a Myers engine.
    LineDiffEngine myers;
    QCOMPARE(shape(engine.diff(twice, other)), shape(myers.diff(twice, other)));
}

// Starts a QCoreApplication, so no display is needed. The .moc include after it supplies the
// meta-object code for the Q_OBJECT class defined in this .cpp.
QTEST_GUILESS_MAIN(TestLineDiffEngine)
#include "tst_linediffengine.moc"
