// ZIP inflate (beside `unzip -p` on the same archive), delimited and workbook tables, and the
// PDF stream scanner, each on an input made once per run.
#include "core/datasource/crc32.h"
#include "core/documents/pdfstreamscanner.h"
#include "core/documents/tablereader.h"
#include "core/documents/zipreader.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <zlib.h>

namespace {

// Created on first use, shared by the cases, and removed with its contents when the program exits.
QTemporaryDir& workDir()
{
    static QTemporaryDir dir;
    return dir;
}

void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    // A short write stops the program too, as timing a cut-off input would give a wrong figure.
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Deflates data in one call. windowBits of -15 gives raw deflate, which ZIP members use; 15 adds
// the zlib header and checksum that PDF's FlateDecode expects.
QByteArray deflateData(const QByteArray& data, int windowBits)
{
    z_stream s{};
    deflateInit2(&s, 6, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    // deflateBound needs the initialised stream, because the bound depends on its settings. With a
    // buffer of that size a single deflate call with Z_FINISH can complete.
    QByteArray out(int(deflateBound(&s, uLong(data.size()))), Qt::Uninitialized);
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    s.avail_in = uInt(data.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = uInt(out.size());
    deflate(&s, Z_FINISH);
    // total_out is the true packed length; the rest of the buffer is uninitialised and must be cut
    // off.
    out.resize(int(s.total_out));
    deflateEnd(&s);
    return out;
}

void le16(QByteArray& o, quint32 v) { o.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); }
// Low half first, so 0x04034b50 is written as the bytes 50 4b 03 04, the signature of a ZIP
// member.
void le32(QByteArray& o, quint32 v) { le16(o, v & 0xFFFF); le16(o, v >> 16); }

// A ZIP archive of deflated members, as an office suite writes its packages.
QByteArray makeZip(const QVector<QPair<QByteArray, QByteArray>>& members)
{
    // out collects headers and data while central collects the matching directory records, which
    // have to come after the last member.
    QByteArray out;
    QByteArray central;
    for (const auto& m : members) {
        const QByteArray packed = deflateData(m.second, -15);
        // ZIP stores the checksum of the unpacked data, not of the packed bytes.
        const quint32 crc = vexalo::crc32(m.second);
        // Must be taken before the header is appended, because the directory record points to the
        // header's first byte.
        const quint32 offset = quint32(out.size());
        // Local header: signature, version 2.0, no flags, method 8 for deflate, and a zero time
        // and date. The sizes are already known, so they go straight into the header and no data
        // descriptor follows the data.
        le32(out, 0x04034b50); le16(out, 20); le16(out, 0); le16(out, 8); le32(out, 0);
        le32(out, crc); le32(out, quint32(packed.size())); le32(out, quint32(m.second.size()));
        le16(out, quint32(m.first.size())); le16(out, 0);
        out.append(m.first).append(packed);
        // The directory record repeats these values with one more version field in front. After
        // the name length come zeros for the extra field, comment, disk number and attributes,
        // then the header offset and the name.
        le32(central, 0x02014b50); le16(central, 20); le16(central, 20); le16(central, 0); le16(central, 8);
        le32(central, 0); le32(central, crc); le32(central, quint32(packed.size()));
        le32(central, quint32(m.second.size())); le16(central, quint32(m.first.size()));
        le16(central, 0); le16(central, 0); le16(central, 0); le16(central, 0); le32(central, 0);
        le32(central, offset);
        central.append(m.first);
    }
    // Taken before central is appended, since the end record must say where the directory begins.
    const quint32 centralOffset = quint32(out.size());
    out.append(central);
    // The end record, from which a reader finds the directory. It holds the member count twice,
    // for this disk and in total, in 16 bits, so this writer suits archives of at most 65,535
    // members.
    le32(out, 0x06054b50); le16(out, 0); le16(out, 0); le16(out, quint32(members.size()));
    le16(out, quint32(members.size())); le32(out, quint32(central.size())); le32(out, centralOffset); le16(out, 0);
    return out;
}

// 100 MiB of log-like text lines, deflated into an archive by Info-ZIP `zip` when it is
// installed (else by zlib here), kept in a file for `unzip -p` and in memory for the reader.
struct InflateInput {
    QString archive;
    QByteArray bytes;
    // The unpacked size, which the reader's result is checked against and both throughput figures
    // are based on.
    qint64 memberSize = 0;
};

const InflateInput& inflateInput()
{
    // Built on the first call, before a timed loop starts, so both inflate cases work on the same
    // archive.
    static const InflateInput input = [] {
        InflateInput in;
        QByteArray text;
        // The loop may pass 100 MiB by part of a line; the 256 spare bytes hold that, so the
        // buffer does not have to grow.
        text.reserve(100 * 1024 * 1024 + 256);
        QRandomGenerator rng(100);
        for (int line = 0; text.size() < 100 * 1024 * 1024; ++line) {
            text += "2024-05-";
            text += QByteArray::number(1 + line % 28);
            text += " worker-";
            text += QByteArray::number(rng.bounded(64));
            text += " request ";
            text += QByteArray::number(rng.generate(), 16);
            text += " took ";
            text += QByteArray::number(rng.bounded(100000));
            text += line % 3 ? " us status ok\n" : " us status retry, queue depth growing\n";
        }
        // Cuts to exactly 104,857,600 bytes, which can fall in the middle of a line.
        text.truncate(100 * 1024 * 1024);
        in.memberSize = text.size();
        const QString member = workDir().filePath(QStringLiteral("member.txt"));
        writeFile(member, text);
        in.archive = workDir().filePath(QStringLiteral("inflate.zip"));
        bool made = false;
        if (!QStandardPaths::findExecutable(QStringLiteral("zip")).isEmpty()) {
            QProcess zip;
            // Running zip inside the folder lets it be given the bare name, so the member is
            // stored as member.txt, the name both cases ask for.
            zip.setWorkingDirectory(workDir().path());
            zip.start(QStringLiteral("zip"), {QStringLiteral("-q"), QStringLiteral("-6"), QStringLiteral("-X"),
                                              in.archive, QStringLiteral("member.txt")});
            // -1 waits without the default limit of 30 seconds. A program that fails to start
            // makes waitForFinished return false, which leads to the fallback below.
            made = zip.waitForFinished(-1) && zip.exitCode() == 0;
        }
        // Opening for writing truncates, so whatever a failed zip left under this name is
        // replaced.
        if (!made)
            writeFile(in.archive, makeZip({{"member.txt", text}}));
        QFile::remove(member);
        QFile f(in.archive);
        f.open(QIODevice::ReadOnly);
        in.bytes = f.readAll();
        return in;
    }();
    return input;
}

void BM_ZipInflate100MiB(benchmark::State& state)
{
    const InflateInput& in = inflateInput();
    for (auto _ : state) {
        // The archive is already in memory, so no file access is timed. The check covers the size
        // of the result, not its content.
        const QByteArray out = vexalo::readZipMember(in.bytes, QStringLiteral("member.txt"));
        if (out.size() != in.memberSize)
            state.SkipWithError("wrong member size");
        benchmark::DoNotOptimize(out.constData());
    }
    // Counts unpacked bytes, so the rate is the speed of output and can be compared with the unzip
    // case.
    state.SetBytesProcessed(state.iterations() * in.memberSize);
}

// The same member through Info-ZIP's `unzip -p`, its output thrown away.
void BM_UnzipPipe100MiB(benchmark::State& state)
{
    const InflateInput& in = inflateInput();
    if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty()) {
        state.SkipWithError("unzip is not installed");
        return;
    }
    for (auto _ : state) {
        // A new process runs in each iteration, so its start and its reading of the archive file
        // are part of the time.
        QProcess unzip;
        unzip.setStandardOutputFile(QProcess::nullDevice());
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), in.archive, QStringLiteral("member.txt")});
        if (!unzip.waitForFinished(-1) || unzip.exitCode() != 0)
            state.SkipWithError("unzip failed");
    }
    state.SetBytesProcessed(state.iterations() * in.memberSize);
}

