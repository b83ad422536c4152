// The string functions against Python's bytes methods, on the cases make_fixtures.py generated.
#include "keltrix/utstringutil.h"

#include "keltrixtestmain.h"
#include "keltrixtestutil.h"

#include <QtTest>

#include <cstring>
#include <map>

using namespace UtStringUtil;
using keltrixtest::fromHex;
using keltrixtest::fromHexList;
using keltrixtest::q;

namespace {

using Row = std::vector<std::string>;

// The fixture is read once, on the first call, into a function-local static whose initialisation
// C++ makes thread-safe. Rows are grouped by their first field and that field is then dropped, so
// r[0] in a test is the first operand and not the operation name.
const std::map<std::string, std::vector<Row>>& fixture()
{
    static const std::map<std::string, std::vector<Row>> byOperation = [] {
        std::map<std::string, std::vector<Row>> rows;
        for (Row& row : keltrixtest::readFixture("strings.txt")) {
            const std::string op = row.front();
            row.erase(row.begin());
            rows[op].push_back(row);
        }
        return rows;
    }();
    return byOperation;
}

// Only the row's index goes into Qt's table; the test finds the fields again through row(). The
// tags read "count 0", "count 1" and so on, which names the failing case in the output.
void addRows(const char* operation)
{
    QTest::addColumn<int>("index");
    const auto found = fixture().find(operation);
    // The end test has to come first, because found->second may not be read for an unknown
    // operation. The floor of 50 keeps a cut or empty fixture from passing with hardly a case run.
    QVERIFY2(found != fixture().end() && found->second.size() >= 50, operation);
    for (std::size_t i = 0; i < found->second.size(); ++i)
        QTest::newRow(qPrintable(QString("%1 %2").arg(operation).arg(i))) << int(i);
}

// The operation must be the one the matching _data slot gave to addRows: the index counts within
// that list, and operator[] does not check it. The returned reference stays good for the whole run
// because the map is static.
const Row& row(const char* operation)
{
    QFETCH(int, index);
    return fixture().at(operation)[static_cast<std::size_t>(index)];
}

unsigned long long number(const std::string& field)
{
    return std::stoull(field);
}

} // namespace

// Qt Test calls the slot with the _data suffix first, then runs the slot of the plain name once
// per row. The two slots of a pair therefore have to use the same operation name.
class TstStringOracle : public QObject
{
    Q_OBJECT

private slots:
    void count_data() { addRows("count"); }
    void count()
    {
        const Row& r = row("count");
        QCOMPARE(CountToken(fromHex(r[0]), fromHex(r[1])), number(r[2]));
    }

    void replace_data() { addRows("replace"); }
    void replace()
    {
        const Row& r = row("replace");
        std::string text = fromHex(r[0]);
        ReplaceAll(text, fromHex(r[1]), fromHex(r[2]));
        QCOMPARE(q(text), q(fromHex(r[3])));
        // The slot named replace hides the function that the using directive brings in, so this
        // call has to be qualified. The capitalize slot needs the same.
        QCOMPARE(q(UtStringUtil::replace(fromHex(r[0]), fromHex(r[1]), fromHex(r[2]))), q(fromHex(r[3])));
    }

    void replaceNoCase_data() { addRows("replace_nocase"); }
    void replaceNoCase()
    {
        const Row& r = row("replace_nocase");
        std::string text = fromHex(r[0]);
        // The call edits text and returns the number of replacements, so the count is compared
        // here and the edited text on the next line.
        QCOMPARE(ReplaceAllIgnoreCase(text, fromHex(r[1]), fromHex(r[2])), number(r[4]));
        QCOMPARE(q(text), q(fromHex(r[3])));
        QCOMPARE(q(replace_no_case(fromHex(r[0]), fromHex(r[1]), fromHex(r[2]))), q(fromHex(r[3])));
    }

    void capitalize_data() { addRows("capitalize"); }
    void capitalize()
    {
        const Row& r = row("capitalize");
        QCOMPARE(q(UtStringUtil::capitalize(fromHex(r[0]))), q(fromHex(r[1])));
    }

    void upper_data() { addRows("upper"); }
    void upper()
    {
        const Row& r = row("upper");
        std::string text = fromHex(r[0]);
        ToUpper(text);
        QCOMPARE(q(text), q(fromHex(r[1])));
    }

    void lower_data() { addRows("lower"); }
    void lower()
    {
        const Row& r = row("lower");
        std::string text = fromHex(r[0]);
        ToLower(text);
        QCOMPARE(q(text), q(fromHex(r[1])));
    }

    void strip_data() { addRows("strip"); }
    void strip()
    {
        const Row& r = row("strip");
        const std::string text = fromHex(r[0]);
        const std::string chars = fromHex(r[1]);
        // Trim changes its argument, so it gets a copy; the three returning forms below still need
        // the original text.
        std::string inPlace = text;
        Trim(inPlace, chars);
        QCOMPARE(q(inPlace), q(fromHex(r[2])));
        QCOMPARE(q(trim(text, chars)), q(fromHex(r[2])));
        QCOMPARE(q(trim_left(text, chars)), q(fromHex(r[3])));
        QCOMPARE(q(trim_right(text, chars)), q(fromHex(r[4])));
    }

