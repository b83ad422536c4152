/*
 * Checks how delimited text and Excel workbooks become rows of strings, down to the exact error
 * messages. The text parser and the delimiter detection are called directly first, then through
 * whole files, where suffix, override and encoding also count. Sheet XML likewise goes to its
 * parser alone and then inside ZIP archives built in memory, which helps tell a parsing fault from
 * one in finding the sheet. The files written here share one temporary folder, and some names are
 * reused, so a case writes its file right before reading it. Several tests feed input beyond the
 * row, column and cell limits and check where reading stops.
 */
#include "core/documents/delimitedtable.h"
#include "core/documents/tablereader.h"
#include "core/documents/xlsxreader.h"

#include "tests/core/testfiles.h"
#include "tests/core/testzipwriter.h"
#include "tests/boundedrun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include <sys/stat.h>

using namespace vexalo;

namespace {

const QString kOfficeData = QStringLiteral(VEXALO_TEST_DATA_DIR "/office/");

// Gives a braced list the exact type TableRows, which the test table columns are declared with and
// QFETCH later asks for.
TableRows rowsOf(std::initializer_list<QStringList> rows)
{
    return TableRows(rows);
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    writeTestFile(path, bytes);
    return path;
}

// The codec name must be one Qt knows, because codecForName() returns null for others.
QByteArray encoded(const char* codec, const QString& text)
{
    return QTextCodec::codecForName(codec)->fromUnicode(text);
}

// Byte-order mark and code units, written out by hand.
QByteArray utf16WithBom(const QString& text, bool bigEndian)
{
    QByteArray out;
    // The mark goes through the same loop as the text, so it comes out as FF FE in little-endian
    // and FE FF in big-endian order.
    const QString all = QChar(0xFEFF) + text;
    // Each code unit is split into two bytes: U+010D becomes 01 0D in big-endian and 0D 01 in
    // little-endian order.
    for (const QChar c : all) {
        const char hi = char(c.unicode() >> 8);
        const char lo = char(c.unicode() & 0xFF);
        out.append(bigEndian ? hi : lo).append(bigEndian ? lo : hi);
    }
    return out;
}

QByteArray sheetXml(const QByteArray& sheetData)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
        + sheetData + "</sheetData></worksheet>";
}

// The r prefix has to be declared here because the sheet entries use r:id; without it the XML
// would not be well formed.
QByteArray workbookXml(const QByteArray& sheets)
{
    return "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
        + sheets + "</sheets></workbook>";
}

QByteArray relsXml(const QByteArray& relationships)
{
    return "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" + relationships
        + "</Relationships>";
}

// Each pair is a member's name and its contents. The other two fields of TestZipMember are left at
// their empty defaults.
QByteArray storedZip(const QVector<QPair<QByteArray, QByteArray>>& members)
{
    QVector<TestZipMember> list;
    for (const auto& m : members)
        list.append({m.first, m.second, {}, {}});
    return makeStoredZip(list).bytes;
}

} // namespace

