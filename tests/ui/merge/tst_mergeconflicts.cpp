/*
 * Runs three-way merges on small texts and checks what the merge window builds on them: conflict
 * blocks, taking a side, stepping between conflicts, the status text and the coloured lines. Most
 * document tests go through Merged, which merges three texts, puts the merged lines into a
 * QTextDocument and lays a block over each conflict. A block marks its place with a start and an
 * end cursor into that document, so edits move it. takeConflictSide() replaces the text between
 * the cursors, and later checks read the same document and blocks again, so the order of calls
 * within a test matters.
 */
#include "core/diff/threewaymerge.h"
#include "ui/common/documenttext.h"
#include "ui/merge/mergeconflictblock.h"
#include "ui/merge/mergehighlights.h"
#include "ui/merge/mergenavigation.h"
#include "ui/merge/mergesource.h"
#include "ui/merge/mergestatus.h"

#include <QTextDocument>
#include <QtTest>

using namespace vexalo;

namespace {

QStringList lines(const char* text)
{
    return mergeLines(QString::fromUtf8(text));
}

// A result document holding a merge's lines, and its blocks.
struct Merged {
    QTextDocument document;
    MergeResult result;
    // The blocks hold cursors into the document, which is declared first and so is destroyed after
    // them.
    QVector<MergeConflictBlock> blocks;

    Merged(const char* base, const char* mine, const char* theirs)
    {
        threeWayMerge(lines(base), lines(mine), lines(theirs), &result);
        // The document must hold the merged lines before the blocks are built, because their
        // cursors are placed in its text. Conflicts start out showing mine.
        document.setPlainText(result.mergedLines.join(QLatin1Char('\n')));
        blocks = buildConflictBlocks(&document, result.conflicts);
    }
    QString text() const { return documentText(&document); }
    // Text from start up to, but not including, end. A line break takes one position in the
    // document and one character in text(), so cursor positions serve as string offsets.
    QString blockText(int i) const
    {
        const int s = blocks[i].start.position();
        return text().mid(s, blocks[i].end.position() - s);
    }
};

using Lines = QVector<int>;

// Keeps the order of the highlights, so comparing the result also checks the order in which they
// were produced.
Lines linesOf(const QVector<LineHighlight>& highlights, const QColor& colour)
{
    Lines out;
    for (const LineHighlight& h : highlights) {
        if (h.colour == colour)
            out << h.line;
    }
    return out;
}

} // namespace

