/*
 * Tests the YAML normalizer in two ways: tables of inputs with exact results, and random documents
 * checked against PyYAML. For the second, YamlWriter draws a tree of Value nodes, writes the same
 * tree in several spellings, and writes altered copies beside them. The last test sends these
 * documents to a Python script and demands that equal canonical text and equal Python value go
 * together in both directions. The generators have fixed seeds, so a failing document turns up
 * again on the next run.
 */
#include "core/structured/yamlnormalizer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>
#include <random>

using namespace vexalo;

namespace {

// The place marker takes the reason; fallback() fills it in and compares the whole note.
const QString kNote = QStringLiteral("YAML 复杂语法（%1），已改为按行规范化比较");

// A value of the block subset, for generated documents.
struct Value {
    // The order matters: YamlWriter::value() casts a random number to Kind and relies on the five
    // scalar kinds being 0 to 4, ahead of Map and Seq.
    enum Kind { Null, Bool, Int, Float, Str, Map, Seq } kind = Null;
    bool flag = false;
    QString text;                           // Int: digits with sign; Float: exact decimal; Str: content
    QVector<QPair<QString, Value>> entries; // Map, keys distinct
    QVector<Value> items;                   // Seq
};

// Writes values as block YAML in many spellings that PyYAML (YAML 1.1) and our parser both read
// the same way: no yes/no/on/off, no leading zeros, exponents only with a point and a sign, no
// plain scalars holding quotes, ": " or " #", sequences indented below their key.
class YamlWriter {
public:
    // Every choice is drawn from this one generator, so adding or removing a single draw changes
    // the documents that follow it.
    explicit YamlWriter(quint32 seed) : rng(seed) {}

    Value value(int depth)
    {
        Value v;
        // From depth 3 on only the five scalar kinds can be drawn, which ends the recursion: at
        // most three containers lie inside one another.
        const int k = rng.bounded(depth >= 3 ? 5 : 7);
        v.kind = static_cast<Value::Kind>(k);
        switch (v.kind) {
        case Value::Null:
            break;
        case Value::Bool:
            v.flag = rng.bounded(2);
            break;
        case Value::Int:
            v.text = integer();
            break;
        case Value::Float:
            v.text = decimal();
            break;
        case Value::Str:
            v.text = string();
            break;
        case Value::Map: {
            // Shuffling the list and taking its first n names keeps the keys of a map distinct.
            // The upper bound of bounded() is exclusive, so n is 1 to 4. A map is never empty,
            // because block style has no spelling for that and changed() picks an entry by
            // bounded(size).
            QStringList keys = {"a", "b", "c", "name", "id", "value", "items", "x_y", "k-1", "数据"};
            std::shuffle(keys.begin(), keys.end(), rng);
            const int n = rng.bounded(1, 5);
            for (int i = 0; i < n; ++i)
                v.entries.append({keys.at(i), value(depth + 1)});
            break;
        }
        case Value::Seq: {
            // One to four items, never none, for the same reasons as with maps.
            const int n = rng.bounded(1, 5);
            for (int i = 0; i < n; ++i)
                v.items.append(value(depth + 1));
            break;
        }
        }
        return v;
    }

    Value root()
    {
        Value v;
        // Redraws until a container comes up, but stops at any value with a chance of one in ten,
        // so that some documents are a lone scalar.
        do
            v = value(0);
        while (rng.bounded(10) != 0 && v.kind != Value::Map && v.kind != Value::Seq);
        return v;
    }

    QString integer()
    {
        // Neighbouring integers of this length can fall together once they pass through a double,
        // which is exact only up to 2^53 (9007199254740992, 16 digits). Such ids reveal a
        // normalizer that does not keep every digit. The first digit is 1 to 9, so there is no
        // leading zero.
        if (rng.bounded(3) == 0) { // a 16- to 19-digit id
            QString s = QString::number(rng.bounded(1, 10));
            const int digits = rng.bounded(16, 20);
            while (s.size() < digits)
                s += QString::number(rng.bounded(10));
            return s;
        }
        return QString::number(rng.bounded(-1000, 1001));
    }

    // An exact decimal with a fraction: up to six significant digits.
    QString decimal()
    {
        const int scale = rng.bounded(1, 5);
        // Padding to scale + 1 digits leaves at least one digit ahead of the point: 7 with scale 3
        // becomes "0007" and then "0.007".
        QString digits = QString::number(rng.bounded(1, 1000000)).rightJustified(scale + 1, QLatin1Char('0'));
        const QString s = digits.left(digits.size() - scale) + QLatin1Char('.') + digits.right(scale);
        return rng.bounded(3) == 0 ? QLatin1Char('-') + s : s;
    }

