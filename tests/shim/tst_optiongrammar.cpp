/*
 * Checks the command-line grammar with tables of short strings: locating an option, finding the
 * end of its value, reading that value, splitting and quoting arguments, and telling switches from
 * paths. Each test function takes its rows from the _data function before it; texts are converted
 * by w() on the way in and by q() on the way back. Positions count from 0 in the argument text,
 * and an end is the position after the last unit. Only quoteThenSplit() feeds the result of one
 * tested function into another.
 */
#include "shim/optiongrammar.h"
#include "tests/win32emu/wtext.h"

#include <QtTest>

using namespace vexalo;

class TestOptionGrammar : public QObject {
    Q_OBJECT

private slots:
    void findOption_data()
    {
        QTest::addColumn<QString>("args");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("switchPos"); // -1: none
        QTest::addColumn<int>("valueStart");
        // The slash is at 1, the key fills 2 to 5 and the colon is at 6, so the value starts at 7.
        QTest::newRow("slash") << " /base:a.txt" << "base" << 0 << 1 << 7;
        QTest::newRow("dash") << " -base:a.txt" << "base" << 0 << 1 << 7;
        // With two dashes the switch position is that of the first one, and the value starts one
        // later.
        QTest::newRow("double dash") << " --base:a.txt" << "base" << 0 << 1 << 8;
        QTest::newRow("at start") << "/base:a" << "base" << 0 << 0 << 6;
        QTest::newRow("double dash at start") << "--base:a" << "base" << 0 << 0 << 7;
        QTest::newRow("after tab") << "x\t/base:a" << "base" << 0 << 2 << 8;
        // A switch counts only at the very start or after a blank or tab.
        QTest::newRow("glued to text") << "x/base:a" << "base" << 0 << -1 << 0;
        // The text does contain base:, but the character before it is a letter and not a switch
        // sign.
        QTest::newRow("longer key") << " /database:a" << "base" << 0 << -1 << 0;
        QTest::newRow("no switch at 0") << "base:a" << "base" << 0 << -1 << 0;
        QTest::newRow("no switch after blank") << " base:a" << "base" << 0 << -1 << 0;
        // The hit at 1 is glued to a letter and rejected, and the search goes on to the one at 9
        // instead of giving up.
        QTest::newRow("rejected then accepted") << "a/base:x /base:y" << "base" << 0 << 9 << 15;
        // Position 2 lies inside the first key, so only the second option can be found.
        QTest::newRow("start skips first") << "/base:x /base:y" << "base" << 2 << 8 << 14;
        // Two dashes are taken as the switch, and what stands before them is a third dash and not
        // a blank.
        QTest::newRow("triple dash") << " ---base:a" << "base" << 0 << -1 << 0;
        QTest::newRow("dash glued") << "x--base:a" << "base" << 0 << -1 << 0;
        // The slash follows a colon, so text inside another option's value is not mistaken for an
        // option.
        QTest::newRow("key inside value") << " /mine:/base:x" << "base" << 0 << -1 << 0;
    }
    void findOption()
    {
        QFETCH(QString, args);
        QFETCH(QString, key);
        QFETCH(int, start);
        QFETCH(int, switchPos);
        QFETCH(int, valueStart);
        const auto match = FindOption(w(args), w(key), static_cast<size_t>(start));
        // A row with -1 expects no match, and its valueStart is then not looked at.
        QCOMPARE(match.has_value(), switchPos >= 0);
        if (match) {
            QCOMPARE(int(match->switchPos), switchPos);
            QCOMPARE(int(match->valueStart), valueStart);
            QCOMPARE(q(match->key), key);
        }
    }

    void scanOptionValue_data()
    {
        QTest::addColumn<QString>("args");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<bool>("quoted");
        QTest::newRow("at end") << "/base:" << 6 << 6 << false;
        // A start past the end comes back unchanged as the end; it is not pulled back to the
        // length of 6.
        QTest::newRow("beyond end") << "/base:" << 9 << 9 << false;
        QTest::newRow("plain to blank") << "/base:a.txt /mine:b" << 6 << 11 << false;
        QTest::newRow("plain to tab") << "/base:a.txt\t/mine:b" << 6 << 11 << false;
        QTest::newRow("plain to end") << "/base:a.txt" << 6 << 11 << false;
        // The quotes stand at 6 and 10. The end includes the closing one, hence 11, and the blank
        // between them does not end the value.
        QTest::newRow("quoted") << "/base:\"a b\" x" << 6 << 11 << true;
        // Without a closing quote the value runs to the end of the text and still counts as
        // quoted.
        QTest::newRow("quoted unclosed") << "/base:\"a b x" << 6 << 12 << true;
        // A quote matters only as the first character of the value; here the blank at 9 ends it.
        QTest::newRow("quote inside plain") << "/base:a\"b c\"" << 6 << 9 << false;
        QTest::newRow("empty quotes") << "/base:\"\" x" << 6 << 8 << true;
    }
    void scanOptionValue()
    {
        QFETCH(QString, args);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(bool, quoted);
        const OptionValue value = ScanOptionValue(w(args), static_cast<size_t>(start));
        QCOMPARE(int(value.end), end);
        QCOMPARE(value.quoted, quoted);
    }

