/*
 * Supplies the fixed HTML frame of a report: style sheet, opening and closing markup, and colour
 * legend. reportPageStart embeds the sheet in the head, so the page needs no separate style file,
 * and leaves html, body and the wrap column open; reportPageEnd closes those three, so the two
 * calls belong together with the content between them. The legend belongs inside that frame, since
 * its layout comes from the sheet's .legend rules. Sheet and legend are built on first use and
 * kept, and both take the gap stripes from kGapHatching, so the sample matches the real gaps.
 */
#include "ui/shell/report/reportstyle.h"

namespace vexalo {

namespace {

// The 45° stripes of a gap, in the style sheet and in the legend.
constexpr char kGapHatching[] = "repeating-linear-gradient(45deg,#c3cad4 0,#c3cad4 1px,#f3f4f6 1px,#f3f4f6 6px)";

} // namespace

// The class names are a contract with the code that writes the markup: the text report emits names
// such as cell, gap, ln, cd-l, wl, sm and sc as plain strings, so renaming one here alone drops
// its styling without any error.
QString reportStyleSheet()
{
    // arg fills the single %1, in the .gap rule. The other percent signs, as in 100% and 50%, are
    // followed by a semicolon and so are left alone; a digit straight after a percent sign in a
    // new rule would be read as a place marker.
    static const QString sheet = QStringLiteral(
        "*{box-sizing:border-box}"
        "body{margin:0;background:#f4f6f8;color:#222;"
        "font:14px \"Segoe UI\",\"Microsoft YaHei\",Arial,sans-serif}"
        ".wrap{max-width:1500px;margin:0 auto;padding:24px 28px 60px}"
        "h1{font-size:22px;color:#1565C0;margin:0 0 6px}"
        "h2{font-size:17px;color:#1565C0;margin:26px 0 10px}"
        "h3{font-size:14px;margin:14px 0 8px}"
        ".meta{color:#555;font-size:13px;line-height:1.9}"
        ".mono{font-family:Consolas,\"Courier New\",monospace}"
        ".card{background:#fff;border:1px solid #e2e6ea;border-radius:8px;padding:14px 18px;margin:14px 0}"
        ".chips span{display:inline-block;margin:4px 10px 4px 0;padding:3px 12px;border-radius:12px;font-size:13px}"
        "table.grid{width:100%;border-collapse:collapse;background:#fff;font-size:13px}"
        "table.grid th,table.grid td{border:1px solid #e4e8ec;padding:5px 8px;text-align:left;vertical-align:top}"
        "table.grid th{background:#eef3f8}"
        "tr.drow td{background:#fbfcfd;font-weight:600}"
        "td.st{white-space:nowrap}"
        ".tag{display:inline-block;padding:0 7px;border-radius:3px;font-size:12px;white-space:nowrap}"
        ".t-same{background:#E8F5E9;color:#2E7D32}"
        ".t-diff{background:#FFF3CD;color:#8D6E00}"
        ".t-orphanl{background:#FFE5E5;color:#C62828}"
        ".t-orphanr{background:#E3F2FD;color:#1565C0}"
        ".t-unknown{background:#ECEFF1;color:#607D8B}"
        "details{background:#fff;border:1px solid #e2e6ea;border-radius:6px;margin:10px 0}"
        "summary{cursor:pointer;padding:9px 12px;font-weight:600;color:#1565C0;font-size:13px}"
        "details[open]>summary{border-bottom:1px solid #e2e6ea}"
        ".dhead{display:flex;background:#f2f6fa;border-bottom:1px solid #e2e6ea}"
        ".shead{flex:1 1 50%;min-width:0;padding:6px 10px;font-size:12px;color:#445;"
        "white-space:nowrap;overflow:hidden;text-overflow:ellipsis}"
        ".shead+.shead{border-left:1px solid #e2e6ea}"
        ".diff .ln{display:flex}"
        ".cell{flex:1 1 50%;min-width:0;display:flex;border-bottom:1px solid #f4f6f8}"
        ".cell+.cell{border-left:1px solid #e2e6ea}"
        ".no{flex:0 0 56px;text-align:right;padding:0 8px 0 4px;color:#98a2ad;background:#fafbfc;"
        "font:12px/1.55 Consolas,monospace;user-select:none}"
        ".tx{flex:1 1 auto;min-width:0;padding:0 8px;white-space:pre-wrap;word-wrap:break-word;"
        "overflow-wrap:break-word;font:12.5px/1.55 Consolas,\"Microsoft YaHei\",monospace;min-height:1.55em}"
        ".l-same{background:#fff}"
        ".l-del{background:#FFEBEE}"
        ".l-add{background:#E8F5E9}"
        ".l-empty{background:#F5F7FA}"
        ".gap{min-height:1.55em;background:%1}"
        ".cd-l{background:#EF9A9A}"
        ".cd-r{background:#A5D6A7}"
        ".wl{background:#FFF1B0}"
        ".sm{background:#FFE496}"
        ".sc{background:#FF9800;box-shadow:inset 0 0 0 2px #E65100}"
        ".anchor{position:relative;top:-6px}"
        ".nav{columns:2;column-gap:24px;font-size:13px;margin:0;padding-left:22px}"
        ".nav a{color:#1565C0;text-decoration:none}"
        ".nav a:hover{text-decoration:underline}"
        ".note{color:#8a6d00;background:#FFF8E1;border:1px solid #FFE082;padding:6px 10px;border-radius:4px;"
        "font-size:13px;margin:8px 0}"
        "pre.raw{margin:0;padding:12px;background:#fbfcfd;font:12.5px/1.55 Consolas,\"Microsoft YaHei\",monospace;"
        "white-space:pre-wrap;word-wrap:break-word;overflow-wrap:break-word;max-height:520px;overflow:auto}"
        ".legend{margin:8px 0}"
        ".legend span{display:inline-block;font-size:12px;color:#444;margin-right:14px}"
        ".legend i{display:inline-block;width:12px;height:12px;border:1px solid #ddd;vertical-align:-2px;"
        "margin-right:4px}").arg(QLatin1String(kGapHatching));
    return sheet;
}

// The title goes into the markup as it stands, so a caller has to pass text that is already valid
// HTML.
QString reportPageStart(const QString& title)
{
    // Joined with + rather than arg, so a percent sign in the title or the sheet is plain text.
    // The charset declared here obliges whoever saves the page to write it as UTF-8.
    return QStringLiteral("<!DOCTYPE html><html lang=\"zh-CN\"><head><meta charset=\"utf-8\"><title>") + title
        + QStringLiteral("</title><style>") + reportStyleSheet()
        + QStringLiteral("</style></head><body><div class=\"wrap\">");
}

// Closes only what reportPageStart opened; the content must have closed its own elements before
// this.
QString reportPageEnd()
{
    return QStringLiteral("</div></body></html>");
}

QString reportLegendHtml()
{
    static const QString legend = []() -> QString {
        const QString gap = QLatin1String(kGapHatching);
        // The third to seventh colours repeat the backgrounds of .cd-l, .cd-r, .wl, .sm and .sc in
        // the style sheet, so a change there has to be made here too.
        const QString entries[][2] = {
            {QStringLiteral("#FFCDD2"), QStringLiteral("左侧差异")},
            {QStringLiteral("#C8E6C9"), QStringLiteral("右侧差异")},
            {QStringLiteral("#EF9A9A"), QStringLiteral("左侧字符差异")},
            {QStringLiteral("#A5D6A7"), QStringLiteral("右侧字符差异")},
            {QStringLiteral("#FFF1B0"), QStringLiteral("相同词高亮")},
            {QStringLiteral("#FFE496"), QStringLiteral("查找命中")},
            {QStringLiteral("#FF9800"), QStringLiteral("当前查找")},
            {gap, QStringLiteral("空白缺口")},
        };
        QString html = QStringLiteral("<div class=\"legend\">");
        // The swatch uses the background shorthand because the last entry is a gradient, which
        // background-color would not accept.
        for (const auto& e : entries)
            html += QStringLiteral("<span><i style=\"background:") + e[0] + QStringLiteral("\"></i>") + e[1]
                + QStringLiteral("</span>");
        return html + QStringLiteral("</div>");
    }();
    return legend;
}

} // namespace vexalo
