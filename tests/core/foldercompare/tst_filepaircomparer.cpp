/*
 * Checks which status a pair of files gets under each compare criterion, and whether content had
 * to be read to find it. Most tests write one pair into a left and a right folder, take a
 * FileEntry for each side, then change times, sizes, hashes or attributes in these entries instead
 * of on disk. The entries go through FolderCompareEngine, by compareEntries for the chosen
 * criterion or by compareFiles, which does not stop at equal times. Counters on the probing
 * sources tell whether content was touched.
 */
#include "tests/core/comparefixture.h"
#include "core/foldercompare/filepaircomparer.h"
#include "core/foldercompare/foldercompareengine.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace vexalo;

namespace {

// Both pointers are null when makePair could not open its files; otherwise both are set.
struct Pair {
    std::shared_ptr<fixture::ProbeSource> left;
    std::shared_ptr<fixture::ProbeSource> right;
};

} // namespace

class TestFilePairComparer : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    // Writes the two contents as left/<name> and right/<name>.
    static constexpr qint64 kHuge = (qint64(1) << 31) + 16;

    // Builds a source over each folder, which then holds just this one file. The two QFile objects
    // close as the function returns, so buffered bytes are written out before the caller asks for
    // a size or a time.
    Pair makePair(const QString& name, const QByteArray& a, const QByteArray& b)
    {
        const QString l = m_dir.filePath(QStringLiteral("left"));
        const QString r = m_dir.filePath(QStringLiteral("right"));
        // Clearing both folders leaves nothing from an earlier pair, so the sources of an older
        // Pair lose their file once this runs again.
        QDir(l).removeRecursively();
        QDir(r).removeRecursively();
        QDir().mkpath(l);
        QDir().mkpath(r);
        QFile fa(l + '/' + name);
        QFile fb(r + '/' + name);
        if (!fa.open(QIODevice::WriteOnly) || !fb.open(QIODevice::WriteOnly))
            return {};
        fa.write(a);
        fb.write(b);
        return {std::make_shared<fixture::ProbeSource>(l), std::make_shared<fixture::ProbeSource>(r)};
    }

