/*
 * Pins down the exact results of the string helpers in UtStringUtil, mostly through tables of
 * inputs and expected outputs. A data function fills a table, Qt Test runs the function of the
 * same name once for each row, and that function fetches the columns by name, calls the helper and
 * compares. Text travels as QByteArray so that rows can hold NUL and bytes above 0x7F, and is
 * turned into std::string only at the call. The rows concentrate on edges such as empty input,
 * Latin-1 bytes, overlap and overflow, where callers may depend on one particular answer.
 */
#include "keltrix/utstringutil.h"

#include "keltrixtestmain.h"
#include "keltrixtestutil.h"

#include <QtTest>

#include <climits>
#include <sstream>

using namespace UtStringUtil;
using keltrixtest::q;
using keltrixtest::str;
using keltrixtest::strs;

namespace {

// Converts element by element, with no decoding. Where char is signed, a byte above 0x7F would be
// sign-extended into a different wide character, so this is only fit for ASCII. The rows of
// splitString_data, its one source of text, keep to that.
std::wstring widened(const std::string& ascii)
{
    return std::wstring(ascii.begin(), ascii.end());
}

} // namespace

// Qt Test finds the tests through the meta-object, so they must be private slots, and a table is
// tied to its test purely by the suffix _data. Renaming one of a pair without the other leaves the
// test with no rows to fetch. Slots without a table run once.
class TstUtStringUtil : public QObject
{
    Q_OBJECT

private slots:
    void emptiness_data();
    void emptiness();
    void caseChanges_data();
    void caseChanges();
    void compareNoCase_data();
    void compareNoCase();
    void containment_data();
    void containment();
    void countToken_data();
    void countToken();
    void findFullWords_data();
    void findFullWords();
    void trimming_data();
    void trimming();
    void replaceAll_data();
    void replaceAll();
    void replaceAllIgnoreCase_data();
    void replaceAllIgnoreCase();
    void splitString_data();
    void splitString();
    void splitStringWideOwnCharacters();
    void parseWithText_data();
    void parseWithText();
    void parseWithCharacter();
    void parseWhitespaceAndJoin();
    void readLines_data();
    void readLines();
    void filterComment_data();
    void filterComment();
    void addNewLines_data();
    void addNewLines();
    void hashFun_data();
    void hashFun();
    void toBool_data();
    void toBool();
    void toIntegers_data();
    void toIntegers();
    void toDouble_data();
    void toDouble();
    void toString();
    void containsNonNumeric_data();
    void containsNonNumeric();
    void punctuationSets();
    void punctuationTexts();
};

// Empty text counts as blank too, so the blank column is true wherever the empty column is. The
// six ASCII blanks are the whole set: the Latin-1 bytes 0x85 and 0xA0, which some locales class as
// space, must not count.
void TstUtStringUtil::emptiness_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("empty");
    QTest::addColumn<bool>("blank");
    QTest::newRow("empty") << QByteArray() << true << true;
    QTest::newRow("white space") << QByteArray(" \t\n\v\f\r") << false << true;
    QTest::newRow("letter") << QByteArray(" a") << false << false;
    // The explicit length is needed, because a QByteArray built from the bare literal would stop
    // at the NUL and be empty, which is another case.
    QTest::newRow("NUL is no white space") << QByteArray("\0", 1) << false << false;
    QTest::newRow("no-break space of Latin-1") << QByteArray("\xa0") << false << false;
    QTest::newRow("next line of Latin-1") << QByteArray("\x85") << false << false;
}

void TstUtStringUtil::emptiness()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, empty);
    QFETCH(bool, blank);
    QCOMPARE(IsNullOrEmpty(str(text)), empty);
    QCOMPARE(IsNullOrWhiteSpace(str(text)), blank);
    std::wstring wide;
    // Going through unsigned char keeps 0xA0 as the wide character 0xA0. A direct cast from a
    // signed char would give a negative value, and the wide overload would then be tested with
    // something other than the Latin-1 character.
    for (const char c : str(text))
        wide += static_cast<wchar_t>(static_cast<unsigned char>(c));
    QCOMPARE(IsNullOrEmpty(wide), empty);
    QCOMPARE(IsNullOrWhiteSpace(wide), blank);
    QVERIFY(!IsNullOrWhiteSpace(std::wstring(1, wchar_t(0x3000))));  // ideographic space: above 0xFF
    QVERIFY(!IsNullOrWhiteSpace(std::wstring(1, wchar_t(0x109))));   // 0x09 in the low byte only
}

// Capitalizing means lower case throughout, then upper case for the first character only. So
// "hELLO wORLD 42" becomes "Hello world 42" with a small w, and "1AB" becomes "1ab", because a
// leading digit does not pass the capital on to the next letter.
void TstUtStringUtil::caseChanges_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("lower");
    QTest::addColumn<QByteArray>("upper");
    QTest::addColumn<QByteArray>("capitalized");
    QTest::newRow("empty") << QByteArray() << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("mixed") << QByteArray("hELLO wORLD 42") << QByteArray("hello world 42")
                           << QByteArray("HELLO WORLD 42") << QByteArray("Hello world 42");
    QTest::newRow("Latin-1 letters unchanged") << QByteArray("\xc9t\xe9") << QByteArray("\xc9t\xe9")
                                               << QByteArray("\xc9T\xe9") << QByteArray("\xc9t\xe9");
    QTest::newRow("first not a letter") << QByteArray("1AB") << QByteArray("1ab") << QByteArray("1AB")
                                        << QByteArray("1ab");
    // These four characters sit directly outside the ranges A-Z and a-z. A range check that is off
    // by one would shift them by 32, for example turning @ into a backquote or [ into {.
    QTest::newRow("around the letters") << QByteArray("@[`{") << QByteArray("@[`{") << QByteArray("@[`{")
                                        << QByteArray("@[`{");
}

void TstUtStringUtil::caseChanges()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, lower);
    QFETCH(QByteArray, upper);
    QFETCH(QByteArray, capitalized);
    // The helpers with a reference parameter edit s in place, so it is loaded afresh from the row
    // before each of them. Otherwise ToUpper would be tested on text that is already lower case.
    std::string s = str(text);
    ToLower(s);
    QCOMPARE(q(s), q(str(lower)));
    s = str(text);
    ToUpper(s);
    QCOMPARE(q(s), q(str(upper)));
    s = str(text);
    Capitalize(s);
    QCOMPARE(q(s), q(str(capitalized)));
    // The lower-case spelling returns the result instead of editing its argument, and must agree
    // with the in-place form.
    QCOMPARE(q(capitalize(str(text))), q(str(capitalized)));
}

