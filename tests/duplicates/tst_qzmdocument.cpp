/*
 * Tests how .qzm text is parsed into segments and figure image paths, how segments become search
 * items and exclusion texts, and how figure references and .qzm paths are recognised. Slots that
 * come in pairs are table-driven: the _data slot fills named columns, and its partner runs once
 * per row and fetches them. Parsed segments are flattened to strings, so a row can state its whole
 * expected result. The slots share one temporary folder, which initTestCase must fill before
 * figure paths can resolve; the document text goes to the parser directly.
 */
#include "duplicates/qzmdocument.h"
#include "duplicates/qzmfigures.h"
#include "fixturedir.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace vexalo::dupdetect;

namespace {

// Segments as "kind|line|text", for readable comparisons.
QStringList described(const QVector<QzmSegment>& segments)
{
    QStringList out;
    // The text is inserted last, so a "%1" inside it cannot be taken for a placeholder by a later
    // arg().
    for (const QzmSegment& s : segments)
        out << QStringLiteral("%1|%2|%3").arg(s.kind).arg(s.line).arg(s.text);
    return out;
}

} // namespace

class TestQzmDocument : public QObject {
    Q_OBJECT

    FixtureDir m_dir;

    // No slot creates this document. Its path matters because figure references are resolved
    // against the folder it names.
    QString docPath() const { return m_dir.filePath(QStringLiteral("doc.qzm")); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The set makes each lookup distinct: 图2 exists as png and jpg in one folder, 图3 only as
        // jpg, 图4 only beside the document and 图5 only in sub. The content is a single "x", so
        // resolving has to work from names, not from image data.
        for (const char* name : {"images/图1.png", "images/图2.jpg", "images/图2.png", "pics/图3.jpg", "my pic.png",
                                 "a.png", "b.png", "images/a.png", "图4.gif", "sub/图5.bmp"})
            m_dir.write(QString::fromUtf8(name), "x");
    }

