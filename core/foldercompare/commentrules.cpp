/*
 * Tells whether two texts differ only in comments and in layout at line level. commentEqual goes
 * from file name to suffix to rule, then sends each text through stripComments and normaliseLines
 * and compares the results. The stripping is a single left-to-right scan that knows quotes and
 * markers but no language grammar. Apart from the rule table, which is built once and then only
 * read, nothing is kept between calls.
 */
#include "core/foldercompare/commentrules.h"

#include <algorithm>

#include <QHash>
#include <QStringList>

namespace vexalo {
namespace {

// A suffix may stand in several lists and collects their flags, since operator[] creates an empty
// rule the first time and finds it again later: "cfg" ends with both hashMark and semicolon. Keys
// must be lower case, as compareSuffix delivers them.
QHash<QString, CommentRule> buildRules()
{
    QHash<QString, CommentRule> rules;
    const auto add = [&rules](std::initializer_list<const char*> suffixes, bool CommentRule::*flag) {
        for (const char* s : suffixes)
            rules[QLatin1String(s)].*flag = true;
    };
    const std::initializer_list<const char*> cLike = {
        "c",  "cc",  "cpp",   "cxx",  "h",    "hh",     "hpp",   "hxx",   "inl",   "cs",  "java",
        "js", "jsx", "ts",    "tsx",  "m",    "mm",     "go",    "rs",    "php",   "swift", "kt",
        "kts", "scala", "dart", "gradle", "proto", "css", "scss", "less", "vue", "svelte"};
    add(cLike, &CommentRule::slashSlash);
    add(cLike, &CommentRule::slashStar);
    add({"py", "pyw", "rb", "sh", "bash", "zsh", "ps1", "pl", "yaml", "yml", "toml", "cfg", "conf", "cmake", "mk",
         "r", "makefile", "dockerfile", "gitignore"},
        &CommentRule::hashMark);
    add({"html", "htm", "xml", "xhtml", "svg", "md", "markdown"}, &CommentRule::markup);
    add({"sql", "lua", "hs"}, &CommentRule::dashDash);
    add({"ini", "cfg"}, &CommentRule::semicolon);
    add({"tex", "sty"}, &CommentRule::percent);
    return rules;
}

// Index of the next LF at or after `from`, or -1.
int nextLineFeed(const QString& text, int from)
{
    return text.indexOf(QLatin1Char('\n'), from);
}

} // namespace

QString compareSuffix(const QString& fileName)
{
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    // A name without a suffix stands for itself, so "Makefile" finds the key "makefile";
    // ".gitignore" takes the normal path and gives "gitignore".
    if (dot < 0 || dot == fileName.size() - 1)
        return fileName.toLower();
    return fileName.mid(dot + 1).toLower();
}

CommentRule commentRuleFor(const QString& suffix)
{
    // A function-local static is initialised once, safely across threads.
    static const QHash<QString, CommentRule> rules = buildRules();
    // value() returns a rule without flags for an unknown suffix and inserts nothing, so lookups
    // leave the shared table unchanged.
    return rules.value(suffix);
}

QString stripComments(const QString& text, CommentRule rule)
{
    QString out;
    out.reserve(text.size());
    const int n = text.size();
    const QChar* s = text.constData();
    const auto startsAt = [&](int i, const char* marker) {
        for (int k = 0; marker[k]; ++k) {
            if (i + k >= n || s[i + k] != QLatin1Char(marker[k]))
                return false;
        }
        return true;
    };
    bool inString = false;
    QChar quote;
    int i = 0;
    while (i < n) {
        const QChar c = s[i];
        if (inString) {
            out.append(c);
            // A backslash and the character after it are copied as a pair, so an escaped quote
            // does not end the string.
            if (c == QLatin1Char('\\') && i + 1 < n) {
                out.append(s[i + 1]);
                i += 2;
                continue;
            }
            if (c == quote)
                inString = false;
            ++i;
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('`')) {
            out.append(c);
            inString = true;
            quote = c;
            ++i;
            continue;
        }
        const bool lineComment = (rule.slashSlash && startsAt(i, "//"));
        if (!lineComment && rule.slashStar && startsAt(i, "/*")) {
            const int end = text.indexOf(QLatin1String("*/"), i + 2);
            if (end < 0)
                break;
            out.append(QLatin1Char(' '));
            i = end + 2;
            continue;
        }
        if (!lineComment && rule.markup && startsAt(i, "<!--")) {
            const int end = text.indexOf(QLatin1String("-->"), i + 4);
            if (end < 0)
                break;
            out.append(QLatin1Char(' '));
            i = end + 3;
            continue;
        }
        if (lineComment || (rule.hashMark && c == QLatin1Char('#')) || (rule.semicolon && c == QLatin1Char(';'))
            || (rule.percent && c == QLatin1Char('%')) || (rule.dashDash && startsAt(i, "--"))) {
            const int lf = nextLineFeed(text, i);
            if (lf < 0)
                break;
            i = lf;  // the LF itself is copied as an ordinary character
            continue;
        }
        out.append(c);
        ++i;
    }
    return out;
}

QString withoutWhitespace(const QString& text)
{
    // Covers the space and codes 9 to 13 only; other Unicode spaces, such as U+00A0, stay in the
    // text.
    const auto isSpace = [](QChar c) {
        const ushort u = c.unicode();
        return u == ' ' || (u >= '\t' && u <= '\r');
    };
    if (std::none_of(text.cbegin(), text.cend(), isSpace))
        return text;
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (!isSpace(c))
            out += c;
    }
    return out;
}

QString unifyLineEnds(QString text)
{
    // CR LF must go first: replacing lone CRs before it would turn each CR LF into two LFs.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QString normaliseLines(const QString& text)
{
    // The line references point into this string, so it must outlive them.
    const QString unified = unifyLineEnds(text);
    QStringList kept;
    const QVector<QStringRef> lines = unified.splitRef(QLatin1Char('\n'));
    kept.reserve(lines.size());
    for (const QStringRef& line : lines) {
        const QStringRef trimmed = line.trimmed();
        // Dropping empty lines also removes those that held nothing but a comment.
        if (!trimmed.isEmpty())
            kept.append(trimmed.toString());
    }
    return kept.join(QLatin1Char('\n'));
}

bool commentEqual(const QByteArray& a, const QByteArray& b, const QString& fileName)
{
    if (a.contains('\0') || b.contains('\0'))
        return false;
    const CommentRule rule = commentRuleFor(compareSuffix(fileName));
    if (!rule.any())
        return false;
    // Stripping comes first because it leaves blanks that trimming then removes: "x = 1; // one"
    // equals "x = 1;". White space within a line still counts.
    return normaliseLines(stripComments(QString::fromUtf8(a), rule))
        == normaliseLines(stripComments(QString::fromUtf8(b), rule));
}

} // namespace vexalo