// 200,000 rows of 10 columns: names, quoted texts with commas, numbers.
QByteArray csvText()
{
    QByteArray csv;
    QRandomGenerator rng(200);
    for (int r = 0; r < 200000; ++r) {
        csv += "item-" + QByteArray::number(r) + ',';
        // The comma inside the quotes belongs to the field. A reader that split at every comma
        // would see 11 columns instead of 10.
        csv += "\"Street " + QByteArray::number(rng.bounded(5000)) + ", Town\",";
        // Seven numbers, besides the name, the street and the closing yes or no, make the ten
        // columns. There is no header line, so the rows number exactly 200,000.
        for (int c = 0; c < 7; ++c)
            csv += QByteArray::number(rng.bounded(1000000) / 100.0) + ',';
        csv += r % 2 ? "yes\n" : "no\n";
    }
    return csv;
}

const QString& csvFile()
{
    static const QString path = [] {
        const QString p = workDir().filePath(QStringLiteral("grid.csv"));
        writeFile(p, csvText());
        return p;
    }();
    return path;
}

// Reads a 200,000-row table file once per iteration.
void readGrid(benchmark::State& state, const QString& path)
{
    for (auto _ : state) {
        const vexalo::TableData t = vexalo::readTableFile(path, 0, QString());
        // Both generators must keep to this row count, and to the ten columns assumed in the cell
        // count below.
        if (t.rows.size() != 200000)
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(t.rows.constData());
    }
    state.SetItemsProcessed(state.iterations() * 200000 * 10);
}