// The result is a plain yes or no on equality, not an ordering as with strcmp, so two equal texts
// give true.
void TstUtStringUtil::compareNoCase_data()
{
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");
    QTest::addColumn<bool>("equal");
    QTest::newRow("case differs") << QByteArray("abc") << QByteArray("ABC") << true;
    QTest::newRow("letter differs") << QByteArray("abc") << QByteArray("abd") << false;
    QTest::newRow("length differs") << QByteArray("ab") << QByteArray("abc") << false;
    QTest::newRow("both empty") << QByteArray() << QByteArray() << true;
    // The two bytes differ only in bit 0x20, as do @ and the backquote in the next row. Folding by
    // setting that bit without first checking for an ASCII letter would wrongly call both pairs
    // equal.
    QTest::newRow("Latin-1 case is not folded") << QByteArray("\xc9") << QByteArray("\xe9") << false;
    QTest::newRow("@ and `") << QByteArray("@") << QByteArray("`") << false;
}

void TstUtStringUtil::compareNoCase()
{
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    QFETCH(bool, equal);
    QCOMPARE(CompareNoCase(str(a), str(b)), equal);
    // The swapped call checks symmetry. With "ab" and "abc" it would expose a comparison that
    // walks only the length of its first argument.
    QCOMPARE(CompareNoCase(str(b), str(a)), equal);
}

// The four answers differ on purpose for an empty part: it is contained in, starts and ends any
// text here, yet the search that ignores case reports false. Code that switches between the two
// searches has to allow for that.
void TstUtStringUtil::containment_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("part");
    QTest::addColumn<bool>("contains");
    QTest::addColumn<bool>("containsIgnoringCase");
    QTest::addColumn<bool>("starts");
    QTest::addColumn<bool>("ends");
    QTest::newRow("both empty") << QByteArray() << QByteArray() << true << false << true << true;
    QTest::newRow("empty part") << QByteArray("abc") << QByteArray() << true << false << true << true;
    QTest::newRow("case differs") << QByteArray("Hello") << QByteArray("LL") << false << true << false << false;
    QTest::newRow("prefix") << QByteArray("abc") << QByteArray("ab") << true << true << true << false;
    // The part has other case than the text, so only the search that ignores case finds it.
    // EndsWith compares exactly, which is why the last column is false although the letters stand
    // at the end.
    QTest::newRow("suffix") << QByteArray("abc") << QByteArray("BC") << false << true << false << false;
    QTest::newRow("longer part") << QByteArray("ab") << QByteArray("abc") << false << false << false << false;
    QTest::newRow("Latin-1 byte") << QByteArray("\xc9t\xe9") << QByteArray("\xe9") << true << true << false
                                  << true;
    QTest::newRow("Latin-1 case not folded") << QByteArray("\xc9") << QByteArray("\xe9") << false << false
                                             << false << false;
    // Lengths are given because both texts hold a NUL. The match at offset 1 shows that the search
    // goes by length and folds the B behind the NUL.
    QTest::newRow("embedded NUL") << QByteArray("a\0b", 3) << QByteArray("\0B", 2) << false << true << false
                                  << false;
}

void TstUtStringUtil::containment()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, part);
    QFETCH(bool, contains);
    QFETCH(bool, containsIgnoringCase);
    QFETCH(bool, starts);
    QFETCH(bool, ends);
    QCOMPARE(Contains(str(text), str(part)), contains);
    QCOMPARE(ContainsIgnoreCase(str(text), str(part)), containsIgnoringCase);
    QCOMPARE(StartsWith(str(text), str(part)), starts);
    QCOMPARE(EndsWith(str(text), str(part)), ends);
}

// Counting goes from left to right and resumes behind each hit. In "aaaa" the token "aa" is found
// at 0 and 2, giving 2 and not the 3 overlapping positions; in "aaa" one letter is left after the
// first hit, giving 1.
void TstUtStringUtil::countToken_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("token");
    QTest::addColumn<qulonglong>("count");
    QTest::newRow("no overlap") << QByteArray("aaaa") << QByteArray("aa") << qulonglong(2);
    QTest::newRow("odd") << QByteArray("aaa") << QByteArray("aa") << qulonglong(1);
    QTest::newRow("single") << QByteArray("aaa") << QByteArray("a") << qulonglong(3);
    // An empty token matches without using up any text, so a plain search loop would not advance.
    // The fixed answer 0 guards against that.
    QTest::newRow("empty token ends with 0") << QByteArray("abc") << QByteArray() << qulonglong(0);
    QTest::newRow("empty token, empty text") << QByteArray() << QByteArray() << qulonglong(0);
    QTest::newRow("empty text") << QByteArray() << QByteArray("a") << qulonglong(0);
    QTest::newRow("longer token") << QByteArray("ab") << QByteArray("abc") << qulonglong(0);
    // Hits at 0 and 20 use 40 of the 41 bytes, and the last byte alone is too short for another.
    QTest::newRow("long token") << QByteArray(QByteArray(41, 'a')) << QByteArray(20, 'a') << qulonglong(2);
    // In the run of 30 letters, offsets 0 to 11 match the first 19 bytes of the token and fail on
    // its last. The real hit starts at 31, behind the b, and ends exactly with the text, so
    // skipping too far after a near miss would lose it.
    QTest::newRow("long token, near miss") << QByteArray(QByteArray(30, 'a') + "b" + QByteArray(19, 'a') + "c")
                                           << QByteArray(QByteArray(19, 'a') + "c") << qulonglong(1);
}

void TstUtStringUtil::countToken()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, token);
    QFETCH(qulonglong, count);
    // The cast brings the count to the type of the column, since QCOMPARE wants the same type on
    // both sides.
    QCOMPARE(qulonglong(CountToken(str(text), str(token))), count);
}

