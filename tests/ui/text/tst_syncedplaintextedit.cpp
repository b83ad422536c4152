/*
 * Exercises one SyncedPlainTextEdit on its own: number area, Tab keys, line commands, bookmarks,
 * zoom, highlight layers, filler gaps and the signals a surrounding page listens to. Most tests
 * show a pane with a known text, send real key, wheel or mouse events or call a command, then
 * compare text, cursor, signals or grabbed pixels. Line numbers passed to the pane count from 0,
 * while the go-to-line prompt counts from 1. Undo and redo keys are expected as request signals,
 * so that the history can live outside the pane.
 */
#include "tests/ui/support/guitest.h"
#include "tests/ui/support/scriptedprompts.h"
#include "tests/ui/text/panefixture.h"
#include "ui/text/syncedplaintextedit.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QClipboard>
#include <QTextBlock>
#include <QtTest>

using namespace vexalo;
using namespace vexalo::test;

class TestSyncedPlainTextEdit : public QObject {
    Q_OBJECT
private slots:
    void numberAreaWidth_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("digits");
        // An empty text still has one block, so it needs room for one digit, the same as nine
        // lines.
        QTest::newRow("empty") << 0 << 1;
        QTest::newRow("9 lines") << 9 << 1;
        QTest::newRow("10 lines") << 10 << 2;
        QTest::newRow("100 lines") << 100 << 3;
    }
    void numberAreaWidth()
    {
        QFETCH(int, lines);
        QFETCH(int, digits);
        SyncedPlainTextEdit pane;
        showPane(pane, lines == 0 ? QString() : numberedLines(lines));
        const int nine = pane.fontMetrics().horizontalAdvance(QLatin1Char('9'));
        // Room for the digits at the width of a 9, plus 12 pixels: 100 lines take three nines and
        // 12.
        QCOMPARE(pane.lineNumberAreaWidth(), digits * nine + 12);
        // The viewport must be shifted by exactly the number area's width, or text and numbers
        // would overlap or leave a gap; hiding the numbers must take the shift back to 0.
        QCOMPARE(pane.viewport()->x() - pane.contentsRect().x(), digits * nine + 12);
        pane.setLineNumbersVisible(false);
        QCOMPARE(pane.lineNumberAreaWidth(), 0);
        QCOMPARE(pane.viewport()->x(), pane.contentsRect().x());
    }

    void emptyDocumentShowsNumberOne()
    {
        SyncedPlainTextEdit pane;
        showPane(pane, QString());
        QVERIFY(pane.firstVisibleBlock().isValid());
        QCOMPARE(pane.firstVisibleBlock().blockNumber(), 0);
        // The number area paints something other than its background where "1" stands.
        QWidget* area = pane.findChildren<QWidget*>().value(0);
        QVERIFY(area);
        // Grabs only the top left strip, as wide as the number area and 30 pixels high, where the
        // first line's number stands.
        const QImage image = pane.grab(QRect(pane.contentsRect().topLeft(), QSize(pane.lineNumberAreaWidth(), 30)))
                                 .toImage();
        bool ink = false;
        // The two rightmost columns are left out of the scan, so paint at the area's edge cannot
        // pass for the digit.
        for (int x = 0; x < image.width() - 2 && !ink; ++x)
            for (int y = 0; y < image.height() && !ink; ++y)
                ink = image.pixelColor(x, y) != lineNumberAreaColor();
        QVERIFY(ink);
    }

    void tabKeys_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");  // -1: no selection
        QTest::addColumn<bool>("shift");
        QTest::addColumn<QString>("result");
        QTest::newRow("tab inserts four spaces") << "ab" << 1 << -1 << false << "a    b";
        QTest::newRow("shift+tab without selection inserts too") << "ab" << 1 << -1 << true << "a    b";
        // Position 3 is the end of line b (a is 0, b is 2), so the selection covers two lines and
        // c stays as it is.
        QTest::newRow("tab indents each selected line") << "a\nb\nc" << 0 << 3 << false << "    a\n    b\nc";
        // Position 15 lies one character into the third line, which starts at 14. That line is
        // therefore part of the selection, but its two spaces are neither a tab nor four spaces
        // and stay.
        QTest::newRow("shift+tab outdents tab, four spaces, not two")
            << "\tfoo\n    four\n  two" << 0 << 15 << true << "foo\nfour\n  two";
    }
    void tabKeys()
    {
        QFETCH(QString, text);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, shift);
        QFETCH(QString, result);
        SyncedPlainTextEdit pane;
        showPane(pane, text);
        QTextCursor cursor(pane.document());
        cursor.setPosition(from);
        if (to >= 0)
            cursor.setPosition(to, QTextCursor::KeepAnchor);
        pane.setTextCursor(cursor);
        // Attached after the text and the selection are set, so it counts only what the key does.
        // One signal means that all selected lines change in a single edit.
        QSignalSpy changed(&pane, &QTextEdit::textChanged);
        // Qt normally reports Shift+Tab as Key_Backtab, so that is the main case; the plain Tab
        // key with Shift is tried further down.
        QTest::keyClick(&pane, shift ? Qt::Key_Backtab : Qt::Key_Tab, shift ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(pane.toPlainText(), result);
        QCOMPARE(changed.count(), 1);
        // Shift with the plain Tab key outdents as well.
        if (shift && to >= 0) {
            // The text and selection are set anew, since the first key press has already outdented
            // them.
            pane.setPlainText(text);
            QTextCursor again(pane.document());
            again.setPosition(from);
            again.setPosition(to, QTextCursor::KeepAnchor);
            pane.setTextCursor(again);
            QTest::keyClick(&pane, Qt::Key_Tab, Qt::ShiftModifier);
            QCOMPARE(pane.toPlainText(), result);
        }
    }

    void tabIndentsWrappedLinesOnce()
    {
        SyncedPlainTextEdit pane;
        // At a width of 200 pixels the 300 characters wrap over many rows. They remain one block,
        // so Tab must indent them once and not once per row.
        showPane(pane, QString(), QSize(200, 300));
        pane.setLineWrapMode(QTextEdit::WidgetWidth);
        pane.setPlainText(QString(300, QLatin1Char('x')) + QStringLiteral("\nshort"));
        QTextCursor all(pane.document());
        all.select(QTextCursor::Document);
        pane.setTextCursor(all);
        QTest::keyClick(&pane, Qt::Key_Tab);
        QCOMPARE(pane.toPlainText(), QStringLiteral("    ") + QString(300, QLatin1Char('x')) + QStringLiteral("\n    short"));
    }

    void readOnlyRefusesEdits()
    {
        SyncedPlainTextEdit pane;
        // The first line already carries a comment mark, so toggling it would remove text if the
        // read-only check were skipped.
        showPane(pane, QStringLiteral("// a\nb\nc"));
        pane.setReadOnly(true);
        QTextCursor all(pane.document());
        all.select(QTextCursor::Document);
        pane.setTextCursor(all);
        // Each edit, by key or by direct call, must do nothing; the text is compared once after
        // all of them, so any one that got through would show.
        QTest::keyClick(&pane, Qt::Key_Tab);
        pane.toggleLineComment(0);
        pane.deleteLine(1);
        pane.duplicateLine(1);
        pane.cutLine(2);
        QCOMPARE(pane.toPlainText(), QStringLiteral("// a\nb\nc"));
        // Copying a line works on a read-only pane.
        pane.copyLine(1);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("b"));
    }

    void lineOperations()
    {
        SyncedPlainTextEdit pane;
        showPane(pane, QStringLiteral("a\nb\nc"));
        // Deleting the last line empties it but keeps the line break before it, so the text ends
        // in a newline and still has three blocks.
        pane.deleteLine(2);
        QCOMPARE(pane.toPlainText(), QStringLiteral("a\nb\n"));
        pane.duplicateLine(0);
        QCOMPARE(pane.toPlainText(), QStringLiteral("a\na\nb\n"));
        // The cursor ends up behind the copy: the first a is at 0, its newline at 1, the copied a
        // at 2.
        QCOMPARE(pane.textCursor().position(), 3);
        pane.cutLine(1);
        // The clipboard gets the line without its newline, although the cut takes the newline out
        // of the text.
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("a"));
        QCOMPARE(pane.toPlainText(), QStringLiteral("a\nb\n"));
        pane.selectLine(1);
        // The selection stops before the line break, so only the line's own characters are
        // selected.
        QCOMPARE(pane.textCursor().selectedText(), QStringLiteral("b"));
        pane.toggleLineComment(0);
        QCOMPARE(pane.document()->firstBlock().text(), QStringLiteral("// a"));
    }

    void bookmarksMoveTheCursor()
    {
        SyncedPlainTextEdit pane;
        showPane(pane, numberedLines(30));
        // Without bookmarks there is no target, and the call returns -1.
        QCOMPARE(pane.nextBookmark(), -1);
        for (int line : {3, 10, 20})
            pane.toggleBookmark(line);
        pane.setTextCursor(QTextCursor(pane.document()->findBlockByNumber(12)));
        QCOMPARE(pane.nextBookmark(), 20);
        QCOMPARE(pane.textCursor().blockNumber(), 20);
        QCOMPARE(pane.textCursor().positionInBlock(), 0);
        pane.setTextCursor(QTextCursor(pane.document()->findBlockByNumber(12)));
        QCOMPARE(pane.prevBookmark(), 10);
        pane.setTextCursor(QTextCursor(pane.document()->findBlockByNumber(25)));
        // Past the last mark the search wraps: from 25 next goes to 3, and from 1 previous goes to
        // 20.
        QCOMPARE(pane.nextBookmark(), 3);
        pane.setTextCursor(QTextCursor(pane.document()->findBlockByNumber(1)));
        QCOMPARE(pane.prevBookmark(), 20);
        // Toggling a marked line takes the mark away, leaving 3 and 10.
        pane.toggleBookmark(20);
        QCOMPARE(pane.bookmarks(), (QSet<int>{3, 10}));
        pane.clearBookmarks();
        QVERIFY(pane.bookmarks().isEmpty());
    }

    void ctrlWheelZoom_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("expected");
        QTest::newRow("up") << 15 << 120 << 16;
        QTest::newRow("down") << 15 << -120 << 14;
        // The size is kept within 9 to 40 pixels; a notch beyond either end leaves it where it is.
        QTest::newRow("stays at 40") << 40 << 120 << 40;
        QTest::newRow("stays at 9") << 9 << -120 << 9;
    }
    void ctrlWheelZoom()
    {
        QFETCH(int, start);
        QFETCH(int, delta);
        QFETCH(int, expected);
        SyncedPlainTextEdit pane;
        showPane(pane, numberedLines(5));
        pane.setEditorFont(QStringLiteral("DejaVu Sans Mono"), start);
        QSignalSpy zoomed(&pane, &SyncedPlainTextEdit::fontSizeChanged);
        const QPoint at = pane.viewport()->rect().center();
        // Built by hand so that it carries the Ctrl modifier and a chosen angle delta, and sent to
        // the viewport, where a real wheel event over the text arrives.
        QWheelEvent wheel(at, pane.viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(pane.viewport(), &wheel);
        QCOMPARE(pane.fontPixelSize(), expected);
        // The signal is expected exactly once per notch, also at the limits where the size stays
        // the same. A listener must therefore cope with an unchanged value.
        QCOMPARE(zoomed.count(), 1);
        QCOMPARE(zoomed.at(0).at(0).toInt(), expected);
    }

    void editorFont()
    {
        SyncedPlainTextEdit pane;
        // A name of blanks counts as none and falls back to Consolas, and 100 is cut to 40. Below,
        // the name is trimmed and 3 is raised to 9.
        pane.setEditorFont(QStringLiteral("  "), 100);
        QCOMPARE(pane.fontFamily(), QStringLiteral("Consolas"));
        QCOMPARE(pane.fontPixelSize(), 40);
        pane.setEditorFont(QStringLiteral(" DejaVu Sans Mono "), 3);
        QCOMPARE(pane.fontFamily(), QStringLiteral("DejaVu Sans Mono"));
        QCOMPARE(pane.fontPixelSize(), 9);
        QCOMPARE(pane.font().pixelSize(), 9);
    }

    // Every layer on one line: the later one paints over the earlier ones.
    void extraSelectionOrder()
    {
        SyncedPlainTextEdit pane;
        showPane(pane, QStringLiteral("alpha beta gamma\nsecond\nthird"));
        pane.setTextCursor(QTextCursor(pane.document()->findBlockByNumber(2)));
        pane.setLineColors({{0, QColor(Qt::red)}});
        QTextEdit::ExtraSelection inl;
        inl.cursor = QTextCursor(pane.document());
        inl.cursor.setPosition(0);
        inl.cursor.setPosition(2, QTextCursor::KeepAnchor);
        inl.format.setBackground(QColor(Qt::blue));
        pane.setInlineSelections({inl});
        // The marks cover beta (6 to 10) and gamma (11 to 16). The find match from 11 to 13 lies
        // inside gamma, so only the mark on beta remains.
        pane.setWordMarks({{6, 10}, {11, 16}});
        pane.setFindMatches({{11, 13}}, 0);
        pane.setPartnerCursorLine(0);
        const QList<QTextEdit::ExtraSelection> s = pane.extraSelections();
        QCOMPARE(s.size(), 6);  // colour, partner band, cursor band, middle, one word mark, find match
        QCOMPARE(s[0].format.background().color(), QColor(Qt::red));
        QCOMPARE(s[1].format.background().color(), markedLineColor());
        QCOMPARE(s[1].cursor.blockNumber(), 0);
        QCOMPARE(s[2].format.background().color(), currentLineColor());
        QCOMPARE(s[2].cursor.blockNumber(), 2);
        QCOMPARE(s[3].format.background().color(), QColor(Qt::blue));
        QCOMPARE(s[4].format.background().color(), wordOccurrenceColor());
        QCOMPARE(s[4].cursor.selectionStart(), 6);  // the mark over the find match is left out
        QCOMPARE(s[5].format.background().color(), currentFindMatchColor());
        QVERIFY(s[0].format.property(QTextFormat::FullWidthSelection).toBool());
        // The hover band on the partner cursor line or the cursor line is not added.
        pane.setPartnerHoverLine(0);
        QCOMPARE(pane.extraSelections().size(), 6);
        pane.setPartnerHoverLine(1);
        QCOMPARE(pane.extraSelections().size(), 7);
        // The hover band comes right after the line colour and under the partner and cursor bands,
        // which move one place up in the list.
        QCOMPARE(pane.extraSelections()[1].format.background().color(), hoverLineColor());
    }

    // Only lines near the view get selections, however many lines are coloured.
    void selectionsFollowTheViewport()
    {
        SyncedPlainTextEdit pane;
        showPane(pane, numberedLines(20000));
        QMap<int, QColor> colors;
        // Colours every second line, 10000 in all; a selection for each would go far beyond the
        // limit of 200 checked below.
        for (int i = 0; i < 20000; i += 2)
            colors.insert(i, QColor(Qt::yellow));
        pane.setLineColors(colors);
        const int shown = pane.extraSelections().size();
        QVERIFY2(shown < 200, qPrintable(QString::number(shown)));
        pane.setTextCursor(QTextCursor(pane.document()->findBlockByNumber(15000)));
        pane.centerCursor();
        // Retried, because the selections may follow the scroll only once events have been
        // processed.
        QTRY_VERIFY(pane.extraSelections().size() < 200);
        bool nearCursor = false;
        for (const auto& s : pane.extraSelections())
            nearCursor = nearCursor || std::abs(s.cursor.blockNumber() - 15000) < 5;
        QVERIFY(nearCursor);
        // The colour band of a far line shows once it is scrolled into view (the cursor line has its own).
        QCOMPARE(colorOnLine(pane, 15002), QColor(Qt::yellow));
        QVERIFY(colorOnLine(pane, 15001) != QColor(Qt::yellow));
    }

    void fillersAndFramesPaint()
    {
        SyncedPlainTextEdit pane;
        showPane(pane, numberedLines(10));
        pane.setAlignmentFillers({{1, 40}});
        const QImage image = pane.viewport()->grab().toImage();
        // blockBottom counts from the pane, the grabbed image from the viewport, so the viewport's
        // offset is taken off.
        const int gapTop = pane.blockBottom(1) - pane.viewport()->y();
        // Inside the gap: the filler colour or its hatch lines, nothing of the text background.
        bool filler = false, hatch = false;
        // Looks along one row in the middle of the gap, 20 of 40 pixels down. Sixty pixels are
        // scanned because a single one could be either fill or hatch line.
        for (int x = 0; x < 60; ++x) {
            const QColor c = image.pixelColor(x, gapTop + 20);
            filler = filler || c.rgb() == alignmentFillerColor().rgb();
            hatch = hatch || c.rgb() == alignmentFillerLineColor().rgb();
        }
        QVERIFY(filler);
        QVERIFY(hatch);
    }

    void goToLineAsks()
    {
        SyncedPlainTextEdit pane;
        showPane(pane, numberedLines(50));
        pane.setTextCursor(QTextCursor(pane.document()->findBlockByNumber(4)));
        {
            // Answers stand ready before goToLine() is called, as the call asks at once. The block
            // limits the script to this one prompt.
            ScriptedPrompts prompts;
            prompts.answerInteger(QStringLiteral("跳转到行"), QStringLiteral("行号 (1 - 50):"), 40);
            pane.goToLine();
            QCOMPARE(prompts.records().size(), 1);
            QCOMPARE(prompts.records().at(0).kind, PromptKind::Integer);
        }
        // The prompt counts lines from 1, so the answer 40 is block 39.
        QCOMPARE(pane.textCursor().blockNumber(), 39);
        QCOMPARE(pane.textCursor().positionInBlock(), 0);
        {
            ScriptedPrompts prompts;
            prompts.cancel(QStringLiteral("跳转到行"));
            pane.goToLine();
        }
        // A cancelled prompt leaves the cursor where the last jump put it.
        QCOMPARE(pane.textCursor().blockNumber(), 39);
    }

    void hoverAndUndoSignals()
    {
        SyncedPlainTextEdit pane;
        showPane(pane, numberedLines(10));
        QSignalSpy hover(&pane, &SyncedPlainTextEdit::hoverLineChanged);
        const int y = pane.blockTop(3) - pane.viewport()->y() + 3;
        QTest::mouseMove(pane.viewport(), QPoint(50, y));
        QTRY_COMPARE(pane.hoverLine(), 3);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(pane.viewport(), &leave);
        QCOMPARE(pane.hoverLine(), -1);
        QVERIFY(hover.count() >= 2);
        QCOMPARE(hover.last().at(0).toInt(), -1);

        QSignalSpy undo(&pane, &SyncedPlainTextEdit::undoRequested);
        QSignalSpy redo(&pane, &SyncedPlainTextEdit::redoRequested);
        // Each key must give exactly one request, and the text must stay as it was loaded.
        QTest::keyClick(&pane, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(&pane, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(undo.count(), 1);
        QCOMPARE(redo.count(), 1);
        QCOMPARE(pane.toPlainText(), numberedLines(10));
    }
};

VX_GUI_TEST_MAIN(TestSyncedPlainTextEdit)
#include "tst_syncedplaintextedit.moc"
