/*
 * Checks the plain functions behind the text panes: finding the runs of a diff by line, placing
 * copy buttons and mini map bars, spacing ruler ticks, stepping through bookmarks and editing
 * lines. The gutter tests need no widget, because FixedPane answers the PaneGeometry calls with
 * simple arithmetic. A run goes through gutterBand to a band and then through copyButtonRect to a
 * button, and the expected pixels can be worked out by hand. The editing tests change a
 * QTextDocument and compare its text afterwards. A slot ending in _data fills the rows for the
 * slot of the same name without that ending, which runs once per row.
 */
#include "tests/ui/support/guitest.h"
#include "tests/ui/text/panefixture.h"
#include "ui/text/guttergeometry.h"
#include "ui/text/hunkindex.h"
#include "ui/text/lineedits.h"
#include "ui/text/minimapgeometry.h"
#include "ui/text/panegeometry.h"
#include "ui/text/rulerticks.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

using namespace vexalo;
using namespace vexalo::test;

namespace {

// A pane whose lines all have the same height, scrolled by `scroll` pixels.
class FixedPane : public PaneGeometry {
public:
    FixedPane(int count, int lineHeight, int scroll = 0) : m_count(count), m_height(lineHeight), m_scroll(scroll) {}
    int blockCount() const override { return m_count; }
    int blockTop(int line) const override { return line < 0 || line >= m_count ? -1 : line * m_height - m_scroll; }
    int blockBottom(int line) const override
    {
        return line < 0 || line >= m_count ? -1 : (line + 1) * m_height - m_scroll;
    }
    // The division needs a line height above 0. With 20 px lines and a scroll of 45 it gives 45 /
    // 20 = 2, the line cut by the top edge. A scroll past the text is held at the last line.
    int lineAtViewportTop() const override { return std::min(m_scroll / m_height, m_count - 1); }

private:
    int m_count;
    int m_height;
    int m_scroll;
};


// toPlainText() joins the blocks with '\n', so an empty last block shows up as a trailing line
// break in the expected strings.
QString textOf(QTextDocument& doc)
{
    return doc.toPlainText();
}

} // namespace

// The class has no fields. Each slot builds its own panes, runs or documents, so no slot depends
// on another having run before it.
class TestTextPaneHelpers : public QObject {
    Q_OBJECT
private slots:
    void hunkIndex()
    {
        // equal 0-10 | change L10-12 R10-15 | equal L12-20 R15-23 | insertion L20 R23-25 | equal
        const QVector<DiffHunk> hunks = {makeRun(0, 10, 0, 10, false), makeRun(10, 12, 10, 15), makeRun(12, 20, 15, 23, false),
                                         makeRun(20, 20, 23, 25), makeRun(20, 30, 25, 35, false)};
        // The index is given the address of the vector, so the vector is declared first and
        // outlives it.
        const HunkIndex index(&hunks);
        QCOMPARE(index.runAt(HunkIndex::Side::Left, 0), 0);
        QCOMPARE(index.runAt(HunkIndex::Side::Left, 11), 1);
        QCOMPARE(index.runAt(HunkIndex::Side::Right, 14), 1);
        QCOMPARE(index.runAt(HunkIndex::Side::Right, 15), 2);
        QCOMPARE(index.runAt(HunkIndex::Side::Left, 20), 4);  // the empty insertion holds no left line
        QCOMPARE(index.runAt(HunkIndex::Side::Right, 24), 3);
        // The left side ends at 30, so 30 is one past its last line. It gives -1, just like a
        // negative line.
        QCOMPARE(index.runAt(HunkIndex::Side::Left, 30), -1);
        QCOMPARE(index.runAt(HunkIndex::Side::Left, -1), -1);
        QCOMPARE(index.window(11, 13), qMakePair(1, 3));
        QCOMPARE(index.window(0, 0), qMakePair(0, 1));
        QCOMPARE(index.window(22, 23), qMakePair(2, 5));
        // Lines past the end give an empty range placed after the last run, and an index without
        // runs gives (0, 0). A loop from first to end does nothing in both cases.
        QCOMPARE(index.window(40, 50), qMakePair(5, 5));
        QCOMPARE(HunkIndex().window(0, 10), qMakePair(0, 0));
    }

