/*
 * Checks threeWayMerge(), which joins the changes two sides made to one base and reports where
 * they clash. The table in merges_data() holds small cases, and rangesText() and conflictsText()
 * turn the structured results into strings to compare with it. A conflict does not stop the merge:
 * the merged text takes the left version there, and the conflict records both. Random tests then
 * compare the merge with a side known in advance, and with git merge-file for edits that do not
 * clash.
 */
#include "core/diff/threewaymerge.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include "tests/core/linelists.h"

using namespace vexalo;

namespace {

// Ranges are half-open, so the place of a deletion shows as an empty range such as 3-3.
QString rangesText(const QVector<LineRange>& ranges)
{
    QStringList parts;
    for (const LineRange& r : ranges)
        parts << QStringLiteral("%1-%2").arg(r.start).arg(r.end);
    return parts.join(QLatin1Char(' '));
}

// Each conflict as "mergedStart-mergedEnd left-text|right-text @leftStart/rightStart".
QString conflictsText(const QVector<MergeConflict>& conflicts)
{
    // A side without lines leaves its place blank: "3-3 |R @3/3" is a deletion on the left against
    // R on the right.
    QStringList parts;
    for (const MergeConflict& c : conflicts) {
        parts << QStringLiteral("%1-%2 %3|%4 @%5/%6")
                     .arg(c.mergedStart)
                     .arg(c.mergedEnd)
                     .arg(c.leftLines.join(QLatin1Char(',')), c.rightLines.join(QLatin1Char(',')))
                     .arg(c.leftStart)
                     .arg(c.rightStart);
    }
    return parts.join(QLatin1String("; "));
}

} // namespace

class TestThreeWayMerge : public QObject {
    Q_OBJECT

private slots:
    void merges_data();
    void merges();
    void nullResultIsRefused();
    void overwritesEveryField();
    void oneSidedEditsTakeTheOtherSide();
    void agreesWithGitMergeFile();
};

