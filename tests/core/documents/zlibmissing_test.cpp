/*
 * Runs the document readers in a process where zlib is unavailable and checks what still reads and
 * which messages the rest gives. initTestCase runs first and confirms that state; when it fails,
 * Qt Test skips the other tests. VX_ZLIB_LIBRARY has to be set by whoever starts the program,
 * since the code here only checks for it. The PDF and office document tests also point PATH at the
 * temporary folder while text is extracted, so external tools cannot stand in for the built-in
 * readers.
 */
#include "core/documents/documenttext.h"
#include "core/documents/pdfstreamscanner.h"
#include "core/documents/tablereader.h"
#include "core/documents/zipreader.h"
#include "core/documents/zlibruntime.h"

#include "tests/core/testfiles.h"
#include "tests/core/testzipwriter.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace vexalo;

namespace {

const QString kData = QStringLiteral(VEXALO_TEST_DATA_DIR "/");

} // namespace

// Without zlib, stored members still read and deflated content reads as empty, which every
// reader turns into its own message.
class TestZlibMissing : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(qEnvironmentVariableIsSet("VX_ZLIB_LIBRARY"));
        QVERIFY(!ZlibRuntime::instance().isAvailable());
    }

    void storedMembersStillRead()
    {
        const QString archive = kData + QLatin1String("zip/stored.zip");
        QProcess unzip;
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), archive, QStringLiteral("random.bin")});
        QVERIFY(unzip.waitForFinished(60000));
        const QByteArray expected = unzip.readAllStandardOutput();
        // Guards the comparison: a failed unzip would leave expected empty, and an empty result
        // would then count as equal.
        QCOMPARE(expected.size(), 70000);
        QVERIFY(readZipMember(readTestFile(archive), QStringLiteral("random.bin")) == expected);
    }

    void deflatedMembersReadEmpty()
    {
        QCOMPARE(readZipMember(readTestFile(kData + QLatin1String("zip/deflated.zip")), QStringLiteral("docs/Text.txt")),
                 QByteArray());
        // The length is given because the bytes end in zero, where a plain C string would stop.
        QCOMPARE(inflateRaw(QByteArray("\x4b\x4c\x4a\x06\x00", 5)), QByteArray());
    }

    void workbookSheetCannotBeRead()
    {
        const TableData book = readTableFile(kData + QLatin1String("office/book.xlsx"), 0, QString());
        QVERIFY(!book.ok);
        // The names are listed even though the sheet's content could not be read, and the error
        // names the sheet.
        QCOMPARE(book.sheetNames, QStringList({"Sheet1"}));
        QCOMPARE(book.error, QStringLiteral("无法读取工作表「Sheet1」。"));

        const QString stored = m_dir.filePath(QStringLiteral("stored.xlsx"));
        writeTestFile(stored, makeStoredZip({{"xl/worksheets/sheet1.xml",
                                              "<worksheet><sheetData><row><c r=\"B1\"><v>7</v></c></row>"
                                              "</sheetData></worksheet>",
                                              {},
                                              {}}})
                                  .bytes);
        // Only B1 is present, so the row gets an empty cell for column A in front of the 7.
        const TableData plain = readTableFile(stored, 0, QString());
        QVERIFY(plain.ok);
        QCOMPARE(plain.rows, TableRows({{"", "7"}}));
    }

    void documentsCannotBeRead_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("error");
        QTest::newRow("docx") << "office/sample.docx" << "无法读取 word/document.xml，文件可能已损坏或被加密。";
        QTest::newRow("odt") << "office/sample.odt" << "无法读取 content.xml，文件可能已损坏。";
        QTest::newRow("flate pdf") << "pdf/flate.pdf"
                                   << "未能从该 PDF 提取文本。\n扫描版 PDF 需要 OCR；使用嵌入子集字体的 PDF 可能需要安装 poppler/pdftotext。";
    }
    void documentsCannotBeRead()
    {
        QFETCH(QString, file);
        QFETCH(QString, error);
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", m_dir.path().toLocal8Bit());  // no pdftotext: the stream scanner reads
        QString message;
        const QString text = extractDocumentText(kData + file, &message);
        // PATH belongs to the whole process, so it goes back before the first check; a failing
        // QVERIFY returns at once and would leave later tests with the changed value.
        qputenv("PATH", path);
        QVERIFY(text.trimmed().isEmpty());
        QCOMPARE(message, error);
    }

    void uncompressedPdfStillReads()
    {
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", m_dir.path().toLocal8Bit());
        QString message;
        const QString text = extractDocumentText(kData + QLatin1String("pdf/plain.pdf"), &message);
        qputenv("PATH", path);
        QVERIFY(message.isEmpty());
        QVERIFY(text.startsWith(QLatin1String("Hello (world)\n")));
    }
};

QTEST_GUILESS_MAIN(TestZlibMissing)
#include "zlibmissing_test.moc"
