/*
 * Builds the side-by-side HTML page of a text comparison from a snapshot of both panes.
 * buildTextReport takes the page's runs or diffs the lines itself, clips the runs to the lines,
 * and groups each pane's document ranges by line through textReportSide. It then walks the runs,
 * and every row passes through appendRow, appendCell and appendMarkedText, which add to one
 * growing string. The public cell, row and text functions wrap those same helpers, so their output
 * matches the full page. A TextReportSide points into its pane, so the input must outlive it.
 */
#include "ui/shell/report/textreport.h"

#include "core/diff/changedmiddle.h"
#include "ui/shell/report/reportstyle.h"
#include "ui/shell/report/reporttext.h"

#include <QFileInfo>
#include <QObject>

#include <algorithm>

namespace vexalo {

namespace {

// The note under a shortened navigation list spells out 200 in its text, so both have to change
// together.
constexpr int kNavigationItems = 200;

// Indexed by mark level. Level 0 gets no span and level 1 takes the side's own changeClass, so the
// first two entries are placeholders.
const QLatin1String kLevelClass[] = {QLatin1String(""), QLatin1String(""), QLatin1String("wl"), QLatin1String("sm"),
                                     QLatin1String("sc")};

// Levels only rise, so a find hit inside a change keeps the higher mark whatever the order of
// calls. Ranges may run past the line: both ends are clamped, and a reversed range marks nothing.
void raiseLevels(QVector<uchar>& levels, const QVector<ReportRange>* ranges, uchar level)
{
    if (!ranges)
        return;
    const int size = levels.size();
    for (const ReportRange& r : *ranges) {
        const int from = std::clamp(r.first, 0, size);
        const int to = std::clamp(r.second, from, size);
        for (int i = from; i < to; ++i)
            levels[i] = std::max(levels[i], level);
    }
}

// One run of equally marked characters, with the whitespace marks, escaped and wrapped.
void appendRun(QString& out, QStringView run, uchar level, const LineMarks& marks)
{
    if (level > 0) {
        out += QLatin1String("<span class=\"");
        out += level == 1 ? marks.changeClass : kLevelClass[level];
        out += QLatin1String("\">");
    }
    // The run is copied only when a whitespace mark is wanted. Each replacement swaps one
    // character for one, and the levels were already worked out on the original line.
    if (marks.showSpaces || marks.showTabs) {
        QString shown = run.toString();
        if (marks.showSpaces)
            shown.replace(QLatin1Char(' '), QChar(0x00B7));
        if (marks.showTabs)
            shown.replace(QLatin1Char('\t'), QChar(0x2192));
        appendHtmlEscaped(out, shown);
    } else {
        appendHtmlEscaped(out, run);
    }
    if (level > 0)
        out += QLatin1String("</span>");
}

void appendMarkedText(QString& out, const QString& line, const LineMarks& marks)
{
    if (line.isEmpty()) {
        out += QLatin1String("&nbsp;");
        return;
    }
    const bool marked = marks.changeEnd > marks.changeStart || (marks.words && !marks.words->isEmpty())
        || (marks.finds && !marks.finds->isEmpty()) || (marks.current && !marks.current->isEmpty());
    // A line without marks skips the level array and goes out as a single run.
    if (!marked) {
        appendRun(out, line, 0, marks);
        return;
    }
    QVector<uchar> levels(line.size(), 0);
    const QVector<ReportRange> change{{marks.changeStart, marks.changeEnd}};
    raiseLevels(levels, &change, 1);
    raiseLevels(levels, marks.words, 2);
    raiseLevels(levels, marks.finds, 3);
    raiseLevels(levels, marks.current, 4);
    int from = 0;
    // Runs one step past the end so that the last run is closed too; the size test comes first and
    // guards levels[i]. For "abcdef" with a change at 1 to 4 and a find hit at 2 to 3, the levels
    // are 0 1 3 1 0 0 and the runs "a", "b", "c", "d", "ef".
    for (int i = 1; i <= levels.size(); ++i) {
        if (i == levels.size() || levels[i] != levels[from]) {
            appendRun(out, QStringView(line).mid(from, i - from), levels[from], marks);
            from = i;
        }
    }
}

// The pointer leads into the hash, so it is valid only while ranges exists and is not modified.
// Null stands for a line without ranges, which the callers accept.
const QVector<ReportRange>* rangesOf(const LineRanges& ranges, int line)
{
    const auto it = ranges.constFind(line);
    return it == ranges.cend() ? nullptr : &it.value();
}

void appendCell(QString& out, const TextReportSide& side, int line, int changeStart, int changeEnd, bool showSpaces,
                bool showTabs)
{
    const TextReportPane& pane = *side.pane;
    // A line outside the pane, -1 included, becomes a hatched gap, which keeps the other side's
    // line in step.
    if (line < 0 || line >= pane.lines.size()) {
        out += QLatin1String("<div class=\"cell gap\"></div>");
        return;
    }
    out += QLatin1String("<div class=\"cell\" style=\"");
    const auto color = pane.lineColors.constFind(line);
    // name() writes "#rrggbb" without alpha, so the colour is blended on white first to keep its
    // painted strength.
    if (color != pane.lineColors.cend())
        out += QLatin1String("background-color:") + blendOnWhite(color.value()).name() + QLatin1String(";");
    // The cursor band is a background image, which CSS draws above the background colour, so the
    // difference colour still shows through it.
    if (line == pane.cursorLine)
        out += QLatin1String("background-image:linear-gradient(rgba(30,120,210,.18),rgba(30,120,210,.18));");
    out += QLatin1String("\"><span class=\"no\">") + QString::number(line + 1) + QLatin1String("</span><span class=\"tx\">");
    LineMarks marks;
    marks.changeStart = changeStart;
    marks.changeEnd = changeEnd;
    marks.changeClass = side.changeClass;
    marks.words = rangesOf(side.words, line);
    marks.finds = rangesOf(side.finds, line);
    marks.current = rangesOf(side.current, line);
    marks.showSpaces = showSpaces;
    marks.showTabs = showTabs;
    appendMarkedText(out, pane.lines.at(line), marks);
    out += QLatin1String("</span></div>");
}

void appendRow(QString& out, const TextReportSide& left, const TextReportSide& right, int a, int b, bool showSpaces,
               bool showTabs)
{
    const bool hasA = a >= 0 && a < left.pane->lines.size();
    const bool hasB = b >= 0 && b < right.pane->lines.size();
    ChangedMiddle middle;
    // Characters are compared only when both lines exist and differ; otherwise middle keeps its
    // initial value. Both sides share the start but have their own end: "abcd" against "abXYd"
    // marks "c" on the left and "XY" on the right.
    if (hasA && hasB) {
        const QString& l = left.pane->lines.at(a);
        const QString& r = right.pane->lines.at(b);
        if (l != r)
            middle = changedMiddle(l, r);
    }
    out += QLatin1String("<div class=\"ln\">");
    appendCell(out, left, hasA ? a : -1, middle.start, middle.leftEnd, showSpaces, showTabs);
    appendCell(out, right, hasB ? b : -1, middle.start, middle.rightEnd, showSpaces, showTabs);
    out += QLatin1String("</div>");
}

// The runs held to the report's lines. The page's own line list ends with the empty line after a
// final line feed, which the report's lines leave out; a run left with no line is dropped.
QVector<DiffHunk> clippedRuns(const QVector<DiffHunk>& hunks, int leftLines, int rightLines)
{
    QVector<DiffHunk> out;
    out.reserve(hunks.size());
    for (const DiffHunk& h : hunks) {
        DiffHunk c;
        c.isChange = h.isChange;
        c.leftStart = std::clamp(h.leftStart, 0, leftLines);
        // Each end is clamped no lower than its start, so a run's length cannot go negative. With
        // 10 report lines, a run over 10 to 11 shrinks to 10 to 10 and is dropped if the other
        // side is empty as well.
        c.leftEnd = std::clamp(h.leftEnd, c.leftStart, leftLines);
        c.rightStart = std::clamp(h.rightStart, 0, rightLines);
        c.rightEnd = std::clamp(h.rightEnd, c.rightStart, rightLines);
        if (c.leftEnd > c.leftStart || c.rightEnd > c.rightStart)
            out.append(c);  // the rows take their text from the panes' lines
    }
    return out;
}

// The result is not escaped; buildTextReport does that before it goes into the page.
QString shownPath(const QString& path)
{
    return path.isEmpty() ? QObject::tr("（未指定）") : path;
}

// A path with no file name part, such as an empty one, ends up as the same placeholder.
QString shownFileName(const QString& path)
{
    return shownPath(QFileInfo(path).fileName());
}

} // namespace

// The added 1 is the separator after each line: "ab", "" and "cde" start at 0, 3 and 4.
QVector<int> reportLineStarts(const QStringList& lines)
{
    QVector<int> starts;
    starts.reserve(lines.size());
    int position = 0;
    for (const QString& line : lines) {
        starts.append(position);
        position += line.size() + 1;
    }
    return starts;
}

// A range is filed only under the line where it starts, even if it reaches into the next one.
LineRanges rangesByLine(const QVector<ReportRange>& ranges, const QVector<int>& lineStarts, int documentLength)
{
    LineRanges byLine;
    if (lineStarts.isEmpty())
        return byLine;
    for (const ReportRange& r : ranges) {
        const int start = std::clamp(r.first, 0, std::max(documentLength, 0));
        const int line = int(std::upper_bound(lineStarts.cbegin(), lineStarts.cend(), start) - lineStarts.cbegin()) - 1;
        const int base = lineStarts.at(std::max(line, 0));
        byLine[std::max(line, 0)].append({start - base, r.second - base});
    }
    return byLine;
}

QString markedTextHtml(const QString& line, const LineMarks& marks)
{
    QString out;
    appendMarkedText(out, line, marks);
    return out;
}

// Keeps a pointer to pane, not a copy, so a temporary must not be passed.
TextReportSide textReportSide(const TextReportPane& pane, bool left)
{
    TextReportSide side;
    side.pane = &pane;
    side.changeClass = left ? QLatin1String("cd-l") : QLatin1String("cd-r");
    const QVector<int> starts = reportLineStarts(pane.lines);
    // The last line has no separator counted after it, so length is the document's last position:
    // 7 for the lines "ab", "" and "cde".
    const int length = pane.lines.isEmpty() ? 0 : starts.last() + pane.lines.last().size();
    side.words = rangesByLine(pane.wordMarks, starts, length);
    side.finds = rangesByLine(pane.findMatches, starts, length);
    // The current hit also stays in finds; its higher level wins when the line is drawn. An index
    // outside findMatches leaves no current hit.
    if (pane.currentFindMatch >= 0 && pane.currentFindMatch < pane.findMatches.size())
        side.current = rangesByLine({pane.findMatches.at(pane.currentFindMatch)}, starts, length);
    return side;
}

QString textReportCellHtml(const TextReportSide& side, int line, int changeStart, int changeEnd, bool showSpaces,
                           bool showTabs)
{
    QString out;
    appendCell(out, side, line, changeStart, changeEnd, showSpaces, showTabs);
    return out;
}

QString textReportRowHtml(const TextReportSide& left, const TextReportSide& right, int a, int b, bool showSpaces,
                          bool showTabs)
{
    QString out;
    appendRow(out, left, right, a, b, showSpaces, showTabs);
    return out;
}

QString buildTextReport(const TextReportInput& input, const QDateTime& time)
{
    const TextReportPane& lp = input.left;
    const TextReportPane& rp = input.right;
    // Clipping also applies to the page's own runs, so the counts, links and rows below agree on
    // the same lines.
    const QVector<DiffHunk> hunks = clippedRuns(input.hunks.isEmpty() ? reportLineDiff(lp.lines, rp.lines) : input.hunks,
                                                lp.lines.size(), rp.lines.size());
    const TextReportSide left = textReportSide(lp, true);
    const TextReportSide right = textReportSide(rp, false);

    int same = 0, blocks = 0, added = 0, deleted = 0;
    for (const DiffHunk& h : hunks) {
        if (h.isChange) {
            ++blocks;
            // A changed block counts on both sides: two lines replaced by three add 3 to added and
            // 2 to deleted.
            added += h.rightEnd - h.rightStart;
            deleted += h.leftEnd - h.leftStart;
        } else {
            same += h.leftEnd - h.leftStart;
        }
    }

    QString nav;
    QString rows;
    rows.reserve((lp.lines.size() + rp.lines.size()) * 160);
    int block = 0;
    for (const DiffHunk& h : hunks) {
        const int leftCount = h.leftEnd - h.leftStart;
        const int rightCount = h.rightEnd - h.rightStart;
        if (!h.isChange) {
            // An unchanged run is paired by its left length, relying on both sides being equally
            // long.
            for (int i = 0; i < leftCount; ++i)
                appendRow(rows, left, right, h.leftStart + i, h.rightStart + i, input.showSpaces, input.showTabs);
            continue;
        }
        // Every changed block gets an anchor, numbered from 0, though only the first
        // kNavigationItems get a link to it. Both must use the same counter value, so block is
        // raised after the link is written.
        const QString anchor = QStringLiteral("blk") + QString::number(block);
        if (block < kNavigationItems) {
            nav += QStringLiteral("<li><a href=\"#%1\">左 %2 行 / 右 %3 行（左 %4 行，右 %5 行）</a></li>")
                       .arg(anchor)
                       .arg(h.leftStart + 1)
                       .arg(h.rightStart + 1)
                       .arg(leftCount)
                       .arg(rightCount);
        }
        ++block;
        rows += QLatin1String("<div class=\"anchor\" id=\"") + anchor + QLatin1String("\"></div>");
        // The shorter side is filled with -1, which appendCell turns into gaps: two left lines
        // against three right ones give a third row with a gap on the left.
        const int count = std::max(leftCount, rightCount);
        for (int i = 0; i < count; ++i) {
            appendRow(rows, left, right, i < leftCount ? h.leftStart + i : -1, i < rightCount ? h.rightStart + i : -1,
                      input.showSpaces, input.showTabs);
        }
    }

    const QString title = QStringLiteral("Vexalo 文本对比报告");
    QString html = reportPageStart(title);
    html.reserve(html.size() + nav.size() + rows.size() + 8192);
    html += QLatin1String("<h1>") + title + QLatin1String("</h1>");
    // The values go in through a single arg call, which replaces the markers together, so a path
    // containing "%1" is not itself filled in. Chained calls would break on such a path.
    html += QStringLiteral("<div class=\"meta\"><b>生成时间：</b>%1<br><b>左侧：</b><span class=\"mono\">%2</span>（%3 行）"
                           "<br><b>右侧：</b><span class=\"mono\">%4</span>（%5 行）</div>")
                .arg(htmlEscape(reportTimeText(time)), htmlEscape(shownPath(lp.path)), QString::number(lp.lines.size()),
                     htmlEscape(shownPath(rp.path)), QString::number(rp.lines.size()));
    html += QStringLiteral("<div class=\"card chips\"><span style=\"background:#E8F5E9;color:#2E7D32\">相同行 %1</span>"
                           "<span style=\"background:#FFF3CD;color:#8D6E00\">差异块 %2</span>"
                           "<span style=\"background:#E8F5E9;color:#2E7D32\">右侧新增 %3 行</span>"
                           "<span style=\"background:#FFEBEE;color:#C62828\">左侧删除 %4 行</span></div>")
                .arg(same)
                .arg(blocks)
                .arg(added)
                .arg(deleted);
    // nav is empty exactly when there is no changed block, since the first one adds a link.
    if (!nav.isEmpty()) {
        html += QStringLiteral("<h2>差异块导航</h2><div class=\"card\"><ol class=\"nav\">") + nav + QLatin1String("</ol>");
        if (blocks > kNavigationItems)
            html += QStringLiteral("<div class=\"note\">共有 %1 处差异，导航仅列出前 200 处。</div>").arg(blocks);
        html += QLatin1String("</div>");
    } else {
        html += QStringLiteral("<div class=\"card\">两侧内容完全一致，没有差异行。</div>");
    }
    html += QStringLiteral("<h2>完整内容对照</h2>") + reportLegendHtml();
    html += QStringLiteral("<div class=\"card\" style=\"padding:0;overflow:hidden\"><div class=\"dhead\">"
                           "<div class=\"shead\">左侧：%1</div><div class=\"shead\">右侧：%2</div></div><div class=\"diff\">")
                .arg(htmlEscape(shownFileName(lp.path)), htmlEscape(shownFileName(rp.path)));
    // rows is appended rather than passed through arg, because the compared text may contain
    // percent signs followed by digits.
    html += rows;
    html += QLatin1String("</div></div>");
    html += reportPageEnd();
    return html;
}

} // namespace vexalo
