/*
 * Tests the SHA-256 code and the plain exported functions built for C-style callers. The block
 * functions are run directly through Sha256 objects, once for each engine the CPU supports, and
 * the exported digest functions are then checked on texts and files. Expected values come from
 * outside the library: published digests, Python, sha256sum and the kernel's CPU list. Output
 * areas are filled with '#' beforehand, so that a write beyond the digest, or on failure, is seen.
 */
#include "keltrix/plainexports.h"
#include "keltrix/sha256.h"

#include "keltrixfsutil.h"
#include "keltrixtestmain.h"
#include "keltrixtestutil.h"
#include "oracle.h"

#include <QtTest>

#include <cstring>
#include <random>
#include <thread>

namespace {

using keltrixtest::Scratch;

// One block function to test, with a name that tells in a failure message which one it was.
struct Engine
{
    const char* name;
    keltrix::Sha256Blocks blocks;
};

std::vector<Engine> engines()
{
    std::vector<Engine> out{{"portable", keltrix::sha256BlocksPortable}};
    // Calling the hardware version on a CPU without these instructions would end the program, so
    // it joins the list only after this check.
    if (keltrix::sha256HardwareAvailable())
        out.push_back({"SHA extensions", keltrix::sha256BlocksHardware});
    return out;
}

// Each digest gets a fresh object, so no state passes from one message to the next.
std::string digestOf(keltrix::Sha256Blocks blocks, const std::string& bytes)
{
    keltrix::Sha256 sha(blocks);
    sha.add(bytes.data(), bytes.size());
    return sha.finishHex();
}

// The standard fixes the output of mt19937 for a given seed, so the same size and seed give the
// same bytes in each run. Only the low 8 bits of each number are kept.
std::string buffer(std::size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    std::string out(size, '\0');
    for (char& c : out)
        c = static_cast<char>(random());
    return out;
}

// The digest written into a 64-byte area followed by canary bytes, which must stay.
std::string fileDigest(const std::string& path, int* result)
{
    // 64 bytes for the digest and 16 for the canary.
    char out[80];
    std::memset(out, '#', sizeof(out));
    *result = getFileInfoData(path.c_str(), out);
    for (std::size_t i = 64; i < sizeof(out); ++i) {
        // The returned text can't equal a digest, so the caller's comparison fails and shows the
        // reason.
        if (out[i] != '#')
            return "canary overwritten";
    }
    // The length is given because no NUL ends the digest. If the call failed and wrote nothing,
    // this is 64 times '#', and *result tells the two cases apart.
    return std::string(out, 64);
}

} // namespace

class TstPlainExports : public QObject
{
    Q_OBJECT

private slots:
    void hardwareChoiceFollowsTheCpu();
    void nistVectors_data();
    void nistVectors();
    void everyLengthAndChunkingAgainstHashlib();
    void textDigests();
    void fileDigestsAgainstSha256sum_data();
    void fileDigestsAgainstSha256sum();
    void fileDigestPastTwoToThe32Bits();
    void fileDigestFailures();
    void appDir();
    void appDirPerThread();
    void localHostName();
    void messageBoxes();
};

void TstPlainExports::hardwareChoiceFollowsTheCpu()
{
    const QByteArray cpuinfo = keltrixtest::python("print(open('/proc/cpuinfo').read())");
    // The leading space makes the match begin at the start of a flag name.
    const bool listed = cpuinfo.contains(" sha_ni");
    QCOMPARE(keltrix::sha256HardwareAvailable(), listed);
    QVERIFY(keltrix::sha256FastestBlocks() == (listed ? keltrix::sha256BlocksHardware : keltrix::sha256BlocksPortable));
}

