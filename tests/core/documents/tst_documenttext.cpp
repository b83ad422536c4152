/*
 * Tests the extraction of plain text from Word, OpenDocument and PDF files, from the choice by
 * file suffix down to the decoding of single PDF strings. Many cases are tables: a slot ending in
 * _data fills the rows, and the slot of the same name runs once per row. Documents are copied from
 * the test data or built in memory, written to one temporary folder that the whole run shares, and
 * passed to extractDocumentText, while the lower-level functions get their bytes directly. PATH
 * decides the PDF route: left alone it offers the installed pdftotext, an empty folder leaves only
 * the stream scanner, and a folder with a scripted pdftotext plays out converter behaviour. PATH
 * belongs to the whole process, so it is saved at the start and put back after each test.
 */
#include "core/documents/documenttext.h"
#include "core/documents/pdfstreamscanner.h"

#include "tests/core/testfiles.h"
#include "tests/core/testzipwriter.h"
#include "tests/boundedrun.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <sys/stat.h>

using namespace vexalo;

namespace {

// VEXALO_TEST_DATA_DIR has to be a string literal macro, because it is joined to the literal after
// it while compiling. The trailing slash lets tests append a bare file name.
const QString kOffice = QStringLiteral(VEXALO_TEST_DATA_DIR "/office/");
const QString kPdf = QStringLiteral(VEXALO_TEST_DATA_DIR "/pdf/");
const QString kZip = QStringLiteral(VEXALO_TEST_DATA_DIR "/zip/");
const QString kNoTextMessage = QStringLiteral(
    "未能从该 PDF 提取文本。\n扫描版 PDF 需要 OCR；使用嵌入子集字体的 PDF 可能需要安装 poppler/pdftotext。");


// Gives the reference text for PDF tests by running the installed pdftotext directly, past the
// code under test. It looks the program up through PATH, so a test has to call it before usePath()
// changes that.
QString runPdfToTextOracle(const QString& pdf)
{
    QProcess p;
    // The last argument "-" sends the text to standard output, where it can be read back without a
    // temporary file.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    // qFatal ends the whole test program. Without a reference text the comparisons would have
    // nothing to compare with.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        qFatal("pdftotext failed on %s", qPrintable(pdf));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Lines with their outer white space trimmed, blank ones left out, byte-order mark dropped.
QStringList significantLines(QString text)
{
    // U+FEFF is removed first because trimming does not count it as white space, so a first line
    // holding nothing else would otherwise stay in the list.
    text.remove(QChar(0xFEFF));
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            lines.append(line.trimmed());
    return lines;
}

// Sorting removes the influence of line breaks and reading order: "b a\nc" and "a b c" both give
// a, b, c. Repeated words stay in the list, so a word that is lost or doubled still shows up as a
// difference.
QStringList sortedWords(QString text)
{
    text.remove(QChar(0xFEFF));
    QStringList words = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    std::sort(words.begin(), words.end());
    return words;
}

// Wraps body markup in the smallest document element the tests need. It returns a QString, so rows
// that need bytes call toUtf8() on the result.
QString docxXml(const QByteArray& body)
{
    return QString::fromUtf8("<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                             "<w:body>" + body + "</w:body></w:document>");
}

// The OpenDocument counterpart of docxXml(), returning bytes directly. It declares the text,
// table, office and dc prefixes, so rows can use elements with those prefixes without declaring
// them.
QByteArray odtXml(const QByteArray& text)
{
    return "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
           "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
           "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
           "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><office:body><office:text>"
        + text + "</office:text></office:body></office:document-content>";
}

} // namespace

// The private slots are the tests that QtTest calls. Files written to m_dir stay there until the
// object is destroyed, so tests that need a fresh path, such as the one calling mkfifo, must use
// names that no other row has taken.
class TestDocumentText : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QByteArray m_path;

    // A PATH holding only the given folder, so a converter there (or none) is what is found.
    void usePath(const QString& folder) { qputenv("PATH", folder.toLocal8Bit()); }
    // Returns a folder with no programs in it. mkpath also succeeds when the folder already
    // exists, so each row of a test may call this again.
    QString emptyFolder()
    {
        const QString folder = m_dir.filePath(QStringLiteral("nothing"));
        QDir().mkpath(folder);
        return folder;
    }
    // Creates an executable shell script named pdftotext in a folder of its own and returns that
    // folder, ready for usePath(). Different names keep the scripts apart. Once PATH holds only
    // this folder, a script can rely on shell built-ins or absolute paths, but not on other
    // programs by bare name.
    QString fakeConverter(const QString& name, const QByteArray& script)
    {
        const QString folder = m_dir.filePath(name);
        QDir().mkpath(folder);
        const QString program = folder + QLatin1String("/pdftotext");
        writeTestFile(program, "#!/bin/sh\n" + script);
        QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return folder;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Taken once before the first test, while PATH is still untouched. cleanup() writes this
        // value back.
        m_path = qgetenv("PATH");
    }
    // QtTest calls this after every test function and every data row, even when a check failed and
    // the test returned early, so a changed PATH cannot reach the next row.
    void cleanup() { qputenv("PATH", m_path); }

    void isDocumentFile_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("document");
        // Only the last suffix counts, in any letter case: "dir.y/p.Pdf" is accepted although its
        // folder name has a dot too, while "a.pdf.txt" is refused. "docx" without a dot has no
        // suffix at all.
        for (const char* yes : {"a.docx", "report.DOCX", "m.docm", "old.doc", "x.odt", "dir.y/p.Pdf"})
            QTest::newRow(yes) << QString::fromLatin1(yes) << true;
        for (const char* no : {"a.txt", "a.pdf.txt", "docx", "a.xlsx", "a.dotx"})
            QTest::newRow(no) << QString::fromLatin1(no) << false;
    }
    void isDocumentFile()
    {
        QFETCH(QString, path);
        QFETCH(bool, document);
        // The slot has the same name as the function it tests and hides it inside the class, so
        // the vexalo:: qualifier is needed to reach the free function. The same holds for the
        // other qualified calls below.
        QCOMPARE(vexalo::isDocumentFile(path), document);
    }

