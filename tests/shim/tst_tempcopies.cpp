/*
 * Checks the copies that TempCopies makes of its input files: where they land, their content, time
 * and mode, which paths come back uncopied, and which old folders a purge removes. Each copy test
 * puts files under the temporary folder or under a work folder in the home directory, calls the
 * class and then looks at the result on disk. initTestCase sets both folder paths before the tests
 * run. Copies from earlier tests may still lie in the copies folder, so tests that look through it
 * or purge it delete it first.
 */
#include "shim/tempcopies.h"
#include "tests/win32emu/testfiles.h"
#include "tests/win32emu/wtext.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vexalo;

class TestTempCopies : public QObject {
    Q_OBJECT

    QString m_temp;   // the process's temporary folder
    QString m_outside; // a folder that is not in it

    // Sets access and modification time to the given number of seconds before now.
    // AT_SYMLINK_NOFOLLOW ages a link itself, which the purge test needs for its linked base;
    // otherwise the folder behind the link would be aged.
    static void setAge(const QString& path, time_t seconds)
    {
        struct timespec times[2];
        times[0].tv_sec = times[1].tv_sec = time(nullptr) - seconds;
        // Whole seconds, so comparing a copy's time with its source does not hinge on fractions of
        // a second.
        times[0].tv_nsec = times[1].tv_nsec = 0;
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
    }

    // The root the tests expect, built here independently of TempCopies. With a temporary folder
    // of /tmp and effective user id 0 it is /tmp/vexalo-0/Vexalo_tm.
    QString copiesRoot() const
    {
        return m_temp + QStringLiteral("/vexalo-") + QString::number(geteuid()) + QStringLiteral("/Vexalo_tm");
    }

private slots:
    void initTestCase()
    {
        m_temp = QDir::tempPath();
        m_outside = QDir::homePath() + QStringLiteral("/work");
        // The slash keeps a sibling such as /tmpfoo from counting as inside /tmp. Tests with
        // outside files mean nothing unless this holds.
        QVERIFY(!m_outside.startsWith(m_temp + '/'));
        QDir().mkpath(m_outside);
    }

    void copyLayoutContentAndTime()
    {
        const QString source = m_temp + QStringLiteral("/svn/a b.txt");
        // The length is explicit because the text holds a NUL: 11 bytes up to the line feed, the
        // NUL, and 6 for "binary" make 18. Without it the array would end at the NUL.
        writeFile(source, QByteArray("revision 7\n\0binary", 18));
        // Five hours back, so a copy that merely got the current time fails the comparison below.
        setAge(source, 3600 * 5);
        TempCopies copies;
        const QString first = q(copies.CopyToTemp(w(source), u"base", 0));
        const QString second = q(copies.CopyToTemp(w(source), u"theirs", 2));

        // A run's folder is named by process id, a dash and six characters; below it come the key
        // folder and the unchanged file name. The root is escaped so that its dots match
        // literally.
        const QRegularExpression layout(QStringLiteral("^%1/(\\d+)-[^/]{6}/base/a b\\.txt$")
                                            .arg(QRegularExpression::escape(copiesRoot())));
        const auto match = layout.match(first);
        QVERIFY2(match.hasMatch(), qPrintable(first));
        QCOMPARE(match.captured(1), QString::number(getpid()));
        // Index 0 gives the bare key as folder name, index 2 gives theirs_2. Both key folders sit
        // in the same run folder.
        QCOMPARE(QFileInfo(second).path(), QFileInfo(QFileInfo(first).path()).path() + QStringLiteral("/theirs_2"));
        for (const QString& copy : {first, second}) {
            QCOMPARE(sha256(copy), sha256(source));
            QCOMPARE(QFileInfo(copy).lastModified(), QFileInfo(source).lastModified());
            QCOMPARE(modeOf(copy), mode_t(0600));
            QCOMPARE(modeOf(QFileInfo(copy).path()), mode_t(0700));
        }
        // The loop covered the key folders; the run folder and the root above them must be closed
        // to other users as well.
        QCOMPARE(modeOf(QFileInfo(QFileInfo(first).path()).path()), mode_t(0700));
        QCOMPARE(modeOf(copiesRoot()), mode_t(0700));
    }

    // A second run never writes into the first run's folder.
    void eachRunHasItsOwnBase()
    {
        WString a, b;
        TempCopies first, second;
        QVERIFY(first.GetShimTempDir(&a));
        QVERIFY(second.GetShimTempDir(&b));
        // Both objects share one process id, so the difference has to come from the six characters
        // after it.
        QVERIFY(a != b);
        // Asking the same object again must give the folder it already has, not a new one.
        WString again;
        QVERIFY(first.GetShimTempDir(&again));
        QCOMPARE(q(again), q(a));
    }

