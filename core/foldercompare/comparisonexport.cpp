/*
 * Turns a folder comparison tree into a flat report in one of three formats. write checks the
 * format, render flattens the tree into rows and formats them as one UTF-8 document in memory, and
 * writeOutputFile stores the result. isFormat and render each hold their own list of format names,
 * which must agree: a name added only to isFormat would yield an empty document.
 */
#include "core/foldercompare/comparisonexport.h"

#include "core/types/syncplanitem.h"
#include "core/datasource/wholefile.h"

#include <QStringList>

namespace vexalo {
namespace {

struct Row {
    int status;
    QString statusText;
    QString path;
};

// Walks depth first, each node before its children: a node a with child b, followed by a node c,
// gives a, b, c. The root itself gets no row.
void collectRows(const CompareResult& node, QVector<Row>& rows)
{
    for (const CompareResult& child : node.children) {
        // This item serves only to turn the status into its text.
        SyncPlanItem label;
        label.status = child.status;
        // An entry missing on the left takes its path from the right, so one-sided entries are
        // still named.
        rows.append({int(child.status), label.statusText(),
                     child.left.exists() ? child.left.relativePath : child.right.relativePath});
        collectRows(child, rows);
    }
}

// Quotes a field only when a comma, quote or line break would split it, and doubles inner quotes:
// a"b,c becomes "a""b,c".
QString csvField(const QString& text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString renderHtml(const QVector<Row>& rows, const QString& leftRoot, const QString& rightRoot)
{
    QString html;
    html += QStringLiteral(
        "<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\"/>\n"
        "<title>文件夹比较结果</title>\n<style>\n"
        "body { font-family: sans-serif; margin: 16px; }\n"
        "table { border-collapse: collapse; }\n"
        "th, td { border: 1px solid #ccc; padding: 2px 8px; text-align: left; }\n"
        "tr.s3 td { background: #fde2e2; }\n"
        "tr.s4 td { background: #e2ecfd; }\n"
        "tr.s5 td { background: #e6f6e2; }\n"
        "</style>\n</head>\n<body>\n<h1>文件夹比较结果</h1>\n");
    html += QStringLiteral("<p>左侧: %1<br/>右侧: %2</p>\n").arg(leftRoot.toHtmlEscaped(), rightRoot.toHtmlEscaped());
    html += QStringLiteral("<table>\n<thead><tr><th>状态</th><th>路径</th></tr></thead>\n<tbody>\n");
    // The status number forms the row class, so the s3, s4 and s5 style rules depend on the
    // numeric values of the statuses. Text and path go into one arg call; in separate calls, a
    // "%3" within the first text would be taken for a placeholder.
    for (const Row& r : rows)
        html += QStringLiteral("<tr class=\"s%1\"><td>%2</td><td>%3</td></tr>\n")
                    .arg(r.status)
                    .arg(r.statusText.toHtmlEscaped(), r.path.toHtmlEscaped());
    html += QStringLiteral("</tbody>\n</table>\n</body>\n</html>\n");
    return html;
}

} // namespace

bool ComparisonExport::isFormat(const QString& format)
{
    const QString f = format.toLower();
    return f == QLatin1String("text") || f == QLatin1String("csv") || f == QLatin1String("html");
}

QByteArray ComparisonExport::render(const CompareResult& root, const QString& format, const QString& leftRoot,
                                    const QString& rightRoot)
{
    QVector<Row> rows;
    collectRows(root, rows);
    const QString f = format.toLower();
    QString out;
    if (f == QLatin1String("html")) {
        out = renderHtml(rows, leftRoot, rightRoot);
    } else if (f == QLatin1String("csv")) {
        for (const Row& r : rows)
            out += csvField(r.statusText) + QLatin1Char(',') + csvField(r.path) + QLatin1Char('\n');
    } else if (f == QLatin1String("text")) {
        for (const Row& r : rows)
            out += r.statusText + QLatin1Char('\t') + r.path + QLatin1Char('\n');
    }
    return out.toUtf8();
}

bool ComparisonExport::write(const CompareResult& root, const QString& format, const QString& leftRoot,
                             const QString& rightRoot, const QString& outputPath, QString* errorText)
{
    const auto fail = [&](const QString& why) {
        if (errorText)
            *errorText = why;
        return false;
    };
    if (!isFormat(format))
        return fail(QStringLiteral("未知的导出格式: %1").arg(format));
    // A local string gives the writer somewhere to put its reason even when the caller passed no
    // errorText, and the caller's string stays untouched on success.
    QString why;
    if (!writeOutputFile(outputPath, render(root, format, leftRoot, rightRoot), &why))
        return fail(why);
    return true;
}

} // namespace vexalo