// The file is made while the argument is evaluated, before readGrid starts its loop, so writing it
// is not timed.
void BM_ReadCsv200kx10(benchmark::State& state) { readGrid(state, csvFile()); }

// The same grid as a workbook: five text columns over 100,000 shared strings, five numbers.
const QString& xlsxFile()
{
    static const QString path = [] {
        // count is the number of references, five text cells in 200,000 rows; uniqueCount must
        // match the loop that follows.
        QByteArray shared = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                            "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                            "count=\"1000000\" uniqueCount=\"100000\">";
        for (int i = 0; i < 100000; ++i)
            shared += "<si><t>shared text " + QByteArray::number(i) + "</t></si>";
        shared += "</sst>";
        QByteArray sheet = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                           "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
        QRandomGenerator rng(300);
        static const char* const cols[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"};
        // Rows count from 1, as cell references such as A1 do.
        for (int r = 1; r <= 200000; ++r) {
            const QByteArray row = QByteArray::number(r);
            sheet += "<row r=\"" + row + "\">";
            for (int c = 0; c < 10; ++c) {
                sheet += QByteArray("<c r=\"") + cols[c] + row + '"';
                if (c % 2 == 0)
                    sheet += " t=\"s\"><v>" + QByteArray::number(rng.bounded(100000)) + "</v></c>";
                else
                    sheet += " s=\"1\"><v>" + QByteArray::number(rng.bounded(10000000) / 1000.0) + "</v></c>";
            }
            sheet += "</row>";
        }
        sheet += "</sheetData></worksheet>";
        // The sheet is found in two steps: the workbook gives Grid the id rId1, and the
        // relationships map that id to worksheets/sheet1.xml, relative to xl. The member names
        // given to makeZip must agree with this.
        const QByteArray workbook =
            "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
            "<sheets><sheet name=\"Grid\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
        const QByteArray rels = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                "<Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>";
        const QString p = workDir().filePath(QStringLiteral("grid.xlsx"));
        writeFile(p, makeZip({{"xl/workbook.xml", workbook},
                              {"xl/_rels/workbook.xml.rels", rels},
                              {"xl/sharedStrings.xml", shared},
                              {"xl/worksheets/sheet1.xml", sheet}}));
        return p;
    }();
    return path;
}

void BM_ReadXlsx200kx10(benchmark::State& state) { readGrid(state, xlsxFile()); }

// About 20 MB of PDF: pages of Flate-compressed text operators and, between them, binary
// image streams that the scanner reads as they are.
const QByteArray& pdf20MB()
{
    static const QByteArray pdf = []() -> QByteArray {
        QByteArray out = "%PDF-1.4\n";
        QRandomGenerator rng(400);
        int object = 1;
        // Each turn adds one text page and one image, so the size ends a little above 20,000,000
        // bytes.
        while (out.size() < 20 * 1000 * 1000) {
            QByteArray content = "BT /F1 10 Tf 12 TL 50 780 Td\n";
            for (int line = 0; line < 60; ++line) {
                // Gives the scanner an array of strings broken up by spacing numbers, an octal
                // escape for é and escaped parentheses that must not end the string.
                content += "[(Line ) -20 (" + QByteArray::number(line) + ") 120 (of a page about item "
                    + QByteArray::number(rng.bounded(100000)) + ", caf\\351 \\(note\\))] TJ T*\n";
                // Six of the 60 lines are followed by a string in PDF's hexadecimal form.
                if (line % 10 == 9)
                    content += "0 -14 Td <48656c6c6f> Tj\n";
            }
            content += "ET\n";
            const QByteArray packed = deflateData(content, 15);
            out += QByteArray::number(object++) + " 0 obj\n<< /Length " + QByteArray::number(packed.size())
                + " /Filter /FlateDecode >>\nstream\n" + packed + "\nendstream\nendobj\n";
            // 24 KiB of random bytes, filled as 6,144 words of 32 bits. They are not a real JPEG
            // despite the DCTDecode filter; they stand for bulk that the scanner has to get past.
            QByteArray image(24 * 1024, Qt::Uninitialized);
            rng.fillRange(reinterpret_cast<quint32*>(image.data()), image.size() / 4);
            out += QByteArray::number(object++) + " 0 obj\n<< /Type /XObject /Subtype /Image /Length "
                + QByteArray::number(image.size()) + " /Filter /DCTDecode >>\nstream\n" + image + "\nendstream\nendobj\n";
        }
        out += "%%EOF\n";
        return out;
    }();
    return pdf;
}

// Times the scan of one PDF whose text must start with `first`.
void timePdfScan(benchmark::State& state, const QByteArray& pdf, QLatin1String first)
{
    // The text is checked in every iteration, so a scan that finds nothing is reported as an error
    // and not as a fast result.
    for (auto _ : state) {
        const QString text = vexalo::scanPdfStreams(pdf);
        if (text.isEmpty() || !text.startsWith(first))
            state.SkipWithError("no text");
        benchmark::DoNotOptimize(text.constData());
    }
    // Counts the bytes of the PDF as stored, not the inflated streams.
    state.SetBytesProcessed(state.iterations() * pdf.size());
}

void BM_PdfScan20MB(benchmark::State& state) { timePdfScan(state, pdf20MB(), QLatin1String("")); }

// About 6.5 MB of PDF: a hundred Flate streams of 64 MiB of spaces each, between two text streams.
void BM_PdfScanInflateBombs(benchmark::State& state)
{
    static const QByteArray pdf = []() -> QByteArray {
        // Deflated once and appended a hundred times. Each copy takes about 65 KB but stands for
        // 67,108,864 bytes, so inflating them all in full would produce 6.25 GiB.
        const QByteArray spaces = deflateData(QByteArray(64 * 1024 * 1024, ' '), 15);
        const QByteArray hello = deflateData("(Hello) Tj", 15);
        // This first text stream is the one the check for Hello sees, as it looks at the start of
        // the result.
        QByteArray out = "%PDF-1.4\n<< /Filter /FlateDecode >>\nstream\n" + hello + "\nendstream\n";
        for (int i = 0; i < 100; ++i)
            out += "<< /Filter /FlateDecode >>\nstream\n" + spaces + "\nendstream\n";
        return out + "<< /Filter /FlateDecode >>\nstream\n" + hello + "\nendstream\n";
    }();
    timePdfScan(state, pdf, QLatin1String("Hello"));
}

// 300,000 small Flate streams, each one inflate set-up.
void BM_PdfScanManySmallStreams(benchmark::State& state)
{
    static const QByteArray pdf = []() -> QByteArray {
        // One space holds no text operator, so these streams add work but no text, and the leading
        // Hello stream alone satisfies the check.
        const QByteArray blank = deflateData(" ", 15);
        QByteArray out = "%PDF-1.4\n<< /Filter /FlateDecode >>\nstream\n" + deflateData("(Hello) Tj", 15) + "\nendstream\n";
        // The dictionary is cut down to the filter name, which keeps the bytes around each stream
        // few and lets the set-up weigh most.
        for (int i = 0; i < 300000; ++i)
            out += "<</FlateDecode>>stream\n" + blank + "\nendstream\n";
        return out;
    }();
    timePdfScan(state, pdf, QLatin1String("Hello"));
}

} // namespace

// Real time is needed for the comparison: unzip works in a child process, whose CPU time would not
// appear in this program's own.
BENCHMARK(BM_ZipInflate100MiB)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UnzipPipe100MiB)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadCsv200kx10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadXlsx200kx10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PdfScan20MB)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PdfScanInflateBombs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PdfScanManySmallStreams)->Unit(benchmark::kMillisecond)->UseRealTime();
