/*
 * Tests the file helpers on real files, each test inside its own Scratch folder. Input files are
 * laid down with the keltrixtest helpers, and results are judged by those helpers, Python or
 * sha256sum, so the functions under test do not vouch for one another. Failure is probed as
 * carefully as success: missing paths, folders given as files, unknown encodings and sizes past 32
 * bits. The writing helpers return nothing, so their refusals can only be seen by looking at the
 * disk afterwards.
 */
#include "keltrix/filehelpers.h"

#include "keltrixfsutil.h"
#include "keltrixtestmain.h"
#include "keltrixtestutil.h"
#include "oracle.h"

#include <QtTest>

#include <climits>
#include <dirent.h>

namespace {

using keltrixtest::q;
using keltrixtest::Scratch;

// Widens byte by byte, which is right for ASCII only: a UTF-8 character of three bytes would turn
// into three wrong wide ones. The scratch paths passed in must therefore be plain ASCII.
std::wstring wide(const std::string& ascii)
{
    return std::wstring(ascii.begin(), ascii.end());
}

// Returns five bytes more than asked, because of the fixed tail: sampleBytes(10000) is 10005 bytes
// long. Compare against size() of the result, not against the argument.
std::string sampleBytes(std::size_t size)
{
    std::string out;
    out.reserve(size);
    // A fixed start value gives the same bytes in each run, so a failure can be repeated.
    std::uint32_t x = 12345;
    for (std::size_t i = 0; i < size; ++i) {
        // Unsigned arithmetic wraps at 32 bits by definition. The low bits of such a generator
        // repeat quickly, so the top byte is taken: the first x is 3554416254, which gives 0xD3.
        x = x * 1103515245 + 12345;
        out += static_cast<char>(x >> 24);
    }
    // The explicit length keeps the leading NUL; without it the string would end there and be
    // empty. NUL and CR LF at the end expose code that treats the data as a C string or as text.
    out += std::string("\0\r\n\r\n", 5);
    return out;
}

// The names in a folder ("." and ".." left out).
std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    // A folder that can't be opened gives an empty list, the same as an empty folder.
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(dir)) {
            // Copied at once, since the next readdir may overwrite the entry.
            const std::string name = e->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        ::closedir(dir);
    }
    // The order is whatever readdir gave, so sort before comparing more than one name.
    return names;
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data is not a test: it
// fills the table for the slot of the same name, which then runs once per row.
class TstFileHelpers : public QObject
{
    Q_OBJECT

private slots:
    void readFile();
    void readFileOfALargeSparseFile();
    void readFileToBuffer();
    void readFileToBufferRefusesFilesAboveIntMax();
    void writeFileEncodings_data();
    void writeFileEncodings();
    void writeFileUnknownEncodingLeavesTheFile();
    void writeBytesReplacesWholeAndLeavesNoTemporary();
    void writeBytesThroughALinkAndIntoAMissingFolder();
    void appendFile();
    void sizes_data();
    void sizes();
};

// The output is reset to "old text" before the failing reads and the empty one, so an empty string
// afterwards proves that read_file cleared it even when it returned false.
void TstFileHelpers::readFile()
{
    Scratch dir;
    std::string out = "old text";
    QVERIFY(!read_file((dir / "missing").c_str(), out));
    QCOMPARE(out, std::string());

    out = "old text";
    QVERIFY(!read_file(dir.path().c_str(), out));  // a folder is not a file
    QCOMPARE(out, std::string());

    keltrixtest::writeBytes(dir / "empty", "");
    out = "old text";
    QVERIFY(read_file((dir / "empty").c_str(), out));
    QCOMPARE(out, std::string());

    const std::string bytes = sampleBytes(10000);
    keltrixtest::writeBytes(dir / "data.bin", bytes);
    QVERIFY(read_file((dir / "data.bin").c_str(), out));
    QCOMPARE(out.size(), bytes.size());
    QVERIFY(out == bytes);
    // On Linux a backslash is an ordinary character in a name, so this path opens only if
    // read_file turns backslashes into slashes first.
    std::string backslashed = dir / "data.bin";
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
    QVERIFY(read_file(backslashed.c_str(), out));
    QVERIFY(out == bytes);
}