// A hit counts only if each side of it is either an end of the text or a separator. The separators
// in these rows agree with the narrow set in punctuationSets: blank, tab, line feed, full stop and
// brackets belong to it, while underscore, slash, carriage return and bytes above 0x7F do not.
void TstUtStringUtil::findFullWords_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<int>("position");
    QTest::newRow("blank before, full stop after") << QByteArray("the cat.") << QByteArray("cat") << 4;
    QTest::newRow("inside a word") << QByteArray("concat") << QByteArray("cat") << -1;
    QTest::newRow("underscore joins words") << QByteArray("cat_s") << QByteArray("cat") << -1;
    // The first hit, at 3, is rejected because an n stands before it. The search must go on from
    // there instead of giving up, and then finds the free-standing word at 7.
    QTest::newRow("later occurrence") << QByteArray("concat cat") << QByteArray("cat") << 7;
    QTest::newRow("at the start") << QByteArray("cat concat") << QByteArray("cat") << 0;
    QTest::newRow("brackets") << QByteArray("(cat)") << QByteArray("cat") << 1;
    QTest::newRow("slash is no separator") << QByteArray("a/cat") << QByteArray("cat") << -1;
    QTest::newRow("tab and line feed") << QByteArray("\tcat\n") << QByteArray("cat") << 1;
    QTest::newRow("carriage return is no separator") << QByteArray("\rcat") << QByteArray("cat") << -1;
    // The literal is split because a hex escape takes in as many hex digits as follow, and the c
    // and a of "cat" are hex digits.
    QTest::newRow("UTF-8 middle dot bytes are no separators") << QByteArray("x\xc2\xb7" "cat") << QByteArray("cat")
                                                              << -1;
    // An empty word is found at 0 only in an empty text; in "a b" below it gives -1.
    QTest::newRow("empty text, empty word") << QByteArray() << QByteArray() << 0;
    QTest::newRow("empty text") << QByteArray() << QByteArray("x") << -1;
    QTest::newRow("empty word ends with -1") << QByteArray("a b") << QByteArray() << -1;
    QTest::newRow("word longer than text") << QByteArray("ca") << QByteArray("cat") << -1;
}

void TstUtStringUtil::findFullWords()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, word);
    QFETCH(int, position);
    QCOMPARE(FindFullWords(str(text), str(word)), position);
}

// The second argument of Trim is a set of bytes, not a prefix or suffix: "yx" clears "xyx"
// completely. Trimming stops at the first byte outside the set, so the x between a and b in the
// first row stays.
void TstUtStringUtil::trimming_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("chars");
    QTest::addColumn<QByteArray>("trimmed");
    QTest::addColumn<QByteArray>("whiteSpaceTrimmed");
    QTest::newRow("both ends") << QByteArray("xxaxbxx") << QByteArray("x") << QByteArray("axb")
                               << QByteArray("xxaxbxx");
    QTest::newRow("only such bytes") << QByteArray("xyx") << QByteArray("yx") << QByteArray() << QByteArray("xyx");
    QTest::newRow("no chars") << QByteArray(" a ") << QByteArray() << QByteArray(" a ") << QByteArray("a");
    // With only the line feed in the set, Trim takes one byte off the end and halts at the
    // carriage return, while TrimWhiteSpace removes blanks of all six kinds from the ends and
    // keeps the one inside.
    QTest::newRow("all six blanks") << QByteArray(" \t\v\fa b\r\n") << QByteArray("\n") << QByteArray(" \t\v\fa b\r")
                                    << QByteArray("a b");
    QTest::newRow("no-break space stays") << QByteArray("\xa0" "a\xa0") << QByteArray("b")
                                          << QByteArray("\xa0" "a\xa0") << QByteArray("\xa0" "a\xa0");
    QTest::newRow("empty") << QByteArray() << QByteArray("x") << QByteArray() << QByteArray();
    // The set holds one NUL, given by length. Trim must therefore use the length of the set and
    // not treat the NUL as its end. NUL is not white space, so the other result is unchanged.
    QTest::newRow("NUL among chars") << QByteArray("\0a\0", 3) << QByteArray("\0", 1) << QByteArray("a")
                                     << QByteArray("\0a\0", 3);
}

void TstUtStringUtil::trimming()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, chars);
    QFETCH(QByteArray, trimmed);
    QFETCH(QByteArray, whiteSpaceTrimmed);
    std::string s = str(text);
    Trim(s, str(chars));
    QCOMPARE(q(s), q(str(trimmed)));
    s = str(text);
    TrimWhiteSpace(s);
    QCOMPARE(q(s), q(str(whiteSpaceTrimmed)));
}

// The replacement is one pass from left to right over the old text. Replacing "a" by "aa" in "aaa"
// gives six letters and ends, and replacing "aa" by "a" in "aaaa" gives "aa", which is not reduced
// again.
void TstUtStringUtil::replaceAll_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("find");
    QTest::addColumn<QByteArray>("replacement");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("inserted text not searched again") << QByteArray("aaa") << QByteArray("a") << QByteArray("aa")
                                                      << QByteArray("aaaaaa");
    QTest::newRow("no overlap") << QByteArray("aaaa") << QByteArray("aa") << QByteArray("a") << QByteArray("aa");
    QTest::newRow("remove") << QByteArray("xyx") << QByteArray("x") << QByteArray() << QByteArray("y");
    QTest::newRow("find longer than text") << QByteArray("ab") << QByteArray("abc") << QByteArray("x")
                                           << QByteArray("ab");
    QTest::newRow("empty find ends, unchanged") << QByteArray("abc") << QByteArray() << QByteArray("x")
                                                << QByteArray("abc");
    QTest::newRow("empty text, empty find") << QByteArray() << QByteArray() << QByteArray("x") << QByteArray();
    QTest::newRow("whole text") << QByteArray("abc") << QByteArray("abc") << QByteArray("") << QByteArray();
    QTest::newRow("case counts") << QByteArray("aA") << QByteArray("a") << QByteArray("b") << QByteArray("bA");
    // Three hits make the text grow from 5 to 8 bytes. The next row has two hits 41 bytes apart,
    // so growth is covered both with hits close together and with a long stretch to carry over
    // between them.
    QTest::newRow("dense byte, longer") << QByteArray("aXaXa") << QByteArray("a") << QByteArray("bb")
                                        << QByteArray("bbXbbXbb");
    QTest::newRow("sparse byte, longer") << QByteArray("a" + QByteArray(40, '-') + "a") << QByteArray("a")
                                         << QByteArray("bb") << QByteArray("bb" + QByteArray(40, '-') + "bb");
    // Hits at 1 and 4 each save a byte, so the kept tail "ab" has to move from offset 6 to 4 and
    // the length has to drop from 8 to 6.
    QTest::newRow("shorter, compacted") << QByteArray("abcabcab") << QByteArray("bc") << QByteArray("Z")
                                        << QByteArray("aZaZab");
    QTest::newRow("same length") << QByteArray("abcabc") << QByteArray("ca") << QByteArray("XY")
                                 << QByteArray("abXYbc");
    const QByteArray longFind("0123456789abcdefghij");
    // The text ends with the first 19 of the 20 bytes searched for. That rest must be kept as it
    // is, and the comparison must not run past the end in search of the twentieth byte.
    QTest::newRow("long find") << QByteArray("x" + longFind + "y" + longFind + longFind.left(19)) << longFind
                               << QByteArray("1") << QByteArray("x1y1" + longFind.left(19));
    QTest::newRow("long find, longer") << QByteArray("a" + longFind) << longFind << QByteArray(30, '=')
                                       << QByteArray("a" + QByteArray(30, '='));
}

