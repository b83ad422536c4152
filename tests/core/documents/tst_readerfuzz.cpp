// Bounded fuzz runs: fixtures mutated with a fixed seed go through the ZIP, workbook and PDF
// readers, which must neither crash nor hang and must keep their bounds.
#include "core/documents/pdfstreamscanner.h"
#include "core/documents/tablereader.h"
#include "core/documents/xlsxreader.h"
#include "core/documents/zipreader.h"

#include "tests/core/testfiles.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

using namespace vexalo;

namespace {

const QString kData = QStringLiteral(VEXALO_TEST_DATA_DIR "/");
// The seed lists hold three or four entries and are picked by run % size, so each seed gets 100 or
// 75 of these runs.
constexpr int kRuns = 300;

// One to eight edits: flipped bits, bytes set to 0x00 or 0xFF, a range removed, duplicated or
// cut off at the end, or a 32-bit field overwritten with a large value.
QByteArray mutate(QByteArray data, QRandomGenerator& rng)
{
    // bounded(8) gives 0 to 7, hence one to eight edits. The loop also stops once the data is
    // empty, because no valid position is left to edit.
    const int edits = 1 + int(rng.bounded(8));
    for (int e = 0; e < edits && !data.isEmpty(); ++e) {
        const int pos = int(rng.bounded(data.size()));
        switch (rng.bounded(7)) {
        case 0:
            data[pos] = char(data.at(pos) ^ (1 << rng.bounded(8)));
            break;
        case 1:
            data[pos] = rng.bounded(2) ? char(0xFF) : char(0);
            break;
        case 2:
            data.remove(pos, 1 + int(rng.bounded(64)));
            break;
        case 3:
            // mid() returns a copy, which goes in right before the original, so the range then
            // stands twice in a row.
            data.insert(pos, data.mid(pos, 1 + int(rng.bounded(64))));
            break;
        case 4:
            data.truncate(pos);
            break;
        case 5:
            // Each byte becomes 0xF0 to 0xFF, so a 32-bit size or offset hit here reads as at
            // least 0xF0F0F0F0, or as a negative number if signed. Near the end of the data fewer
            // than four bytes are written.
            for (int i = 0; i < 4 && pos + i < data.size(); ++i)
                data[pos + i] = char(0xF0 | rng.bounded(16));
            break;
        default:
            data[pos] = char(rng.bounded(256));
            break;
        }
    }
    return data;
}

} // namespace

class TestReaderFuzz : public QObject {
    Q_OBJECT
private slots:
    void zipMembers()
    {
        // One generator serves all runs of a test, so a run depends on every draw before it.
        // Reproducing run 57 means replaying runs 0 to 56 first.
        QRandomGenerator rng(20240801);
        const QStringList members = {QStringLiteral("random.bin"), QStringLiteral("docs/Text.txt"),
                                     QStringLiteral("empty.txt"), QStringLiteral("名字.txt")};
        const QVector<QByteArray> bases = {readTestFile(kData + QLatin1String("zip/deflated.zip")),
                                           readTestFile(kData + QLatin1String("zip/stored.zip")),
                                           readTestFile(kData + QLatin1String("zip/stream.zip"))};
        for (int run = 0; run < kRuns; ++run) {
            // mutate() takes its data by value, so the seeds stay intact and edits do not pile up
            // from run to run.
            const QByteArray zip = mutate(bases.at(run % bases.size()), rng);
            for (const QString& member : members)
                QVERIFY(readZipMember(zip, member).size() <= 128 * 1024 * 1024 + 64 * 1024);
            QVERIFY(readZipMember(zip, QStringLiteral("-")).size() <= 128 * 1024 * 1024 + 64 * 1024);
        }
    }

