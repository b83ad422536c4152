/*
 * Checks readZipMember and inflateRaw in three ways: against the unzip tool on archives from the
 * test data, against small archives built in memory, and against copies of these with header
 * fields overwritten. Qt Test runs a slot ending in _data first and then calls the slot of the
 * same name for its rows. The archives from makeStoredZip come with the offsets of their headers,
 * which the damage rows use to find the field to change. The reader reports failure as an empty
 * array, so an expected failure is a comparison with empty and needs a control that reads the same
 * member undamaged.
 */
#include "core/documents/zipreader.h"

#include "tests/core/testfiles.h"
#include "tests/core/testzipwriter.h"

#include <QFile>
#include <QProcess>
#include <QtTest>

using namespace vexalo;

namespace {

const QString kZipData = QStringLiteral(VEXALO_TEST_DATA_DIR "/zip/");

QByteArray runUnzip(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), args);
    // waitForFinished is false both when unzip cannot be started and when it runs beyond 60 s.
    // qFatal ends the whole program, so a missing tool cannot pass as empty expected output.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        qFatal("unzip %s failed", qPrintable(args.join(QLatin1Char(' '))));
    return p.readAllStandardOutput();
}

// A plain archive with one stored member, the base of the damage cases.
TestZip oneMember()
{
    return makeStoredZip({{"a.txt", "stored bytes", {}, {}}});
}

} // namespace

class TestZipReader : public QObject {
    Q_OBJECT
private slots:
    // Every member of archives written by Info-ZIP reads as unzip -p gives it.
    void matchesUnzip_data()
    {
        QTest::addColumn<QString>("archive");
        QTest::addColumn<QByteArray>("member");
        for (const char* name : {"stored.zip", "deflated.zip", "comment.zip", "stream.zip"}) {
            const QString archive = kZipData + QLatin1String(name);
            // -Z1 prints one bare member name per line, so the last line feed leaves an empty
            // piece that the loop skips.
            const QList<QByteArray> members = runUnzip({QStringLiteral("-Z1"), archive}).split('\n');
            for (const QByteArray& member : members)
                if (!member.isEmpty())
                    QTest::addRow("%s:%s", name, member.constData()) << archive << member;
        }
    }
    void matchesUnzip()
    {
        QFETCH(QString, archive);
        QFETCH(QByteArray, member);
        const QByteArray expected = runUnzip({QStringLiteral("-p"), archive, QString::fromUtf8(member)});
        const QByteArray actual = readZipMember(readTestFile(archive), QString::fromUtf8(member));
        QCOMPARE(actual.size(), expected.size());
        QVERIFY(actual == expected);
    }

