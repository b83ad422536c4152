/*
 * Tests the JSON side of the structured-text normaliser against three references: fixed texts,
 * QJsonDocument and the jq program. Where Qt reads a document without loss, the normaliser's text
 * or error message must equal Qt's own character for character; where Qt rounds numbers or drops
 * members, two documents must still come out different. A seeded generator supplies random
 * documents, and helpers damage them, rewrite them in another layout or change one value.
 * Generator and helpers draw from one random sequence, so an added or removed draw changes the
 * documents after it.
 */
#include "core/structured/structurednormalizer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace vexalo;

namespace {

// What the normaliser must say for `data`, worked out with QJsonDocument itself.
QString qtMessageOrText(const QByteArray& data, bool* ok)
{
    // Sets `ok` on both paths, so callers may pass an uninitialised bool. The result is either the
    // message built from Qt's error or Qt's indented text.
    QJsonParseError e;
    const QJsonDocument doc = QJsonDocument::fromJson(data, &e);
    if (e.error != QJsonParseError::NoError) {
        *ok = false;
        // Lines count from 1, by the newlines before the offset. Qt can report an offset past the
        // end, as with the five bytes `["abc` and offset 6; left() then returns the whole input.
        const int line = 1 + data.left(e.offset).count('\n');
        return QStringLiteral("JSON 解析失败（第 %1 行，偏移 %2）：%3").arg(line).arg(e.offset).arg(e.errorString());
    }
    *ok = true;
    QString t = QString::fromUtf8(doc.toJson(QJsonDocument::Indented));
    // Qt ends its indented text with a newline, while the normaliser's text has none, so it must
    // go before the two are compared.
    while (t.endsWith(QLatin1Char('\n')))
        t.chop(1);
    return t;
}

// Folds a result into one string to set against qtMessageOrText(). A result that mixes success and
// failure fields becomes a marker in angle brackets, which matches neither Qt's JSON text nor its
// message, so the comparison fails and shows the reason.
QString ourMessageOrText(const QByteArray& data)
{
    const StructuredNormalizeResult r = normalizeJson(QString::fromUtf8(data));
    if (r.ok) {
        if (!r.error.isEmpty() || !r.note.isEmpty() || r.lineFallback)
            return QStringLiteral("<ok result with error, note or fallback>");
        return r.text;
    }
    if (!r.text.isEmpty())
        return QStringLiteral("<failed result with text>");
    return r.error;
}

// Random JSON texts. Keys are distinct after decoding and numbers are ones a double holds
// exactly as written, so Qt and jq read them without loss.
class JsonGenerator {
public:
    // `strict`: only what RFC 8259 allows (no raw control characters), for jq.
    JsonGenerator(quint32 seed, bool strict) : rng(seed), strict(strict) {}

    // The top level is an array or an object, not a bare value, because the reader refuses scalar
    // documents such as `42`.
    QByteArray document()
    {
        QByteArray d = space() + (rng.bounded(2) ? array(0) : object(0)) + space();
        return d;
    }

    QByteArray space()
    {
        static const char* const spaces[] = {"", " ", "\n", "\t", "\r\n", "  \n    "};
        // Two times in three there is no white space at all; the remaining third picks from the
        // six entries, one of which is empty too.
        return rng.bounded(3) ? QByteArray() : QByteArray(spaces[rng.bounded(6)]);
    }

    // Joins zero to four parts, so the empty string can occur, also as a key. The parts hold both
    // raw and escaped spellings of the same character, such as é and 中.
    QByteArray string(bool key)
    {
        static const char* const parts[] = {
            "a", "b", "z", "A", "0", " ", "\\n", "\\t", "\\\"", "\\\\", "\\/", "/", "\\u00e9", "\xc3\xa9",
            "\\u4e2d", "\xe4\xb8\xad", "\\ud83d\\ude00", "\xf0\x9f\x98\x80", "\\u0001", "\x01", "\x7f", "\\b",
            "\\f", "\\r", "\\ue000", "\xee\x80\x80", "\xef\xbf\xbf"};
        // Keys leave out U+E000..U+FFFF: Qt orders them against escaped surrogate pairs inconsistently.
        const int choices = key ? 24 : 27;
        // The bound works by position: keys draw from the first 24 parts, and the last three are
        // those from U+E000 up. A new part for keys has to go before these three, and both counts
        // must follow the table.
        QByteArray s = "\"";
        const int n = rng.bounded(5);
        for (int i = 0; i < n; ++i) {
            const char* part = parts[rng.bounded(choices)];
            if (!(strict && part[0] == '\x01'))
                s += part;
        }
        return s + '"';
    }