    void segments_data()
    {
        // Lines count from 0. In these rows kind 0 is body text, 1 the name in a heading and 2
        // what follows the TAB of a heading.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("one-line comment hides itself") << "/* a */\n正文" << QStringList{"0|1|正文"};
        QTest::newRow("open comment runs to the line with */")
            << "/* 开始\n隐藏\n结束 */ 尾\n正文" << QStringList{"0|3|正文"};
        QTest::newRow("unterminated comment") << "/* 开始\n隐藏" << QStringList{};
        QTest::newRow("*/ outside a comment is text") << "甲 */ 乙" << QStringList{"0|0|甲 */ 乙"};
        QTest::newRow("block closed by @END") << "@table\n隐藏\n@END\n正文" << QStringList{"0|3|正文"};
        QTest::newRow("unterminated block") << "@table\n隐藏\n也隐藏" << QStringList{};
        QTest::newRow("block tags are prefixes") << "@tables\n隐藏\n@end\n正文" << QStringList{"0|3|正文"};
        QTest::newRow("block tags in any case") << "@StartUml\n隐藏\n@endUML\n正文" << QStringList{"0|3|正文"};
        // The whole line goes with the tag, so the 正文 behind @foo gives no segment.
        QTest::newRow("other @ lines") << "@duplicationAware x.txt\n@end\n@foo 正文" << QStringList{};
        QTest::newRow("sentences, untrimmed")
            << QStringLiteral("  正文一。正文二。") << QStringList{"0|0|  正文一", "0|0|正文二"};
        QTest::newRow("blank pieces dropped") << QStringLiteral("。 。甲") << QStringList{"0|0|甲"};
        QTest::newRow("TAB is no sentence separator") << "甲\t乙" << QStringList{"0|0|甲\t乙"};
        // The marker and the blanks around it go first; the TAB then splits what is left into a
        // kind 1 and a kind 2 segment of the same line.
        QTest::newRow("heading with $module and a TAB")
            << "## $module 名称\t说明" << QStringList{"1|0|名称", "2|0|说明"};
        // Taking out the shorter marker first would leave "//" at the front of the name. The
        // second $module stays, so one marker is removed, not every occurrence.
        QTest::newRow("//$module removed before $module")
            << "# //$module 甲 $module\t乙" << QStringList{"1|0|甲 $module", "2|0|乙"};
        QTest::newRow("$test removed") << "# $test 用例" << QStringList{"1|0|用例"};
        // The marker drops the heading as a whole, 标题 included. The next row shows that beside
        // $module such a marker is ordinary text.
        QTest::newRow("edit marker empties the heading") << "# 标题 $stdEnableNameEdit" << QStringList{};
        QTest::newRow("edit marker beside $module stays") << "# $module 甲 $stdDisableContentEdit"
                                                          << QStringList{"1|0|甲 $stdDisableContentEdit"};
        QTest::newRow("plain heading") << "### 标题" << QStringList{"1|0|标题"};
        QTest::newRow("only hashes") << "###" << QStringList{};
        QTest::newRow("directives") << "#include x\n#>\n#IMPORT y\n#Level 3\n#|\n#=" << QStringList{};
        QTest::newRow("comment lines and blank lines") << "// 注释\n   \n\t" << QStringList{};
        QTest::newRow("line numbers count every line")
            << "\n// c\n/* x */\n@foo\n#level 2\n正文" << QStringList{"0|5|正文"};
        QTest::newRow("CR LF") << "正文\r\n二\r\n" << QStringList{"0|0|正文", "0|1|二"};
        QTest::newRow("figure lines yield no text") << "@figure 图1 images/.png" << QStringList{};
    }
    void segments()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QCOMPARE(described(parseQzmDocument(docPath(), text).segments), expected);
    }

    // Figure lines resolved in a temporary tree beside the document; "!" marks a path that does
    // not exist but is listed all the same.
    void figures_data()
    {
        // In "backslashes", true marks a row whose path works only where '\' separates folders.
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("backslashes");
        // The reference has an extension but no file name, so the figure's name is put in: 图1 and
        // images/.png give images/图1.png.
        QTest::newRow("images/.png with a name") << "@figure 图1 images/.png" << QStringList{"images/图1.png"} << false;
        QTest::newRow("png before jpg") << "@figure 图2 images/.png" << QStringList{"images/图2.png"} << false;
        // images holds both 图2.png and 图2.jpg. The reference names no extension, and png wins.
        QTest::newRow("folder reference") << "@figure 图2 images" << QStringList{"images/图2.png"} << false;
        QTest::newRow("folder reference, jpg") << "@fig 图3 pics" << QStringList{"pics/图3.jpg"} << false;
        QTest::newRow("quoted path with a space") << "@figure \"my pic.png\"" << QStringList{"my pic.png"} << false;
        // What stands before the first space is not read as a reference, so a.png is missing from
        // the result although the file exists.
        QTest::newRow("reference after the first space") << "@fig a.png; b.png" << QStringList{"b.png"} << false;
        QTest::newRow("fullwidth semicolon") << "@fig a.png；b.png" << QStringList{"b.png"} << false;
        QTest::newRow("several references")
            << "@figure 图1 images/.png images/a.png" << QStringList{"images/图1.png", "images/a.png"} << false;
        QTest::newRow("/images/a.png beside the document") << "@figure /images/a.png" << QStringList{"images/a.png"}
                                                            << false;
        // When the reference itself leads nowhere, the figure's name is looked up in the
        // document's folder, and the extension may differ: x.png ends at 图4.gif.
        QTest::newRow("name in the document's folder") << "@figure 图4 nowhere/x.png" << QStringList{"图4.gif"} << false;
        QTest::newRow("name in the reference's folder") << "@figure 图5 sub/x.png" << QStringList{"sub/图5.bmp"}
                                                        << false;
        // A reference that cannot be resolved is kept as a path below the document's folder
        // instead of being dropped.
        QTest::newRow("unresolved reference") << "@figure 图9 nothere/x.png" << QStringList{"!nothere/x.png"} << false;
        QTest::newRow("missing single file") << "@fig x.png" << QStringList{"!x.png"} << false;
        QTest::newRow("any case") << "@FIG a.png" << QStringList{"a.png"} << false;
        QTest::newRow("no argument") << "@figure   " << QStringList{} << false;
        QTest::newRow("backslash before the dot") << "@figure 图1 images\\.png" << QStringList{"images/图1.png"} << true;
    }
    void figures()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, expected);
        QFETCH(bool, backslashes);
#if !defined(Q_OS_WIN)
        // Elsewhere '\' is an ordinary character in file names, so the row could not find its
        // file.
        if (backslashes)
            QSKIP("needs '\\' as a path separator");
