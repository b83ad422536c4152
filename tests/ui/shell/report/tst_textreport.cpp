/*
 * Checks the HTML report of a text comparison, from its smallest pieces up to whole pages. The
 * first tests take ranges cut to lines, marked text and single rows, and compare them as exact
 * values or HTML. The later ones build whole reports, first from hand-made input and then from an
 * open comparison page, whose state textReportInput reads. Most whole reports are written to a
 * temporary folder and read back by checkedStructure as a JSON object, from which sideOf takes the
 * cells of one side. That object is checked for being empty before its values are used, so a
 * failed write or read shows up there.
 */
#include "ui/shell/report/reportfile.h"
#include "ui/shell/report/reportpages.h"
#include "ui/shell/report/reporttext.h"
#include "ui/shell/report/textreport.h"
#include "ui/text/syncedplaintextedit.h"
#include "ui/text/textcomparewidget.h"

#include "tests/ui/shell/report/reportfixture.h"
#include "tests/ui/shell/report/reportoracle.h"
#include "tests/ui/text/textpagefixture.h"
#include "tests/ui/support/guitest.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

#include <memory>

using namespace vexalo;
using namespace vexalo::test;

// QVariant must know this type before it can be a column of a test table. The macro has to stand
// at global scope and ahead of the first use.
Q_DECLARE_METATYPE(QVector<ReportRange>)

namespace {

// Positions count UTF-16 units from the start of the document, and a line break counts as one. The
// cursor ends at `to`.
void select(SyncedPlainTextEdit* pane, int from, int to)
{
    QTextCursor c(pane->document());
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    // The cursor above is a separate object, so the pane's selection changes only when it is set
    // here.
    pane->setTextCursor(c);
}

// Returns an empty path when the write fails. The file name is fixed, so a second report in the
// same folder replaces the first.
QString writeReport(const QTemporaryDir& dir, const QString& html)
{
    const QString path = dir.filePath(QStringLiteral("text.html"));
    return writeReportFile(path, html) ? path : QString();
}

// Sets path and lines only; a test that needs a line colour or the cursor line sets it on the
// result.
TextReportPane pane(const QString& path, const QStringList& lines)
{
    TextReportPane p;
    p.path = path;
    p.lines = lines;
    return p;
}

// "class:text" of each mark span of one side of the report's rows, and the texts of that side.
struct Side {
    // A flat list over all rows, with no entry for unmarked text, so its index is not a row. The
    // three lists below have one entry per row.
    QStringList marks;
    QStringList texts;
    QStringList styles;
    QStringList numbers;
};
// Side 0 is the left cell of a row and 1 the right one.
Side sideOf(const QJsonObject& s, int side)
{
    Side out;
    for (const QJsonValue& row : s.value("cells").toArray()) {
        const QJsonValue cell = row.toArray().at(side);
        // A gap still adds one entry to each per-row list; without it the rows after a gap would
        // no longer line up with the other side.
        if (cell.isNull()) {
            out.texts << QStringLiteral("<gap>");
            out.styles << QString();
            out.numbers << QString();
            continue;
        }
        const QJsonObject c = cell.toObject();
        out.texts << c.value("text").toString();
        out.styles << c.value("style").toString();
        out.numbers << c.value("no").toString();
        for (const QJsonValue& m : c.value("marks").toArray())
            out.marks << m.toArray().at(0).toString() + ':' + m.toArray().at(1).toString();
    }
    return out;
}

} // namespace

// QTest calls init() before each test function and for each data row, so no test depends on the
// language another one left behind.
class TestTextReport : public QObject {
    Q_OBJECT

private slots:
    // The report's texts are the Chinese ones here.
    void init() { applyTestLanguage(QStringLiteral("zh_CN")); }

