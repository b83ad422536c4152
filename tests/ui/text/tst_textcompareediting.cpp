// The text page's editing on a shown page: alignment of the panes, navigation, copies, undo and
// redo with the modified flags, refusals on read-only sides, find and replace, word marks, full
// screen, shortcuts and view options; screenshots of each.
#include "core/diff/linediffengine.h"
#include "tests/ui/support/guitest.h"
#include "tests/ui/support/scriptedprompts.h"
#include "tests/ui/text/textpagefixture.h"
#include "ui/text/diffcontextpanel.h"
#include "ui/text/difflineedit.h"
#include "ui/text/filewritability.h"

#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTextFrame>
#include <QToolBar>
#include <QVBoxLayout>
#include <QtTest>

using namespace vexalo;
using namespace vexalo::test;

namespace {

// Gives lines such as "l 0", "l 1", "l 2" for a count of 3, joined by newlines with none at the
// end. The tail goes straight behind the last line.
QByteArray numbered(int count, const QString& stem, const QString& tail = QString())
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("%1 %2").arg(stem).arg(i);
    return (lines.join('\n') + tail).toUtf8();
}

// The top of a line in the pane's document, paddings included.
int top(SyncedPlainTextEdit* pane, int line)
{
    return pane->blockTop(line);
}

// Adds up the space that alignment puts into a document: the bottom margins of all blocks, plus
// what the root frame's top margin has beyond the normal document margin. The second part is the
// space above the first line. A sum of 0 means that no padding is left.
qreal margins(SyncedPlainTextEdit* pane)
{
    qreal sum = 0;
    for (QTextBlock b = pane->document()->begin(); b.isValid(); b = b.next())
        sum += b.blockFormat().bottomMargin();
    return sum + pane->document()->rootFrame()->frameFormat().topMargin() - pane->document()->documentMargin();
}

// Index of the first changed run in hunks(), with equal runs counted, or -1 when the texts are
// equal. The index can be passed directly to the block copy calls.
int firstBlock(const TextCompareWidget& page)
{
    for (int i = 0; i < page.hunks().size(); ++i)
        if (page.hunks().at(i).isChange)
            return i;
    return -1;
}

// Selects from one text position to another with the cursor at the second. Equal positions only
// place the cursor there, which the find test uses.
void select(SyncedPlainTextEdit* pane, int from, int to)
{
    QTextCursor c(pane->document());
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    pane->setTextCursor(c);
}

// Puts the cursor at the start of the line and drops any selection.
void cursorAt(SyncedPlainTextEdit* pane, int line)
{
    pane->setTextCursor(QTextCursor(pane->document()->findBlockByNumber(line)));
}

} // namespace

// Each test opens a page on files of its own in a temporary folder and calls the page's commands
// directly. Work that the page delays on timers for aligning, snapshots, word marks or hiding the
// bar is run at once with fireTimer() instead of waiting. Focus matters in many tests, since the
// same command can act on either pane.
class TestTextCompareEditing : public QObject {
    Q_OBJECT
private slots:
    // Runs after every test function and data row. The writability probe is set through a free
    // function and not on a page, so one left behind by refusals() would still answer in later
    // tests.
    void cleanup() { setFileWritabilityProbe({}); }

    // After every block the following lines start at the same height; a second run changes no format.
    void alignment_data()
    {
        QTest::addColumn<QByteArray>("left");
        QTest::addColumn<QByteArray>("right");
        QTest::addColumn<int>("leftAfter");
        QTest::addColumn<int>("rightAfter");
        QTest::addColumn<bool>("wrap");
        QTest::newRow("one left, three right") << QByteArray("a\nX\nb\nc") << QByteArray("a\nY1\nY2\nY3\nb\nc") << 2
                                               << 4 << false;
        // The left side has no line above the block, so its padding cannot hang below a line and
        // has to go above the first one.
        QTest::newRow("insertion at the top") << QByteArray("b\nc") << QByteArray("n1\nn2\nb\nc") << 0 << 2 << false;
        QTest::newRow("deletion at the end") << QByteArray("a\nb\nc\nd") << QByteArray("a\nb") << 3 << 1 << false;
        QTest::newRow("two blocks") << QByteArray("a\nb\nc\nd\ne") << QByteArray("a\nB1\nB2\nB3\nc\nd2\ne") << 4 << 6
                                    << false;
        // Here the line counts are equal and only the heights differ: 300 characters wrap on the
        // left against a single one on the right.
        QTest::newRow("wrapped cjk") << ("一\n" + QString(300, QChar(0x4E2D)).toUtf8() + "\n尾")
                                     << QByteArray("一\n短\n尾") << 2 << 2 << true;
    }
    void alignment()
    {
        QFETCH(QByteArray, left);
        QFETCH(QByteArray, right);
        QFETCH(int, leftAfter);
        QFETCH(int, rightAfter);
        QFETCH(bool, wrap);
        FixtureFolder dir;
        auto page = openPage(dir.put("l.txt", left), dir.put("r.txt", right));
        page->setWordWrap(wrap);
        // Changing the view only schedules the alignment; the timer must be running before it is
        // fired by hand.
        QVERIFY(page->alignTimer()->isActive());
        fireTimer(page->alignTimer());
        page->alignPanes();
        QVERIFY(!page->alignmentAborted());
        SyncedPlainTextEdit* l = page->leftPane();
        SyncedPlainTextEdit* r = page->rightPane();
        if (QByteArray(QTest::currentDataTag()) == "deletion at the end") {
            // Space below the right side's last line; the ends of both texts line up.
            QCOMPARE(r->alignmentFillers().size(), 1);
            QCOMPARE(r->alignmentFillers().first().first, 1);
            // No line follows the block on the right, so tops cannot be compared. Instead the
            // bottom of the left's last line must equal the bottom of the right's last line plus
            // the space reserved below it.
            QCOMPARE(top(l, leftAfter) + l->blockHeight(l->document()->findBlockByNumber(leftAfter)),
                     top(r, rightAfter) + r->blockHeight(r->document()->findBlockByNumber(rightAfter))
                         + r->alignmentFillers().first().second);
        } else {
            QCOMPARE(top(l, leftAfter), top(r, rightAfter));
        }
        if (QByteArray(QTest::currentDataTag()) == "insertion at the top") {
            // The key -1 stands for the space above the first line; other keys name the line that
            // the space follows.
            QCOMPARE(l->alignmentFillers().value(0).first, -1);
            QVERIFY(l->alignmentFillers().value(0).second > 0);
        }
        // Converged: another run touches no format.
        int changes = 0;
        // contentsChange is emitted for format changes too, so writing the same margins again
        // would be counted even though the text stays the same.
        for (SyncedPlainTextEdit* pane : {l, r})
            connect(pane->document(), &QTextDocument::contentsChange, this, [&] { ++changes; });
        page->alignPanes();
        QCOMPARE(changes, 0);
        if (QByteArray(QTest::currentDataTag()) != "deletion at the end")
            QCOMPARE(top(l, leftAfter), top(r, rightAfter));
        saveScreenshot(page.get(), QStringLiteral("aligned"));
    }

