/*
 * Checks byte-string helpers for comparing, searching, cutting, replacing, splitting and trimming
 * text, with emphasis on empty input, out-of-range counts and bytes above 0x7f. Larger groups of
 * cases are tables: a slot ending in _data fills rows, and Qt Test then runs the slot of the same
 * base name once per row, which fetches the columns and compares the results. Rows carry text as
 * QByteArray, turned into std::string just before the call. Smaller groups are checked directly in
 * one slot. The slots share no state, so they can run in any order or alone.
 */
#include "keltrix/utstringutil.h"

#include "keltrixtestmain.h"
#include "keltrixtestutil.h"

#include <QtTest>

#include <climits>

using namespace UtStringUtil;
using keltrixtest::q;
using keltrixtest::str;
using keltrixtest::strs;

// Qt Test finds the cases through the meta-object, so a new test has to be a private slot. A table
// slot needs exactly the name of its test plus _data, otherwise the test runs without rows and its
// fetches fail.
class TstUtStringSearch : public QObject
{
    Q_OBJECT

private slots:
    void equalTexts();
    void findSubstr_data();
    void findSubstr();
    void regexOnLongTextsReturns();
    void findSubstrNoCase_data();
    void findSubstrNoCase();
    void marksAndIndexes_data();
    void marksAndIndexes();
    void replaceCopies();
    void splitFullDelimiter_data();
    void splitFullDelimiter();
    void leftAndRight();
    void trimCopies_data();
    void trimCopies();
    void trimQuotation_data();
    void trimQuotation();
};

// A failing QVERIFY returns from the function at once, so the checks after it are not run in that
// pass.
void TstUtStringSearch::equalTexts()
{
    QVERIFY(equal("a", "a"));
    QVERIFY(!equal("a", "b"));
    QVERIFY(equal("", ""));
    QVERIFY(!equal("a", "ab"));
    // Null is a value of its own here: equal to another null, but different from an empty string,
    // whichever side it is on.
    QVERIFY(equal(nullptr, nullptr));
    QVERIFY(!equal(nullptr, ""));
    QVERIFY(!equal("", nullptr));

    QVERIFY(equal_ignore("ABC", "abc"));
    QVERIFY(equal_ignore(std::string("abc\0x", 5), "ABC"));  // up to the first zero byte
    QVERIFY(!equal_ignore("ab", "abc"));
    // These two bytes are the upper and lower case of one letter in Latin-1. They must stay
    // different, because only ASCII letters are folded.
    QVERIFY(!equal_ignore("\xc9", "\xe9"));
    // '@' is 0x40 and '`' is 0x60, so they differ by the same 0x20 bit as 'A' and 'a' without
    // being letters. Folding by that bit alone would wrongly make them equal.
    QVERIFY(!equal_ignore("@", "`"));
    QVERIFY(equal_ignore("", ""));
}