// Conflict blocks as cursor pairs, taking a side, navigation, status and highlight lines.
class TestMergeConflicts : public QObject {
    Q_OBJECT

private slots:
    void navigation_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("next");
        QTest::addColumn<int>("previous");
        QTest::newRow("none") << -1 << 0 << -1 << -1;
        // Without a current conflict (-1), next goes to the first and previous to the last, here 0
        // and 2 of three. With no conflicts at all both give -1.
        QTest::newRow("no current") << -1 << 3 << 0 << 2;
        QTest::newRow("first") << 0 << 3 << 1 << 2;
        QTest::newRow("middle") << 1 << 3 << 2 << 0;
        QTest::newRow("last wraps to the first") << 2 << 3 << 0 << 1;
        QTest::newRow("single") << 0 << 1 << 0 << 0;
    }
    void navigation()
    {
        QFETCH(int, current);
        QFETCH(int, count);
        QFETCH(int, next);
        QFETCH(int, previous);
        QCOMPARE(nextConflictIndex(current, count), next);
        QCOMPARE(previousConflictIndex(current, count), previous);
    }

    void status_data()
    {
        QTest::addColumn<int>("blocks");
        QTest::addColumn<int>("unresolved");
        QTest::addColumn<int>("current");
        QTest::addColumn<bool>("modified");
        QTest::addColumn<QString>("text");
        // With no conflicts the text is fixed: the modified flag is set here, yet no star appears.
        QTest::newRow("no conflicts") << 0 << 0 << -1 << true << "没有冲突，已自动合并";
        // The current index counts from 0 and the text from 1, so index 0 reads as number 1. An
        // index of -1 drops the part in brackets.
        QTest::newRow("current") << 3 << 2 << 0 << false << "冲突 3 处，未选择 2 处（当前第 1 处）";
        QTest::newRow("modified") << 3 << 0 << 2 << true << "冲突 3 处，未选择 0 处（当前第 3 处）  *";
        QTest::newRow("no current") << 2 << 2 << -1 << false << "冲突 2 处，未选择 2 处";
    }
    void status()
    {
        QFETCH(int, blocks);
        QFETCH(int, unresolved);
        QFETCH(int, current);
        QFETCH(bool, modified);
        QFETCH(QString, text);
        QCOMPARE(mergeStatusText(blocks, unresolved, current, modified), text);
    }

    void blocksCoverTheirLines()
    {
        Merged m("a\nx\nb\ny\nc\n", "a\nX1\nX2\nb\nY\nc\n", "a\nx'\nb\ny'\nc\n");
        QCOMPARE(m.blocks.size(), 2);
        // A block includes the line end after its last line, which lets it be replaced by any
        // number of whole lines.
        QCOMPARE(m.blockText(0), QStringLiteral("X1\nX2\n"));
        QCOMPARE(m.blockText(1), QStringLiteral("Y\n"));
        QCOMPARE(m.blocks[0].theirsLines, QStringList{"x'"});
        // Start lines count from 0 in each input's own text: Y follows a, X1, X2 and b in mine, so
        // 4, while y' follows a, x' and b in theirs, so 3.
        QCOMPARE(m.blocks[1].mineStartLine, 4);
        QCOMPARE(m.blocks[1].theirsStartLine, 3);
        QVERIFY(!m.blocks[0].resolved);
    }

    void linePosition_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("position");
        QTest::newRow("negative") << -2 << 0;
        QTest::newRow("first") << 0 << 0;
        QTest::newRow("second") << 1 << 3;
        QTest::newRow("past the last") << 5 << 5;
    }
    void linePosition()
    {
        QFETCH(int, line);
        QFETCH(int, position);
        QTextDocument document;
        document.setPlainText(QStringLiteral("ab\ncd"));
        QCOMPARE(mergeLinePosition(&document, line), position);
    }

    void takeSide_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("mine");
        QTest::addColumn<QString>("theirs");
        QTest::addColumn<QString>("sides");  // the sides taken for block 0, in order
        QTest::addColumn<QString>("result");
        QTest::newRow("mine then theirs leaves theirs") << "a\nx\nb\n" << "a\nm1\nm2\nb\n" << "a\nt\nb\n" << "MT"
                                                        << "a\nt\nb\n";
        QTest::newRow("theirs then mine leaves mine") << "a\nx\nb\n" << "a\nm1\nm2\nb\n" << "a\nt\nb\n" << "TM"
                                                      << "a\nm1\nm2\nb\n";
        // Theirs has nothing here, so the lines go together with their line ends and no blank line
        // stays between a and b.
        QTest::newRow("an empty side removes the lines") << "a\nx\ny\nb\n" << "a\nm\nb\n" << "a\nb\n" << "T"
                                                         << "a\nb\n";
        // The block is empty at first and must still mark its place, so that t can go in between a
        // and b and come out again.
        QTest::newRow("empty mine, then theirs") << "a\nx\nb\n" << "a\nb\n" << "a\nt\nb\n" << "MTM" << "a\nb\n";
        // The last line has no line end to include in the block, and switching sides must not add
        // one.
        QTest::newRow("at the end without a line end: none added") << "a\nx" << "a\nm" << "a\nt" << "TMT" << "a\nt";
        QTest::newRow("at the start") << "x\na\n" << "m\na\n" << "t\na\n" << "T" << "t\na\n";
        QTest::newRow("last line of a text with a final line end keeps it")
            << "a\nx\n" << "a\nm\n" << "a\nt\n" << "T" << "a\nt\n";
        QTest::newRow("last line: mine, empty, theirs") << "a\nx\n" << "a\nm\n" << "a\n" << "MTMT" << "a\n";
        QTest::newRow("last line: empty, then mine") << "a\nx\n" << "a\nm\n" << "a\n" << "TM" << "a\nm\n";
        // Mine ends right after p, without a line end, so taking theirs has to insert a line break
        // before y as well.
        QTest::newRow("side bringing the final line end") << "p\nx\n" << "p" << "p\ny\n" << "T" << "p\ny\n";
        // Going back to mine must also remove the line break that was inserted before y, or an
        // empty last line would remain.
        QTest::newRow("after a last line without a line end, then back")
            << "p\nx\n" << "p" << "p\ny\n" << "TM" << "p";
        QTest::newRow("mine empty, theirs whole") << "x\n" << "" << "y\n" << "T" << "y\n";
    }
    void takeSide()
    {
        QFETCH(QString, base);
        QFETCH(QString, mine);
        QFETCH(QString, theirs);
        QFETCH(QString, sides);
        QFETCH(QString, result);
        // The rows are plain ASCII, so the local 8-bit text from qPrintable() reads the same when
        // lines() decodes it as UTF-8.
        Merged m(qPrintable(base), qPrintable(mine), qPrintable(theirs));
        QCOMPARE(m.blocks.size(), 1);
        for (const QChar side : sides) {
            const int s = takeConflictSide(&m.document, &m.blocks, 0, side == QLatin1Char('M'));
            // The returned position is the block's start as it stands after the replacement.
            QCOMPARE(s, m.blocks[0].start.position());
            QVERIFY(m.blocks[0].resolved);
        }
        QCOMPARE(m.text(), result);
    }

    // Later blocks follow the replacements of earlier ones; an edit before a block moves it.
    void blocksFollowEdits()
    {
        Merged m("a\nx\nb\ny\nc\nz\n", "a\nX\nb\nY\nc\nZ\n", "a\nx1\nx2\nx3\nb\ny1\nc\nz1\n");
        QCOMPARE(m.blocks.size(), 3);
        // The first block grows from one line to three, so the second is only replaced correctly
        // if its cursors have moved along.
        for (int i = 0; i < m.blocks.size(); ++i)
            takeConflictSide(&m.document, &m.blocks, i, false);
        QCOMPARE(m.text(), QStringLiteral("a\nx1\nx2\nx3\nb\ny1\nc\nz1\n"));
        QCOMPARE(m.blockText(1), QStringLiteral("y1\n"));
        QTextCursor typing(&m.document);
        typing.insertText(QStringLiteral("new\n"));
        QCOMPARE(m.blockText(0), QStringLiteral("x1\nx2\nx3\n"));
        QCOMPARE(m.blockText(2), QStringLiteral("z1\n"));
        // A block already resolved can be taken again, even after typing above it has moved it.
        takeConflictSide(&m.document, &m.blocks, 2, true);
        QCOMPARE(m.text(), QStringLiteral("new\na\nx1\nx2\nx3\nb\ny1\nc\nZ\n"));
    }

    // Hand edits can make two blocks touch: taking a side for the second leaves the first alone.
    void touchingBlocks()
    {
        Merged m("a\nx\nb\ny\nc\n", "a\nX\nb\nY\nc\n", "a\nx1\nb\ny1\nc\n");
        QCOMPARE(m.blocks.size(), 2);
        QTextCursor cut(&m.document);
        cut.setPosition(m.blocks[0].end.position());
        cut.setPosition(m.blocks[1].start.position(), QTextCursor::KeepAnchor);
        cut.removeSelectedText();  // the line "b" between them
        QCOMPARE(m.blocks[0].end.position(), m.blocks[1].start.position());
        // By default a QTextCursor at the place of an insertion moves behind the new text. The
        // first block's end stands exactly there, so without care it would take in y1.
        takeConflictSide(&m.document, &m.blocks, 1, false);
        QCOMPARE(m.blockText(0), QStringLiteral("X\n"));
        QCOMPARE(m.blockText(1), QStringLiteral("y1\n"));
        takeConflictSide(&m.document, &m.blocks, 0, false);
        QCOMPARE(m.text(), QStringLiteral("a\nx1\ny1\nc\n"));
    }

    void sideHighlightLines()
    {
        const QVector<LineRange> changes{{1, 3}, {5, 5}, {7, 10}, {12, 20}};
        const QVector<LineRange> conflicts{{7, 10}, {12, 20}};
        const QVector<LineHighlight> all = sideHighlights(changes, conflicts, 0, 100, 15);
        QCOMPARE(linesOf(all, mergeChangeColor()), (Lines{1, 2, 7, 8, 9, 12, 13, 14}));
        QCOMPARE(linesOf(all, mergeConflictColor()), (Lines{7, 8, 9, 12, 13, 14}));
        // The changes come first, the conflicts over them.
        QCOMPARE(all[8].line, 7);
        QCOMPARE(all[8].colour, mergeConflictColor());

        const QVector<LineHighlight> window = sideHighlights(changes, conflicts, 2, 8, 15);
        QCOMPARE(linesOf(window, mergeChangeColor()), (Lines{2, 7, 8}));
        QCOMPARE(linesOf(window, mergeConflictColor()), (Lines{7, 8}));
        QVERIFY(sideHighlights(changes, conflicts, 3, 6, 15).isEmpty());
        QVERIFY(sideHighlights({}, {}, 0, 10, 15).isEmpty());
    }

    void colours()
    {
        // linesOf() tells the kinds of highlight apart by colour alone, so these three must stay
        // different.
        QCOMPARE(mergeChangeColor(), QColor(80, 150, 255, 45));
        QCOMPARE(mergeConflictColor(), QColor(255, 90, 90, 80));
        QCOMPARE(mergeCurrentConflictColor(), QColor(255, 170, 40, 110));
    }

    void resultHighlightLines()
    {
        Merged m("a\nx\nb\ny\nc\nz\nd\n", "a\nX1\nX2\nb\nY\nc\nd\n", "a\nx1\nb\ny1\nc\nz1\nd\n");
        QCOMPARE(m.blocks.size(), 3);  // X1 X2 | Y | the deleted z (empty)
        const QVector<LineHighlight> all = resultHighlights(&m.document, m.blocks, 1, 0, 100);
        QCOMPARE(linesOf(all, mergeConflictColor()), (Lines{1, 2}));
        QCOMPARE(linesOf(all, mergeCurrentConflictColor()), (Lines{4}));
        QCOMPARE(linesOf(resultHighlights(&m.document, m.blocks, 0, 2, 4), mergeConflictColor()), (Lines{4}));
        QCOMPARE(linesOf(resultHighlights(&m.document, m.blocks, 0, 2, 4), mergeCurrentConflictColor()), (Lines{2}));
        QVERIFY(resultHighlights(&m.document, m.blocks, 0, 5, 100).isEmpty());

        // A resolved block keeps its colour; an emptied one shows nothing.
        takeConflictSide(&m.document, &m.blocks, 0, false);
        takeConflictSide(&m.document, &m.blocks, 2, false);
        const QVector<LineHighlight> after = resultHighlights(&m.document, m.blocks, 2, 0, 100);
        QCOMPARE(linesOf(after, mergeConflictColor()), (Lines{1, 3}));
        QCOMPARE(linesOf(after, mergeCurrentConflictColor()), (Lines{5}));
    }
};

// Only a QCoreApplication is created: the documents serve as text storage and are never shown.
QTEST_GUILESS_MAIN(TestMergeConflicts)
#include "tst_mergeconflicts.moc"