    // Far down long texts, past what the panes have laid out, every line after a block starts at the
    // same height as its partner, with and without word wrap.
    void alignmentFarDown_data()
    {
        QTest::addColumn<bool>("wrap");
        QTest::newRow("no wrap") << false;
        QTest::newRow("wrap") << true;
    }
    void alignmentFarDown()
    {
        QFETCH(bool, wrap);
        QStringList left;
        for (int i = 0; i < 3000; ++i)
            left << QStringLiteral("line %1 of the text").arg(i);
        QStringList right = left;
        // The changes differ in height as well as in line count: a line of 90 words and, at 1200,
        // one of 160 wide characters each face a short line, so with wrapping they need padding
        // even where the counts match.
        right[400] = QStringLiteral("changed ") + QStringLiteral("word ").repeated(90);
        right[1200] = QString(160, QChar(0x4E2D));
        right.insert(2100, QStringLiteral("inserted one"));
        // Inserted at the same index as the line before, so this one ends up at 2100 and the other
        // at 2101.
        right.insert(2100, QStringLiteral("\tinserted\ttwo ").repeated(30));
        // Removed before the insertion at 2500; the other way round, index 2900 would hit a
        // different line.
        left.removeAt(2900);
        left.insert(2500, QStringLiteral("only on the left, ") + QString(70, QChar(0x6587)));
        FixtureFolder dir;
        auto page = openPage(dir.put("l.txt", left.join('\n').toUtf8()), dir.put("r.txt", right.join('\n').toUtf8()));
        page->setWordWrap(wrap);
        fireTimer(page->alignTimer());
        page->alignPanes();
        QVERIFY(!page->alignmentAborted());
        SyncedPlainTextEdit* l = page->leftPane();
        SyncedPlainTextEdit* r = page->rightPane();
        // Asks for the rectangle of every block above the line before reading the line's own top.
        // The document lays itself out step by step, and a top read too early would rest on blocks
        // that have no height yet.
        const auto documentTop = [](SyncedPlainTextEdit* pane, int line) {
            QTextDocument* document = pane->document();
            for (QTextBlock block = document->begin(); block.blockNumber() < line; block = block.next())
                document->documentLayout()->blockBoundingRect(block);
            return qRound(document->documentLayout()->blockBoundingRect(document->findBlockByNumber(line)).top());
        };
        int checked = 0;
        for (const DiffHunk& h : page->hunks()) {
            if (h.isChange || h.leftStart == 0)
                continue;
            // Checks the first and the last line of each equal run; a padding missing at the start
            // or an error building up within the run would show in one of them.
            QCOMPARE(documentTop(l, h.leftStart), documentTop(r, h.rightStart));
            QCOMPARE(documentTop(l, h.leftEnd - 1), documentTop(r, h.rightEnd - 1));
            ++checked;
        }
        QCOMPARE(checked, 5);

        // Scrolled down in a fresh page, a block's height changes: the panes keep their place and
        // the lines after every block still line up.
        auto again = openPage(dir.path("l.txt"), dir.path("r.txt"));
        again->setWordWrap(wrap);
        fireTimer(again->alignTimer());
        l = again->leftPane();
        r = again->rightPane();
        l->verticalScrollBar()->setValue(l->verticalScrollBar()->maximum());
        QTRY_VERIFY(r->verticalScrollBar()->value() > 0);
        const int scrolled = l->verticalScrollBar()->value();
        QTextCursor cursor(r->document()->findBlockByNumber(400));
        cursor.insertText(QStringLiteral("\n"));
        again->runDiff();
        QCOMPARE(l->verticalScrollBar()->value(), scrolled);
        for (const DiffHunk& h : again->hunks()) {
            if (!h.isChange && h.leftStart > 0)
                QCOMPARE(documentTop(l, h.leftEnd - 1), documentTop(r, h.rightEnd - 1));
        }
    }