    QString string()
    {
        // Many entries look like another type or like syntax ("42", "true", "a: b", "# not a
        // comment") and have to stay strings. The bound 24 in the return statement is the length
        // of this table and has to change with it.
        static const char* const words[] = {"alpha", "beta gamma", "path/to/file", "C:\\dir\\sub", "x-y_z",
                                            "中文 文本", "v1.2.3", "hello, world", "a=b", "x.y", "it's",
                                            "say \"hi\"", "a: b", "# not a comment", "42", "3.5", "true",
                                            "null", "", " padded ", "yes", "0x1F", "a  b", "back\\slash \"q\""};
        return QString::fromUtf8(words[rng.bounded(24)]);
    }

    // Lists the words that both parsers read as the same string without quotes. A word added to
    // the table in string() but not here is written quoted.
    static bool plainSafe(const QString& s)
    {
        static const QStringList safe = {"alpha", "beta gamma", "path/to/file", "C:\\dir\\sub", "x-y_z",
                                         QStringLiteral("中文 文本"), "v1.2.3", "hello, world", "a=b", "x.y"};
        return safe.contains(s);
    }

    QString spellKey(const QString& k)
    {
        // Half of the keys stay plain. Wrapping is enough for the others, because no key in
        // value() holds a quote or a backslash.
        switch (rng.bounded(4)) {
        case 0:
            return QLatin1Char('\'') + k + QLatin1Char('\'');
        case 1:
            return QLatin1Char('"') + k + QLatin1Char('"');
        default:
            return k;
        }
    }

    // A scalar as text; `allowEmpty`: an empty spelling means null here.
    QString spellScalar(const Value& v, bool allowEmpty)
    {
        switch (v.kind) {
        case Value::Null: {
            static const char* const forms[] = {"null", "Null", "NULL", "~", ""};
            // The empty form is last in the table, so the smaller bound leaves it out.
            return QLatin1String(forms[rng.bounded(allowEmpty ? 5 : 4)]);
        }
        case Value::Bool: {
            static const char* const t[] = {"true", "True", "TRUE"};
            static const char* const f[] = {"false", "False", "FALSE"};
            return QLatin1String(v.flag ? t[rng.bounded(3)] : f[rng.bounded(3)]);
        }
        case Value::Int: {
            // Long ids never get ".0": PyYAML would read them as doubles and round, for example
            // 9007199254740993.0 to 9007199254740992, and the spelling would no longer mean the
            // same value. For short ones "5.0" equals 5 exactly.
            const bool small = v.text.size() < 16;
            switch (rng.bounded(4)) {
            case 0:
                return v.text.startsWith(QLatin1Char('-')) ? v.text : QLatin1Char('+') + v.text;
            case 1:
                if (small)
                    return v.text + QLatin1String(".0");
                return v.text;
            default:
                return v.text;
            }
        }
        case Value::Float:
            return spellDecimal(v.text);
        case Value::Str: {
            // Forms are 0 plain, 1 single-quoted, 2 double-quoted. Text that is not safe as a
            // plain scalar draws from 1 and 2.
            const int form = plainSafe(v.text) ? rng.bounded(3) : 1 + rng.bounded(2);
            if (form == 0)
                return v.text;
            if (form == 1)
                return QLatin1Char('\'') + QString(v.text).replace(QLatin1String("'"), QLatin1String("''")) + QLatin1Char('\'');
            QString q = v.text;
            // Backslashes have to be doubled before quotes are escaped. The other way round, the
            // backslash put before a quote would itself be doubled, and the quote would end the
            // string early.
            q.replace(QLatin1String("\\"), QLatin1String("\\\\")).replace(QLatin1String("\""), QLatin1String("\\\""));
            return QLatin1Char('"') + q + QLatin1Char('"');
        }
        default:
            return QString();
        }
    }