void TstUtStringSearch::findSubstr_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("regex");
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<int>("start");
    // start and count select a range of the text, and position is counted from the start of that
    // range, not of the text. With start 0 and count 0 the rows expect the whole text to be
    // searched.
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("position");
    // Each letter's index is easy to read off: 'a' is 0, 'g' is 6, 'j' is 9, and the length is 10.
    const QByteArray letters("abcdefghij");
    QTest::newRow("case ignored") << QByteArray("Hello World") << QByteArray("world") << false << false << false
                                  << 0 << 0 << 6;
    QTest::newRow("case counts") << QByteArray("Hello World") << QByteArray("world") << true << false << false
                                 << 0 << 0 << -1;
    // The range is "gh", so 'i' at index 8 lies just behind it. The next row finds 'h', index 7 in
    // the text, at 7 - 6 = 1.
    QTest::newRow("outside the range") << letters << QByteArray("i") << true << false << false << 6 << 2 << -1;
    QTest::newRow("from the range start") << letters << QByteArray("h") << true << false << false << 6 << 2 << 1;
    QTest::newRow("negative count: to the end") << letters << QByteArray("i") << true << false << false << 6 << -1
                                                << 2;
    QTest::newRow("count past the end") << letters << QByteArray("j") << true << false << false << 6 << 4 << 3;
    // 6 + INT_MAX does not fit in an int, so an end computed by plain addition would overflow. The
    // count has to be cut to the four bytes left, which gives 9 - 6 = 3 for 'j'.
    QTest::newRow("start + count beyond int") << letters << QByteArray("j") << true << false << false << 6
                                              << INT_MAX << 3;
    // A start outside 0 to 9 drops the whole range, count included. Here 'a' is found at 0
    // although count is 1, and the rows for 99 and -5 find 'b' and 'c' at their indexes in the
    // full text.
    QTest::newRow("start at the length: whole text") << letters << QByteArray("a") << true << false << false
                                                     << 10 << 1 << 0;
    QTest::newRow("start beyond: whole text") << letters << QByteArray("b") << true << false << false << 99 << 1
                                              << 1;
    QTest::newRow("negative start: whole text") << letters << QByteArray("c") << true << false << false << -5
                                                << 1 << 2;
    // With a start other than 0, a count of 0 goes with an empty pattern, which is found at 0.
    QTest::newRow("empty range, empty pattern") << letters << QByteArray() << true << false << false << 2 << 0
                                                << 0;
    // "cde" does begin at the range start, but the range is only "cd", so a match may not run over
    // its end.
    QTest::newRow("pattern longer than range") << letters << QByteArray("cde") << true << false << false << 2 << 2
                                               << -1;
    QTest::newRow("empty pattern") << letters << QByteArray() << true << false << false << 0 << 0 << 0;
    QTest::newRow("upper pattern, case ignored") << QByteArray("ABC def") << QByteArray("DEF") << false << false
                                                 << false << 0 << 0 << 4;
    QTest::newRow("Latin-1 case not folded") << QByteArray("\xc9") << QByteArray("\xe9") << false << false << false
                                             << 0 << 0 << -1;
    QTest::newRow("regex digits") << QByteArray("order 66") << QByteArray("[0-9]+") << true << true << false << 0
                                  << 0 << 6;
    // A pattern that does not compile is reported as not found, with the same -1 as a search
    // without a match.
    QTest::newRow("invalid regex") << QByteArray("order 66") << QByteArray("[0-9") << true << true << false << 0
                                   << 0 << -1;
    // Ignoring case lowers the text but leaves the regular expression as written. An upper case
    // literal therefore cannot match "order", while the lower case pattern of the next row matches
    // at 0.
    QTest::newRow("regex not lowered") << QByteArray("ORDER") << QByteArray("ORDER") << false << true << false
                                       << 0 << 0 << -1;
    QTest::newRow("regex on the lowered range") << QByteArray("ORDER") << QByteArray("order") << false << true
                                                << false << 0 << 0 << 0;
    QTest::newRow("regex no match") << QByteArray("abc") << QByteArray("x+") << true << true << false << 0 << 0
                                    << -1;
    QTest::newRow("regex match found again as text") << QByteArray("xab ab") << QByteArray(" a(b)") << true
                                                     << true << false << 0 << 0 << 3;
    QTest::newRow("regex first occurrence of the matched text") << QByteArray("ab xab") << QByteArray("xa?b")
                                                                << true << true << false << 0 << 0 << 3;
    QTest::newRow("regex empty match") << QByteArray("abc") << QByteArray("x*") << true << true << false << 0
                                       << 0 << 0;
    // The empty text matched by "x*" is then looked for as a whole word, which fails in a text
    // that is not empty. Without the whole word flag the same match gives 0, as in the row above.
    QTest::newRow("regex empty match, whole word ends") << QByteArray("abc") << QByteArray("x*") << true << true
                                                        << true << 0 << 0 << -1;
    // The expression first matches "cat" at 0, where the following underscore counts as part of
    // the word. The matched text is then sought as a whole word, which leads to the second "cat"
    // at 6.
    QTest::newRow("regex then whole word") << QByteArray("cat_s cat") << QByteArray("c.t") << true << true
                                           << true << 0 << 0 << 6;
    QTest::newRow("regex in a range") << letters << QByteArray("[hi]") << true << true << false << 6 << -1 << 1;
    QTest::newRow("whole word") << QByteArray("the cat.") << QByteArray("cat") << true << false << true << 0 << 0
                                << 4;
    QTest::newRow("whole word inside a word") << QByteArray("concat") << QByteArray("cat") << true << false
                                              << true << 0 << 0 << -1;
    QTest::newRow("whole word, underscore") << QByteArray("cat_s") << QByteArray("cat") << true << false << true
                                            << 0 << 0 << -1;
    // The range is "cat", cut out of "xcat". The range ends count as word ends, so the 'x' in
    // front of it does not prevent the match at 0.
    QTest::newRow("whole word at the range ends") << QByteArray("xcat catx") << QByteArray("cat") << true << false
                                                  << true << 1 << 3 << 0;
    QTest::newRow("whole word, case ignored") << QByteArray("A Cat") << QByteArray("cAT") << false << false
                                              << true << 0 << 0 << 2;
    // An empty word is not found in a text with content, but the next row expects 0 when the text
    // is empty too.
    QTest::newRow("whole word, empty word") << QByteArray("a b") << QByteArray() << true << false << true << 0
                                            << 0 << -1;
    QTest::newRow("whole word, empty text and word") << QByteArray() << QByteArray() << true << false << true << 0
                                                     << 0 << 0;
    QTest::newRow("whole word, empty text") << QByteArray() << QByteArray("x") << true << false << true << 0 << 0
                                            << -1;
}