    // Giving up or switching off leaves no margin behind; the status says so only while given up.
    void alignmentGivesUpCleanly()
    {
        FixtureFolder dir;
        auto page = openPage(dir.put("l.txt", "a\nX\nb"), dir.put("r.txt", "a\nY1\nY2\nY3\nb"));
        SyncedPlainTextEdit* l = page->leftPane();
        SyncedPlainTextEdit* r = page->rightPane();
        // The left side has one line against three, so it must hold padding now; otherwise the
        // later checks for 0 would prove nothing.
        QVERIFY(margins(l) > 0);
        // The right side becomes blank lines only.
        QTextCursor all(r->document());
        all.select(QTextCursor::Document);
        // Replaces the right text with three empty lines, which leaves the two sides no line in
        // common.
        all.insertText("\n\n");
        page->runDiff();
        QVERIFY(page->alignmentAborted());
        QVERIFY(page->statusLabel()->text().contains(QStringLiteral("已关闭行对齐")));
        // Padding from the earlier successful run must be gone on both sides, in the document
        // margins as well as in the painted fillers.
        QCOMPARE(margins(l), 0.0);
        QCOMPARE(margins(r), 0.0);
        QVERIFY(l->alignmentFillers().isEmpty() && r->alignmentFillers().isEmpty());

        // The old text comes back and the next diff aligns again, so giving up is not permanent.
        all.select(QTextCursor::Document);
        all.insertText("a\nY1\nY2\nY3\nb");
        page->runDiff();
        QVERIFY(margins(l) > 0);
        page->setLineAlignment(false);
        QCOMPARE(margins(l), 0.0);
        QVERIFY(l->alignmentFillers().isEmpty());
        page->runDiff();
        // With alignment switched off by choice the message about giving up must not appear, even
        // after a new diff.
        QVERIFY(!page->statusLabel()->text().contains(QStringLiteral("已关闭行对齐")));
        // Switching on applies the padding within the call, without another diff or a timer.
        page->setLineAlignment(true);
        QVERIFY(margins(l) > 0);
    }

    void alignmentTooTall()
    {
        FixtureFolder dir;
        // One left line faces 400 on the right, which would need a gap of about 399 lines. The
        // page must refuse that right after loading and leave no margin behind.
        auto page = openPage(dir.put("l.txt", "a\nX\nb"), dir.put("r.txt", "a\n" + numbered(400, "Y") + "\nb"));
        QVERIFY(page->alignmentAborted());
        QCOMPARE(margins(page->leftPane()), 0.0);
    }

    void scrollFollows()
    {
        FixtureFolder dir;
        // Equal texts: no jump to a first block moves the panes meanwhile.
        auto page = openPage(dir.put("l.txt", numbered(300, "l")), dir.put("r.txt", numbered(300, "l")));
        // Scrolls each side in turn, as either pane may lead. The second check also shows that the
        // first move does not pull the panes back to 200.
        page->leftPane()->verticalScrollBar()->setValue(200);
        QTRY_COMPARE(page->rightPane()->verticalScrollBar()->value(), 200);
        page->rightPane()->verticalScrollBar()->setValue(90);
        QTRY_COMPARE(page->leftPane()->verticalScrollBar()->value(), 90);
    }

    void navigation()
    {
        FixtureFolder dir;
        // Blocks: run 1 (line 1 changed), run 3 (insertion of two right lines after left line 3).
        auto page = openPage(dir.put("l.txt", "a\nb\nc\nd\ne"), dir.put("r.txt", "a\nB\nc\nd\nN1\nN2\ne"));
        // A widget gets keyboard focus only in the active window, so the window is activated
        // before the pane is focused.
        page->activateWindow();
        QTRY_VERIFY(page->isActiveWindow());
        SyncedPlainTextEdit* l = page->leftPane();
        SyncedPlainTextEdit* r = page->rightPane();
        l->setFocus();
        QTRY_VERIFY(l->hasFocus());
        cursorAt(l, 0);
        page->nextDiff();
        // currentBlock() counts equal runs too: a is run 0, the changed line run 1, c and d run 2,
        // the insertion run 3. The status label counts changes only, so the same blocks read 1 / 2
        // and 2 / 2.
        QCOMPARE(page->currentBlock(), 1);
        QCOMPARE(l->textCursor().blockNumber(), 1);
        QCOMPARE(r->textCursor().blockNumber(), 1);
        QCOMPARE(page->statusLabel()->text(), QStringLiteral("差异 #1 / 2"));
        QCOMPARE(r->partnerCursorLine(), 1);
        // The insertion has no left lines: the focus goes to the right pane.
        page->nextDiff();
        QCOMPARE(page->currentBlock(), 3);
        QTRY_VERIFY(r->hasFocus());
        QCOMPARE(r->textCursor().blockNumber(), 4);
        QCOMPARE(page->statusLabel()->text(), QStringLiteral("差异 #2 / 2"));
        // Inside the last block: wraps to the first.
        page->nextDiff();
        QCOMPARE(page->currentBlock(), 1);
        // From the first block going back wraps to the last, run 3, and the panel then shows that
        // block's first line.
        page->prevDiff();
        QCOMPARE(page->currentBlock(), 3);
        QCOMPARE(page->contextPanel()->rightRow()->text(), QStringLiteral("N1"));
    }

