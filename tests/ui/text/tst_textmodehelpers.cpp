// The hex, document and structured views' logic, without a window.
#include "core/documents/documenttext.h"
#include "platform/automation.h"
#include "tests/ui/support/guitest.h"
#include "tests/ui/text/docxfixture.h"
#include "tests/ui/text/fakeoffice.h"
#include "ui/text/documentside.h"
#include "ui/text/hexdump.h"
#include "ui/text/hexsideread.h"
#include "ui/text/structuredcompare.h"
#include "ui/text/textsideread.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QtTest>

#include <memory>

#include <sys/stat.h>

using namespace vexalo;
using namespace vexalo::test;

namespace {

// The same rows as `hexdump -v -C` prints, with the byte columns in upper case.
QString hexdumpOracle(const QString& path)
{
    // The hexdump program must be on the search path. -v matters: without it repeated rows are
    // folded into a single "*" and no longer match row for row.
    QProcess p;
    p.start(QStringLiteral("hexdump"), {QStringLiteral("-v"), QStringLiteral("-C"), path});
    // Without the program there is nothing to compare with, so the whole run stops here instead of
    // returning an empty text.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        qFatal("hexdump failed");
    QStringList rows = QString::fromLatin1(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    // The last two entries are the end offset and the empty rest after the final line feed.
    rows.removeLast();
    rows.removeLast();
    QString out;
    for (QString row : rows) {
        // The offset and two spaces fill columns 0-9. Sixteen bytes of three characters and the
        // gap in the middle take the next 16 * 3 + 1 = 49. Only these are put in upper case, so
        // the offset keeps its lower case and the character part its own letters.
        row.replace(10, 49, row.mid(10, 49).toUpper());
        out += row + QLatin1Char('\n');
    }
    return out;
}

// The translation context for looking up the hint below. It has to be the one the string is filed
// under, or translate() returns the source text unchanged.
const char* const kCtx = "vexalo::TextCompareWidget";

} // namespace

// Many expected strings here are Chinese, so one language setting is held for the whole run. Slots
// depend on it but do not change it.
class TestTextModeHelpers : public QObject {
    Q_OBJECT

    std::unique_ptr<ThemeAndLanguage> m_language;

private slots:
    void initTestCase() { m_language = std::make_unique<ThemeAndLanguage>(TestTheme::Light, QStringLiteral("zh_CN")); }
    // Released here and not by the destructor of the test object, so it is undone while the
    // application still exists.
    void cleanupTestCase() { m_language.reset(); }