private slots:
    // Each row gives the options, the name, both contents and the changes made to the right entry.
    // The name matters under Time: its extension, or the whole name, picks the comment rules.
    void criteria_data()
    {
        QTest::addColumn<int>("criterion");
        QTest::addColumn<qint64>("tolerance");
        QTest::addColumn<bool>("ignoreWhitespace");
        QTest::addColumn<bool>("ignoreLineEndings");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("a");
        QTest::addColumn<QByteArray>("b");
        QTest::addColumn<qint64>("timeDelta");  // right time minus left time
        QTest::addColumn<int>("rightAttributes");
        QTest::addColumn<int>("expected");
        // Refers to the reads counter of the left source. Hashing does not raise it, which is why
        // the Crc rows expect false.
        QTest::addColumn<bool>("reads");

        const QByteArray abc("abc");
        // A tolerance of 0 still lets times 1000 ms apart count as equal. The bytes abc and xyz
        // differ, so Same shows that time alone decided.
        QTest::newRow("time 1000 apart is same") << int(CompareCriterion::Time) << qint64(0) << false << false << "a.bin" << abc
                                                 << QByteArray("xyz") << qint64(1000) << 0 << int(Same) << false;
        // One millisecond more ends the match on time, and the negative delta shows that an older
        // right file counts like a newer one. Equal bytes then give SameContent rather than Same.
        QTest::newRow("time 1001 apart equal bytes") << int(CompareCriterion::Time) << qint64(0) << false << false << "a.bin" << abc
                                                     << abc << qint64(-1001) << 0 << int(SameContent) << true;
        // Equal times do not settle it when the attributes differ; the content is read as well.
        QTest::newRow("time attributes differ") << int(CompareCriterion::Time) << qint64(0) << false << false << "a.bin" << abc << abc
                                                << qint64(0) << 4 << int(SameContent) << true;
        // A tolerance of 5000 takes the place of the 1000 ms above: 4999 is within it, 5001 in the
        // next row is beyond it and the differing bytes are seen.
        QTest::newRow("time own tolerance") << int(CompareCriterion::Time) << qint64(5000) << false << false << "a.bin" << abc
                                            << QByteArray("xyz") << qint64(4999) << 0 << int(Same) << false;
        QTest::newRow("time beyond own tolerance") << int(CompareCriterion::Time) << qint64(5000) << false << false << "a.bin" << abc
                                                   << QByteArray("xyz") << qint64(5001) << 0 << int(Different)
                                                   << true;
        // The two texts differ only inside a comment, which makes them Similar under a .cpp name.
        // The next row has the same bytes under .txt, where no comment rule applies, and gets
        // Different.
        QTest::newRow("time cpp comment words") << int(CompareCriterion::Time) << qint64(0) << false << false << "a.cpp"
                                                << QByteArray("int a; // old\n") << QByteArray("int a; // new\n")
                                                << qint64(60000) << 0 << int(Similar) << true;
        QTest::newRow("time txt comment words") << int(CompareCriterion::Time) << qint64(0) << false << false << "a.txt"
                                                << QByteArray("int a; // old\n") << QByteArray("int a; // new\n")
                                                << qint64(60000) << 0 << int(Different) << true;
        // Times are equal, but the sizes, 22 and 16 bytes, are not, so the content is read.
        // Comment text, the space before it and the blank line must all be ignored to reach
        // Similar.
        QTest::newRow("time py comment and blank line")
            << int(CompareCriterion::Time) << qint64(0) << false << false << "a.py" << QByteArray("x = 1  # set x\n\ny = 2\n")
            << QByteArray("x = 1 # x\ny = 2\n") << qint64(0) << 0 << int(Similar) << true;
        // A hash sign inside a string literal starts no comment, so a and bb are a real
        // difference.
        QTest::newRow("time py hash in string") << int(CompareCriterion::Time) << qint64(0) << false << false << "a.py"
                                                << QByteArray("s = '# a'\n") << QByteArray("s = '# bb'\n")
                                                << qint64(0) << 0 << int(Different) << true;
        // Without a comment rule, 3 bytes against 4 can never turn out Similar, so the sizes
        // decide and nothing is read.
        QTest::newRow("time sizes differ without rule") << int(CompareCriterion::Time) << qint64(0) << false << false << "a.txt" << abc
                                                        << QByteArray("abcd") << qint64(0) << 0 << int(Different)
                                                        << false;
        // The length 9 must be given, because a QByteArray made from a plain literal ends at the
        // first zero byte. That byte rules out Similar although only the comment differs.
        QTest::newRow("time zero byte never similar")
            << int(CompareCriterion::Time) << qint64(0) << false << false << "a.cpp" << QByteArray("a\0// one\n", 9)
            << QByteArray("a\0// two\n", 9) << qint64(5000) << 0 << int(Different) << true;
        QTest::newRow("time markup") << int(CompareCriterion::Time) << qint64(0) << false << false << "a.html"
                                     << QByteArray("<p>x</p><!-- a -->") << QByteArray("<p>x</p>\n<!-- bcd -->")
                                     << qint64(0) << 0 << int(Similar) << true;
        // There is no extension here, so the rule has to come from the whole file name. A tab
        // against two spaces also counts as no difference.
        QTest::newRow("time makefile") << int(CompareCriterion::Time) << qint64(0) << false << false << "Makefile"
                                       << QByteArray("all:\n\tcc x.c # build\n") << QByteArray("all:\n  cc x.c\n")
                                       << qint64(0) << 0 << int(Similar) << true;

        // Crc ignores the time: 99999 ms apart is still Same.
        QTest::newRow("crc equal despite time") << int(CompareCriterion::Crc) << qint64(0) << false << false << "a.bin" << abc << abc
                                                << qint64(99999) << 0 << int(Same) << false;
        QTest::newRow("crc different") << int(CompareCriterion::Crc) << qint64(0) << false << false << "a.bin" << abc
                                       << QByteArray("abd") << qint64(0) << 0 << int(Different) << false;

        QTest::newRow("binary same") << int(CompareCriterion::Binary) << qint64(0) << false << false << "a" << abc << abc
                                     << qint64(99999) << 0 << int(Same) << true;
        QTest::newRow("binary same size differs") << int(CompareCriterion::Binary) << qint64(0) << false << false << "a" << abc
                                                  << QByteArray("abd") << qint64(0) << 0 << int(Different) << true;
        // Sizes 3 and 2 already prove a difference. The row above has equal sizes, so there the
        // bytes must be read.
        QTest::newRow("binary sizes differ unread") << int(CompareCriterion::Binary) << qint64(0) << false << false << "a" << abc
                                                    << QByteArray("ab") << qint64(0) << 0 << int(Different)
                                                    << false;

        // CR and LF are just two different bytes unless an option says otherwise; both contents
        // are 3 bytes long, so they have to be read.
        QTest::newRow("rules plain CR vs LF") << int(CompareCriterion::Rules) << qint64(0) << false << false << "a.txt"
                                              << QByteArray("a\rb") << QByteArray("a\nb") << qint64(0) << 0
                                              << int(Different) << true;
        QTest::newRow("rules plain sizes differ unread") << int(CompareCriterion::Rules) << qint64(0) << false << false << "a.txt"
                                                         << QByteArray("a\r\nb") << QByteArray("a\nb") << qint64(0)
                                                         << 0 << int(Different) << false;
        // Each kind of line end stands on either side once, so a lone CR must equal a lone LF in
        // both directions.
        QTest::newRow("rules line ends CR vs LF") << int(CompareCriterion::Rules) << qint64(0) << false << true << "a.txt"
                                                  << QByteArray("a\rb\n") << QByteArray("a\nb\r") << qint64(0) << 0
                                                  << int(Same) << true;
        // Line ends ignored: a CRLF file and its LF twin are equal although their sizes differ.
        QTest::newRow("rules line ends CRLF vs LF") << int(CompareCriterion::Rules) << qint64(0) << false << true << "a.txt"
                                                    << QByteArray("a\r\nb\r\n") << QByteArray("a\nb\n") << qint64(0)
                                                    << 0 << int(Same) << true;
        QTest::newRow("rules line ends text differs") << int(CompareCriterion::Rules) << qint64(0) << false << true << "a.txt"
                                                      << QByteArray("a\r\nb\r\n") << QByteArray("a\nc\n")
                                                      << qint64(0) << 0 << int(Different) << true;
        // Line ends go along with the white space even though ignoreLineEndings is off: space,
        // tab, CR and LF are dropped and abc remains.
        QTest::newRow("rules white space") << int(CompareCriterion::Rules) << qint64(0) << true << false << "a.txt"
                                           << QByteArray("a b\t c\r\n") << QByteArray("abc") << qint64(0) << 0
                                           << int(Same) << true;
        QTest::newRow("rules white space text differs") << int(CompareCriterion::Rules) << qint64(0) << true << false << "a.txt"
                                                        << QByteArray("a b") << QByteArray("a c") << qint64(0) << 0
                                                        << int(Different) << true;

        // A criterion outside the known ones falls back to size: abc and xyz are both 3 bytes, so
        // they are Same unread.
        QTest::newRow("unknown criterion equal size") << 7 << qint64(0) << false << false << "a" << abc
                                                      << QByteArray("xyz") << qint64(0) << 0 << int(Same) << false;
        QTest::newRow("unknown criterion size differs") << 7 << qint64(0) << false << false << "a" << abc
                                                        << QByteArray("xy") << qint64(0) << 0 << int(Different)
                                                        << false;
    }
    void criteria()
    {
        QFETCH(int, criterion);
        QFETCH(qint64, tolerance);
        QFETCH(bool, ignoreWhitespace);
        QFETCH(bool, ignoreLineEndings);
        QFETCH(QString, name);
        QFETCH(QByteArray, a);
        QFETCH(QByteArray, b);
        QFETCH(qint64, timeDelta);
        QFETCH(int, rightAttributes);
        QFETCH(int, expected);
        QFETCH(bool, reads);

        const Pair p = makePair(name, a, b);
        QVERIFY(p.left);
        FolderCompareEngine engine;
        engine.left = p.left;
        engine.right = p.right;
        engine.options.criterion = CompareCriterion(criterion);
        engine.options.timeToleranceMs = tolerance;
        engine.options.ignoreWhitespace = ignoreWhitespace;
        engine.options.ignoreLineEndings = ignoreLineEndings;
        FileEntry l = p.left->fileInfo(name);
        FileEntry r = p.right->fileInfo(name);
        // Fixed times replace those from the disk, so the moment at which the files were written
        // cannot affect a row.
        l.lastModified = fixture::kBaseTime;
        r.lastModified = fixture::kBaseTime + timeDelta;
        r.attributes = rightAttributes;
        QCOMPARE(int(engine.compareEntries(l, r)), expected);
        QCOMPARE(p.left->reads.load() > 0, reads);
    }

    // Above the size limit, Time gives up on content: even identical files are Different when
    // their times are too far apart.
    void timeNeverReadsBeyond8MiB()
    {
        const QByteArray big(9 * 1024 * 1024, 'x');
        const Pair p = makePair(QStringLiteral("big.cpp"), big, big);
        FolderCompareEngine engine;
        engine.left = p.left;
        engine.right = p.right;
        FileEntry l = p.left->fileInfo(QStringLiteral("big.cpp"));
        FileEntry r = p.right->fileInfo(QStringLiteral("big.cpp"));
        r.lastModified = l.lastModified + 60000;
        QCOMPARE(engine.compareEntries(l, r), Different);
        // Unequal sizes under a .cpp name would normally call for a read to look for Similar; the
        // limit comes first.
        r.size += 1;
        QCOMPARE(engine.compareEntries(l, r), Different);
        QCOMPARE(p.left->reads.load() + p.right->reads.load(), 0);
        // At the limit itself the content is still read.
        l.size = r.size = FilePairComparer::kTimeContentLimit;
        // The file on disk is still 9 MiB. The limit is checked against the size in the entry, and
        // lowering that is enough to have the bytes read.
        QCOMPARE(engine.compareEntries(l, r), SameContent);
    }

    void crcUsesKnownHashesAndReportsUnreadable()
    {
        const Pair p = makePair(QStringLiteral("a"), "one", "two");
        FolderCompareEngine engine;
        engine.left = p.left;
        engine.right = p.right;
        engine.options.criterion = CompareCriterion::Crc;
        FileEntry l = p.left->fileInfo(QStringLiteral("a"));
        FileEntry r = p.right->fileInfo(QStringLiteral("a"));
        // The contents one and two differ, so Same can only come from these preset hashes. The
        // zero hash count confirms that none was computed.
        l.hash = r.hash = QStringLiteral("0000ABCD");
        QCOMPARE(engine.compareEntries(l, r), Same);
        QCOMPARE(p.left->hashes.load(), 0);
        QVERIFY(l.hash == QStringLiteral("0000ABCD"));
        r.hash.clear();
        QCOMPARE(engine.compareEntries(l, r), Different);
        // The path names no file and the entry has no hash, so there is nothing to compare with.
        // That is an Error, not a difference, and so is the null source below.
        FileEntry missing = r;
        missing.relativePath = QStringLiteral("gone");
        missing.hash.clear();
        QCOMPARE(engine.compareEntries(l, missing), Error);
        engine.right.reset();
        QCOMPARE(engine.compareEntries(l, r), Error);
    }

    // Time turns a failed read into Different, while the other three criteria report Error.
    void readFailuresBecomeStatuses_data()
    {
        QTest::addColumn<int>("criterion");
        QTest::addColumn<int>("expected");
        QTest::newRow("time") << int(CompareCriterion::Time) << int(Different);
        QTest::newRow("crc") << int(CompareCriterion::Crc) << int(Error);
        QTest::newRow("binary") << int(CompareCriterion::Binary) << int(Error);
        QTest::newRow("rules") << int(CompareCriterion::Rules) << int(Error);
    }
    void readFailuresBecomeStatuses()
    {
        QFETCH(int, criterion);
        QFETCH(int, expected);
        const Pair p = makePair(QStringLiteral("a.cpp"), "abc", "abc");
        p.right->throwOnRead = true;
        FolderCompareEngine engine;
        engine.left = p.left;
        engine.right = p.right;
        engine.options.criterion = CompareCriterion(criterion);
        FileEntry l = p.left->fileInfo(QStringLiteral("a.cpp"));
        FileEntry r = p.right->fileInfo(QStringLiteral("a.cpp"));
        // Under Time the read must really happen, and 5000 ms puts the pair past the tolerance.
        // The contents are equal, so the failure alone causes the expected status.
        r.lastModified += 5000;
        QCOMPARE(int(engine.compareEntries(l, r)), expected);
    }

    // A non-empty file whose read comes back empty (unreadable, vanished, too large to hold) is
    // never judged equal to another such file.
    void emptyReadsOfNonEmptyFilesDiffer_data()
    {
        QTest::addColumn<int>("criterion");
        QTest::addColumn<bool>("ignoreLineEndings");
        QTest::newRow("time") << int(CompareCriterion::Time) << false;
        QTest::newRow("binary") << int(CompareCriterion::Binary) << false;
        QTest::newRow("rules") << int(CompareCriterion::Rules) << false;
        QTest::newRow("rules ignoring line ends") << int(CompareCriterion::Rules) << true;
    }
    void emptyReadsOfNonEmptyFilesDiffer()
    {
        QFETCH(int, criterion);
        QFETCH(bool, ignoreLineEndings);
        // Equal sizes but different bytes: the size check cannot settle the pair before the read.
        const Pair p = makePair(QStringLiteral("a.cpp"), "abc", "xyz");
        FolderCompareEngine engine;
        engine.left = p.left;
        engine.right = p.right;
        engine.options.criterion = CompareCriterion(criterion);
        engine.options.ignoreLineEndings = ignoreLineEndings;
        // The entries have to be taken before the files are removed, since they must go on
        // claiming 3 bytes for files that are gone.
        FileEntry l = p.left->fileInfo(QStringLiteral("a.cpp"));
        FileEntry r = p.right->fileInfo(QStringLiteral("a.cpp"));
        r.lastModified += 5000;
        QVERIFY(QFile::remove(m_dir.filePath(QStringLiteral("left/a.cpp"))));
        QVERIFY(QFile::remove(m_dir.filePath(QStringLiteral("right/a.cpp"))));
        QCOMPARE(int(engine.compareEntries(l, r)), int(Different));
        QCOMPARE(int(engine.compareFiles(l, r)), int(Different));
    }

    // Files too large to hold whole are still judged by their bytes (sparse files, past 2 GiB).
    void hugeFilesAreComparedByContent_data()
    {
        QTest::addColumn<int>("criterion");
        // Offset of the one byte changed on the right, or -1 for none. The last row changes byte
        // 2147483663, which a signed 32-bit offset cannot reach.
        QTest::addColumn<qint64>("flipAt");
        QTest::addColumn<int>("expected");
        QTest::newRow("binary equal") << int(CompareCriterion::Binary) << qint64(-1) << int(Same);
        QTest::newRow("binary differ early") << int(CompareCriterion::Binary) << qint64(10) << int(Different);
        QTest::newRow("rules differ at the end") << int(CompareCriterion::Rules) << (kHuge - 1) << int(Different);
    }
    void hugeFilesAreComparedByContent()
    {
        QFETCH(int, criterion);
        QFETCH(qint64, flipAt);
        QFETCH(int, expected);
        const Pair p = makePair(QStringLiteral("disk.img"), QByteArray(), QByteArray());
        // makePair left two empty files. Growing them fills them with zeros, so a written x is
        // sure to differ. Each file closes at the end of its turn, before the entries are taken.
        for (const QString& side : {QStringLiteral("left"), QStringLiteral("right")}) {
            QFile f(m_dir.filePath(side + QStringLiteral("/disk.img")));
            QVERIFY(f.open(QIODevice::ReadWrite) && f.resize(kHuge));
            if (side == QLatin1String("right") && flipAt >= 0) {
                QVERIFY(f.seek(flipAt));
                QCOMPARE(f.write("x", 1), qint64(1));
            }
        }
        FolderCompareEngine engine;
        engine.left = p.left;
        engine.right = p.right;
        engine.options.criterion = CompareCriterion(criterion);
        const FileEntry l = p.left->fileInfo(QStringLiteral("disk.img"));
        const FileEntry r = p.right->fileInfo(QStringLiteral("disk.img"));
        // Guards against a size cut to 32 bits, which would make the comparison below cover too
        // little.
        QCOMPARE(l.size, kHuge);
        QCOMPARE(int(engine.compareFiles(l, r)), expected);
    }

    // The right source stays null. Equal times need no source and give Same; 5000 ms apart, the
    // content is needed but cannot be had, and Time answers Different.
    void timeWithoutSourcesIsDifferent()
    {
        const Pair p = makePair(QStringLiteral("a.cpp"), "abc", "abc");
        FolderCompareEngine engine;
        engine.left = p.left;
        FileEntry l = p.left->fileInfo(QStringLiteral("a.cpp"));
        FileEntry r = p.right->fileInfo(QStringLiteral("a.cpp"));
        QCOMPARE(engine.compareEntries(l, r), Same);
        r.lastModified += 5000;
        QCOMPARE(engine.compareEntries(l, r), Different);
    }

    // No sources are set, because folder entries are judged by kind alone: two folders are Same,
    // and a folder against a file or a missing entry is Different.
    void directories()
    {
        FolderCompareEngine engine;
        FileEntry dir;
        dir.relativePath = dir.fileName = QStringLiteral("d");
        dir.isDir = true;
        FileEntry file;
        file.relativePath = file.fileName = QStringLiteral("d");
        QCOMPARE(engine.compareEntries(dir, dir), Same);
        QCOMPARE(engine.compareEntries(dir, file), Different);
        QCOMPARE(engine.compareEntries(file, dir), Different);
        QCOMPARE(engine.compareFiles(dir, dir), Same);
        QCOMPARE(engine.compareFiles(dir, FileEntry()), Different);
        QCOMPARE(engine.compareFiles(file, dir), Different);
    }

    // One pair, two answers: equal times satisfy compareEntries, while compareFiles looks at the
    // bytes and finds x against y.
    void compareFilesComparesBytesUnderTime()
    {
        const Pair p = makePair(QStringLiteral("a.cpp"), "int a; // x\n", "int a; // y\n");
        FolderCompareEngine engine;
        engine.left = p.left;
        engine.right = p.right;
        FileEntry l = p.left->fileInfo(QStringLiteral("a.cpp"));
        FileEntry r = p.right->fileInfo(QStringLiteral("a.cpp"));
        l.lastModified = r.lastModified = fixture::kBaseTime;
        QCOMPARE(engine.compareEntries(l, r), Same);
        QCOMPARE(engine.compareFiles(l, r), Different);
        // compareFiles must not leave a changed criterion behind in the options of the engine.
        QCOMPARE(engine.options.criterion, CompareCriterion::Time);
        QCOMPARE(engine.compareFiles(l, FileEntry()), Different);
        QCOMPARE(engine.compareFiles(FileEntry(), r), Different);

        // This call removes a.cpp, so the engine needs the new sources before the next comparison.
        const Pair same = makePair(QStringLiteral("b.bin"), "xyz", "xyz");
        engine.left = same.left;
        engine.right = same.right;
        l = same.left->fileInfo(QStringLiteral("b.bin"));
        r = same.right->fileInfo(QStringLiteral("b.bin"));
        // With equal bytes and times far apart, compareFiles says Same, and compareEntries says
        // SameContent to show that the times did not match.
        r.lastModified = l.lastModified + 100000;
        QCOMPARE(engine.compareFiles(l, r), Same);
        QCOMPARE(engine.compareEntries(l, r), SameContent);
    }
};

// Provides main with a QCoreApplication and no GUI. The moc include below is needed because the
// Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestFilePairComparer)
#include "tst_filepaircomparer.moc"