    void memberNamesCompareExactly_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("found");
        QTest::newRow("exact") << QStringLiteral("docs/Text.txt") << true;
        QTest::newRow("case") << QStringLiteral("docs/text.txt") << false;
        QTest::newRow("folder case") << QStringLiteral("Docs/Text.txt") << false;
        QTest::newRow("backslash") << QStringLiteral("docs\\Text.txt") << false;
        QTest::newRow("leading slash") << QStringLiteral("/docs/Text.txt") << false;
        QTest::newRow("prefix") << QStringLiteral("docs/Text.tx") << false;
        QTest::newRow("utf-8 name") << QStringLiteral("名字.txt") << true;
    }
    void memberNamesCompareExactly()
    {
        QFETCH(QString, name);
        QFETCH(bool, found);
        // A missing member and an empty member both read as empty, so rows with found = true need
        // a member that has content.
        QCOMPARE(!readZipMember(readTestFile(kZipData + QLatin1String("deflated.zip")), name).isEmpty(), found);
    }

    // The local header's own name and extra lengths decide where the data starts.
    void localExtraFieldIsSkipped()
    {
        const TestZip zip = makeStoredZip({{"x.bin", "payload", QByteArray(40, 'E'), {}},
                                           {"y.bin", "second", {}, QByteArray(12, 'C')}});
        QCOMPARE(readZipMember(zip.bytes, QStringLiteral("x.bin")), QByteArray("payload"));
        QCOMPARE(readZipMember(zip.bytes, QStringLiteral("y.bin")), QByteArray("second"));
    }

    void firstMatchingEntryWins()
    {
        const TestZip zip = makeStoredZip({{"dup", "first", {}, {}}, {"dup", "second", {}, {}}});
        QCOMPARE(readZipMember(zip.bytes, QStringLiteral("dup")), QByteArray("first"));
    }

    // Damaged or crafted archives: empty, never a read outside the buffer. The offsets and lengths
    // near 4 GiB would wrap a 32-bit bounds check.
    void damagedArchivesGiveEmpty_data()
    {
        QTest::addColumn<QByteArray>("zip");
        const TestZip base = oneMember();
        const int local = base.localOffsets.at(0);
        const int central = base.centralOffsets.at(0);
        const int end = base.endOffset;
        auto patched32 = [&](int pos, quint32 v) {
            QByteArray z = base.bytes;
            patchLe32(z, pos, v);
            return z;
        };
        auto patched16 = [&](int pos, quint32 v) {
            QByteArray z = base.bytes;
            patchLe16(z, pos, v);
            return z;
        };
        QTest::newRow("empty") << QByteArray();
        // An end record takes at least 22 bytes, so the last 21 of the archive cannot hold one.
        QTest::newRow("21 bytes") << base.bytes.right(21);
        QTest::newRow("no end record") << base.bytes.left(end);
        QTest::newRow("not a zip") << QByteArray(5000, 'x');
        QTest::newRow("count 0") << patched16(end + 10, 0);
        QTest::newRow("directory past end") << patched32(end + 16, quint32(base.bytes.size()));
        // In 32 bits 0xFFFFFFF0 plus the 46 bytes of a central entry wraps to 30, a position
        // inside the archive that a narrow check would accept.
        QTest::newRow("directory near 4 GiB") << patched32(end + 16, 0xFFFFFFF0u);
        QTest::newRow("bad central signature") << patched32(central, 0x12345678);
        QTest::newRow("name past end") << patched16(central + 28, 0xFFFF);
        // Ten bytes remain after this offset, too few for the 30-byte fixed part of a local
        // header.
        QTest::newRow("local header past end") << patched32(central + 42, quint32(base.bytes.size() - 10));
        QTest::newRow("local offset near 4 GiB") << patched32(central + 42, 0xFFFFFFFFu);
        QTest::newRow("bad local signature") << patched32(local, 0x04034b51);
        QTest::newRow("data past end") << patched32(central + 20, quint32(base.bytes.size()));
        QTest::newRow("compressed size near 4 GiB") << patched32(central + 20, 0xFFFFFFFFu);
        // Both lengths are at their maximum: 30 + 65535 + 65535 puts the data start 131100 bytes
        // after the local header, far past the end. The lambda is called on the spot because two
        // fields change in one copy.
        QTest::newRow("local lengths past end") << [&] {
            QByteArray z = patched16(local + 26, 0xFFFF);
            patchLe16(z, local + 28, 0xFFFF);
            return z;
        }();
        QTest::newRow("unknown method") << patched16(central + 10, 12);
        // All ones in these three fields is how zip64 says that the real values stand elsewhere;
        // the result has to be empty, not a read at those offsets.
        QTest::newRow("zip64 markers") << [&] {
            QByteArray z = patched32(central + 20, 0xFFFFFFFFu);
            patchLe32(z, central + 42, 0xFFFFFFFFu);
            patchLe32(z, end + 16, 0xFFFFFFFFu);
            return z;
        }();
    }
    void damagedArchivesGiveEmpty()
    {
        QFETCH(QByteArray, zip);
        QCOMPARE(readZipMember(zip, QStringLiteral("a.txt")), QByteArray());
    }
    // The control for the rows above: if the base could not be read at all, each of them would
    // pass for the wrong reason.
    void undamagedBaseReads()
    {
        QCOMPARE(readZipMember(oneMember().bytes, QStringLiteral("a.txt")), QByteArray("stored bytes"));
    }

    // A count larger than the directory: the walk stops at the first record that is no entry.
    void overstatedCountStopsAtDirectoryEnd()
    {
        TestZip zip = oneMember();
        // Five entries are claimed and one exists. a.txt is found before the count matters; the
        // search for b.txt goes on past the only entry and meets the end record, whose signature
        // differs from a central entry's.
        patchLe16(zip.bytes, zip.endOffset + 10, 5);
        QCOMPARE(readZipMember(zip.bytes, QStringLiteral("a.txt")), QByteArray("stored bytes"));
        QCOMPARE(readZipMember(zip.bytes, QStringLiteral("b.txt")), QByteArray());
    }

    // A cut anywhere loses the end record (or leaves the directory pointing past the end).
    void truncatedArchivesGiveEmpty()
    {
        const QByteArray zip = readTestFile(kZipData + QLatin1String("deflated.zip"));
        for (int cut = 0; cut < zip.size(); cut += 331) {
            const QByteArray part = zip.left(cut);
            for (const QString& member : {QStringLiteral("docs/Text.txt"), QStringLiteral("random.bin")})
                QVERIFY2(readZipMember(part, member).isEmpty(), qPrintable(QString::number(cut)));
        }
    }

    // A deflate stream cut short gives what was decoded before the cut.
    void truncatedDeflateStreamGivesPrefix()
    {
        const QString archive = kZipData + QLatin1String("deflated.zip");
        const QByteArray full = runUnzip({QStringLiteral("-p"), archive, QStringLiteral("docs/Text.txt")});
        QByteArray zip = readTestFile(archive);
        // Find the central entry of the member and halve its compressed size.
        const QByteArray name("docs/Text.txt");
        int pos = zip.indexOf(QByteArray("PK\x01\x02", 4));
        // The name follows the 46-byte fixed part of a central entry. Comparing it also skips
        // other members and chance matches of the signature in compressed data; a failed search
        // gives -1 and ends the loop.
        while (pos >= 0 && zip.mid(pos + 46, name.size()) != name)
            pos = zip.indexOf(QByteArray("PK\x01\x02", 4), pos + 4);
        QVERIFY(pos >= 0);
        const auto* p = reinterpret_cast<const uchar*>(zip.constData() + pos);
        QCOMPARE(qFromLittleEndian<quint16>(p + 10), quint16(8));
        // Read through p before the patch, since writing to zip may move its buffer and leave p
        // dangling.
        const quint32 compressed = qFromLittleEndian<quint32>(p + 20);
        patchLe32(zip, pos + 20, compressed / 2);
        const QByteArray part = readZipMember(zip, QString::fromLatin1(name));
        QVERIFY(!part.isEmpty());
        QVERIFY(part.size() < full.size());
        QVERIFY(full.startsWith(part));
    }

    // 136 MiB of zeros come back cut just above 128 MiB, within one 64 KiB step.
    void outputIsBoundedAt128MiB()
    {
        const QByteArray out = readZipMember(readTestFile(kZipData + QLatin1String("big.zip")), QStringLiteral("zeros.bin"));
        const int bound = 128 * 1024 * 1024;
        QVERIFY2(out.size() > bound, qPrintable(QString::number(out.size())));
        // The whole member would be 142606336 bytes; the result must lie above 134217728 and at
        // most 65536 beyond it, so the limit may be passed by one step of output but not more.
        QVERIFY2(out.size() <= bound + 64 * 1024, qPrintable(QString::number(out.size())));
        QCOMPARE(out.count('\0'), out.size());
    }

    void inflateRawOfNothingOrGarbageIsEmpty()
    {
        QCOMPARE(inflateRaw(QByteArray()), QByteArray());
        // 0xFF starts a block of the reserved type 3: zlib stops before any output.
        QCOMPARE(inflateRaw(QByteArray(64, char(0xFF))), QByteArray());
    }
};

QTEST_GUILESS_MAIN(TestZipReader)
#include "tst_zipreader.moc"