void TstUtStringSearch::findSubstr()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, pattern);
    QFETCH(bool, matchCase);
    QFETCH(bool, regex);
    QFETCH(bool, wholeWord);
    QFETCH(int, start);
    QFETCH(int, count);
    QFETCH(int, position);
    QCOMPARE(find_substr(str(text), str(pattern), matchCase, regex, wholeWord, start, count), position);
}

// Guards the regular expression search against exhausting the stack on long input. The repeated
// group "(a|b)*" makes a recursive matcher go deeper with each character.
void TstUtStringSearch::regexOnLongTextsReturns()
{
    // Far deeper than the default stack of a thread would allow for this matcher.
    std::string text;
    // Yields 50000 letters, and the final "!" makes 50001 bytes. The first pattern spans all of
    // them from 0, the second finds the "!" at 50000.
    for (int i = 0; i < 25000; ++i)
        text += "ab";
    text += "!";
    QCOMPARE(find_substr(text, "(a|b)*!", true, true, false, 0, 0), 0);
    QCOMPARE(find_substr(text, "!", true, true, false, 0, 0), int(text.size()) - 1);
    // Too long for the stack the search may take: the search gives up.
    std::string megabyte(1 << 20, 'a');
    // The pattern would match at 0, so -1 here means that the search gave up. Callers cannot tell
    // this from a text without a match.
    QCOMPARE(find_substr(megabyte, "(a|b)*", true, true, false, 0, 0), -1);
    QCOMPARE(find_substr(megabyte, "(a|b)*", false, true, true, 0, 0), -1);
    // A plain search of the same text is not limited.
    QCOMPARE(find_substr(megabyte + "b", "b", true, false, false, 0, 0), 1 << 20);
}

void TstUtStringSearch::findSubstrNoCase_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<qulonglong>("position");
    // All 64 bits set, which is what a std::string::npos of 64 bits becomes when the test converts
    // the result to qulonglong.
    const qulonglong none = ~0ull;
    QTest::newRow("found") << QByteArray("Hello World") << QByteArray("WORLD") << qulonglong(6);
    QTest::newRow("longer pattern") << QByteArray("ab") << QByteArray("abc") << none;
    // An empty pattern is found at 0, even in an empty text as the next row shows.
    QTest::newRow("empty pattern") << QByteArray("abc") << QByteArray() << qulonglong(0);
    QTest::newRow("both empty") << QByteArray() << QByteArray() << qulonglong(0);
    QTest::newRow("missing") << QByteArray("abc") << QByteArray("d") << none;
    QTest::newRow("Latin-1 case not folded") << QByteArray("\xc9") << QByteArray("\xe9") << none;
}

void TstUtStringSearch::findSubstrNoCase()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, pattern);
    QFETCH(qulonglong, position);
    QCOMPARE(qulonglong(find_substr_no_case(str(text), str(pattern))), position);
}

void TstUtStringSearch::marksAndIndexes_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<char>("mark");
    QTest::addColumn<QByteArrayList>("parts");  // left, right, reverse left, reverse right
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    // The marks are at 4 and 10. The forward functions cut at the first one and the reverse
    // functions at the last, and the mark itself belongs to neither part.
    QTest::newRow("two marks") << QByteArray("name=value=x") << '='
                               << QByteArrayList{"name", "value=x", "name=value", "x"} << 4 << 10;
    // Without a mark, the left and right functions alike return the whole text, so only the index
    // functions, with -1, reveal that it is absent.
    QTest::newRow("absent") << QByteArray("name") << '=' << QByteArrayList{"name", "name", "name", "name"} << -1
                            << -1;
    QTest::newRow("empty text") << QByteArray() << '=' << QByteArrayList{"", "", "", ""} << -1 << -1;
    QTest::newRow("mark at the ends") << QByteArray("=a=") << '=' << QByteArrayList{"", "a=", "=a", ""} << 0 << 2;
    // The literal is split because "\xe9b" would be read as one longer hex escape. Where char is
    // signed this mark is negative, and it still has to match the byte in the text.
    QTest::newRow("byte above 0x7f") << QByteArray("a\xe9" "b") << '\xe9' << QByteArrayList{"a", "b", "a", "b"}
                                     << 1 << 1;
}

