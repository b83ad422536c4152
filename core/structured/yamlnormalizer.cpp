/*
 * Turns YAML text into a canonical form, so that two documents differing in key order, quoting,
 * number spelling or comments can come out as the same text. Text is cut into indented lines,
 * parsed by recursive descent into a node tree, and written back with sorted keys and fixed
 * indentation. Scalars are normalised while parsing, so the tree already holds their final text.
 * The parsing methods share one cursor, `position`, which moves past a line before its nested
 * lines are read. When any step rejects the input, the whole text goes through a simpler
 * line-by-line clean-up instead, and the result carries a note with the reason.
 */
#include "core/structured/yamlnormalizer.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace vexalo {
namespace {

// Callers start a line at None and carry the state through stepQuotes, so colons and hashes inside
// quotes are not taken as syntax.
enum class QuoteState { None, Double, Single };

// Advances the quote state over line[i]; returns the index of the last character consumed.
int stepQuotes(const QString& line, int i, QuoteState* state)
{
    const QChar c = line.at(i);
    switch (*state) {
    case QuoteState::None:
        if (c == QLatin1Char('"'))
            *state = QuoteState::Double;
        else if (c == QLatin1Char('\''))
            *state = QuoteState::Single;
        return i;
    case QuoteState::Double:
        // A backslash takes the next character with it, so \" does not close the string. With the
        // backslash last on the line the returned index equals the line's size; the callers' loops
        // then end with the state still Double.
        if (c == QLatin1Char('\\'))
            return i + 1;
        if (c == QLatin1Char('"'))
            *state = QuoteState::None;
        return i;
    case QuoteState::Single:
        if (c == QLatin1Char('\'')) {
            // A doubled quote is an escaped one: in 'it''s' the middle pair is skipped together
            // and the string closes at the last quote.
            if (i + 1 < line.size() && line.at(i + 1) == QLatin1Char('\''))
                return i + 1;
            *state = QuoteState::None;
        }
        return i;
    }
    return i;
}

bool enclosedIn(const QString& t, QChar quote)
{
    // The size test keeps a lone quote character from counting as both its own opening and closing
    // quote.
    return t.size() > 1 && t.startsWith(quote) && t.endsWith(quote);
}

QString unquoteSingle(const QString& t)
{
    return t.mid(1, t.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
}

// An integer keeps all its digits: only the sign and leading zeros have more than one form.
QString integerText(const QString& t)
{
    int i = 0;
    bool negative = false;
    if (t.at(0) == QLatin1Char('-') || t.at(0) == QLatin1Char('+')) {
        negative = t.at(0) == QLatin1Char('-');
        i = 1;
    }
    // Stops before the last character, so a zero keeps one digit: "-007" gives "-7", while "+000"
    // and "-0" both give "0".
    while (i < t.size() - 1 && t.at(i) == QLatin1Char('0'))
        ++i;
    const QString digits = t.mid(i);
    return negative && digits != QLatin1String("0") ? QLatin1Char('-') + digits : digits;
}

// A non-integer number: whole values below 2^64 as the integer they exactly are (so that they
// equal the same integer written without a fraction), others in the shortest form that reads back.
QString floatText(double d)
{
    const double a = std::fabs(d);
    if (a != std::floor(a))
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    // The bound is 2^64, above which the cast to quint64 would be undefined. So 1e3 becomes "1000"
    // and -0.0 becomes "0", but 1e20 goes on to the exponent form.
    if (a < 18446744073709551616.0) {
        const quint64 u = static_cast<quint64>(a);
        return (d < 0 && u != 0 ? QStringLiteral("-") : QString()) + QString::number(u);
    }
    return QString::number(d, 'e', QLocale::FloatingPointShortest);
}

// False only when replacing white-space runs by one space cannot change `t`: plain ASCII with
// no blank other than single spaces.
bool mayHoldWhiteSpaceRun(const QString& t)
{
    for (int i = 0; i < t.size(); ++i) {
        const ushort c = t.at(i).unicode();
        if (c >= 0x80 || (c <= 0x20 && (c != ' ' || (i + 1 < t.size() && t.at(i + 1).unicode() <= 0x20))))
            return true;
    }
    return false;
}

} // namespace

// Returns false so that a caller can record the error and give up in one statement; each level
// above passes the false on, leaving the first message in place.
bool YamlParser::fail(const YamlLine& line, const QString& message)
{
    error = QStringLiteral("第 %1 行：%2").arg(line.lineNumber).arg(message);
    return false;
}

bool YamlParser::parseNode(int indent, YamlNode* out)
{
    if (position >= lines.size()) {
        *out = YamlNode();
        return true;
    }
    const YamlLine& line = lines.at(position);
    // Must come before the key test, because "- a: 1" would also split at its colon, with "- a" as
    // the key.
    if (isYamlSequenceItem(line.text))
        return parseSequence(indent, out);
    QString key, value;
    if (splitYamlKeyValue(line.text, &key, &value))
        return parseMapping(indent, out);
    // A bare scalar is accepted just as the last line. With "a" followed by "b" the first line is
    // neither item nor key, so the parse fails.
    if (position == lines.size() - 1) {
        out->kind = YamlNode::Scalar;
        out->scalar = normalizeYamlScalar(line.text);
        ++position;
        return true;
    }
    return fail(line, QStringLiteral("无法识别的 YAML 结构"));
}

// The value of an entry whose line has just been read; `indent` is the entry's key column.
bool YamlParser::parseEntryValue(const YamlLine& line, const QString& value, int indent, YamlNode* out)
{
    *out = YamlNode();
    if (!value.isEmpty()) {
        QString what;
        if (yamlUnsupportedFeature(value, &what))
            return fail(line, QStringLiteral("含%1，暂不支持结构化解析").arg(what));
        out->kind = YamlNode::Scalar;
        out->scalar = normalizeYamlScalar(value);
        return true;
    }
    // `position` already points past the entry's line, so deeper lines here are its nested value.
    // Without them the node stays Null, as for "a:" at the end of the text.
    if (position < lines.size() && lines.at(position).indent > indent)
        return parseNode(lines.at(position).indent, out);
    return true;
}

bool YamlParser::parseMapping(int indent, YamlNode* out)
{
    *out = YamlNode();
    out->kind = YamlNode::Mapping;
    while (position < lines.size()) {
        const YamlLine& line = lines.at(position);
        // A shallower line belongs to an enclosing node, so it is left unread for the caller.
        if (line.indent < indent)
            return true;
        if (line.indent > indent)
            return fail(line, QStringLiteral("缩进不一致"));
        if (isYamlSequenceItem(line.text))
            return fail(line, QStringLiteral("此处不应出现列表项"));
        QString key, value;
        if (!splitYamlKeyValue(line.text, &key, &value))
            return fail(line, QStringLiteral("缺少冒号，无法解析为键值"));
        // Has to precede parseEntryValue, which looks for the nested value at `position`.
        ++position;
        YamlNode child;
        if (!parseEntryValue(line, value, indent, &child))
            return false;
        // A repeated key overwrites the earlier value, so the last one wins.
        out->map[normalizeYamlKey(key)] = child;
    }
    return true;
}

bool YamlParser::parseSequence(int indent, YamlNode* out)
{
    *out = YamlNode();
    out->kind = YamlNode::Sequence;
    while (position < lines.size() && lines.at(position).indent == indent
           && isYamlSequenceItem(lines.at(position).text)) {
        const YamlLine& line = lines.at(position);
        const QString rest = line.text.mid(1).trimmed();
        ++position;
        YamlNode item;
        QString key, value;
        if (rest.isEmpty()) {
            if (position < lines.size() && lines.at(position).indent > indent) {
                if (!parseNode(lines.at(position).indent, &item))
                    return false;
            }
        } else if (splitYamlKeyValue(rest, &key, &value)) {
            // Finds the column of the first key after the dash. For "- a: 1" at indent 0 the text
            // after the dash starts at offset 2, so a following "b: 2" indented by 2 belongs to
            // the same mapping. With "-   a: 1" the column is 4.
            int restStart = 1;
            while (restStart < line.text.size() && line.text.at(restStart).isSpace())
                ++restStart;
            const int keyColumn = line.indent + restStart;
            item.kind = YamlNode::Mapping;
            YamlNode first;
            // Passing the key's column rather than the dash's means a nested value must be
            // indented deeper than the key itself; a line level with the key is a sibling.
            if (!parseEntryValue(line, value, keyColumn, &first))
                return false;
            item.map[normalizeYamlKey(key)] = first;
            if (position < lines.size() && lines.at(position).indent == keyColumn
                && !isYamlSequenceItem(lines.at(position).text)) {
                YamlNode more;
                if (!parseMapping(keyColumn, &more))
                    return false;
                // Merges the remaining keys over the first one, keeping the last-wins rule of
                // parseMapping.
                for (auto it = more.map.constBegin(); it != more.map.constEnd(); ++it)
                    item.map[it.key()] = it.value();
            }
        } else {
            QString what;
            if (yamlUnsupportedFeature(rest, &what))
                return fail(line, QStringLiteral("含%1，暂不支持结构化解析").arg(what));
            item.kind = YamlNode::Scalar;
            item.scalar = normalizeYamlScalar(rest);
        }
        out->items.append(item);
    }
    // The loop also ends at a deeper line that no item took, such as an indented "b" below "- a".
    // Shallower lines, and non-items in the same column, are left to the caller.
    if (position < lines.size() && lines.at(position).indent > indent)
        return fail(lines.at(position), QStringLiteral("缩进不一致"));
    return true;
}

QString stripYamlComment(const QString& line, bool* unclosedQuote)
{
    QuoteState state = QuoteState::None;
    for (int i = 0; i < line.size(); ++i) {
        // A hash needs white space before it or the start of the line, so "a#b" is kept whole
        // while "a #b" is cut to "a ", trailing blank included.
        if (state == QuoteState::None && line.at(i) == QLatin1Char('#')
            && (i == 0 || line.at(i - 1).isSpace()))
            return line.left(i);
        i = stepQuotes(line, i, &state);
    }
    // The flag is only ever set, never cleared, so the caller must start it at false; it may also
    // pass null when it does not care.
    if (state != QuoteState::None && unclosedQuote)
        *unclosedQuote = true;
    return line;
}

bool tokenizeYaml(const QString& text, QVector<YamlLine>* lines, QString* reason)
{
    lines->clear();
    const QVector<QStringRef> parts = text.splitRef(QLatin1Char('\n'));
    for (int n = 1; n <= parts.size(); ++n) {
        QString line = parts.at(n - 1).toString();
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        bool unclosed = false;
        const QString stripped = stripYamlComment(line, &unclosed);
        // Quotes are tracked per line, so a quoted string running over several lines ends the
        // tokenizing here.
        if (unclosed) {
            *reason = QStringLiteral("第 %1 行：引号未闭合").arg(n);
            return false;
        }
        int indent = 0;
        int i = 0;
        for (; i < stripped.size(); ++i) {
            if (stripped.at(i) == QLatin1Char(' '))
                indent += 1;
            else if (stripped.at(i) == QLatin1Char('\t'))
                indent += 2;
            else
                break;
        }
        const QString content = stripped.mid(i).trimmed();
        if (content.isEmpty())
            continue;
        if (content == QLatin1String("---")) {
            // A "---" before any content is skipped; one after content would start a second
            // document, which a single tree cannot hold.
            if (!lines->isEmpty()) {
                *reason = QStringLiteral("包含多个 YAML 文档");
                return false;
            }
            continue;
        }
        if (content == QLatin1String("...") || content.startsWith(QLatin1Char('%')))
            continue;
        lines->append(YamlLine{indent, content, n});
    }
    return true;
}

bool isYamlSequenceItem(const QString& text)
{
    // The dash must stand alone or have a space after it, so "-5" stays a scalar.
    return text == QLatin1String("-") || text.startsWith(QLatin1String("- "));
}

bool splitYamlKeyValue(const QString& text, QString* key, QString* value)
{
    QuoteState state = QuoteState::None;
    for (int i = 0; i < text.size(); ++i) {
        if (state == QuoteState::None && text.at(i) == QLatin1Char(':')
            && (i + 1 == text.size() || text.at(i + 1).isSpace())) {
            *key = text.left(i).trimmed();
            if (key->isEmpty())
                return false;
            *value = text.mid(i + 1).trimmed();
            return true;
        }
        i = stepQuotes(text, i, &state);
    }
    return false;
}

bool yamlUnsupportedFeature(const QString& value, QString* what)
{
    if (value.isEmpty())
        return false;
    // Only the first character decides, so "a & b" passes and so does a quoted "[x]", which starts
    // with its quote. The callers pass trimmed text.
    switch (value.at(0).unicode()) {
    case '|':
    case '>':
        *what = QStringLiteral("块标量");
        return true;
    case '&':
    case '*':
    case '!':
        *what = QStringLiteral("锚点/别名/标签");
        return true;
    case '{':
    case '[':
        *what = QStringLiteral("流式集合");
        return true;
    default:
        return false;
    }
}

QString normalizeYamlKey(const QString& key)
{
    // Makes a, 'a' and "a" the same map key. Escapes inside double quotes are kept as written.
    const QString t = key.trimmed();
    if (enclosedIn(t, QLatin1Char('\'')))
        return unquoteSingle(t);
    if (enclosedIn(t, QLatin1Char('"')))
        return t.mid(1, t.size() - 2);
    return t;
}

QString quoteYamlString(const QString& s)
{
    QString q = s;
    // Backslashes go first; otherwise those added in front of quotes would be doubled too.
    q.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    q.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return q;
}

QString normalizeYamlScalar(const QString& value)
{
    // Quoted values are settled before the other tests, so '5' becomes the string "5" with its
    // quotes, distinct from the number 5, and 'true' is not a boolean.
    const QString t = value.trimmed();
    if (enclosedIn(t, QLatin1Char('\'')))
        return QLatin1Char('"') + quoteYamlString(unquoteSingle(t)) + QLatin1Char('"');
    if (enclosedIn(t, QLatin1Char('"')))
        return t;
    if (t == QLatin1String("~") || t.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("null");
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("true");
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("false");
    // Anchored, so the whole text must be a number; "1.2.3" remains a string.
    static const QRegularExpression number(QRegularExpression::anchoredPattern(
        QStringLiteral("[-+]?(?:[0-9]+(?:\\.[0-9]*)?|\\.[0-9]+)(?:[eE][-+]?[0-9]+)?")));
    if (!t.isEmpty() && number.match(t).hasMatch()) {
        // Integers skip the conversion to double, which would lose digits beyond 2^53, as in
        // 9007199254740993.
        if (!t.contains(QLatin1Char('.')) && !t.contains(QLatin1Char('e')) && !t.contains(QLatin1Char('E')))
            return integerText(t);
        bool ok = false;
        const double d = t.toDouble(&ok);
        // A number too large for a double, such as 1e999, falls through and is kept as a quoted
        // string.
        if (ok && std::isfinite(d))
            return floatText(d);
    }
    QString collapsed = t;
    if (mayHoldWhiteSpaceRun(t)) {
        static const QRegularExpression whiteSpace(QStringLiteral("\\s+"));
        collapsed.replace(whiteSpace, QStringLiteral(" "));
    }
    return QLatin1Char('"') + quoteYamlString(collapsed) + QLatin1Char('"');
}

void serializeYamlNode(const YamlNode& node, int depth, QStringList* lines)
{
    const QString indent(2 * depth, QLatin1Char(' '));
    switch (node.kind) {
    case YamlNode::Null:
        lines->append(indent + QLatin1String("null"));
        break;
    case YamlNode::Scalar:
        lines->append(indent + node.scalar);
        break;
    case YamlNode::Mapping:
        // QMap iterates in ascending key order, which makes the source order of keys irrelevant.
        for (auto it = node.map.constBegin(); it != node.map.constEnd(); ++it) {
            const YamlNode& v = it.value();
            if (v.kind == YamlNode::Scalar) {
                lines->append(indent + it.key() + QLatin1String(": ") + v.scalar);
            } else if (v.kind == YamlNode::Null) {
                lines->append(indent + it.key() + QLatin1String(": null"));
            } else {
                lines->append(indent + it.key() + QLatin1Char(':'));
                serializeYamlNode(v, depth + 1, lines);
            }
        }
        break;
    case YamlNode::Sequence:
        for (const YamlNode& item : node.items) {
            if (item.kind == YamlNode::Scalar) {
                lines->append(indent + QLatin1String("- ") + item.scalar);
            } else if (item.kind == YamlNode::Null) {
                lines->append(indent + QLatin1String("- null"));
            } else {
                // The dash gets its own line and the content goes one level deeper, so "- a: 1" is
                // written as "-" and then "  a: 1".
                lines->append(indent + QLatin1Char('-'));
                serializeYamlNode(item, depth + 1, lines);
            }
        }
        break;
    }
}

QString lineNormalizeYaml(const QString& text)
{
    QStringList kept;
    const QVector<QStringRef> parts = text.splitRef(QLatin1Char('\n'));
    for (const QStringRef& part : parts) {
        QString line = part.toString();
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Null, because an unclosed quote is no obstacle here: such a line is just kept without a
        // comment being cut after the quote.
        line = stripYamlComment(line, nullptr);
        line.replace(QLatin1Char('\t'), QLatin1String("  "));
        // Trims only the end, since leading blanks carry the structure; lines left empty are
        // dropped.
        int end = line.size();
        while (end > 0 && line.at(end - 1).isSpace())
            --end;
        line.truncate(end);
        if (!line.isEmpty())
            kept.append(line);
    }
    return kept.join(QLatin1Char('\n'));
}

StructuredNormalizeResult normalizeYaml(const QString& text)
{
    StructuredNormalizeResult result;
    result.ok = true;
    QVector<YamlLine> lines;
    QString reason;
    YamlNode root;
    bool parsed = tokenizeYaml(text, &lines, &reason);
    // Text with no content lines skips the parser and leaves the root Null, so the result is
    // "null".
    if (parsed && !lines.isEmpty()) {
        YamlParser parser(lines);
        // The first line's indent sets the root column, so a document indented as a whole still
        // parses.
        if (!parser.parseNode(lines.at(0).indent, &root)) {
            reason = parser.error;
            parsed = false;
        } else if (parser.position < lines.size()) {
            // The root node can end early, as when "  a: 1" is followed by an unindented "b: 2";
            // leftover lines count as a failure rather than being dropped.
            reason = QStringLiteral("第 %1 行：缩进不一致").arg(lines.at(parser.position).lineNumber);
            parsed = false;
        }
    }
    if (!parsed) {
        // `ok` stays true on this path; `lineFallback` and the note tell the caller that the text
        // was normalised by line. It starts again from the original text, not from the tokenized
        // lines.
        result.lineFallback = true;
        result.text = lineNormalizeYaml(text);
        result.note = QStringLiteral("YAML 复杂语法（%1），已改为按行规范化比较").arg(reason);
        return result;
    }
    QStringList out;
    serializeYamlNode(root, 0, &out);
    result.text = out.join(QLatin1Char('\n'));
    return result;
}

} // namespace vexalo