    QByteArray number()
    {
        // The sign goes only on numbers built from a nonzero part, and the plain zero below
        // ignores it, so negative zero is never generated.
        const QByteArray sign = rng.bounded(3) ? QByteArray() : QByteArray("-");
        switch (rng.bounded(6)) {
        case 0:
            return sign + QByteArray::number(rng.bounded(1, 1000));
        case 1: // up to 2^53
            // Shifting 64 random bits right by 11 to 50 leaves at most 53, which a double holds
            // exactly. Setting the lowest bit keeps the number from being zero.
            return sign + QByteArray::number(static_cast<qint64>(rng.generate64() >> (11 + rng.bounded(40))) | 1);
        case 2: { // a decimal fraction, maybe with trailing zeros
            const QByteArray digits = QByteArray::number(rng.bounded(1, 1000000));
            // The point falls after at least one digit: digits 1234 with point 1 and two zeros
            // give 12.3400.
            const int point = rng.bounded(digits.size());
            return sign + digits.left(point + 1) + '.' + digits.mid(point + 1) + QByteArray(rng.bounded(3), '0');
        }
        case 3:
            // The exponent stays below 300 in size, so the largest number is 999e299 and the
            // smallest 1e-299. Both are inside the normal range of a double, with neither overflow
            // nor underflow.
            return sign + QByteArray::number(rng.bounded(1, 1000)) + (rng.bounded(2) ? "e" : "E")
                + (rng.bounded(3) == 0 ? "" : rng.bounded(2) ? "-" : "+") + QByteArray::number(rng.bounded(300));
        case 4:
            return sign + "0." + QByteArray(rng.bounded(5), '0') + QByteArray::number(rng.bounded(1, 1000));
        default:
            return "0";
        }
    }

    QByteArray value(int depth)
    {
        // Below depth 4 containers are possible; from there on only the three scalar cases can be
        // drawn. Starting from depth 0 in document(), this ends the recursion after at most five
        // nested containers.
        switch (rng.bounded(depth > 3 ? 3 : 6)) {
        case 0:
            return number();
        case 1:
            return string(false);
        case 2: {
            static const char* const literals[] = {"true", "false", "null"};
            return literals[rng.bounded(3)];
        }
        case 3:
            return array(depth + 1);
        default:
            return object(depth + 1);
        }
    }

    QByteArray array(int depth)
    {
        QByteArray s = "[" + space();
        const int n = rng.bounded(4);
        for (int i = 0; i < n; ++i)
            s += (i ? "," + space() : QByteArray()) + value(depth) + space();
        return s + ']';
    }

    QByteArray object(int depth)
    {
        QByteArray s = "{" + space();
        QSet<QString> used;
        const int n = rng.bounded(4);
        for (int i = 0; i < n; ++i) {
            const QByteArray k = string(true);
            // Lets Qt decode the key by parsing a one-member object around it. Spellings such as
            // `/` and `\/` are different bytes but the same key, so comparing raw bytes would let
            // duplicates through, and Qt would keep only the last of them.
            const QString decoded = QJsonDocument::fromJson("{" + k + ":0}").object().keys().value(0);
            if (used.contains(decoded))
                continue;
            s += (used.isEmpty() ? QByteArray() : "," + space()) + k + space() + ':' + space() + value(depth) + space();
            used.insert(decoded);
        }
        return s + '}';
    }

    // Public because the tests also draw their damage and layouts from it.
    QRandomGenerator rng;
    bool strict;
};

} // namespace