void TstPlainExports::nistVectors_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QByteArray>("digest");
    QTest::newRow("empty") << QByteArray() << QByteArray("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    QTest::newRow("abc") << QByteArray("abc") << QByteArray("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // 56 bytes. With the end marker and the 8-byte length that makes 65, one too many for a
    // 64-byte block, so the padding spills into a second one.
    QTest::newRow("448 bits") << QByteArray("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")
                              << QByteArray("248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    QTest::newRow("896 bits")
        << QByteArray("abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu")
        << QByteArray("cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1");
    // Exactly 15625 full blocks, so the padding needs a block of its own.
    QTest::newRow("a million a") << QByteArray(1000000, 'a')
                                 << QByteArray("cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

void TstPlainExports::nistVectors()
{
    QFETCH(QByteArray, message);
    QFETCH(QByteArray, digest);
    for (const Engine& e : engines())
        QVERIFY2(digestOf(e.blocks, message.toStdString()) == digest.toStdString(), e.name);
}

// Lengths 0 to 200 pass each padding boundary several times, such as 55 bytes (one block) against
// 56 (two). The second part feeds the same data in random pieces, and the digest must not depend
// on where the cuts fall.
void TstPlainExports::everyLengthAndChunkingAgainstHashlib()
{
    Scratch dir;
    const std::string data = buffer(10240, 7);
    keltrixtest::writeBytes(dir / "data", data);
    // Python digests every prefix of 0..200 bytes and the whole buffer.
    const QList<QByteArray> lines =
        keltrixtest::python("import hashlib, sys\n"
                            "d = open(sys.argv[1], 'rb').read()\n"
                            "for n in range(201): print(hashlib.sha256(d[:n]).hexdigest())\n"
                            "print(hashlib.sha256(d).hexdigest())\n",
                            {QString::fromStdString(dir / "data")})
            .split('\n');
    // 201 prefixes and the whole buffer; a final newline can add one empty item, hence not an
    // exact count.
    QVERIFY(lines.size() >= 202);
    std::mt19937 random(11);
    for (const Engine& e : engines()) {
        for (int n = 0; n <= 200; ++n)
            QVERIFY2(digestOf(e.blocks, data.substr(0, n)) == lines[n].toStdString(),
                     qPrintable(QStringLiteral("%1, %2 bytes").arg(e.name).arg(n)));
        for (int round = 0; round < 50; ++round) {
            keltrix::Sha256 sha(e.blocks);
            std::size_t at = 0;
            while (at < data.size()) {
                // Pieces run up to 69 bytes in the first 25 rounds, which mostly exercises partly
                // filled blocks, and up to 699 after that, for several blocks in one call. A piece
                // may be 0 bytes long, so an empty add must change nothing.
                const std::size_t piece = std::min<std::size_t>(data.size() - at, random() % (round < 25 ? 70 : 700));
                sha.add(data.data() + at, piece);
                at += piece;
            }
            QVERIFY2(sha.finishHex() == lines[201].toStdString(), e.name);
        }
    }
}

void TstPlainExports::textDigests()
{
    char out[72];
    std::memset(out, '#', sizeof(out));
    QCOMPARE(getTextInfoData("", out), 64);
    QCOMPARE(std::string(out, 64), std::string("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
    QCOMPARE(std::string(out + 64, 8), std::string(8, '#'));
    QCOMPARE(getTextInfoData("abc\0ignored", out), 64);  // up to the NUL
    QCOMPARE(std::string(out, 64), std::string("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    QCOMPARE(std::string(out + 64, 8), std::string(8, '#'));
}

void TstPlainExports::fileDigestsAgainstSha256sum_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("crlf");
    // Sizes on and next to multiples of 64 and 4096, where block and buffer handling change
    // course.
    for (int size : {0, 1, 63, 64, 4095, 4096, 4097, 10000, 1 << 20})
        QTest::addRow("%d bytes", size) << size << false;
    QTest::newRow("CR LF line ends") << 5000 << true;
}

void TstPlainExports::fileDigestsAgainstSha256sum()
{
    QFETCH(int, size);
    QFETCH(bool, crlf);
    Scratch dir;
    std::string bytes = buffer(static_cast<std::size_t>(size), static_cast<unsigned>(size));
    if (crlf) {
        bytes.clear();
        // Whole lines of 14 bytes are added, so the file ends up at 5012 bytes, not 5000. A read
        // that altered CR LF would change the digest.
        while (bytes.size() < static_cast<std::size_t>(size))
            bytes += "line of text\r\n";
    }
    keltrixtest::writeBytes(dir / "f", bytes);
    int result = 0;
    QCOMPARE(fileDigest(dir / "f", &result), keltrixtest::sha256sum(dir / "f"));
    QCOMPARE(result, 64);
}

void TstPlainExports::fileDigestPastTwoToThe32Bits()
{
    // 600 MiB: the bit length no longer fits 32 bits.
    Scratch dir;
    const std::string path = dir / "sparse";
    // 629145600 bytes are 5033164800 bits; a 32-bit counter would wrap to 738197504 and give
    // another digest.
    QVERIFY(keltrixtest::makeSparse(path, 600LL << 20));
    {
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp((600LL << 20) - 3);
        f.write("end", 3);
    }
    int result = 0;
    const std::string expected = keltrixtest::sha256sum(path);
    // Makes sure that sha256sum really gave a digest before it serves as the reference.
    QCOMPARE(expected.size(), std::size_t(64));
    QCOMPARE(fileDigest(path, &result), expected);
    QCOMPARE(result, 64);
}

void TstPlainExports::fileDigestFailures()
{
    Scratch dir;
    char out[70];
    std::memset(out, '#', sizeof(out));
    QCOMPARE(getFileInfoData((dir / "missing").c_str(), out), 0);
    QCOMPARE(getFileInfoData(dir.path().c_str(), out), 0);  // a folder is no file
    QCOMPARE(getFileInfoData("Q:/nothing", out), 0);
    // A failed call returns 0 and must leave the whole area as it was.
    QCOMPARE(std::string(out, sizeof(out)), std::string(sizeof(out), '#'));
}

void TstPlainExports::appDir()
{
    setAppDir("  ");
    QVERIFY(isAppDirNullOrWhiteSpace());
    setAppDir(" \t\r\n\f\v");
    QVERIFY(isAppDirNullOrWhiteSpace());
    setAppDir("");
    QVERIFY(isAppDirNullOrWhiteSpace());
    // Spaces around a letter don't make the value blank.
    setAppDir(" x ");
    QVERIFY(!isAppDirNullOrWhiteSpace());
    // With a blank value set, getAppDir has to find the running program's folder itself, and the
    // last check shows that it then stores what it found.
    setAppDir("  ");
    const std::string program = keltrixtest::realPath("/proc/self/exe");
    const QString expected = keltrixtest::pythonLine("import os, sys; print(os.path.dirname(sys.argv[1]))", program);
    QCOMPARE(QString::fromStdString(getAppDir()), expected);
    QVERIFY(!isAppDirNullOrWhiteSpace());
}

void TstPlainExports::appDirPerThread()
{
    // The raw pointer is kept on purpose while the other threads call getAppDir and setAppDir, and
    // is compared with a copy taken beforehand.
    const char* mine = getAppDir();
    const std::string before = mine;
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([] {
            for (int k = 0; k < 200; ++k) {
                const char* text = getAppDir();
                setAppDir("elsewhere");
                // QVERIFY would only return from the lambda here, so a failure ends the program
                // instead.
                if (std::strlen(text) == 0)
                    std::abort();
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    QCOMPARE(std::string(mine), before);  // other threads never free this thread's copy
}

void TstPlainExports::localHostName()
{
    // First part of the name, at most 15 characters, in capitals: "build-machine-01.example"
    // becomes "BUILD-MACHINE-0".
    const QString expected =
        keltrixtest::pythonLine("import socket; print(socket.gethostname().split('.')[0][:15].upper())", "");
    QCOMPARE(QString::fromStdString(getLocalHostName()), expected);
    // These two return nothing, so the test only shows that they come back without waiting for
    // anyone.
    ShowAboutDlg("ignored");
    TestShowAboutDlg();
}

void TstPlainExports::messageBoxes()
{
    Scratch dir;
    const std::string log = dir / "messages.log";
    // While this variable is set, the message functions write to the named file; it has to be set
    // before the first call.
    qputenv("VX_EMU_MESSAGE_LOG", QByteArray::fromStdString(log));
    QCOMPARE(MsgBox("first line\nsecond line", "Caption"), 1);
    QCOMPARE(ShowMsg("plain"), 1);
    QCOMPARE(TestShowMsg(), 1);
    qunsetenv("VX_EMU_MESSAGE_LOG");
    // Without the variable the result is still 1, but the log must not grow.
    QCOMPARE(MsgBox("not logged", "x"), 1);
    const QList<QByteArray> lines = QByteArray::fromStdString(keltrixtest::readBytes(log)).split('\n');
    QVERIFY(lines.size() >= 6);
    // Each message is logged as "--- " and the caption on one line, then the text with its own
    // line breaks. ShowMsg has no caption, so its first line is just "--- ".
    QCOMPARE(lines[0], QByteArray("--- Caption"));
    QCOMPARE(lines[1], QByteArray("first line"));
    QCOMPARE(lines[2], QByteArray("second line"));
    QCOMPARE(lines[3], QByteArray("--- "));
    QCOMPARE(lines[4], QByteArray("plain"));
    QCOMPARE(lines[5], QByteArray("--- "));
    QVERIFY(lines[6].startsWith("<table>"));
    QVERIFY(!QByteArray::fromStdString(keltrixtest::readBytes(log)).contains("not logged"));
}

KELTRIX_TEST_MAIN(TstPlainExports)
#include "tst_plainexports.moc"