    void hexDumpRows_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        // A missing byte takes three columns, two digits and a space, so the character part starts
        // at the same column in every row.
        const QString blank = QStringLiteral("   ");
        QTest::newRow("empty") << QByteArray() << QStringLiteral("（空文件）");
        // Two bytes and six blanks fill the first half, then come the middle gap and eight blanks
        // for the second half. The character part is not padded, so the closing bar follows "b"
        // directly.
        QTest::newRow("two letters") << QByteArray("ab")
                                     << QStringLiteral("00000000  61 62 ") + blank.repeated(6) + QStringLiteral(" ")
                                            + blank.repeated(8) + QStringLiteral(" |ab|\n");
        QTest::newRow("17 bytes: one byte and 15 empty columns on the second row")
            << QByteArray("0123456789ABCDEFG")
            << QStringLiteral("00000000  30 31 32 33 34 35 36 37  38 39 41 42 43 44 45 46  |0123456789ABCDEF|\n"
                              "00000010  47 ")
                   + blank.repeated(7) + QStringLiteral(" ") + blank.repeated(8) + QStringLiteral(" |G|\n");
        // Only 0x20 to 0x7E show as themselves: the space and "~" stay, while 7F, 80 and 1F become
        // dots.
        QTest::newRow("space, DEL and 0x80 in the character part")
            << QByteArray("\x20\x7F\x80\x7E\x1F", 5)
            << QStringLiteral("00000000  20 7F 80 7E 1F ") + blank.repeated(3) + QStringLiteral(" ") + blank.repeated(8)
                   + QStringLiteral(" | ..~.|\n");
    }
    void hexDumpRows()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        QCOMPARE(hexDump(bytes), expected);
    }

    // Offsets in lower case, bytes in upper case; every row 78 characters and a line feed.
    void hexDumpOffsetsAndWidth()
    {
        QByteArray bytes;
        // 176 bytes are 11 full rows, enough to reach offset 160, which is a0, the first one with
        // a letter in it. The byte values A0 to AF have letters too, so both cases show in one
        // row.
        for (int i = 0; i < 176; ++i)
            bytes.append(char(0xA0 + i % 16));
        const QStringList rows = hexDump(bytes).split(QLatin1Char('\n'));
        // Eleven rows and the empty string after the final line feed.
        QCOMPARE(rows.size(), 12);
        QVERIFY(rows.last().isEmpty());
        QVERIFY(rows.at(10).startsWith(QStringLiteral("000000a0  A0 A1 A2")));
        for (int i = 0; i < 11; ++i)
            QCOMPARE(rows.at(i).size(), 78);
    }

    // Seeded bytes of many lengths against hexdump -C, the independent oracle.
    void hexDumpMatchesHexdump()
    {
        FixtureFolder folder;
        // A fixed seed, so every run compares the same bytes.
        QRandomGenerator random(2105);
        // The lengths lie on and around the row borders: a part row, a full row, one byte into the
        // next, and at 4097 an offset with a fourth digit. They start at 1 because an empty input
        // gives a notice instead of rows.
        for (const int size : {1, 15, 16, 31, 33, 255, 256, 4097}) {
            // The array starts uninitialised, which is fine only because the loop below writes
            // every byte.
            QByteArray bytes(size, Qt::Uninitialized);
            for (char& b : bytes)
                b = char(random.bounded(256));
            const QString path = folder.put(QStringLiteral("r%1.bin").arg(size), bytes);
            QCOMPARE(hexDump(bytes), hexdumpOracle(path));
        }
    }

    void readHexSideStates()
    {
        FixtureFolder folder;
        const QString small = folder.put(QStringLiteral("small.bin"), "abc");
        const QString empty = folder.put(QStringLiteral("empty.bin"), QByteArray());
        // One byte over the limit, and that byte differs from the rest, so the comparison with
        // big.left() would show it if it were read.
        QByteArray big(int(kHexInputLimit) + 1, 'x');
        big[int(kHexInputLimit)] = 'y';
        const QString large = folder.put(QStringLiteral("large.bin"), big);
        // Exactly at the limit: everything is read and cut stays false. Together with large this
        // fixes the border to the byte.
        const QString exact = folder.put(QStringLiteral("exact.bin"), big.left(int(kHexInputLimit)));
        folder.put(QStringLiteral("sub/inner.txt"), "x");
        const QString fifo = folder.path(QStringLiteral("fifo"));
        // Opening a FIFO for reading normally waits for a writer, and there is none here. A reader
        // that opened it would hang the test instead of failing it.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

        HexSideRead r = readHexSide(small);
        QVERIFY(r.opened);
        QVERIFY(!r.cut);
        QCOMPARE(r.bytes, QByteArray("abc"));
        r = readHexSide(empty);
        QVERIFY(r.opened);
        // An empty file was opened and says it is empty. hexSideText tells it from an unopenable
        // one by opened, since bytes is empty in both.
        QCOMPARE(hexSideText(r, empty), QStringLiteral("（空文件）"));
        r = readHexSide(large);
        QVERIFY(r.opened);
        QVERIFY(r.cut);
        QCOMPARE(r.bytes.size(), int(kHexInputLimit));
        QCOMPARE(r.bytes, big.left(int(kHexInputLimit)));
        r = readHexSide(exact);
        QVERIFY(!r.cut);
        QCOMPARE(r.bytes.size(), int(kHexInputLimit));
        // readHexBytes stops at the same limit but returns bytes alone, without saying that
        // something was cut.
        QCOMPARE(readHexBytes(large).size(), int(kHexInputLimit));

        // What cannot be opened says so, and never reads as an empty file.
        for (const QString& path : {folder.path(QStringLiteral("missing.bin")), folder.path(QStringLiteral("sub")), fifo}) {
            r = readHexSide(path);
            QVERIFY(!r.opened);
            QVERIFY(r.bytes.isEmpty());
            // The message names the full path, so the user can tell which side failed and where it
            // was looked for.
            QCOMPARE(hexSideText(r, path), QStringLiteral("（无法打开: %1）").arg(path));
        }
    }

    // The text page reads only regular files; the rest read as unopenable without blocking.
    void readTextSideStates_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("state");
        QTest::newRow("file") << "file" << int(TextSideRead::State::Loaded);
        // A missing file has its own state and is not counted as unreadable, so the page can treat
        // the two differently.
        QTest::newRow("missing") << "missing" << int(TextSideRead::State::Missing);
        QTest::newRow("folder") << "folder" << int(TextSideRead::State::Unreadable);
        QTest::newRow("fifo") << "fifo" << int(TextSideRead::State::Unreadable);
        // The check has to look at the link's target: the link itself is neither a folder nor a
        // FIFO.
        QTest::newRow("link to a fifo") << "link" << int(TextSideRead::State::Unreadable);
    }
    void readTextSideStates()
    {
        QFETCH(QString, kind);
        QFETCH(int, state);
        FixtureFolder folder;
        // All kinds use the same path and differ only in what is put there. For "missing" none of
        // the branches below applies, so the path stays free.
        const QString path = folder.path(QStringLiteral("side.txt"));
        if (kind == QLatin1String("file"))
            folder.put(QStringLiteral("side.txt"), "one\ntwo\n");
        else if (kind == QLatin1String("folder"))
            folder.put(QStringLiteral("side.txt/inner.txt"), "x");
        else if (kind == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (kind == QLatin1String("link")) {
            const QString fifo = folder.path(QStringLiteral("fifo"));
            QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
            QVERIFY(QFile::link(fifo, path));
        }
        const TextSideRead read = readTextSide(path, QString());
        QCOMPARE(int(read.state), state);
        // Only a loaded file carries text; in the other states it stays empty, so state must be
        // asked before the text is shown.
        QCOMPARE(read.text, kind == QLatin1String("file") ? QStringLiteral("one\ntwo\n") : QString());
    }

    void hexCapNotes()
    {
        // With nothing cut the note is empty, so it can be appended without a test.
        QCOMPARE(hexCapNote(false, false), QString());
        QVERIFY(hexCapNote(true, false).contains(QStringLiteral("左侧")));
        QVERIFY(hexCapNote(false, true).contains(QStringLiteral("右侧")));
        QVERIFY(hexCapNote(true, true).contains(QStringLiteral("两侧")));
        for (const QString& note : {hexCapNote(true, false), hexCapNote(false, true), hexCapNote(true, true)}) {
            // The note brings its own separator, so callers add it straight after the status text.
            QVERIFY(note.startsWith(QStringLiteral("  |  ")));
            // The size is spelled out here and not worked out from kHexInputLimit, so a new limit
            // means a new text in both places.
            QVERIFY(note.contains(QStringLiteral("4 MiB")));
        }
    }

    void documentTextOrExplanation()
    {
        FixtureFolder folder;
        const QString good = folder.put(QStringLiteral("a.docx"), docx("<w:p><w:r><w:t>Hello</w:t></w:r></w:p>"));
        QCOMPARE(documentText(good), QStringLiteral("Hello"));

        // A document holding only spaces counts as having no text and gets the explanation.
        const QString blank = folder.put(QStringLiteral("blank.docx"), docx("<w:p><w:r><w:t>  </w:t></w:r></w:p>"));
        // The hint begins with two line feeds of its own, which set it apart from whatever stands
        // before it.
        const QString hint = QCoreApplication::translate(kCtx, "\n\n提示：扫描版 PDF 需要 OCR；旧版 .doc 请另存为 .docx。");
        QString text = documentText(blank);
        // Only the file name follows the heading, not the folder it is in.
        QVERIFY2(text.startsWith(QStringLiteral("（无法从文档提取文本）\nblank.docx")), qPrintable(text));
        QVERIFY(text.endsWith(hint));

        // The extraction's error stands between the file name and the hint.
        const QString broken = folder.put(QStringLiteral("broken.docx"), "not a zip");
        QString error;
        // The expected error is fetched from the extraction itself, so its wording can change
        // without touching this test; what is checked is its place between name and hint.
        extractDocumentText(broken, &error);
        QVERIFY(!error.isEmpty());
        QCOMPARE(documentText(broken), QStringLiteral("（无法从文档提取文本）\nbroken.docx\n\n") + error + hint);
    }

    void officeOffer_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<bool>("registered");
        QTest::addColumn<bool>("offered");
        QTest::newRow("two docx, Word there") << "a.docx" << "b.docx" << true << true;
        // The suffix is compared without regard to case, and different Word suffixes may be
        // paired.
        QTest::newRow("docm and doc") << "a.docm" << "b.DOC" << true << true;
        // Both files have to be Word documents; one is not enough, even with the program
        // registered.
        QTest::newRow("docx and pdf") << "a.docx" << "b.pdf" << true << false;
        QTest::newRow("odt pair") << "a.odt" << "b.odt" << true << false;
        QTest::newRow("no office") << "a.docx" << "b.docx" << false << false;
        // An empty path means there is no file on that side, so there is nothing to compare.
        QTest::newRow("right missing") << "a.docx" << "" << true << false;
    }
    void officeOffer()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(bool, registered);
        QFETCH(bool, offered);
        UnstartableOffice automation;
        // One registered program id is enough for the offer. Left empty, the list gives the "no
        // office" row.
        if (registered)
            automation.registered << QStringLiteral("KWPS.Application");
        QCOMPARE(officeCompareOffered(left, right, automation), offered);
    }

    void formatForPair_data()
    {
        // A plain 0 in the last column is a row for which no structured format is expected.
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("leftText");
        QTest::addColumn<QString>("rightText");
        QTest::addColumn<bool>("withTexts");
        QTest::addColumn<int>("format");
        const QString obj = QStringLiteral("{\"a\": 1}");
        const QString yaml = QStringLiteral("a: 1\nb: [x]\n");
        QTest::newRow("json json") << "a.json" << "b.json" << obj << obj << true << int(StructuredFormat::Json);
        // Two known but different suffixes settle it as no format; the content is not asked to
        // decide.
        QTest::newRow("json xml: suffixes disagree") << "a.json" << "b.xml" << obj << "<a/>" << true << 0;
        // One known suffix is enough when the other says nothing, and the right text is not held
        // against it although "plain" is no JSON.
        QTest::newRow("json and txt: the known one") << "a.json" << "b.txt" << obj << "plain" << true
                                                    << int(StructuredFormat::Json);
        // With no known suffix the first character that is not blank decides, "{" or "[" for JSON.
        QTest::newRow("txt txt with braces: JSON by content")
            << "a.txt" << "b.txt" << "  {\"x\":1}" << "[1]" << true << int(StructuredFormat::Json);
        QTest::newRow("txt txt with tags: XML by content") << "a.txt" << "b.txt" << "<a/>" << "\n  \n\t<b/>" << true
                                                          << int(StructuredFormat::Xml);
        // The content check needs the same answer from both sides.
        QTest::newRow("txt txt with JSON and XML") << "a.txt" << "b.txt" << obj << "<a/>" << true << 0;
        // YAML has no telling first character, so it is recognised by suffix only, as the next row
        // shows.
        QTest::newRow("txt txt holding YAML") << "a.txt" << "b.txt" << yaml << yaml << true << 0;
        QTest::newRow("yml yaml by suffix") << "a.yml" << "b.yaml" << yaml << yaml << true
                                            << int(StructuredFormat::Yaml);
        QTest::newRow("no texts: no content check") << "a.txt" << "b.txt" << obj << obj << false << 0;
        // An empty path ends the matter before suffix or content count, though both would say JSON
        // here.
        QTest::newRow("right path empty") << "a.json" << "" << obj << obj << true << 0;
    }
    void formatForPair()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(QString, leftText);
        QFETCH(QString, rightText);
        QFETCH(bool, withTexts);
        QFETCH(int, format);
        const QStringList leftLines = leftText.split('\n');
        const QStringList rightLines = rightText.split('\n');
        // Null pointers mean the texts are not at hand, and then only the suffixes are used.
        QCOMPARE(int(structuredFormatForPair(left, right, withTexts ? &leftLines : nullptr,
                                             withTexts ? &rightLines : nullptr)),
                 format);
        // Reading up to the first line that is not blank tells what the whole text would.
        if (withTexts) {
            // The two overloads must agree. For "\n  \n\t<b/>" the list form has to pass over ""
            // and two spaces before it meets the tag on the third line.
            QCOMPARE(detectStructuredFormat(leftLines), detectStructuredFormat(leftText));
            QCOMPARE(detectStructuredFormat(rightLines), detectStructuredFormat(rightText));
        }
    }

    void structureEqualCheck()
    {
        const QString a = QStringLiteral("{\"b\": 1, \"a\": [1, 2]}");
        const QString b = QStringLiteral("{\n  \"a\": [1,2],\n    \"b\":1\n}\n");
        // Key order, spacing and line ends do not count, but the order inside an array does, as
        // the next check shows.
        QVERIFY(structuresEqual(StructuredFormat::Json, a, b));
        QVERIFY(!structuresEqual(StructuredFormat::Json, a, QStringLiteral("{\"a\": [2, 1], \"b\": 1}")));
        // A text that does not parse is never equal to anything, so a broken file cannot be
        // reported as the same structure.
        QVERIFY(!structuresEqual(StructuredFormat::Json, a, QStringLiteral("{\"a\": ")));
        // Without a format there is no structure to compare, so even identical texts give false.
        QVERIFY(!structuresEqual(StructuredFormat::None, a, a));
        // Above the limit of both texts together the check is skipped.
        const QString padded = QStringLiteral("{\"k\": \"") + QString(kStructureCheckLimit / 2, QLatin1Char('x'))
            + QStringLiteral("\"}");
        // The wrapping adds 9 characters, 7 before and 2 after the filler. Two such texts are 18
        // characters over the limit, so identical input still gives false.
        QVERIFY(!structuresEqual(StructuredFormat::Json, padded, padded));
        // Taking those 9 off again makes each text half the limit, so both together just fit: the
        // limit itself is still checked.
        const QString fits = QStringLiteral("{\"k\": \"") + QString(kStructureCheckLimit / 2 - 9, QLatin1Char('x'))
            + QStringLiteral("\"}");
        QVERIFY(structuresEqual(StructuredFormat::Json, fits, fits));
    }

    void checkBoxTexts()
    {
        QCOMPARE(structuredCheckText(StructuredFormat::Xml), QStringLiteral("结构化比较（XML）"));
        // Only the start of the tool tip is fixed, so the explanation after the colon can be
        // reworded freely.
        QVERIFY(structuredCheckToolTip(StructuredFormat::Yaml).startsWith(QStringLiteral("按结构比较 YAML：")));
    }

    void structuredViewStart()
    {
        const QString good = QStringLiteral("{\"b\":1,\"a\":2}");
        StructuredViewStart start = startStructuredView(StructuredFormat::Json, good, QStringLiteral("{\"a\":2}"));
        QVERIFY(start.ok);
        // Expected texts come from the normaliser, so this checks the hand-over to the view and
        // not the layout normalizeJson chooses.
        QCOMPARE(start.left, normalizeJson(good).text);
        QCOMPARE(start.right, normalizeJson(QStringLiteral("{\"a\":2}")).text);

        // The failing side's error; the left one when both fail.
        const QString badRight = QStringLiteral("{\"a\": }");
        const QString badLeft = QStringLiteral("[1,");
        start = startStructuredView(StructuredFormat::Json, good, badRight);
        QVERIFY(!start.ok);
        QCOMPARE(start.error, QStringLiteral("JSON 解析失败，无法进行结构化比较：\n\n") + normalizeJson(badRight).error);
        // Both sides fail with different errors, so the message shows which one was picked.
        start = startStructuredView(StructuredFormat::Json, badLeft, badRight);
        QCOMPARE(start.error, QStringLiteral("JSON 解析失败，无法进行结构化比较：\n\n") + normalizeJson(badLeft).error);

        // A YAML side outside the block subset still compares, with the normaliser's note.
        const StructuredNormalizeResult fallback = normalizeYaml(QStringLiteral("a: &x 1\nb: *x\n"));
        // Checked only if the normaliser does fall back to lines for this anchor and alias. The
        // view then still starts, and the note is passed on to tell the user.
        if (fallback.lineFallback) {
            start = startStructuredView(StructuredFormat::Yaml, QStringLiteral("a: 1\n"),
                                        QStringLiteral("a: &x 1\nb: *x\n"));
            QVERIFY(start.ok);
            QCOMPARE(start.note, fallback.note);
        }
    }

    void formattingSides()
    {
        // Taken from the normaliser, so the test follows whatever layout it considers canonical.
        const QString canonical = normalizeJson(QStringLiteral("{\"a\":1}")).text;
        // Already canonical: nothing changes.
        StructuredFormatting f = formatStructuredTexts(StructuredFormat::Json, canonical, QStringLiteral("{\"b\":2}"),
                                                       true, false);
        QVERIFY(!f.leftChanged);
        // The two flags choose the sides to format. The right one was not asked for, so it keeps
        // its text although "{\"b\":2}" could be parsed.
        QVERIFY(!f.rightChanged);
        QCOMPARE(f.right, QStringLiteral("{\"b\":2}"));
        QVERIFY(f.messages.isEmpty());
        // A final line end stays, so a canonical file that ends with one is left as it is.
        f = formatStructuredTexts(StructuredFormat::Json, canonical + QLatin1Char('\n'), QString(), true, false);
        QVERIFY(!f.leftChanged);
        f = formatStructuredTexts(StructuredFormat::Json, QStringLiteral("{ \"a\" : 1 }\n"), QString(), true, false);
        QVERIFY(f.leftChanged);
        // The line feed at the end is taken over from the input: the layout changes, but how the
        // file ends does not.
        QCOMPARE(f.left, canonical + QLatin1Char('\n'));
        // A failing side keeps its text and reports; the other is still written.
        f = formatStructuredTexts(StructuredFormat::Json, QStringLiteral("{\"z\":1,\"a\":2}"), QStringLiteral("{oops"),
                                  true, true);
        // Each side is handled on its own, so the left is formatted even though the right cannot
        // be parsed.
        QVERIFY(f.leftChanged);
        QVERIFY(!f.rightChanged);
        QCOMPARE(f.right, QStringLiteral("{oops"));
        // The message names the side before the parser's error, since both sides can report at
        // once.
        QCOMPARE(f.messages, QStringList{QStringLiteral("右侧：") + normalizeJson(QStringLiteral("{oops")).error});
    }

    void structuredStatusLine()
    {
        // The numbers are change blocks, left lines and right lines. An empty note adds no
        // separator, while the next check shows one added with it.
        QCOMPARE(structuredStatus(StructuredFormat::Json, 2, 10, 12, QString()),
                 QStringLiteral("结构化比较（JSON，只读）：差异块 2  |  左 10 行 / 右 12 行"));
        QCOMPARE(structuredStatus(StructuredFormat::Yaml, 0, 1, 1, QStringLiteral("note")),
                 QStringLiteral("结构化比较（YAML，只读）：差异块 0  |  左 1 行 / 右 1 行  |  note"));
    }
};

VX_GUI_TEST_MAIN(TestTextModeHelpers)
#include "tst_textmodehelpers.moc"