#endif
        QStringList wanted;
        // Taken by value because the "!" mark is cut off below.
        for (QString e : expected) {
            const bool missing = e.startsWith(QLatin1Char('!'));
            if (missing)
                e.remove(0, 1);
            const QString path = QDir::cleanPath(m_dir.filePath(e));
            // Checks the row against the disk first, so a misspelt fixture name fails here and not
            // as a parser error.
            QCOMPARE(QFileInfo(path).isFile(), !missing);
            wanted << path;
        }
        // The body line in front shows that the figure line neither swallows text nor adds a
        // segment of its own.
        const QzmDocument document = parseQzmDocument(docPath(), QStringLiteral("正文\n") + line + QStringLiteral("\n"));
        QCOMPARE(document.figureImages, wanted);
        QCOMPARE(described(document.segments), QStringList{"0|0|正文"});
    }

    void resolveReference()
    {
        const QString folder = m_dir.path();
        // QString comparison treats null and empty as equal, so these checks ask for an empty
        // result of either sort.
        QCOMPARE(resolveQzmReference(folder, QStringLiteral("  ")), QString());
        QCOMPARE(resolveQzmReference(folder, QStringLiteral("images/../a.png")), QDir::cleanPath(m_dir.filePath("a.png")));
        QCOMPARE(resolveQzmReference(folder, QStringLiteral("images")), QString());  // a folder is no file
        QCOMPARE(resolveQzmReference(folder, QStringLiteral("\"")), QString());
        QCOMPARE(resolveQzmReference(folder, m_dir.filePath("b.png")), m_dir.filePath("b.png"));
        // With an empty name the folder's own path comes back, whereas resolveQzmReference gives
        // an empty string for the same folder.
        QCOMPARE(resolveFigureImage(folder, QStringLiteral("images"), QString()), m_dir.filePath("images"));
    }

    // Body sentences and second fields must be longer than textMinLen (untrimmed); names count
    // at any length.
    void textMinLength_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("textMinLen");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("exclusions");
        // Each character is one QChar, so size() is 16 here and 17 for the next string, one step
        // on either side of the strict comparison.
        const QString sixteen = QStringLiteral("一二三四五六七八九十甲乙丙丁戊己");
        const QString seventeen = sixteen + QStringLiteral("庚");
        QTest::newRow("16 at 16") << sixteen << 16 << QStringList{} << QStringList{};
        QTest::newRow("17 at 16") << seventeen << 16 << QStringList{"0|" + seventeen} << QStringList{seventeen};
        QTest::newRow("17 at 17") << seventeen << 17 << QStringList{} << QStringList{};
        // The leading space makes 17 characters, which is more than 16. The item is trimmed
        // afterwards, while the exclusion text keeps the space.
        QTest::newRow("untrimmed length counts")
            << " " + sixteen << 16 << QStringList{"0|" + sixteen} << QStringList{" " + sixteen};
        QTest::newRow("name of any length, second field filtered")
            << "# 名\t" + sixteen << 16 << QStringList{"0|名"} << QStringList{"名"};
        QTest::newRow("second field longer") << "# 名\t" + seventeen << 16 << QStringList{"0|名", "0|" + seventeen}
                                             << QStringList{"名", seventeen};
        // "  正文一" has 5 characters and 正文二 has 3, so both fall below 16.
        QTest::newRow("short sentences dropped, heading kept")
            << QStringLiteral("  正文一。正文二。\n# 标题") << 16 << QStringList{"1|标题"} << QStringList{"标题"};
        QTest::newRow("negative minimum") << QStringLiteral(" 甲 ") << -5 << QStringList{"0|甲"}
                                          << QStringList{" 甲 "};
    }
    void textMinLength()
    {
        QFETCH(QString, text);
        QFETCH(int, textMinLen);
        QFETCH(QStringList, items);
        QFETCH(QStringList, exclusions);
        const QzmDocument document = parseQzmDocument(docPath(), text);
        QStringList got;
        for (const DuplicateTextPair& item : qzmTextItems(document, textMinLen, QStringLiteral("rel/doc.qzm"))) {
            got << QStringLiteral("%1|%2").arg(item.lineA).arg(item.textA);
            QCOMPARE(item.fileA, QStringLiteral("rel/doc.qzm"));
            QCOMPARE(item.reservedA, -1);
            // An item is half a pair: the B side is still blank, with line -1 and similarity 0.
            QVERIFY(item.textB.isEmpty() && item.lineB == -1 && item.similarity == 0.0);
        }
        QCOMPARE(got, items);
        QCOMPARE(qzmExclusionTexts(document, textMinLen), exclusions);
    }

    void qzmPaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("qzm");
        // The part after the last dot of the file name decides, in any case, and has to end in
        // "qzm". A dot in a folder name does not count.
        QTest::newRow("a.qzm") << "a.qzm" << true;
        QTest::newRow("a.QZM") << "dir/a.QZM" << true;
        QTest::newRow("a.myqzm") << "a.myqzm" << true;
        QTest::newRow("notes.txt") << "notes.txt" << false;
        QTest::newRow("a.qzm.txt") << "a.qzm.txt" << false;
        QTest::newRow("no suffix") << "qzm" << false;
        QTest::newRow("folder named .qzm") << "d.qzm/notes" << false;
    }
    void qzmPaths()
    {
        QFETCH(QString, path);
        QFETCH(bool, qzm);
        QCOMPARE(isQzmPath(path), qzm);
    }
};

// Makes a main() with a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestQzmDocument)
#include "tst_qzmdocument.moc"