    // The same exact decimal: trailing zeros, a plus sign or a shifted point with an exponent.
    QString spellDecimal(const QString& d)
    {
        const bool negative = d.startsWith(QLatin1Char('-'));
        QString body = negative ? d.mid(1) : d;
        const QString sign = negative ? QStringLiteral("-") : rng.bounded(4) == 0 ? QStringLiteral("+") : QString();
        switch (rng.bounded(3)) {
        case 0:
            return sign + body;
        case 1:
            // Appends one or two zeros, which leaves the value as it is.
            return sign + body + QString(rng.bounded(1, 3), QLatin1Char('0'));
        default: {
            const int point = body.indexOf(QLatin1Char('.'));
            QString digits = body;
            digits.remove(point, 1);
            // Moves the point and makes up for it in the exponent. For "12.5" the point is at 2
            // and the digits are "125"; shift 1 gives "1.25", a zero and exponent 2 - 1, so
            // "1.250e+1". With shift 3 nothing follows the point, and the added zero makes it
            // "125.0e-1". The exponent sign is always written, since PyYAML takes a number without
            // it for a string.
            const int shift = rng.bounded(1, digits.size() + 1); // digits before the new point
            const int exponent = point - shift;
            return sign + digits.left(shift) + QLatin1Char('.') + digits.mid(shift) + QLatin1Char('0')
                + QStringLiteral("e%1%2").arg(exponent < 0 ? QLatin1Char('-') : QLatin1Char('+')).arg(qAbs(exponent));
        }
        }
    }

    QString comment()
    {
        // The leading blanks are needed, as a # right after a word is part of the word. The quotes
        // and the colon inside must have no effect on how the line is read.
        return rng.bounded(5) == 0 ? QStringLiteral("   # note: 'x' \"y\"") : QString();
    }

    void emitLine(QStringList& out, int indent, const QString& text)
    {
        // The empty line, the comment line at an arbitrary indent and the trailing blanks carry no
        // meaning, so both parsers have to skip them wherever they land.
        if (rng.bounded(8) == 0)
            out.append(QString());
        if (rng.bounded(10) == 0)
            out.append(QString(rng.bounded(6), QLatin1Char(' ')) + QLatin1String("# a comment line"));
        out.append(QString(indent, QLatin1Char(' ')) + text + (rng.bounded(6) == 0 ? QStringLiteral("  ") : QString()));
    }

    bool isContainer(const Value& v) { return v.kind == Value::Map || v.kind == Value::Seq; }

    // The two optional arguments let a mapping start on the line of its sequence dash. With the
    // dash "-   " at indent 2, the first key is written as "  -   a:", and the later keys go to
    // indent 2 + 4 = 6, right below it.
    void writeMap(const Value& v, int indent, QStringList& out, int firstLineIndent = -1, const QString& firstPrefix = QString())
    {
        QVector<QPair<QString, Value>> entries = v.entries;
        // Key order carries no meaning in a mapping, so each spelling gets a fresh order and the
        // canonical text has to undo it by sorting.
        std::shuffle(entries.begin(), entries.end(), rng);
        for (int i = 0; i < entries.size(); ++i) {
            const QString head = spellKey(entries.at(i).first) + QLatin1Char(':');
            const bool first = i == 0 && firstLineIndent >= 0;
            const int lineIndent = first ? firstLineIndent : indent;
            const QString prefix = first ? firstPrefix : QString();
            const Value& value = entries.at(i).second;
            if (isContainer(value)) {
                emitLine(out, lineIndent, prefix + head + comment());
                // Counts from the column of the keys, not from lineIndent: on a dash line that is
                // the column of the dash, and a child placed from there could end up level with
                // the key or left of it.
                writeValue(value, indent + rng.bounded(1, 5), out);
            } else {
                const QString s = spellScalar(value, true);
                // A null spelled as nothing leaves the bare colon. A comment after it still starts
                // with its own blanks, so # is not glued to the colon.
                emitLine(out, lineIndent, prefix + head + (s.isEmpty() ? QString() : QLatin1Char(' ') + s) + comment());
            }
        }
    }

    void writeSeq(const Value& v, int indent, QStringList& out)
    {
        for (const Value& item : v.items) {
            // Half of the mappings share the line of their dash; the others follow on deeper lines
            // below a lone dash, like nested sequences. Both spellings must give the same
            // canonical text.
            if (item.kind == Value::Map && rng.bounded(2)) {
                const QString dash = rng.bounded(3) ? QStringLiteral("- ") : QStringLiteral("-   ");
                writeMap(item, indent + dash.size(), out, indent, dash);
            } else if (isContainer(item)) {
                emitLine(out, indent, QStringLiteral("-") + comment());
                writeValue(item, indent + rng.bounded(1, 5), out);
            } else {
                const QString s = spellScalar(item, true);
                // The conditional covers the whole sum on its right, so an empty null item is a
                // bare dash without a trailing comment.
                emitLine(out, indent, s.isEmpty() ? QStringLiteral("-") : QLatin1String("- ") + s + comment());
            }
        }
    }