    void passedOnUnchanged_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("key");
        QTest::newRow("empty") << "" << "base";
        QTest::newRow("dash") << "-" << "base";
        QTest::newRow("missing") << "/no/such/file" << "base";
        // The same file serves both working-file rows. copiedKeys uses these two keys with a file
        // in the temporary folder, and there a copy is expected.
        QTest::newRow("working file") << "<outside>" << "mine";
        QTest::newRow("working file, unified diff") << "<outside>" << "modifiedfile";
        QTest::newRow("a folder") << "<temp>" << "base";
    }
    void passedOnUnchanged()
    {
        QFETCH(QString, path);
        QFETCH(QString, key);
        const QString outsideFile = m_outside + QStringLiteral("/m.txt");
        writeFile(outsideFile, "mine");
        path.replace(QLatin1String("<outside>"), outsideFile).replace(QLatin1String("<temp>"), m_temp);
        // Clears what earlier tests left, so that any file found below was made by this row.
        QDir(copiesRoot()).removeRecursively();
        TempCopies copies;
        QCOMPARE(q(copies.CopyToTemp(w(path), w(key), 0)), path);
        // A folder may be made, but never a copy in it.
        QDirIterator it(copiesRoot(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        QVERIFY(!it.hasNext());
    }

    // The client's temporary revisions are copied whatever their key; other inputs always are.
    void copiedKeys_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("key");
        QTest::newRow("temporary mine") << "<temp>/svn/r5-m.txt" << "mine";
        QTest::newRow("temporary modified file") << "<temp>/svn/r5-m.txt" << "modifiedfile";
        QTest::newRow("base outside") << "<outside>/b.txt" << "base";
        QTest::newRow("theirs outside") << "<outside>/b.txt" << "theirs";
    }
    void copiedKeys()
    {
        QFETCH(QString, path);
        QFETCH(QString, key);
        path.replace(QLatin1String("<outside>"), m_outside).replace(QLatin1String("<temp>"), m_temp);
        writeFile(path, "content");
        TempCopies copies;
        const QString copy = q(copies.CopyToTemp(w(path), w(key), 0));
        // An empty or unrelated result would pass this check too; the next one ties the copy to
        // the copies root.
        QVERIFY(copy != path);
        QVERIFY(copy.startsWith(copiesRoot() + '/'));
        QCOMPARE(sha256(copy), sha256(path));
    }

    // Nothing is ever written through a link or over something already there.
    void plantedEntries_data()
    {
        QTest::addColumn<QString>("planted"); // below the base folder
        QTest::addColumn<QString>("kind");
        // Two places are tried, the copy's own name and the key folder above it, each with a link
        // and with a plain file.
        QTest::newRow("link at the target") << "base/a.txt" << "file link";
        QTest::newRow("link as the key folder") << "base" << "folder link";
        QTest::newRow("file as the key folder") << "base" << "file";
        QTest::newRow("file at the target") << "base/a.txt" << "file";
    }
    void plantedEntries()
    {
        QFETCH(QString, planted);
        QFETCH(QString, kind);
        const QString source = m_temp + QStringLiteral("/svn/a.txt");
        writeFile(source, "new content");
        const QString victimFolder = m_outside + QStringLiteral("/victim");
        const QString victim = victimFolder + QStringLiteral("/a.txt");
        writeFile(victim, "precious");
        TempCopies copies;
        WString baseText;
        // The folder's name cannot be foretold, so it is asked for first. CopyToTemp on the same
        // object then meets the planted entry.
        QVERIFY(copies.GetShimTempDir(&baseText));
        const QString at = q(baseText) + '/' + planted;
        QDir().mkpath(QFileInfo(at).path());
        if (kind == QLatin1String("file link"))
            QVERIFY(QFile::link(victim, at));
        else if (kind == QLatin1String("folder link"))
            QVERIFY(QFile::link(victimFolder, at));
        else
            writeFile(at, "planted");
        // A refused copy shows as the source path coming back.
        QCOMPARE(q(copies.CopyToTemp(w(source), u"base", 0)), source);
        // "precious" has 8 bytes and "new content" 11, so writing through the link would change
        // the size.
        QCOMPARE(QFile(victim).size(), qint64(8));
        QCOMPARE(QDir(victimFolder).entryList(QDir::Files), QStringList{"a.txt"});
    }

    // Without a safe folder of our own nothing is copied, and certainly not into the current folder.
    void unsafeRootsPassSourcesOn_data()
    {
        QTest::addColumn<QString>("link"); // the entry made a link to a foreign folder
        QTest::newRow("user folder is a link") << "vexalo-%1";
        QTest::newRow("copies folder is a link") << "vexalo-%1/Vexalo_tm";
    }
    void unsafeRootsPassSourcesOn()
    {
        QFETCH(QString, link);
        QTemporaryDir otherTemp(m_outside + QStringLiteral("/tmpXXXXXX"));
        QTemporaryDir foreign(m_outside + QStringLiteral("/foreignXXXXXX"));
        const QString at = otherTemp.path() + '/' + link.arg(geteuid());
        // Makes just the parent, leaving the last name free for the link.
        QDir().mkpath(QFileInfo(at).path());
        QVERIFY(QFile::link(foreign.path(), at));
        // The key base has outside files copied as a rule, so getting this path back is due to the
        // linked folder.
        const QString source = m_outside + QStringLiteral("/s.txt");
        writeFile(source, "x");
        const QByteArray saved = qgetenv("TMPDIR");
        // QDir::tempPath follows TMPDIR. It stays switched from the construction through the copy,
        // so both steps see the prepared folder.
        qputenv("TMPDIR", QFile::encodeName(otherTemp.path()));
        TempCopies copies;
        const QString result = q(copies.CopyToTemp(w(source), u"base", 0));
        // Put back before the checks, because a failing QCOMPARE returns at once and would leave
        // later tests with the wrong folder.
        qputenv("TMPDIR", saved);
        QCOMPARE(result, source);
        QVERIFY(QDir(foreign.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
        QVERIFY(!QFileInfo::exists(QDir::currentPath() + QStringLiteral("/base")));
    }

    // One entry is expected to go and four to stay. Three of those four are made as old as the
    // doomed one, so their name, their being a link or their being in use must save them, not
    // their age.
    void purgeRemovesOnlyOldOwnBases()
    {
        const QString root = copiesRoot();
        QDir(root).removeRecursively();
        TempCopies current;
        WString currentBase;
        QVERIFY(current.GetShimTempDir(&currentBase));
        const QString victimFolder = m_outside + QStringLiteral("/kept");
        writeFile(victimFolder + QStringLiteral("/v.txt"), "keep me");

        const QString old = root + QStringLiteral("/123-abcdef");
        writeFile(old + QStringLiteral("/base/a.txt"), "old copy");
        // Links inside the doomed folder must be removed as links. Following them would delete or
        // empty the kept folder.
        QVERIFY(QFile::link(victimFolder, old + QStringLiteral("/base/link")));
        QVERIFY(QFile::link(victimFolder + QStringLiteral("/v.txt"), old + QStringLiteral("/v-link")));
        const QString fresh = root + QStringLiteral("/124-abcdef");
        writeFile(fresh + QStringLiteral("/base/a.txt"), "fresh copy");
        const QString otherName = root + QStringLiteral("/notes");
        QDir().mkpath(otherName);
        const QString linkedBase = root + QStringLiteral("/125-abcdef");
        QVERIFY(QFile::link(victimFolder, linkedBase));
        // Ages are set last, since adding an entry to a folder renews its modification time.
        for (const QString& p : {old, otherName, linkedBase, q(currentBase)})
            setAge(p, 2 * 24 * 3600);
        // One hour must be kept and two days must go; the exact limit between them is not tested.
        setAge(fresh, 3600);

        current.purgeOldCopies(time(nullptr));
        QVERIFY(!QFileInfo::exists(old));
        QVERIFY(QFileInfo::exists(fresh + QStringLiteral("/base/a.txt")));
        QVERIFY(QFileInfo::exists(otherName));
        // Asks for the link itself, as QFileInfo::exists would answer for the folder behind it.
        QVERIFY(QFileInfo(linkedBase).isSymLink());
        QVERIFY(QFileInfo::exists(q(currentBase)));
        // "keep me" has 7 bytes.
        QCOMPARE(QFile(victimFolder + QStringLiteral("/v.txt")).size(), qint64(7));
    }

    void directoryChain_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("prefixes");
        // The prefix /a/ is left out, while /tmp/ and the relative abc/ below are kept. Each
        // prefix except the full path ends in a slash.
        QTest::newRow("short first level skipped") << "/a/b/c" << QStringList{"/a/b/", "/a/b/c"};
        QTest::newRow("temp folder") << "/tmp/x" << QStringList{"/tmp/", "/tmp/x"};
        QTest::newRow("relative") << "abc/d" << QStringList{"abc/", "abc/d"};
        QTest::newRow("no separator") << "abc" << QStringList{"abc"};
    }
    void directoryChain()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, prefixes);
        QCOMPARE(q(DirectoryChainPrefixes(w(path))), prefixes);
    }

    void directoryChainMakesDeepFolders()
    {
        const QString deep = m_temp + QStringLiteral("/chain/one/two/three");
        CreateDirectoryChain(w(deep));
        CreateDirectoryChain(w(deep)); // existing folders are fine
        QVERIFY(QFileInfo(deep).isDir());
        // Checks the mode of the deepest level alone.
        QCOMPARE(modeOf(deep), mode_t(0700));
    }
};

QTEST_GUILESS_MAIN(TestTempCopies)
#include "tst_tempcopies.moc"
