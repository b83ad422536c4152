/*
 * Colours source text line by line with rules chosen from the file name. setLanguageForFile picks
 * a language and buildRules fills the comment markers and the pattern list for it. For each line,
 * highlightBlock calls computeRanges, which first splits the line into comments, strings and plain
 * code, then runs the patterns and keeps the matches that lie in plain code. The block state
 * carries an open block comment from one line to the next: 1 means still open, 0 means not.
 */
#include "ui/text/codesyntaxhighlighter.h"

#include <QFileInfo>
#include <QSet>

namespace vexalo {
namespace {

// Matches hex, binary and decimal numbers with an optional exponent and suffix letters, such as
// 0xFFu or 1.5e-3f. The closing word boundary rejects a number that runs into other letters, so
// 12px is not matched at all.
const QString& numberPattern()
{
    static const QString pattern = QStringLiteral(
        "\\b(?:0[xX][0-9a-fA-F]+|0[bB][01]+|\\d+(?:\\.\\d+)?(?:[eE][+-]?\\d+)?)[uUlLfF]*\\b");
    return pattern;
}

const QStringList& clikeKeywords()
{
    // The list is split once, on first use, and then shared. Each piece of the literal but the
    // last ends in a space; without it the words on both sides of the break would join into one.
    static const QStringList words = QStringLiteral(
        "if else for while do switch case default break continue return class struct enum union namespace using "
        "template typename public private protected virtual override final static inline const constexpr mutable "
        "explicit friend operator new delete try catch throw noexcept sizeof typedef auto decltype this nullptr true "
        "false import export extends implements interface package abstract synchronized volatile native async await "
        "function var let of in typeof instanceof yield func defer go chan select range map type fallthrough goto fn "
        "impl trait mod pub crate unsafe where dyn match move ref loop mut val when object data sealed internal "
        "readonly").split(QLatin1Char(' '));
    return words;
}

const QStringList& clikeTypes()
{
    static const QStringList words = QStringLiteral(
        "void bool char short int long float double signed unsigned wchar_t size_t ssize_t int8_t int16_t int32_t "
        "int64_t uint8_t uint16_t uint32_t uint64_t string QString QByteArray vector uint usize isize byte rune any "
        "never unknown number boolean").split(QLatin1Char(' '));
    return words;
}

const QStringList& pythonKeywords()
{
    static const QStringList words = QStringLiteral(
        "def class return if elif else for while break continue pass raise try except finally with as import from "
        "lambda yield global nonlocal assert del in is not and or None True False async await match case self")
        .split(QLatin1Char(' '));
    return words;
}

const QStringList& shellKeywords()
{
    static const QStringList words = QStringLiteral(
        "if then else elif fi for while until do done case esac function return export local readonly declare source "
        "echo unset shift exit set").split(QLatin1Char(' '));
    return words;
}

const QStringList& sqlKeywords()
{
    static const QStringList words = QStringLiteral(
        "select from where insert into values update set delete create table drop alter index join left right inner "
        "outer on group by order having limit offset distinct as and or not null is in like between union all case "
        "when then else end primary key foreign references default unique view begin commit rollback transaction")
        .split(QLatin1Char(' '));
    return words;
}

const QStringList& cmakeCommands()
{
    static const QStringList words = QStringLiteral(
        "if elseif else endif foreach endforeach while endwhile function endfunction macro endmacro set unset list "
        "string math file include message option cmake_minimum_required cmake_policy project add_executable "
        "add_library add_subdirectory add_custom_command add_custom_target add_test install find_package find_program "
        "find_library find_path configure_file execute_process target_link_libraries target_include_directories "
        "target_compile_definitions target_compile_options target_compile_features target_sources "
        "target_link_directories set_target_properties get_property set_property get_filename_component "
        "get_directory_property mark_as_advanced include_directories link_directories link_libraries "
        "aux_source_directory source_group enable_testing enable_language return break continue block endblock "
        "cmake_parse_arguments get_cmake_property variable_watch include_guard").split(QLatin1Char(' '));
    return words;
}

// The comparison is exact, so callers pass text that is already in lower case.
bool inSet(const QString& value, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        if (value == QLatin1String(name))
            return true;
    }
    return false;
}

} // namespace