    void byLine_data()
    {
        QTest::addColumn<QVector<ReportRange>>("ranges");
        QTest::addColumn<QStringList>("expected");  // "line:start-end"
        // Lines "ab", "", "cde" start at 0, 3 and 4; the document is 7 long.
        QTest::newRow("inside a line") << QVector<ReportRange>{{0, 1}} << QStringList{"0:0-1"};
        QTest::newRow("past the line end") << QVector<ReportRange>{{1, 5}} << QStringList{"0:1-5"};
        // Position 3 is the start of the empty line, not the end of the line before, so even a
        // range of no length finds its line.
        QTest::newRow("empty line") << QVector<ReportRange>{{3, 3}} << QStringList{"1:0-0"};
        QTest::newRow("last line") << QVector<ReportRange>{{4, 7}} << QStringList{"2:0-3"};
        QTest::newRow("start past the end clamped") << QVector<ReportRange>{{9, 10}} << QStringList{"2:3-6"};
        QTest::newRow("negative start clamped") << QVector<ReportRange>{{-2, 1}} << QStringList{"0:0-1"};
        // Ranges come back grouped by line, and those of one line keep their given order.
        QTest::newRow("two on one line, one on another")
            << QVector<ReportRange>{{0, 1}, {4, 5}, {1, 2}} << QStringList{"0:0-1", "0:1-2", "2:0-1"};
    }
    void byLine()
    {
        QFETCH(QVector<ReportRange>, ranges);
        QFETCH(QStringList, expected);
        const QStringList lines{"ab", "", "cde"};
        const QVector<int> starts = reportLineStarts(lines);
        // Each start is the one before plus the line's length plus one for the line feed: 0 + 2 +
        // 1 = 3, then 3 + 0 + 1 = 4.
        QCOMPARE(starts, (QVector<int>{0, 3, 4}));
        const LineRanges got = rangesByLine(ranges, starts, 7);
        QStringList flat;
        for (int line = 0; line < 3; ++line) {
            for (const ReportRange& r : got.value(line))
                flat << QStringLiteral("%1:%2-%3").arg(line).arg(r.first).arg(r.second);
        }
        QCOMPARE(flat, expected);
    }