    void buttonSide_data()
    {
        QTest::addColumn<int>("lineHeight");
        QTest::addColumn<int>("side");
        // The side does not simply equal the line height: 30 px lines get a smaller button, 10 px
        // lines a larger one, and a height of 0 falls back to 20.
        QTest::newRow("30 px lines") << 30 << 24;
        QTest::newRow("10 px lines") << 10 << 14;
        QTest::newRow("20 px lines") << 20 << 20;
        QTest::newRow("no height") << 0 << 20;
    }
    void buttonSide()
    {
        QFETCH(int, lineHeight);
        QFETCH(int, side);
        QCOMPARE(copyButtonSide(lineHeight), side);
        // FixedPane divides by the line height, so the row with height 0 checks copyButtonSide
        // alone.
        if (lineHeight > 0) {
            const FixedPane pane(100, lineHeight);
            const GutterBand band = gutterBand(makeRun(2, 4, 2, 4), 0, pane, pane);
            const QRect button = copyButtonRect(band, pane, 44, 1000);
            QCOMPARE(button.size(), QSize(side, side));
            QCOMPARE(button.left(), (44 - side) / 2);
            // The button is centred on the first line of the run, even when it is taller than the
            // line. With 10 px lines and a side of 14 the top is 20 + 5 - 7 = 18, which is 2 px
            // above the line.
            QCOMPARE(button.top(), 2 * lineHeight + lineHeight / 2 - side / 2);
        }
    }

    void bandsOfInsertionAndDeletion()
    {
        const FixedPane left(50, 20);
        const FixedPane right(50, 10);
        // Pure insertion: both gutters follow the right lines.
        const DiffHunk insertion = makeRun(5, 5, 7, 9);
        for (int side : {0, 1}) {
            const GutterBand b = gutterBand(insertion, side, left, right);
            QVERIFY(!b.usesLeft);
            QCOMPARE(b.top, 70);
            QCOMPARE(b.bottom, 90);
        }
        // Pure deletion: both follow the left lines.
        const DiffHunk deletion = makeRun(3, 6, 4, 4);
        for (int side : {0, 1}) {
            const GutterBand b = gutterBand(deletion, side, left, right);
            QVERIFY(b.usesLeft);
            QCOMPARE(b.top, 60);
            QCOMPARE(b.bottom, 120);
        }
        // A change: each side its own lines; the other side's empty range sits at its clamped start.
        const GutterBand l = gutterBand(makeRun(2, 3, 8, 9), 0, left, right);
        const GutterBand r = gutterBand(makeRun(2, 3, 8, 9), 1, left, right);
        QVERIFY(l.usesLeft && !r.usesLeft);
        QCOMPARE(l.top, 40);
        QCOMPARE(r.top, 80);
        const GutterBand pastEnd = gutterBand(makeRun(60, 60, 0, 1), 1, left, right);
        QCOMPARE(pastEnd.top, 0);
    }

    void buttonOfRunAboveTheView_data()
    {
        QTest::addColumn<int>("scroll");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("buttonTop");  // -1: no button
        // 20 px lines; a scroll of 45 px shows line 2 from -5, line 3 from 15.
        QTest::newRow("first qualifying line") << 45 << 0 << 10 << 15;
        QTest::newRow("run ends on the cut line") << 45 << 0 << 3 << -1;
        QTest::newRow("run entirely above") << 100 << 0 << 4 << -1;
        QTest::newRow("third visible line is the last chance") << 45 << 0 << 5 << 15;
        QTest::newRow("exactly at the top") << 40 << 0 << 5 << 0;
    }
    void buttonOfRunAboveTheView()
    {
        QFETCH(int, scroll);
        QFETCH(int, first);
        QFETCH(int, end);
        QFETCH(int, buttonTop);
        const FixedPane pane(100, 20, scroll);
        const GutterBand band = gutterBand(makeRun(first, end, first, end), 0, pane, pane);
        const QRect button = copyButtonRect(band, pane, 44, 400);
        if (buttonTop < 0) {
            QVERIFY2(button.isEmpty(), qPrintable(QString::number(button.top())));
        } else {
            QVERIFY(!button.isEmpty());
            // For 20 px lines half the line and half the button are both 10, so the top of the
            // button equals the top of its line.
            QCOMPARE(button.top(), buttonTop + 10 - 10);
        }
    }

    void buttonBelowTheBottom()
    {
        const FixedPane pane(100, 20);
        // Line 10 ends at 220 > gutter height 210: no button.
        const QRect button = copyButtonRect(gutterBand(makeRun(10, 12, 10, 12), 0, pane, pane), pane, 44, 210);
        QVERIFY(button.isEmpty());
        QVERIFY(!copyButtonRect(gutterBand(makeRun(9, 12, 9, 12), 0, pane, pane), pane, 44, 210).isEmpty());
    }