CodeSyntaxHighlighter::CodeSyntaxHighlighter(QTextDocument* parent)
    : QSyntaxHighlighter(parent)
{
    // These two formats are the same for every language, so they are set here and not in
    // buildRules. They must exist before buildRules runs, because the IniToml rules copy
    // m_commentFormat.
    m_commentFormat = makeFormat(QColor(QStringLiteral("#008000")), false, true);
    m_stringFormat = makeFormat(QColor(QStringLiteral("#A31515")));
}

CodeSyntaxHighlighter::CodeLanguage CodeSyntaxHighlighter::languageForFile(const QString& path)
{
    if (path.isEmpty())
        return CodeLanguage::None;
    // Lower case lets CMakeLists.txt or MAIN.CPP match the lists below.
    const QString name = QFileInfo(path).fileName().toLower();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // Only the part after the last dot counts. A name without a dot, such as Makefile, has an
    // empty suffix and can only be matched by its full name; .gitignore has the suffix "gitignore"
    // and is matched by name too.
    const QString suffix = dot >= 0 ? name.mid(dot + 1) : QString();
    static const QSet<QString> clike = {
        QStringLiteral("c"),     QStringLiteral("cc"),    QStringLiteral("cpp"),    QStringLiteral("cxx"),
        QStringLiteral("h"),     QStringLiteral("hh"),    QStringLiteral("hpp"),    QStringLiteral("hxx"),
        QStringLiteral("inl"),   QStringLiteral("cs"),    QStringLiteral("java"),   QStringLiteral("js"),
        QStringLiteral("jsx"),   QStringLiteral("ts"),    QStringLiteral("tsx"),    QStringLiteral("m"),
        QStringLiteral("mm"),    QStringLiteral("go"),    QStringLiteral("rs"),     QStringLiteral("swift"),
        QStringLiteral("kt"),    QStringLiteral("kts"),   QStringLiteral("scala"),  QStringLiteral("dart"),
        QStringLiteral("php"),   QStringLiteral("gradle"), QStringLiteral("proto"), QStringLiteral("glsl"),
        QStringLiteral("hlsl")};
    if (clike.contains(suffix))
        return CodeLanguage::CLike;
    // The full name is needed here because the suffix of cmakelists.txt is just "txt".
    if (suffix == QLatin1String("cmake") || name == QLatin1String("cmakelists.txt"))
        return CodeLanguage::CMake;
    if (inSet(suffix, {"py", "pyw"}))
        return CodeLanguage::Python;
    if (inSet(suffix, {"sh", "bash", "zsh", "ps1", "bat", "cmd", "pl", "rb"})
        || inSet(name, {"makefile", "dockerfile", ".gitignore"}))
        return CodeLanguage::Shell;
    if (suffix == QLatin1String("sql"))
        return CodeLanguage::Sql;
    if (inSet(suffix, {"html", "htm", "xml", "xhtml", "svg", "vue", "svelte"}))
        return CodeLanguage::Markup;
    if (inSet(suffix, {"css", "scss", "less"}))
        return CodeLanguage::Css;
    if (inSet(suffix, {"json", "jsonc"}))
        return CodeLanguage::Json;
    if (inSet(suffix, {"yaml", "yml"}))
        return CodeLanguage::Yaml;
    if (inSet(suffix, {"ini", "cfg", "conf", "toml"}))
        return CodeLanguage::IniToml;
    if (inSet(suffix, {"md", "markdown"}))
        return CodeLanguage::Markdown;
    return CodeLanguage::None;
}

// The rules are rebuilt before any repaint, since highlightBlock reads them. With rehighlight
// false the text keeps its present colours until Qt highlights it again. The result is false when
// the file name maps to no language.
bool CodeSyntaxHighlighter::setLanguageForFile(const QString& path, bool rehighlight)
{
    m_language = languageForFile(path);
    buildRules(m_language);
    // The parameter hides the base class method of the same name, hence the explicit this.
    if (rehighlight)
        this->rehighlight();
    return m_language != CodeLanguage::None;
}

QTextCharFormat CodeSyntaxHighlighter::makeFormat(const QColor& color, bool bold, bool italic)
{
    QTextCharFormat format;
    format.setForeground(color);
    if (bold)
        format.setFontWeight(75);
    if (italic)
        format.setFontItalic(true);
    return format;
}