    void getOptionValue_data()
    {
        QTest::addColumn<QString>("args");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << " /left:/tmp/a.png /right:b.png" << "left" << "/tmp/a.png";
        // The key is matched without regard to case, while the value keeps its own.
        QTest::newRow("case of key") << " /LEFT:A.png" << "left" << "A.png";
        QTest::newRow("quoted") << " /left:\"/tmp/a b.png\"" << "left" << "/tmp/a b.png";
        QTest::newRow("unclosed quote") << " /left:\"/tmp/a b.png" << "left" << "/tmp/a b.png";
        // Blanks just inside the quotes are removed from the value too.
        QTest::newRow("trimmed") << " /left:\"  x.png \"" << "left" << "x.png";
        // The value ends at the second quote, so it is empty and the text after it is ignored.
        QTest::newRow("second pair of quotes") << " /left:\"\"x y\"\"" << "left" << "";
        // A missing option and one without a value both give an empty string, so this result
        // cannot tell them apart. FindOption() can.
        QTest::newRow("absent") << " /right:b.png" << "left" << "";
        QTest::newRow("empty at end") << " /left:" << "left" << "";
        QTest::newRow("first of two") << " /left:1 /left:2" << "left" << "1";
    }
    void getOptionValue()
    {
        QFETCH(QString, args);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QCOMPARE(q(GetOptionValue(w(args), w(key))), value);
    }

    void splitArguments_data()
    {
        QTest::addColumn<QString>("args");
        QTest::addColumn<QStringList>("tokens");
        QTest::newRow("empty") << "" << QStringList();
        QTest::newRow("blanks only") << " \t " << QStringList();
        QTest::newRow("plain") << " a  b\tc " << QStringList{"a", "b", "c"};
        QTest::newRow("quoted blank") << "\"a b\" c" << QStringList{"a b", "c"};
        // Quotes only protect the blank and are dropped. Text that touches them on either side
        // stays in the same token.
        QTest::newRow("quotes inside token") << "/base:\"a b\"x" << QStringList{"/base:a bx"};
        // An empty pair of quotes yields no token, so an empty argument cannot be passed this way.
        QTest::newRow("only quotes dropped") << "a \"\" b" << QStringList{"a", "b"};
        QTest::newRow("unclosed quote") << "a \"b c" << QStringList{"a", "b c"};
        QTest::newRow("quoted tab") << "\"a\tb\"" << QStringList{"a\tb"};
        QTest::newRow("cjk") << "/mine:文件.txt" << QStringList{"/mine:文件.txt"};
    }
    void splitArguments()
    {
        QFETCH(QString, args);
        QFETCH(QStringList, tokens);
        QCOMPARE(q(SplitArguments(w(args))), tokens);
    }

    void quoteArgument_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("quoted");
        // Empty text still becomes a visible pair of quotes.
        QTest::newRow("empty") << "" << "\"\"";
        QTest::newRow("plain") << "/tmp/a.txt" << "/tmp/a.txt";
        QTest::newRow("blank") << "/tmp/a b.txt" << "\"/tmp/a b.txt\"";
        QTest::newRow("tab") << "a\tb" << "\"a\tb\"";
        // Inner quotes are not escaped, so such text does not survive a later split.
        QTest::newRow("quote kept inside") << "a\"b" << "\"a\"b\"";
        // The backslash is not doubled before the closing quote.
        QTest::newRow("trailing backslash unchanged") << "a b\\" << "\"a b\\\"";
        QTest::newRow("dash") << "-" << "-";
    }
    void quoteArgument()
    {
        QFETCH(QString, text);
        QFETCH(QString, quoted);
        QCOMPARE(q(QuoteArgument(w(text))), quoted);
    }

    // The quoting and the tokenising invert each other for text without double quotes.
    void quoteThenSplit_data()
    {
        QTest::addColumn<QStringList>("tokens");
        QTest::newRow("paths") << QStringList{"/tmp/a b.txt", "c", "文 件", "\tx", "-y"};
        // The empty item is quoted as a bare pair of quotes, which the split drops, so the test
        // leaves it out of the expected list.
        QTest::newRow("empty item") << QStringList{"a", "", "b"};
    }
    void quoteThenSplit()
    {
        QFETCH(QStringList, tokens);
        QString line;
        QStringList expected;
        for (const QString& token : tokens) {
            line += QLatin1Char(' ') + q(QuoteArgument(w(token)));
            if (!token.isEmpty())
                expected << token;
        }
        QCOMPARE(q(SplitArguments(w(line))), expected);
    }

    void switchToken_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("isSwitch");
        QTest::newRow("dash") << "-x" << true;
        // A dash in front is enough, whatever follows it.
        QTest::newRow("dash alone") << "-" << true;
        QTest::newRow("option") << "/diff:x" << true;
        QTest::newRow("option, empty value") << "/Left:" << true;
        QTest::newRow("absolute path") << "/tmp/a.png" << false;
        // A slash form needs a name followed by a colon. This path happens to have both and is
        // therefore taken for a switch.
        QTest::newRow("root file with colon") << "/a:b/c" << true;
        QTest::newRow("slash alone") << "/" << false;
        // There is no name between slash and colon.
        QTest::newRow("slash colon") << "/:x" << false;
        QTest::newRow("flag without colon") << "/readonly" << false;
        QTest::newRow("relative") << "a.png" << false;
    }
    void switchToken()
    {
        QFETCH(QString, token);
        QFETCH(bool, isSwitch);
        QCOMPARE(IsSwitchToken(w(token)), isSwitch);
    }
};

QTEST_GUILESS_MAIN(TestOptionGrammar)
#include "tst_optiongrammar.moc"