    // Recurses through writeMap and writeSeq, which call back for containers alone. The scalar
    // branch is thus reached just for a scalar root, where null has to be spelled out.
    void writeValue(const Value& v, int indent, QStringList& out)
    {
        if (v.kind == Value::Map)
            writeMap(v, indent, out);
        else if (v.kind == Value::Seq)
            writeSeq(v, indent, out);
        else
            emitLine(out, indent, spellScalar(v, false) + comment());
    }

    // Draws the spelling anew on each call, so calling it again with the same root gives another
    // text with the same meaning. One kind of line ending is used for the whole document.
    QString document(const Value& root)
    {
        QStringList out;
        if (rng.bounded(4) == 0)
            out.append(QStringLiteral("---"));
        writeValue(root, isContainer(root) ? rng.bounded(3) : 0, out);
        if (rng.bounded(6) == 0)
            out.append(QStringLiteral("..."));
        const QString eol = rng.bounded(5) == 0 ? QStringLiteral("\r\n") : QStringLiteral("\n");
        return out.join(eol) + (rng.bounded(2) ? eol : QString());
    }

    // One leaf or one container changed, so that the document means something else.
    Value changed(const Value& v)
    {
        Value c = v;
        if (c.kind == Value::Map) {
            // Removes an entry only if another remains, because an empty mapping could not be
            // written.
            if (rng.bounded(5) == 0 && c.entries.size() > 1) {
                c.entries.removeAt(rng.bounded(c.entries.size()));
                return c;
            }
            const int i = rng.bounded(c.entries.size());
            c.entries[i].second = changed(c.entries.at(i).second);
            return c;
        }
        if (c.kind == Value::Seq) {
            if (rng.bounded(5) == 0 && c.items.size() > 1) {
                // Swapping two equal items changes nothing. That does no harm, since the
                // comparison goes by the value Python reads and not by how a document was made.
                std::swap(c.items[0], c.items[c.items.size() - 1]);
                return c;
            }
            const int i = rng.bounded(c.items.size());
            c.items[i] = changed(c.items.at(i));
            return c;
        }
        switch (c.kind) {
        // The new text is not on the plainSafe() list, so it is written in quotes. The same holds
        // for "true", "false" and the digits turned into strings below.
        case Value::Null: // null against the string "null"
            c.kind = Value::Str;
            c.text = QStringLiteral("null");
            break;
        case Value::Bool:
            if (rng.bounded(2)) {
                c.flag = !c.flag;
            } else {
                c.kind = Value::Str;
                c.text = c.flag ? QStringLiteral("true") : QStringLiteral("false");
            }
            break;
        case Value::Int:
            if (rng.bounded(2)) { // the last digit of the number
                const QChar last = c.text.at(c.text.size() - 1);
                // Steps a single digit without a carry: 42 becomes 43, and 19 becomes 18. In a
                // long id this is a difference that a double may be unable to show.
                c.text[c.text.size() - 1] = last == QLatin1Char('9') ? QLatin1Char('8') : QChar(last.unicode() + 1);
            } else {
                c.kind = Value::Str; // the same digits as a string
            }
            break;
        case Value::Float:
            // One more nonzero digit always changes the value: 1.5 becomes 1.51.
            c.text += QLatin1Char('1');
            break;
        default:
            c.text = c.text == QLatin1String("alpha") ? QStringLiteral("beta gamma") : QStringLiteral("alpha");
            break;
        }
        return c;
    }

    QRandomGenerator rng;
};

} // namespace