void TestThreeWayMerge::merges_data()
{
    QTest::addColumn<QStringList>("base");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QStringList>("right");
    QTest::addColumn<QStringList>("merged");
    QTest::addColumn<QString>("conflicts");
    // The change and conflict range columns count lines in the side itself, while the first range
    // inside a conflict counts merged lines.
    QTest::addColumn<QString>("leftChanges");
    QTest::addColumn<QString>("rightChanges");
    QTest::addColumn<QString>("leftConflicts");
    QTest::addColumn<QString>("rightConflicts");

    const QStringList base = words("l0 l1 l2 l3 l4 l5 l6");
    QTest::newRow("all identical") << base << base << base << base << QString() << QString() << QString()
                                   << QString() << QString();
    QTest::newRow("separate changes") << base << words("l0 L1 l2 l3 l4 l5 l6") << words("l0 l1 l2 l3 R4 l5 l6")
                                      << words("l0 L1 l2 l3 R4 l5 l6") << QString() << QStringLiteral("1-2")
                                      << QStringLiteral("4-5") << QString() << QString();
    QTest::newRow("same change on both sides")
        << base << words("l0 X l2 l3 l4 l5 l6") << words("l0 X l2 l3 l4 l5 l6") << words("l0 X l2 l3 l4 l5 l6")
        << QString() << QStringLiteral("1-2") << QStringLiteral("1-2") << QString() << QString();
    // The left text L stands in the merged lines, at 1-2, and R is kept only in the conflict.
    QTest::newRow("different changes of one line")
        << base << words("l0 L l2 l3 l4 l5 l6") << words("l0 R l2 l3 l4 l5 l6") << words("l0 L l2 l3 l4 l5 l6")
        << QStringLiteral("1-2 L|R @1/1") << QStringLiteral("1-2") << QStringLiteral("1-2")
        << QStringLiteral("1-2") << QStringLiteral("1-2");
    QTest::newRow("left insertion") << base << words("l0 l1 new l2 l3 l4 l5 l6") << base
                                    << words("l0 l1 new l2 l3 l4 l5 l6") << QString() << QStringLiteral("2-3")
                                    << QString() << QString() << QString();
    QTest::newRow("different insertions at one place")
        << base << words("l0 l1 A l2 l3 l4 l5 l6") << words("l0 l1 B l2 l3 l4 l5 l6")
        << words("l0 l1 A l2 l3 l4 l5 l6") << QStringLiteral("2-3 A|B @2/2") << QStringLiteral("2-3")
        << QStringLiteral("2-3") << QStringLiteral("2-3") << QStringLiteral("2-3");
    QTest::newRow("same insertion at one place")
        << base << words("l0 l1 A l2 l3 l4 l5 l6") << words("l0 l1 A l2 l3 l4 l5 l6")
        << words("l0 l1 A l2 l3 l4 l5 l6") << QString() << QStringLiteral("2-3") << QStringLiteral("2-3")
        << QString() << QString();
    QTest::newRow("deleted against changed") << base << words("l0 l1 l2 l4 l5 l6") << words("l0 l1 l2 R l4 l5 l6")
                                             << words("l0 l1 l2 l4 l5 l6") << QStringLiteral("3-3 |R @3/3")
                                             << QStringLiteral("3-3") << QStringLiteral("3-4")
                                             << QStringLiteral("3-3") << QStringLiteral("3-4");
    QTest::newRow("right change starts where the left one ends")
        << base << words("l0 A B l3 l4 l5 l6") << words("l0 l1 l2 C l4 l5 l6") << words("l0 A B C l4 l5 l6")
        << QString() << QStringLiteral("1-3") << QStringLiteral("3-4") << QString() << QString();
    QTest::newRow("right insertion right after a left change")
        << base << words("l0 l1 L l3 l4 l5 l6") << words("l0 l1 l2 new l3 l4 l5 l6")
        << words("l0 l1 L new l3 l4 l5 l6") << QString() << QStringLiteral("2-3") << QStringLiteral("3-4")
        << QString() << QString();
    // The insertion is the empty base range 3-3 and the right change is 3-4. Both start at 3,
    // which counts as a clash, unlike an insertion at the end of a change, as in the row above.
    QTest::newRow("left insertion before a right change")
        << base << words("l0 l1 l2 new l3 l4 l5 l6") << words("l0 l1 l2 R l4 l5 l6")
        << words("l0 l1 l2 new l3 l4 l5 l6") << QStringLiteral("3-5 new,l3|R @3/3") << QStringLiteral("3-4")
        << QStringLiteral("3-4") << QStringLiteral("3-4") << QStringLiteral("3-4");
    // The right change, base 2-5, overlaps both left changes, 1-3 and 4-6, so all three join into
    // the region 1-6 and unchanged lines appear in the conflict texts. The numbers after @ are
    // each side's first changed line, so the right has 2 although its text begins with l1.
    QTest::newRow("overlapping changes chain into one region")
        << base << words("l0 A B l3 C D l6") << words("l0 l1 E F G l5 l6") << words("l0 A B l3 C D l6")
        << QStringLiteral("1-6 A,B,l3,C,D|l1,E,F,G,l5 @1/2") << QStringLiteral("1-3 4-6") << QStringLiteral("2-5")
        << QStringLiteral("1-3 4-6") << QStringLiteral("2-5");
    QTest::newRow("no common base line, equal sides") << words("a b") << words("x y") << words("x y")
                                                      << words("x y") << QString() << QStringLiteral("0-2")
                                                      << QStringLiteral("0-2") << QString() << QString();
    QTest::newRow("no common base line, different sides")
        << words("a b") << words("x y") << words("p q r") << words("x y") << QStringLiteral("0-2 x,y|p,q,r @0/0")
        << QStringLiteral("0-2") << QStringLiteral("0-3") << QStringLiteral("0-2") << QStringLiteral("0-3");
    QTest::newRow("empty base") << QStringList() << words("a") << words("b") << words("a")
                                << QStringLiteral("0-1 a|b @0/0") << QStringLiteral("0-1") << QStringLiteral("0-1")
                                << QStringLiteral("0-1") << QStringLiteral("0-1");
    QTest::newRow("both delete everything") << words("a b") << QStringList() << QStringList() << QStringList()
                                            << QString() << QStringLiteral("0-0") << QStringLiteral("0-0")
                                            << QString() << QString();
    QTest::newRow("insertions at the end") << words("a b") << words("a b L") << words("a b R") << words("a b L")
                                           << QStringLiteral("2-3 L|R @2/2") << QStringLiteral("2-3")
                                           << QStringLiteral("2-3") << QStringLiteral("2-3") << QStringLiteral("2-3");
}

void TestThreeWayMerge::merges()
{
    QFETCH(QStringList, base);
    QFETCH(QStringList, left);
    QFETCH(QStringList, right);
    MergeResult result;
    QVERIFY(threeWayMerge(base, left, right, &result));
    // QTEST compares with the column of the given name in the current row, so only the three
    // inputs are fetched by hand.
    QTEST(result.mergedLines, "merged");
    QTEST(conflictsText(result.conflicts), "conflicts");
    QTEST(rangesText(result.leftChanges), "leftChanges");
    QTEST(rangesText(result.rightChanges), "rightChanges");
    QTEST(rangesText(result.leftConflicts), "leftConflicts");
    QTEST(rangesText(result.rightConflicts), "rightConflicts");
}

void TestThreeWayMerge::nullResultIsRefused()
{
    QVERIFY(!threeWayMerge(words("a"), words("b"), words("c"), nullptr));
}

// The first merge leaves a conflict and changes on both sides in result; the second, without
// changes, must leave none of them behind.
void TestThreeWayMerge::overwritesEveryField()
{
    MergeResult result;
    QVERIFY(threeWayMerge(words("a b c"), words("a X c"), words("a Y c"), &result));
    QCOMPARE(result.conflicts.size(), 1);
    QVERIFY(threeWayMerge(words("a b c"), words("a b c"), words("a b c"), &result));
    QCOMPARE(result.mergedLines, words("a b c"));
    QVERIFY(result.conflicts.isEmpty());
    QVERIFY(result.leftChanges.isEmpty() && result.rightChanges.isEmpty());
    QVERIFY(result.leftConflicts.isEmpty() && result.rightConflicts.isEmpty());
}