    void marked_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("changeStart");
        QTest::addColumn<int>("changeEnd");
        QTest::addColumn<QVector<ReportRange>>("words");
        QTest::addColumn<QVector<ReportRange>>("finds");
        QTest::addColumn<QVector<ReportRange>>("current");
        QTest::addColumn<bool>("spaces");
        QTest::addColumn<bool>("tabs");
        QTest::addColumn<QString>("html");
        using R = QVector<ReportRange>;
        // An empty line gives just the placeholder, even with a change range and a find hit
        // reaching over it.
        QTest::newRow("empty line") << "" << 0 << 3 << R{} << R{{0, 2}} << R{} << true << true << "&nbsp;";
        QTest::newRow("plain, escaped") << "a<b>&\"c\"" << 0 << 0 << R{} << R{} << R{} << false << false
                                        << "a&lt;b&gt;&amp;&quot;c&quot;";
        // Ranges include their start and exclude their end: 2 to 4 covers "c" and "d".
        QTest::newRow("change range") << "abcdef" << 2 << 4 << R{} << R{} << R{} << false << false
                                      << "ab<span class=\"cd-l\">cd</span>ef";
        // The current hit beats other hits, those beat word marks, and those beat the change
        // range. Spans are not nested: each character gets the class of its highest mark, and
        // neighbours of the same class share one span.
        QTest::newRow("higher marks win") << "abcdefgh" << 0 << 8 << R{{1, 7}} << R{{2, 6}} << R{{3, 4}} << false << false
                                          << "<span class=\"cd-l\">a</span><span class=\"wl\">b</span><span class=\"sm\">c</span>"
                                             "<span class=\"sc\">d</span><span class=\"sm\">ef</span><span class=\"wl\">g</span>"
                                             "<span class=\"cd-l\">h</span>";
        // The word range 2 to 40 is cut to 2 to 3, and the hit from -3 to 1 is cut to 0 to 1.
        QTest::newRow("ranges clipped to the line") << "abc" << 0 << 0 << R{{2, 40}} << R{{-3, 1}} << R{} << false << false
                                                    << "<span class=\"sm\">a</span>b<span class=\"wl\">c</span>";
        QTest::newRow("touching hits stay one run") << "aaaa" << 0 << 0 << R{} << R{{0, 2}, {2, 4}} << R{} << false << false
                                                    << "<span class=\"sm\">aaaa</span>";
        // A tab or space is replaced by one visible sign after the marks are placed by source
        // position, so the hit at 2 to 3 still falls on the space.
        QTest::newRow("spaces and tabs shown") << "\ta b<" << 0 << 0 << R{} << R{{2, 3}} << R{} << true << true
                                               << "→a<span class=\"sm\">·</span>b&lt;";
        QTest::newRow("only spaces shown") << "\ta b" << 0 << 0 << R{} << R{} << R{} << true << false << "\ta·b";
        // The literal is split because "\x01b" would be read as a single escape. The sign shown is
        // U+2400 plus the character's code.
        QTest::newRow("control character pictured") << "a\x01" "b" << 0 << 0 << R{} << R{} << R{} << false << false
                                                     << "a\u2401b";
        // The emoji takes two UTF-16 units, at 1 and 2, so the change range has to end at 3.
        QTest::newRow("surrogate pair kept whole") << "x😀y" << 1 << 3 << R{} << R{} << R{} << false << false
                                                   << "x<span class=\"cd-l\">😀</span>y";
    }
    void marked()
    {
        QFETCH(QString, line);
        QFETCH(int, changeStart);
        QFETCH(int, changeEnd);
        QFETCH(QVector<ReportRange>, words);
        QFETCH(QVector<ReportRange>, finds);
        QFETCH(QVector<ReportRange>, current);
        QFETCH(bool, spaces);
        QFETCH(bool, tabs);
        QFETCH(QString, html);
        LineMarks marks;
        marks.changeStart = changeStart;
        marks.changeEnd = changeEnd;
        marks.changeClass = QLatin1String("cd-l");
        // The marks hold pointers to the three lists, which therefore have to live until the call
        // below is done.
        marks.words = &words;
        marks.finds = &finds;
        marks.current = &current;
        marks.showSpaces = spaces;
        marks.showTabs = tabs;
        QCOMPARE(markedTextHtml(line, marks), html);
    }

    void rowsAndCells()
    {
        TextReportPane l = pane("l", {"int value = 1;", "same"});
        TextReportPane r = pane("r", {"int value = 22;", "same"});
        l.lineColors.insert(0, QColor(255, 0, 0, 128));
        // Counted from 0, so the band shows on the row numbered 2.
        l.cursorLine = 1;
        // The flag tells the sides apart; it decides between the cd-l and cd-r classes in the rows
        // below.
        const TextReportSide left = textReportSide(l, true);
        const TextReportSide right = textReportSide(r, false);
        // The changed part is what remains between the common start "int value = " and the common
        // end ";": "1" on the left and "22" on the right.
        QCOMPARE(textReportRowHtml(left, right, 0, 0, false, false),
                 QStringLiteral("<div class=\"ln\"><div class=\"cell\" style=\"background-color:#ff7f7f;\"><span class=\"no\">1</span>"
                                "<span class=\"tx\">int value = <span class=\"cd-l\">1</span>;</span></div>"
                                "<div class=\"cell\" style=\"\"><span class=\"no\">1</span>"
                                "<span class=\"tx\">int value = <span class=\"cd-r\">22</span>;</span></div></div>"));
        // An index of -1 means the line has no partner. The other side becomes a gap cell, and the
        // line gets no character marks.
        QCOMPARE(textReportRowHtml(left, right, 1, -1, false, false),
                 QStringLiteral("<div class=\"ln\"><div class=\"cell\" style=\"background-image:linear-gradient(rgba(30,120,210,.18),"
                                "rgba(30,120,210,.18));\"><span class=\"no\">2</span><span class=\"tx\">same</span></div>"
                                "<div class=\"cell gap\"></div></div>"));
        // An inserted character: the left change range is empty and not marked.
        TextReportPane l2 = pane("l", {"abc"});
        TextReportPane r2 = pane("r", {"abxc"});
        // The common start "ab" and the common end "c" use up all three characters of the left
        // line, while position 2 to 3 remains on the right.
        QCOMPARE(textReportRowHtml(textReportSide(l2, true), textReportSide(r2, false), 0, 0, false, false),
                 QStringLiteral("<div class=\"ln\"><div class=\"cell\" style=\"\"><span class=\"no\">1</span><span class=\"tx\">abc</span></div>"
                                "<div class=\"cell\" style=\"\"><span class=\"no\">1</span><span class=\"tx\">ab<span class=\"cd-r\">x</span>c</span></div></div>"));
        QCOMPARE(textReportCellHtml(left, -1, 0, 0, false, false), QStringLiteral("<div class=\"cell gap\"></div>"));
    }

    void identicalTexts()
    {
        TextReportInput in;
        // Without a path, both the file details and the column heads show the text for an unnamed
        // side.
        in.left = pane(QString(), {"one", "two"});
        in.right = pane(QString(), {"one", "two"});
        const QString html = buildTextReport(in);
        QVERIFY(html.contains(QStringLiteral("<div class=\"card\">两侧内容完全一致，没有差异行。</div>")));
        QVERIFY(!html.contains(QStringLiteral("差异块导航")));
        QVERIFY(html.contains(QStringLiteral("<b>左侧：</b><span class=\"mono\">（未指定）</span>（2 行）")));
        QTemporaryDir dir;
        const QJsonObject s = checkedStructure(writeReport(dir, html));
        QVERIFY(!s.isEmpty());
        QCOMPARE(stringsOf(s.value("chips")), (QStringList{"相同行 2", "差异块 0", "右侧新增 0 行", "左侧删除 0 行"}));
        QCOMPARE(sideOf(s, 0).texts, (QStringList{"one", "two"}));
        QCOMPARE(sideOf(s, 1).texts, (QStringList{"one", "two"}));
        QVERIFY(html.contains(QStringLiteral("<div class=\"shead\">左侧：（未指定）</div><div class=\"shead\">右侧：（未指定）</div>")));
    }

    // The page's lines end with the empty line after a final line feed; the report's do not.
    void runsHeldToTheLines()
    {
        TextReportInput in;
        in.left = pane("l", {"a", "b"});
        in.right = pane("r", {"a", "b"});
        in.hunks = {DiffHunk{0, 2, 0, 2, false, {"a", "b"}, {"a", "b"}}, DiffHunk{2, 2, 2, 3, true, {}, {""}}};
        const QString html = buildTextReport(in);
        QVERIFY(html.contains(QStringLiteral("相同行 2</span>")));
        QVERIFY(html.contains(QStringLiteral("差异块 0</span>")));
        QVERIFY(!html.contains(QStringLiteral("cell gap")));
        in.hunks = {DiffHunk{0, 3, 0, 3, false, {"a", "b", ""}, {"a", "b", ""}}};
        // The equal run of three lines is cut to two, which has to match a report built without
        // hunks. Both calls get the same null time, so the pages can be compared as whole strings.
        QCOMPARE(buildTextReport(in, QDateTime()), buildTextReport(TextReportInput{in.left, in.right, {}, false, false}, QDateTime()));
    }

    void navigationLimit_data()
    {
        QTest::addColumn<int>("blocks");
        QTest::newRow("200") << 200;
        QTest::newRow("201") << 201;
    }
    void navigationLimit()
    {
        QFETCH(int, blocks);
        TextReportInput in;
        QStringList l, r;
        for (int i = 0; i < blocks; ++i) {
            // Each block is one equal line followed by one left line against two right ones, so it
            // covers two lines on the left and three on the right.
            l << QStringLiteral("same %1").arg(i) << QStringLiteral("left %1").arg(i);
            r << QStringLiteral("same %1").arg(i) << QStringLiteral("right %1").arg(i) << QStringLiteral("more %1").arg(i);
        }
        in.left = pane(QStringLiteral("/a/<l>.txt"), l);
        in.right = pane(QStringLiteral("/b/r&.txt"), r);
        const QString html = buildTextReport(in);  // no hunks given: diffed here
        QTemporaryDir dir;
        const QJsonObject s = checkedStructure(writeReport(dir, html));
        QVERIFY(!s.isEmpty());
        QStringList anchors;
        for (int i = 0; i < blocks; ++i)
            anchors << QStringLiteral("blk%1").arg(i);
        // Each block keeps its anchor in the full view, also past the limit; only the navigation
        // list is cut.
        QCOMPARE(stringsOf(s.value("anchors")), anchors);
        const QStringList nav = stringsOf(s.value("nav"));
        QCOMPARE(nav.size(), 200);
        // The second block, with line numbers counted from 1: on the left it follows "same 0",
        // "left 0" and "same 1", so it starts at 4. The right side has one line more before it and
        // starts at 5.
        QCOMPARE(nav.at(1), QStringLiteral("左 4 行 / 右 5 行（左 1 行，右 2 行）"));
        QCOMPARE(stringsOf(s.value("navTargets")), anchors.mid(0, 200).replaceInStrings(QRegularExpression("^"), "#"));
        const QString note = QStringLiteral("共有 201 处差异，导航仅列出前 200 处。");
        // The note belongs to the row with 201 blocks only; exactly 200 still fit.
        QCOMPARE(stringsOf(s.value("notes")).contains(note), blocks == 201);
        QCOMPARE(stringsOf(s.value("chips")),
                 (QStringList{QStringLiteral("相同行 %1").arg(blocks), QStringLiteral("差异块 %1").arg(blocks),
                              QStringLiteral("右侧新增 %1 行").arg(2 * blocks), QStringLiteral("左侧删除 %1 行").arg(blocks)}));
        // Every line is in the full view; the second inserted line of each block faces a gap.
        const Side left = sideOf(s, 0), right = sideOf(s, 1);
        // Three rows per block: the equal line, the changed pair and the extra right line.
        QCOMPARE(left.texts.size(), 3 * blocks);
        QCOMPARE(left.texts.count(QStringLiteral("<gap>")), blocks);
        QCOMPARE(right.texts.count(QStringLiteral("<gap>")), 0);
        // "left 0" and "right 0" share the suffix "t 0".
        QCOMPARE(left.marks.at(0), QStringLiteral("cd-l:lef"));
        QCOMPARE(right.marks.at(0), QStringLiteral("cd-r:righ"));
        // The details show the full path and the column heads just the file name, both escaped.
        QVERIFY(html.contains(QStringLiteral("<span class=\"mono\">/a/&lt;l&gt;.txt</span>")));
        QVERIFY(html.contains(QStringLiteral("<div class=\"shead\">左侧：&lt;l&gt;.txt</div><div class=\"shead\">右侧：r&amp;.txt</div>")));
    }

    // A real text page: its find hits, word marks, cursor line, colours and whitespace marks.
    void fromTextPage()
    {
        ThemeAndLanguage lang(TestTheme::Light, QStringLiteral("zh_CN"));
        QTemporaryDir dir;
        // The names carry "<", "&" and a Chinese character, so escaping is tried on real paths as
        // well.
        const QString lp = dir.filePath(QStringLiteral("左 <l>.txt")), rp = dir.filePath(QStringLiteral("right&.txt"));
        const QByteArray left = "title line\nfoo = 1\n\tindented foo\ncommon 变量名 text\nonly left\ntail\n";
        const QByteArray right = "title line\nfoo = 2\n\tindented foo\ncommon 变量名 text\ntail\n";
        QVERIFY(put(lp, left) && put(rp, right));
        auto page = openPage(lp, rp);
        SyncedPlainTextEdit* l = page->leftPane();
        SyncedPlainTextEdit* r = page->rightPane();
        // The differences may arrive later through the event loop, so this waits for them.
        QTRY_VERIFY(!page->hunks().isEmpty());
        page->activateWindow();
        l->setFocus();
        QTRY_VERIFY(l->hasFocus());
        page->showFindBar(false);
        page->findEdit()->setText(QStringLiteral("foo"));
        // The two hits are in "foo = 1" and "indented foo", with the same pair on the right.
        QCOMPARE(l->findMatches().size(), 2);
        QCOMPARE(r->findMatches().size(), 2);
        const int word = left.indexOf("变量名");
        QVERIFY(word > 0);
        // indexOf counts bytes, while the selection needs UTF-16 units, so the part before the
        // word is decoded and measured. The word is nine bytes long but only three units, hence
        // the + 3 below.
        const int wordAt = QString::fromUtf8(left.left(word)).size();
        select(l, wordAt, wordAt + 3);
        // Fires the timer by hand, so the word marks can be checked without waiting for it.
        QVERIFY(fireTimer(page->wordTimer()));
        QCOMPARE(l->wordMarks().size(), 1);
        QCOMPARE(r->wordMarks().size(), 1);
        page->setWhitespaceMarks(true, true, false, false);
        QVERIFY(l->showSpaces() && l->showTabs());

        const TextReportInput in = textReportInput(*page);
        // The text ends with a line feed, but the empty line after it is not handed to the report.
        QCOMPARE(in.left.lines.size(), 6);
        QCOMPARE(in.right.lines.size(), 5);
        QCOMPARE(in.left.cursorLine, 3);
        const QString html = buildTextReportHtml(*page);
        const QString file = writeReport(dir, html);
        const QJsonObject s = checkedStructure(file);
        QVERIFY(!s.isEmpty());
        QCOMPARE(s.value("details").toInt(), 0);
        QCOMPARE(stringsOf(s.value("anchors")), (QStringList{"blk0", "blk1"}));
        // The equal lines are the title, the indented line, the common line and the tail. The
        // changed foo line counts once on each side, and "only left" makes the second deleted
        // line.
        QCOMPARE(stringsOf(s.value("chips")), (QStringList{"相同行 4", "差异块 2", "右侧新增 1 行", "左侧删除 2 行"}));

        const Side ls = sideOf(s, 0), rs = sideOf(s, 1);
        QCOMPARE(ls.texts, (QStringList{"title·line", "foo·=·1", "→indented·foo", "common·变量名·text", "only·left", "tail"}));
        QCOMPARE(rs.texts, (QStringList{"title·line", "foo·=·2", "→indented·foo", "common·变量名·text", "<gap>", "tail"}));
        // Which of the two hits is current is up to the page, so the expected classes are derived
        // from it; exactly one of them is "sc".
        const QString current = l->currentFindMatch() == 0 ? QStringLiteral("sc") : QStringLiteral("sm");
        const QString other = current == QStringLiteral("sc") ? QStringLiteral("sm") : QStringLiteral("sc");
        QCOMPARE(ls.marks, (QStringList{current + ":foo", "cd-l:1", other + ":foo", "wl:变量名"}));
        // On the right only the number of hits is checked, as the test doesn't fix which class
        // they have.
        QCOMPARE(rs.marks.filter(QStringLiteral(":foo")).size(), 2);
        QVERIFY(rs.marks.contains(QStringLiteral("cd-r:2")));
        QVERIFY(rs.marks.contains(QStringLiteral("wl:变量名")));
        // The cursor band is on the cursor line only; the difference colours are the panes' own.
        const QString band = QStringLiteral("background-image:linear-gradient(rgba(30,120,210,.18),rgba(30,120,210,.18));");
        // The left side has no gap here, so row i is also line i of the pane, and the colours can
        // be looked up by the same index.
        for (int i = 0; i < ls.styles.size(); ++i) {
            QCOMPARE(ls.styles.at(i).contains(band), i == 3);
            const QColor c = l->lineColors().value(i);
            QCOMPARE(ls.styles.at(i).contains(QStringLiteral("background-color:")), c.isValid());
            if (c.isValid())
                QVERIFY(ls.styles.at(i).contains(QStringLiteral("background-color:%1;").arg(blendOnWhite(c).name())));
        }
        // Without any line colours, the loop above would only have shown that none appear.
        QVERIFY(!l->lineColors().isEmpty());
        QCOMPARE(ls.numbers, (QStringList{"1", "2", "3", "4", "5", "6"}));
        QVERIFY(html.contains(QStringLiteral("<div class=\"shead\">左侧：左 &lt;l&gt;.txt</div><div class=\"shead\">右侧：right&amp;.txt</div>")));
        QVERIFY(html.contains(QStringLiteral("（6 行）")));
        saveReportScreenshot(file, QStringLiteral("tst_textreport-page-") + themeName(currentTheme()));

        // Building the report leaves the page as it was.
        QCOMPARE(l->findMatches().size(), 2);
        // The selection made at the start has to survive the building of the report.
        QCOMPARE(l->textCursor().selectedText(), QStringLiteral("变量名"));
    }

    void pageBlocksLimit_data()
    {
        QTest::addColumn<int>("blocks");
        QTest::newRow("200") << 200;
        QTest::newRow("201") << 201;
    }
    void pageBlocksLimit()
    {
        QFETCH(int, blocks);
        QTemporaryDir dir;
        QByteArray left, right;
        for (int i = 0; i < blocks; ++i) {
            // Each block is an equal line and a changed one on both sides, so the view has two
            // rows per block and no gaps.
            left += "same " + QByteArray::number(i) + "\nleft " + QByteArray::number(i) + "\n";
            right += "same " + QByteArray::number(i) + "\nright " + QByteArray::number(i) + "\n";
        }
        const QString lp = dir.filePath("l.txt"), rp = dir.filePath("r.txt");
        QVERIFY(put(lp, left) && put(rp, right));
        auto page = openPage(lp, rp);
        QTRY_VERIFY(!page->hunks().isEmpty());
        const QString html = buildTextReportHtml(*page);
        const QJsonObject s = checkedStructure(writeReport(dir, html));
        QVERIFY(!s.isEmpty());
        // The same limit as for hand-made input, now with the hunks the page itself worked out.
        QCOMPARE(s.value("anchors").toArray().size(), blocks);
        QCOMPARE(s.value("nav").toArray().size(), 200);
        QCOMPARE(stringsOf(s.value("notes")).contains(QStringLiteral("共有 201 处差异，导航仅列出前 200 处。")), blocks == 201);
        QCOMPARE(sideOf(s, 0).texts.size(), 2 * blocks);
    }
};

// The page tests open real widgets and need a GUI application, unlike the plain text checks.
VX_GUI_TEST_MAIN(TestTextReport)
#include "tst_textreport.moc"
