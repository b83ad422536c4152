// The text page's editing logic without a window: the alignment planner, navigation targets and
// partner lines, line-range edits on a document, the undo history, the find engine, word marks
// and the full-screen bar's place.
#include "core/diff/linediffengine.h"
#include "ui/text/alignmentplanner.h"
#include "ui/text/splicediff.h"
#include "ui/text/diffnavigation.h"
#include "ui/text/findengine.h"
#include "ui/text/lineedits.h"
#include "ui/text/navbarplacement.h"
#include "ui/text/texthistory.h"

#include <QRandomGenerator>
#include <QTextDocument>
#include <QtTest>

using namespace vexalo;

namespace {

// Runs from a compact form: "=n" n equal lines, "a:b" a change of a left and b right lines.
QVector<DiffHunk> runs(const QString& form)
{
    // Runs are built end to end from running positions, with half-open ranges. "=2 1:3 =2" gives
    // left 0-2 and right 0-2, then a change of left 2-3 and right 2-5, then left 3-5 and right
    // 5-7.
    QVector<DiffHunk> out;
    int l = 0;
    int r = 0;
    for (const QString& token : form.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        DiffHunk h;
        h.leftStart = l;
        h.rightStart = r;
        if (token.startsWith(QLatin1Char('='))) {
            // "=0" is allowed and gives an empty equal run, which the "adjacent blocks" row uses
            // to keep two changes as separate runs.
            const int n = token.mid(1).toInt();
            l += n;
            r += n;
        } else {
            h.isChange = true;
            l += token.section(QLatin1Char(':'), 0, 0).toInt();
            r += token.section(QLatin1Char(':'), 1, 1).toInt();
        }
        // The ends are read after the counters have moved on, so the next token starts exactly
        // where this run stops.
        h.leftEnd = l;
        h.rightEnd = r;
        out << h;
    }
    // An empty form gives an empty list. partner() relies on that, while planner() calls last() on
    // the result and so needs at least one token.
    return out;
}

// Every line 10 px high, or the heights given per side.
BlockHeightFn uniform(int h = 10)
{
    // The side flag is ignored, so both sides measure alike and a block's padding is simply the
    // difference in line count times h.
    return [h](bool, int start, int end) { return (end - start) * h; };
}

// Turns one side's padding into a string that a table row can spell out: the space above the first
// line, then "line:pixels" for the space below a line. QMap iterates in key order, so the string
// is the same however the entries were inserted. A zero top is left out, so a side without padding
// reads as "".
QString pads(const QMap<int, int>& map, int top)
{
    QStringList parts;
    if (top)
        parts << QStringLiteral("top:%1").arg(top);
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        parts << QStringLiteral("%1:%2").arg(it.key()).arg(it.value());
    return parts.join(QLatin1Char(' '));
}

// Splits at the paragraph separator as well as at the line feed, so the result does not depend on
// which one marks a block end. A text ending in a line feed keeps its last empty line, just as
// QString::split does in the expected lists.
QStringList linesOf(const QTextDocument& d)
{
    return d.toPlainText().split(QChar(0x2029)).join(QLatin1Char('\n')).split(QLatin1Char('\n'));
}

// The block numbers set only the caret places. Two states with the same lines and different blocks
// therefore differ in place but not in text, which historyUndoRedo needs.
TextState state(const QStringList& left, const QStringList& right, int leftBlock = 0, int rightBlock = 0)
{
    TextState s;
    s.left = left;
    s.right = right;
    s.leftPlace.block = leftBlock;
    s.rightPlace.block = rightBlock;
    return s;
}

} // namespace