// The data-driven tests pair a slot with its `_data` slot, which Qt Test finds by name, so the two
// must be renamed together.
class TestJsonNormalizer : public QObject {
    Q_OBJECT
private slots:
    void canonicalText_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        const QString ab = QStringLiteral("{\n    \"a\": [\n        true,\n        null\n    ],\n    \"b\": 1\n}");
        QTest::newRow("compact") << QStringLiteral("{\"b\":1,\"a\":[true,null]}") << ab;
        QTest::newRow("members swapped, several lines")
            << QStringLiteral("{\r\n  \"a\" : [ true ,\n null ] ,\n\t\"b\": 1\n}\n\n") << ab;
        // Empty containers still take two lines, as in Qt's indented output.
        QTest::newRow("empty containers") << QStringLiteral("{\"o\":{},\"a\":[]}")
                                          << QStringLiteral("{\n    \"a\": [\n    ],\n    \"o\": {\n    }\n}");
        QTest::newRow("number forms") << QStringLiteral("[1.0, 1e2, -0, 0.50, 1E-7, 123456789012345680000]")
                                      << QStringLiteral("[\n    1,\n    100,\n    0,\n    0.5,\n    1e-07,\n    123456789012345680000\n]");
        QTest::newRow("string escapes") << QStringLiteral("[\"\\u00e9\\/\\u0001\\ud83d\\ude00\\ud800\"]")
                                        << QStringLiteral("[\n    \"é/\\u0001😀\\ud800\"\n]");
        QTest::newRow("keys by code point")
            << QStringLiteral("{\"😀\":1,\"\\u00e9\":2,\"z\":3,\"Z\":4,\"中\":5}")
            << QStringLiteral("{\n    \"Z\": 4,\n    \"z\": 3,\n    \"é\": 2,\n    \"中\": 5,\n    \"😀\": 1\n}");
        // The hex escape ends at the bracket, since that is no hex digit, so the input is U+FEFF
        // followed by `[1]`. The mark must not reach the output.
        QTest::newRow("byte order mark") << QStringLiteral("\xfeff[1]") << QStringLiteral("[\n    1\n]");
    }
    void canonicalText()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        // Goes through the entry point that takes a format, whereas the other tests call
        // normalizeJson() directly.
        const StructuredNormalizeResult r = normalizeStructured(StructuredFormat::Json, input);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.text, expected);
        QVERIFY(!r.lineFallback);
        QVERIFY(r.error.isEmpty() && r.note.isEmpty());
    }

    void errorMessage_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        // Offsets count UTF-8 bytes: each Chinese character before the fault is three of them.
        QTest::newRow("third line after Chinese text")
            << QStringLiteral("{\n\"名字\": \"张三\",\n\"x\": }")
            << QStringLiteral("JSON 解析失败（第 3 行，偏移 28）：object is missing after a comma");
        // The brace is 1 byte, the quoted key 8, the colon and space 2, the quoted value 8, the
        // space 1 and the next quote 1. That makes 21, so the offset lies just past the byte that
        // was not expected.
        QTest::newRow("one line") << QStringLiteral("{\"名字\": \"张三\" \"x\": 1}")
                                  << QStringLiteral("JSON 解析失败（第 1 行，偏移 21）：unterminated object");
        QTest::newRow("empty") << QString() << QStringLiteral("JSON 解析失败（第 1 行，偏移 0）：illegal value");
        QTest::newRow("scalar document") << QStringLiteral("42") << QStringLiteral("JSON 解析失败（第 1 行，偏移 1）：illegal value");
        QTest::newRow("unterminated string") << QStringLiteral("[\"abc")
                                             << QStringLiteral("JSON 解析失败（第 1 行，偏移 6）：unterminated string");
        QTest::newRow("number at the end") << QStringLiteral("[1") << QStringLiteral("JSON 解析失败（第 1 行，偏移 2）：invalid termination by number");
        QTest::newRow("out of range") << QStringLiteral("[1e400]") << QStringLiteral("JSON 解析失败（第 1 行，偏移 6）：illegal number");
        QTest::newRow("garbage") << QStringLiteral("[1]\n\nx") << QStringLiteral("JSON 解析失败（第 3 行，偏移 5）：garbage at the end of the document");
    }
    void errorMessage()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        const StructuredNormalizeResult r = normalizeJson(input);
        QVERIFY(!r.ok);
        QCOMPARE(r.error, expected);
        QVERIFY(r.text.isEmpty() && r.note.isEmpty() && !r.lineFallback);
    }

    // Where QJsonDocument is lossless our canonical text and our messages are exactly its own:
    // on hand-picked faults, on random documents and on random damage to them.
    void matchesQtReader_data()
    {
        QTest::addColumn<QByteArray>("input");
        const char* const cases[] = {
            "", " ", "x", "[", "{", "]", "}\n,", ":\n", "[nul]", "[nulx]", "[nu", "[tru]", "[fals]", "[true",
            "{\"a\"}", "{\"a\":}", "{\"a\":1,}", "[1,]", "[1 2]", "[1 ,x]", "[\"abc", "[\"\\", "[\"a\\", "[\"\\u12",
            "[\"\\u00zz\"]", "[\"\\q\"]", "[\"\x01\"]", "[1]x", "[1] ", "\xef\xbb\xbf[1]", "\xef\xbb\xbf",
            "{\"a\":1 \"b\":2}", "{a:1}", "[,1]", "{,}", "[:]", "{\"a\" 1}", "{\"a\":,}", "[1e5x]", "[-x]", "[-]",
            "[1e]", "[1.]", "[.5]", "[-.5e1]", "[01]", "[0x1]", "[Infinity]", "[1.5e308, 1.8e308]", "[1e-400]",
            "[-0.0]", "[1E+2]", "[ [ ] ]", "{ \"a\" : { } }", "[\"\xc3\"]", "[\"a\xc3\"]", "[\"\xed\xa0\x80\"]",
            "[\"\xf4\x90\x80\x80\"]", "[\"\xc0\xaf\"]", "[\"\\ud83d\\ude00\\ude00\"]", "[\"\\ud83d\"]"};
        for (const char* c : cases)
            QTest::newRow(c) << QByteArray(c);
        // These depths lie on either side of QJsonDocument's nesting limit, so one is accepted and
        // the other refused, and the normaliser must draw the line at the same place.
        for (int depth : {1024, 1025}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 arrays").arg(depth)))
                << QByteArray(depth, '[') + QByteArray(depth, ']');
            QByteArray spaced;
            for (int i = 0; i < depth; ++i)
                spaced += "[ ";
            QTest::newRow(qPrintable(QStringLiteral("%1 spaced arrays").arg(depth))) << spaced + QByteArray(depth, ']');
            QTest::newRow(qPrintable(QStringLiteral("%1 objects").arg(depth)))
                << QByteArray("{\"a\": ").repeated(depth) + "1" + QByteArray(depth, '}');
        }
    }
    void matchesQtReader()
    {
        QFETCH(QByteArray, input);
        // Decoding replaces invalid UTF-8 with U+FFFD, which takes three bytes. Without this round
        // trip a lone \xc3 would count as one byte for Qt and three for the normaliser, and the
        // offsets would differ.
        input = QString::fromUtf8(input).toUtf8(); // the bytes the normaliser will see
        bool ok;
        const QString expected = qtMessageOrText(input, &ok);
        QCOMPARE(ourMessageOrText(input), expected);
    }

    void matchesQtReaderOnRandomDocuments()
    {
        // The fixed seed makes a failure repeatable. Raw control characters are allowed here
        // because both readers compared accept them.
        JsonGenerator gen(20240601, false);
        int accepted = 0;
        for (int i = 0; i < 20000; ++i) {
            QByteArray doc = gen.document();
            // Even rounds stay undamaged and must match in full; odd rounds get one edit.
            const bool damaged = i % 2 == 1;
            if (damaged) {
                static const char inserts[] = "{}[],:\"\\ 1e.-x\n";
                // The position may equal the size: an insertion then appends, while a removal or
                // truncation leaves the document as it was.
                const int p = gen.rng.bounded(doc.size() + 1);
                switch (gen.rng.bounded(3)) {
                case 0:
                    doc.remove(p, 1);
                    break;
                case 1:
                    // 15 is the number of characters in `inserts` without its terminating zero;
                    // the two must change together.
                    doc.insert(p, inserts[gen.rng.bounded(15)]);
                    break;
                default:
                    doc.truncate(p);
                }
            }
            doc = QString::fromUtf8(doc).toUtf8(); // the bytes the normaliser will see
            bool ok;
            const QString expected = qtMessageOrText(doc, &ok);
            const QString actual = ourMessageOrText(doc);
            // Only damaged documents that Qt accepts may differ. If Qt refuses the input, the
            // normaliser must refuse it with the same message, damaged or not.
            if (ok && damaged && actual != expected)
                continue; // damage may have made a duplicate key or a number Qt rounds
            accepted += ok;
            if (actual != expected)
                QFAIL(qPrintable(QStringLiteral("input %1\nQt:   %2\nours: %3")
                                     .arg(QString::fromUtf8(doc), expected, actual)));
        }
        // Keeps the test from passing on error messages alone: of 20000 rounds, the 10000
        // undamaged ones are meant to be accepted.
        QVERIFY(accepted > 5000);
    }

    // QJsonDocument rounds numbers to doubles and keeps only the last duplicate member, so each of
    // these pairs would look the same; they must not.
    void differentDocumentsStayDifferent_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("leftNeedle");
        // 2^53 + 1 has no double of its own and rounds to 2^53, the number on the right.
        QTest::newRow("above 2^53") << "[9007199254740993]" << "[9007199254740992]" << "9007199254740993";
        QTest::newRow("19-digit ids") << "{\"id\":1234567890123456789}" << "{\"id\":1234567890123456788}"
                                      << "\"id\": 1234567890123456789";
        QTest::newRow("beyond 64 bits") << "[123456789012345678901234567890]" << "[123456789012345678901234567891]"
                                        << "123456789012345678901234567890";
        QTest::newRow("long decimal") << "[3.14159265358979323846]" << "[3.141592653589793]" << "3.14159265358979323846";
        QTest::newRow("rounded tenth") << "[0.10000000000000001]" << "[0.1]" << "0.10000000000000001";
        QTest::newRow("underflow to zero digits") << "[1.0000000000000000000001]" << "[1]" << "1.0000000000000000000001";
        QTest::newRow("duplicate key") << "{\"a\":1,\"a\":2}" << "{\"a\":2}" << "\"a\": 1,\n    \"a\": 2";
        // Duplicates are grouped by the key sort but keep their order in the document, so the 1
        // stays before the 2.
        QTest::newRow("duplicate key order") << "{\"a\":1,\"b\":0,\"a\":2}" << "{\"b\":0,\"a\":2}"
                                             << "\"a\": 1,\n    \"a\": 2,\n    \"b\": 0";
    }
    void differentDocumentsStayDifferent()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(QString, leftNeedle);
        // Checks the row itself: Qt must see the two as equal, otherwise the pair would not show
        // any loss.
        QCOMPARE(QJsonDocument::fromJson(left.toUtf8()).toJson(), QJsonDocument::fromJson(right.toUtf8()).toJson());
        const StructuredNormalizeResult l = normalizeJson(left);
        const StructuredNormalizeResult r = normalizeJson(right);
        QVERIFY(l.ok && r.ok);
        QVERIFY2(l.text != r.text, qPrintable(l.text));
        QVERIFY2(l.text.contains(leftNeedle), qPrintable(l.text));
    }

    // Independent oracle: on generated documents our canonical texts are equal exactly when
    // jq's sorted output is. Each group holds one document in several layouts and near copies.
    void equalExactlyWhenJqSaysSo()
    {
        // A missing jq fails the test instead of skipping it, so the comparison cannot drop out
        // unnoticed.
        if (QStandardPaths::findExecutable(QStringLiteral("jq")).isEmpty())
            QFAIL("jq is missing (scripts/setup.sh installs it)");
        // Strict, because jq has to read each document as well.
        JsonGenerator gen(77, true);
        QVector<QByteArray> docs;
        for (int group = 0; group < 150; ++group) {
            const QByteArray base = gen.document();
            docs.append(base);
            docs.append(relayout(base, gen.rng));
            docs.append(relayout(base, gen.rng));
            docs.append(nearCopy(base, gen.rng));
            // This draws a second, independent change, so it need not equal the near copy before
            // it.
            docs.append(relayout(nearCopy(base, gen.rng), gen.rng));
        }
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile input(dir.filePath(QStringLiteral("docs.json")));
        QVERIFY(input.open(QIODevice::WriteOnly));
        for (const QByteArray& d : qAsConst(docs))
            input.write(d + '\n');
        input.close();
        QProcess jq;
        jq.setStandardInputFile(input.fileName());
        // -S sorts the keys and -c puts each document on one line, so output line i belongs to
        // document i even when the input spans several lines.
        jq.start(QStringLiteral("jq"), {QStringLiteral("-S"), QStringLiteral("-c"), QStringLiteral(".")});
        QVERIFY(jq.waitForFinished(60000));
        QVERIFY2(jq.exitCode() == 0, jq.readAllStandardError().constData());
        const QList<QByteArray> jqLines = jq.readAllStandardOutput().split('\n');
        // The last newline leaves one empty piece after the split: 750 documents give 751.
        QCOMPARE(jqLines.size(), docs.size() + 1);

        QHash<QString, QByteArray> oursToJq;
        QHash<QByteArray, QString> jqToOurs;
        int distinct = 0;
        for (int i = 0; i < docs.size(); ++i) {
            const StructuredNormalizeResult r = normalizeJson(QString::fromUtf8(docs.at(i)));
            QVERIFY2(r.ok, qPrintable(r.error));
            const QByteArray& j = jqLines.at(i);
            if (!oursToJq.contains(r.text))
                ++distinct;
            // Both maps are needed to prove "exactly when". The first catches equal texts of ours
            // for which jq differs, the second equal jq lines for which ours differ. A text not
            // seen before falls back to the current value and passes.
            const QByteArray seenJq = oursToJq.value(r.text, j);
            const QString seenOurs = jqToOurs.value(j, r.text);
            if (seenJq != j || seenOurs != r.text)
                QFAIL(qPrintable(QStringLiteral("document %1 disagrees with jq:\n%2").arg(i).arg(QString::fromUtf8(docs.at(i)))));
            oursToJq.insert(r.text, j);
            jqToOurs.insert(j, r.text);
        }
        // With 750 documents this asks for 151 to 374 different texts. The sample thus holds both
        // repeats and real differences, without which the checks above would prove little.
        QVERIFY2(distinct > docs.size() / 5 && distinct < docs.size() / 2, qPrintable(QString::number(distinct)));
    }