void TstFileHelpers::readFileOfALargeSparseFile()
{
    // Past 2 GiB the size needs 64 bits and one Linux read stops short; every byte must come back.
    Scratch dir;
    const std::string path = dir / "big.bin";
    // 2147487761 bytes. A single Linux read returns at most 2147479552, so at least 8209 bytes are
    // left for a further read.
    const long long size = (2LL << 30) + 4096 + 17;
    QVERIFY(keltrixtest::makeSparse(path, size));
    {
        // Opening for both in and out keeps the existing content, while out alone would cut the
        // file to nothing. The block closes the stream, so the tail is written before read_file
        // runs.
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(size - 5);
        f.write("tail!", 5);
    }
    std::string out;
    QVERIFY(read_file(path.c_str(), out));
    QCOMPARE(static_cast<long long>(out.size()), size);
    QCOMPARE(out.substr(out.size() - 5), std::string("tail!"));
    // The start of the file is a hole, which must read back as zero bytes.
    QCOMPARE(out[0], '\0');
}

void TstFileHelpers::readFileToBuffer()
{
    Scratch dir;
    // A recognisable non-null start value tells "pointer left alone" apart from "pointer set to
    // null".
    char untouched[1] = {'u'};
    char* buffer = untouched;
    QCOMPARE(read_file_to_buffer(wide(dir / "missing"), &buffer), 0);
    QVERIFY(buffer == untouched);
    QCOMPARE(read_file_to_buffer(wide(dir.path()), &buffer), 0);
    QVERIFY(buffer == untouched);
    keltrixtest::writeBytes(dir / "empty", "");
    QCOMPARE(read_file_to_buffer(wide(dir / "empty"), &buffer), 0);
    QVERIFY(buffer == untouched);  // nothing allocated

    const std::string bytes = sampleBytes(10000);
    keltrixtest::writeBytes(dir / "data.bin", bytes);
    QCOMPARE(read_file_to_buffer(wide(dir / "data.bin"), &buffer), int(bytes.size()));
    QVERIFY(std::string(buffer, bytes.size()) == bytes);
    // The caller owns the buffer and must free it with delete[]; the unsigned char overload
    // follows the same rule.
    delete[] buffer;
    unsigned char* ubuffer = nullptr;
    QCOMPARE(read_file_to_buffer(wide(dir / "data.bin"), &ubuffer), int(bytes.size()));
    QVERIFY(std::string(reinterpret_cast<char*>(ubuffer), bytes.size()) == bytes);
    delete[] ubuffer;
}

void TstFileHelpers::readFileToBufferRefusesFilesAboveIntMax()
{
    Scratch dir;
    const std::string path = dir / "big.bin";
    // The cast comes before the addition, because INT_MAX + 1 in int would overflow. The size,
    // 2147483648, is the first that an int result can't express.
    QVERIFY(keltrixtest::makeSparse(path, static_cast<off_t>(INT_MAX) + 1));
    char* buffer = nullptr;
    QCOMPARE(read_file_to_buffer(wide(path), &buffer), 0);
    QVERIFY(buffer == nullptr);
    // The same path shrunk to 1 MiB is accepted, so the refusal depended on the size.
    QVERIFY(keltrixtest::makeSparse(path, 1 << 20));
    QCOMPARE(read_file_to_buffer(wide(path), &buffer), 1 << 20);
    delete[] buffer;
}

