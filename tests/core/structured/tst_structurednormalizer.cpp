/*
 * Checks format detection, XML escaping and XML normalizing against exact expected strings, error
 * messages included. Qt Test calls each slot ending in _data first to fill a table, then runs the
 * slot of the same name once per row, where QFETCH reads the columns by name and type. Results are
 * checked as a whole: on success error and note are empty, on failure the text is. Inputs that
 * could exhaust memory are normalized in a child process, which hands its verdict back as a
 * string.
 */
#include "core/structured/structurednormalizer.h"
#include "tests/boundedrun.h"

#include <QtTest>

using namespace vexalo;

// QTest columns and QFETCH store the enum in a QVariant, which needs this declaration. It has to
// stand at global scope, hence the qualified name despite the using directive.
Q_DECLARE_METATYPE(vexalo::StructuredFormat)

class TestStructuredNormalizer : public QObject {
    Q_OBJECT
private slots:
    void formatForFile_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<StructuredFormat>("format");
        QTest::newRow("json") << "/a/b/data.json" << StructuredFormat::Json;
        QTest::newRow("upper-case JSON") << "DATA.JSON" << StructuredFormat::Json;
        // The suffix doubles as the row name, so a failure report names it. "SVG" repeats "svg" in
        // upper case to show that case is ignored.
        for (const char* s : {"xml", "xsd", "xsl", "xslt", "svg", "xhtml", "SVG"})
            QTest::newRow(s) << QStringLiteral("f.") + QLatin1String(s) << StructuredFormat::Xml;
        QTest::newRow("yaml") << "conf.yaml" << StructuredFormat::Yaml;
        QTest::newRow("upper-case YML") << "CONF.YML" << StructuredFormat::Yaml;
        QTest::newRow("last suffix counts") << "conf.yml.bak" << StructuredFormat::None;
        QTest::newRow("html") << "page.html" << StructuredFormat::None;
        // The dot belongs to the directory: a search for the last dot in the whole path would find
        // "json/README".
        QTest::newRow("no suffix") << "/dir.json/README" << StructuredFormat::None;
        QTest::newRow("empty") << "" << StructuredFormat::None;
    }
    void formatForFile()
    {
        QFETCH(QString, path);
        QFETCH(StructuredFormat, format);
        QCOMPARE(structuredFormatForFile(path), format);
    }

    void formatByContent_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<StructuredFormat>("format");
        QTest::newRow("object") << " \n {\"a\":1}" << StructuredFormat::Json;
        QTest::newRow("array") << "[1]" << StructuredFormat::Json;
        QTest::newRow("declaration") << "<?xml version=\"1.0\"?><r/>" << StructuredFormat::Xml;
        QTest::newRow("element") << "\t<r/>" << StructuredFormat::Xml;
        // Both YAML rows expect None: YAML is recognized by file suffix in formatForFile, but not
        // from these texts.
        QTest::newRow("yaml marker") << "---\na: 1" << StructuredFormat::None;
        QTest::newRow("yaml mapping") << "a: 1" << StructuredFormat::None;
        QTest::newRow("blank") << " \n\t" << StructuredFormat::None;
    }
    void formatByContent()
    {
        QFETCH(QString, text);
        QFETCH(StructuredFormat, format);
        QCOMPARE(detectStructuredFormat(text), format);
    }

    void formatNameAndDispatch()
    {
        QCOMPARE(structuredFormatName(StructuredFormat::Json), QStringLiteral("JSON"));
        QCOMPARE(structuredFormatName(StructuredFormat::Xml), QStringLiteral("XML"));
        QCOMPARE(structuredFormatName(StructuredFormat::Yaml), QStringLiteral("YAML"));
        QCOMPARE(structuredFormatName(StructuredFormat::None), QString());
        // The cast yields a value that has no name of its own; it must be answered like None, with
        // an empty string.
        QCOMPARE(structuredFormatName(static_cast<StructuredFormat>(9)), QString());

        // The text is valid JSON, so the failure must come from the format argument; the function
        // may not fall back to guessing from the content.
        for (StructuredFormat f : {StructuredFormat::None, static_cast<StructuredFormat>(-1)}) {
            const StructuredNormalizeResult r = normalizeStructured(f, QStringLiteral("{\"a\":1}"));
            QVERIFY(!r.ok && !r.lineFallback);
            QCOMPARE(r.error, QStringLiteral("不是受支持的结构化格式。"));
            QVERIFY(r.text.isEmpty() && r.note.isEmpty());
        }
        QCOMPARE(normalizeStructured(StructuredFormat::Xml, QStringLiteral("<a><b/></a>")).text,
                 QStringLiteral("<a>\n  <b/>\n</a>"));
        QCOMPARE(normalizeStructured(StructuredFormat::Yaml, QStringLiteral("b: 1\na: 2")).text,
                 QStringLiteral("a: 2\nb: 1"));
    }

    void escapeXmlOrder()
    {
        // The flag decides whether double quotes are escaped: attribute values need it, element
        // text does not. The ampersand has to be replaced first, otherwise "a<b" would turn into
        // "a&lt;b" and then "a&amp;lt;b".
        QCOMPARE(escapeXml(QStringLiteral("a<b & \"c\" >"), false), QStringLiteral("a&lt;b &amp; \"c\" &gt;"));
        QCOMPARE(escapeXml(QStringLiteral("a<b & \"c\" >"), true), QStringLiteral("a&lt;b &amp; &quot;c&quot; &gt;"));
        QCOMPARE(escapeXml(QStringLiteral("&lt;"), true), QStringLiteral("&amp;lt;"));
    }

    void xmlCanonicalText_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        // Shared by three rows, which differ in attribute order, quoting, white space and dropped
        // nodes but must all end in this one text.
        const QString rx = QStringLiteral("<r a=\"1\" b=\"2\">\n  <x/>\n</r>");
        QTest::newRow("attributes sorted, comment dropped") << "<r b=\"2\" a=\"1\"><!-- c --><x/></r>" << rx;
        QTest::newRow("empty element written self-closed") << "<r a=\"1\"  b=\"2\"><x></x></r>" << rx;
        QTest::newRow("declaration, instruction, doctype dropped")
            << "<?xml version=\"1.0\"?>\n<!DOCTYPE r>\n<?pi data?>\n<r b='2'\n a='1'>\n  <x>  </x>\n</r>\n" << rx;
        // The pieces "Hello " and " there" are joined, which leaves two blanks between the words,
        // and come before the child. The place of <b> within the text is therefore not part of the
        // canonical form.
        QTest::newRow("character data ahead of children")
            << "<p>Hello <b>W</b> there</p>" << "<p>\n  Hello  there\n  <b>W</b>\n</p>";
        QTest::newRow("text escaped") << "<t>a&lt;b &amp; \"c\"</t>" << "<t>a&lt;b &amp; \"c\"</t>";
        QTest::newRow("attribute escaped") << "<t v='a&lt;b &amp; \"c\"'/>" << "<t v=\"a&lt;b &amp; &quot;c&quot;\"/>";
        // CDATA content and the reference &#65; (the letter A) merge into the text "<x> & yA",
        // which is then escaped like other text.
        QTest::newRow("cdata and references are text")
            << "<t><![CDATA[<x> & y]]>&#65;</t>" << "<t>&lt;x&gt; &amp; yA</t>";
        QTest::newRow("internal entity expanded")
            << "<!DOCTYPE r [<!ENTITY e \"xy\">]><r>a&e;b</r>" << "<r>axyb</r>";
        // White space is trimmed at both ends; the line break and the two blanks before "two"
        // stay.
        QTest::newRow("inner white space kept") << "<t>\n  one\n  two  </t>" << "<t>one\n  two</t>";
        QTest::newRow("nesting indents two spaces")
            << "<a><b><c k=\"v\">t</c></b><d/></a>" << "<a>\n  <b>\n    <c k=\"v\">t</c>\n  </b>\n  <d/>\n</a>";
        // Namespace declarations are kept with the attributes: without them the canonical text of
        // documents in different namespaces would be the same, and a formatted file unbound.
        QTest::newRow("namespace declarations")
            << "<x:r xmlns:x=\"urn:a\" x:k=\"1\" xmlns=\"urn:d\"><c/></x:r>"
            << "<x:r x:k=\"1\" xmlns=\"urn:d\" xmlns:x=\"urn:a\">\n  <c/>\n</x:r>";
    }
    void xmlCanonicalText()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        const StructuredNormalizeResult r = normalizeXml(input);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.text, expected);
        QVERIFY(r.error.isEmpty() && r.note.isEmpty() && !r.lineFallback);
    }

    void xmlNamespacesTellDocumentsApart()
    {
        const StructuredNormalizeResult a = normalizeXml(QStringLiteral("<r xmlns=\"urn:one\"><c/></r>"));
        const StructuredNormalizeResult b = normalizeXml(QStringLiteral("<r xmlns=\"urn:two\"><c/></r>"));
        QVERIFY(a.ok && b.ok);
        QVERIFY(a.text != b.text);
    }

    void xmlErrors_data()
    {
        // The column equals the number of characters read on that line: "  <a>text" has 9,
        // "<r><a></b>" has 10. The English part is the wording of Qt's XML stream reader, so a Qt
        // release that rewords it breaks these rows.
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("stops inside an element")
            << "<r>\n  <a>text" << QStringLiteral("XML 解析失败（第 2 行，第 9 列）：Premature end of document.");
        QTest::newRow("mismatched tag") << "<r><a></b></r>"
                                        << QStringLiteral("XML 解析失败（第 1 行，第 10 列）：Opening and ending tag mismatch.");
        QTest::newRow("two roots") << "<r/><s/>" << QStringLiteral("XML 解析失败（第 1 行，第 8 列）：Extra content at end of document.");
        QTest::newRow("empty") << "" << QStringLiteral("XML 解析失败（第 1 行，第 0 列）：Premature end of document.");
        QTest::newRow("unbound prefix") << "<x:r/>" << QStringLiteral("XML 解析失败（第 1 行，第 6 列）：Namespace prefix 'x' not declared");
        QTest::newRow("undeclared entity") << "<r>&nope;</r>"
                                           << QStringLiteral("XML 解析失败（第 1 行，第 9 列）：Entity 'nope' not declared.");
    }
    void xmlErrors()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        const StructuredNormalizeResult r = normalizeXml(input);
        QVERIFY(!r.ok);
        QCOMPARE(r.error, expected);
        QVERIFY(r.text.isEmpty());
    }

    void xmlNesting()
    {
        const int depth = 3000;
        const StructuredNormalizeResult r = normalizeXml(QStringLiteral("<a>").repeated(depth) + QStringLiteral("</a>").repeated(depth));
        QVERIFY2(r.ok, qPrintable(r.error));
        // The innermost pair collapses to <a/>, so 3000 levels give 2999 opening lines, 1 middle
        // line and 2999 closing lines: 5999 lines with 5998 line breaks.
        QCOMPARE(r.text.count(QLatin1Char('\n')), 2 * depth - 2);
        QVERIFY(r.text.contains(QLatin1Char('\n') + QString(2 * (depth - 1), QLatin1Char(' ')) + QLatin1String("<a/>\n")));
    }

    // Small documents whose canonical text would run into gigabytes (each line is indented by
    // its depth) fail with a clear message, in a child under a memory limit.
    void hostileDocuments_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("lines");
        // Wraps one object in depth - 1 arrays. The members all have the key "a", and each still
        // gets its own line: depth 1000 with 1000 members gives 999 + 1 + 1000 + 1 + 999 = 3000
        // lines.
        const auto deepJson = [](int depth, int members) -> QString {
            return QStringLiteral("[").repeated(depth - 1) + QStringLiteral("{") + QStringLiteral("\"a\":0,").repeated(members - 1)
                + QStringLiteral("\"a\":0}") + QStringLiteral("]").repeated(depth - 1);
        };
        const int json = int(StructuredFormat::Json);
        const int xml = int(StructuredFormat::Xml);
        QTest::newRow("json 1000 deep, 300k members at the bottom") << json << deepJson(1000, 300000) << false << 0;
        QTest::newRow("json 1000 deep, 1000 members at the bottom") << json << deepJson(1000, 1000) << true << 3000;
        QTest::newRow("json 1024 deep arrays of 100k numbers")
            << json << QStringLiteral("[").repeated(1024) + QStringLiteral("0,").repeated(100000) + QStringLiteral("0")
                   + QStringLiteral("]").repeated(1024)
            << false << 0;
        // Indentation alone is about 2 * depth * depth characters, as every level but the
        // innermost has two lines: some 1.8 billion here, but about 98 million for the 7,000
        // levels below, which stays under the limit.
        QTest::newRow("xml 30,000 deep") << xml << QStringLiteral("<a>").repeated(30000) + QStringLiteral("</a>").repeated(30000)
                                         << false << 0;
        QTest::newRow("xml 7,000 deep") << xml << QStringLiteral("<a>").repeated(7000) + QStringLiteral("</a>").repeated(7000)
                                        << true << 13999;
        // Each child line carries 2 * 5000 blanks, so 20,000 of them need 200 million characters.
        QTest::newRow("xml 5,000 deep, 20,000 children at the bottom")
            << xml << QStringLiteral("<a>").repeated(5000) + QStringLiteral("<b/>").repeated(20000) + QStringLiteral("</a>").repeated(5000)
            << false << 0;
    }
    void hostileDocuments()
    {
        QFETCH(int, format);
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(int, lines);
        // The checks return a message because QVERIFY and QCOMPARE contain a plain return, which
        // does not compile in a lambda returning QString. An empty string means success.
        const QString failure = boundedrun::inChild([&]() -> QString {
            const StructuredNormalizeResult r = normalizeStructured(StructuredFormat(format), text);
            if (r.ok != ok)
                return QStringLiteral("ok %1: %2").arg(r.ok).arg(r.error);
            if (!ok && (r.error != canonicalTextTooLargeError() || !r.text.isEmpty()))
                return r.error;
            // Canonical text has no final line break, so the line count is one more than the
            // number of breaks.
            if (ok && r.text.count(QLatin1Char('\n')) + 1 != lines)
                return QStringLiteral("%1 lines").arg(r.text.count(QLatin1Char('\n')) + 1);
            return QString();
        });
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(canonicalTextTooLargeError(),
                 QStringLiteral("规范化后的文本超过 134217728 个字符（文档过大或嵌套过深），无法进行结构化比较。"));
    }

    // A damaged document can hold a closed subtree far deeper than a recursive teardown survives.
    void xmlDeepSubtreeInDamagedDocument()
    {
        // The root <r> is never closed, so the error arises only at the end of input, after the
        // whole nested subtree has been read and closed.
        const int depth = 400000;
        const StructuredNormalizeResult r = normalizeXml(
            QStringLiteral("<r>") + QStringLiteral("<a>").repeated(depth) + QStringLiteral("</a>").repeated(depth));
        QVERIFY(!r.ok);
        // Compares just the end, since the message starts with the line and column.
        QVERIFY2(r.error.endsWith(QLatin1String("Premature end of document.")), qPrintable(r.error));
    }
};

// Provides main() with a QCoreApplication, so no display is needed. The .moc include has to follow
// because a class with Q_OBJECT is defined in a source file.
QTEST_GUILESS_MAIN(TestStructuredNormalizer)
#include "tst_structurednormalizer.moc"