void TstUtStringSearch::marksAndIndexes()
{
    QFETCH(QByteArray, text);
    QFETCH(char, mark);
    QFETCH(QByteArrayList, parts);
    QFETCH(int, first);
    QFETCH(int, last);
    const std::string t = str(text);
    // The parts are read by position, so each row must supply four of them in the order given at
    // the column.
    QCOMPARE(q(get_mark_left(t, mark)), q(str(parts[0])));
    QCOMPARE(q(get_mark_right(t, mark)), q(str(parts[1])));
    QCOMPARE(q(get_reverse_mark_left(t, mark)), q(str(parts[2])));
    QCOMPARE(q(get_reverse_mark_right(t, mark)), q(str(parts[3])));
    QCOMPARE(index_of_str(t, mark), first);
    QCOMPARE(reverse_index_of_str(t, mark), last);
}

void TstUtStringSearch::replaceCopies()
{
    const std::string text = "Hello HELLO";
    // Only the second word has the exact case, so the first one stays. The variant without case in
    // the next check replaces both.
    QCOMPARE(q(replace(text, "HELLO", "x")), q("Hello x"));
    QCOMPARE(q(replace_no_case(text, "hello", "bye")), q("bye bye"));
    // An empty search text matches at every position, so replacing it could go on without end.
    // Both functions are expected to return the text unchanged instead.
    QCOMPARE(q(replace(text, "", "x")), q(text));
    QCOMPARE(q(replace_no_case(text, "", "x")), q(text));
    // The source must still hold its old value, since the results are returned as copies.
    QCOMPARE(q(text), q("Hello HELLO"));
}

void TstUtStringSearch::splitFullDelimiter_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("delimiter");
    QTest::addColumn<QByteArrayList>("dropped");
    QTest::addColumn<QByteArrayList>("kept");
    // A delimiter at the end leaves an empty piece behind it, which appears only when empty pieces
    // are kept. An empty text likewise gives one empty piece or none at all.
    QTest::newRow("trailing delimiter") << QByteArray("a::b::") << QByteArray("::") << QByteArrayList{"a", "b"}
                                        << QByteArrayList{"a", "b", ""};
    QTest::newRow("leading delimiter") << QByteArray("::a") << QByteArray("::") << QByteArrayList{"a"}
                                       << QByteArrayList{"", "a"};
    QTest::newRow("empty text") << QByteArray() << QByteArray("::") << QByteArrayList{} << QByteArrayList{""};
    QTest::newRow("empty delimiter ends: one piece") << QByteArray("a::b") << QByteArray()
                                                     << QByteArrayList{"a::b"} << QByteArrayList{"a::b"};
    QTest::newRow("empty delimiter, empty text") << QByteArray() << QByteArray() << QByteArrayList{}
                                                 << QByteArrayList{""};
    // Matching goes from left to right and resumes behind the full delimiter: the first two colons
    // are used up, and the third stays in ":b".
    QTest::newRow("overlapping delimiter") << QByteArray("a:::b") << QByteArray("::") << QByteArrayList{"a", ":b"}
                                           << QByteArrayList{"a", ":b"};
}

void TstUtStringSearch::splitFullDelimiter()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, delimiter);
    QFETCH(QByteArrayList, dropped);
    QFETCH(QByteArrayList, kept);
    // The entry already present shows whether the call appends to the vector or overwrites it.
    std::vector<std::string> out{"before"};
    splitStringUseFullDelimiter(str(text), str(delimiter), out, false);
    std::vector<std::string> want{"before"};
    for (const std::string& s : strs(dropped))
        want.push_back(s);
    QCOMPARE(q(out), q(want));  // appended
    // The pieces of the first call have to go, as the comparison below expects nothing but those
    // of the second.
    out.clear();
    splitStringUseFullDelimiter(str(text), str(delimiter), out, true);
    QCOMPARE(q(out), q(strs(kept)));
}