void TstFileHelpers::writeFileEncodings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QString>("pythonCodec");
    // One character outside the 16-bit range: a single wchar_t on Linux, but two UTF-16 units or
    // four UTF-8 bytes in the file.
    const QString smiley = QString::fromUcs4(U"\U0001F600");
    // Python's codecs with a named byte order add no byte order mark, so the expected text brings
    // its own. UNICODE must give the same bytes as UTF-16LE.
    for (const auto& [name, codec] : {std::pair<QString, QString>{"UTF-8", "utf-8"}, {"UTF-16LE", "utf-16-le"},
                                      {"UNICODE", "utf-16-le"}}) {
        QTest::addRow("%s two lines", qPrintable(name)) << "a\nb" << name << codec;
        QTest::addRow("%s empty", qPrintable(name)) << "" << name << codec;
        QTest::addRow("%s Chinese line", qPrintable(name)) << QString::fromUtf8("\xE4\xB8\xAD\xE6\x96\x87\n") << name
                                                           << codec;
        QTest::addRow("%s surrogate pair", qPrintable(name)) << "x" + smiley + "y\n\n" << name << codec;
        // The CR already there is kept and a second one added: "a\r\nb" is expected as "a\r\r\nb".
        QTest::addRow("%s CR LF given", qPrintable(name)) << "a\r\nb" << name << codec;
    }
}

void TstFileHelpers::writeFileEncodings()
{
    QFETCH(QString, text);
    QFETCH(QString, encoding);
    QFETCH(QString, pythonCodec);
    Scratch dir;
    const std::string path = dir / "out.txt";
    // Longer old content would show through at the end if the file were not cut to the new length.
    keltrixtest::writeBytes(path, "previous content that is longer than the new one");
    write_file(wide(path), text.toStdWString(), encoding.toStdWString());
    // The doubled backslashes leave the escapes for Python to read. For "a\nb" in UTF-8 the result
    // is EF BB BF 61 0D 0A 62.
    const QByteArray expected = keltrixtest::python(
        "import sys; t = sys.argv[1]; "
        "sys.stdout.buffer.write(('\\ufeff' + t.replace('\\n', '\\r\\n')).encode(sys.argv[2]))",
        {text, pythonCodec});
    // Even an empty text yields the byte order mark, so no output at all means that Python failed.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(q(keltrixtest::readBytes(path)), q(expected.toStdString()));
}

void TstFileHelpers::writeFileUnknownEncodingLeavesTheFile()
{
    Scratch dir;
    const std::string path = dir / "keep.txt";
    keltrixtest::writeBytes(path, "keep me");
    // Encoding names are matched exactly: "utf-8" is refused although "UTF-8" works.
    for (const wchar_t* encoding : {L"latin1", L"utf-8", L"", L"UTF-16BE"}) {
        write_file(wide(path), L"new", encoding);
        QCOMPARE(keltrixtest::readBytes(path), std::string("keep me"));
    }
    write_file(wide(dir / "none.txt"), L"new", L"latin1");
    QVERIFY(!keltrixtest::lexists(dir / "none.txt"));
}

void TstFileHelpers::writeBytesReplacesWholeAndLeavesNoTemporary()
{
    Scratch dir;
    const std::string path = dir / "file.bin";
    keltrixtest::writeBytes(path, std::string(5000, 'o'));
    // An unusual mode, so that a file freshly created with default permissions would be noticed.
    QVERIFY(::chmod(path.c_str(), 0604) == 0);
    const std::string bytes = sampleBytes(3000);
    write_file(path.c_str(), bytes);
    // The lambda writes the expected bytes to a second file just before it is hashed, which is why
    // "expected" appears in the folder listing below.
    QCOMPARE(keltrixtest::sha256sum(path), keltrixtest::sha256sum([&] {
                 keltrixtest::writeBytes(dir / "expected", bytes);
                 return dir / "expected";
             }()));
    struct stat st;
    QVERIFY(::stat(path.c_str(), &st) == 0);
    QCOMPARE(int(st.st_mode & 0777), 0604);  // a replaced file keeps its permissions
    write_file((dir / "new.bin").c_str(), "");
    QVERIFY(keltrixtest::lexists(dir / "new.bin"));
    QCOMPARE(keltrixtest::readBytes(dir / "new.bin"), std::string());
    std::vector<std::string> names = namesIn(dir.path());
    std::sort(names.begin(), names.end());
    // A temporary file left behind would show up here as an extra name.
    QCOMPARE(names, (std::vector<std::string>{"expected", "file.bin", "new.bin"}));
}