// Qt Test runs each slot ending in _data first and then calls the slot of the same name once for
// each row. Column names and types in the two must match, because QFETCH and QTEST look them up at
// run time.
class TestTextEditLogic : public QObject {
    Q_OBJECT
private slots:
    void planner_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::newRow("one left line, three right") << "=2 1:3 =2" << "2:20" << "";
        // There is no left line above the insertion to hang the space on, so its 20 px become the
        // top padding.
        QTest::newRow("insertion at the top") << "0:2 =3" << "top:20" << "";
        QTest::newRow("insertion after a line") << "=2 0:1 =1" << "1:10" << "";
        QTest::newRow("deletion after the last right line") << "=3 2:0" << "" << "2:20";
        QTest::newRow("adjacent blocks") << "=1 0:1 =0 1:3" << "0:10 1:20" << "";
        QTest::newRow("equal heights") << "=1 2:2 =1" << "" << "";
        QTest::newRow("several blocks") << "3:1 =1 0:2 =1 2:0" << "3:20" << "0:20 4:20";
        // 400 lines of 10 px make exactly 4000 px, which is still padded. The "4001 px" row of
        // plannerGivesUp_data covers the other side of this limit.
        QTest::newRow("within 4000 px") << "=1 400:0 =1" << "" << "0:4000";
    }
    void planner()
    {
        QFETCH(QString, form);
        QFETCH(QString, left);
        QFETCH(QString, right);
        const QVector<DiffHunk> r = runs(form);
        // The ends of the last run can serve as line counts because the runs start at 0 and leave
        // no gap. The two false flags say that neither side is blank.
        const AlignmentPlan plan = planAlignment(r, r.last().leftEnd, r.last().rightEnd, false, false, uniform());
        QVERIFY(plan.ok());
        QTEST(pads(plan.leftPads, plan.leftTop), "left");
        QTEST(pads(plan.rightPads, plan.rightTop), "right");
    }

    // Two blocks that pad the same line: the insertion's space and the next block's add up.
    void plannerSameLineAddsUp()
    {
        QVector<DiffHunk> r = runs("=2 0:1 =1 0:2");
        // Make the second insertion also fall below line 1: an empty equal run between them.
        r[2].leftEnd = r[2].leftStart;
        r[2].rightEnd = r[2].rightStart;
        r[3].leftStart = r[3].leftEnd = 2;
        const AlignmentPlan plan = planAlignment(r, 3, 6, false, false, uniform());
        QCOMPARE(pads(plan.leftPads, plan.leftTop), QStringLiteral("1:30"));
    }

    void plannerGivesUp_data()
    {
        // The reason travels as an int because the enum would otherwise have to be declared as a
        // metatype to be used in a column.
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("leftCount");
        QTest::addColumn<int>("rightCount");
        QTest::addColumn<bool>("leftBlank");
        QTest::addColumn<bool>("rightBlank");
        QTest::addColumn<int>("reason");
        // Only the left side is over 20000 lines here, so one long side is enough to give up.
        QTest::newRow("20001 lines") << "=20000 1:0" << 20001 << 20000 << false << false
                                     << int(AlignmentGiveUp::TooManyLines);
        // The run itself is a plain one-line change that would need no padding. The blank flag
        // alone causes the give-up.
        QTest::newRow("blank right") << "1:1" << 1 << 3 << false << true << int(AlignmentGiveUp::BlankSide);
        QTest::newRow("blank left") << "1:1" << 1 << 1 << true << false << int(AlignmentGiveUp::BlankSide);
        QTest::newRow("4001 px") << "=1 0:1 =1 401:1" << 403 << 3 << false << false
                                 << int(AlignmentGiveUp::BlockTooTall);
    }
    void plannerGivesUp()
    {
        QFETCH(QString, form);
        QFETCH(int, leftCount);
        QFETCH(int, rightCount);
        QFETCH(bool, leftBlank);
        QFETCH(bool, rightBlank);
        QFETCH(int, reason);
        // Ranges of more than 400 lines get 10 px extra, so the 401-line block measures 401 * 10 +
        // 10 = 4020 px and is over the limit, while the small blocks keep 10 px a line.
        const auto height = [](bool, int s, int e) { return (e - s) * 10 + (e - s > 400 ? 10 : 0); };
        const AlignmentPlan plan = planAlignment(runs(form), leftCount, rightCount, leftBlank, rightBlank, height);
        QCOMPARE(int(plan.giveUp), reason);
        // No padding of a run that gave up survives, also of the blocks before the tall one.
        QVERIFY(plan.leftPads.isEmpty() && plan.rightPads.isEmpty());
        QCOMPARE(plan.leftTop + plan.rightTop, 0);
    }

    void plannerAt20000Lines()
    {
        const AlignmentPlan plan = planAlignment(runs("=19999 0:1"), 19999, 20000, false, false, uniform());
        QVERIFY(plan.ok());
        QCOMPARE(plan.leftPads.value(19998), 10);
    }

    // An edit at the start of the equal run after a change is diffed together with that change:
    // copying a deleted block over leaves no block behind.
    void spliceTakesTheNeighbouringChange_data()
    {
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("added");
        QTest::newRow("insert before the run") << QStringList{"a", "X", "Y", "c"} << QStringList{"a", "c"}
                                               << QStringList{"a", "X", "Y", "c"} << 1 << 1 << 3;
        QTest::newRow("edit at the end of the run before a change")
            << QStringList{"a", "b", "X"} << QStringList{"a", "b"} << QStringList{"a", "b", "X"} << 1 << 1 << 2;
    }
    void spliceTakesTheNeighbouringChange()
    {
        QFETCH(QStringList, left);
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(int, first);
        QFETCH(int, removed);
        QFETCH(int, added);
        const QVector<DiffHunk> old = LineDiffEngine().diff(left, before);
        // The span is first line, lines removed, lines added, and describes the right side only.
        // The default DirtySpan passed for the left means that side was not edited.
        DirtySpan right;
        right.add(first, removed, added);
        // The line counts belong to the texts the old runs describe, so the right one is that of
        // before. The callback's right range, in contrast, is cut from after, the edited text.
        const QVector<DiffHunk> spliced = spliceDiff(old, left.size(), before.size(), DirtySpan(), right,
                                                     [&](int lb, int le, int rb, int re) {
                                                         return LineDiffEngine().diff(left.mid(lb, le - lb),
                                                                                      after.mid(rb, re - rb));
                                                     });
        // left and after are the same list in both rows, so any change run left over is a stale
        // one from the old diff.
        for (const DiffHunk& h : spliced)
            QVERIFY2(!h.isChange, "the texts are equal");
    }

    void fillers()
    {
        QMap<int, int> p{{7, 5}, {2, 30}};
        // The map was filled out of order and comes back sorted by line. The top padding leads the
        // list under line -1.
        QCOMPARE(alignmentFillers(p, 12), (QVector<QPair<int, int>>{{-1, 12}, {2, 30}, {7, 5}}));
        // A top padding of 0 gives no entry at all, so there is no filler of zero height at -1.
        QCOMPARE(alignmentFillers(p, 0), (QVector<QPair<int, int>>{{2, 30}, {7, 5}}));
    }

    void navigation_data()
    {
        // The next and prev columns hold indexes into the run list, not line numbers, so the
        // changes of the form below are 1 and 3.
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("left");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("next");
        QTest::addColumn<int>("prev");
        // runs: 0 =2, 1 1:1 (line 2), 2 =2, 3 2:2 (lines 5-6), 4 =3
        const QString f = QStringLiteral("=2 1:1 =2 2:2 =3");
        QTest::newRow("above all") << f << true << 0 << 1 << 3;
        // The change that holds the caret is skipped in both directions: next goes on to 3, and
        // prev, finding nothing above, wraps to 3 too.
        QTest::newRow("inside the first") << f << true << 2 << 3 << 3;
        QTest::newRow("between") << f << true << 4 << 3 << 1;
        QTest::newRow("inside the last wraps") << f << true << 6 << 1 << 1;
        QTest::newRow("below all") << f << false << 9 << 1 << 3;
        // With one change only, wrapping round from inside it leads back to the same run in both
        // directions.
        QTest::newRow("single block stays") << "=2 1:1 =2" << true << 2 << 1 << 1;
        QTest::newRow("single block from below") << "=2 1:1 =2" << true << 4 << 1 << 1;
        // -1 means there is nowhere to go; callers must test for it before using the result as an
        // index.
        QTest::newRow("no blocks") << "=4" << true << 1 << -1 << -1;
        // An insertion has no left lines: from the left it is never "inside".
        QTest::newRow("insertion from the left") << "=2 0:3 =2" << true << 2 << 1 << 1;
        QTest::newRow("insertion from the right") << "=2 0:3 =2" << false << 3 << 1 << 1;
    }
    void navigation()
    {
        QFETCH(QString, form);
        QFETCH(bool, left);
        QFETCH(int, line);
        const QVector<DiffHunk> r = runs(form);
        QTEST(nextDiffTarget(r, left, line), "next");
        QTEST(prevDiffTarget(r, left, line), "prev");
    }

    void ordinal()
    {
        // The changes are runs 1, 3 and 5. diffOrdinal turns such a run index into a position
        // counted from 1 and the total, as in "2 of 3".
        const QVector<DiffHunk> r = runs("=2 1:1 =2 2:2 =3 0:1");
        QCOMPARE(diffOrdinal(r, 1), qMakePair(1, 3));
        QCOMPARE(diffOrdinal(r, 3), qMakePair(2, 3));
        QCOMPARE(diffOrdinal(r, 5), qMakePair(3, 3));
    }

    void partner_data()
    {
        // The result is always ordered left, right, whichever side was asked about. The asked line
        // comes back unchanged in its own place, and -1 stands for no partner.
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("left");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("leftLine");
        QTest::addColumn<int>("rightLine");
        // The last equal run starts at left 4 and right 5. Left 5 is one line into it, so its
        // partner is right 5 + 1 = 6.
        QTest::newRow("equal run by offset") << "=3 1:2 =4" << true << 5 << 5 << 6;
        QTest::newRow("equal run from the right") << "=3 1:2 =4" << false << 6 << 5 << 6;
        // Inside a change, lines pair up by offset as well: right 3 is the first line of the block
        // and meets left 3, the first on its side.
        QTest::newRow("change inside the other range") << "=3 1:2 =4" << false << 3 << 3 << 3;
        // Right 4 has offset 1, which would be left 4, but the left range 3-4 ends there. That
        // line belongs to the next run, so there is no partner.
        QTest::newRow("change past the other range") << "=3 1:2 =4" << false << 4 << -1 << 4;
        QTest::newRow("deletion has no partner") << "=1 2:0 =1" << true << 2 << 2 << -1;
        QTest::newRow("beyond all runs") << "=2" << true << 5 << 5 << -1;
        QTest::newRow("no runs") << "" << false << 1 << -1 << 1;
    }
    void partner()
    {
        QFETCH(QString, form);
        QFETCH(bool, left);
        QFETCH(int, line);
        QFETCH(int, leftLine);
        QFETCH(int, rightLine);
        QCOMPARE(partnerLines(runs(form), left, line), qMakePair(leftLine, rightLine));
    }

    // The document's lines change exactly as the list's would; checked against a list edit.
    void lineRangeEdits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("replace middle") << "a\nb\nc\nd" << 1 << 2 << QStringList{"x"};
        QTest::newRow("replace to the end, no final lf") << "a\nb\nc" << 1 << 2 << QStringList{"x", "y", "z"};
        QTest::newRow("delete middle") << "a\nb\nc\nd" << 1 << 2 << QStringList{};
        // With no line left after the range, the line feed before it has to go too, or the
        // document would keep an empty last line. Expected is "a".
        QTest::newRow("delete last lines") << "a\nb\nc" << 1 << 2 << QStringList{};
        QTest::newRow("delete first line") << "a\nb" << 0 << 1 << QStringList{};
        QTest::newRow("insert at the top") << "a\nb" << 0 << 0 << QStringList{"x", "y"};
        QTest::newRow("insert in the middle") << "a\nb" << 1 << 0 << QStringList{"x"};
        // first may equal the line count, which means after the last line.
        QTest::newRow("append") << "a\nb" << 2 << 0 << QStringList{"x"};
        QTest::newRow("final empty line") << "a\nb\n" << 2 << 1 << QStringList{"x"};
        QTest::newRow("whole document") << "a\nb" << 0 << 2 << QStringList{"变量"};
    }
    void lineRangeEdits()
    {
        QFETCH(QString, text);
        QFETCH(int, first);
        QFETCH(int, count);
        QFETCH(QStringList, lines);
        QTextDocument d;
        d.setPlainText(text);
        // The same change is made twice, once on a plain string list and once in the document, and
        // the two must agree. The list shows what the line numbers mean without any block
        // handling.
        QStringList expected = text.split(QLatin1Char('\n'));
        LineRangeChange c;
        c.changed = true;
        c.first = first;
        c.count = count;
        c.lines = lines;
        applyLineRangeChange(expected, c);
        QVERIFY(replaceLineRange(&d, first, count, lines));
        QCOMPARE(linesOf(d), expected);
    }

    void replaceLineTextOnlyOnChange()
    {
        QTextDocument d;
        d.setPlainText("a\nb");
        // The return value tells whether the document was edited: false for a text that is already
        // there and for a line past the end, which is left alone rather than appended.
        QVERIFY(!replaceLineText(&d, 1, "b"));
        QVERIFY(!replaceLineText(&d, 5, "b"));
        QVERIFY(replaceLineText(&d, 1, "c"));
        QCOMPARE(d.toPlainText(), QStringLiteral("a\nc"));
    }

    // Random edits: each change between two lists, applied, gives the second.
    void lineRangeChangeRandom()
    {
        // The fixed seed gives the same lists on every run, so a failing round can be repeated.
        QRandomGenerator rng(20);
        for (int round = 0; round < 300; ++round) {
            QStringList a;
            // n is drawn once in the initialiser; drawing it in the condition would change the
            // length at each step. Lines take only three values, so the lists are full of repeats
            // and a common start and end can easily overlap.
            for (int i = 0, n = 1 + rng.bounded(8); i < n; ++i)
                a << QString::number(rng.bounded(3));
            QStringList b = a;
            // No edit at all is a wanted case: a and b are then equal and the change must come out
            // harmless.
            for (int e = 0, n = rng.bounded(3); e < n; ++e) {
                // The upper bound reaches one past the last index so that lines are also appended;
                // the removal below has to check for that position.
                const int at = rng.bounded(b.size() + 1);
                // The last line is never removed, because a QTextDocument always holds at least
                // one block and could not match an empty list.
                if (rng.bounded(2) && at < b.size() && b.size() > 1)
                    b.removeAt(at);
                else
                    b.insert(at, QString::number(rng.bounded(3)));
            }
            const LineRangeChange c = lineRangeChange(a, b);
            QStringList applied = a;
            applyLineRangeChange(applied, c);
            QCOMPARE(applied, b);
            QTextDocument d;
            d.setPlainText(a.join('\n'));
            if (c.changed)
                replaceLineRange(&d, c.first, c.count, c.lines);
            QCOMPARE(linesOf(d), b);
        }
    }

    void historyUndoRedo()
    {
        TextHistory h;
        h.reset(state({"a", "b"}, {"x"}));
        // Only the caret moved, so no undo step is made and commit returns false. The new place is
        // still taken over, and the second undo below gets it back.
        QVERIFY(!h.commit(state({"a", "b"}, {"x"}, 1)));
        QCOMPARE(h.committed().leftPlace.block, 1);
        QVERIFY(h.commit(state({"a", "B"}, {"x"})));
        QVERIFY(h.commit(state({"a", "B"}, {"x", "y"})));
        TextSnapshot step;
        // The places passed in are the current ones, and step is filled with what to put into the
        // views. This undoes the latest commit, the right side's "y".
        QVERIFY(h.undo(h.committed().leftPlace, h.committed().rightPlace, &step));
        QVERIFY(!step.left.changed);
        QVERIFY(step.right.changed);
        QCOMPARE(h.committed().right, QStringList{"x"});
        QVERIFY(h.undo(h.committed().leftPlace, h.committed().rightPlace, &step));
        QCOMPARE(h.committed().left, (QStringList{"a", "b"}));
        // Block 1 comes from the commit that made no step: it was the place just before the left
        // edit.
        QCOMPARE(step.leftPlace.block, 1);
        QVERIFY(!h.undo({}, {}, &step));
        QVERIFY(h.redo(h.committed().leftPlace, h.committed().rightPlace, &step));
        QVERIFY(h.redo(h.committed().leftPlace, h.committed().rightPlace, &step));
        QCOMPARE(h.committed().right, (QStringList{"x", "y"}));
        QVERIFY(!h.canRedo());
        // An edit after an undo clears redo.
        h.undo({}, {}, &step);
        // Redo has to be possible at this point, or the check after the commit would prove
        // nothing.
        QVERIFY(h.canRedo());
        h.commit(state({"new"}, {"x"}));
        QVERIFY(!h.canRedo());
    }

    void historyKeepsFifty()
    {
        TextHistory h;
        h.reset(state({"0"}, {"r"}));
        for (int i = 1; i <= 51; ++i)
            h.commit(state({QString::number(i)}, {"r"}));
        // Of the 51 commits the oldest, from "0" to "1", falls out of the history.
        QCOMPARE(h.undoCount(), 50);
        TextSnapshot step;
        // The body is empty because undo does the work and returns false once nothing is left. The
        // walk ends at "1", as the step back to "0" is gone.
        while (h.undo({}, {}, &step)) {
        }
        QCOMPARE(h.committed().left, QStringList{"1"});
    }

    // A step holds the changed range only and shares the unchanged side.
    void historyStepIsTheRange()
    {
        QStringList big;
        for (int i = 0; i < 1000; ++i)
            big << QString::number(i);
        QStringList edited = big;
        // Writing one element detaches edited from big, so big keeps "500" for the comparison
        // below.
        edited[500] = QStringLiteral("x");
        TextHistory h;
        h.reset(state(big, big));
        h.commit(state(edited, big));
        TextSnapshot step;
        h.undo({}, {}, &step);
        QCOMPARE(step.left.first, 500);
        QCOMPARE(step.left.count, 1);
        // An undo step carries the lines to put back, so this is the old text and not the "x" it
        // replaces.
        QCOMPARE(step.left.lines, QStringList{"500"});
        QVERIFY(!step.right.changed);
    }

    void findMatches()
    {
        QTextDocument d;
        d.setPlainText("Abc abc\nxabcabc\n");
        // The flag is case sensitivity. Ignoring case also finds "Abc" at 0, the one hit missing
        // from the next list.
        QCOMPARE(findAllMatches(&d, "abc", false).size(), 4);
        // Ranges are document positions with the end excluded, and the line feed takes one: "x" is
        // at 8, so the second line's hits are 9-12 and 12-15, touching but separate.
        QCOMPARE(findAllMatches(&d, "abc", true), (QVector<TextRange>{{4, 7}, {9, 12}, {12, 15}}));
        QCOMPARE(findAllMatches(&d, "abc", false, 2).size(), 2);
        QCOMPARE(findAllMatches(&d, "aa", true).size(), 0);
        // An empty search text finds nothing instead of matching at every position.
        QCOMPARE(findAllMatches(&d, "", true).size(), 0);
        d.setPlainText("aaaa");
        // Hits do not overlap: the search goes on after each hit, giving 0-2 and 2-4 but not 1-3.
        QCOMPARE(findAllMatches(&d, "aa", true).size(), 2);
    }

    void findStep_data()
    {
        // take lets a match that is already selected be the answer instead of being stepped over.
        // Equal selection ends mean there is no selection, and expected is an index into the match
        // list.
        QTest::addColumn<bool>("forward");
        QTest::addColumn<bool>("take");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selEnd");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("expected");
        // matches at 10, 20, 30 (3 long)
        QTest::newRow("after the second: third") << true << false << 25 << 25 << 25 << 2;
        QTest::newRow("after the last wraps") << true << false << 40 << 40 << 40 << 0;
        QTest::newRow("before the first backward: last") << false << false << 0 << 0 << 0 << 2;
        QTest::newRow("backward between") << false << false << 25 << 25 << 25 << 1;
        // The same selection as in the next row; only take differs, and it decides between staying
        // at 1 and moving on to 2.
        QTest::newRow("selected second, Ctrl+F3 keeps it") << true << true << 20 << 23 << 23 << 1;
        QTest::newRow("selected second, F3 moves on") << true << false << 20 << 23 << 23 << 2;
        QTest::newRow("selected first, Shift+F3 wraps") << false << false << 10 << 13 << 13 << 2;
        // Without a selection, a match starting exactly at the cursor counts as the next one, so
        // the forward search includes the cursor position.
        QTest::newRow("at a match start forward") << true << false << 20 << 20 << 20 << 1;
    }
    void findStep()
    {
        QFETCH(bool, forward);
        QFETCH(bool, take);
        QFETCH(int, selStart);
        QFETCH(int, selEnd);
        QFETCH(int, cursor);
        const QVector<TextRange> m{{10, 13}, {20, 23}, {30, 33}};
        QTEST(findStepTarget(m, forward, take, selStart != selEnd, selStart, selEnd, cursor), "expected");
    }

    void nearestAndAfterReplace()
    {
        const QVector<TextRange> m{{10, 13}, {20, 23}, {30, 33}};
        QCOMPARE(nearestMatch(m, 0), 0);
        QCOMPARE(nearestMatch(m, 15), 0);  // tie: the first
        QCOMPARE(nearestMatch(m, 24), 1);
        // Distance is measured to the match starts: 26 is 6 from 20 and 4 from 30. By the nearest
        // edge, 23 would be closer and the answer would be 1.
        QCOMPARE(nearestMatch(m, 26), 2);
        QCOMPARE(nearestMatch({}, 26), -1);
        // After a replacement the next match is the first one starting at or after the given
        // position. From 31 there is none, so it wraps to 0.
        QCOMPARE(matchAfterReplace(m, 20), 1);
        QCOMPARE(matchAfterReplace(m, 31), 0);
    }

    void selectionForFind()
    {
        QVERIFY(isFindableSelection("abc"));
        QVERIFY(isFindableSelection(QString(200, 'x')));
        QVERIFY(!isFindableSelection(QString(201, 'x')));
        // U+2029 is what QTextCursor::selectedText puts between blocks, so a selection over
        // several lines is turned down.
        QVERIFY(!isFindableSelection(QStringLiteral("a") + QChar(0x2029) + "b"));
        QVERIFY(!isFindableSelection(QString()));
    }

    void words_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("marks");
        QTest::newRow("cjk") << "变量名" << true;
        QTest::newRow("identifier") << "value_2" << true;
        QTest::newRow("one character") << "x" << false;
        // Both ends of the allowed length are covered here: one character is too short, 64 still
        // marks and 65 does not.
        QTest::newRow("64 characters") << QString(64, 'a') << true;
        QTest::newRow("65 characters") << QString(65, 'a') << false;
        QTest::newRow("a space") << "a b" << false;
        QTest::newRow("punctuation") << "a-b" << false;
    }
    void words()
    {
        QFETCH(QString, word);
        QTEST(isMarkableWord(word), "marks");
    }

    void wordMarksAtMost500()
    {
        QTextDocument d;
        QStringList lines;
        for (int i = 0; i < 700; ++i)
            lines << QStringLiteral("变量名 = 变量名变量名");
        d.setPlainText(lines.join('\n'));
        // One hit a line would already make 700, so the result shows the cap and not the number of
        // words.
        QCOMPARE(wordMarks(&d, "变量名").size(), 500);
        QCOMPARE(wordMarks(&d, "变").size(), 0);
    }

    void replaceAllFromTheEnd()
    {
        QTextDocument d;
        d.setPlainText("ab ab\nab");
        // The matches 0-2, 3-5 and 6-8 are collected before any edit. Each replacement is two
        // characters longer, so working from the front would shift the later ranges by 2 and then
        // 4. The new text also contains "ab", which must not be matched again.
        const QVector<TextRange> all = findAllMatches(&d, "ab", true, -1);
        int changes = 0;
        // Connected after setPlainText, so the count covers the replacement only. One signal for
        // three replacements means they form a single edit, and so a single undo step.
        connect(&d, &QTextDocument::contentsChanged, this, [&] { ++changes; });
        QCOMPARE(replaceRanges(&d, all, "abab"), 3);
        QCOMPARE(d.toPlainText(), QStringLiteral("abab abab\nabab"));
        QCOMPARE(changes, 1);
    }

    void navBar()
    {
        // Centred across: (1000 - 300) / 2 = 350. Down: 600 - 40 leaves 560, and 532 keeps a gap
        // of 28 px below the bar. The last argument lifts the bar by that many pixels, as the next
        // line shows.
        QCOMPARE(navBarPosition(QSize(1000, 600), QSize(300, 40), 0), QPoint(350, 532));
        QCOMPARE(navBarPosition(QSize(1000, 600), QSize(300, 40), 100), QPoint(350, 432));
        // Centring would give -50 and the bottom rule 50 - 40 - 28 = -18; both are held at 0 so
        // that the bar's top left corner stays visible.
        QCOMPARE(navBarPosition(QSize(200, 50), QSize(300, 40), 0), QPoint(0, 0));
        // In a 600 px high window the zone begins at 480, and that row already belongs to it.
        QVERIFY(inNavBarZone(480, 600));
        QVERIFY(!inNavBarZone(479, 600));
    }
};

// This main creates a QCoreApplication only, so slots added here must not create widgets.
QTEST_GUILESS_MAIN(TestTextEditLogic)
#include "tst_texteditlogic.moc"