void TstUtStringSearch::leftAndRight()
{
    // A count above the length gives the whole text rather than an error or padding.
    QCOMPARE(q(str_left("xyz", 5)), q("xyz"));
    QCOMPARE(q(str_right("xyz", 5)), q("xyz"));
    QCOMPARE(q(str_left("xyz", 2)), q("xy"));
    QCOMPARE(q(str_right("xyz", 2)), q("yz"));
    QCOMPARE(q(str_left("xyz", 0)), q(""));
    QCOMPARE(q(str_right("xyz", 0)), q(""));
    QCOMPARE(q(str_right("", 3)), q(""));
    // The largest 32-bit unsigned value, where adding to the count in 32 bits would wrap around.
    QCOMPARE(q(str_left("xyz", 4294967295u)), q("xyz"));
}

void TstUtStringSearch::trimCopies_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("chars");
    QTest::addColumn<QByteArrayList>("withChars");  // trim, trim_left, trim_right
    QTest::addColumn<QByteArrayList>("blanks");     // trim, trim_left, trim_right without chars
    // With no characters given, trim leaves the form feed in place while trim_right removes it, so
    // the default sets of the functions differ. trim is not simply trim_left followed by
    // trim_right.
    QTest::newRow("form feed") << QByteArray("\tx\f") << QByteArray("\t") << QByteArrayList{"x\f", "x\f", "\tx\f"}
                               << QByteArrayList{"x\f", "x\f", "\tx"};
    QTest::newRow("dashes") << QByteArray("--a--") << QByteArray("-") << QByteArrayList{"a", "a--", "--a"}
                            << QByteArrayList{"--a--", "--a--", "--a--"};
    QTest::newRow("nothing else") << QByteArray("---") << QByteArray("-") << QByteArrayList{"", "", ""}
                                  << QByteArrayList{"---", "---", "---"};
    // An empty set of characters removes nothing, unlike leaving the argument out. By default trim
    // keeps the leading vertical tab, but trim_left removes it together with the blank behind it.
    QTest::newRow("vertical tab") << QByteArray("\v x \r\n") << QByteArray() << QByteArrayList{"\v x \r\n",
                                      "\v x \r\n", "\v x \r\n"} << QByteArrayList{"\v x", "x \r\n", "\v x"};
    // Only the leading blank is in the set. trim_right changes nothing, because the text ends in a
    // line feed and trimming stops at the first byte outside the set.
    QTest::newRow("blanks only") << QByteArray(" \t\r\n") << QByteArray(" ") << QByteArrayList{"\t\r\n",
                                     "\t\r\n", " \t\r\n"} << QByteArrayList{"", "", ""};
    QTest::newRow("empty") << QByteArray() << QByteArray("x") << QByteArrayList{"", "", ""}
                           << QByteArrayList{"", "", ""};
}

void TstUtStringSearch::trimCopies()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, chars);
    QFETCH(QByteArrayList, withChars);
    QFETCH(QByteArrayList, blanks);
    const std::string t = str(text);
    const std::string c = str(chars);
    QCOMPARE(q(trim(t, c)), q(str(withChars[0])));
    QCOMPARE(q(trim_left(t, c)), q(str(withChars[1])));
    QCOMPARE(q(trim_right(t, c)), q(str(withChars[2])));
    QCOMPARE(q(trim(t)), q(str(blanks[0])));
    QCOMPARE(q(trim_left(t)), q(str(blanks[1])));
    QCOMPARE(q(trim_right(t)), q(str(blanks[2])));
}

void TstUtStringSearch::trimQuotation_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("enclosed") << QByteArray("\"abc\"") << QByteArray("abc");
    // One quote is both the first and the last byte. It may be removed only once, so the length
    // must be checked again before the second end is cut.
    QTest::newRow("one quote") << QByteArray("\"") << QByteArray();
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("leading only") << QByteArray("\"a") << QByteArray("a");
    QTest::newRow("trailing only") << QByteArray("a\"") << QByteArray("a");
    // At most one quote goes from each end, so the middle one of three remains.
    QTest::newRow("one of each end") << QByteArray("\"\"\"") << QByteArray("\"");
    QTest::newRow("apostrophes stay") << QByteArray("'a'") << QByteArray("'a'");
}

void TstUtStringSearch::trimQuotation()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, expected);
    std::string s = str(text);
    std::string& result = trim_quotation(s);
    // Comparing addresses proves that the function edits its argument in place and returns that
    // same string, not a copy.
    QCOMPARE(&result, &s);
    QCOMPARE(q(s), q(str(expected)));
}

// The moc include after this line is needed because a class with Q_OBJECT is defined in a source
// file. Without it the generated meta-object code would not be part of the build.
KELTRIX_TEST_MAIN(TstUtStringSearch)
#include "tst_utstringsearch.moc"