void TstFileHelpers::writeBytesThroughALinkAndIntoAMissingFolder()
{
    Scratch dir;
    keltrixtest::writeBytes(dir / "target", "old");
    QVERIFY(keltrixtest::makeLink(dir / "target", dir / "link"));
    write_file((dir / "link").c_str(), "new");
    QVERIFY(keltrixtest::isLink(dir / "link"));  // the link stays, the file it names changes
    QCOMPARE(keltrixtest::readBytes(dir / "target"), std::string("new"));

    write_file((dir / "missing/file").c_str(), "x");
    QVERIFY(!keltrixtest::lexists(dir / "missing"));
    QVERIFY(keltrixtest::makeDir(dir / "sub"));
    keltrixtest::writeBytes(dir / "sub/inner", "kept");
    write_file((dir / "sub").c_str(), "x");  // a folder is never replaced
    struct stat st;
    QVERIFY(::stat((dir / "sub").c_str(), &st) == 0 && S_ISDIR(st.st_mode));
    QCOMPARE(keltrixtest::readBytes(dir / "sub/inner"), std::string("kept"));
    // The text must not have landed inside the folder under another name either.
    QCOMPARE(namesIn(dir / "sub"), std::vector<std::string>{"inner"});
}

void TstFileHelpers::appendFile()
{
    Scratch dir;
    const std::string path = dir / "log.txt";
    append_file(path.c_str(), "first\n");
    QCOMPARE(keltrixtest::readBytes(path), std::string("first\n"));
    // With the 6 bytes already there the file must reach 2011 bytes, NUL and CR LF unchanged.
    const std::string bytes = sampleBytes(2000);
    append_file(path.c_str(), bytes);
    keltrixtest::writeBytes(dir / "expected", "first\n" + bytes);
    QCOMPARE(keltrixtest::sha256sum(path), keltrixtest::sha256sum(dir / "expected"));
    append_file((dir / "missing/log.txt").c_str(), "x");
    QVERIFY(!keltrixtest::lexists(dir / "missing"));
}

void TstFileHelpers::sizes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("sparseSize");  // -1: no file made; -2: a folder
    QTest::addColumn<qint64>("openedSize");  // get_file_size
    QTest::addColumn<qint64>("statSize");    // get_flie_size
    // The one row where the two functions differ: a missing file is 0 for get_file_size and -1 for
    // get_flie_size.
    QTest::newRow("missing") << "missing" << qint64(-1) << qint64(0) << qint64(-1);
    QTest::newRow("empty") << "empty" << qint64(0) << qint64(0) << qint64(0);
    QTest::newRow("10000 bytes") << "small" << qint64(10000) << qint64(10000) << qint64(10000);
    QTest::newRow("3 GiB") << "big" << qint64(3LL << 30) << qint64(3LL << 30) << qint64(3LL << 30);
    QTest::newRow("a folder") << "folder" << qint64(-2) << qint64(0) << qint64(0);
}

void TstFileHelpers::sizes()
{
    QFETCH(QString, name);
    QFETCH(qint64, sparseSize);
    QFETCH(qint64, openedSize);
    QFETCH(qint64, statSize);
    Scratch dir;
    const std::string path = dir / name.toStdString();
    if (sparseSize >= 0)
        QVERIFY(keltrixtest::makeSparse(path, sparseSize));
    if (sparseSize == -2)
        QVERIFY(keltrixtest::makeDir(path));
    // Checks the test file itself first, so a wrong fixture isn't blamed on the size functions.
    if (sparseSize >= 0) {
        const QString oracle = keltrixtest::pythonLine("import os, sys; print(os.stat(sys.argv[1]).st_size)", path);
        QCOMPARE(oracle.toLongLong(), sparseSize);
    }
    QCOMPARE(qint64(get_file_size(path)), openedSize);
    QCOMPARE(qint64(get_file_size(wide(path))), openedSize);
    QCOMPARE(qint64(get_flie_size(path.c_str())), statSize);
    QCOMPARE(qint64(get_flie_size(wide(path).c_str())), statSize);
}

KELTRIX_TEST_MAIN(TstFileHelpers)
#include "tst_filehelpers.moc"