    void miniMapHues_data()
    {
        QTest::addColumn<int>("hue");
        QTest::addColumn<int>("kind");
        const int removed = int(MiniMapHue::Removed), own = int(MiniMapHue::Own), added = int(MiniMapHue::Added),
                  ignorable = int(MiniMapHue::Ignorable);
        // The rows stand on both sides of each boundary, such as 29 and 30 or 330 and 331. Red
        // wraps around the colour circle, so Removed appears at both ends of the hue range.
        for (auto row : {qMakePair(0, removed), qMakePair(29, removed), qMakePair(30, own), qMakePair(69, own),
                         qMakePair(70, added), qMakePair(169, added), qMakePair(170, ignorable),
                         qMakePair(219, ignorable), qMakePair(220, own), qMakePair(330, own), qMakePair(331, removed),
                         qMakePair(-1, removed)})
            QTest::addRow("hue %d", row.first) << row.first << row.second;
    }
    void miniMapHues()
    {
        QFETCH(int, hue);
        QFETCH(int, kind);
        // Grey has no hue, and QColor reports -1 for it. That row therefore uses a real grey and
        // expects Removed. Saturation and value are fixed for the others, so that the hue alone
        // decides.
        const QColor color = hue < 0 ? QColor(128, 128, 128) : QColor::fromHsv(hue, 200, 200);
        QCOMPARE(int(miniMapHue(color)), kind);
        if (kind == int(MiniMapHue::Own))
            QCOMPARE(miniMapBarColor(color), color);
    }

    void miniMapGeometry()
    {
        // Top and height are scaled by 0.5, from 100 and 20 to 50 and 10, and the bar keeps 2 px
        // free on each side of the 44 px width.
        QCOMPARE(miniMapBar(100, 20, 0.5, 44), QRect(2, 50, 40, 10));
        // The scaled height would be 0.25 px; a bar keeps at least 1 px so that it stays visible.
        QCOMPARE(miniMapBar(100, 0.5, 0.5, 44).height(), 1);
        QCOMPARE(miniMapSilhouetteWidth(0, 44), 6);
        QCOMPARE(miniMapSilhouetteWidth(10, 44), 22);
        QCOMPARE(miniMapSilhouetteWidth(100, 44), 38);
        // A click at the bottom goes to the last document pixel, also for a short document.
        QCOMPARE(miniMapDocumentY(399, 400, 1000, 1000), 999.0);
        QCOMPARE(miniMapDocumentY(399, 400, 600, 300), 299.0);
        QCOMPARE(miniMapDocumentY(133, 400, 1200, 1200), 400.0);
        // A position above the map, as when dragging out of it, is held at 0.
        QCOMPARE(miniMapDocumentY(-5, 400, 600, 300), 0.0);
        QCOMPARE(miniMapUniformLine(399, 400, 5000), 4999);
        QCOMPARE(miniMapUniformLine(0, 400, 5000), 0);
        QCOMPARE(miniMapUniformLine(133, 400, 5001), 1667);
    }

    void rulerTickRows()
    {
        // The arguments are a width of 300, an origin at 80, a scroll of 0 and columns 8 px wide.
        // Columns count from 1, so index 9 holds column 10, at 80 + 9 * 8 = 152.
        const QVector<RulerTick> ticks = rulerTicks(300, 80, 0, 8);
        QVERIFY(!ticks.isEmpty());
        QCOMPARE(ticks.first().column, 1);
        QCOMPARE(ticks.first().x, 80);
        QCOMPARE(ticks.at(9).column, 10);
        QCOMPARE(ticks.at(9).kind, RulerTick::Kind::Ten);
        QCOMPARE(ticks.at(4).kind, RulerTick::Kind::Five);
        QCOMPARE(ticks.at(0).kind, RulerTick::Kind::Minor);
        for (const RulerTick& t : ticks)
            QVERIFY(t.x <= 298);
        // Scrolled by three columns: the first tick is column 4, at the origin.
        const QVector<RulerTick> scrolled = rulerTicks(300, 80, 24, 8);
        QCOMPARE(scrolled.first().column, 4);
        QCOMPARE(scrolled.first().x, 80);
        // Narrow columns have no minor ticks; no room, no ticks.
        for (const RulerTick& t : rulerTicks(300, 80, 0, 4))
            QVERIFY(t.kind != RulerTick::Kind::Minor);
        QVERIFY(rulerTicks(90, 80, 0, 8).isEmpty());
    }