void TestThreeWayMerge::oneSidedEditsTakeTheOtherSide()
{
    // With one side unchanged the merge is the other side, whatever the line repeats.
    QRandomGenerator rng(77u);
    for (int round = 0; round < 400; ++round) {
        // Two to seven texts for up to 29 lines make many repeats, so base and side can often be
        // matched in several ways. Each way must lead to the same merge.
        const int alphabet = 2 + round % 6;
        QStringList base;
        QStringList side;
        for (int i = rng.bounded(30); i > 0; --i)
            base << QStringLiteral("w%1").arg(rng.bounded(alphabet));
        for (int i = rng.bounded(30); i > 0; --i)
            side << QStringLiteral("w%1").arg(rng.bounded(alphabet));
        MergeResult result;
        QVERIFY(threeWayMerge(base, side, base, &result));
        QCOMPARE(result.mergedLines, side);
        QVERIFY(result.conflicts.isEmpty() && result.rightChanges.isEmpty());
        QVERIFY(threeWayMerge(base, base, side, &result));
        QCOMPARE(result.mergedLines, side);
        QVERIFY(result.conflicts.isEmpty() && result.leftChanges.isEmpty());
    }
}

void TestThreeWayMerge::agreesWithGitMergeFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString basePath = dir.filePath(QStringLiteral("base.txt"));
    const QString leftPath = dir.filePath(QStringLiteral("left.txt"));
    const QString rightPath = dir.filePath(QStringLiteral("right.txt"));
    QRandomGenerator rng(4242u);
    // Runs on over all rounds, so no new text is made twice or equals a base line, which leaves no
    // doubt about which lines belong together.
    int fresh = 0;
    for (int round = 0; round < 120; ++round) {
        QStringList base;
        const int size = rng.bounded(10, 200);
        for (int i = 0; i < size; ++i)
            base << QStringLiteral("line %1").arg(i);

        // Edits at base positions at least two unchanged lines apart; each edit goes to one side or to both.
        QStringList left;
        QStringList right;
        int i = 0;
        while (i < size) {
            if (rng.bounded(4) != 0) {
                left << base[i];
                right << base[i];
                ++i;
                continue;
            }
            // Zero to two base lines, cut to what is left: at the last line at most one can go.
            const int replaced = std::min(int(rng.bounded(3)), size - i);  // 0: insertion
            QStringList text;
            // An insertion needs at least one new line, or the edit would change nothing; with
            // replaced lines, zero new ones make a deletion.
            for (int n = rng.bounded(replaced == 0 ? 1 : 0, 3); n > 0; --n)
                text << QStringLiteral("new %1").arg(fresh++);
            const int sides = rng.bounded(3);  // 0 left, 1 right, 2 both the same
            // A side that the edit leaves alone gets the base lines: with replaced 2 and sides 0,
            // the right keeps base[i] and base[i + 1].
            left << (sides != 1 ? text : base.mid(i, replaced));
            right << (sides != 0 ? text : base.mid(i, replaced));
            i += replaced;
            // These unchanged lines keep edits of different sides from touching, which git
            // merge-file can report as a conflict. They also move i on after an insertion, which
            // by itself uses up no base line.
            for (int keep = 0; keep < 2 && i < size; ++keep, ++i) {
                left << base[i];
                right << base[i];
            }
        }
        QVERIFY(writeLines(basePath, base));
        QVERIFY(writeLines(leftPath, left));
        QVERIFY(writeLines(rightPath, right));

        QProcess git;
        // The order is left, base, right. With -p the merge is printed instead of being written
        // over the left file.
        git.start(QStringLiteral("git"), {QStringLiteral("merge-file"), QStringLiteral("-p"), leftPath, basePath,
                                          rightPath});
        QVERIFY2(git.waitForFinished(60000), "git merge-file did not run");
        QCOMPARE(git.exitStatus(), QProcess::NormalExit);
        // git merge-file exits with the number of conflicts, so 0 says it found none.
        QCOMPARE(git.exitCode(), 0);
        // The output ends with a line break, so split() leaves an empty last entry, which
        // takeLast() removes and the check confirms.
        QStringList expected = QString::fromUtf8(git.readAllStandardOutput()).split(QLatin1Char('\n'));
        QCOMPARE(expected.takeLast(), QString());

        MergeResult result;
        QVERIFY(threeWayMerge(base, left, right, &result));
        QVERIFY(result.conflicts.isEmpty());
        QCOMPARE(result.mergedLines, expected);
    }
}

QTEST_GUILESS_MAIN(TestThreeWayMerge)
#include "tst_threewaymerge.moc"