void TstUtStringUtil::replaceAll()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, find);
    QFETCH(QByteArray, replacement);
    QFETCH(QByteArray, expected);
    std::string s = str(text);
    ReplaceAll(s, str(find), str(replacement));
    QCOMPARE(q(s), q(str(expected)));
}

// Same single pass as ReplaceAll, but ASCII case is ignored when searching and the number of
// replacements is returned. The replacement itself goes in unchanged and is not searched: "Hello"
// turns into "hello there" with a count of 1.
void TstUtStringUtil::replaceAllIgnoreCase_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("find");
    QTest::addColumn<QByteArray>("replacement");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<qulonglong>("count");
    QTest::newRow("both cases") << QByteArray("Hello HELLO") << QByteArray("hello") << QByteArray("bye")
                                << QByteArray("bye bye") << qulonglong(2);
    QTest::newRow("replacement holds the find") << QByteArray("Hello") << QByteArray("hello")
                                                << QByteArray("hello there") << QByteArray("hello there")
                                                << qulonglong(1);
    QTest::newRow("replacement kept as given") << QByteArray("aXa") << QByteArray("x") << QByteArray("Yy")
                                               << QByteArray("aYya") << qulonglong(1);
    QTest::newRow("empty find") << QByteArray("abc") << QByteArray() << QByteArray("x") << QByteArray("abc")
                                << qulonglong(0);
    QTest::newRow("Latin-1 case not folded") << QByteArray("\xc9") << QByteArray("\xe9") << QByteArray("x")
                                             << QByteArray("\xc9") << qulonglong(0);
    // The backslash and the dollar sign are ordinary characters in all arguments, so a path can be
    // inserted without escaping.
    QTest::newRow("placeholder") << QByteArray("$APPDIR\\x;$appdir") << QByteArray("$AppDir")
                                 << QByteArray("C:\\p") << QByteArray("C:\\p\\x;C:\\p") << qulonglong(2);
}

void TstUtStringUtil::replaceAllIgnoreCase()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, find);
    QFETCH(QByteArray, replacement);
    QFETCH(QByteArray, expected);
    QFETCH(qulonglong, count);
    std::string s = str(text);
    // The call edits s and returns the count, so it has to come before the comparison of the text.
    QCOMPARE(qulonglong(ReplaceAllIgnoreCase(s, str(find), str(replacement))), count);
    QCOMPARE(q(s), q(str(expected)));
}

// The column named before is what the vector holds on entry, since SplitString appends. Quotes and
// apostrophes group text and are then removed, so a delimiter between them is kept: a,"b,c",d
// gives three pieces, the second being b,c.
void TstUtStringUtil::splitString_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("delimiters");
    QTest::addColumn<bool>("dropEmpty");
    QTest::addColumn<bool>("trimEmptyEnds");
    QTest::addColumn<QByteArrayList>("before");
    QTest::addColumn<QByteArrayList>("expected");
    const QByteArrayList none;
    QTest::newRow("quoted delimiter") << QByteArray("a,\"b,c\",d") << QByteArray(",") << false << false << none
                                      << QByteArrayList{"a", "b,c", "d"};
    QTest::newRow("empty piece kept") << QByteArray("a,,b") << QByteArray(",") << false << false << none
                                      << QByteArrayList{"a", "", "b"};
    QTest::newRow("empty piece dropped") << QByteArray("a,,b") << QByteArray(",") << true << false << none
                                         << QByteArrayList{"a", "b"};
    // The two ends are treated differently: a leading delimiter yields an empty piece, a trailing
    // one yields nothing. Parse differs here and returns an empty last piece for "a,".
    QTest::newRow("leading and trailing") << QByteArray(",a,") << QByteArray(",") << false << false << none
                                          << QByteArrayList{"", "a"};
    QTest::newRow("empty ends trimmed") << QByteArray(",a,") << QByteArray(",") << false << true << none
                                        << QByteArrayList{"a"};
    // A backslash before a quote is dropped and the quote becomes ordinary text, so it does not
    // open a group. Before another character, as in the row a\b further down, the backslash stays.
    QTest::newRow("escaped quote outside quotes") << QByteArray("\\\"x") << QByteArray(",") << false << false
                                                  << none << QByteArrayList{"\"x"};
    QTest::newRow("apostrophes") << QByteArray("'a,b',c") << QByteArray(",") << false << false << none
                                 << QByteArrayList{"a,b", "c"};
    QTest::newRow("escaped quote inside quotes") << QByteArray("\"a\\\"b\"") << QByteArray(",") << false << false
                                                 << none << QByteArrayList{"a\"b"};
    QTest::newRow("other quote inside quotes") << QByteArray("\"it's\"") << QByteArray(",") << false << false
                                               << none << QByteArrayList{"it's"};
    // A group that is not closed runs to the end of the text, and the comma in it does not split.
    // The piece is still delivered, without an error.
    QTest::newRow("open quote ends with the text") << QByteArray("\"open,end") << QByteArray(",") << false
                                                   << false << none << QByteArrayList{"open,end"};
    QTest::newRow("two quotes are an empty piece") << QByteArray("\"\",b") << QByteArray(",") << false << false
                                                   << none << QByteArrayList{"", "b"};
    // Each character of the delimiter text separates on its own, unlike Parse with a text, where
    // the delimiter must occur as a whole.
    QTest::newRow("several delimiters") << QByteArray("a b;c") << QByteArray(" ;") << false << false << none
                                        << QByteArrayList{"a", "b", "c"};
    QTest::newRow("backslash before other") << QByteArray("a\\b") << QByteArray(",") << false << false << none
                                            << QByteArrayList{"a\\b"};
    QTest::newRow("appends") << QByteArray("b") << QByteArray(",") << false << false << QByteArrayList{"a"}
                             << QByteArrayList{"a", "b"};
    // Trimming of empty ends works on the whole vector, including what the caller put there
    // before. A caller that needs its own empty first element must not ask for trimming together
    // with appending.
    QTest::newRow("trims the caller's empty first element") << QByteArray("a") << QByteArray(",") << false << true
                                                           << QByteArrayList{""} << QByteArrayList{"a"};
    QTest::newRow("empty text") << QByteArray() << QByteArray(",") << false << false << none << none;
}