// Joins the words into one alternation between word boundaries, so "int" is not found inside
// "print". Escaping keeps a word with special characters literal. An empty list gives an empty
// pattern, which addRule ignores.
QString CodeSyntaxHighlighter::keywordPattern(const QStringList& words)
{
    if (words.isEmpty())
        return QString();
    QStringList escaped;
    escaped.reserve(words.size());
    for (const QString& word : words)
        escaped << QRegularExpression::escape(word);
    return QStringLiteral("\\b(?:%1)\\b").arg(escaped.join(QLatin1Char('|')));
}

// The order of calls matters: where two matches overlap, the rule added later is painted over the
// earlier one.
void CodeSyntaxHighlighter::addRule(const QString& pattern, const QTextCharFormat& format, bool caseInsensitive)
{
    if (pattern.isEmpty())
        return;
    HighlightRule rule;
    rule.pattern = QRegularExpression(pattern, caseInsensitive ? QRegularExpression::CaseInsensitiveOption
                                                               : QRegularExpression::NoPatternOption);
    rule.format = format;
    m_rules.append(rule);
}

void CodeSyntaxHighlighter::buildRules(CodeLanguage language)
{
    // Everything from the previous language is cleared first, because several cases below set no
    // comment markers and would otherwise inherit the old ones.
    m_rules.clear();
    m_lineComment.clear();
    m_blockCommentStart.clear();
    m_blockCommentEnd.clear();
    const QTextCharFormat keyword = makeFormat(QColor(QStringLiteral("#0033B3")), true);
    const QTextCharFormat type = makeFormat(QColor(QStringLiteral("#007A7A")));
    const QTextCharFormat number = makeFormat(QColor(QStringLiteral("#1750EB")));
    const QTextCharFormat preprocessor = makeFormat(QColor(QStringLiteral("#808000")));
    const QTextCharFormat tag = makeFormat(QColor(QStringLiteral("#800000")));
    const QTextCharFormat attribute = makeFormat(QColor(QStringLiteral("#B26A00")));
    const auto cBlock = [this] {
        m_blockCommentStart = QStringLiteral("/*");
        m_blockCommentEnd = QStringLiteral("*/");
    };

    switch (language) {
    case CodeLanguage::None:
        break;
    case CodeLanguage::CLike:
        m_lineComment = QStringLiteral("//");
        cBlock();
        addRule(keywordPattern(clikeKeywords()), keyword);
        addRule(keywordPattern(clikeTypes()), type);
        addRule(numberPattern(), number);
        // Added after the keywords so that it wins on a directive: in "#if" the word "if" is first
        // painted as a keyword, then the whole "#if" gets this colour.
        addRule(QStringLiteral("^\\s*#\\s*[A-Za-z_]\\w*"), preprocessor);
        break;
    case CodeLanguage::Python:
        m_lineComment = QStringLiteral("#");
        addRule(keywordPattern(pythonKeywords()), keyword);
        addRule(numberPattern(), number);
        for (const char* builtin : {"print", "len", "range", "str", "int", "float", "list", "dict", "set", "tuple"})
            addRule(QStringLiteral("\\b%1\\b").arg(QLatin1String(builtin)), type);
        break;
    case CodeLanguage::Shell:
        m_lineComment = QStringLiteral("#");
        addRule(keywordPattern(shellKeywords()), keyword);
        addRule(numberPattern(), number);
        // The braces are optional, so both $HOME and ${HOME} match.
        addRule(QStringLiteral("\\$\\{?[A-Za-z_]\\w*\\}?"), preprocessor);
        break;
    case CodeLanguage::Sql:
        m_lineComment = QStringLiteral("--");
        cBlock();
        // SQL keywords are matched in either case, so SELECT and select look the same.
        addRule(keywordPattern(sqlKeywords()), keyword, true);
        addRule(numberPattern(), number);
        break;
    case CodeLanguage::Markup:
        m_blockCommentStart = QStringLiteral("<!--");
        m_blockCommentEnd = QStringLiteral("-->");
        addRule(QStringLiteral("</?[A-Za-z][\\w:.-]*"), tag);
        // The lookahead requires an equals sign after the name but leaves it out of the match, so
        // only the name is coloured.
        addRule(QStringLiteral("\\b[A-Za-z_:][\\w:.-]*(?=\\s*=)"), attribute);
        addRule(QStringLiteral("&[A-Za-z#0-9]+;"), preprocessor);
        break;
    case CodeLanguage::Css:
        cBlock();
        addRule(QStringLiteral("[-A-Za-z][-A-Za-z0-9]*(?=\\s*:)"), attribute);
        addRule(QStringLiteral("#[0-9a-fA-F]{3,8}\\b"), number);
        // CSS has its own number pattern because numberPattern would reject a value with a unit
        // attached, such as 12px.
        addRule(QStringLiteral("\\b\\d+(?:\\.\\d+)?(?:px|em|rem|%|vh|vw|s|ms|pt|deg)?\\b"), number);
        break;
    case CodeLanguage::Json:
        addRule(QStringLiteral("\\b(?:true|false|null)\\b"), keyword);
        addRule(numberPattern(), number);
        break;
    case CodeLanguage::Yaml:
        m_lineComment = QStringLiteral("#");
        addRule(QStringLiteral("^\\s*[-\\w.]+(?=\\s*:)"), attribute);
        // Comes after the key rule, so a key that is also one of these words, as in "on: push",
        // ends up in the keyword colour.
        addRule(QStringLiteral("\\b(?:true|false|null|yes|no|on|off)\\b"), keyword, true);
        addRule(numberPattern(), number);
        break;
    case CodeLanguage::IniToml:
        m_lineComment = QStringLiteral(";");
        // There is room for only one line comment marker, and that is the semicolon. Lines whose
        // first visible character is # therefore get the comment format through a rule.
        addRule(QStringLiteral("^\\s*#[^\\n]*"), m_commentFormat);
        addRule(QStringLiteral("^\\s*\\[[^\\]]*\\]"), keyword);
        addRule(QStringLiteral("^\\s*[\\w.-]+(?=\\s*=)"), attribute);
        addRule(numberPattern(), number);
        break;
    case CodeLanguage::Markdown:
        // One to six # signs must be followed by white space, so "## Title" is a heading and
        // "#tag" is not.
        addRule(QStringLiteral("^#{1,6}\\s.*$"), keyword);
        addRule(QStringLiteral("\\*\\*[^*]+\\*\\*"), keyword);
        addRule(QStringLiteral("`[^`]*`"), type);
        addRule(QStringLiteral("\\[[^\\]]*\\]\\([^)]*\\)"), attribute);
        break;
    case CodeLanguage::CMake:
        m_lineComment = QStringLiteral("#");
        // This marker begins with the line comment marker. It works because computeRanges tests
        // for a block comment before a line comment.
        m_blockCommentStart = QStringLiteral("#[[");
        m_blockCommentEnd = QStringLiteral("]]");
        addRule(keywordPattern(cmakeCommands()), keyword, true);
        // Any name before an opening parenthesis is coloured as a command, which covers functions
        // and macros that are not in the list.
        addRule(QStringLiteral("^\\s*[A-Za-z_][A-Za-z0-9_]*(?=\\s*\\()"), keyword);
        addRule(QStringLiteral("\\$\\{[A-Za-z0-9_@.+-]+\\}"), preprocessor);
        addRule(QStringLiteral("\\$ENV\\{[^}]*\\}"), preprocessor);
        addRule(QStringLiteral("\\$<[^>]*>"), attribute);
        addRule(numberPattern(), number);
        break;
    }
}