    void copies_data()
    {
        QTest::addColumn<QByteArray>("left");
        QTest::addColumn<QByteArray>("right");
        QTest::addColumn<bool>("toRight");
        QTest::addColumn<QString>("expected");  // the target's text
        QTest::newRow("replace") << QByteArray("a\nX\nc") << QByteArray("a\nY1\nY2\nc") << true << "a\nX\nc";
        // The block has no lines on the target side, so copying must insert at a position instead
        // of replacing a range.
        QTest::newRow("pure deletion inserts") << QByteArray("a\nX\nY\nc") << QByteArray("a\nc") << true
                                               << "a\nX\nY\nc";
        QTest::newRow("pure insertion deletes") << QByteArray("a\nc") << QByteArray("a\nN\nc") << true << "a\nc";
        // The block reaches the end of a text without a final newline. The extra line needs its
        // line break in front of it, not behind, or the result would end in a newline.
        QTest::newRow("to the end without final lf") << QByteArray("a\nX\nZ") << QByteArray("a\nY") << true
                                                     << "a\nX\nZ";
        // Removing c and d must also take the line break after b; otherwise the text would end as
        // b plus an empty line.
        QTest::newRow("deleting the last lines") << QByteArray("a\nb") << QByteArray("a\nb\nc\nd") << true << "a\nb";
        QTest::newRow("right to left") << QByteArray("a\nX\nc") << QByteArray("a\nY1\nY2\nc") << false
                                       << "a\nY1\nY2\nc";
    }
    void copies()
    {
        QFETCH(QByteArray, left);
        QFETCH(QByteArray, right);
        QFETCH(bool, toRight);
        QFETCH(QString, expected);
        FixtureFolder dir;
        // The text of the side about to be overwritten, kept for the comparison after undo.
        const QString before = QString::fromUtf8(toRight ? right : left);
        auto page = openPage(dir.put("l.txt", left), dir.put("r.txt", right));
        QSignalSpy modified(page.get(), &TextCompareWidget::modificationChanged);
        const int block = firstBlock(*page);
        QVERIFY(block >= 0);
        // Taken as a copy, because the copy command renews the page's list of runs and the block's
        // old start lines are needed after the undo.
        const DiffHunk h = page->hunks().at(block);
        if (toRight)
            page->copyBlockLeftToRight(block);
        else
            page->copyBlockRightToLeft(block);
        QCOMPARE(toRight ? page->rightText() : page->leftText(), expected);
        QVERIFY(toRight ? page->isRightModified() : page->isLeftModified());
        QVERIFY(modified.count() > 0);
        QVERIFY(page->leftText() == page->rightText());
        // The texts are equal now and the list of runs already says so, without waiting for a
        // timer.
        QCOMPARE(firstBlock(*page), -1);
        // Undoing puts the text back and both cursors at the block's start.
        cursorAt(page->leftPane(), 0);
        // Both cursors are moved away first, so that finding them at the block afterwards is the
        // work of undo.
        cursorAt(page->rightPane(), 0);
        page->undo();
        QCOMPARE(toRight ? page->rightText() : page->leftText(), before);
        QCOMPARE(page->leftPane()->textCursor().blockNumber(), std::min(h.leftStart, page->leftPane()->blockCount() - 1));
        QCOMPARE(page->rightPane()->textCursor().blockNumber(), std::min(h.rightStart, page->rightPane()->blockCount() - 1));
        QVERIFY(!page->isLeftModified() && !page->isRightModified());
    }

    void copyCurrentLine()
    {
        FixtureFolder dir;
        // The block: left X1..X3 (lines 1-3), right Y1..Y5 (lines 1-5).
        auto page = openPage(dir.put("l.txt", "a\nX1\nX2\nX3\nz"), dir.put("r.txt", "a\nY1\nY2\nY3\nY4\nY5\nz"));
        page->activateWindow();
        page->rightPane()->setFocus();
        QTRY_VERIFY(page->rightPane()->hasFocus());
        cursorAt(page->rightPane(), 5);
        page->copyCurrentLineToLeft();
        QCOMPARE(page->leftText(), QStringLiteral("a\nX1\nX2\nX3\nY5\nz"));
        QCOMPARE(page->leftPane()->textCursor().blockNumber(), 4);
        cursorAt(page->rightPane(), 2);
        page->copyCurrentLineToLeft();
        QCOMPARE(page->leftText().split('\n').value(2), QStringLiteral("Y2"));
        // To the right from the left pane.
        page->leftPane()->setFocus();
        QTRY_VERIFY(page->leftPane()->hasFocus());
        cursorAt(page->leftPane(), 1);
        page->copyCurrentLineToRight();
        QCOMPARE(page->rightText().split('\n').value(1), QStringLiteral("X1"));
    }

    void copyAll()
    {
        FixtureFolder dir;
        auto page = openPage(dir.put("l.txt", "one\ntwo\n三"), dir.put("r.txt", "x\ny"));
        page->copyAllLeftToRight();
        QCOMPARE(page->rightText(), QStringLiteral("one\ntwo\n三"));
        QVERIFY(page->isRightModified());
        // One undo must bring back the whole old text, although every line was replaced and the
        // line count changed from 2 to 3.
        page->undo();
        QCOMPARE(page->rightText(), QStringLiteral("x\ny"));
    }

    void undoRedo()
    {
        FixtureFolder dir;
        auto page = openPage(dir.put("l.txt", "abc\ndef"), dir.put("r.txt", "abc\nxyz"));
        SyncedPlainTextEdit* l = page->leftPane();
        // Three separate insertions at columns 0, 1 and 2 that build 123 in front of abc.
        typeAt(l, 0, "1");
        typeAt(l, 0, "2", 1);
        typeAt(l, 0, "3", 2);
        QVERIFY(page->snapshotTimer()->isActive());
        fireTimer(page->snapshotTimer());
        // Typing is gathered until the snapshot timer fires, so three insertions make one undo
        // step, and a single undo removes all of them.
        QCOMPARE(page->history().undoCount(), 1);
        page->undo();
        QCOMPARE(page->leftText(), QStringLiteral("abc\ndef"));
        QVERIFY(!page->isLeftModified());
        page->redo();
        QCOMPARE(page->leftText(), QStringLiteral("123abc\ndef"));
        QVERIFY(page->isLeftModified());
        // The diff follows the restored text.
        const QVector<DiffHunk> fresh = LineDiffEngine().diff(page->leftText().split('\n'), page->rightText().split('\n'));
        QCOMPARE(page->hunks().size(), fresh.size());
        for (int i = 0; i < fresh.size(); ++i)
            QCOMPARE(page->hunks().at(i).leftEnd, fresh.at(i).leftEnd);
        // An edit after an undo clears redo at its commit.
        page->undo();
        QVERIFY(page->history().canRedo());
        typeAt(l, 1, "q");
        // Commits at once instead of waiting for the timer; the new step replaces what could have
        // been redone.
        page->commitSnapshot();
        QVERIFY(!page->history().canRedo());
    }