void TstUtStringUtil::splitString()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, delimiters);
    QFETCH(bool, dropEmpty);
    QFETCH(bool, trimEmptyEnds);
    QFETCH(QByteArrayList, before);
    QFETCH(QByteArrayList, expected);
    std::vector<std::string> out = strs(before);
    SplitString(str(text), str(delimiters), out, dropEmpty, trimEmptyEnds);
    QCOMPARE(q(out), q(strs(expected)));

    // The wide form behaves alike.
    std::vector<std::wstring> wideOut;
    for (const std::string& s : strs(before))
        wideOut.push_back(widened(s));
    SplitString(widened(str(text)), widened(str(delimiters)), wideOut, dropEmpty, trimEmptyEnds);
    const std::vector<std::string> want = strs(expected);
    // The sizes are compared first because QCOMPARE leaves the function on failure, which keeps
    // the index below within wideOut.
    QCOMPARE(wideOut.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i)
        QVERIFY(wideOut[i] == widened(want[i]));
}

void TstUtStringUtil::splitStringWideOwnCharacters()
{
    std::vector<std::wstring> out;
    // The delimiter is the fullwidth comma U+FF0C, which occurs twice. The corner brackets around
    // the second one do not group as quotes do, so there are three pieces and the opening bracket
    // stays in the second; grouping would have given two.
    SplitString(L"\u7532\uff0c\u300c\u4e59\uff0c\u4e19\u300d", L"\uff0c", out, false, false);
    QCOMPARE(out.size(), std::size_t(3));
    QVERIFY(out[0] == L"\u7532");
    QVERIFY(out[1] == L"\u300c\u4e59");
}

// The number of pieces is one more than the number of delimiters found. That is why an empty text
// gives one empty piece, and why an empty delimiter, which splits nothing, gives back the whole
// text.
void TstUtStringUtil::parseWithText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("delimiter");
    QTest::addColumn<QByteArrayList>("expected");
    QTest::newRow("empty piece") << QByteArray("a,,b") << QByteArray(",") << QByteArrayList{"a", "", "b"};
    QTest::newRow("trailing delimiter") << QByteArray("a,") << QByteArray(",") << QByteArrayList{"a", ""};
    QTest::newRow("empty text") << QByteArray() << QByteArray(",") << QByteArrayList{""};
    QTest::newRow("empty delimiter") << QByteArray("a,b") << QByteArray() << QByteArrayList{"a,b"};
    QTest::newRow("whole delimiter text") << QByteArray("a::b:c") << QByteArray("::") << QByteArrayList{"a", "b:c"};
}

void TstUtStringUtil::parseWithText()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, delimiter);
    QFETCH(QByteArrayList, expected);
    // Four old elements are more than any row expects, so leftovers would show up: this overload
    // has to replace the contents of the vector.
    std::vector<std::string> out{"old", "old", "old", "old"};
    QCOMPARE(int(Parse(str(text), out, str(delimiter))), expected.size());
    QCOMPARE(q(out), q(strs(expected)));
}

// The order of the calls matters, as one vector is carried through them to show what each leaves
// behind. Unlike the overload with a text delimiter, this one leaves surplus elements in place, so
// a caller must go by the returned count and not by the size.
void TstUtStringUtil::parseWithCharacter()
{
    std::vector<std::string> out{"x", "y", "z"};
    // An empty text has no pieces at all here and the vector is not touched, whereas the overload
    // with a text delimiter returns one empty piece.
    QCOMPARE(Parse(std::string(), out, ','), 0u);
    QCOMPARE(q(out), q(std::vector<std::string>{"x", "y", "z"}));
    QCOMPARE(Parse("a,b", out, ','), 2u);  // overwrites the first elements, never shortens
    QCOMPARE(q(out), q(std::vector<std::string>{"a", "b", "z"}));
    // Four delimiters give five pieces, so the vector has to grow from three elements to five.
    QCOMPARE(Parse("1,,2,3,", out, ','), 5u);
    QCOMPARE(q(out), q(std::vector<std::string>{"1", "", "2", "3", ""}));
    // Split returns a fresh vector, so nothing old can remain. A single delimiter still gives the
    // two empty pieces around it.
    QCOMPARE(q(Split("", ',')), q(std::vector<std::string>{}));
    QCOMPARE(q(Split("a;b", ';')), q(std::vector<std::string>{"a", "b"}));
    QCOMPARE(q(Split(";", ';')), q(std::vector<std::string>{"", ""}));
}

void TstUtStringUtil::parseWhitespaceAndJoin()
{
    std::vector<std::string> out{"old"};
    // A run of blanks counts as one separator, and blanks at the ends produce nothing, so there
    // are no empty pieces. The old element must be gone afterwards.
    QCOMPARE(ParseWhitespace(" a \t b\n\v\fc\r", out), 3u);
    QCOMPARE(q(out), q(std::vector<std::string>{"a", "b", "c"}));
    // Even an empty text clears the vector, in contrast to Parse with a character.
    QCOMPARE(ParseWhitespace("", out), 0u);
    QVERIFY(out.empty());
    // The byte 0xA0 does not separate. The literal is split because b would otherwise be read as
    // part of the hex escape.
    QCOMPARE(ParseWhitespace("a\xa0" "b", out), 1u);
    QCOMPARE(q(out), q(std::vector<std::string>{"a\xa0" "b"}));

    // Join takes the separator first, JoinString takes it last. Both put it only between elements,
    // so one element stands alone, and an empty element in the middle leaves two separators in a
    // row.
    QCOMPARE(q(Join(",", {})), q(""));
    QCOMPARE(q(Join(",", {"a"})), q("a"));
    QCOMPARE(q(Join(", ", {"a", "", "c"})), q("a, , c"));
    QCOMPARE(q(JoinString({"a", "b"}, "--")), q("a--b"));
    QCOMPARE(q(JoinString({}, "--")), q(""));
}