// Fills ranges for one line and returns the state to hand to the next: 1 if a block comment is
// still open at the end, otherwise 0. Comment and string ranges come first and rule matches after
// them. Old content of ranges is discarded, also when there is no language.
int CodeSyntaxHighlighter::computeRanges(const QString& text, bool insideBlockComment,
                                         QVector<FormatRange>* ranges) const
{
    ranges->clear();
    if (m_language == CodeLanguage::None)
        return 0;
    const int n = text.size();
    const auto add = [ranges](int start, int length, const QTextCharFormat& format) {
        if (length > 0)
            ranges->append({start, length, format});
    };
    // Half-open [from, to) stretches of the line that are neither comment nor string; the rules
    // may colour only these.
    QVector<QPair<int, int>> code;
    const auto addCode = [&code](int from, int to) {
        if (to > from)
            code.append({from, to});
    };
    const bool hasBlock = !m_blockCommentStart.isEmpty() && !m_blockCommentEnd.isEmpty();
    int p = 0;
    int state = 0;
    // The line starts inside a comment opened earlier. Without an end marker the whole line is
    // comment and the state stays 1; otherwise normal scanning starts just after the marker.
    if (hasBlock && insideBlockComment) {
        const int e = text.indexOf(m_blockCommentEnd, 0);
        if (e < 0) {
            add(0, n, m_commentFormat);
            return 1;
        }
        p = e + m_blockCommentEnd.size();
        add(0, p, m_commentFormat);
    }
    // From here s is the start of the code stretch not yet recorded, p is the scan position, and
    // stringStart is the opening quote's position, or -1 outside a string.
    int s = p;
    QChar quote;
    int stringStart = -1;
    bool stopped = false;
    while (p < n) {
        const QChar c = text.at(p);
        if (stringStart >= 0) {
            // A backslash skips the character after it, so an escaped quote does not end the
            // string. At the end of the line this can move p past n, which just ends the loop.
            if (c == QLatin1Char('\\')) {
                p += 2;
                continue;
            }
            // Only the same kind of quote closes the string, so an apostrophe inside double quotes
            // is plain content.
            if (c == quote) {
                add(stringStart, p + 1 - stringStart, m_stringFormat);
                stringStart = -1;
                s = p + 1;
            }
            ++p;
            continue;
        }
        // Comment markers are looked for only outside strings, so the slashes in "a // b" stay
        // part of the string.
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            addCode(s, p);
            quote = c;
            stringStart = p;
            ++p;
            continue;
        }
        if (hasBlock && text.midRef(p).startsWith(m_blockCommentStart)) {
            addCode(s, p);
            const int e = text.indexOf(m_blockCommentEnd, p + m_blockCommentStart.size());
            if (e < 0) {
                add(p, n - p, m_commentFormat);
                state = 1;
                stopped = true;
                break;
            }
            const int end = e + m_blockCommentEnd.size();
            add(p, end - p, m_commentFormat);
            p = end;
            s = p;
            continue;
        }
        // The rest of the line is comment and needs no further scan; stopped keeps the code after
        // the loop from recording it again.
        if (!m_lineComment.isEmpty() && text.midRef(p).startsWith(m_lineComment)) {
            addCode(s, p);
            add(p, n - p, m_commentFormat);
            stopped = true;
            break;
        }
        ++p;
    }
    // Reached when the scan ran to the end of the line. An unclosed string is coloured up to
    // there, but the state stays 0, so the next line starts as code.
    if (!stopped) {
        if (stringStart >= 0) {
            addCode(s, stringStart);
            add(stringStart, n - stringStart, m_stringFormat);
        } else {
            addCode(s, n);
        }
    }
    if (code.isEmpty())
        return state;
    for (const HighlightRule& rule : m_rules) {
        // Patterns run over the whole line, not over each stretch, so that ^ and word boundaries
        // see the real surroundings. In "int x = 5; // 7" the code stretch is [0, 11): the 5 at
        // position 8 is kept and the 7 at 14 is dropped.
        auto it = rule.pattern.globalMatch(text);
        while (it.hasNext()) {
            const QRegularExpressionMatch match = it.next();
            const int start = match.capturedStart();
            const int length = match.capturedLength();
            if (length <= 0)
                continue;
            for (const auto& segment : code) {
                // A match must fit entirely in one stretch; one that reaches into a string or
                // comment is dropped.
                if (start >= segment.first && start + length <= segment.second) {
                    ranges->append({start, length, rule.format});
                    break;
                }
            }
        }
    }
    return state;
}

void CodeSyntaxHighlighter::highlightBlock(const QString& text)
{
    QVector<FormatRange> ranges;
    // Qt reports -1 as the state before the first line, so only an exact 1 counts as an open
    // comment.
    const int state = computeRanges(text, previousBlockState() == 1, &ranges);
    // Ranges are applied in order and a later one replaces the format of an earlier one where they
    // overlap, which gives the rules their priority.
    for (const FormatRange& range : ranges)
        setFormat(range.start, range.length, range.format);
    // When this value differs from the line's former state, Qt highlights the next line too, so
    // opening or closing a block comment recolours the lines below.
    setCurrentBlockState(state);
}

} // namespace vexalo
