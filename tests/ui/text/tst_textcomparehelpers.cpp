// The text page's pure parts: comment lines, diff colouring, whitespace keys, the spliced re-diff,
// the syntax highlighter's ranges and language choice, and decoding.
#include "core/diff/linediffengine.h"
#include "tests/ui/text/panefixture.h"
#include "ui/text/codesyntaxhighlighter.h"
#include "ui/text/commentline.h"
#include "ui/text/diffcoloring.h"
#include "ui/text/splicediff.h"
#include "ui/text/textsideread.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace vexalo;
using Lang = CodeSyntaxHighlighter::CodeLanguage;

namespace {

// Six colours that all differ, so a test can tell from one colour both the kind (removed, added,
// ignorable) and whether it came from a whole line or an inline middle.
DiffPalette palette()
{
    DiffPalette p;
    p.removedLine = Qt::red;
    p.addedLine = Qt::green;
    p.ignorableLine = Qt::gray;
    p.removedInline = Qt::darkRed;
    p.addedInline = Qt::darkGreen;
    p.ignorableInline = Qt::darkGray;
    return p;
}

// Runs the real line engine and feeds its runs, with the same two lists, to the colouring. An
// expectation built on this therefore depends on how the engine cuts the runs as well as on the
// colours.
DiffColoring colour(const QStringList& left, const QStringList& right)
{
    return computeDiffColoring(LineDiffEngine().diff(left, right), left, right, palette());
}

// The runs are a valid diff of left against right: no gaps from 0 to the sizes, no empty run,
// equal and change runs alternate, equal runs hold equal lines, and each run's lines are its range.
QString diffFault(const QVector<DiffHunk>& hunks, const QStringList& left, const QStringList& right)
{
    // Ends of the previous run on each side. Run ends are exclusive, so the next run must start
    // exactly here.
    int l = 0;
    int r = 0;
    for (int i = 0; i < hunks.size(); ++i) {
        const DiffHunk& h = hunks.at(i);
        if (h.leftStart != l || h.rightStart != r)
            return QStringLiteral("gap before run %1").arg(i);
        if (h.leftEnd == h.leftStart && h.rightEnd == h.rightStart)
            return QStringLiteral("empty run %1").arg(i);
        // Two neighbours of one kind mean that a splice left a seam where its new runs meet the
        // kept ones.
        if (i > 0 && hunks.at(i - 1).isChange == h.isChange)
            return QStringLiteral("runs %1 and %2 of one kind").arg(i - 1).arg(i);
        // Runs carry copies of their lines. A splice that shifts the indexes but keeps old text
        // passes the position checks and is caught here.
        if (h.leftLines != left.mid(h.leftStart, h.leftEnd - h.leftStart)
            || h.rightLines != right.mid(h.rightStart, h.rightEnd - h.rightStart))
            return QStringLiteral("lines of run %1").arg(i);
        if (!h.isChange && h.leftLines != h.rightLines)
            return QStringLiteral("equal run %1 differs").arg(i);
        l = h.leftEnd;
        r = h.rightEnd;
    }
    // The loop can't notice a missing tail. With no runs at all, this passes only when both lists
    // are empty.
    if (l != left.size() || r != right.size())
        return QStringLiteral("runs end at %1/%2, lines %3/%4").arg(l).arg(r).arg(left.size()).arg(right.size());
    return QString();
}

// Draws from just six texts, l0 to l5, so lines repeat often and unrelated lists still share equal
// runs. A count of 0 gives an empty list.
QStringList randomLines(QRandomGenerator& rng, int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("l%1").arg(rng.bounded(6));
    return lines;
}

struct Range {
    int start;
    int length;
    QString format;  // "comment", "string", "keyword", ...
};

// Maps a foreground colour back to a readable kind. The literals are upper case to match the
// upper-cased name. An unlisted colour comes back as its hex text, so a changed colour shows up in
// the failure message instead of passing.
QString formatName(const QTextCharFormat& f)
{
    const QString c = f.foreground().color().name(QColor::HexRgb).toUpper();
    if (c == "#008000") return "comment";
    if (c == "#A31515") return "string";
    if (c == "#0033B3") return "keyword";
    if (c == "#007A7A") return "type";
    if (c == "#1750EB") return "number";
    if (c == "#808000") return "preprocessor";
    if (c == "#800000") return "tag";
    if (c == "#B26A00") return "attribute";
    return c;
}

// The ranges of a line as "start+length:format" in order.
QStringList rangesOf(const QString& file, const QString& line, bool inside = false, int* state = nullptr)
{
    // Built without a document. The tests call computeRanges directly, one line at a time, and
    // pass in by hand whether the line starts inside a block comment.
    CodeSyntaxHighlighter h(nullptr);
    h.setLanguageForFile(file, false);
    QVector<CodeSyntaxHighlighter::FormatRange> ranges;
    const int s = h.computeRanges(line, inside, &ranges);
    if (state)
        *state = s;
    QStringList out;
    // Entries keep the order in which computeRanges lists them, which is not sorted by start: a
    // comment at 14 can come before a type at 0. Expected lists must follow that order.
    for (const auto& r : ranges)
        out << QStringLiteral("%1+%2:%3").arg(r.start).arg(r.length).arg(formatName(r.format));
    return out;
}

} // namespace