    void workbookFiles()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QRandomGenerator rng(777);
        const QByteArray base = readTestFile(kData + QLatin1String("office/book.xlsx"));
        const QString path = dir.filePath(QStringLiteral("fuzz.xlsx"));
        for (int run = 0; run < kRuns; ++run) {
            writeTestFile(path, mutate(base, rng));
            // The index is 0, 1 or 2 while the intact workbook has two sheets, so requests past
            // the last sheet are covered too.
            const TableData data = readTableFile(path, int(rng.bounded(3)), QString());
            // A failed read must say why: a result that is neither ok nor explained fails the
            // test.
            QVERIFY(data.ok || !data.error.isEmpty());
            QVERIFY(data.rows.size() <= 200000);
            for (const QStringList& row : data.rows)
                QVERIFY(row.size() <= 16384);
        }
    }

    void sheetXml()
    {
        // Edits made after unpacking reach the XML parser directly, whereas an edit to the archive
        // may already stop at the ZIP layer.
        QRandomGenerator rng(4242);
        const QByteArray base = readZipMember(readTestFile(kData + QLatin1String("office/book.xlsx")),
                                              QStringLiteral("xl/worksheets/sheet1.xml"));
        // With an empty part, mutate() would return it unchanged and two of the three seeds would
        // test nothing.
        QVERIFY(!base.isEmpty());
        // Seeds beside the workbook's own sheet: cells without references, and a part cut off.
        const QByteArray unreferenced =
            "<worksheet><sheetData><row><c><v>1</v></c><c t=\"s\"><v>0</v></c><c r=\"XFC1\"><v>x</v></c><c><v>2</v></c>"
            "<c><v>3</v></c></row><row><c t=\"b\"><v>1</v></c></row></sheetData></worksheet>";
        const QVector<QByteArray> bases = {base, unreferenced, base.left(base.size() / 2)};
        const QStringList shared = {QStringLiteral("a"), QStringLiteral("b")};
        for (int run = 0; run < kRuns; ++run) {
            QString error;
            const TableRows rows = parseSheet(mutate(bases.at(run % bases.size()), rng), shared, &error);
            // Rows and an error must not come together, or a caller could take part of a sheet for
            // the whole.
            QVERIFY(error.isEmpty() || rows.isEmpty());
            QVERIFY(rows.size() <= 200000);
            for (const QStringList& row : rows)
                QVERIFY(row.size() <= 16384);
        }
    }

    void pdfFiles()
    {
        QRandomGenerator rng(1337);
        // Beside the fixtures, a seed of Flate streams that inflate to far more than they hold.
        QByteArray bomb = "%PDF-1.4\n";
        // qCompress() puts a four-byte length before the zlib data. mid(4) drops it, since a Flate
        // stream holds the zlib data alone.
        const QByteArray spaces = qCompress(QByteArray(4 * 1024 * 1024, ' '), 9).mid(4);
        for (int i = 0; i < 3; ++i)
            bomb += "<< /Filter /FlateDecode >>\nstream\n" + spaces + "\nendstream\n";
        bomb += "<< /Filter /FlateDecode >>\nstream\n" + qCompress(QByteArray("(Hello) Tj"), 9).mid(4) + "\nendstream\n";
        const QVector<QByteArray> bases = {readTestFile(kData + QLatin1String("pdf/flate.pdf")),
                                           readTestFile(kData + QLatin1String("pdf/plain.pdf")),
                                           readTestFile(kData + QLatin1String("office/sample.pdf")), bomb};
        // The result is not compared: these runs only show that the scan returns.
        for (int run = 0; run < kRuns; ++run)
            scanPdfStreams(mutate(bases.at(run % bases.size()), rng));
        // The content streams themselves, mutated after inflating.
        const QByteArray plain = readTestFile(kData + QLatin1String("pdf/plain.pdf"));
        // Seven is the length of "stream\n", so start is the first byte of the stream's data.
        const int start = plain.indexOf("stream\n") + 7;
        const QByteArray content = plain.mid(start, plain.indexOf("endstream") - start);
        // The limit is 8 MiB plus twice the length of the unmutated content.
        for (int run = 0; run < kRuns; ++run)
            QVERIFY(pdfContentText(mutate(content, rng)).size() <= 8388608 + content.size() * 2);
    }
};

QTEST_GUILESS_MAIN(TestReaderFuzz)
#include "tst_readerfuzz.moc"