class TestYamlNormalizer : public QObject {
    Q_OBJECT
private slots:
    void canonicalText_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << "" << "null";
        QTest::newRow("only comments, blanks and a marker") << "# c\n\n---\n   # d\n" << "null";
        QTest::newRow("keys sorted, comment gone") << "b: 1\na: x  # c" << "a: \"x\"\nb: 1";
        QTest::newRow("single quotes") << "a: 'it''s'" << "a: \"it's\"";
        QTest::newRow("double quotes kept") << "a: \"x\\\"y\\\\n\\t\"" << "a: \"x\\\"y\\\\n\\t\"";
        // "1.50" and "1e3" are numbers and lose their spelling, while "0x10" counts as a string
        // and gains quotes. A key with nothing after it is null.
        QTest::newRow("scalar forms") << "a: 1.50\nb: 1e3\nc: 0x10\nd: NULL\ne: ~\nf:"
                                      << "a: 1.5\nb: 1000\nc: \"0x10\"\nd: null\ne: null\nf: null";
        // Differs from YAML 1.1, where yes, on and 1_000 are not strings; YamlWriter therefore
        // avoids writing them plain. Runs of blanks and tabs inside a plain scalar shrink to one
        // blank.
        QTest::newRow("more scalar forms")
            << "a: +1.5\nb: 15e-1\nc: 007\nd: 1_000\ne: yes\nf: on\ng: True\nh: FALSE\ni: x   y\tz"
            << "a: 1.5\nb: 1.5\nc: 7\nd: \"1_000\"\ne: \"yes\"\nf: \"on\"\ng: true\nh: false\ni: \"x y z\"";
        // A mapping item is written below a lone dash, whichever way the input had it.
        QTest::newRow("list with a mapping item") << "list:\n  - 1\n  - x: 2\n    y: 3"
                                                  << "list:\n  - 1\n  -\n    x: 2\n    y: 3";
        QTest::newRow("key given twice") << "a: 1\nb: 0\na: 2" << "a: 2\nb: 0";
        // The tab puts b at column 2, level with the two blanks before c, so both belong to a.
        QTest::newRow("tab counts two columns") << "a:\n\tb: 1\n  c: 2" << "a:\n  b: 1\n  c: 2";
        QTest::newRow("one-line scalar document") << "text" << "\"text\"";
        QTest::newRow("hash inside a word or quotes") << "url: a#b\nq: 'x # y'" << "q: \"x # y\"\nurl: \"a#b\"";
        // Keys are written without quotes, even one that holds a colon: the result is meant for
        // comparing.
        QTest::newRow("quoted keys") << "'k''s': 1\n\"q\": 2\n'a:b': 3" << "a:b: 3\nk's: 1\nq: 2";
        QTest::newRow("colon without a blank is no separator") << "a:b: c\nt: 10:30" << "a:b: \"c\"\nt: \"10:30\"";
        QTest::newRow("nested sequences") << "-\n  - 1\n  - 2\n-\n- 3" << "-\n  - 1\n  - 2\n- null\n- 3";
        // The column of the first key after the dash sets the level of the mapping. In the first
        // item a is at column 2, so c at column 2 is its sibling and b at column 4 lies below it;
        // in the second, d and e share column 4.
        QTest::newRow("item mapping with nested value") << "- a:\n    b: 1\n  c: 2\n-   d: 4\n    e:"
                                                        << "-\n  a:\n    b: 1\n  c: 2\n-\n  d: 4\n  e: null";
        QTest::newRow("directive and end marker") << "%YAML 1.2\n---\na: 1\n...\n" << "a: 1";
        QTest::newRow("CRLF") << "a: 1\r\nb:\r\n  - x\r\n" << "a: 1\nb:\n  - \"x\"";
        QTest::newRow("backslash in a plain scalar") << "p: C:\\dir" << "p: \"C:\\\\dir\"";
        QTest::newRow("nested under an empty value") << "a:\n    b:\n      c: d" << "a:\n  b:\n    c: \"d\"";
        QTest::newRow("deeper first line") << "  a: 1\n  b: 2" << "a: 1\nb: 2";
    }
    void canonicalText()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        const StructuredNormalizeResult r = normalizeStructured(StructuredFormat::Yaml, input);
        QVERIFY(r.ok);
        // Checked ahead of the text, so that a fallback is reported with its reason instead of as
        // a puzzling difference.
        QVERIFY2(!r.lineFallback, qPrintable(r.note));
        QCOMPARE(r.text, expected);
        QVERIFY(r.error.isEmpty() && r.note.isEmpty());
    }

    // Integers keep every digit; other numbers take the shortest form that reads back exactly,
    // which for whole values below 2^64 is the integer they are.
    void numbers_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("19-digit id") << "1234567890123456789" << "1234567890123456789";
        QTest::newRow("next 19-digit id") << "1234567890123456788" << "1234567890123456788";
        QTest::newRow("16-digit id") << "9007199254740993" << "9007199254740993";
        QTest::newRow("negative id") << "-12345678901234567" << "-12345678901234567";
        QTest::newRow("beyond 64 bits") << "123456789012345678901234567890" << "123456789012345678901234567890";
        QTest::newRow("plus") << "+42" << "42";
        QTest::newRow("negative zero") << "-0" << "0";
        QTest::newRow("zeros") << "000" << "0";
        QTest::newRow("leading zeros") << "-007" << "-7";
        QTest::newRow("tenth") << "0.1" << "0.1";
        QTest::newRow("sum of tenths") << "0.30000000000000004" << "0.30000000000000004";
        QTest::newRow("16 digits of pi") << "3.141592653589793" << "3.141592653589793";
        QTest::newRow("15 digits of pi") << "3.14159265358979" << "3.14159265358979";
        QTest::newRow("whole float") << "3.0" << "3";
        QTest::newRow("exponent") << "1e3" << "1000";
        // Doubles of this size are 2 apart. The value lies midway between ...566 and ...568, and
        // rounding to even picks the latter; without the ".0" every digit would stay.
        QTest::newRow("whole float above 2^53") << "12345678901234567.0" << "12345678901234568";
        // 2^64 is about 1.8e19, so this whole number keeps its exponent form.
        QTest::newRow("whole float above 2^64") << "1e20" << "1e+20";
        QTest::newRow("large") << "1.5e+300" << "1.5e+300";
        QTest::newRow("small") << "1.5e-7" << "1.5e-07";
        QTest::newRow("negative zero float") << "-0.0" << "0";
        QTest::newRow("point first") << ".5" << "0.5";
        QTest::newRow("point last") << "5." << "5";
        // A double ends near 1.8e308. The number cannot be held, so its spelling is kept as a
        // string.
        QTest::newRow("too large for a double") << "1e400" << "\"1e400\"";
    }
    void numbers()
    {
        QFETCH(QString, value);
        QFETCH(QString, expected);
        // Tests the scalar alone, then the same scalar as a value in a document, so that both ways
        // give the same result.
        QCOMPARE(normalizeYamlScalar(value), expected);
        const StructuredNormalizeResult r = normalizeYaml(QStringLiteral("v: ") + value);
        QCOMPARE(r.text, QStringLiteral("v: ") + expected);
    }

    void fallback_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("text");
        // YAML allows a sequence at the indent of its key, but this parser turns to the line-wise
        // form. That is why YamlWriter indents sequences deeper than their key.
        QTest::newRow("list item under a key at its indent")
            << "key:\n- a" << QStringLiteral("第 2 行：此处不应出现列表项") << "key:\n- a";
        QTest::newRow("list item in a mapping") << "a: 1\n- b" << QStringLiteral("第 2 行：此处不应出现列表项") << "a: 1\n- b";
        QTest::newRow("flow collection") << "a: [1, 2]" << QStringLiteral("第 1 行：含流式集合，暂不支持结构化解析") << "a: [1, 2]";
        QTest::newRow("flow sequence item") << "- x\n- [1, 2]" << QStringLiteral("第 2 行：含流式集合，暂不支持结构化解析")
                                           << "- x\n- [1, 2]";
        QTest::newRow("literal block scalar") << "a: |\n  text" << QStringLiteral("第 1 行：含块标量，暂不支持结构化解析")
                                              << "a: |\n  text";
        QTest::newRow("folded block scalar in an item mapping")
            << "- k: >\n    text" << QStringLiteral("第 1 行：含块标量，暂不支持结构化解析") << "- k: >\n    text";
        QTest::newRow("anchor") << "a: &x 1" << QStringLiteral("第 1 行：含锚点/别名/标签，暂不支持结构化解析") << "a: &x 1";
        QTest::newRow("tag") << "a: !!str 1" << QStringLiteral("第 1 行：含锚点/别名/标签，暂不支持结构化解析") << "a: !!str 1";
        QTest::newRow("alias") << "a: 1\nb: *x" << QStringLiteral("第 2 行：含锚点/别名/标签，暂不支持结构化解析") << "a: 1\nb: *x";
        QTest::newRow("several documents") << "---\na: 1\n---\nb: 2" << QStringLiteral("包含多个 YAML 文档")
                                           << "---\na: 1\n---\nb: 2";
        QTest::newRow("quote not closed") << "a: \"x" << QStringLiteral("第 1 行：引号未闭合") << "a: \"x";
        // Line numbers count the lines of the input, blank ones included, although the resulting
        // text drops them. With the quote left open, "# c" is not taken for a comment and stays.
        QTest::newRow("apostrophe not closed") << "x: 1\n\ny: 'open # c" << QStringLiteral("第 3 行：引号未闭合")
                                               << "x: 1\ny: 'open # c";
        QTest::newRow("two plain lines") << "text\nmore" << QStringLiteral("第 1 行：无法识别的 YAML 结构") << "text\nmore";
        QTest::newRow("deeper line in a mapping") << "a: 1\n  b: 2" << QStringLiteral("第 2 行：缩进不一致") << "a: 1\n  b: 2";
        QTest::newRow("deeper line after a sequence") << "- a\n  - b" << QStringLiteral("第 2 行：缩进不一致") << "- a\n  - b";
        // The first line sets the base indent to 2, so b at column 0 belongs to nothing and is
        // left over. The line-wise text keeps the leading blanks.
        QTest::newRow("line left over") << "  a: 1\n# c\nb: 2" << QStringLiteral("第 3 行：缩进不一致") << "  a: 1\nb: 2";
        QTest::newRow("colon missing") << "a: 1\nplain" << QStringLiteral("第 2 行：缺少冒号，无法解析为键值") << "a: 1\nplain";
        QTest::newRow("empty key") << "a: 1\n: x" << QStringLiteral("第 2 行：缺少冒号，无法解析为键值") << "a: 1\n: x";
        // The line-wise form: comments, trailing blanks and empty lines go, tabs become two spaces.
        QTest::newRow("line-wise form") << "a:\t1   # c\r\n\n  # only a comment\nb: [x]\t \n"
                                        << QStringLiteral("第 4 行：含流式集合，暂不支持结构化解析") << "a:  1\nb: [x]";
    }
    void fallback()
    {
        QFETCH(QString, input);
        QFETCH(QString, reason);
        QFETCH(QString, text);
        const StructuredNormalizeResult r = normalizeYaml(input);
        // A fallback counts as success: ok stays true, the reason goes into note, and error
        // remains empty.
        QVERIFY(r.ok);
        QVERIFY(r.lineFallback);
        QCOMPARE(r.note, kNote.arg(reason));
        QCOMPARE(r.text, text);
        QVERIFY(r.error.isEmpty());
    }

    void commentStripping_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("stripped");
        QTest::addColumn<bool>("unclosed");
        // The blanks ahead of the # stay in the result.
        QTest::newRow("after a blank") << "x: 1 # note" << "x: 1 " << false;
        QTest::newRow("at the start") << "# all" << "" << false;
        QTest::newRow("inside a word") << "url: a#b" << "url: a#b" << false;
        QTest::newRow("inside double quotes") << "a: \"x # \\\" y\" # c" << "a: \"x # \\\" y\" " << false;
        QTest::newRow("inside single quotes") << "a: 'it''s # x' # c" << "a: 'it''s # x' " << false;
        // An open quote swallows the rest of the line, # included, and is reported through the
        // flag.
        QTest::newRow("open double quote") << "a: \"x # y" << "a: \"x # y" << true;
        // The last quote is escaped, so it does not close the string.
        QTest::newRow("escaped closing quote") << "a: \"x\\\"" << "a: \"x\\\"" << true;
    }
    void commentStripping()
    {
        QFETCH(QString, line);
        QFETCH(QString, stripped);
        QFETCH(bool, unclosed);
        bool flag = false;
        QCOMPARE(stripYamlComment(line, &flag), stripped);
        QCOMPARE(flag, unclosed);
    }

    void keyValueSplit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("pair");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << "a: b" << true << "a" << "b";
        QTest::newRow("no blank after the colon") << "a:b" << false << "" << "";
        QTest::newRow("first colon with a blank") << "a:b: c" << true << "a:b" << "c";
        QTest::newRow("colon at the end") << "key:" << true << "key" << "";
        QTest::newRow("colon inside a quoted value") << "k: \"x: y\"" << true << "k" << "\"x: y\"";
        // The key comes back with its quotes still on; the split itself removes none.
        QTest::newRow("colon inside a quoted key") << "'a: b': c" << true << "'a: b'" << "c";
        QTest::newRow("empty key") << ": x" << false << "" << "";
        QTest::newRow("tab after the colon") << "a:\tb" << true << "a" << "b";
    }
    void keyValueSplit()
    {
        QFETCH(QString, text);
        QFETCH(bool, pair);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QString k, v;
        QCOMPARE(splitYamlKeyValue(text, &k, &v), pair);
        // Without a pair the key and value columns say nothing, so the outputs are left unchecked.
        if (pair) {
            QCOMPARE(k, key);
            QCOMPARE(v, value);
        }
    }

    // Whatever the input, a comparable text and never an error.
    void neverFails()
    {
        std::mt19937 rng(5);
        static const char* const pieces[] = {"a", ":", " ", "-", "\t", "\n", "\r\n", "#", "'", "\"", "\\", "[",
                                             "{", "|", "&", "*", "!", "---", "...", "%", "1", "1.5e3", "~", "中"};
        for (int i = 0; i < 5000; ++i) {
            QString text;
            // 0 to 39 pieces, so empty text occurs too. The 24 used below is the number of pieces
            // in the table.
            const int n = int(rng() % 40);
            for (int k = 0; k < n; ++k)
                text += QString::fromUtf8(pieces[rng() % 24]);
            const StructuredNormalizeResult r = normalizeYaml(text);
            QVERIFY(r.ok);
            QVERIFY(r.error.isEmpty());
            // A note is present exactly when the line-wise form was used.
            QCOMPARE(r.note.isEmpty(), !r.lineFallback);
            QVERIFY(!r.text.endsWith(QLatin1Char('\n')));
        }
    }

    // Independent oracle: on generated documents of the block subset our canonical texts are
    // equal exactly when yaml.safe_load gives equal values (numbers compared by exact value, as
    // Python compares them; booleans kept apart from numbers).
    void equalExactlyWhenPyYamlSaysSo()
    {
        // Debian's interpreter first: it is the one that has python3-yaml.
        QString python = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
        if (python.isEmpty())
            python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        // A missing interpreter fails the test; skipping would let the comparison with PyYAML
        // vanish unnoticed.
        if (python.isEmpty())
            QFAIL("python3 is missing (scripts/setup.sh installs it with python3-yaml)");
        YamlWriter writer(4242);
        QStringList docs;
        for (int group = 0; group < 150; ++group) {
            const Value base = writer.root();
            const Value other = writer.changed(base);
            // Each group yields five documents: three spellings of one value and two separately
            // altered copies. That makes 750 in total, with at most three different values per
            // group.
            docs << writer.document(base) << writer.document(base) << writer.document(base)
                 << writer.document(other) << writer.document(writer.changed(base));
        }
        QJsonArray input;
        for (const QString& d : qAsConst(docs))
            input.append(d);
        QProcess py;
        py.start(python, {QStringLiteral(VEXALO_TEST_DATA_DIR "/yaml_values.py")});
        QVERIFY(py.waitForStarted());
        py.write(QJsonDocument(input).toJson(QJsonDocument::Compact));
        // Closing the channel marks the end of input for a script that reads its standard input to
        // the end.
        py.closeWriteChannel();
        QVERIFY(py.waitForFinished(60000));
        QVERIFY2(py.exitCode() == 0, py.readAllStandardError().constData());
        const QList<QByteArray> values = py.readAllStandardOutput().split('\n');
        // One line per document; the line break after the last one makes split() return an extra
        // empty piece, so 751 for 750 documents.
        QCOMPARE(values.size(), docs.size() + 1);

        // One map for each direction. A single map would notice equal canonical texts with
        // different Python values, but not equal values with different texts.
        QHash<QString, QByteArray> oursToPython;
        QHash<QByteArray, QString> pythonToOurs;
        for (int i = 0; i < docs.size(); ++i) {
            const StructuredNormalizeResult r = normalizeYaml(docs.at(i));
            // The line-wise form keeps much of the spelling, so a fallback here would make the
            // comparison meaningless.
            QVERIFY2(!r.lineFallback, qPrintable(r.note + QLatin1Char('\n') + docs.at(i)));
            const QByteArray& v = values.at(i);
            QVERIFY2(v != "ERROR", qPrintable(docs.at(i)));
            // The default passed to value() is the expected answer, so a text or value met for the
            // first time agrees, and one met before has to match its earlier partner.
            const bool agrees = oursToPython.value(r.text, v) == v && pythonToOurs.value(v, r.text) == r.text;
            if (!agrees) {
                const QString other = pythonToOurs.value(v, oursToPython.contains(r.text) ? QString() : r.text);
                // The texts go in through one arg() call, so a place marker that occurs inside a
                // document is not replaced.
                QFAIL(qPrintable(QStringLiteral("document %1 disagrees with PyYAML:\n%2\n--- ours:\n%3\n--- python: %4\n--- ours for python's value:\n%5\n--- python for our text: %6")
                                     .arg(i)
                                     .arg(docs.at(i), r.text, QString::fromUtf8(v), other,
                                          QString::fromUtf8(oursToPython.value(r.text)))));
            }
            oursToPython.insert(r.text, v);
            pythonToOurs.insert(v, r.text);
        }
        // Guards against an empty success. If nearly all documents meant the same, or nearly all
        // differed, the loop above would prove little. For 750 documents the number of different
        // texts has to be 188 to 374.
        QVERIFY2(oursToPython.size() > docs.size() / 4 && oursToPython.size() < docs.size() / 2,
                 qPrintable(QString::number(oursToPython.size())));
    }
};

QTEST_GUILESS_MAIN(TestYamlNormalizer)
#include "tst_yamlnormalizer.moc"