// A line feed closes a line instead of separating two, so text that ends with one gives no further
// empty line, and "\n" alone gives exactly one. Text after the last line feed still counts as a
// line.
void TstUtStringUtil::readLines_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArrayList>("lines");
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QByteArrayList{"a", "b"};
    QTest::newRow("last line without line feed") << QByteArray("a\nb") << QByteArrayList{"a", "b"};
    QTest::newRow("empty") << QByteArray() << QByteArrayList{};
    QTest::newRow("one empty line") << QByteArray("\n") << QByteArrayList{""};
    // Only the one carriage return directly before the line feed belongs to the line end; the
    // other is content and must survive.
    QTest::newRow("one carriage return removed") << QByteArray("a\r\r\n") << QByteArrayList{"a\r"};
    QTest::newRow("empty line between") << QByteArray("a\n\nb") << QByteArrayList{"a", "", "b"};
    QTest::newRow("lone CR is no line end") << QByteArray("a\rb") << QByteArrayList{"a\rb"};
}

void TstUtStringUtil::readLines()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArrayList, lines);
    std::istringstream in(str(text));
    QCOMPARE(q(ReadLines(in)), q(strs(lines)));
}

// Everything from the marker up to the line feed is removed, and the line feed stays, so the
// number of lines is kept. Blanks before the marker stay as well.
void TstUtStringUtil::filterComment_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("marker");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("line comment") << QByteArray("x = 1 // note\ny") << QByteArray("//") << QByteArray("x = 1 \ny");
    QTest::newRow("comment ends the text") << QByteArray("a // end") << QByteArray("//") << QByteArray("a ");
    // The marker is found inside a quoted string too, which cuts the string open. Text with
    // addresses or paths in quotes can therefore lose content.
    QTest::newRow("quotes not looked at") << QByteArray("s = \"//x\"\n") << QByteArray("//")
                                          << QByteArray("s = \"\n");
    QTest::newRow("several") << QByteArray("a#b\n#c\nd") << QByteArray("#") << QByteArray("a\n\nd");
    // The first marker takes the rest of the line and the second goes with it. The search must
    // continue on the next line, where another comment begins.
    QTest::newRow("two markers on one line") << QByteArray("a//b//c\nd//e") << QByteArray("//")
                                             << QByteArray("a\nd");
    QTest::newRow("no comment") << QByteArray("abc") << QByteArray("#") << QByteArray("abc");
    // An empty marker matches at the start of each line, so all text goes and only the line feed
    // is left.
    QTest::newRow("empty marker ends") << QByteArray("ab\ncd") << QByteArray() << QByteArray("\n");
    // The carriage return lies before the line feed and is removed with the comment, so this line
    // end changes from CR LF to a bare line feed.
    QTest::newRow("CR stays with the comment") << QByteArray("a#b\r\nc") << QByteArray("#") << QByteArray("a\nc");
}

void TstUtStringUtil::filterComment()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, marker);
    QFETCH(QByteArray, expected);
    std::string s = str(text);
    // True is returned for each row, also when there is no comment in the text, so the result does
    // not tell whether something was removed.
    QVERIFY(FilterComment(s, str(marker)));
    QCOMPARE(q(s), q(str(expected)));
    // The script form removes both kinds of comment, // and #, in one call. This part does not
    // depend on the row.
    std::string k = "a // x\nb # y\nc";
    QVERIFY(FilterKvscriptComment(k));
    QCOMPARE(q(k), q("a \nb \nc"));
}

// Lines are wrapped by turning a blank into a line feed, so the length of the text does not
// change. With width 10, "the quick brown" is too long, and the blank at offset 9 is the last one
// that can be used. Words are not cut: one longer than the width runs on to the next blank.
void TstUtStringUtil::addNewLines_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<uint>("width");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("documented") << QByteArray("the quick brown fox") << 10u << QByteArray("the quick\nbrown fox");
    QTest::newRow("long word not broken") << QByteArray("aaaaaaaaaaaa bb") << 5u << QByteArray("aaaaaaaaaaaa\nbb");
    // A break at offset 0 would only create an empty line, so the leading blank is passed over and
    // the blank at offset 4 is used although it lies beyond the width.
    QTest::newRow("blank at 0 never used") << QByteArray(" abc def") << 3u << QByteArray(" abc\ndef");
    // Counting starts anew behind the existing line feed, so the blank after "cd" is the one
    // replaced. The remaining "ef gh" stays whole.
    QTest::newRow("line feed restarts the limit") << QByteArray("ab\ncd ef gh") << 4u
                                                  << QByteArray("ab\ncd\nef gh");
    QTest::newRow("width 1") << QByteArray("a b c d e") << 1u << QByteArray("a\nb\nc\nd\ne");
    QTest::newRow("tab is a blank") << QByteArray("a\tb") << 0u << QByteArray("a\nb");
    QTest::newRow("no blank") << QByteArray("abcdef") << 2u << QByteArray("abcdef");
    QTest::newRow("empty") << QByteArray() << 5u << QByteArray();
    // The largest unsigned value must act as no limit. Arithmetic that adds to the width would
    // wrap to a small number and break the line.
    QTest::newRow("largest width") << QByteArray("a b") << 4294967295u << QByteArray("a b");
    QTest::newRow("each line up to the width") << QByteArray("abcd efgh ij") << 5u
                                               << QByteArray("abcd\nefgh\nij");
}

void TstUtStringUtil::addNewLines()
{
    QFETCH(QByteArray, text);
    QFETCH(uint, width);
    QFETCH(QByteArray, expected);
    std::string s = str(text);
    AddNewLines(s, width);
    QCOMPARE(q(s), q(str(expected)));
}

// The expected numbers fit a hash that multiplies by 5 and adds the next byte. For "xyz" that is
// 120, then 5 * 120 + 121 = 721, then 5 * 721 + 122 = 3727. If hashes are stored or compared with
// others, these values must not move.
void TstUtStringUtil::hashFun_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<qulonglong>("hash");
    QTest::newRow("xyz") << QByteArray("xyz") << qulonglong(3727);
    QTest::newRow("empty") << QByteArray() << qulonglong(0);
    // Bytes count as signed, so 0xFF adds -1, which is 2^64 - 1 in unsigned 64-bit arithmetic. The
    // result must not depend on whether plain char is signed on the platform.
    QTest::newRow("0xFF is -1") << QByteArray("\xff") << qulonglong(18446744073709551615ull);
    QTest::newRow("0x80 is -128") << QByteArray("\x80") << qulonglong(18446744073709551488ull);
    QTest::newRow("UTF-8") << QByteArray("Vexalo keltrix \xe4\xb8\xad") << qulonglong(85440113984107ull);
    // Forty letters go far beyond 64 bits. The overflow is expected to wrap modulo 2^64, which is
    // well defined for an unsigned type only.
    QTest::newRow("wraps") << QByteArray(40, 'a') << qulonglong(13945003892373552728ull);
}

