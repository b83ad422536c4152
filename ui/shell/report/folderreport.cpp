/*
 * Builds the HTML page for a folder comparison: counters, an indented tree table and collapsible
 * contents of the differing files. One recursive walk flattens the tree into rows, counts statuses
 * and gathers the differing files as pointers, and the page builder then works from those lists.
 * The append helpers add to a string the caller passes in, in document order, and close the tags
 * they open. File texts are read from disk only while their section is built, and a problem with
 * one becomes a note in that section instead of ending the report.
 */
#include "ui/shell/report/folderreport.h"

#include "ui/shell/report/reportfile.h"
#include "ui/shell/report/reportstyle.h"
#include "ui/shell/report/reporttext.h"

#include <QDir>
#include <QObject>

#include <algorithm>

namespace vexalo {

namespace {

constexpr int kExpandedFiles = 200;
constexpr int kDiffLineLimit = 20001;  // both sides together from here on: no line diff

// One side is enough: a name that is a file on the left and a directory on the right counts as a
// directory, and so gets no content section.
bool isDirectoryNode(const CompareResult& node)
{
    return (node.left.exists() && node.left.isDir) || (node.right.exists() && node.right.isDir);
}

void count(FolderReportStats& stats, const CompareResult& node)
{
    ++stats.entries;
    if (isDirectoryNode(node))
        ++stats.directories;
    switch (static_cast<int>(node.status)) {
    case Same:
    case SameContent:
    case Similar: ++stats.same; break;
    case Different: ++stats.different; break;
    case LeftOnly: ++stats.leftOnly; break;
    case RightOnly: ++stats.rightOnly; break;
    case Error: ++stats.errors; break;
    // Filtered nodes are already in entries, and in directories where they apply, so the status
    // counters can add up to less than entries.
    case Filtered: break;
    default: ++stats.notCompared; break;  // base only, not compared and anything unknown
    }
}

// Similar files are in the same counter and still qualify here, so the two groups overlap. Files
// with an error, filtered or not yet compared do not qualify.
bool isDifferingFile(const CompareResult& node)
{
    if (isDirectoryNode(node))
        return false;
    const int s = static_cast<int>(node.status);
    return s == Similar || s == Different || s == LeftOnly || s == RightOnly;
}

// Parent before children, one nested call per tree level. The stored addresses are those of
// elements in the children containers, so the tree must not be changed while the result is in use;
// root itself gets no row and is not counted.
void walk(FolderReportWalk& out, const CompareResult& parent, int depth)
{
    for (const CompareResult& child : parent.children) {
        out.rows.append({&child, depth});
        count(out.stats, child);
        if (isDifferingFile(child))
            out.differingFiles.append(&child);
        walk(out, child, depth + 1);
    }
}

void appendNumber(QString& out, int number)
{
    if (number > 0)
        out += QString::number(number);
}

void appendRow(QString& out, int leftNo, QStringView leftText, int rightNo, QStringView rightText,
               QLatin1String leftClass, QLatin1String rightClass)
{
    // Both cells go through this one lambda, so the two columns keep the same structure. Text is
    // escaped here; the class names go in as they are and must be fit for an attribute.
    const auto cell = [&out](int no, QStringView text, QLatin1String cls) {
        out += QLatin1String("<div class=\"cell ") + cls + QLatin1String("\"><span class=\"no\">");
        appendNumber(out, no);
        out += QLatin1String("</span><span class=\"tx\">");
        if (text.isEmpty())
            out += QLatin1String("&nbsp;");
        else
            appendHtmlEscaped(out, text);
        out += QLatin1String("</span></div>");
    };
    out += QLatin1String("<div class=\"ln\">");
    cell(leftNo, leftText, leftClass);
    cell(rightNo, rightText, rightClass);
    out += QLatin1String("</div>");
}

void appendDiffRows(QString& out, const QVector<DiffHunk>& hunks)
{
    const QLatin1String same("l-same"), del("l-del"), add("l-add"), empty("l-empty");
    for (const DiffHunk& h : hunks) {
        if (!h.isChange) {
            // Starts are zero-based and printed numbers one-based: leftStart 4 shows its first
            // line as 5.
            for (int i = 0; i < h.leftLines.size(); ++i) {
                // An unchanged hunk is driven by its left lines; should the right list be shorter,
                // the missing text is an empty view instead of a read past the end.
                const QStringView right = i < h.rightLines.size() ? QStringView(h.rightLines.at(i)) : QStringView();
                appendRow(out, h.leftStart + i + 1, h.leftLines.at(i), h.rightStart + i + 1, right, same, same);
            }
            continue;
        }
        // The shorter side is padded so that both columns keep equal height. With one left and
        // three right lines, row 0 pairs l-del with l-add, and rows 1 and 2 have an l-empty left
        // cell with number 0, printed blank.
        const int rows = std::max(h.leftLines.size(), h.rightLines.size());
        for (int i = 0; i < rows; ++i) {
            const bool hasLeft = i < h.leftLines.size();
            const bool hasRight = i < h.rightLines.size();
            appendRow(out, hasLeft ? h.leftStart + i + 1 : 0, hasLeft ? QStringView(h.leftLines.at(i)) : QStringView(),
                      hasRight ? h.rightStart + i + 1 : 0, hasRight ? QStringView(h.rightLines.at(i)) : QStringView(),
                      hasLeft ? del : empty, hasRight ? add : empty);
        }
    }
}

// "12.3 KB · 2026-01-02 03:04:05", "目录", or nothing for an absent side; escaped.
void appendSideText(QString& out, const FileEntry& entry, LocalTimeTexts& times)
{
    if (!entry.exists())
        return;
    if (entry.isDir) {
        appendHtmlEscaped(out, QObject::tr("目录"));
        return;
    }
    // A negative size is shown as 0; converted to unsigned directly it would become a huge number.
    out += formatFileSize(quint64(std::max<qint64>(entry.size, 0)));
    out += QStringLiteral(" · ");
    // A time of 0 or less counts as unknown and is left out.
    if (entry.lastModified > 0)
        out += times.text(entry.lastModified);
}

void appendTreeRow(QString& out, const FolderReportRow& row, LocalTimeTexts& times)
{
    const CompareResult& node = *row.node;
    const bool dir = isDirectoryNode(node);
    const FileEntry& shown = node.left.exists() ? node.left : node.right;
    out += dir ? QLatin1String("<tr class=\"drow\">") : QLatin1String("<tr>");
    // Depth is shown by indentation alone: 12 px at the top level, 48 px at depth 2.
    out += QLatin1String("<td style=\"padding-left:") + QString::number(12 + 18 * row.depth) + QLatin1String("px\">");
    out += dir ? QStringLiteral("📁 ") : QStringLiteral("📄 ");
    appendHtmlEscaped(out, shown.fileName);
    out += QLatin1String("<div class=\"mono\" style=\"color:#8a95a1;font-size:11.5px\">");
    appendHtmlEscaped(out, shown.relativePath);
    out += QLatin1String("</div></td><td class=\"st\"><span class=\"tag ") + folderReportStatusTag(node.status)
        + QLatin1String("\">") + folderReportStatusWord(node.status) + QLatin1String("</span></td><td>");
    appendSideText(out, node.left, times);
    out += QLatin1String("</td><td>");
    appendSideText(out, node.right, times);
    out += QLatin1String("</td></tr>");
}

// The left form ends in a separator and the right one does not, so the two can be joined directly,
// and an empty note adds nothing to the result.
QString sideNote(const QString& note, bool left)
{
    if (note.isEmpty())
        return QString();
    return (left ? QObject::tr("左侧：%1；") : QObject::tr("右侧：%1")).arg(note);
}

void appendRaw(QString& out, const QString& text)
{
    out += QLatin1String("<pre class=\"raw\">");
    // A parser drops one line break right after <pre>; a text that starts with one keeps it so.
    if (text.startsWith(QLatin1Char('\n')) || text.startsWith(QLatin1Char('\r')))
        out += QLatin1Char('\n');
    appendHtmlEscaped(out, text);
    out += QLatin1String("</pre>");
}

void appendNote(QString& out, const QString& escapedText)
{
    out += QLatin1String("<div class=\"note\">") + escapedText + QLatin1String("</div>");
}

// The status comes from the finished comparison but the text is read now, so a file changed in
// between shows its current content under the old status.
void appendFileSection(QString& out, const QString& leftFolder, const QString& rightFolder, const CompareResult& node)
{
    const bool hasLeft = node.left.exists();
    const bool hasRight = node.right.exists();
    const QString name = hasLeft ? node.left.relativePath : node.right.relativePath;
    const QString leftPath = hasLeft ? QDir(leftFolder).filePath(node.left.relativePath) : QString();
    const QString rightPath = hasRight ? QDir(rightFolder).filePath(node.right.relativePath) : QString();
    QString leftNote, rightNote, leftText, rightText;
    if (!leftPath.isEmpty())
        leftText = readReportFileText(leftPath, leftNote);
    if (!rightPath.isEmpty())
        rightText = readReportFileText(rightPath, rightNote);

    QString summary = htmlEscape(name) + QLatin1String(" <span class=\"tag ") + folderReportStatusTag(node.status)
        + QLatin1String("\">") + folderReportStatusWord(node.status) + QLatin1String("</span>");
    QString body;
    if (hasLeft && hasRight) {
        // A diff needs both texts. If one side could not be shown, the notes say why and the other
        // side's text, when there is one, still appears in full.
        if (!leftNote.isEmpty() || !rightNote.isEmpty()) {
            appendNote(body, htmlEscape(sideNote(leftNote, true) + sideNote(rightNote, false)));
            if (leftNote.isEmpty())
                appendRaw(body, leftText);
            if (rightNote.isEmpty())
                appendRaw(body, rightText);
        } else {
            const QStringList left = splitReportLines(leftText);
            const QStringList right = splitReportLines(rightText);
            // The limit is on the sum: 10000 and 10000 lines are compared, 10000 and 10001 are
            // not.
            if (left.size() + right.size() >= kDiffLineLimit) {
                appendNote(body, QStringLiteral("两侧内容过大，未展开逐行差异。"));
            } else {
                const QVector<DiffHunk> hunks = reportLineDiff(left, right);
                // A replaced line is in both lists of its hunk and so counts once as added and
                // once as removed.
                int added = 0, removed = 0;
                for (const DiffHunk& h : hunks) {
                    if (h.isChange) {
                        added += h.rightLines.size();
                        removed += h.leftLines.size();
                    }
                }
                summary += QStringLiteral("　<span style=\"color:#2E7D32\">+%1</span> <span style=\"color:#C62828\">-%2</span>")
                               .arg(added)
                               .arg(removed);
                // The four-argument form of arg fills all places in one pass, so a path that
                // contains text such as %3 is not taken for a placeholder.
                body += QStringLiteral("<div class=\"dhead\"><div class=\"shead\">左侧：%1（%2 行）</div>"
                                       "<div class=\"shead\">右侧：%3（%4 行）</div></div><div class=\"diff\">")
                            .arg(htmlEscape(leftPath), QString::number(left.size()), htmlEscape(rightPath),
                                 QString::number(right.size()));
                appendDiffRows(body, hunks);
                body += QLatin1String("</div>");
            }
        }
    } else {
        // A one-sided file has nothing to compare with and is written whole, or replaced by its
        // note.
        const QString& note = hasLeft ? leftNote : rightNote;
        if (!note.isEmpty())
            appendNote(body, htmlEscape(note));
        else
            appendRaw(body, hasLeft ? leftText : rightText);
    }
    out += QLatin1String("<details><summary>") + summary + QLatin1String("</summary>") + body
        + QLatin1String("</details>");
}

} // namespace

FolderReportWalk walkFolderReport(const CompareResult& root)
{
    FolderReportWalk out;
    walk(out, root, 0);
    return out;
}

QString folderReportStatusWord(int status)
{
    switch (status) {
    case Same: return QObject::tr("相同");
    case SameContent: return QObject::tr("属性相同");
    case Similar: return QObject::tr("相似");
    case Different: return QObject::tr("不同");
    case LeftOnly: return QObject::tr("仅左侧");
    case RightOnly: return QObject::tr("仅右侧");
    case Error: return QObject::tr("错误");
    case Filtered: return QObject::tr("已过滤");
    default: return QObject::tr("未比较");
    }
}

// Tags are coarser than words: similar shares the tag of same, and error, filtered and uncompared
// nodes share t-unknown.
QString folderReportStatusTag(int status)
{
    switch (status) {
    case Same:
    case SameContent:
    case Similar: return QStringLiteral("t-same");
    case Different: return QStringLiteral("t-diff");
    case LeftOnly: return QStringLiteral("t-orphanl");
    case RightOnly: return QStringLiteral("t-orphanr");
    default: return QStringLiteral("t-unknown");
    }
}

QString folderDiffRowsHtml(const QVector<DiffHunk>& hunks)
{
    QString out;
    appendDiffRows(out, hunks);
    return out;
}

QString folderDiffRowHtml(int leftNo, const QString& leftText, int rightNo, const QString& rightText,
                          const QString& leftClass, const QString& rightClass)
{
    // The classes are the report's own ASCII names.
    const QByteArray l = leftClass.toLatin1(), r = rightClass.toLatin1();
    QString out;
    // QLatin1String only points at the bytes, so l and r have to live until the call returns.
    appendRow(out, leftNo, leftText, rightNo, rightText, QLatin1String(l), QLatin1String(r));
    return out;
}

QString buildFolderReport(const QString& leftFolder, const QString& rightFolder, const CompareResult& root,
                          const QDateTime& time)
{
    const FolderReportWalk w = walkFolderReport(root);
    const FolderReportStats& s = w.stats;
    const QString title = QStringLiteral("Vexalo 目录对比报告");
    QString html = reportPageStart(title);
    // An estimate of 400 characters per tree row to spare repeated reallocation; the string still
    // grows past it when the file sections need more.
    html.reserve(4096 + w.rows.size() * 400);
    html += QLatin1String("<h1>") + title + QLatin1String("</h1>");
    html += QStringLiteral("<div class=\"meta\"><b>生成时间：</b>%1<br><b>左侧目录：</b><span class=\"mono\">%2</span>"
                           "<br><b>右侧目录：</b><span class=\"mono\">%3</span></div>")
                .arg(htmlEscape(reportTimeText(time)), htmlEscape(leftFolder), htmlEscape(rightFolder));
    // Chained calls suffice here because the inserted values are numbers and cannot bring in new
    // placeholders.
    html += QStringLiteral("<div class=\"card chips\"><span style=\"background:#ECEFF1;color:#37474F\">条目 %1（目录 %2）</span>"
                           "<span style=\"background:#E8F5E9;color:#2E7D32\">相同 %3</span>"
                           "<span style=\"background:#FFF3CD;color:#8D6E00\">不同 %4</span>"
                           "<span style=\"background:#FFE5E5;color:#C62828\">仅左 %5</span>"
                           "<span style=\"background:#E3F2FD;color:#1565C0\">仅右 %6</span>"
                           "<span style=\"background:#ECEFF1;color:#607D8B\">未比较 %7</span></div>")
                .arg(s.entries)
                .arg(s.directories)
                .arg(s.same)
                .arg(s.different)
                .arg(s.leftOnly)
                .arg(s.rightOnly)
                .arg(s.notCompared);
    if (s.errors > 0)
        appendNote(html, QStringLiteral("有 %1 个条目比较出错。").arg(s.errors));
    if (s.notCompared > 0)
        appendNote(html, QStringLiteral("有 %1 个条目尚未比较，可在目录比较页点击「开始比较」后再导出。").arg(s.notCompared));
    if (s.entries == 0)
        html += QStringLiteral("<div class=\"card\">当前没有可导出的目录条目。请先在目录比较页执行比较。</div>");

    if (s.entries > 0) {
        html += QStringLiteral("<h2>目录结构</h2><table class=\"grid\"><tr><th style=\"width:44%\">名称 / 相对路径</th>"
                               "<th style=\"width:90px\">状态</th><th style=\"width:20%\">左侧</th>"
                               "<th style=\"width:20%\">右侧</th></tr>");
        LocalTimeTexts times;
        for (const FolderReportRow& row : w.rows)
            appendTreeRow(html, row, times);
        html += QLatin1String("</table>");
    }

    if (!w.differingFiles.isEmpty()) {
        html += QStringLiteral("<h2>差异文件内容</h2>") + reportLegendHtml();
        appendNote(html, QStringLiteral("展开下面每一项即可查看左右两侧的原始文本与逐行差异；相同文件未展开（内容一致）。"));
        for (int i = 0; i < w.differingFiles.size(); ++i) {
            // Index 200 is reached only when there are more files than the cap, so exactly 200
            // produce no note. The cap also bounds how many files are read.
            if (i == kExpandedFiles) {
                appendNote(html, QStringLiteral("差异文件较多，仅展开前 200 个。"));
                break;
            }
            appendFileSection(html, leftFolder, rightFolder, *w.differingFiles.at(i));
        }
    }
    html += reportPageEnd();
    return html;
}

} // namespace vexalo