    void stripSpace_data() { addRows("strip_space"); }
    // The field order differs from strip: r[1] is the in-place result, r[2] left, r[3] right and
    // r[4] the result of trim. TrimWhiteSpace and trim are thus held to separate expectations.
    void stripSpace()
    {
        const Row& r = row("strip_space");
        const std::string text = fromHex(r[0]);
        std::string inPlace = text;
        TrimWhiteSpace(inPlace);
        QCOMPARE(q(inPlace), q(fromHex(r[1])));
        QCOMPARE(q(trim_left(text)), q(fromHex(r[2])));
        QCOMPARE(q(trim_right(text)), q(fromHex(r[3])));
        QCOMPARE(q(trim(text)), q(fromHex(r[4])));
    }

    void splitSpace_data() { addRows("split_space"); }
    void splitSpace()
    {
        const Row& r = row("split_space");
        std::vector<std::string> out;
        const std::vector<std::string> want = fromHexList(r[1]);
        QCOMPARE(std::size_t(ParseWhitespace(fromHex(r[0]), out)), want.size());
        QCOMPARE(q(out), q(want));
    }

    void splitText_data() { addRows("split_text"); }
    // Parse and the splitter called with true share the expectation r[2]; with false the splitter
    // is held to r[3]. The vector is emptied between calls, so no comparison can see pieces of the
    // call before.
    void splitText()
    {
        const Row& r = row("split_text");
        const std::string text = fromHex(r[0]);
        const std::string delimiter = fromHex(r[1]);
        std::vector<std::string> out;
        QCOMPARE(std::size_t(Parse(text, out, delimiter)), fromHexList(r[2]).size());
        QCOMPARE(q(out), q(fromHexList(r[2])));
        out.clear();
        splitStringUseFullDelimiter(text, delimiter, out, true);
        QCOMPARE(q(out), q(fromHexList(r[2])));
        out.clear();
        splitStringUseFullDelimiter(text, delimiter, out, false);
        QCOMPARE(q(out), q(fromHexList(r[3])));
    }

    void join_data() { addRows("join"); }
    void join()
    {
        const Row& r = row("join");
        // The two functions take their arguments in opposite order: Join wants the separator
        // first, JoinString the list.
        QCOMPARE(q(Join(fromHex(r[0]), fromHexList(r[1]))), q(fromHex(r[2])));
        QCOMPARE(q(JoinString(fromHexList(r[1]), fromHex(r[0]))), q(fromHex(r[2])));
    }

    void findNoCase_data() { addRows("find_nocase"); }
    void findNoCase()
    {
        const Row& r = row("find_nocase");
        QCOMPARE(find_substr_no_case(fromHex(r[0]), fromHex(r[1])), number(r[2]));
    }

    void marks_data() { addRows("marks"); }
    void marks()
    {
        const Row& r = row("marks");
        const std::string text = fromHex(r[0]);
        const char mark = fromHex(r[1])[0];
        QCOMPARE(q(get_mark_left(text, mark)), q(fromHex(r[2])));
        QCOMPARE(q(get_mark_right(text, mark)), q(fromHex(r[3])));
        QCOMPARE(q(get_reverse_mark_left(text, mark)), q(fromHex(r[4])));
        QCOMPARE(q(get_reverse_mark_right(text, mark)), q(fromHex(r[5])));
        QCOMPARE(index_of_str(text, mark), std::stoi(r[6]));
        QCOMPARE(reverse_index_of_str(text, mark), std::stoi(r[7]));
    }

    void findRange_data() { addRows("find_range"); }
    void findRange()
    {
        const Row& r = row("find_range");
        const bool matchCase = r[2] == "1";
        QCOMPARE(find_substr(fromHex(r[0]), fromHex(r[1]), matchCase, false, false, std::stoi(r[3]), std::stoi(r[4])),
                 std::stoi(r[5]));
    }

    void hash_data() { addRows("hash"); }
    void hash()
    {
        const Row& r = row("hash");
        QCOMPARE(HashFun(fromHex(r[0])), number(r[1]));
    }

    void formatDouble_data() { addRows("format_double"); }
    void formatDouble()
    {
        const Row& r = row("format_double");
        const std::string bytes = fromHex(r[0]);
        double value;
        // The fixture holds the raw bytes of the double in the machine's own byte order, so the
        // value arrives bit for bit with no decimal parsing in between. The field must decode to
        // at least sizeof value bytes.
        std::memcpy(&value, bytes.data(), sizeof value);
        QCOMPARE(q(ToString(value)), q(fromHex(r[1])));
    }

    void formatFloat_data() { addRows("format_float"); }
    void formatFloat()
    {
        const Row& r = row("format_float");
        const std::string bytes = fromHex(r[0]);
        // The value stays a float up to the call. Widened to double, 0.1f is about 0.10000000149,
        // so going through a double could ask for other digits.
        float value;
        std::memcpy(&value, bytes.data(), sizeof value);
        QCOMPARE(q(ToString(value)), q(fromHex(r[1])));
    }
};

KELTRIX_TEST_MAIN(TstStringOracle)
#include "tst_stringoracle.moc"