private:
    // The same document in another layout: whitespace and member order change, strings and
    // numbers get other spellings of the same value.
    static QByteArray relayout(const QByteArray& doc, QRandomGenerator& rng)
    {
        // The values pass through QJsonDocument, so the source must have distinct keys and numbers
        // a double holds; otherwise the new layout would be another document.
        const QJsonDocument parsed = QJsonDocument::fromJson(doc);
        Q_ASSERT(!parsed.isNull());
        std::function<QByteArray(const QJsonValue&)> write = [&](const QJsonValue& v) -> QByteArray {
            const QByteArray sp = rng.bounded(2) ? QByteArray(" ") : QByteArray("\n  ");
            if (v.isArray()) {
                QByteArray s = "[" + sp;
                const QJsonArray a = v.toArray();
                for (int i = 0; i < a.size(); ++i)
                    s += (i ? "," + sp : QByteArray()) + write(a.at(i));
                return s + sp + "]";
            }
            if (v.isObject()) {
                const QJsonObject o = v.toObject();
                QStringList keys = o.keys();
                // keys() returns sorted keys, so reversing moves them out of the canonical order.
                // The rotation adds variety, and its guard avoids drawing from an empty range.
                std::reverse(keys.begin(), keys.end());
                if (rng.bounded(2))
                    std::rotate(keys.begin(), keys.begin() + (keys.isEmpty() ? 0 : rng.bounded(keys.size())), keys.end());
                QByteArray s = "{" + sp;
                for (int i = 0; i < keys.size(); ++i)
                    s += (i ? "," + sp : QByteArray()) + spell(keys.at(i), rng) + " :" + sp + write(o.value(keys.at(i)));
                return s + sp + "}";
            }
            if (v.isString())
                return spell(v.toString(), rng);
            if (v.isDouble()) {
                const double d = v.toDouble();
                const QByteArray shortest = QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
                switch (rng.bounded(3)) {
                case 0:
                    return shortest;
                case 1:
                    return QByteArray::number(d, 'e', QLocale::FloatingPointShortest);
                default:
                    // Only plain integers can take the suffix: 12 becomes 12.000, but 1e+20 would
                    // turn into an invalid number.
                    return shortest.contains('e') || shortest.contains('.') ? shortest : shortest + ".000";
                }
            }
            // Only true, false and null get here. Wrapping the value gives `[true]`, and cutting
            // off both brackets leaves `true`.
            return QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
        };
        return write(parsed.isArray() ? QJsonValue(parsed.array()) : QJsonValue(parsed.object()));
    }

    // A string with each character written plainly or as a \u escape.
    static QByteArray spell(const QString& s, QRandomGenerator& rng)
    {
        QByteArray out = "\"";
        for (int i = 0; i < s.size(); ++i) {
            // A surrogate pair is handled as one character, because half a pair cannot be encoded
            // as UTF-8. The step at the end of the loop then skips the second half.
            const int units = s.at(i).isHighSurrogate() && i + 1 < s.size() ? 2 : 1;
            const ushort u = s.at(i).unicode();
            if (u < 0x20 || u == '"' || u == '\\' || rng.bounded(3) == 0) {
                for (int k = 0; k < units; ++k)
                    out += "\\u" + QByteArray::number(s.at(i + k).unicode(), 16).rightJustified(4, '0');
            } else {
                out += s.mid(i, units).toUtf8();
            }
            i += units - 1;
        }
        return out + '"';
    }

    // The document with one value changed (number, string, literal or container).
    static QByteArray nearCopy(const QByteArray& doc, QRandomGenerator& rng)
    {
        QJsonDocument parsed = QJsonDocument::fromJson(doc);
        // Follows one random path down and changes one value on it. A container is changed itself
        // when it is empty or one time in four; otherwise the call goes on into a single child.
        std::function<QJsonValue(const QJsonValue&, bool&)> change = [&](const QJsonValue& v, bool& done) -> QJsonValue {
            if (done)
                return v;
            if (v.isArray()) {
                QJsonArray a = v.toArray();
                if (a.isEmpty() || rng.bounded(4) == 0) {
                    done = true;
                    // Swapping helps only if the first two elements differ: [1,2,3] becomes
                    // [2,1,3]. Equal ones would leave the document as it was, so the array gets a
                    // new element instead.
                    if (a.size() >= 2 && a.at(0) != a.at(1)) {
                        const QJsonValue first = a.takeAt(0);
                        a.insert(1, first);
                        return a;
                    }
                    a.append(QJsonValue(rng.bounded(2) ? QJsonValue::Null : QJsonValue(0)));
                    return a;
                }
                const int i = rng.bounded(a.size());
                a[i] = change(a.at(i), done);
                return a;
            }
            if (v.isObject()) {
                QJsonObject o = v.toObject();
                if (o.isEmpty() || rng.bounded(4) == 0) {
                    done = true;
                    // The generator's parts hold no plain d or e, so no generated key can be
                    // "added", and this makes a new member instead of replacing one.
                    o.insert(QStringLiteral("added"), QJsonValue(1.5));
                    return o;
                }
                const QString k = o.keys().at(rng.bounded(o.size()));
                o[k] = change(o.value(k), done);
                return o;
            }
            done = true;
            if (v.isDouble())
                return v.toDouble() + (rng.bounded(2) ? 1.0 : 0.25);
            if (v.isString())
                return QString(v.toString() + QLatin1Char('x'));
            if (v.isNull())
                return QJsonValue(false);
            // Booleans are what is left here, and null differs from both.
            return QJsonValue::Null;
        };
        bool done = false;
        const QJsonValue changed = change(parsed.isArray() ? QJsonValue(parsed.array()) : QJsonValue(parsed.object()), done);
        // A change keeps the kind of the outer container, so the result is again an array or an
        // object and can be written as a document.
        return changed.isArray() ? QJsonDocument(changed.toArray()).toJson(QJsonDocument::Compact)
                                 : QJsonDocument(changed.toObject()).toJson(QJsonDocument::Compact);
    }
};

// Runs with a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestJsonNormalizer)
#include "tst_jsonnormalizer.moc"
