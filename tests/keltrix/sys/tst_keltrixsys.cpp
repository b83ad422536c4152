/*
 * Tests the system layer: mapping Windows-style paths to POSIX ones, cleaning text through the
 * code page, converting wide text to UTF-8, and reading, writing and replacing whole files. The
 * path and code page tests are table-driven, with each _data slot supplying rows to the slot of
 * the same name. The file tests work in a Scratch folder and compare bytes. Drive mappings come
 * from environment variables and the transfer limit is set globally, so both outlast a single
 * call.
 */
#include "keltrix/sys/filedata.h"
#include "keltrix/sys/windowspath.h"
#include "keltrix/textencoding.h"
#include "keltrix/unicodetext.h"

#include "../keltrixfsutil.h"
#include "../keltrixtestmain.h"
#include "../keltrixtestutil.h"

#include <QtTest>

namespace {

using keltrixtest::q;
using keltrixtest::Scratch;

std::string sample(std::size_t size)
{
    std::string out;
    // The i / 7 term breaks the 256-byte period that i * 131 alone would have, so a repeated or
    // misplaced block shows: byte 0 is 0, while byte 1000 is (131000 + 142) & 0xFF = 70.
    for (std::size_t i = 0; i < size; ++i)
        out += static_cast<char>((i * 131 + i / 7) & 0xFF);
    return out;
}

// Lets every read and write move at most a few bytes for the life of the object.
class SmallTransfers
{
public:
    explicit SmallTransfers(std::size_t bytes) { keltrix::sys::setTransferLimitForTesting(bytes); }
    // Runs on an early return from a failed QVERIFY as well, so the limit does not leak into later
    // tests.
    ~SmallTransfers() { keltrix::sys::setTransferLimitForTesting(0); }
};

} // namespace

class TstKeltrixSys : public QObject
{
    Q_OBJECT

private slots:
    void toPosix_data();
    void toPosix();
    void throughTheCodePage_data();
    void throughTheCodePage();
    void wideToUtf8();
    void readsAndWritesLoopUntilDone();
    void replaceFailsWithoutTouchingTheTarget();
};

void TstKeltrixSys::toPosix_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("posix");
    QTest::newRow("backslashes") << "\\tmp\\a\\b" << true << "/tmp/a/b";
    QTest::newRow("relative") << "a\\b/c" << true << "a/b/c";
    QTest::newRow("empty") << "" << true << "";
    QTest::newRow("mapped drive") << "K:\\x\\y" << true << "/mnt/k/x/y";
    // The drive letter is matched without regard to case, and the rest of the path is appended to
    // the mapped folder.
    QTest::newRow("mapped drive in lower case") << "k:/" << true << "/mnt/k/";
    QTest::newRow("unmapped drive") << "J:/x" << false << "";
    // Without a separator after the colon the path would depend on a current folder per drive, so
    // it is refused, as is the bare "K:" below.
    QTest::newRow("drive-relative") << "K:x" << false << "";
    QTest::newRow("drive alone") << "K:" << false << "";
    QTest::newRow("network path") << "\\\\server\\share" << false << "";
    QTest::newRow("device path") << "//?/C:/x" << false << "";
    // Only a colon in second place marks a drive; here it is part of an ordinary name.
    QTest::newRow("colon later") << "ab:c" << true << "ab:c";
}

void TstKeltrixSys::toPosix()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QString, posix);
    qputenv("VX_EMU_DRIVE_K", "/mnt/k");
    // Cleared so that a mapping inherited from the environment cannot make the unmapped-drive row
    // succeed.
    qunsetenv("VX_EMU_DRIVE_J");
    std::string out = "untouched";
    QCOMPARE(keltrix::sys::toPosix(text.toStdString(), out), ok);
    // The output is compared for accepted paths only; what a refused path leaves in it is not part
    // of the check.
    if (ok)
        QCOMPARE(q(out), q(posix.toStdString()));
    qunsetenv("VX_EMU_DRIVE_K");
}

