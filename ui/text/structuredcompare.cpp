/*
 * Decides which structured format a pair of texts shares, and compares, views or reformats them in
 * the canonical form that normalizeStructured gives. The format found first is handed to the other
 * functions, which normalise each side on its own and pass parse failures on as results or
 * translated messages. Nothing is kept between calls.
 */
#include "ui/text/structuredcompare.h"

#include <QCoreApplication>

namespace vexalo {

// Blank lines are skipped and the first other line alone decides, so a large file costs little;
// with only blank lines the result is None.
StructuredFormat detectStructuredFormat(const QStringList& lines)
{
    for (const QString& line : lines) {
        if (!line.trimmed().isEmpty())
            return detectStructuredFormat(line);
    }
    return StructuredFormat::None;
}

StructuredFormat structuredFormatForPair(const QString& leftPath, const QString& rightPath,
                                         const QStringList* leftLines, const QStringList* rightLines)
{
    if (leftPath.isEmpty() || rightPath.isEmpty())
        return StructuredFormat::None;
    const StructuredFormat a = structuredFormatForFile(leftPath);
    const StructuredFormat b = structuredFormatForFile(rightPath);
    // Two known suffixes settle the matter: when they differ the result is None and the contents
    // are not looked at.
    if (a != StructuredFormat::None && b != StructuredFormat::None)
        return a == b ? a : StructuredFormat::None;
    if (a != StructuredFormat::None)
        return a;
    if (b != StructuredFormat::None)
        return b;
    // Neither suffix is known here, so both contents must agree on one format.
    if (!leftLines || !rightLines)
        return StructuredFormat::None;
    const StructuredFormat e = detectStructuredFormat(*leftLines);
    const StructuredFormat f = detectStructuredFormat(*rightLines);
    return e != StructuredFormat::None && e == f ? e : StructuredFormat::None;
}

bool structuresEqual(StructuredFormat format, const QString& left, const QString& right)
{
    // The sum is taken in 64 bits so that two large sizes cannot overflow before the limit stops
    // the costly normalising.
    if (format == StructuredFormat::None || qint64(left.size()) + right.size() > kStructureCheckLimit)
        return false;
    const StructuredNormalizeResult l = normalizeStructured(format, left);
    if (!l.ok)
        return false;
    const StructuredNormalizeResult r = normalizeStructured(format, right);
    return r.ok && l.text == r.text;
}

QString structuredCheckText(StructuredFormat format)
{
    return QCoreApplication::translate("vexalo::TextCompareWidget", "结构化比较（%1）").arg(structuredFormatName(format));
}

QString structuredCheckToolTip(StructuredFormat format)
{
    return QCoreApplication::translate("vexalo::TextCompareWidget",
                                       "按结构比较 %1：键/属性排序、忽略缩进与注释、忽略键顺序。\n"
                                       "开启后显示规范化的只读视图，关闭即恢复原始内容。")
        .arg(structuredFormatName(format));
}

StructuredViewStart startStructuredView(StructuredFormat format, const QString& left, const QString& right)
{
    StructuredViewStart start;
    const StructuredNormalizeResult l = normalizeStructured(format, left);
    const StructuredNormalizeResult r = normalizeStructured(format, right);
    if (!l.ok || !r.ok) {
        // Both strings go into one arg call, so a %1 inside the parser's message is not replaced.
        start.error = QCoreApplication::translate("vexalo::TextCompareWidget", "%1 解析失败，无法进行结构化比较：\n\n%2")
                          .arg(structuredFormatName(format), !l.ok ? l.error : r.error);
        return start;
    }
    start.ok = true;
    start.left = l.text;
    start.right = r.text;
    start.note = !l.note.isEmpty() ? l.note : r.note;
    return start;
}

namespace {

// The canonical form of one side; false with the normaliser's error when it fails.
bool formatSide(StructuredFormat format, const QString& text, QString* out, QString* error)
{
    const StructuredNormalizeResult res = normalizeStructured(format, text);
    if (!res.ok) {
        *error = res.error;
        return false;
    }
    *out = res.text;
    // The text "{}\n" with canonical form "{}" gets its line end back here, so it does not count
    // as changed.
    if (text.endsWith(QLatin1Char('\n')) && !out->endsWith(QLatin1Char('\n')))
        *out += QLatin1Char('\n');
    return true;
}

} // namespace

StructuredFormatting formatStructuredTexts(StructuredFormat format, const QString& left, const QString& right,
                                           bool doLeft, bool doRight)
{
    StructuredFormatting out;
    out.left = left;
    out.right = right;
    // Each side is handled alone: a failure on one adds a message and leaves that text as it was,
    // while the other can still be formatted.
    const auto side = [&](QString* text, bool* changed, const QString& label) {
        QString formatted;
        QString error;
        if (!formatSide(format, *text, &formatted, &error)) {
            out.messages << label.arg(error);
        } else if (formatted != *text) {
            *text = formatted;
            *changed = true;
        }
    };
    if (doLeft)
        side(&out.left, &out.leftChanged, QCoreApplication::translate("vexalo::TextCompareWidget", "左侧：%1"));
    if (doRight)
        side(&out.right, &out.rightChanged, QCoreApplication::translate("vexalo::TextCompareWidget", "右侧：%1"));
    return out;
}

QString structuredStatus(StructuredFormat format, int blocks, int leftLines, int rightLines, const QString& note)
{
    QString status = QCoreApplication::translate("vexalo::TextCompareWidget",
                                                 "结构化比较（%1，只读）：差异块 %2  |  左 %3 行 / 右 %4 行")
                         .arg(structuredFormatName(format))
                         .arg(blocks)
                         .arg(leftLines)
                         .arg(rightLines);
    // The note is added after the arg calls, so percent signs in it stay as they are.
    if (!note.isEmpty())
        status += QStringLiteral("  |  ") + note;
    return status;
}

} // namespace vexalo