    // A restore puts back the changed lines only: the edited side gets one small change, the
    // other side's text is not touched.
    void undoRestoresTheRangeOnly()
    {
        FixtureFolder dir;
        // All 400 lines differ between the sides, so the whole text is one changed block.
        // Restoring block by block would rewrite everything and fail below.
        auto page = openPage(dir.put("l.txt", numbered(400, "left")), dir.put("r.txt", numbered(400, "right")));
        typeAt(page->leftPane(), 200, "edit ");
        page->commitSnapshot();
        // Attached after the edit and its commit, so that only the changes made by undo are
        // recorded.
        QSignalSpy left(page->leftPane()->document(), &QTextDocument::contentsChange);
        const QString right = page->rightText();
        page->undo();
        QCOMPARE(page->leftText(), QString::fromUtf8(numbered(400, "left")));
        QVERIFY(!left.isEmpty());
        // The arguments are position, characters removed and characters added. An entry that adds
        // fewer than 100 characters is a small edit; one with equal numbers removed and added may
        // be of any size, as a pure format change is reported that way.
        for (const QList<QVariant>& change : left)
            QVERIFY2(change.at(2).toInt() < 100 || change.at(1).toInt() == change.at(2).toInt(),
                     "only the edited line is written back");
        QCOMPARE(page->rightText(), right);
    }

    void undoKeepsFifty()
    {
        FixtureFolder dir;
        auto page = openPage(dir.put("l.txt", "start"), dir.put("r.txt", "x"));
        // One commit more than the history keeps. Of 51 steps the oldest is dropped, so undo can
        // take back 50 and one k stays; the undos beyond that must do nothing.
        for (int i = 0; i < 51; ++i) {
            typeAt(page->leftPane(), 0, "k");
            page->commitSnapshot();
        }
        for (int i = 0; i < 60; ++i)
            page->undo();
        QCOMPARE(page->leftText(), QStringLiteral("k") + "start");
    }

    // Undo keeps the flags true to the text: back to the saved text is unmodified, past a save modified.
    void undoAcrossSave()
    {
        FixtureFolder dir;
        auto page = openPage(dir.put("l.txt", "a"), dir.put("r.txt", "b"));
        typeAt(page->leftPane(), 0, "1");
        page->commitSnapshot();
        typeAt(page->leftPane(), 0, "2");
        page->commitSnapshot();
        // Saved with 21a on the left, as both characters are typed at the start of the line. This
        // text is from now on the unmodified state, not the one that was loaded.
        page->saveLeft();
        QVERIFY(!page->isLeftModified());
        QSignalSpy modified(page.get(), &TextCompareWidget::modificationChanged);
        // Steps back to 1a, which differs from the saved file, so undo has to set the flag here
        // where it otherwise clears it. Redo returns to the saved text and clears it again.
        page->undo();
        QCOMPARE(page->leftText(), QStringLiteral("1a"));
        QVERIFY(page->isLeftModified());
        // The first argument of the signal is the left side's flag.
        QCOMPARE(modified.last().at(0).toBool(), true);
        page->redo();
        QVERIFY(!page->isLeftModified());
        QCOMPARE(modified.last().at(0).toBool(), false);
    }

    // Every programmatic edit refuses a read-only side: no change, no flag, no signal.
    void refusals_data()
    {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("edit");
        const QStringList reasons{"unwritable", "unreadable", "drop hint", "hex", "document"};
        const QStringList edits{"block", "line", "all", "panel", "replace", "replace all", "undo"};
        // Crosses every reason with every edit, 5 times 7, so a new way of editing needs only one
        // more entry in the list and a branch in the test.
        for (const QString& r : reasons)
            for (const QString& e : edits)
                QTest::newRow(qPrintable(r + " / " + e)) << r << e;
    }
    void refusals()
    {
        QFETCH(QString, reason);
        QFETCH(QString, edit);
        FixtureFolder dir;
        const QString left = dir.put("l.txt", "a\nX\nc");
        QString right = dir.put("r.txt", "a\nY\nc");
        int mode = 0;
        if (reason == "unwritable")
            setFileWritabilityProbe([right](const QString& p) { return p != right; });
        else if (reason == "unreadable")
            right = dir.path("folder");
        else if (reason == "drop hint")
            right.clear();
        else if (reason == "hex")
            mode = int(TextCompareMode::Hex);
        else
            mode = int(TextCompareMode::Document);
        // A folder is put where the file should be, so the path exists but cannot be read as a
        // text file.
        if (reason == "unreadable")
            QDir().mkpath(right);
        auto page = std::make_unique<TextCompareWidget>(left, right, nullptr, mode);
        showAndWait(page.get(), QSize(900, 500));
        // In plain text mode the right pane must show something before the test goes on, if only a
        // message. The other modes pass at once, as their pane may stay empty.
        QTRY_VERIFY(!page->rightPane()->document()->isEmpty() || mode != 0);
        QTest::qWait(0);
        page->rightPane()->setFocus();
        const QString before = page->rightPane()->toPlainText();
        // Compared with itself later instead of with false, so the test holds whatever the flag is
        // after loading.
        const bool wasModified = page->isRightModified();
        // Created only after loading, because the page can emit this signal while it loads.
        QSignalSpy signal(page.get(), &TextCompareWidget::modificationChanged);
        const int block = firstBlock(*page);
        if (edit == "block") {
            // Where no diff was made, firstBlock gives -1; index 0 is used then, so the call is
            // still tried.
            page->copyBlockLeftToRight(std::max(block, 0));
        } else if (edit == "line") {
            page->leftPane()->setFocus();
            cursorAt(page->leftPane(), 1);
            page->copyCurrentLineToRight();
        } else if (edit == "all") {
            page->copyAllLeftToRight();
        } else if (edit == "panel") {
            // Stands in for an edit in the panel's row: false means the right side, 1 is the line.
            emit page->contextPanel()->lineEdited(false, 1, QStringLiteral("typed"));
        } else if (edit == "undo") {
            page->undo();
        } else {
            page->rightPane()->setFocus();
            page->showFindBar(true);
            // Searches for the first character of the right pane's own text, so that a non-empty
            // pane has a match that could be replaced.
            page->findEdit()->setText(page->rightPane()->toPlainText().left(1));
            page->replaceEdit()->setText("Q");
            if (edit == "replace")
                page->replaceCurrent();
            else
                page->replaceAll();
        }
        // Whatever the reason and the edit, the right side keeps its text and flag and the page
        // stays silent.
        QCOMPARE(page->rightPane()->toPlainText(), before);
        QCOMPARE(page->isRightModified(), wasModified);
        QCOMPARE(signal.count(), 0);
    }

