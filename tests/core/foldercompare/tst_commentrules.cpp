/*
 * Checks how files are compared with comments left out: a file name gives a suffix, the suffix a
 * rule, and the rule tells which comment marks are stripped from the text before lines are
 * normalised. The steps are tested one by one, and commentEqual is tested on raw bytes and a file
 * name, as the whole of it. CommentRule values are written as strings of letters: flags turns a
 * rule into letters and ruleOf turns letters into a rule, so a new mark needs a line in both.
 */
#include "core/foldercompare/commentrules.h"

#include <QtTest>

using namespace vexalo;

namespace {

// Rule flags as letters: / slashSlash, * slashStar, # hashMark, - dashDash, < markup, ; semicolon, % percent.
QString flags(const CommentRule& r)
{
    // Letters come out in this fixed order, so an expected string must follow it: cfg is "#;" and
    // not ";#".
    QString s;
    if (r.slashSlash)
        s += '/';
    if (r.slashStar)
        s += '*';
    if (r.hashMark)
        s += '#';
    if (r.dashDash)
        s += '-';
    if (r.markup)
        s += '<';
    if (r.semicolon)
        s += ';';
    if (r.percent)
        s += '%';
    return s;
}

// The inverse of flags, except that the order of letters is free and unknown ones are ignored; an
// empty string gives a rule with all seven marks off.
CommentRule ruleOf(const QString& letters)
{
    CommentRule r;
    r.slashSlash = letters.contains('/');
    r.slashStar = letters.contains('*');
    r.hashMark = letters.contains('#');
    r.dashDash = letters.contains('-');
    r.markup = letters.contains('<');
    r.semicolon = letters.contains(';');
    r.percent = letters.contains('%');
    return r;
}

} // namespace

class TestCommentRules : public QObject {
    Q_OBJECT
private slots:
    void suffixAndRule_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("rule");
        QTest::newRow("cpp") << "main.CPP" << "cpp" << "/*";
        QTest::newRow("last dot") << "a.tar.Py" << "py" << "#";
        QTest::newRow("svelte") << "App.svelte" << "svelte" << "/*";
        QTest::newRow("cfg union") << "setup.cfg" << "cfg" << "#;";
        QTest::newRow("ini") << "win.ini" << "ini" << ";";
        QTest::newRow("markup") << "index.HTML" << "html" << "<";
        QTest::newRow("sql") << "q.sql" << "sql" << "-";
        QTest::newRow("tex") << "paper.tex" << "tex" << "%";
        // Without a dot the whole name in lower case is the suffix, which lets a rule be found for
        // Makefile and Dockerfile.
        QTest::newRow("no dot") << "Makefile" << "makefile" << "#";
        QTest::newRow("dockerfile") << "Dockerfile" << "dockerfile" << "#";
        QTest::newRow("leading dot") << ".gitignore" << "gitignore" << "#";
        // Nothing follows the dot, so the whole name is kept, dot included, and matches no rule.
        QTest::newRow("trailing dot") << "Makefile." << "makefile." << "";
        QTest::newRow("unknown") << "notes.txt" << "txt" << "";
        QTest::newRow("no rule without dot") << "README" << "readme" << "";
    }
    void suffixAndRule()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, suffix);
        QFETCH(QString, rule);
        QCOMPARE(compareSuffix(fileName), suffix);
        QCOMPARE(flags(commentRuleFor(suffix)), rule);
        QCOMPARE(commentRuleFor(suffix).any(), !rule.isEmpty());
    }

    void stripComments_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stripped");
        QTest::newRow("line comment keeps LF") << "/*" << "a // x\nb" << "a \nb";
        QTest::newRow("line comment at end") << "/*" << "a // x" << "a ";
        // A closed block becomes one space, so a and b do not join into ab; the line feed inside
        // it is lost. An open block adds no space, as the next row shows.
        QTest::newRow("block comment is a space") << "/*" << "a/* x\ny */b" << "a b";
        QTest::newRow("open block runs to end") << "/*" << "a /* x" << "a ";
        QTest::newRow("marker in string") << "/*" << "s = \"//x\"; // c" << "s = \"//x\"; ";
        QTest::newRow("escaped quote") << "/*" << "\"a\\\"//b\" //c" << "\"a\\\"//b\" ";
        QTest::newRow("single and back quotes") << "/*" << "'/*' `//` x" << "'/*' `//` x";
        QTest::newRow("string spans lines") << "/*" << "\"a\n//b\"" << "\"a\n//b\"";
        QTest::newRow("hash") << "#" << "x = 1  # c\n# d\ny" << "x = 1  \n\ny";
        QTest::newRow("hash in string") << "#" << "p('#x') # c" << "p('#x') ";
        QTest::newRow("slashes without rule") << "#" << "a // b" << "a // b";
        QTest::newRow("dash dash") << "-" << "select 1 -- c\n" << "select 1 \n";
        QTest::newRow("markup") << "<" << "<a><!-- c -->\n<b/><!-- open" << "<a> \n<b/>";
        QTest::newRow("semicolon and hash") << "#;" << "a=1 ; c\nb=2 # d" << "a=1 \nb=2 ";
        QTest::newRow("percent") << "%" << "x % c\ny" << "x \ny";
        QTest::newRow("no rule") << "" << "a // b # c" << "a // b # c";
    }
    void stripComments()
    {
        QFETCH(QString, rule);
        QFETCH(QString, text);
        QFETCH(QString, stripped);
        // The qualifier is needed: inside the class the plain name would find the test slot.
        QCOMPARE(vexalo::stripComments(text, ruleOf(rule)), stripped);
    }

    void normaliseLines()
    {
        // Both ends of a line are trimmed, blank lines are dropped and a lone CR ends a line like
        // LF; the two spaces between a and b stay.
        QCOMPARE(vexalo::normaliseLines(QStringLiteral("  a  b \r\n\r\n\tc\rd\n\n")), QStringLiteral("a  b\nc\nd"));
        QCOMPARE(vexalo::normaliseLines(QStringLiteral(" \n\t\n")), QString());
    }

    void commentEqual_data()
    {
        QTest::addColumn<QByteArray>("a");
        QTest::addColumn<QByteArray>("b");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("equal");
        QTest::newRow("comment words") << QByteArray("int a; // one\n") << QByteArray("int a; // two\n") << "a.cpp"
                                       << true;
        QTest::newRow("no rule") << QByteArray("int a; // one\n") << QByteArray("int a; // two\n") << "a.txt"
                                 << false;
        QTest::newRow("indent and blank lines") << QByteArray("if x:\n    y\n\n") << QByteArray("if x:\n\ty\n")
                                                << "a.py" << true;
        QTest::newRow("space inside a line") << QByteArray("a = 1\n") << QByteArray("a =  1\n") << "a.py" << false;
        // The length 6 keeps what follows the zero byte. The pair differs only in comment words,
        // yet counts as different, so a zero byte rules out treating the data as text with
        // comments.
        QTest::newRow("zero byte") << QByteArray("a\0// x", 6) << QByteArray("a\0// y", 6) << "a.cpp" << false;
        QTest::newRow("utf8") << QByteArray("s = \"ü\" # ä\n") << QByteArray("s = \"ü\" # ö\n") << "a.py" << true;
    }
    void commentEqual()
    {
        QFETCH(QByteArray, a);
        QFETCH(QByteArray, b);
        QFETCH(QString, fileName);
        QFETCH(bool, equal);
        QCOMPARE(vexalo::commentEqual(a, b, fileName), equal);
    }
};

QTEST_APPLESS_MAIN(TestCommentRules)
#include "tst_commentrules.moc"