void TstUtStringUtil::hashFun()
{
    QFETCH(QByteArray, text);
    QFETCH(qulonglong, hash);
    QCOMPARE(qulonglong(HashFun(str(text))), hash);
}

// Only the word true, in whatever case, and the exact text 1 are accepted. Blanks are not trimmed
// and numbers are not evaluated, so " true " and "01" are false.
void TstUtStringUtil::toBool_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("value");
    QTest::newRow("TRUE") << QByteArray("TRUE") << true;
    QTest::newRow("True") << QByteArray("True") << true;
    QTest::newRow("1") << QByteArray("1") << true;
    QTest::newRow("yes") << QByteArray("yes") << false;
    QTest::newRow("2") << QByteArray("2") << false;
    QTest::newRow("01") << QByteArray("01") << false;
    QTest::newRow("blanks around") << QByteArray(" true ") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TstUtStringUtil::toBool()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, value);
    QCOMPARE(ToBool(str(text)), value);
}

// Each text is read in three bases, taking the longest valid start and ignoring the rest. "42xyz"
// thus gives 42, 0x42 = 66 and 042 = 34. Text without a valid start gives 0, which a caller cannot
// tell from a real zero.
void TstUtStringUtil::toIntegers_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("decimal");
    QTest::addColumn<int>("hex");
    QTest::addColumn<int>("octal");
    QTest::newRow("empty") << QByteArray() << 0 << 0 << 0;
    QTest::newRow("42xyz") << QByteArray("42xyz") << 42 << 0x42 << 042;
    QTest::newRow("xyz") << QByteArray("xyz") << 0 << 0 << 0;
    QTest::newRow("ff") << QByteArray("ff") << 0 << 255 << 0;
    // The prefix 0x is accepted by the hexadecimal reading only. The other two take the 0 and stop
    // at the x.
    QTest::newRow("0x1f") << QByteArray("0x1f") << 0 << 31 << 0;
    QTest::newRow("17") << QByteArray("17") << 17 << 0x17 << 15;
    QTest::newRow("blank and sign") << QByteArray(" \t-17") << -17 << -0x17 << -15;
    QTest::newRow("plus") << QByteArray("+5") << 5 << 5 << 5;
    QTest::newRow("8 is no octal digit") << QByteArray("8") << 8 << 8 << 0;
    // The octal reading ends before the first 8, leaving 21474, which is 9020 in decimal. So the
    // overflow rows that follow clamp in two bases only.
    QTest::newRow("largest int") << QByteArray("2147483647") << INT_MAX << INT_MAX << 021474;
    QTest::newRow("overflow clamps") << QByteArray("2147483648") << INT_MAX << INT_MAX << 021474;
    QTest::newRow("underflow clamps") << QByteArray("-2147483649") << INT_MIN << INT_MIN << -021474;
    // Eleven sevens are 2^33 - 1, too large for an int, so this row brings the octal reading to
    // its limit as well.
    QTest::newRow("octal overflow clamps") << QByteArray("77777777777") << INT_MAX << INT_MAX << INT_MAX;
    QTest::newRow("octal underflow clamps") << QByteArray("-77777777777") << INT_MIN << INT_MIN << INT_MIN;
    // This exceeds a 64-bit integer too, so the clamp has to hold even when the wider intermediate
    // type overflows. In octal the first 9 already ends the number, hence 0.
    QTest::newRow("far beyond 64 bits") << QByteArray("99999999999999999999") << INT_MAX << INT_MAX << 0;
    // In hexadecimal this is 2^31, just one above INT_MAX, and it must clamp instead of turning
    // negative. In decimal the same digits fit.
    QTest::newRow("hex above int") << QByteArray("80000000") << 80000000 << INT_MAX << 0;
    QTest::newRow("decimal comma is no part") << QByteArray("1,5") << 1 << 1 << 1;
    QTest::newRow("grouping is no part") << QByteArray("1.000") << 1 << 1 << 1;
    QTest::newRow("no-break space is no blank") << QByteArray("\xa0" "5") << 0 << 0 << 0;
}

void TstUtStringUtil::toIntegers()
{
    QFETCH(QByteArray, text);
    QFETCH(int, decimal);
    QFETCH(int, hex);
    QFETCH(int, octal);
    QCOMPARE(ToInt(str(text)), decimal);
    QCOMPARE(ToHex(str(text)), hex);
    QCOMPARE(ToOct(str(text)), octal);
}

// As with the integers, leading blanks are skipped, the longest valid start is read and the rest
// is ignored. The decimal sign is the point whatever the locale, so "1,5" ends at the comma and
// gives 1.
void TstUtStringUtil::toDouble_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("3.5") << QByteArray("3.5") << 3.5;
    QTest::newRow("exponent") << QByteArray("1e3") << 1000.0;
    QTest::newRow("blank, sign, rest") << QByteArray(" -2.25x") << -2.25;
    QTest::newRow("decimal comma is no part") << QByteArray("1,5") << 1.0;
    QTest::newRow("empty") << QByteArray() << 0.0;
    QTest::newRow("letters") << QByteArray("abc") << 0.0;
}

void TstUtStringUtil::toDouble()
{
    QFETCH(QByteArray, text);
    QFETCH(double, value);
    // QCOMPARE compares doubles with a small relative tolerance, but against an expected 0.0 this
    // amounts to an exact test.
    QCOMPARE(ToDouble(str(text)), value);
}