    void find_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("expected");  // the current match afterwards
        // The cursor stands on the second line, at position 8, yet typing a search text selects
        // the first match of the whole text.
        QTest::newRow("typing selects the first") << "type" << 0;
        // The search starts at the cursor, not at the current match: from 12, behind the match at
        // 8 to 11, the next one is at 16, index 2.
        QTest::newRow("F3 after the second") << "f3 after second" << 2;
        QTest::newRow("F3 twice wraps") << "f3 twice" << 0;
        // Nothing lies before position 0, so the backward search wraps to the last match.
        QTest::newRow("Shift+F3 before the first") << "shift-f3 before first" << 2;
        QTest::newRow("Ctrl+F3 keeps the selected") << "ctrl-f3 on second" << 1;
        QTest::newRow("Ctrl+F3 then F3") << "ctrl-f3 then f3" << 2;
        // Starts on match 0 after typing, then goes to 1, 2 and back to 0.
        QTest::newRow("next button wraps") << "next x3" << 0;
        QTest::newRow("previous from first") << "prev" << 2;
    }
    void find()
    {
        QFETCH(QString, action);
        QFETCH(int, expected);
        FixtureFolder dir;
        // "foo" at 0, 8 and 16 on the left.
        auto page = openPage(dir.put("l.txt", "foo bar\nfoo baz\nfoo"), dir.put("r.txt", "qq\nfoo bar\nfoo"));
        page->activateWindow();
        SyncedPlainTextEdit* l = page->leftPane();
        l->setFocus();
        QTRY_VERIFY(l->hasFocus());
        cursorAt(l, 1);
        page->showFindBar(false);
        QVERIFY(page->findBar()->isVisible());
        page->findEdit()->setText("foo");
        QCOMPARE(page->findTargetPane(), l);
        QCOMPARE(page->findResults().size(), 3);
        if (action == "f3 after second") {
            select(l, 12, 12);
            // The first argument is the direction, true for forward. The second is set for the
            // Ctrl+F3 cases, which search for the selected text and stay on the selected match.
            page->findFromCursor(true, false);
        } else if (action == "f3 twice") {
            select(l, 12, 12);
            page->findFromCursor(true, false);
            page->findFromCursor(true, false);
        } else if (action == "shift-f3 before first") {
            select(l, 0, 0);
            page->findFromCursor(false, false);
        } else if (action == "ctrl-f3 on second") {
            select(l, 8, 11);
            page->findFromCursor(true, true);
        } else if (action == "ctrl-f3 then f3") {
            select(l, 8, 11);
            page->findFromCursor(true, true);
            page->findFromCursor(true, false);
        } else if (action == "next x3") {
            page->findNext();
            page->findNext();
            page->findNext();
        } else if (action == "prev") {
            page->findPrevious();
        }
        QCOMPARE(page->currentResult(), expected);
        // The current match must also be the pane's real selection, so that typing or copying
        // after a search acts on it.
        const QPair<int, int> m = page->findResults().at(expected);
        QCOMPARE(l->textCursor().selectionStart(), m.first);
        QCOMPARE(l->textCursor().selectionEnd(), m.second);
        // The label counts from 1, the results from 0.
        QCOMPARE(page->matchCountLabel()->text(), QStringLiteral("%1 / 3").arg(expected + 1));
        QCOMPARE(l->currentFindMatch(), expected);
        // The other pane shows its own matches with the nearest as its current one.
        QCOMPARE(page->rightPane()->findMatches().size(), 2);
        QVERIFY(page->rightPane()->currentFindMatch() >= 0);
        saveScreenshot(page.get(), QStringLiteral("find"));
    }

    void findSelectionTaken()
    {
        FixtureFolder dir;
        // The long line fills 0 to 249 with its newline at 250, so ab starts at 251 and cd ends at
        // 256.
        auto page = openPage(dir.put("l.txt", QString(250, 'w').toUtf8() + "\nab\ncd"), dir.put("r.txt", "x"));
        SyncedPlainTextEdit* l = page->leftPane();
        page->activateWindow();
        l->setFocus();
        QTRY_VERIFY(l->hasFocus());
        // A known text in the field, so it can be told whether opening the bar took over the
        // selection or left the field alone.
        page->findEdit()->setText("keep");
        page->findBar()->hide();
        // 201 characters are one too many, and the field keeps its text; further down exactly 200
        // are accepted.
        select(l, 0, 201);
        page->showFindBar(false);
        QCOMPARE(page->findEdit()->text(), QStringLiteral("keep"));
        select(l, 251, 256);  // "ab\ncd" across two lines
        page->showFindBar(false);
        QCOMPARE(page->findEdit()->text(), QStringLiteral("keep"));
        select(l, 0, 200);
        page->showFindBar(false);
        QCOMPARE(page->findEdit()->text(), QString(200, 'w'));
        page->findEdit()->setText("zz");
        QCOMPARE(page->matchCountLabel()->text(), QStringLiteral("无匹配"));
        // Closing must clear the marks in both panes and the current match, not just hide the bar.
        page->closeFindBar();
        QVERIFY(!page->findBar()->isVisible());
        QVERIFY(l->findMatches().isEmpty() && page->rightPane()->findMatches().isEmpty());
        QCOMPARE(page->currentResult(), -1);
    }

    void replace()
    {
        FixtureFolder dir;
        auto page = openPage(dir.put("l.txt", "ab ab\nab"), dir.put("r.txt", "x"));
        page->leftPane()->setFocus();
        page->showFindBar(true);
        QVERIFY(page->replaceRow()->isVisible());
        page->findEdit()->setText("ab");
        page->replaceEdit()->setText("abab");
        // Typing has selected the first match already, so this moves to the second one, at
        // position 3.
        page->findNext();
        QCOMPARE(page->currentResult(), 1);
        saveScreenshot(page.get(), QStringLiteral("replace"));
        page->replaceCurrent();
        QCOMPARE(page->leftText(), QStringLiteral("ab abab\nab"));
        // The inserted abab itself holds two matches, at 3 and 5. Index 1 is the first of them, so
        // the search does not skip over the new text.
        QCOMPARE(page->currentResult(), 1);
        QVERIFY(page->isLeftModified());
        // Replace all with a text holding the search text does not loop.
        page->replaceAll();
        // Four matches stand in "ab abab" and "ab", and each becomes abab exactly once, giving
        // "abab abababab" and "abab". New text is not searched again, and the status names the 4.
        QCOMPARE(page->leftText(), QStringLiteral("abab ababab\nabab").replace("ababab", "abababab"));
        QVERIFY(page->statusLabel()->text().contains("4"));
    }

    void replaceAllPastTheLimit()
    {
        FixtureFolder dir;
        QByteArray text;
        for (int i = 0; i < 2500; ++i)
            text += "k k k k k k k k k k\n";
        auto page = openPage(dir.put("l.txt", text), dir.put("r.txt", "x"));
        page->leftPane()->setFocus();
        page->showFindBar(true);
        page->findEdit()->setText("k");
        // The text has 2500 lines of ten, 25000 matches in all, but the search lists no more than
        // 20000.
        QCOMPARE(page->findResults().size(), 20000);
        page->replaceEdit()->setText("m");
        QSignalSpy changes(page->leftPane()->document(), &QTextDocument::contentsChanged);
        page->replaceAll();
        // Replacing must reach all 25000 matches and not just the listed ones, and do so as a
        // single change of the document; one change per match would be very slow.
        QCOMPARE(changes.count(), 1);
        QVERIFY(!page->leftText().contains('k'));
        QCOMPARE(page->statusLabel()->text(), QStringLiteral("已全部替换 25000 处"));
    }

    void wordMarks_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("leftMarks");
        QTest::addColumn<int>("rightMarks");
        // The counts leave out the selected word on the first line: two more on the second line of
        // the left text, one in the right text.
        QTest::newRow("cjk word") << "变量名" << 2 << 1;
        // The character does occur in both texts, but a selection of one character is too short to
        // be marked.
        QTest::newRow("one character") << "变" << 0 << 0;
        // This text also stands on the second line, so the 0 comes from the space in it and not
        // from a lack of matches.
        QTest::newRow("with a space") << "变量名 x" << 0 << 0;
        // The same 65 characters form the last line of the left text, so here too it is the length
        // that prevents marks.
        QTest::newRow("65 characters") << QString(65, 'a') << 0 << 0;
    }
    void wordMarks()
    {
        QFETCH(QString, word);
        FixtureFolder dir;
        const QString left = word + "\n变量名 = 变量名 x\n" + QString(65, 'a');
        auto page = openPage(dir.put("l.txt", left.toUtf8()), dir.put("r.txt", "int 变量名;"));
        SyncedPlainTextEdit* l = page->leftPane();
        select(l, 0, word.size());
        QVERIFY(page->wordTimer()->isActive());
        fireTimer(page->wordTimer());
        QFETCH(int, leftMarks);
        QFETCH(int, rightMarks);
        // The selected word itself is marked as well, which makes 2 + 1 = 3 marks on the left in
        // the first row; the other rows mark nothing.
        const int own = word == "变量名" ? 1 : 0;
        QCOMPARE(l->wordMarks().size(), leftMarks + own);
        QCOMPARE(page->rightPane()->wordMarks().size(), rightMarks);
        saveScreenshot(page.get(), QStringLiteral("words"));
    }

    void fullScreen()
    {
        FixtureFolder dir;
        auto page = openPage(dir.put("l.txt", "a\nb\nc"), dir.put("r.txt", "a\nB\nc"));
        // Opened first, so that leaving full screen can be seen to bring the bar back.
        page->showFindBar(false);
        page->setFullScreenMode(true);
        QVERIFY(!page->findBar()->isVisible());
        QVERIFY(!page->pathBar()->isVisible());
        QVERIFY(!page->bottomBar()->isVisible());
        QWidget* nav = page->fullScreenNav();
        QVERIFY(nav->isVisible());
        // The floating bar must stay clear of the context panel, which remains in use in full
        // screen, and be centred to within a pixel of rounding.
        QVERIFY(nav->geometry().bottom() < page->contextPanel()->geometry().top());
        QVERIFY(std::abs(nav->geometry().center().x() - page->width() / 2) <= 1);
        saveScreenshot(page.get(), QStringLiteral("fullscreen"));
        // The hide timer hides it unless the mouse rests on it.
        QCursor::setPos(nav->mapToGlobal(nav->rect().center()));
        // With the pointer on the bar the timer must not hide it but start again, or the bar would
        // stay for good once the pointer leaves.
        QVERIFY(fireTimer(page->navHideTimer()));
        QVERIFY(nav->isVisible());
        QVERIFY(page->navHideTimer()->isActive());
        QCursor::setPos(page->mapToGlobal(QPoint(5, 5)));
        fireTimer(page->navHideTimer());
        QVERIFY(!nav->isVisible());
        // A move in the top part does nothing; one in the lowest fifth shows the bar.
        QWidget* viewport = page->leftPane()->viewport();
        const auto moveTo = [&](int pageY) {
            // The threshold is a height within the page, while the event goes to the viewport, so
            // the point is converted between them.
            const QPoint at = viewport->mapFrom(page.get(), QPoint(100, pageY));
            QMouseEvent move(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &move);
        };
        moveTo(10);
        QVERIFY(!nav->isVisible());
        // Two pixels into the lowest fifth: on a page 600 high this is 482, with the limit at 480.
        moveTo(page->height() * 4 / 5 + 2);
        QVERIFY(nav->isVisible());
        page->setFullScreenMode(false);
        QVERIFY(page->findBar()->isVisible());
        QVERIFY(!nav->isVisible());
        QVERIFY(page->pathBar()->isVisible());
        // Entering with the find bar closed leaves it closed.
        page->closeFindBar();
        page->setFullScreenMode(true);
        page->setFullScreenMode(false);
        QVERIFY(!page->findBar()->isVisible());
    }

    // F2 works from a toolbar of the window, Ctrl+F2 only inside the page; Save goes right from
    // the panel's right row.
    void shortcuts()
    {
        FixtureFolder dir;
        const QString rightPath = dir.put("r.txt", "a\nB\nc\nd");
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* toolbar = new QToolBar(&window);
        // A field outside the page but in the same window, used to tell shortcuts that work in the
        // whole window from those bound to the page.
        auto* tool = new QLineEdit(toolbar);
        toolbar->addWidget(tool);
        layout->addWidget(toolbar);
        auto* page = new TextCompareWidget(dir.put("l.txt", "a\nb\nc\nd"), rightPath, &window, 0);
        layout->addWidget(page);
        // Used as a sign that loading is done: the page emits the signal then, and the test goes
        // on after the first one.
        QSignalSpy ready(page, &TextCompareWidget::modificationChanged);
        showAndWait(&window, QSize(1000, 600));
        QTRY_VERIFY(ready.count() > 0);
        window.activateWindow();
        QTRY_VERIFY(window.isActiveWindow());
        page->leftPane()->toggleBookmark(3);
        cursorAt(page->leftPane(), 0);
        tool->setFocus();
        QTRY_VERIFY(tool->hasFocus());
        QTest::keyClick(tool, Qt::Key_F2);
        QCOMPARE(page->leftPane()->textCursor().blockNumber(), 3);
        // The same key with Ctrl must not reach the page from here, so the bookmark stays; with
        // the focus in the pane it is removed.
        QTest::keyClick(tool, Qt::Key_F2, Qt::ControlModifier);
        QVERIFY(page->leftPane()->bookmarks().contains(3));
        page->leftPane()->setFocus();
        QTRY_VERIFY(page->leftPane()->hasFocus());
        QTest::keyClick(page->leftPane(), Qt::Key_F2, Qt::ControlModifier);
        QVERIFY(!page->leftPane()->bookmarks().contains(3));

        typeAt(page->rightPane(), 0, "r");
        page->runDiff();
        page->rightPane()->setFocus();
        QTRY_VERIFY(page->rightPane()->hasFocus());
        cursorAt(page->rightPane(), 1);
        page->contextPanel()->rightRow()->setFocus();
        QTRY_VERIFY(page->contextPanel()->rightRow()->hasFocus());
        // The focus is in the panel's row and not in a pane, so the page has to work out from the
        // row which side to save. The file's bytes show that the right one was written.
        QTest::keySequence(page->contextPanel()->rightRow(), QKeySequence::Save);
        QCOMPARE(dir.bytes("r.txt"), QByteArray("ra\nB\nc\nd"));
        QVERIFY(!page->isRightModified());
    }

    // Zoom in one pane reaches the other and the panel and writes no setting; wrap and layout
    // restart the alignment timer.
    void zoomAndViewOptions()
    {
        FixtureFolder dir;
        auto page = openPage(dir.put("l.txt", "a\nb"), dir.put("r.txt", "a\nc"));
        QSettings s(QStringLiteral("Vexalo"), QStringLiteral("Vexalo"));
        // Kept as it is now, whatever it may be, so the test can show that zooming leaves the
        // stored size alone.
        const QVariant saved = s.value("text/fontSize");
        // Stopped before each step, so that a running timer afterwards can only come from that
        // step.
        page->alignTimer()->stop();
        page->leftPane()->setEditorFont(page->leftPane()->fontFamily(), 20);
        // Emitted by hand after setting the font, in the way a wheel zoom in the pane announces
        // its new size.
        emit page->leftPane()->fontSizeChanged(20);
        QCOMPARE(page->rightPane()->fontPixelSize(), 20);
        QVERIFY(page->alignTimer()->isActive());
        QCOMPARE(s.value("text/fontSize"), saved);
        page->alignTimer()->stop();
        page->setWordWrap(false);
        QVERIFY(page->alignTimer()->isActive());
        page->alignTimer()->stop();
        page->setVerticalLayout(true);
        QVERIFY(page->alignTimer()->isActive());
        QVERIFY(page->isVerticalLayout());
    }

    // The panel's row edit goes into the pane as one edit, flagged and re-diffed.
    void panelEdit()
    {
        FixtureFolder dir;
        auto page = openPage(dir.put("l.txt", "a\nb"), dir.put("r.txt", "a\nc"));
        // true means the left side and 1 the second line, so b becomes c.
        emit page->contextPanel()->lineEdited(true, 1, QStringLiteral("c"));
        QCOMPARE(page->leftText(), QStringLiteral("a\nc"));
        QVERIFY(page->isLeftModified());
        // The new diff is only scheduled here, not yet made.
        QVERIFY(page->diffTimer()->isActive());
        emit page->contextPanel()->lineEdited(true, 9, QStringLiteral("x"));
        QCOMPARE(page->leftText(), QStringLiteral("a\nc"));
    }
};

VX_GUI_TEST_MAIN(TestTextCompareEditing)
#include "tst_textcompareediting.moc"