    void fileFilter()
    {
        QCOMPARE(documentFileFilter(),
                 QStringLiteral("文档 (*.docx *.docm *.doc *.odt *.pdf);;Word 文档 (*.docx *.docm *.doc);;"
                                "PDF 文档 (*.pdf);;OpenDocument (*.odt);;所有文件 (*)"));
    }

    void unsupportedSuffixes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("error");
        // The old .doc format passes isDocumentFile() and is refused only here, with its own
        // advice to save as .docx. Other suffixes, and names without one, get the general message.
        QTest::newRow("doc") << "a.doc" << "不支持旧版 .doc 格式，请用 Word 另存为 .docx 后再比较。";
        QTest::newRow("DOC") << "A.DOC" << "不支持旧版 .doc 格式，请用 Word 另存为 .docx 后再比较。";
        QTest::newRow("txt") << "a.txt" << "不是支持的文档格式。";
        QTest::newRow("none") << "README" << "不是支持的文档格式。";
    }
    void unsupportedSuffixes()
    {
        QFETCH(QString, name);
        QFETCH(QString, error);
        const QString path = m_dir.filePath(name);
        writeTestFile(path, "some text");
        // Starting from a non-empty message shows that the call replaces what the caller had
        // there.
        QString message = QStringLiteral("stale");
        QCOMPARE(extractDocumentText(path, &message), QString());
        QCOMPARE(message, error);
        // The error pointer is optional: the same refusal has to work when the caller passes
        // nullptr.
        QCOMPARE(extractDocumentText(path, nullptr), QString());
    }

    // Files written by LibreOffice give the text LibreOffice itself exports, line for line.
    void libreOfficeDocumentsMatchItsText_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("copyAs");
        QTest::addColumn<QString>("expected");
        QTest::newRow("docx") << "sample.docx" << "sample.docx" << "sample.docx.expected.txt";
        QTest::newRow("DOCX upper case") << "sample.docx" << "REPORT.DOCX" << "sample.docx.expected.txt";
        // The same bytes under another name: the .docm row shows that this suffix leads to the
        // same reader as .docx.
        QTest::newRow("docm") << "sample.docx" << "macro.docm" << "sample.docx.expected.txt";
        QTest::newRow("odt") << "sample.odt" << "sample.odt" << "sample.odt.expected.txt";
    }
    void libreOfficeDocumentsMatchItsText()
    {
        QFETCH(QString, file);
        QFETCH(QString, copyAs);
        QFETCH(QString, expected);
        const QString path = m_dir.filePath(copyAs);
        // QFile::copy does not overwrite, so a file left at this path would make the copy fail.
        QFile::remove(path);
        QVERIFY(QFile::copy(kOffice + file, path));
        // After a successful extraction the message must be empty, so an old value has to be
        // cleared and not just left alone.
        QString error = QStringLiteral("stale");
        const QString text = extractDocumentText(path, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // Both sides are reduced to trimmed, non-blank lines, since the export and the extractor
        // may differ in indents and blank lines. Exact layout is checked separately in
        // libreOfficeDocumentLayout().
        QCOMPARE(significantLines(text), significantLines(QString::fromUtf8(readTestFile(kOffice + expected))));
    }

    // What clean-up and the walk keep of the same document: tabs, spaces, one blank line, cells.
    void libreOfficeDocumentLayout()
    {
        const QString docx = extractDocumentText(kOffice + QLatin1String("sample.docx"), nullptr);
        // For a Word table, each cell's paragraph ends with a line break, each cell adds a tab and
        // each row adds another line break. A row with A and B therefore reads "A\n\tB\n\t\n", and
        // the tab of the next row's second cell likewise stands before D.
        QVERIFY(docx.startsWith(QStringLiteral("Quarterly Report\nHello world with café, naïve and 中文 text.\n"
                                              "Name\tValue\nFirst line\nSecond line\na   b and bold words\n\n"
                                              "After three empty paragraphs\nA\n\tB\n\t\nC\n\tD\n")));
        // The ODT text must equal the export character for character once the export has gone
        // through the same clean-up.
        const QString odt = extractDocumentText(kOffice + QLatin1String("sample.odt"), nullptr);
        QCOMPARE(odt, postProcessDocumentText(QString::fromUtf8(readTestFile(kOffice + QLatin1String("sample.odt.expected.txt")))
                                                  .remove(QChar(0xFEFF))));
    }

    // With pdftotext installed its text is used: the same words as LibreOffice's text export.
    void libreOfficePdfThroughPdftotext()
    {
        QString error;
        const QString text = extractDocumentText(kOffice + QLatin1String("sample.pdf"), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(text, postProcessDocumentText(runPdfToTextOracle(kOffice + QLatin1String("sample.pdf"))));
        // The PDF breaks its lines by page layout, unlike the text export, so only the words are
        // compared and not their order.
        QCOMPARE(sortedWords(text), sortedWords(QString::fromUtf8(readTestFile(kOffice + QLatin1String("sample.odt.expected.txt")))));
    }

    // Without pdftotext the stream scanner reads the same text as pdftotext does.
    void scannerMatchesPdftotext_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("zlib stream") << "flate.pdf";
        QTest::newRow("uncompressed stream") << "plain.pdf";
        QTest::newRow("raw deflate stream") << "rawdeflate.pdf";
    }
    void scannerMatchesPdftotext()
    {
        QFETCH(QString, file);
        // All three rows are held against the text of flate.pdf, so the files must differ only in
        // how their stream is stored. The reference is made before PATH is emptied, because
        // pdftotext could not be found afterwards.
        const QString expected = postProcessDocumentText(runPdfToTextOracle(kPdf + QLatin1String("flate.pdf")));
        // Makes sure the reference holds accented words. Otherwise the comparison could pass
        // without touching the decoding of bytes above ASCII.
        QVERIFY(expected.contains(QStringLiteral("café au lait, naïve résumé")));
        usePath(emptyFolder());
        QString error = QStringLiteral("stale");
        QCOMPARE(extractDocumentText(kPdf + file, &error), expected);
        QVERIFY(error.isEmpty());
    }

    void pdfErrors_data()
    {
        QTest::addColumn<bool>("withPdftotext");
        QTest::newRow("pdftotext") << true;
        QTest::newRow("scanner only") << false;
    }
    // Both routes must give the same messages, so a user sees the same error whether or not
    // pdftotext is installed.
    void pdfErrors()
    {
        QFETCH(bool, withPdftotext);
        if (!withPdftotext)
            usePath(emptyFolder());
        QString error;
        // A folder with a .pdf name exists but cannot be read as a file, so a check for mere
        // existence would not be enough.
        const QString folder = m_dir.filePath(QStringLiteral("folder.pdf"));
        QDir().mkpath(folder);
        QCOMPARE(extractDocumentText(folder, &error), QString());
        QCOMPARE(error, QStringLiteral("无法打开 PDF 文件。"));
        QCOMPARE(extractDocumentText(m_dir.filePath(QStringLiteral("missing.pdf")), &error), QString());
        QCOMPARE(error, QStringLiteral("无法打开 PDF 文件。"));
        const QString junk = m_dir.filePath(QStringLiteral("junk.pdf"));
        // The file opens but holds no stream, so it must end in the "no text" message and not in
        // the "cannot open" one.
        writeTestFile(junk, "%PDF-1.4 nothing that shows text");
        QCOMPARE(extractDocumentText(junk, &error), QString());
        QCOMPARE(error, kNoTextMessage);
    }

    // A fifo named as a document is refused at once, by the converter path as well.
    void fifosAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("error");
        QTest::newRow("docx") << "fifo.docx" << QStringLiteral("无法读取 word/document.xml，文件可能已损坏或被加密。");
        QTest::newRow("odt") << "fifo.odt" << QStringLiteral("无法读取 content.xml，文件可能已损坏。");
        QTest::newRow("pdf") << "fifo.pdf" << QStringLiteral("无法打开 PDF 文件。");
    }
    // Opening a fifo for reading normally blocks until something opens it for writing. Nothing
    // ever writes to these, so a plain open would hang the test; refusal has to come first.
    void fifosAreRefused()
    {
        QFETCH(QString, name);
        QFETCH(QString, error);
        const QString path = m_dir.filePath(name);
        // mkfifo fails if the name is already taken, which would fail this check, so each row uses
        // a name of its own.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        QString message;
        QCOMPARE(extractDocumentText(path, &message), QString());
        QCOMPARE(message, error);
    }

    // The converter gets its arguments as a list, the PDF as an absolute path, so a file named
    // like an option stays a file name.
    void converterGetsAnAbsolutePath()
    {
        // The script prints each argument it receives on a separate line, which turns the argument
        // list into the extracted text.
        const QString folder = fakeConverter(QStringLiteral("echoargs"), "for a in \"$@\"; do printf '%s\\n' \"$a\"; done\n");
        const QString work = m_dir.filePath(QStringLiteral("work"));
        QDir().mkpath(work);
        QVERIFY(QFile::copy(kPdf + QLatin1String("flate.pdf"), work + QLatin1String("/-layout.pdf")));
        const QString previous = QDir::currentPath();
        // The file has to be given by a relative name starting with a dash, which only works from
        // inside its folder.
        QVERIFY(QDir::setCurrent(work));
        usePath(folder);
        QString error;
        const QString text = extractDocumentText(QStringLiteral("-layout.pdf"), &error);
        // Restored before the checks, because a failing check returns at once and would leave
        // later tests in the wrong folder.
        QDir::setCurrent(previous);
        QVERIFY(error.isEmpty());
        // Four arguments are expected: -enc, UTF-8, the absolute path and "-". The canonical path
        // is used because the current directory is reported with symbolic links resolved, and the
        // temporary folder may lie behind one. The final line break is gone through the usual
        // clean-up.
        QCOMPARE(text, QStringLiteral("-enc\nUTF-8\n%1/-layout.pdf\n-").arg(QFileInfo(work).canonicalFilePath()));
    }

    // A converter that fails, crashes or prints nothing leaves the text to the scanner.
    void failingConverterFallsBackToScanner_data()
    {
        QTest::addColumn<QByteArray>("script");
        // CONVERTER is printed before the failure, so the test can tell whether output of a failed
        // run slipped into the result.
        QTest::newRow("exit code 3") << QByteArray("echo CONVERTER; exit 3\n");
        QTest::newRow("crash") << QByteArray("echo CONVERTER; kill -SEGV $$\n");
        // This one succeeds with exit code 0, yet nothing but white space and a form feed comes
        // out, which has to count as no text.
        QTest::newRow("blank output") << QByteArray("printf '  \\n\\f\\t\\n'; exit 0\n");
        // The empty script marks the row whose program loses its execute permission in the test
        // below.
        QTest::newRow("not executable") << QByteArray();
    }
    void failingConverterFallsBackToScanner()
    {
        QFETCH(QByteArray, script);
        // The row's tag, with spaces turned into underscores, names the folder, so each row gets
        // its own script.
        const QString folder = fakeConverter(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')),
                                             script);
        if (script.isEmpty())
            QFile(folder + QLatin1String("/pdftotext")).setPermissions(QFileDevice::ReadOwner);
        usePath(folder);
        QString error;
        const QString text = extractDocumentText(kPdf + QLatin1String("flate.pdf"), &error);
        QVERIFY(error.isEmpty());
        QVERIFY(!text.contains(QLatin1String("CONVERTER")));
        // The opening words of flate.pdf as the scanner reads them, which shows that the fallback
        // really ran and did not just return something non-empty.
        QVERIFY(text.startsWith(QLatin1String("Hello (world)\nHello again")));
    }

    // A converter that runs past its time limit is killed and its output is not used.
    void converterPastItsTimeLimitIsKilled()
    {
        const QString pidFile = m_dir.filePath(QStringLiteral("converter.pid"));
        // The script stores its process id and then uses exec, so sleep takes over that same
        // process. Without exec, sleep would be a separate child, and the stored id would say
        // nothing about it.
        const QString folder = fakeConverter(QStringLiteral("slow"),
                                             "echo CONVERTER; echo $$ > '" + pidFile.toLocal8Bit() + "'; exec /bin/sleep 60\n");
        QString text;
        // The limit is 500 ms against a sleep of 60 s. CONVERTER has been printed by then, but the
        // output must still stay empty.
        QVERIFY(!runPdfToText(folder + QLatin1String("/pdftotext"), kPdf + QLatin1String("flate.pdf"), 500, &text));
        QVERIFY(text.isEmpty());
        bool ok = false;
        const pid_t pid = QString::fromLatin1(readTestFile(pidFile)).trimmed().toInt(&ok);
        QVERIFY(ok && pid > 0);
        errno = 0;
        // Signal 0 sends nothing and only asks whether the process exists. ESRCH means that it is
        // gone and has also been waited for, since a dead process not yet collected would still be
        // found.
        QCOMPARE(::kill(pid, 0), -1);
        QCOMPARE(errno, ESRCH);
    }

    void wordProcessingErrors_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        const QString docxUnreadable = QStringLiteral("无法读取 word/document.xml，文件可能已损坏或被加密。");
        const QString odtUnreadable = QStringLiteral("无法读取 content.xml，文件可能已损坏。");
        const QString noText = QStringLiteral("文档中没有可提取的文本。");
        const QByteArray para = docxXml("<w:p><w:r><w:t>Hello</w:t></w:r></w:p>").toUtf8();
        QTest::newRow("docx not a zip") << "a.docx" << QByteArray("plain text") << docxUnreadable;
        QTest::newRow("docx without document part")
            << "b.docx" << makeStoredZip({{"word/other.xml", para, {}, {}}}).bytes << docxUnreadable;
        // Dropping the last 30 bytes cuts the XML inside </w:r>: the closing tags of p, body and
        // document take 28 bytes, and 2 more come off. "Hello" stands complete before the cut, yet
        // broken XML yields no text at all, hence the "no text" message.
        QTest::newRow("docx cut off") << "c.docx" << makeStoredZip({{"word/document.xml", para.left(para.size() - 30), {}, {}}}).bytes
                                      << noText;
        // The space in the second paragraph lies outside any t element, so neither paragraph
        // contributes visible text.
        QTest::newRow("docx without text")
            << "d.docx" << makeStoredZip({{"word/document.xml", docxXml("<w:p/><w:p> </w:p>").toUtf8(), {}, {}}}).bytes
            << noText;
        // Just the first two bytes of a ZIP signature, too short to be an archive.
        QTest::newRow("odt not a zip") << "e.odt" << QByteArray("PK") << odtUnreadable;
        QTest::newRow("odt without text") << "f.odt" << makeStoredZip({{"content.xml", odtXml("<text:p/>"), {}, {}}}).bytes
                                          << noText;
    }
    void wordProcessingErrors()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        const QString path = m_dir.filePath(name);
        writeTestFile(path, bytes);
        QString message;
        QVERIFY(extractDocumentText(path, &message).trimmed().isEmpty());
        QCOMPARE(message, error);
    }

    void xmlToText_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<bool>("odt");
        QTest::addColumn<QString>("text");
        QTest::newRow("paragraph then a table row")
            << docxXml("<w:p><w:r><w:t>Hello</w:t></w:r></w:p><w:tbl><w:tr>"
                       "<w:tc><w:p><w:r><w:t>A</w:t></w:r></w:p></w:tc>"
                       "<w:tc><w:p><w:r><w:t>B</w:t></w:r></w:p></w:tc></w:tr></w:tbl>").toUtf8()
            << false << "Hello\nA\n\tB\n\t\n";
        QTest::newRow("tab, breaks, spaces kept")
            << docxXml("<w:p><w:r><w:t xml:space=\"preserve\"> a  b </w:t><w:tab/><w:t>c</w:t><w:br/><w:t>d</w:t>"
                       "<w:cr/><w:t>e</w:t></w:r></w:p>").toUtf8()
            << false << " a  b \tc\nd\ne\n";
        QTest::newRow("text outside t ignored")
            << docxXml("<w:p>stray<w:r><w:instrText>PAGE</w:instrText><w:delText>gone</w:delText><w:t>kept</w:t></w:r></w:p>")
                   .toUtf8()
            << false << "kept\n";
        // Elements are recognised by local name: the prefix x and an unknown namespace still give
        // paragraphs, and h ends a line just as p does.
        QTest::newRow("any prefix") << QByteArray("<x:doc xmlns:x=\"u\"><x:p><x:t>one</x:t></x:p><x:h><x:t>two</x:t></x:h></x:doc>")
                                    << false << "one\ntwo\n";
        QTest::newRow("s only counts in odt") << docxXml("<w:p><w:t>a</w:t><w:s w:c=\"3\"/><w:t>b</w:t></w:p>").toUtf8()
                                              << false << "ab\n";
        // An element nested in t makes the whole result empty; the "a" before it is not kept.
        // Malformed XML in the next row ends the same way.
        QTest::newRow("element inside t") << docxXml("<w:p><w:t>a<w:b/>b</w:t></w:p>").toUtf8() << false << "";
        QTest::newRow("malformed") << QByteArray("<w:document><w:p><w:t>cut") << false << "";
        // The count 3 gives three spaces, a missing count gives one, and a count of 0 gives one as
        // well, which is why f and g stay apart in "de f g".
        QTest::newRow("odt paragraph markup")
            << odtXml("<text:h>Title</text:h><text:p>a<text:s text:c=\"3\"/>b<text:tab/>c<text:line-break/>d"
                      "<text:span>e</text:span><text:s/>f<text:s text:c=\"0\"/>g</text:p>")
            << true << "Title\na   b\tc\nde f g\n";
        // White space at the start of a paragraph is dropped and every other run shrinks to one
        // space. The run counts on across element borders: the blanks before the span and the one
        // inside it give a single space.
        QTest::newRow("odt white space collapses")
            << odtXml("<text:p>\n   one  \t two\n <text:span> three</text:span></text:p>") << true << "one two three\n";
        // The paragraphs inside the note and the annotation are skipped whole, so they neither add
        // text nor end the outer paragraph: "body" and " end" stay on one line.
        QTest::newRow("odt notes and annotations left out")
            << odtXml("<text:p>body<text:note><text:note-citation>1</text:note-citation><text:note-body><text:p>foot</text:p>"
                      "</text:note-body></text:note><office:annotation><dc:creator>me</dc:creator><text:p>remark</text:p>"
                      "</office:annotation> end</text:p>")
            << true << "body end\n";
        QTest::newRow("odt tracked deletions left out")
            << odtXml("<text:tracked-changes><text:changed-region><text:deletion><text:p>old</text:p></text:deletion>"
                      "</text:changed-region></text:tracked-changes><text:p>new</text:p>")
            << true << "new\n";
        // Unlike Word cells, OpenDocument cells add no tab; each cell's paragraph simply ends its
        // line.
        QTest::newRow("odt table") << odtXml("<table:table><table:table-row><table:table-cell><text:p>A</text:p>"
                                             "</table:table-cell><table:table-cell><text:p>B</text:p></table:table-cell>"
                                             "</table:table-row></table:table>")
                                   << true << "A\nB\n";
        QTest::newRow("odt text between paragraphs ignored") << odtXml("loose<text:p>in</text:p>tail") << true << "in\n";
        // A line break or a tab interrupts the run of white space, so a space next to one is kept,
        // where at the start of a paragraph it would be dropped.
        QTest::newRow("odt space after a line break kept")
            << odtXml("<text:p>a<text:line-break/> b</text:p>") << true << "a\n b\n";
        QTest::newRow("odt space before a line break kept")
            << odtXml("<text:p>a <text:line-break/>b</text:p>") << true << "a \nb\n";
        QTest::newRow("odt space after a tab kept") << odtXml("<text:p>a<text:tab/> b</text:p>") << true << "a\t b\n";
        QTest::newRow("odt space at a paragraph's end dropped")
            << odtXml("<text:p> a <text:span>b </text:span>\n</text:p><text:p>c</text:p>") << true << "a b\nc\n";
        // Spaces from an s element are explicit, so they survive at the end of a paragraph, where
        // ordinary white space is dropped as in the row above.
        QTest::newRow("odt spaces of s kept at a paragraph's end")
            << odtXml("<text:p>a<text:s text:c=\"2\"/></text:p>") << true << "a  \n";
    }
    void xmlToText()
    {
        QFETCH(QByteArray, xml);
        QFETCH(bool, odt);
        QFETCH(QString, text);
        QCOMPARE(vexalo::xmlToText(xml, odt), text);
    }

    void postProcess_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("table row clean-up") << "Hello\nA\n\tB\n\t\n" << "Hello\nA\n\tB";
        QTest::newRow("three empty paragraphs") << "one\n\n\n\ntwo" << "one\n\ntwo";
        // Of consecutive blank lines the first stays with its content unchanged. Here the lines
        // are "  ", a tab and an empty one, and only the two spaces remain.
        QTest::newRow("first blank of a run kept as it is") << "a\n  \n\t\n\nb" << "a\n  \nb";
        QTest::newRow("line ends") << "a\r\nb\rc\n" << "a\nb\nc";
        // Tab and 0x7F are kept while the other control characters disappear without leaving a
        // space. The literal is split after \x01 because the following b would otherwise be read
        // as part of the hex escape.
        QTest::newRow("control characters") << QString::fromLatin1("a\x01" "b\fc\vd\x1F\te\x7F") << QString::fromLatin1("abcd\te\x7F");
        QTest::newRow("outer white space trimmed, inner kept") << "\n\n  x  \n y \n\n" << "x  \n y";
        QTest::newRow("empty") << "" << "";
    }
    void postProcess()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(postProcessDocumentText(in), out);
    }

    void pdfContentText_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<QString>("text");
        QTest::newRow("escaped parentheses") << QByteArray("(Hello \\(world\\)) Tj") << "Hello (world)";
        QTest::newRow("TJ array") << QByteArray("[(Hel) -120 (lo)] TJ") << "Hello";
        QTest::newRow("Td down starts a line") << QByteArray("(a) Tj 0 -14 Td (b) Tj") << "a\nb";
        QTest::newRow("Td across inserts a space") << QByteArray("(a) Tj 10 0 Td (b) Tj") << "a b";
        // A vertical move of 0.005 is too small to count as a new line, so the move is treated as
        // horizontal and gives a space.
        QTest::newRow("Td tiny move") << QByteArray("(a) Tj 5 0.005 TD (b) Tj") << "a b";
        QTest::newRow("Td one number") << QByteArray("(a) Tj 7 Td (b) Tj") << "a b";
        // T*, Tm and ET each add a line break, so the text ends with one after c.
        QTest::newRow("T* and Tm and ET")
            << QByteArray("BT (a) Tj T* (b) Tj 1 0 0 1 5 5 Tm (c) Tj ET") << "a\nb\nc\n";
        QTest::newRow("quote operators") << QByteArray("(a) ' 1 2 (b) \"") << "a\nb\n";
        // A lone carriage return ends a comment, so the Tj after it is read as usual.
        QTest::newRow("comment") << QByteArray("% (no) Tj\r(yes) Tj %tail") << "yes";
        QTest::newRow("dictionary skipped") << QByteArray("<< /A << /B (no) >> /C (no) >> (yes) Tj") << "yes";
        // Without a closing >> the rest cannot be told apart from dictionary content, so reading
        // stops there and keeps the text found so far.
        QTest::newRow("unclosed dictionary ends the pass") << QByteArray("(a) Tj << /A (b) Tj") << "a";
        // Spaces between hex digits are skipped and both letter cases work. The single digit 7 at
        // the end forms no full pair and adds no character.
        QTest::newRow("hex string") << QByteArray("<48 65 6c 6C 6f 7> Tj") << "Hello";
        QTest::newRow("name ends at a delimiter") << QByteArray("/F1(x) Tj /Name[(y)] TJ") << "xy";
        // Strings wait until an operator uses them. The unknown foo discards the waiting x, so the
        // Tj after it shows nothing and only y appears.
        QTest::newRow("other operator clears") << QByteArray("(x) foo Tj (y) Tj") << "y";
        QTest::newRow("stray character clears") << QByteArray("(x) } Tj") << "";
        // All waiting strings are shown by one Tj, in order, whether written in parentheses or as
        // hex (63 is c).
        QTest::newRow("strings pile up") << QByteArray("(a)(b) <63> Tj") << "abc";
        QTest::newRow("nested parentheses") << QByteArray("(a(b)c) Tj") << "a(b)c";
        // An octal escape takes one to three digits: \101 is A, \60 is the digit 0, and \0612 is
        // \061, the digit 1, followed by a plain 2.
        QTest::newRow("octal escapes") << QByteArray("(\\101\\60\\0612) Tj") << "A012";
        QTest::newRow("control escapes") << QByteArray("(a\\nb\\tc\\q) Tj") << "a\nb\tcq";
        // A backslash before a line end removes both, whether the line ends in LF, CR LF or a lone
        // CR.
        QTest::newRow("line continuation") << QByteArray("(ab\\\ncd\\\r\nef\\\rgh) Tj") << "abcdefgh";
        QTest::newRow("unterminated string") << QByteArray("(abc Tj") << "";
        // The leading bytes FE FF mark UTF-16BE. The second string has one byte left over after
        // "Hi", which is dropped.
        QTest::newRow("utf-16be") << QByteArray("<FEFF00480069 4E2D> Tj (\\376\\377\\000H\\000i\\000) Tj") << "Hi中Hi";
        QTest::newRow("utf-8") << QByteArray("(caf\\303\\251) Tj") << "café";
        // A lone \351 is not valid UTF-8, so the bytes are read one by one as PDFDocEncoding,
        // where this value is é.
        QTest::newRow("latin-1 accents") << QByteArray("(caf\\351 na\\357ve) Tj") << "café naïve";
        QTest::newRow("pdfdoc specials") << QByteArray("(\\223x\\224 \\200\\240\\222) Tj") << "\uFB01x\uFB02 \u2022\u20AC\u2122";
        // Octal 777 is 511, and only its low eight bits are kept: 255, which is ÿ.
        QTest::newRow("octal beyond a byte") << QByteArray("(\\777) Tj") << "ÿ";
    }
    void pdfContentText()
    {
        QFETCH(QByteArray, stream);
        QFETCH(QString, text);
        QCOMPARE(vexalo::pdfContentText(stream), text);
    }

    // Two PDFs that differ only in an accented letter do not read alike.
    void accentedWordsKeepPdfsApart()
    {
        const QString a = vexalo::scanPdfStreams("<< >>\nstream\nBT (r\\351sum\\351) Tj ET\nendstream");
        const QString b = vexalo::scanPdfStreams("<< >>\nstream\nBT (r\\350sum\\350) Tj ET\nendstream");
        QCOMPARE(a, QStringLiteral("résumé\n"));
        QCOMPARE(b, QStringLiteral("rèsumè\n"));
    }

    void decodePdfString_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QByteArray() << "";
        QTest::newRow("ascii") << QByteArray("plain") << "plain";
        // The length is given because the bytes contain zeros, and a plain C string would end at
        // the first of them.
        QTest::newRow("utf-16 odd byte dropped") << QByteArray("\xFE\xFF\x00\x41\x00", 5) << "A";
        QTest::newRow("utf-16 only a mark") << QByteArray("\xFE\xFF") << "";
        QTest::newRow("utf-8") << QByteArray("\xE4\xB8\xAD") << "中";
        // E4 B8 is the start of a three-byte UTF-8 sequence with its last byte missing. The
        // attempt as UTF-8 fails as a whole, and each byte becomes its own character.
        QTest::newRow("cut utf-8 is pdfdoc") << QByteArray("\xE4\xB8") << "ä¸";
        QTest::newRow("latin-1") << QByteArray("\xE9t\xE9") << "été";
    }
    void decodePdfString()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(vexalo::decodePdfString(bytes), text);
    }

    void parseLiteralStringPositions()
    {
        QByteArray out;
        const QByteArray data("x(a\\)b) rest");
        // The return value is the index just after the closing parenthesis. The string opens at 1,
        // the escaped parenthesis at 4 does not close it, the one at 6 does, so the result is 7.
        QCOMPARE(parsePdfLiteralString(data, 1, &out), 7);
        QCOMPARE(out, QByteArray("a)b"));
        // An unterminated string runs to the end of the data, and a lone backslash there is
        // dropped. The output is replaced and not appended to, since "a)b" from the first call is
        // gone.
        QCOMPARE(parsePdfLiteralString(QByteArray("(ab\\"), 0, &out), 4);
        QCOMPARE(out, QByteArray("ab"));
    }

    void scanPdfStreams_data()
    {
        QTest::addColumn<QByteArray>("pdf");
        QTest::addColumn<QString>("text");
        // After the keyword stream, a CR LF, LF, lone CR or nothing at all may precede the data.
        // Texts of separate streams are joined by one line break.
        QTest::newRow("line ends after the keyword")
            << QByteArray("<<>>stream\r\n(a) Tj\nendstream <<>>stream\n(b) Tj\nendstream <<>>stream\r(c) Tj endstream "
                          "<<>>stream(d) Tj endstream")
            << "a\nb\nc\nd";
        // A stream that shows nothing, or only a space, adds neither text nor a separator, so x
        // stands alone.
        QTest::newRow("streams without text left out")
            << QByteArray("stream\n1 0 0 RG\nendstream stream\n(x) Tj\nendstream stream\n( ) Tj\nendstream") << "x";
        QTest::newRow("missing endstream ends the scan")
            << QByteArray("stream\n(a) Tj\nendstream\nstream\n(b) Tj\n") << "a";
        // Once the dictionary names FlateDecode, data that does not inflate is not read as plain
        // content, even though it would show "visible".
        QTest::newRow("flate stream that does not inflate is dropped")
            << QByteArray("<< /Filter /FlateDecode >>\nstream\n(visible) Tj\nendstream") << "";
        QTest::newRow("no stream") << QByteArray("%PDF-1.4\n(a) Tj") << "";
    }
    void scanPdfStreams()
    {
        QFETCH(QByteArray, pdf);
        QFETCH(QString, text);
        QCOMPARE(vexalo::scanPdfStreams(pdf), text);
    }

    // Small crafted documents that ask for huge text or endless inflating: each ends within its
    // bounds, with the text found so far or an error, in a child under a memory limit.
    void hostileDocuments_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        const QString tooLarge = QStringLiteral("文档的文本超过 67108864 个字符，无法提取。");
        const auto odt = [](const QByteArray& body) {
            return makeStoredZip({{"content.xml", odtXml(body), {}, {}}}).bytes;
        };
        // 67108864 characters is 64 Mi. The budget has to be checked before the spaces are built,
        // because two thousand million UTF-16 characters would already take about 4 GB.
        QTest::newRow("odt space count of two thousand million")
            << "s.odt" << odt("<text:p>a<text:s text:c=\"2000000000\"/>b</text:p>") << QString() << tooLarge;
        // This count does not fit a 32-bit int and must still end in the "too large" error, not be
        // taken for a missing or small number.
        QTest::newRow("odt space count past the int range")
            << "t.odt" << odt("<text:p>a<text:s text:c=\"99999999999\"/>b</text:p>") << QString() << tooLarge;
        // Each count of 40,000,000 is below the limit, but together they make 80,000,000, so the
        // budget has to cover the whole document and not a single element.
        QTest::newRow("odt space counts that add up past the budget")
            << "u.odt" << odt("<text:p>a<text:s text:c=\"40000000\"/>b<text:s text:c=\"40000000\"/>c</text:p>")
            << QString() << tooLarge;
        QTest::newRow("odt space count within the budget")
            << "v.odt" << odt("<text:p>a<text:s text:c=\"1000000\"/>b</text:p>")
            << QString(QStringLiteral("a") + QString(1000000, QLatin1Char(' ')) + QStringLiteral("b")) << QString();

        // A hundred Flate streams of 64 MiB of spaces each: about 6.5 MB of PDF.
        const QByteArray spaces = qCompress(QByteArray(64 * 1024 * 1024, ' '), 9).mid(4);
        const QByteArray hello = qCompress(QByteArray("(Hello) Tj"), 9).mid(4);
        QByteArray pdf = "%PDF-1.4\n<< /Filter /FlateDecode >>\nstream\n" + hello + "\nendstream\n";
        for (int i = 0; i < 100; ++i)
            pdf += "<< /Filter /FlateDecode >>\nstream\n" + spaces + "\nendstream\n";
        // The same "Hello" stands at both ends but is expected once: the blank streams use up the
        // scanner's bounds before this last one is reached. The text already found is returned
        // without an error.
        pdf += "<< /Filter /FlateDecode >>\nstream\n" + hello + "\nendstream\n";
        QTest::newRow("pdf of a hundred streams of 64 MiB of spaces") << "bomb.pdf" << pdf << "Hello" << QString();
        // Many small Flate streams: each costs an inflate set-up, so their number is bounded too.
        QByteArray many = "%PDF-1.4\n";
        const QByteArray blank = qCompress(QByteArray(" "), 9).mid(4);
        many += "<< /Filter /FlateDecode >>\nstream\n" + hello + "\nendstream\n";
        for (int i = 0; i < 300000; ++i)
            many += "<</FlateDecode>>stream\n" + blank + "\nendstream\n";
        // Again only the first "Hello" is expected, so the scan must end before it has gone
        // through the 300,000 streams between the two.
        many += "<< /Filter /FlateDecode >>\nstream\n" + hello + "\nendstream\n";
        QTest::newRow("pdf of 300,000 small streams") << "many.pdf" << many << "Hello" << QString();
    }
    void hostileDocuments()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(QString, error);
        const QString path = m_dir.filePath(name);
        writeTestFile(path, bytes);
        usePath(emptyFolder());  // the scanner, not pdftotext
        // Differences come back as a string, with an empty one for success, because QCOMPARE
        // contains a bare return that does not compile in a lambda returning QString.
        const QString failure = boundedrun::inChild([&]() -> QString {
            QString message;
            const QString got = extractDocumentText(path, &message);
            // Reports only the length and the first 40 characters, as the text may run to
            // millions.
            if (got != text)
                return QStringLiteral("text of %1 characters, starting \"%2\"").arg(got.size()).arg(got.left(40));
            if (message != error)
                return QStringLiteral("error \"%1\"").arg(message);
            return QString();
        });
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // One PDF stream inflates to at most 64 MiB (plus less than one 64 KiB step).
    void pdfStreamOutputIsBounded()
    {
        // The raw deflate data of the 136 MiB member of big.zip: a single local header, then the data.
        const QByteArray zip = readTestFile(kZip + QLatin1String("big.zip"));
        const auto* p = reinterpret_cast<const uchar*>(zip.constData());
        // A ZIP local header has 30 fixed bytes, followed by the name and the extra field, whose
        // lengths stand at offsets 26 and 28. With an 8-byte name and no extra field the data
        // would start at 38. The compressed size is read from offset 18.
        const int start = 30 + qFromLittleEndian<quint16>(p + 26) + qFromLittleEndian<quint16>(p + 28);
        const QByteArray raw = zip.mid(start, int(qFromLittleEndian<quint32>(p + 18)));
        QByteArray out;
        // In zlib's convention a negative window size means raw deflate without a header, while 15
        // expects a zlib header.
        QVERIFY(inflatePdfStream(raw, -15, &out));
        // The limit is looked at between output steps, so the result passes 64 MiB by part of one
        // step and then stops. Reaching the limit still counts as success.
        QVERIFY(out.size() > 64 * 1024 * 1024);
        QVERIFY(out.size() <= 64 * 1024 * 1024 + 64 * 1024);
        // Emptied so that the check after the next call speaks about that call and not about the
        // earlier output.
        out.clear();
        QVERIFY(!inflatePdfStream(raw, 15, &out));  // no zlib header: nothing comes out
        QVERIFY(out.isEmpty());
        QVERIFY(inflatePdfStream(raw.left(raw.size() / 2), -15, &out));  // cut short: its prefix
        QVERIFY(!out.isEmpty());
    }

    // A stream's text stops once it passes 8,388,608 characters.
    void streamTextIsBounded()
    {
        const QByteArray chunk = "(" + QByteArray(1 << 20, 'x') + ") Tj ";
        QByteArray stream;
        for (int i = 0; i < 12; ++i)
            stream += chunk;
        // The limit is tested after a string has been added. Eight chunks give exactly 8,388,608
        // characters, which is not yet past it, so a ninth is added and the result is 9 Mi; the
        // last three are left out.
        QCOMPARE(vexalo::pdfContentText(stream).size(), 9 << 20);
    }

    // The scan of a whole PDF stops after the stream whose text takes it past 64 Mi characters,
    // so a small file of many compressed streams cannot grow without end.
    void documentTextIsBounded()
    {
        const QByteArray chunk = "(" + QByteArray(1 << 20, 'x') + ") Tj ";
        QByteArray content;
        for (int i = 0; i < 12; ++i)
            content += chunk;
        const QByteArray deflated = qCompress(content, 9).mid(4);  // zlib stream without Qt's length
        QByteArray pdf = "%PDF-1.4\n";
        for (int i = 0; i < 10; ++i)
            pdf += "<< /Filter /FlateDecode >>\nstream\n" + deflated + "\nendstream\n";
        // Confirms that the input is really small, under 1 MiB, although its streams would unpack
        // to about 120 MiB.
        QVERIFY(pdf.size() < 1024 * 1024);
        // Each stream gives 9 Mi characters. Seven make 63 Mi plus 6 line breaks, still under 64
        // Mi, so an eighth is read: 72 Mi plus 7 separators, 75,497,479 in all. The last two
        // streams are not read.
        QCOMPARE(vexalo::scanPdfStreams(pdf).size(), 8 * (9 << 20) + 7);
    }
};

// Creates a main() with a QCoreApplication, so no display is needed. The .moc include after it is
// required because a class with Q_OBJECT is defined in this source file itself.
QTEST_GUILESS_MAIN(TestDocumentText)
#include "tst_documenttext.moc"