class TestTableReader : public QObject {
    Q_OBJECT
private:
    // Lives as long as the test object, so files stay in place between tests, and the folder is
    // deleted at the end.
    QTemporaryDir m_dir;

private slots:
    // Qt Test runs this first and skips the other tests if it fails, so they can rely on the
    // folder.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void parseDelimited_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<TableRows>("rows");
        QTest::newRow("plain") << "a,b,c\n1,2,3" << "," << rowsOf({{"a", "b", "c"}, {"1", "2", "3"}});
        QTest::newRow("final LF adds no row") << "a,b\n1,2\n" << "," << rowsOf({{"a", "b"}, {"1", "2"}});
        // Inside quotes a delimiter and a line break are plain text, and a doubled quote stands
        // for one quote.
        QTest::newRow("quoted comma, quote, line break")
            << "\"x, \"\"y\"\"\nz\",2\n3,4" << "," << rowsOf({{"x, \"y\"\nz", "2"}, {"3", "4"}});
        // A quote in the middle of a cell also opens a quoted stretch: the comma between c and d
        // is kept, the quote marks vanish, and the cell reads abc,de.
        QTest::newRow("quotes inside a cell") << "ab\"c,d\"e,f" << "," << rowsOf({{"abc,de", "f"}});
        QTest::newRow("empty quoted cell") << "\"\",x" << "," << rowsOf({{"", "x"}});
        // The parser keeps a blank line as a row with one empty cell. Reading a whole file goes
        // further and trims such a row to no cells.
        QTest::newRow("blank line in the middle") << "a\n\nb" << "," << rowsOf({{"a"}, {""}, {"b"}});
        // Without a closing quote the rest of the text, line break and comma included, belongs to
        // that one cell.
        QTest::newRow("unterminated quote") << "\"abc\ndef,g" << "," << rowsOf({{"abc\ndef,g"}});
        QTest::newRow("trailing delimiter") << "a," << "," << rowsOf({{"a", ""}});
        // One delimiter means two cells, even if both are empty, while the line end adds no second
        // row.
        QTest::newRow("only a delimiter") << ",\n" << "," << rowsOf({{"", ""}});
        QTest::newRow("empty") << "" << "," << TableRows();
        QTest::newRow("spaces kept") << " a , b " << "," << rowsOf({{" a ", " b "}});
        QTest::newRow("tab keeps commas") << "a,b\tc\n1\t2,3" << "\t" << rowsOf({{"a,b", "c"}, {"1", "2,3"}});
        QTest::newRow("semicolon") << "a;\"b;c\";d" << ";" << rowsOf({{"a", "b;c", "d"}});
    }
    void parseDelimited()
    {
        QFETCH(QString, text);
        QFETCH(QString, delimiter);
        QFETCH(TableRows, rows);
        // The test method has the same name and hides the function, so the namespace must be
        // written out.
        QCOMPARE(vexalo::parseDelimited(text, delimiter.at(0)), rows);
    }

    void detectDelimiter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("delimiter");
        QTest::newRow("comma") << "a,b,c\n1,2,3" << ",";
        // Semicolons come twice on each of the four lines, commas 0, 1, 0 and 1 times, as in
        // decimal numbers.
        QTest::newRow("semicolons with an occasional comma") << "a;b;c\n1;2,5;3\n4;5;6\n7,5;8;9" << ";";
        QTest::newRow("tab") << "a\tb\n1\t2\n" << "\t";
        QTest::newRow("bar") << "a|b|c\n1|2|3" << "|";
        QTest::newRow("none") << "abc\ndef" << ",";
        // One comma and one semicolon each: on equal terms the comma is preferred.
        QTest::newRow("tie keeps the earlier") << "a,b;c" << ",";
        QTest::newRow("blank lines ignored") << "\n  \na;b\n\n1;2\n" << ";";
        // Commas come 3, 1 and 5 times, nine in all, yet the semicolon wins with exactly one on
        // each line.
        QTest::newRow("consistency beats frequency") << "a,b,c,d;e\n1,2;3\n4,5,6;7,8,9,0" << ";";
        // The first 30 lines hold only semicolons, the next 60 only commas. Counting the whole
        // text would favour the comma, so the expected semicolon shows that the later lines are
        // not looked at.
        QString late;
        for (int i = 0; i < 30; ++i)
            late += QLatin1String("a;b\n");
        for (int i = 0; i < 60; ++i)
            late += QLatin1String("a,b,c\n");
        QTest::newRow("only the first 30 lines") << late << ";";
    }
    void detectDelimiter()
    {
        QFETCH(QString, text);
        QFETCH(QString, delimiter);
        QCOMPARE(vexalo::detectDelimiter(text), delimiter.at(0));
    }

    void textFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("delimiterOverride");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<TableRows>("rows");
        QTest::newRow("csv") << "a.csv" << QByteArray("a,b,c\n1,2,3\n") << "" << "CSV" << ","
                             << rowsOf({{"a", "b", "c"}, {"1", "2", "3"}});
        // Cells holding only spaces count as empty. The third line shrinks from three cells to
        // one, the blank line between filled rows stays as an empty row to keep the rows below in
        // place, and the empty rows at the end go.
        QTest::newRow("trailing cells and blank lines dropped")
            << "t.csv" << QByteArray("a,b,,\n\n1,  ,\n,,\n  \n\n") << "" << "CSV" << ","
            << rowsOf({{"a", "b"}, {}, {"1"}});
        // The suffix settles the delimiter as a tab before any detection, so the commas stay
        // inside the cells.
        QTest::newRow("tab file ignores the text") << "t.tab" << QByteArray("a,b,c\n1,2,3") << "" << "TSV" << "\t"
                                                   << rowsOf({{"a,b,c"}, {"1,2,3"}});
        QTest::newRow("upper-case TSV") << "T.TSV" << QByteArray("a\tb") << "" << "TSV" << "\t" << rowsOf({{"a", "b"}});
        // Only the first character of the override counts, so ";x" means a semicolon. The format
        // name still follows the suffix.
        QTest::newRow("override beats tab file") << "t.tab" << QByteArray("a;b\tc") << ";x" << "TSV" << ";"
                                                 << rowsOf({{"a", "b\tc"}});
        QTest::newRow("override beats detection") << "o.csv" << QByteArray("a,b|c") << "|" << "CSV" << "|"
                                                  << rowsOf({{"a,b", "c"}});
        // The old binary suffix does not lead to the workbook reader: the contents are taken as
        // text with a detected delimiter.
        QTest::newRow("xls read as text") << "old.xls" << QByteArray("x;y\n1;2") << "" << "CSV" << ";"
                                          << rowsOf({{"x", "y"}, {"1", "2"}});
        QTest::newRow("no suffix") << "table" << QByteArray("x|y") << "" << "CSV" << "|" << rowsOf({{"x", "y"}});
        // An empty text file is a valid table without rows, unlike an empty workbook, which is an
        // error.
        QTest::newRow("empty file") << "empty.csv" << QByteArray() << "" << "CSV" << "," << TableRows();
        // The mark must not end up in the first cell, and the CR of each line end must not end up
        // in the last one.
        QTest::newRow("utf-8 bom and crlf") << "bom.csv" << QByteArray("\xEF\xBB\xBFname,n\r\nx,1\r\n") << "" << "CSV"
                                            << "," << rowsOf({{"name", "n"}, {"x", "1"}});
        QTest::newRow("lone cr line ends") << "mac.csv" << QByteArray("a,b\r1,2\r") << "" << "CSV" << ","
                                           << rowsOf({{"a", "b"}, {"1", "2"}});
        const QString chinese = QStringLiteral("名字,值\n甲,\"乙,丙\"\n");
        const TableRows chineseRows = rowsOf({{"名字", "值"}, {"甲", "乙,丙"}});
        // These bytes carry no mark, so the encoding has to be found from the contents. The same
        // text in UTF-8 must give the same rows.
        QTest::newRow("gb18030") << "gb.csv" << encoded("GB18030", chinese) << "" << "CSV" << "," << chineseRows;
        QTest::newRow("utf-8") << "u8.csv" << chinese.toUtf8() << "" << "CSV" << "," << chineseRows;
        // The last character's bytes begin a UTF-8 sequence that never ends: not UTF-8 either.
        QTest::newRow("gb18030 ending like a utf-8 lead") << "gbtail.csv" << encoded("GB18030", QStringLiteral("x,浣"))
                                                          << "" << "CSV" << "," << rowsOf({{"x", "浣"}});
        // "č" is U+010D: its UTF-16 code unit holds a CR byte, which must survive as text.
        const QString unicode = QStringLiteral("čas\t名\r\n1\t2\r\n");
        const TableRows unicodeRows = rowsOf({{"čas", "名"}, {"1", "2"}});
        QTest::newRow("utf-16le bom") << "le.tsv" << utf16WithBom(unicode, false) << ""
                                      << "TSV" << "\t" << unicodeRows;
        // Here the tab comes from detection, not from the suffix, so the format is still called
        // CSV.
        QTest::newRow("utf-16be bom") << "be.txt" << utf16WithBom(unicode, true) << ""
                                      << "CSV" << "\t" << unicodeRows;
    }
    void textFiles()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, delimiterOverride);
        QFETCH(QString, format);
        QFETCH(QString, delimiter);
        QFETCH(TableRows, rows);
        // Sheet 3 is asked for although text has no sheets. The index reported below must still be
        // 0 and the list of names empty.
        const TableData data = readTableFile(writeFile(m_dir, name, bytes), 3, delimiterOverride);
        QVERIFY(data.ok);
        QVERIFY(data.error.isEmpty());
        QCOMPARE(data.formatName, format);
        QCOMPARE(data.delimiter, delimiter.at(0));
        QCOMPARE(data.sheetIndex, 0);
        QVERIFY(data.sheetNames.isEmpty());
        QCOMPARE(data.rows, rows);
    }

    // A missing file, and one that exists but cannot be opened as a file, fail with the message.
    void unopenableFilesFail_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("missing csv") << m_dir.filePath(QStringLiteral("missing.csv"));
        QTest::newRow("folder named csv") << m_dir.filePath(QStringLiteral("folder.csv"));
        QTest::newRow("missing xlsx") << m_dir.filePath(QStringLiteral("missing.xlsx"));
        QTest::newRow("folder named xlsx") << m_dir.filePath(QStringLiteral("folder.xlsx"));
        QTest::newRow("fifo named csv") << m_dir.filePath(QStringLiteral("fifo.csv"));
        QTest::newRow("fifo named xlsx") << m_dir.filePath(QStringLiteral("fifo.xlsx"));
    }
    void unopenableFilesFail()
    {
        QFETCH(QString, path);
        // mkpath() also succeeds if the folder is already there, so repeating it for each data row
        // does no harm.
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("folder.csv")));
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("folder.xlsx")));
        // A fifo without a writer is refused, not waited on.
        if (path.contains(QLatin1String("fifo")) && !QFileInfo::exists(path))
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        const TableData data = readTableFile(path, 0, QString());
        QVERIFY(!data.ok);
        // The message quotes the path exactly as it was passed in.
        QCOMPARE(data.error, QStringLiteral("无法打开文件：%1").arg(path));
        QVERIFY(data.rows.isEmpty());
    }

    void isTableFile_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("table");
        // Letter case does not matter, and a dot in a folder name does not confuse the suffix.
        for (const char* yes : {"a.csv", "a.TSV", "dir.x/a.tab", "b.xlsx", "b.XlsM"})
            QTest::newRow(yes) << QString::fromLatin1(yes) << true;
        // Only the last suffix counts, so a.csv.bak is refused, and so is a bare "csv" without a
        // dot. An .xls file is not listed as a table either, though readTableFile() reads one as
        // text if asked.
        for (const char* no : {"a.xls", "a.txt", "csv", "a.csv.bak", "a.docx"})
            QTest::newRow(no) << QString::fromLatin1(no) << false;
    }
    void isTableFile()
    {
        QFETCH(QString, path);
        QFETCH(bool, table);
        QCOMPARE(vexalo::isTableFile(path), table);
    }

    void fileFilter()
    {
        // Two semicolons separate the entries, as Qt file dialogs expect. The first one joins the
        // patterns of the next two.
        QCOMPARE(tableFileFilter(),
                 QStringLiteral("表格文件 (*.csv *.tsv *.tab *.xlsx *.xlsm);;CSV / TSV (*.csv *.tsv *.tab);;"
                                "Excel 工作簿 (*.xlsx *.xlsm);;所有文件 (*)"));
    }

    // A workbook written by LibreOffice reads as LibreOffice exports its sheets as CSV.
    void libreOfficeWorkbookMatchesItsCsv_data()
    {
        QTest::addColumn<int>("sheet");
        QTest::addColumn<QString>("csv");
        QTest::newRow("Data") << 0 << "book-Data.expected.csv";
        QTest::newRow("Second") << 1 << "book-Second.expected.csv";
    }
    void libreOfficeWorkbookMatchesItsCsv()
    {
        QFETCH(int, sheet);
        QFETCH(QString, csv);
        const TableData book = readTableFile(kOfficeData + QLatin1String("book.xlsx"), sheet, QString());
        QVERIFY2(book.ok, qPrintable(book.error));
        QCOMPARE(book.formatName, QStringLiteral("Excel"));
        // Workbooks have no delimiter, which is reported as a null character.
        QVERIFY(book.delimiter.isNull());
        QCOMPARE(book.sheetNames, QStringList({"Data", "Second"}));
        QCOMPARE(book.sheetIndex, sheet);
        // The comma is forced so that detection cannot split the expected side differently.
        const TableData expected = readTableFile(kOfficeData + csv, 0, QStringLiteral(","));
        QVERIFY(expected.ok);
        // Two empty tables would compare equal, so the expected one must hold something first.
        QVERIFY(!expected.rows.isEmpty());
        QCOMPARE(book.rows, expected.rows);
    }
    void libreOfficeWorkbookCells()
    {
        const TableData book = readTableFile(kOfficeData + QLatin1String("book.xlsx"), 0, QString());
        QCOMPARE(book.rows.size(), 7);
        QCOMPARE(book.rows.at(1), QStringList({"Alpha", "1", "0.1", "TRUE", "comma, inside"}));
        QCOMPARE(book.rows.at(2).at(4), QStringLiteral("quote \" inside"));
        // A blank row between filled ones keeps its place, so row numbers still match the sheet.
        QCOMPARE(book.rows.at(3), QStringList());
        QCOMPARE(book.rows.at(4).at(4), QStringLiteral("two\nlines"));
        QCOMPARE(book.rows.at(5), QStringList({"中文", "-4", "23", "", "Bold and plain"}));
        // The only filled cell is in column H. The seven empty cells before it are kept, since
        // only trailing ones are dropped.
        QCOMPARE(book.rows.at(6), QStringList({"", "", "", "", "", "", "", "far"}));
    }

    void sheetIndexIsClamped_data()
    {
        QTest::addColumn<int>("requested");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("firstCell");
        // The workbook has two sheets: index 5 falls back to the last one, 1, and a negative index
        // to the first. The first cell shows that the matching sheet was really read.
        QTest::newRow("5 of 2") << 5 << 1 << "x";
        QTest::newRow("-1") << -1 << 0 << "Name";
        QTest::newRow("1") << 1 << 1 << "x";
    }
    void sheetIndexIsClamped()
    {
        QFETCH(int, requested);
        QFETCH(int, index);
        QFETCH(QString, firstCell);
        const TableData book = readTableFile(kOfficeData + QLatin1String("book.xlsx"), requested, QString());
        QVERIFY(book.ok);
        QCOMPARE(book.sheetIndex, index);
        QCOMPARE(book.rows.at(0).at(0), firstCell);
    }

    void parseSheet_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<TableRows>("rows");
        // Rows 2 and 3 are absent from the XML and are filled in as empty ones, so row 4 stays
        // fourth.
        QTest::newRow("rows 1 and 4") << QByteArray("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"
                                                    "<row r=\"4\"><c r=\"A4\"><v>4</v></c></row>")
                                      << rowsOf({{"1"}, {}, {}, {"4"}});
        QTest::newRow("C1 alone") << QByteArray("<row r=\"1\"><c r=\"C1\" t=\"s\"><v>0</v></c></row>")
                                  << rowsOf({{"", "", "first"}});
        // Numbers keep the text stored in the file: 1.0E-3 is not reformatted, and the styled
        // 45000 is not turned into anything else. Booleans become words, errors keep their code,
        // and the text runs of an inline string are joined.
        QTest::newRow("types") << QByteArray("<row><c r=\"A1\" t=\"b\"><v>0</v></c><c r=\"B1\" t=\"b\"><v>1</v></c>"
                                             "<c r=\"C1\"><v>0.1</v></c><c r=\"D1\" t=\"n\"><v>1.0E-3</v></c>"
                                             "<c r=\"E1\" s=\"3\"><v>45000</v></c>"
                                             "<c r=\"F1\" t=\"str\"><f>A1&amp;B1</f><v>text</v></c>"
                                             "<c r=\"G1\" t=\"e\"><v>#DIV/0!</v></c>"
                                             "<c r=\"H1\" t=\"inlineStr\"><is><r><t>in</t></r><r><t>line</t></r></is></c>"
                                             "</row>")
                               << rowsOf({{"FALSE", "TRUE", "0.1", "1.0E-3", "45000", "text", "#DIV/0!", "inline"}});
        // Two shared strings exist, so only indexes 0 and 1 are valid. Index 2, "x" and -1 give
        // empty cells instead of stopping the sheet.
        QTest::newRow("shared string indexes")
            << QByteArray("<row><c r=\"A1\" t=\"s\"><v>1</v></c><c r=\"B1\" t=\"s\"><v>2</v></c>"
                          "<c r=\"C1\" t=\"s\"><v>x</v></c><c r=\"D1\" t=\"s\"><v>-1</v></c>"
                          "<c r=\"E1\" t=\"s\"><v>0</v></c></row>")
            << rowsOf({{"second", "", "", "", "first"}});
        // An empty reference counts as a bad one and the cell is dropped, unlike a cell with no r
        // attribute at all. Lower-case b still means column 2.
        QTest::newRow("cells without letters dropped")
            << QByteArray("<row><c r=\"12\"><v>a</v></c><c r=\"\"><v>b</v></c><c r=\"b1\"><v>c</v></c></row>")
            << rowsOf({{"", "c"}});
        // The cell after D1 goes to column E. In the second row the dropped cell takes no column,
        // so the next one starts at A.
        QTest::newRow("cells without a reference take the next column")
            << QByteArray("<row><c><v>a</v></c><c><v>b</v></c><c r=\"D1\"><v>d</v></c><c><v>e</v></c></row>"
                          "<row><c r=\"12\"><v>x</v></c><c t=\"s\"><v>0</v></c></row>")
            << rowsOf({{"a", "b", "", "d", "e"}, {"first"}});
        // The next column follows the cell read last, not the rightmost one: after C1 and then A1
        // it is B.
        QTest::newRow("a cell without a reference after a replaced one")
            << QByteArray("<row><c r=\"C1\"><v>c</v></c><c r=\"A1\"><v>a</v></c><c><v>b</v></c></row>")
            << rowsOf({{"a", "b", "c"}});
        QTest::newRow("later cell replaces") << QByteArray("<row><c r=\"A1\"><v>a</v></c><c r=\"A1\"><v>b</v></c></row>")
                                             << rowsOf({{"b"}});
        // A row whose r is missing, zero or not a number follows the row before it, here as rows
        // 3, 4 and 5. Only the row's own r counts, so the 9 in A9 is ignored.
        QTest::newRow("row index without r or below 1")
            << QByteArray("<row r=\"2\"><c r=\"A2\"><v>a</v></c></row><row><c r=\"A9\"><v>b</v></c></row>"
                          "<row r=\"0\"><c r=\"A1\"><v>c</v></c></row><row r=\"x\"><c r=\"A1\"><v>d</v></c></row>")
            << rowsOf({{}, {"a"}, {"b"}, {"c"}, {"d"}});
        QTest::newRow("formula text ignored") << QByteArray("<row><c r=\"A1\"><f>SUM(B1:B9)</f><v>7</v></c></row>")
                                              << rowsOf({{"7"}});
    }
    void parseSheet()
    {
        QFETCH(QByteArray, data);
        QFETCH(TableRows, rows);
        QCOMPARE(vexalo::parseSheet(sheetXml(data), {"first", "second"}), rows);
    }

    // A part cut off or damaged gives no rows but the reader's fault: the rows before it would
    // pass for the whole sheet.
    void damagedSheetXml_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("error");
        // The text is exactly 77 characters long, so the fault is reported at its very end.
        QTest::newRow("cut off after a cell")
            << QByteArray("<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>a</v></c><c r=\"B1\"><v>b</v></c>")
            << "XML 第 1 行，第 77 列：Premature end of document.";
        // Column 51 is the end of the row's closing tag, which arrives while the cell is still
        // open.
        QTest::newRow("mismatched end tag")
            << QByteArray("<worksheet><sheetData><row><c r=\"A1\"><v>a</v></row></sheetData></worksheet>")
            << "XML 第 1 行，第 51 列：Opening and ending tag mismatch.";
        // 140 characters are the 126 before the rows plus 14 more, which ends just before the
        // closing bracket of the cell's tag.
        QTest::newRow("cut off inside a tag")
            << sheetXml("<row><c r=\"A1\"><v>a</v></c></row>").left(140) << "XML 第 1 行，第 140 列：Premature end of document.";
    }
    void damagedSheetXml()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, error);
        QString message;
        QCOMPARE(vexalo::parseSheet(xml, {}, &message), TableRows());
        QCOMPARE(message, error);
        // The message still holds the error from the call above, so this also checks that a good
        // sheet clears it.
        QVERIFY(vexalo::parseSheet(sheetXml("<row><c r=\"A1\"><v>a</v></c></row>"), {}, &message).size() == 1);
        QVERIFY(message.isEmpty());
    }

    // Columns stop at XFD (16,384); longer or overflowing references are dropped, not padded.
    void columnsAreBounded_data()
    {
        QTest::addColumn<QByteArray>("reference");
        QTest::addColumn<int>("cells");
        // Letters count in base 26 with A as 1: X, F and D give 24 * 676 + 6 * 26 + 4 = 16,384.
        QTest::newRow("XFD") << QByteArray("XFD1") << 16384;
        QTest::newRow("xfd lower case") << QByteArray("xfd7") << 16384;
        QTest::newRow("XFE") << QByteArray("XFE1") << 0;
        // Four letters start at 17,576 + 676 + 26 + 1 = 18,279, already past the last column.
        QTest::newRow("AAAA") << QByteArray("AAAA1") << 0;
        QTest::newRow("would overflow int") << QByteArray("ZZZZZZZZZZZZZZZZ1") << 0;
        QTest::newRow("long run of A") << QByteArray(200, 'A') + "1" << 0;
    }
    void columnsAreBounded()
    {
        QFETCH(QByteArray, reference);
        QFETCH(int, cells);
        const TableRows rows =
            vexalo::parseSheet(sheetXml("<row r=\"1\"><c r=\"" + reference + "\"><v>v</v></c></row>"), {});
        // The row itself remains even when its only cell is dropped, so it counts as one row
        // without cells.
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.at(0).size(), cells);
        if (cells > 0)
            QCOMPARE(rows.at(0).constLast(), QStringLiteral("v"));
    }

    // A row index far beyond the bound fills only up to 200,000 rows.
    void rowsAreBounded()
    {
        const TableRows rows = vexalo::parseSheet(
            sheetXml("<row r=\"1\"><c r=\"A1\"><v>a</v></c></row><row r=\"900000000\"><c r=\"A1\"><v>b</v></c></row>"
                     "<row r=\"2\"><c r=\"A2\"><v>c</v></c></row>"),
            {});
        QCOMPARE(rows.size(), 200000);
        QCOMPARE(rows.at(0), QStringList({"a"}));
        // The value from the far row must not be squeezed into the last allowed one.
        QVERIFY(rows.constLast().isEmpty());
    }

    // The grid as a whole is bounded: rows padded out to XFD end the sheet before the row that
    // would take it past 2^25 cells; the rows before it keep all their columns.
    void gridIsBounded()
    {
        QByteArray data;
        for (int r = 1; r <= 3000; ++r) {
            const QByteArray n = QByteArray::number(r);
            data += "<row r=\"" + n + "\"><c r=\"A" + n + "\"><v>a</v></c><c r=\"XFD" + n + "\"><v>v</v></c></row>";
        }
        const TableRows rows = vexalo::parseSheet(sheetXml(data), {});
        // Each row has 2^14 cells, so 2^25 cells are reached after 2^11 = 2,048 rows, and the
        // remaining 952 are left out.
        QCOMPARE(rows.size(), 2048);
        for (const QStringList& row : rows) {
            QCOMPARE(row.size(), 16384);
            QCOMPARE(row.constFirst(), QStringLiteral("a"));
            QCOMPARE(row.constLast(), QStringLiteral("v"));
        }
    }

    // Crafted workbooks: how the sheet member is found, and the messages.
    void workbooks_data()
    {
        QTest::addColumn<QByteArray>("zip");
        QTest::addColumn<int>("sheet");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("firstCell");
        // Index 0 is "shared". Index 1 is "rich", joined from two runs, so the first cell tells
        // which sheet was opened: a.xml shows "rich" and b.xml "shared".
        const QByteArray shared = "<sst><si><t>shared</t></si><si><r><t>ri</t></r><r><t>ch</t></r></si></sst>";
        const QByteArray cellA = sheetXml("<row><c r=\"A1\" t=\"s\"><v>1</v></c></row>");
        const QByteArray cellB = sheetXml("<row><c r=\"A1\" t=\"s\"><v>0</v></c></row>");
        // The sheet without a name is left out, which makes Two index 1. Its id has no prefix and
        // must be accepted like r:id.
        const QByteArray workbook =
            workbookXml("<sheet name=\"One\" r:id=\"rId1\"/><sheet name=\"\" r:id=\"rId9\"/><sheet name=\"Two\" id=\"rId2\"/>");
        // Index 1 leads from Two over rId2 to sheets/b.xml, which is taken relative to the xl
        // folder.
        QTest::newRow("relationship targets")
            << storedZip({{"xl/workbook.xml", workbook},
                          {"xl/_rels/workbook.xml.rels",
                           relsXml("<Relationship Id=\"rId1\" Target=\"/xl/sheets/a.xml\"/>"
                                   "<Relationship Id=\"rId2\" Target=\"sheets/b.xml\"/>")},
                          {"xl/sharedStrings.xml", shared},
                          {"xl/sheets/a.xml", cellA},
                          {"xl/sheets/b.xml", cellB}})
            << 1 << QStringList({"One", "Two"}) << "" << "shared";
        // A target with a leading slash counts from the root of the archive, not from the xl
        // folder.
        QTest::newRow("absolute target")
            << storedZip({{"xl/workbook.xml", workbook},
                          {"xl/_rels/workbook.xml.rels", relsXml("<Relationship Id=\"rId1\" Target=\"/xl/sheets/a.xml\"/>")},
                          {"xl/sharedStrings.xml", shared},
                          {"xl/sheets/a.xml", cellA}})
            << 0 << QStringList({"One", "Two"}) << "" << "rich";
        // Without relationships the member name comes from the position in the list of names:
        // index 1 reads sheet2.xml, although Two is the third entry in the workbook.
        QTest::newRow("no relationships: numbered sheet")
            << storedZip({{"xl/workbook.xml", workbook},
                          {"xl/sharedStrings.xml", shared},
                          {"xl/worksheets/sheet2.xml", cellB}})
            << 1 << QStringList({"One", "Two"}) << "" << "shared";
        // The second target already starts with xl/ and must not get that folder added again. The
        // first one names a member that does not exist, so using it would fail.
        QTest::newRow("later duplicate relationship wins")
            << storedZip({{"xl/workbook.xml", workbook},
                          {"xl/_rels/workbook.xml.rels",
                           relsXml("<Relationship Id=\"rId1\" Target=\"worksheets/none.xml\"/>"
                                   "<Relationship Id=\"rId1\" Target=\"xl/sheets/a.xml\"/>")},
                          {"xl/sharedStrings.xml", shared},
                          {"xl/sheets/a.xml", cellA}})
            << 0 << QStringList({"One", "Two"}) << "" << "rich";
        // Without a workbook part there is one sheet with a default name, and the requested index
        // 4 falls back to it.
        QTest::newRow("no workbook part")
            << storedZip({{"xl/worksheets/sheet1.xml", cellB}, {"xl/sharedStrings.xml", shared}})
            << 4 << QStringList({"Sheet1"}) << "" << "shared";
        QTest::newRow("missing sheet member")
            << storedZip({{"xl/workbook.xml", workbook}}) << 1 << QStringList({"One", "Two"})
            << "无法读取工作表「Two」。" << "";
        // Even for something that is no archive, the default sheet name is reported and used in
        // the message.
        QTest::newRow("not a zip") << QByteArray("just text, no archive") << 0 << QStringList({"Sheet1"})
                                   << "无法读取工作表「Sheet1」。" << "";
        // The cut at 120 falls inside the sheetData tag. The XML parser's own message is passed on
        // within the one naming the sheet.
        QTest::newRow("sheet cut off")
            << storedZip({{"xl/worksheets/sheet1.xml", sheetXml("<row><c r=\"A1\"><v>a</v></c></row>").left(120)}})
            << 0 << QStringList({"Sheet1"})
            << "工作表「Sheet1」已损坏，无法读取（XML 第 1 行，第 120 列：Premature end of document.）。" << "";
        // A row without cells and a cell holding one space leave nothing after trimming, which is
        // reported as an error instead of an empty table.
        QTest::newRow("sheet without cells")
            << storedZip({{"xl/worksheets/sheet1.xml", sheetXml("<row r=\"1\"/><row r=\"2\"><c r=\"A2\"><v> </v></c></row>")}})
            << 0 << QStringList({"Sheet1"}) << "工作表中没有数据。" << "";
    }
    void workbooks()
    {
        QFETCH(QByteArray, zip);
        QFETCH(int, sheet);
        QFETCH(QStringList, names);
        QFETCH(QString, error);
        QFETCH(QString, firstCell);
        const QString path = writeFile(m_dir, QStringLiteral("crafted.xlsm"), zip);
        const TableData data = readTableFile(path, sheet, QStringLiteral(";"));
        QCOMPARE(data.formatName, QStringLiteral("Excel"));
        QCOMPARE(data.sheetNames, names);
        QCOMPARE(data.error, error);
        QCOMPARE(data.ok, error.isEmpty());
        if (data.ok) {
            QCOMPARE(data.rows.size(), 1);
            // value(0) gives an empty string for a row without cells, so the comparison fails
            // cleanly where at(0) would go out of range.
            QCOMPARE(data.rows.at(0).value(0), firstCell);
        }
    }

    // Crafted sheets under a memory limit: each ends within the grid's bounds, or as an error.
    void hostileSheets_data()
    {
        QTest::addColumn<QByteArray>("sheet");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("lastRowCells");
        // All 20,000 cells are in one row and take one column after another. The first 16,384 fit
        // and the other 3,616 are dropped.
        QByteArray unreferenced = "<row>";
        for (int i = 0; i < 20000; ++i)
            unreferenced += "<c><v>1</v></c>";
        unreferenced += "</row>";
        QTest::newRow("20,000 cells without a reference stop at XFD") << sheetXml(unreferenced) << "" << 1 << 16384;
        // Every row is padded to full width by its XFD cell, so the grid limit again ends the
        // sheet after 2,048 rows. The last row must still have 16,384 cells, with nothing added
        // for "past".
        QByteArray padded;
        for (int r = 1; r <= 3000; ++r)
            padded += "<row><c r=\"XFD1\"><v>v</v></c><c><v>past</v></c></row>";
        QTest::newRow("a cell without a reference after XFD is dropped") << sheetXml(padded) << "" << 2048 << 16384;
        QByteArray deep = sheetXml("<row><c r=\"A1\"><v>a</v></c></row>");
        // The extra tags add 300,000 characters to a sheet of 183. The sheetData element still
        // closes properly, so the mismatch shows only at the end tag of the worksheet, in column
        // 300,183.
        deep.insert(deep.indexOf("<sheetData>"), QByteArray("<x>").repeated(100000));
        QTest::newRow("100,000 open elements, never closed") << deep
            << "工作表「Sheet1」已损坏，无法读取（XML 第 1 行，第 300183 列：Opening and ending tag mismatch.）。" << 0 << 0;
        // One row is 26 characters long. Cutting at 26 * 150,000 ignores the 126 characters before
        // the rows, so the text breaks off inside the fifth row from the end, and the many
        // complete rows before it must not be returned.
        QTest::newRow("cut off after 150,000 rows")
            << sheetXml(QByteArray("<row><c><v>1</v></c></row>").repeated(150000)).left(26 * 150000)
            << "工作表「Sheet1」已损坏，无法读取（XML 第 1 行，第 3900000 列：Premature end of document.）。" << 0 << 0;
    }
    void hostileSheets()
    {
        QFETCH(QByteArray, sheet);
        QFETCH(QString, error);
        QFETCH(int, rows);
        QFETCH(int, lastRowCells);
        const QString path = writeFile(m_dir, QStringLiteral("hostile.xlsx"), storedZip({{"xl/worksheets/sheet1.xml", sheet}}));
        // QVERIFY returns from a void function and cannot be used in this lambda. It returns a
        // description of the mismatch instead, with an empty string for success.
        const QString failure = boundedrun::inChild([&]() -> QString {
            const TableData data = readTableFile(path, 0, QString());
            if (data.error != error || data.ok != error.isEmpty())
                return QStringLiteral("error \"%1\"").arg(data.error);
            // The row count is checked before constLast() is called, which must not happen on an
            // empty list.
            if (data.rows.size() != rows || (rows > 0 && data.rows.constLast().size() != lastRowCells))
                return QStringLiteral("%1 rows").arg(data.rows.size());
            return QString();
        });
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    void emptyWorkbookFile()
    {
        const TableData data = readTableFile(writeFile(m_dir, QStringLiteral("empty.xlsx"), QByteArray()), 0, QString());
        QVERIFY(!data.ok);
        // An empty workbook gets its own message, different from that of a file that cannot be
        // opened or is no archive.
        QCOMPARE(data.error, QStringLiteral("文件为空或读取失败。"));
    }
};

QTEST_GUILESS_MAIN(TestTableReader)
#include "tst_tablereader.moc"