    void bookmarkSteps_data()
    {
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("next");
        QTest::addColumn<int>("previous");
        // The columns are cursor line, expected next and expected previous, for bookmarks on 3, 10
        // and 20. Past the last bookmark the search starts again at 3, and before the first one it
        // goes back to 20.
        QTest::newRow("from 12") << 12 << 20 << 10;
        QTest::newRow("from 25 wraps") << 25 << 3 << 20;
        QTest::newRow("from 1 wraps") << 1 << 3 << 20;
        QTest::newRow("on a bookmark") << 10 << 20 << 3;
    }
    void bookmarkSteps()
    {
        QFETCH(int, cursor);
        QFETCH(int, next);
        QFETCH(int, previous);
        const QSet<int> marks{3, 10, 20};
        QCOMPARE(nextBookmarkFrom(marks, cursor), next);
        QCOMPARE(previousBookmarkFrom(marks, cursor), previous);
        // Without bookmarks there is nothing to wrap to, and -1 tells so.
        QCOMPARE(nextBookmarkFrom({}, cursor), -1);
    }

    void indentAndOutdent()
    {
        QTextDocument doc(QStringLiteral("\tfoo\n    four\n  two\nlast"));
        int changes = 0;
        // Counts the change signals, to check that editing several lines reaches listeners as one
        // change.
        connect(&doc, &QTextDocument::contentsChanged, this, [&] { ++changes; });
        QTextCursor selection(&doc);
        selection.setPosition(1);
        selection.setPosition(doc.findBlockByNumber(2).position() + 1, QTextCursor::KeepAnchor);
        outdentLines(selection);
        // One leading tab or four leading spaces are removed. The two spaces before "two" are less
        // than a full step and stay.
        QCOMPARE(textOf(doc), QStringLiteral("foo\nfour\n  two\nlast"));
        QCOMPARE(changes, 1);
        changes = 0;
        QTextCursor all(&doc);
        all.select(QTextCursor::Document);
        indentLines(all);
        QCOMPARE(textOf(doc), QStringLiteral("    foo\n    four\n      two\n    last"));
        QCOMPARE(changes, 1);
    }

    void toggleComment_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("position");
        // The last column is the returned position counted from the start of the line: the place
        // after the indent where the marker was removed or inserted.
        QTest::newRow("uncomment slashes") << "    // x" << "    x" << 4;
        QTest::newRow("comment plain") << "x" << "// x" << 0;
        QTest::newRow("uncomment REM") << "\tREM y" << "\ty" << 1;
        QTest::newRow("hash without space") << "#z" << "z" << 0;
        // Just the opening marker and the space after it go; the closing one stays in the text.
        QTest::newRow("block comment start") << "/* a */" << "a */" << 0;
        QTest::newRow("indent kept") << "  \tcode" << "  \t// code" << 3;
        QTest::newRow("dashes") << "-- sql" << "sql" << 0;
        QTest::newRow("semicolon") << "; ini" << "ini" << 0;
        QTest::newRow("rem is case-sensitive") << "rem x" << "// rem x" << 0;
    }
    void toggleComment()
    {
        QFETCH(QString, line);
        QFETCH(QString, result);
        QFETCH(int, position);
        // The line under test is the second one, so the returned position must include the 6
        // characters of "first\n". For the REM row it is 6 + 1 = 7.
        QTextDocument doc(QStringLiteral("first\n") + line);
        const int at = vexalo::toggleLineComment(&doc, 1);
        QCOMPARE(doc.findBlockByNumber(1).text(), result);
        QCOMPARE(at, doc.findBlockByNumber(1).position() + position);
        QCOMPARE(vexalo::toggleLineComment(&doc, 5), -1);
    }

    void deleteAndDuplicate()
    {
        QTextDocument doc(QStringLiteral("a\nb\nc"));
        vexalo::deleteLine(&doc, 2);
        QCOMPARE(textOf(doc), QStringLiteral("a\nb\n"));
        vexalo::deleteLine(&doc, 0);
        QCOMPARE(textOf(doc), QStringLiteral("b\n"));
        QCOMPARE(vexalo::deleteLine(&doc, 7), -1);
        const int at = duplicateLineDown(&doc, 0);
        QCOMPARE(textOf(doc), QStringLiteral("b\nb\n"));
        // In "b\nb\n" the second line starts at 2, so 3 is the end of its text.
        QCOMPARE(at, 3);
    }
};

VX_GUI_TEST_MAIN(TestTextPaneHelpers)
#include "tst_textpanehelpers.moc"