void TstKeltrixSys::throughTheCodePage_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("expected");
    // U+FFFD, the replacement character, in UTF-8. The rows below expect one for each byte of a
    // malformed sequence, not one for the whole sequence: the three bytes of the surrogate give
    // three.
    const QByteArray fffd("\xEF\xBF\xBD");
    QTest::newRow("ASCII") << QByteArray("a/b.txt") << QByteArray("a/b.txt");
    QTest::newRow("Chinese") << QByteArray("\xE4\xB8\xAD") << QByteArray("\xE4\xB8\xAD");
    QTest::newRow("four bytes") << QByteArray("\xF0\x9F\x98\x80") << QByteArray("\xF0\x9F\x98\x80");
    QTest::newRow("Latin-1 byte") << QByteArray("caf\xE9") << QByteArray("caf") + fffd;
    // C0 AF is a two-byte spelling of "/", which must not turn into a real separator.
    QTest::newRow("overlong") << QByteArray("\xC0\xAF") << fffd + fffd;
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << fffd + fffd + fffd;
    QTest::newRow("cut sequence") << QByteArray("\xE4\xB8") << fffd + fffd;
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << fffd + fffd + fffd + fffd;
}

void TstKeltrixSys::throughTheCodePage()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, expected);
    QCOMPARE(q(keltrix::sys::utf8ThroughCodePage(text.toStdString())), q(expected.toStdString()));
}

void TstKeltrixSys::wideToUtf8()
{
    QCOMPARE(keltrix::wideToUtf8(L"a\u4E2D"), std::string("a\xE4\xB8\xAD"));
    // Needs a wchar_t of 32 bits, where one unit can hold the whole character.
    QCOMPARE(keltrix::wideToUtf8(std::wstring(1, wchar_t(0x1F600))), std::string("\xF0\x9F\x98\x80"));
    // A pair stored as two units is one character; a lone half is none.
    QCOMPARE(keltrix::wideToUtf8(std::wstring{wchar_t(0xD83D), wchar_t(0xDE00)}), std::string("\xF0\x9F\x98\x80"));
    // The lone half is replaced, and the x after it must survive instead of being consumed as the
    // second half.
    QCOMPARE(keltrix::wideToUtf8(std::wstring{wchar_t(0xD83D), L'x'}), std::string("\xEF\xBF\xBDx"));
    QCOMPARE(keltrix::wideToUtf8(std::wstring{wchar_t(0x110000)}), std::string("\xEF\xBF\xBD"));
}

void TstKeltrixSys::readsAndWritesLoopUntilDone()
{
    Scratch dir;
    const std::string bytes = sample(100000);
    // With at most 1000 bytes a transfer, the 100000 bytes need at least 100 calls, so code that
    // trusts a single read or write fails here.
    SmallTransfers small(1000);
    QVERIFY(keltrix::sys::replaceFile(dir / "f.bin", bytes.data(), bytes.size()));
    QVERIFY(keltrixtest::readBytes(dir / "f.bin") == bytes);
    std::string out;
    QVERIFY(keltrix::sys::readWholeFile(dir / "f.bin", out));
    QCOMPARE(out.size(), bytes.size());
    QVERIFY(out == bytes);
    QVERIFY(keltrix::sys::appendToFile(dir / "f.bin", bytes.data(), 2500));
    QVERIFY(keltrix::sys::readWholeFile(dir / "f.bin", out));
    // Also shows that readWholeFile replaces what out held from the first read instead of adding
    // to it.
    QVERIFY(out == bytes + bytes.substr(0, 2500));

    // A read into a larger buffer stops at the end of the file.
    keltrix::sys::Descriptor fd = keltrix::sys::openForReading(dir / "f.bin");
    QVERIFY(fd.valid());
    std::vector<char> buffer(150000);
    std::size_t got = 0;
    QVERIFY(keltrix::sys::readUpTo(fd.get(), buffer.data(), buffer.size(), got));
    // 100000 + 2500 = 102500 bytes, less than the buffer of 150000: reaching the end early counts
    // as success and got tells the length.
    QCOMPARE(got, bytes.size() + 2500);
}

void TstKeltrixSys::replaceFailsWithoutTouchingTheTarget()
{
    Scratch dir;
    keltrixtest::writeBytes(dir / "keep", "old");
    // Fails because the parent folder does not exist; replaceFile is expected not to create it.
    QVERIFY(!keltrix::sys::replaceFile(dir / "missing/keep", "x", 1));
    // J has no mapping, since toPosix clears its variable, so the path cannot be translated.
    QVERIFY(!keltrix::sys::replaceFile("J:/keep", "x", 1));
    QVERIFY(keltrixtest::makeDir(dir / "folder"));
    // An existing folder must not be replaced by a file.
    QVERIFY(!keltrix::sys::replaceFile(dir / "folder", "x", 1));
    std::string encoded;
    QVERIFY(!keltrix::encodeTextFile(L"x", "utf-8", encoded));
    QCOMPARE(keltrixtest::readBytes(dir / "keep"), std::string("old"));
}

KELTRIX_TEST_MAIN(TstKeltrixSys)
#include "tst_keltrixsys.moc"