// The literal suffixes select the overload under test, so they should not be tidied away.
// Floating-point values come out with up to six significant digits, as with %g.
void TstUtStringUtil::toString()
{
    QCOMPARE(q(ToString(true)), q("true"));
    QCOMPARE(q(ToString(false)), q("false"));
    QCOMPARE(q(ToString(-5)), q("-5"));
    QCOMPARE(q(ToString(1234567)), q("1234567"));  // no grouping
    QCOMPARE(q(ToString(4294967295u)), q("4294967295"));
    QCOMPARE(q(ToString(-9000000000L)), q("-9000000000"));
    QCOMPARE(q(ToString(18446744073709551615UL)), q("18446744073709551615"));
    // The smallest value is written as a subtraction because 9223372036854775808 without its sign
    // does not fit a signed 64-bit type.
    QCOMPARE(q(ToString(-9223372036854775807LL - 1)), q("-9223372036854775808"));
    QCOMPARE(q(ToString(18446744073709551615ULL)), q("18446744073709551615"));
    QCOMPARE(q(ToString(0.1)), q("0.1"));
    QCOMPARE(q(ToString(1234.5)), q("1234.5"));  // a decimal point in every locale
    // Seven digits are rounded to six, and the exponent form is used because the value needs more
    // places than that. 100000 has exactly six digits and stays plain; 1e-5 is small enough to
    // need an exponent again.
    QCOMPARE(q(ToString(1234567.0)), q("1.23457e+06"));
    QCOMPARE(q(ToString(100000.0)), q("100000"));
    QCOMPARE(q(ToString(1e-5)), q("1e-05"));
    // The float nearest to 0.1 is not exactly 0.1, but the error lies beyond the sixth digit and
    // disappears in the text.
    QCOMPARE(q(ToString(0.1f)), q("0.1"));
    QCOMPARE(q(ToString(2.5L)), q("2.5"));
    QCOMPARE(q(ToString(1234567.0L)), q("1.23457e+06"));
}

// The check goes by characters and not by the form of a number: digits, signs, point and both
// cases of e pass. So "-1.5E+3e" and the empty text are not reported, though neither is a number.
void TstUtStringUtil::containsNonNumeric_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("nonNumeric");
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("digits") << QByteArray("0123456789") << false;
    QTest::newRow("number signs") << QByteArray("-1.5E+3e") << false;
    QTest::newRow("letter") << QByteArray("12a") << true;
    QTest::newRow("blank") << QByteArray(" 1") << true;
    QTest::newRow("comma") << QByteArray("1,5") << true;
    // Some locales class this byte as a digit; here only 0 to 9 count.
    QTest::newRow("superscript two of Latin-1") << QByteArray("\xb2") << true;
}

void TstUtStringUtil::containsNonNumeric()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, nonNumeric);
    QCOMPARE(ContainsNonNumeric(str(text)), nonNumeric);
}

void TstUtStringUtil::punctuationSets()
{
    int punctuation = 0;
    int separators = 0;
    // The counter is wider than 16 bits so that it can reach 0x10000 and end the loop, which a
    // 16-bit wchar_t could not.
    for (unsigned c = 0; c < 0x10000; ++c) {
        punctuation += IsInterpunction(static_cast<wchar_t>(c)) ? 1 : 0;
        separators += IsInterpunctionExcept_(static_cast<wchar_t>(c)) ? 1 : 0;
        // The narrow set must lie within the full set. With the totals 83 and 82 below, that
        // leaves room for exactly one character of difference, and the last two checks of this
        // function show it to be the underscore.
        QVERIFY(!IsInterpunctionExcept_(static_cast<wchar_t>(c)) || IsInterpunction(static_cast<wchar_t>(c)));
    }
    QCOMPARE(punctuation, 83);
    QCOMPARE(separators, 82);

    std::string asciiPunctuation;
    std::string asciiSeparators;
    // An int counter is used because a char could not reach 256. The bytes are collected in
    // ascending order, so the expected strings have to list them in ASCII order.
    for (int c = 0; c < 256; ++c) {
        if (IsInterpunction(static_cast<char>(c)))
            asciiPunctuation += static_cast<char>(c);
        if (IsInterpunctionExcept_(static_cast<char>(c)))
            asciiSeparators += static_cast<char>(c);
    }
    // Bytes 0x80-0xFF are never punctuation.
    QCOMPARE(q(asciiSeparators), q("\t\n !#$%&()*+,-.:;<=>?[]^{}"));
    QCOMPARE(q(asciiPunctuation), q("\t\n !#$%&()*+,-.:;<=>?[]^_{}"));

    for (const wchar_t c : std::wstring(L"\u00a2\u00b0\u00b7\u3002\uff0c\uffe5\u2014\ufe5e\uffe0\u2312"))
        QVERIFY(IsInterpunctionExcept_(c));
    // Slash, backslash, both quotes, @, | and ~ are not in the set, although ispunct would accept
    // them. Nor are the no-break space and the ideographic space, while the ordinary blank is.
    for (const wchar_t c : std::wstring(L"/\\\"'@|~\u4e2d\u00a0\u3000"))
        QVERIFY(!IsInterpunction(c));
    // The loop above ends at 0xFFFF, so values beyond it are probed one by one.
    QVERIFY(!IsInterpunction(static_cast<wchar_t>(0x1F600)));
    QVERIFY(!IsInterpunction(static_cast<wchar_t>(0x10021)));  // 0x21 in the low bits only
    QVERIFY(IsInterpunction(L'_'));
    QVERIFY(!IsInterpunctionExcept_(L'_'));
}

// A text qualifies only if it is not empty and each of its characters is in the set. One letter is
// enough to fail it, and so is one underscore in the narrower form.
void TstUtStringUtil::punctuationTexts()
{
    QVERIFY(!IsInterpunction(std::string()));
    QVERIFY(!IsInterpunction(std::wstring()));
    QVERIFY(!IsInterpunctionExcept_(std::string()));
    QVERIFY(IsInterpunction(std::string(".,;_")));
    QVERIFY(!IsInterpunctionExcept_(std::string(".,;_")));
    QVERIFY(IsInterpunctionExcept_(std::string(".,; ")));
    QVERIFY(!IsInterpunction(std::string(".a")));
    // The narrow overload looks at single bytes and does not decode UTF-8, so the middle dot is
    // recognized as a wide character but not here.
    QVERIFY(!IsInterpunction(std::string("\xc2\xb7")));  // the UTF-8 bytes of a middle dot
    QVERIFY(IsInterpunction(std::wstring(L"\u3002\uff0c")));
    QVERIFY(IsInterpunctionExcept_(std::wstring(L"\u3002\uff0c")));
    QVERIFY(!IsInterpunction(std::wstring(L"\u3002\u4e2d")));
}

// The include that follows is needed because the class with Q_OBJECT is defined in a source file
// and not in a header. Its generated code has to be compiled here, after the class definition.
KELTRIX_TEST_MAIN(TstUtStringUtil)
#include "tst_utstringutil.moc"