// Each slot ending in _data fills the table for the slot of the same name, which then runs once
// per row. The other slots run once.
class TestTextCompareHelpers : public QObject {
    Q_OBJECT
private slots:
    // Leading blanks are skipped and the first marker decides. No language is passed in, so
    // "#include" counts as a comment, while a comment after code does not.
    void commentLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("comment");
        QTest::newRow("slashes") << "  // note" << true;
        QTest::newRow("hash") << "#include" << true;
        QTest::newRow("dashes") << "-- sql" << true;
        QTest::newRow("semicolon") << "; ini" << true;
        // Upper-case REM counts alone or before text, lower-case rem only with text after it, and
        // REMx not at all because the word must end there.
        QTest::newRow("REM alone") << "REM" << true;
        QTest::newRow("REM text") << "REM set x" << true;
        QTest::newRow("rem text") << "rem set x" << true;
        QTest::newRow("rem alone") << "rem" << false;
        QTest::newRow("REMx") << "REMx" << false;
        QTest::newRow("block open") << "/* a" << true;
        QTest::newRow("block close") << "*/" << true;
        QTest::newRow("markup") << "<!-- x -->" << true;
        QTest::newRow("blank") << "   " << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("code") << "int x; // tail" << false;
    }
    void commentLines()
    {
        QFETCH(QString, line);
        QFETCH(bool, comment);
        QCOMPARE(isCommentLine(line), comment);
    }

    void colouring()
    {
        // Third character differs, same length: one-character middles at column 2.
        DiffColoring c = colour({"abcde"}, {"abXde"});
        // "abcde" and "abXde" share the prefix "ab" and the suffix "de", which leaves the
        // half-open middle from 2 to 3 on both sides.
        QCOMPARE(c.leftInline.size(), 1);
        QCOMPARE(c.leftInline[0].start, 2);
        QCOMPARE(c.leftInline[0].end, 3);
        QCOMPARE(c.rightInline[0].start, 2);
        QCOMPARE(c.rightInline[0].end, 3);
        // Line colours are keyed by zero-based line number. Looking up an uncoloured line gives an
        // invalid colour, so the comparison fails cleanly.
        QCOMPARE(c.leftLines.value(0), QColor(Qt::red));
        QCOMPARE(c.rightLines.value(0), QColor(Qt::green));
        // An appended character: no left middle, one at the end on the right.
        c = colour({"abc"}, {"abcd"});
        QVERIFY(c.leftInline.isEmpty());
        QCOMPARE(c.rightInline.size(), 1);
        QCOMPARE(c.rightInline[0].start, 3);
        QCOMPARE(c.rightInline[0].end, 4);
        // A hash comment replaced by code is ignorable on both sides.
        c = colour({"a", "# note", "b"}, {"a", "x = 1", "b"});
        // One side being a comment is enough here: "x = 1" is no comment, yet its line turns gray
        // too.
        QCOMPARE(c.leftLines.value(1), QColor(Qt::gray));
        QCOMPARE(c.rightLines.value(1), QColor(Qt::gray));
        QCOMPARE(c.leftInline.value(0).color, QColor(Qt::darkGray));
        // Blank lines are not comment lines.
        c = colour({"a", "b"}, {"a", "", "b"});
        QCOMPARE(c.rightLines.value(1), QColor(Qt::green));
        // Identical texts: nothing coloured.
        c = colour({"a", "b"}, {"a", "b"});
        QVERIFY(c.leftLines.isEmpty() && c.rightLines.isEmpty() && c.insertMarks.isEmpty());
    }

    // Lines found only on the right have no left line of their own, so the mark goes on the left
    // line at their position. Appending to a two-line text gives position 2, clamped to 1; in a
    // one-line text, position 1 is clamped to 0.
    void insertMarks()
    {
        // At the top.
        QCOMPARE(colour({"a", "b"}, {"new", "a", "b"}).insertMarks, QSet<int>{0});
        // After the last left line: clamped to it.
        QCOMPARE(colour({"a", "b"}, {"a", "b", "new"}).insertMarks, QSet<int>{1});
        // One left line only.
        QCOMPARE(colour({"a"}, {"a", "new"}).insertMarks, QSet<int>{0});
    }

    void inlineLimit()
    {
        // 4000 paired lines still get middles; 4001 do not, while line colours stay.
        for (int pairs : {4000, 4001}) {
            QStringList left;
            QStringList right;
            // No x line equals a y line, so the whole text is one change run with every left line
            // paired to a right one.
            for (int i = 0; i < pairs; ++i) {
                left << QStringLiteral("x%1").arg(i);
                right << QStringLiteral("y%1").arg(i);
            }
            const DiffColoring c = colour(left, right);
            QCOMPARE(c.leftLines.size(), pairs);
            // The expectation follows the constant, so the two loop values must stay on either
            // side of it. Otherwise only one of the outcomes is tested.
            QCOMPARE(c.leftInline.isEmpty(), pairs > MaxInlinePairedLines);
        }
    }

    void whitespace()
    {
        // One key per line, with blanks removed inside the text as well as at its ends: space,
        // tab, carriage return, vertical tab and form feed.
        QCOMPARE(whitespaceKeys({" a \t b\r", "x\vy\fz", "中 文"}), QStringList({"ab", "xyz", "中文"}));
        // A no-break space is content, not whitespace, and stays in the key.
        QCOMPARE(whitespaceKeys({QStringLiteral("a\u00A0b")}), QStringList{QStringLiteral("a\u00A0b")});
    }

    void dirtySpans()
    {
        // Edits are given in current line numbers, but start and end are kept in the numbering of
        // the last diff, with end exclusive. The delta is the net count of lines added so far and
        // converts between the two.
        DirtySpan d;
        d.add(5, 1, 3);  // line 5 became 3 lines
        QCOMPARE(d.start, 5);
        QCOMPARE(d.end, 6);
        QCOMPARE(d.delta, 2);
        // The delta of 2 is taken off first: current 20 to 21 become old 18 to 19, so end grows to
        // 20. Removing two lines brings the delta back to 0.
        d.add(20, 2, 0);  // current 20-21 removed: old 18-19
        QCOMPARE(d.start, 5);
        QCOMPARE(d.end, 20);
        QCOMPARE(d.delta, 0);
        // This edit lies before the span, so its position needs no shift. Start drops to 1, end
        // stays at 20 and the delta rises to 1.
        d.add(1, 0, 1);  // a line inserted before
        QCOMPARE(d.start, 1);
        QCOMPARE(d.end, 20);
        QCOMPARE(d.delta, 1);
    }

    // Seeded random edits on both sides, each batch spliced into the runs of the last diff: the
    // result is always a valid diff of the current texts.
    void splicedRediff()
    {
        // Fixed seeds make a failure repeatable from the seed and round in its message. Adding,
        // dropping or reordering a random draw changes every later case.
        for (quint32 seed = 1; seed <= 300; ++seed) {
            QRandomGenerator rng(seed);
            // Gives 1 to 40 lines, never none.
            QStringList left = randomLines(rng, rng.bounded(0, 40) + 1);
            QStringList right = randomLines(rng, rng.bounded(0, 40) + 1);
            const LineDiffEngine engine;
            QVector<DiffHunk> hunks = engine.diff(left, right);
            // Each round splices into the result of the round before, so a small error in the runs
            // carries on and can surface later.
            for (int round = 0; round < 8; ++round) {
                // Taken before the edits, because the old runs and the dirty spans are numbered
                // against these sizes.
                const int oldLeft = left.size();
                const int oldRight = right.size();
                // New spans each round: they describe changes since the last diff, which the
                // splice below brings up to date.
                DirtySpan dl;
                DirtySpan dr;
                const int edits = rng.bounded(1, 4);
                for (int e = 0; e < edits; ++e) {
                    const bool onLeft = rng.bounded(2) == 0;
                    QStringList& lines = onLeft ? left : right;
                    // May equal the line count, which means appending. The removal is then clamped
                    // to 0.
                    const int first = rng.bounded(lines.size() + 1);
                    const int removed = std::min(int(rng.bounded(3)), int(lines.size()) - first);
                    const QStringList added = randomLines(rng, rng.bounded(3));
                    // Decided before anything is changed, so a skipped edit touches neither the
                    // text nor the span. One line with one removed and none added is such a case.
                    if (lines.size() - removed + added.size() == 0)
                        continue;  // a document always has a line
                    // Removes at the same index each time, since the following lines move up.
                    for (int i = 0; i < removed; ++i)
                        lines.removeAt(first);
                    for (int i = 0; i < added.size(); ++i)
                        lines.insert(first + i, added.at(i));
                    (onLeft ? dl : dr).add(first, removed, added.size());
                }
                // The callback gets half-open ranges in the current texts. It diffs extracted
                // sublists, so its runs count from 0 and the splice has to shift them to their
                // place in the whole text.
                hunks = spliceDiff(hunks, oldLeft, oldRight, dl, dr, [&](int lb, int le, int rb, int re) {
                    return engine.diff(left.mid(lb, le - lb), right.mid(rb, re - rb));
                });
                const QString fault = diffFault(hunks, left, right);
                if (!fault.isEmpty())
                    QFAIL(qPrintable(QStringLiteral("seed %1 round %2: %3").arg(seed).arg(round).arg(fault)));
            }
        }
    }

    void spliceKeepsFarRuns()
    {
        // An edit in the middle of a long equal run re-diffs only the lines around it.
        QStringList left;
        for (int i = 0; i < 1000; ++i)
            left << QStringLiteral("line %1").arg(i);
        QStringList right = left;
        right[10] = "changed";
        const LineDiffEngine engine;
        // Three runs: equal up to 10, the change at 10, and equal from 11 to 1000.
        const QVector<DiffHunk> before = engine.diff(left, right);
        right[800] = "typed";
        DirtySpan dr;
        // One line replaced by one, so the delta is 0. The left text is untouched and gets an
        // empty span below.
        dr.add(800, 1, 1);
        int diffed = 0;
        const QVector<DiffHunk> after = spliceDiff(before, 1000, 1000, DirtySpan(), dr, [&](int lb, int le, int rb, int re) {
            // Adds up the lines of both sides over all callback calls. A full re-diff would count
            // 2000.
            diffed += (le - lb) + (re - rb);
            return engine.diff(left.mid(lb, le - lb), right.mid(rb, re - rb));
        });
        QVERIFY(diffFault(after, left, right).isEmpty());
        // One left and one right line, both number 800.
        QCOMPARE(diffed, 2);
        // The long equal run is split around the new change: equal 0 to 10, change, equal 11 to
        // 800, change, equal 801 to 1000.
        QCOMPARE(after.size(), 5);
    }

    void languages_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("language");
        // The folder is ignored and the full file name wins over the suffix: a plain .txt file has
        // no language.
        QTest::newRow("CMakeLists") << "src/CMakeLists.txt" << int(Lang::CMake);
        QTest::newRow("Makefile") << "Makefile" << int(Lang::Shell);
        QTest::newRow("gitignore") << ".gitignore" << int(Lang::Shell);
        QTest::newRow("upper H") << "a.H" << int(Lang::CLike);
        QTest::newRow("txt") << "a.txt" << int(Lang::None);
        QTest::newRow("python") << "x.pyw" << int(Lang::Python);
        QTest::newRow("sql") << "q.sql" << int(Lang::Sql);
        QTest::newRow("svg") << "i.svg" << int(Lang::Markup);
        QTest::newRow("less") << "s.less" << int(Lang::Css);
        QTest::newRow("jsonc") << "c.jsonc" << int(Lang::Json);
        QTest::newRow("yml") << "c.yml" << int(Lang::Yaml);
        QTest::newRow("toml") << "c.toml" << int(Lang::IniToml);
        QTest::newRow("markdown") << "R.markdown" << int(Lang::Markdown);
        QTest::newRow("empty") << "" << int(Lang::None);
    }
    void languages()
    {
        QFETCH(QString, file);
        QFETCH(int, language);
        CodeSyntaxHighlighter h(nullptr);
        // The return value tells whether a language was found, so it must be false exactly for
        // None.
        QCOMPARE(h.setLanguageForFile(file, false), language != int(Lang::None));
        QCOMPARE(int(h.language()), language);
    }

    // The inside column says that the line starts within an open block comment. The state column
    // is 1 when a block comment is still open at the line's end and 0 otherwise.
    void highlightRanges_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("inside");
        QTest::addColumn<QStringList>("ranges");
        QTest::addColumn<int>("state");
        // The comment is listed first although it starts at 14. The number covers "0x1F", columns
        // 8 to 11.
        QTest::newRow("c type number comment") << "a.cpp" << "int x = 0x1F; // note" << false
                                               << QStringList{"14+7:comment", "0+3:type", "8+4:number"} << 0;
        QTest::newRow("keyword in string") << "a.cpp" << "s = \"return\";" << false
                                           << QStringList{"4+8:string"} << 0;
        QTest::newRow("block opens") << "a.cpp" << "/* start" << false << QStringList{"0+8:comment"} << 1;
        // The comment runs through the closing mark, 6 characters, and normal colouring resumes
        // after it.
        QTest::newRow("block closes") << "a.cpp" << "end */ int" << true
                                      << QStringList{"0+6:comment", "7+3:type"} << 0;
        QTest::newRow("block stays open") << "a.cpp" << "still" << true << QStringList{"0+5:comment"} << 1;
        // An unclosed string runs to the end of the line but is not carried over: the state stays
        // 0.
        QTest::newRow("open string") << "a.cpp" << "x = \"abc" << false << QStringList{"4+4:string"} << 0;
        // The escaped quote does not end the string, which spans all 6 characters up to the third
        // quote.
        QTest::newRow("escaped quote") << "a.cpp" << "\"a\\\"b\" if" << false
                                       << QStringList{"0+6:string", "7+2:keyword"} << 0;
        // SQL keywords match in either case, while in C "Select" is left plain.
        QTest::newRow("sql upper") << "q.sql" << "SELECT" << false << QStringList{"0+6:keyword"} << 0;
        QTest::newRow("sql lower") << "q.sql" << "select" << false << QStringList{"0+6:keyword"} << 0;
        QTest::newRow("c Select") << "a.cpp" << "Select" << false << QStringList{} << 0;
        QTest::newRow("yaml") << "c.yaml" << "enabled: Yes" << false
                              << QStringList{"0+7:attribute", "9+3:keyword"} << 0;
        QTest::newRow("ini hash") << "c.ini" << "# note" << false << QStringList{"0+6:comment"} << 0;
        QTest::newRow("ini semicolon") << "c.ini" << "; note" << false << QStringList{"0+6:comment"} << 0;
        // An apostrophe opens a string here, so with no second one it takes the remaining 7
        // characters.
        QTest::newRow("markdown apostrophe") << "r.md" << "it's here" << false << QStringList{"2+7:string"} << 0;
        QTest::newRow("cmake bracket comment") << "CMakeLists.txt" << "#[[ a" << false
                                               << QStringList{"0+5:comment"} << 1;
        // Two entries cover the same command name, and the list keeps both. Merging them would
        // change this expectation.
        QTest::newRow("cmake command") << "x.cmake" << "add_library(${NAME})" << false
                                       << QStringList{"0+11:keyword", "0+11:keyword", "12+7:preprocessor"} << 0;
        QTest::newRow("none") << "a.txt" << "int x" << false << QStringList{} << 0;
        QTest::newRow("preprocessor") << "a.h" << "#include <x>" << false
                                      << QStringList{"0+8:preprocessor"} << 0;
        // The string comes first, then the tag start, the attribute and the entity. The closing
        // bracket at 11 gets no range.
        QTest::newRow("markup") << "a.xml" << "<a href=\"x\">&amp;" << false
                                << QStringList{"8+3:string", "0+2:tag", "3+4:attribute", "12+5:preprocessor"} << 0;
    }
    void highlightRanges()
    {
        QFETCH(QString, file);
        QFETCH(QString, line);
        QFETCH(bool, inside);
        QFETCH(QStringList, ranges);
        QFETCH(int, state);
        // A value that matches no row, so the state compared below must have come from rangesOf.
        int got = -1;
        QCOMPARE(rangesOf(file, line, inside, &got), ranges);
        QCOMPARE(got, state);
    }

    void decoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("encoding");
        QTest::newRow("utf8 bom") << QByteArray("\xEF\xBB\xBFhi") << "" << "hi" << "UTF-8";
        // The explicit length is needed because the bytes hold zeros, and a plain literal would be
        // cut at the first one.
        QTest::newRow("utf16le bom") << QByteArray("\xFF\xFEh\0i\0", 6) << "" << "hi" << "UTF-16LE";
        QTest::newRow("utf16be bom") << QByteArray("\xFE\xFF\0h\0i", 6) << "" << "hi" << "UTF-16BE";
        // Without a byte order mark, zero bytes are not taken as a sign of UTF-16. They are valid
        // UTF-8 and stay in the text as characters.
        QTest::newRow("bomless utf16 is utf8") << QByteArray("h\0i\0", 4) << "" << QString::fromUtf8("h\0i\0", 4)
                                               << "UTF-8";
        // These bytes are not valid UTF-8, so with no choice given decoding falls back to GB18030.
        QTest::newRow("gbk") << QByteArray("\xD6\xD0\xCE\xC4") << "" << QString::fromUtf8("中文") << "GB18030";
        // The file really contains the replacement character. Its presence in the decoded text
        // must not be read as a failed decode.
        QTest::newRow("utf8 holding U+FFFD") << QByteArray("a\xEF\xBF\xBD") << "" << QString::fromUtf8("a\uFFFD")
                                             << "UTF-8";
        QTest::newRow("choice utf8 bom") << QByteArray("\xEF\xBB\xBFhi") << "UTF-8 BOM" << "hi" << "UTF-8";
        // A lone E9 byte is invalid UTF-8, but an explicit choice is followed.
        QTest::newRow("latin1 chosen") << QByteArray("caf\xE9") << "Latin-1" << QString::fromUtf8("café")
                                       << "Latin-1";
        // An unknown choice is no error: the text is still decoded and reported as UTF-8.
        QTest::newRow("unknown name") << QByteArray("hi") << "nonsense" << "hi" << "UTF-8";
        QTest::newRow("line ends") << QByteArray("a\r\nb\rc") << "" << "a\nb\nc" << "UTF-8";
    }
    void decoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, choice);
        QFETCH(QString, text);
        QFETCH(QString, encoding);
        const DecodedText d = decodePageText(bytes, choice);
        QCOMPARE(d.text, text);
        QCOMPARE(d.format.encoding, encoding);
    }

    void crLines()
    {
        const DecodedText d = decodePageText("a\r\nb\rc", QString());
        QCOMPARE(crLineNumbers(d.format), (QSet<int>{0, 1}));
        QCOMPARE(crLineNumbers(decodePageText("a\nb", QString()).format), QSet<int>());
    }
};

// Starts only a core application, so nothing in these tests may need a window or a screen.
QTEST_GUILESS_MAIN(TestTextCompareHelpers)
#include "tst_textcomparehelpers.moc"
