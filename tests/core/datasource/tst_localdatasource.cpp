/*
 * Exercises a data source over local folders on a real file system: listing, reading, hashing,
 * writing, copying singly or in batches, removing and flushing. A test builds its tree with Qt,
 * system calls or raw byte helpers, acts through the source, and looks at changes on disk by those
 * other means, so that a mistake shared by the source's reads and writes still shows. One
 * temporary folder serves the whole test object and is emptied around each test. Two tests switch
 * the kernel's path resolution off through a static call and must switch it on again for those
 * that follow.
 */
#include "core/datasource/crc32.h"
#include "core/datasource/filename.h"
#include "core/datasource/localdatasource.h"
#include "core/datasource/rootdirectory.h"
#include "tests/core/rawtree.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vexalo;

namespace {

// Makes missing parent folders first, then replaces the whole content. The file is flushed and
// closed when f goes out of scope, so callers can read it at once. QVERIFY2 returns from this
// helper only: after a failed open the failure is recorded, but the calling test runs on.
void put(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    f.write(data);
}

// A file that cannot be opened gives a marker text instead of empty bytes, so a comparison with an
// empty file's content still tells a missing file from an empty one.
QByteArray get(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    return f.readAll();
}

// Keeps the order of the listing, so comparing the result checks the order as well as the entries.
// It holds paths relative to the root, such as "adir/x.txt", not bare names.
QStringList names(const QVector<FileEntry>& entries)
{
    QStringList out;
    for (const FileEntry& e : entries)
        out << e.relativePath;
    return out;
}

// A local source whose flushes fail, as a failing disk makes them.
class FailingFlushSource : public LocalDataSource {
public:
    using LocalDataSource::LocalDataSource;
    // Mutable because the override that counts is const; atomic so that a flush made on another
    // thread is counted as well.
    mutable std::atomic<int> flushes{0};

protected:
    // Sets errno before returning -1, as a system call does, and leaves out the base version, so
    // nothing is flushed. The durability test expects makeDurable to turn this into a
    // DataSourceError.
    int syncFileSystem(int) const override
    {
        ++flushes;
        errno = EIO;
        return -1;
    }
};

// Counts flushes and lets them happen.
class CountingFlushSource : public LocalDataSource {
public:
    using LocalDataSource::LocalDataSource;
    mutable std::atomic<int> flushes{0};

protected:
    // Counts first and then hands over, so the result and errno of the real flush reach the caller
    // unchanged.
    int syncFileSystem(int fd) const override
    {
        ++flushes;
        return LocalDataSource::syncFileSystem(fd);
    }
};

// Turns the raw bytes of a name into the text that the source's methods take: "n\xff" becomes n
// followed by U+DCFF.
QString name(const QByteArray& bytes)
{
    return decodeFileName(bytes);
}

// Every entry below a folder with its content, links as their targets, for seeing that nothing
// changed there.
QMap<QString, QByteArray> snapshot(const QString& folder)
{
    // Being sorted by path, two snapshots compare equal whatever order the iterator took. The
    // iterator is not told to follow links, so linked folders are recorded but not entered.
    QMap<QString, QByteArray> all;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo fi(path);
        // The link test has to come first: isDir follows links, so a link to a folder would
        // otherwise be stored as a folder and a changed target would go unseen.
        all.insert(path, fi.isSymLink() ? "-> " + fi.symLinkTarget().toUtf8() : fi.isDir() ? "<dir>" : get(path));
    }
    return all;
}

} // namespace

class TestLocalDataSource : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString root() const { return m_dir.path(); }
    QString at(const QString& rel) const { return m_dir.filePath(rel); }

private slots:
    // Runs before every test function and every data row. The folder is removed and made again
    // under the same path, so each row starts from an empty root while the path held by m_dir
    // stays valid.
    void init()
    {
        QDir(root()).removeRecursively();
        QDir().mkpath(root());
    }

    // Trees of names that are not UTF-8 and of long paths are beyond QDir's removal.
    void cleanup()
    {
        rawtree::emptyFolder(QFile::encodeName(root()));
    }

    // The cleaning works on the text alone, so neither folder has to exist. In the first path the
    // dot part, x with the ".." after it, and the closing slashes go, which leaves C:/data/y with
    // its drive prefix untouched.
    void rootIsCleaned()
    {
        LocalDataSource s(QStringLiteral("C:/data/./x/../y//"));
        QCOMPARE(s.rootPath(), QStringLiteral("C:/data/y"));
        QCOMPARE(LocalDataSource(QStringLiteral("/tmp//a/./b/")).rootPath(), QStringLiteral("/tmp/a/b"));
    }

    void listingOrderAndHidden()
    {
        put(at("b.txt"), "b");
        put(at(".hidden"), "h");
        put(at("A.txt"), "a");
        QDir().mkpath(at("zdir"));
        QDir().mkpath(at("adir/inner"));
        put(at("adir/x.txt"), "x");
        LocalDataSource s(root());
        const auto top = s.listDirectory(QString());
        // Folders come before files, and within each group names follow their character codes, not
        // a dictionary order: '.' is 0x2E, 'A' is 0x41 and 'b' is 0x62, so .hidden leads the files
        // and A.txt precedes b.txt.
        QCOMPARE(names(top), (QStringList{"adir", "zdir", ".hidden", "A.txt", "b.txt"}));
        QVERIFY(top[0].isDir);
        QCOMPARE(top[0].fileName, QStringLiteral("adir"));
        QCOMPARE(top[3].size, qint64(1));
        // A listing leaves the hash empty; it has to be asked for file by file through fileHash.
        QVERIFY(top[3].hash.isEmpty());
        QCOMPARE(top[3].lastModified, QFileInfo(at("A.txt")).lastModified().toMSecsSinceEpoch());
        QCOMPARE(names(s.listDirectory(QStringLiteral("adir"))), (QStringList{"adir/inner", "adir/x.txt"}));
        QVERIFY(s.listDirectory(QStringLiteral("zdir")).isEmpty());
        // A missing folder lists as empty without an error, just like an existing empty one. An
        // empty list therefore does not prove that the folder is there.
        QVERIFY(s.listDirectory(QStringLiteral("nope")).isEmpty());
    }

    // Unlike a missing folder, a path that exists but is no folder must throw, or the caller would
    // take the file for an empty folder.
    void listingAFileIsAnError()
    {
        put(at("f.txt"), "x");
        LocalDataSource s(root());
        QVERIFY_EXCEPTION_THROWN(s.listDirectory(QStringLiteral("f.txt")), DataSourceError);
    }

    void unreadableFolderIsAnError()
    {
        if (::geteuid() == 0)
            QSKIP("permissions do not apply to root");
        QDir().mkpath(at("locked"));
        // Without the read bit the system refuses an ordinary user the listing. Root is not held
        // by these bits, hence the skip above.
        QFile::setPermissions(at("locked"), QFileDevice::WriteOwner);
        LocalDataSource s(root());
        // The exception is noted here and judged later, because the permissions have to be given
        // back on either outcome.
        bool threw = false;
        try {
            s.listDirectory(QStringLiteral("locked"));
        } catch (const DataSourceError&) {
            threw = true;
        }
        // Done before the check: a failing QVERIFY returns at once and would leave a locked folder
        // for the clean-up.
        QFile::setPermissions(at("locked"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY(threw);
    }

    // An empty root must not fall back to the working folder. Listing and the changes tried here
    // throw, while reading, file info and hashing answer as they do for a missing file.
    void emptyRootIsUnavailable()
    {
        // Braces are needed: with parentheses around QString() the line would declare a function
        // instead of an object.
        LocalDataSource s{QString()};
        QVERIFY(!s.isAvailable());
        QVERIFY(LocalDataSource(root()).isAvailable());
        QVERIFY_EXCEPTION_THROWN(s.listDirectory(QString()), DataSourceError);
        QVERIFY_EXCEPTION_THROWN(s.writeFile(QStringLiteral("x.txt"), "x"), DataSourceError);
        QVERIFY_EXCEPTION_THROWN(s.makePath(QStringLiteral("d"), true), DataSourceError);
        QVERIFY_EXCEPTION_THROWN(s.removeFile(QStringLiteral("x.txt"), true), DataSourceError);
        // Both this name and "." below could well exist in the folder the test runs from, so an
        // answer taken relative to that folder would show here.
        QVERIFY(s.readFile(QStringLiteral("CMakeLists.txt")).isEmpty());
        QVERIFY(!s.fileInfo(QStringLiteral(".")).exists());
        QVERIFY(s.fileHash(QStringLiteral("x")).isEmpty());
    }

    void fileInfoAndHash()
    {
        put(at("d/abc.txt"), "abc");
        put(at("empty"), "");
        LocalDataSource s(root());
        // The doubled slash is accepted, and relativePath gives the path back exactly as it was
        // asked for, while fileName holds its last part alone.
        const FileEntry e = s.fileInfo(QStringLiteral("d//abc.txt"));
        QVERIFY(e.exists());
        QCOMPARE(e.relativePath, QStringLiteral("d//abc.txt"));
        QCOMPARE(e.fileName, QStringLiteral("abc.txt"));
        QCOMPARE(e.size, qint64(3));
        // An empty path gives an entry that does not exist, although the root folder itself is
        // there.
        QVERIFY(!s.fileInfo(QString()).exists());
        QVERIFY(!s.fileInfo(QStringLiteral("missing")).exists());
        QCOMPARE(s.fileHash(QStringLiteral("d/abc.txt")), QStringLiteral("352441C2"));
        // An empty file has the hash 00000000, the CRC-32 of no data, while a missing file has an
        // empty text. Code that compares hashes must keep the two apart.
        QCOMPARE(s.fileHash(QStringLiteral("empty")), QStringLiteral("00000000"));
        QCOMPARE(s.fileHash(QStringLiteral("missing")), QString());
        QCOMPARE(s.readFile(QStringLiteral("d/abc.txt")), QByteArray("abc"));
        // Reading gives empty bytes for a missing file and for an empty one alike; fileInfo is
        // what tells them apart.
        QVERIFY(s.readFile(QStringLiteral("missing")).isEmpty());
    }

    // writeFile makes the missing parent folders itself, so no makePath is needed before it.
    // Writing again to the same path replaces the whole content.
    void writeCreatesFoldersAndReplaces()
    {
        LocalDataSource s(root());
        s.writeFile(QStringLiteral("new/deep/f.txt"), "one");
        QCOMPARE(get(at("new/deep/f.txt")), QByteArray("one"));
        s.writeFile(QStringLiteral("new/deep/f.txt"), "two2");
        QCOMPARE(get(at("new/deep/f.txt")), QByteArray("two2"));
        // No temporary file is left behind.
        QCOMPARE(QDir(at("new/deep")).entryList(QDir::Files | QDir::Hidden), QStringList{"f.txt"});
    }

    // Covers two ways a file gets its permissions: a rewritten file keeps those it had, and a copy
    // to a new name takes those of its source. Losing the execute bit would break a script
    // although its content is right.
    void replacingKeepsPermissions()
    {
        put(at("left/run.sh"), "#!/bin/sh\n");
        put(at("right/run.sh"), "old");
        const auto exec = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
        QVERIFY(QFile::setPermissions(at("left/run.sh"), exec));
        QVERIFY(QFile::setPermissions(at("right/run.sh"), exec));
        auto left = std::make_shared<LocalDataSource>(at("left"));
        left->writeFile(QStringLiteral("run.sh"), "#!/bin/sh\necho\n");
        QVERIFY(QFileInfo(at("left/run.sh")).permissions() & QFileDevice::ExeOwner);
        // copied.sh did not exist before, so its execute bit can only come from the source file.
        left->copyTo(QStringLiteral("run.sh"), QStringLiteral("copied.sh"),
                     std::make_shared<LocalDataSource>(at("right")));
        QVERIFY(QFileInfo(at("right/copied.sh")).permissions() & QFileDevice::ExeOwner);
    }

    // Two ways for a write to fail: the target name belongs to a folder, and a parent part is a
    // plain file below which no folder can be made. Both must throw and leave what stood there as
    // it was.
    void writeFailureIsReportedAndKeepsTheFolder()
    {
        QDir().mkpath(at("isdir"));
        put(at("blocker"), "file");
        LocalDataSource s(root());
        QVERIFY_EXCEPTION_THROWN(s.writeFile(QStringLiteral("isdir"), "x"), DataSourceError);
        QVERIFY(QFileInfo(at("isdir")).isDir());
        QVERIFY_EXCEPTION_THROWN(s.writeFile(QStringLiteral("blocker/x.txt"), "x"), DataSourceError);
        QCOMPARE(get(at("blocker")), QByteArray("file"));
    }

    void copyWithinAndAcrossSources()
    {
        put(at("left/a.txt"), "alpha");
        auto left = std::make_shared<LocalDataSource>(at("left"));
        auto right = std::make_shared<LocalDataSource>(at("right"));
        // A null target source means a copy within the source itself. Otherwise the second path
        // counts from the root of the other source.
        left->copyTo(QStringLiteral("a.txt"), QStringLiteral("copy.txt"), nullptr);
        QCOMPARE(get(at("left/copy.txt")), QByteArray("alpha"));
        // Neither the root "right" nor x/y exists yet; the copy has to make them.
        left->copyTo(QStringLiteral("a.txt"), QStringLiteral("x/y/a.txt"), right);
        QCOMPARE(get(at("right/x/y/a.txt")), QByteArray("alpha"));
        put(at("left/a.txt"), "beta!");
        // Both contents are five bytes long, so a copy skipped because the sizes are equal would
        // show here.
        left->copyTo(QStringLiteral("a.txt"), QStringLiteral("x/y/a.txt"), right);
        QCOMPARE(get(at("right/x/y/a.txt")), QByteArray("beta!"));
    }

    // A copy carries its source's modification time, so a time-and-size comparison sees the pair as equal.
    void copyKeepsTheModificationTime()
    {
        put(at("left/t.txt"), "timed");
        // The last three digits are milliseconds, so a copy that keeps whole seconds only would
        // fail.
        const QDateTime when = QDateTime::fromMSecsSinceEpoch(1500000000123, Qt::UTC);
        {
            QFile f(at("left/t.txt"));
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(when, QFileDevice::FileModificationTime));
        }
        auto left = std::make_shared<LocalDataSource>(at("left"));
        auto right = std::make_shared<LocalDataSource>(at("right"));
        left->copyTo(QStringLiteral("t.txt"), QStringLiteral("t.txt"), right);
        QCOMPARE(QFileInfo(at("right/t.txt")).lastModified().toUTC(), when);
        // The plain write gives the target a new time. Copying over it must bring back the
        // source's time as well as its content.
        put(at("right/t.txt"), "other");
        left->copyTo(QStringLiteral("t.txt"), QStringLiteral("t.txt"), right);
        QCOMPARE(QFileInfo(at("right/t.txt")).lastModified().toUTC(), when);
        QCOMPARE(get(at("right/t.txt")), QByteArray("timed"));
    }

    // The two rows fail in different ways: gone.txt is not there, while sub exists and would pass
    // a mere check for existence.
    void failedCopyKeepsTheTarget_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("vanished source") << QStringLiteral("gone.txt");
        QTest::newRow("source is a folder") << QStringLiteral("sub");
    }
    // The target must not be emptied before the source proves readable. Its old bytes have to
    // survive, and the listing with hidden files shows that no partly written file stays beside
    // it.
    void failedCopyKeepsTheTarget()
    {
        QFETCH(QString, source);
        QDir().mkpath(at("left/sub"));
        put(at("right/t.txt"), "keep me");
        auto left = std::make_shared<LocalDataSource>(at("left"));
        auto right = std::make_shared<LocalDataSource>(at("right"));
        QVERIFY_EXCEPTION_THROWN(left->copyTo(source, QStringLiteral("t.txt"), right), DataSourceError);
        QCOMPARE(get(at("right/t.txt")), QByteArray("keep me"));
        QCOMPARE(QDir(at("right")).entryList(QDir::Files | QDir::Hidden), QStringList{"t.txt"});
    }

    void copyOntoAFolderFails()
    {
        put(at("left/a.txt"), "alpha");
        // The folder in the way holds another folder, so it cannot be taken away as an empty one
        // either. The copy has to throw and leave both in place.
        QDir().mkpath(at("right/a.txt/inside"));
        auto left = std::make_shared<LocalDataSource>(at("left"));
        auto right = std::make_shared<LocalDataSource>(at("right"));
        QVERIFY_EXCEPTION_THROWN(left->copyTo(QStringLiteral("a.txt"), QStringLiteral("a.txt"), right),
                                 DataSourceError);
        QVERIFY(QFileInfo(at("right/a.txt/inside")).isDir());
    }

    void removeFileCases()
    {
        put(at("f.txt"), "x");
        QDir().mkpath(at("d"));
        LocalDataSource s(root());
        s.removeFile(QStringLiteral("f.txt"), true);
        QVERIFY(!QFileInfo::exists(at("f.txt")));
        s.removeFile(QStringLiteral("f.txt"), true);  // already absent counts as removed
        // A folder is refused even when it is empty; folders go through removeDirectory.
        QVERIFY_EXCEPTION_THROWN(s.removeFile(QStringLiteral("d"), true), DataSourceError);
        QVERIFY(QFileInfo(at("d")).isDir());
    }

    void makePathCases()
    {
        put(at("file"), "x");
        LocalDataSource s(root());
        s.makePath(QStringLiteral("p/q/r"), true);
        QVERIFY(QFileInfo(at("p/q/r")).isDir());
        // Making a folder that exists already is no error, so callers need not look first. A plain
        // file at the end of the path or in the middle of it does throw.
        s.makePath(QStringLiteral("p/q/r"), true);
        QVERIFY_EXCEPTION_THROWN(s.makePath(QStringLiteral("file"), true), DataSourceError);
        QVERIFY_EXCEPTION_THROWN(s.makePath(QStringLiteral("file/sub"), true), DataSourceError);
    }

    // An absent folder counts as removed, so the second call succeeds. A plain file is refused and
    // stays, even with the recursive flag set.
    void removeDirectoryCases()
    {
        put(at("d/x/y.txt"), "y");
        put(at("f.txt"), "x");
        LocalDataSource s(root());
        s.removeDirectory(QStringLiteral("d"), true);
        QVERIFY(!QFileInfo::exists(at("d")));
        s.removeDirectory(QStringLiteral("d"), true);
        QVERIFY_EXCEPTION_THROWN(s.removeDirectory(QStringLiteral("f.txt"), true), DataSourceError);
        QVERIFY(QFileInfo::exists(at("f.txt")));
    }

    // Without `recursive` a folder goes only when it is empty, whatever the listing shows of it.
    void removeEmptyDirectoryOnly()
    {
        QDir().mkpath(at("empty"));
        QDir().mkpath(at("withFifo"));
        // A fifo is left out of the listing, so withFifo lists as empty although the system still
        // finds an entry in it. Deciding emptiness from the listing would get this folder wrong.
        QCOMPARE(::mkfifo(QFile::encodeName(at("withFifo/p")).constData(), 0644), 0);
        put(at("full/f.txt"), "f");
        LocalDataSource s(root());
        QVERIFY(s.listDirectory(QStringLiteral("withFifo")).isEmpty());
        s.removeDirectory(QStringLiteral("empty"), false);
        QVERIFY(!QFileInfo::exists(at("empty")));
        for (const char* kept : {"withFifo", "full"}) {
            try {
                s.removeDirectory(QString::fromLatin1(kept), false);
                // Reached only when no exception came; the text names the folder that was wrongly
                // removed.
                QFAIL(kept);
            } catch (const DataSourceError& e) {
                // The message has to end with the system's own reason. That ties the refusal to
                // the folder's content and not to some other failure, such as a wrong path.
                QVERIFY2(e.message().endsWith(QStringLiteral("(Directory not empty)")), qPrintable(e.message()));
            }
            QVERIFY(QFileInfo(at(kept)).isDir());
        }
        QCOMPARE(get(at("full/f.txt")), QByteArray("f"));
    }

    // A folder whose path is longer than the system takes cannot be listed: that is an error, not
    // an empty folder. Its parent still lists it.
    void overLongFolderLists()
    {
        QString path = root();
        QString rel;
        // A part of 200 characters stays within the usual limit of 255 bytes for one name, while
        // the whole grows past the 4096 bytes of PATH_MAX. With a root of 30 characters, 20 parts
        // give 4050, so a 21st is added and the path ends at 4251.
        while (path.size() < 4200) {
            const QString name(200, QLatin1Char('n'));
            path += QLatin1Char('/') + name;
            rel += (rel.isEmpty() ? QString() : QStringLiteral("/")) + name;
        }
        // Made one level at a time, below an open folder.
        int fd = ::open(QFile::encodeName(root()).constData(), O_RDONLY | O_DIRECTORY);
        for (const QString& name : rel.split(QLatin1Char('/'))) {
            ::mkdirat(fd, QFile::encodeName(name).constData(), 0755);
            // The name is looked up below the folder held by fd, so the system is given one short
            // name at a time. The next folder has to be open before the former is closed, as the
            // lookup starts from it.
            const int next = ::openat(fd, QFile::encodeName(name).constData(), O_RDONLY | O_DIRECTORY);
            ::close(fd);
            fd = next;
            QVERIFY(fd >= 0);
        }
        ::close(::openat(fd, "f.txt", O_WRONLY | O_CREAT, 0644));
        ::close(fd);
        LocalDataSource s(root());
        // Walked from descriptors, a folder deeper than PATH_MAX lists like any other.
        QCOMPARE(names(s.listDirectory(rel)), QStringList{rel + QStringLiteral("/f.txt")});
        // Cutting at the last slash gives the parent, whose single entry is the deepest folder.
        QCOMPARE(names(s.listDirectory(rel.left(rel.lastIndexOf(QLatin1Char('/'))))), QStringList{rel});
        // The first part alone is a short path; rm walks down from there by itself.
        QVERIFY(QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), at(rel.section('/', 0, 0))}) == 0);
    }

    // Removing a link to a folder removes the link and nothing behind it, at the top and inside.
    void removeDirectoryNeverFollowsLinks()
    {
        put(at("outside/precious.txt"), "keep");
        QDir().mkpath(at("root/tree"));
        QVERIFY(QFile::link(at("outside"), at("root/link")));
        QVERIFY(QFile::link(at("outside"), at("root/tree/inner-link")));
        LocalDataSource s(at("root"));
        s.removeDirectory(QStringLiteral("link"), true);
        // Two checks, because exists() follows links and is false for a link without a target.
        // Only isSymLink shows that the link itself is gone.
        QVERIFY(!QFileInfo(at("root/link")).isSymLink());
        QVERIFY(!QFileInfo::exists(at("root/link")));
        QCOMPARE(get(at("outside/precious.txt")), QByteArray("keep"));
        s.removeDirectory(QStringLiteral("tree"), true);
        QVERIFY(!QFileInfo::exists(at("root/tree")));
        QCOMPARE(get(at("outside/precious.txt")), QByteArray("keep"));
        const auto listed = s.listDirectory(QString());
        QVERIFY(listed.isEmpty());
    }

    // A change never goes through a link to a place outside the root: a link in the way of a write
    // is replaced itself, a folder reached through a link to the outside is refused.
    void changesStayInsideTheRoot_data()
    {
        // The paths start from links that the test sets up in the root: out leads to the folder
        // outside, flink to a file in it, and in to a folder within the root. The last column says
        // whether the change must throw.
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("refused");
        QTest::newRow("write through folder link") << "write" << "out/precious.txt" << true;
        QTest::newRow("write new file through folder link") << "write" << "out/new.txt" << true;
        QTest::newRow("copy through folder link") << "copy" << "out/precious.txt" << true;
        QTest::newRow("copy into deeper folder through link") << "copy" << "out/dir/n/new.txt" << true;
        QTest::newRow("remove file through folder link") << "removeFile" << "out/precious.txt" << true;
        QTest::newRow("remove folder through folder link") << "removeDirectory" << "out/dir" << true;
        QTest::newRow("make folder through folder link") << "makePath" << "out/newdir" << true;
        // Leaves the root by its ".." part alone, with no link involved.
        QTest::newRow("parent parts") << "write" << "../outside/precious.txt" << true;
        QTest::newRow("write over file link") << "write" << "flink" << false;
        QTest::newRow("copy over file link") << "copy" << "flink" << false;
        QTest::newRow("write through link inside the root") << "write" << "in/new.txt" << false;
        QTest::newRow("batch copy through folder link") << "copyFiles" << "out/precious.txt" << true;
        QTest::newRow("batch copy into deeper folder through link") << "copyFiles" << "out/dir/n/new.txt" << true;
        QTest::newRow("batch copy over file link") << "copyFiles" << "flink" << false;
        QTest::newRow("batch copy through link inside the root") << "copyFiles" << "in/new.txt" << false;
    }
    void changesStayInsideTheRoot()
    {
        QFETCH(QString, operation);
        QFETCH(QString, path);
        QFETCH(bool, refused);
        // The root and the folder outside are siblings in the temporary folder, so a change that
        // escapes lands where the test can see it.
        put(at("outside/precious.txt"), "keep");
        put(at("outside/dir/x.txt"), "keep x");
        put(at("left/a.txt"), "new content");
        QDir().mkpath(at("root/real"));
        QVERIFY(QFile::link(at("outside"), at("root/out")));
        QVERIFY(QFile::link(at("outside/precious.txt"), at("root/flink")));
        QVERIFY(QFile::link(at("root/real"), at("root/in")));
        auto left = std::make_shared<LocalDataSource>(at("left"));
        auto s = std::make_shared<LocalDataSource>(at("root"));
        const auto run = [&] {
            if (operation == "write")
                s->writeFile(path, "new content");
            else if (operation == "copy")
                left->copyTo(QStringLiteral("a.txt"), path, s);
            else if (operation == "copyFiles") {
                // A batch does not throw for a single file but marks it through ok. The mark is
                // turned into the exception that the other operations throw, so that all rows can
                // be judged the same way. The empty function stands for no progress calls.
                QVector<FileCopy> one{{QStringLiteral("a.txt"), path}};
                left->copyFiles(one, s, {});
                if (!one.first().ok)
                    throw DataSourceError(QStringLiteral("refused"));
            }
            else if (operation == "removeFile")
                s->removeFile(path, true);
            else if (operation == "removeDirectory")
                s->removeDirectory(path, true);
            else
                s->makePath(path, true);
        };
        if (refused) {
            QVERIFY_EXCEPTION_THROWN(run(), DataSourceError);
        } else {
            run();
            // Reads back through the path as given, so for in/new.txt it goes through the link to
            // root/real.
            QCOMPARE(get(at("root/" + path)), QByteArray("new content"));
        }
        // Checked for refused and accepted rows alike. Contents alone would not do: a new file or
        // folder outside shows only in the two lists of names below.
        QCOMPARE(get(at("outside/precious.txt")), QByteArray("keep"));
        QCOMPARE(get(at("outside/dir/x.txt")), QByteArray("keep x"));
        QCOMPARE(QDir(at("outside")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{"dir", "precious.txt"}));
        QCOMPARE(QDir(at("outside/dir")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"x.txt"});
        if (path == "flink") {
            // flink must now be a plain file in place of the link. The exact list of names shows
            // that nothing else was left beside it, such as a temporary file.
            QVERIFY(!QFileInfo(at("root/flink")).isSymLink());
            QCOMPARE(QDir(at("root")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System),
                     (QStringList{"flink", "in", "out", "real"}));
        }
    }

    void relativeRootTakesChanges()
    {
        // The root "./rel/" depends on the working folder, which belongs to the whole process. It
        // is put back before the results are checked, so a failing check does not leave later
        // tests in another folder.
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(root()));
        LocalDataSource s(QStringLiteral("./rel/"));
        s.makePath(QStringLiteral("d"), true);
        s.writeFile(QStringLiteral("d/f.txt"), "x");
        s.removeFile(QStringLiteral("d/f.txt"), true);
        QVERIFY(QDir::setCurrent(previous));
        QVERIFY(QFileInfo(at("rel/d")).isDir());
        QVERIFY(!QFileInfo::exists(at("rel/d/f.txt")));
    }

    // A link to a folder carries both marks: isSymLink tells of the entry itself, isDir of what it
    // points to. So isDir alone does not tell a real folder from a link.
    void listingShowsLinks()
    {
        QDir().mkpath(at("target"));
        QDir().mkpath(at("root"));
        QVERIFY(QFile::link(at("target"), at("root/l")));
        LocalDataSource s(at("root"));
        const auto listed = s.listDirectory(QString());
        QCOMPARE(listed.size(), 1);
        QVERIFY(listed[0].isSymLink);
        QVERIFY(listed[0].isDir);
    }

    // The listing equals what QDir lists and QFileInfo reports, entry by entry and in order.
    void listingMatchesQDir_data()
    {
        // relativePath goes to the source and folder to QDir. Where they differ, another spelling
        // of the same folder must give the same listing: "./sub/../sub" is plain sub.
        QTest::addColumn<QString>("relativePath");
        QTest::addColumn<QString>("folder");
        QTest::newRow("root") << "" << "";
        QTest::newRow("sub") << "sub" << "sub";
        QTest::newRow("trailing slash") << "sub/" << "sub";
        QTest::newRow("doubled slash") << "sub//inner" << "sub/inner";
        QTest::newRow("dot parts") << "./sub/../sub" << "sub";
        QTest::newRow("dot") << "." << "";
    }
    void listingMatchesQDir()
    {
        QFETCH(QString, relativePath);
        QFETCH(QString, folder);
        // Each file is as many bytes long as its name, .hidden 7 and b.txt 5, so the size of one
        // entry given to another tends to show. The names also try the order: b.txt against B.txt,
        // and "10", which precedes "9" by character code.
        for (const char* name : {"b.txt", "B.txt", "a", ".hidden", "with space", "\xc3\xbc.md", "Zdir/x", "sub/inner/deep",
                                 "sub/z", "sub/A", "10", "9"})
            put(at(QString::fromUtf8(name)), QByteArray(int(qstrlen(name)), 'x'));
        QDir().mkpath(at("adir"));
        QDir().mkpath(at("sub/.hdir"));
        QVERIFY(QFile::link(at("b.txt"), at("lfile")));
        QVERIFY(QFile::link(at("adir"), at("ldir")));
        QVERIFY(QFile::link(at("missing"), at("dangling")));
        // This link leads back to the folder that holds it. Listing one level must report it once
        // and not go round.
        QVERIFY(QFile::link(at("sub"), at("sub/up")));
        QVERIFY(::mkfifo(at("fifo").toLocal8Bit().constData(), 0600) == 0);
        QVERIFY(QFile::link(at("fifo"), at("lfifo")));
        {
            QFile a(at("a"));
            QVERIFY(a.open(QIODevice::ReadWrite));
            QVERIFY(a.setFileTime(QDateTime::fromMSecsSinceEpoch(1234567890123LL, Qt::UTC),
                                  QFileDevice::FileModificationTime));
        }

        LocalDataSource s(root());
        const QVector<FileEntry> listed = s.listDirectory(relativePath);
        // Without QDir::System, QDir leaves out the fifo and the link whose target is missing.
        // Comparing the counts first holds the source to the same choice and keeps the loop below
        // within both lists.
        const QFileInfoList infos = QDir(folder.isEmpty() ? root() : at(folder))
                                        .entryInfoList(QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                                                       QDir::Name | QDir::DirsFirst);
        QCOMPARE(listed.size(), infos.size());
        QVERIFY(!listed.isEmpty());
        for (int i = 0; i < infos.size(); ++i) {
            const QFileInfo& fi = infos.at(i);
            const FileEntry& e = listed.at(i);
            QCOMPARE(e.fileName, fi.fileName());
            // The expected path is cleaned: "sub//inner" with deep becomes "sub/inner/deep", and
            // for the root the bare name remains. This differs from fileInfo, which gives the path
            // back as asked.
            QCOMPARE(e.relativePath, relativePath.isEmpty() ? QDir::cleanPath(fi.fileName())
                                                            : QDir::cleanPath(relativePath + '/' + fi.fileName()));
            QCOMPARE(e.isDir, fi.isDir());
            QCOMPARE(e.size, fi.size());
            QCOMPARE(e.lastModified, fi.lastModified().toMSecsSinceEpoch());
            QCOMPARE(e.isSymLink, fi.isSymLink());
            QVERIFY(e.hash.isEmpty());
            QCOMPARE(e.attributes, 0);
        }
        if (folder.isEmpty()) {
            // The loop above compares with what QFileInfo reports; this compares with the time set
            // by hand, down to the millisecond.
            const auto a = std::find_if(listed.begin(), listed.end(), [](const FileEntry& e) { return e.fileName == "a"; });
            QVERIFY(a != listed.end());
            QCOMPARE(a->lastModified, 1234567890123LL);
        }
    }

    // A folder large enough to be queried in several chunks keeps QDir's order and content.
    void largeFolderListing()
    {
        // The numbers count down, so the files are not made in the order of their names, and every
        // third one starts with a capital. i = 0 gives F2600 with no bytes and i = 1 gives f2599
        // with one byte; sizes run from 0 to 6.
        for (int i = 0; i < 2600; ++i)
            put(at(QStringLiteral("big/%1%2").arg(i % 3 ? "f" : "F").arg(2600 - i)), QByteArray(i % 7, 'x'));
        // Made after the files, yet listed before them, since folders come first.
        for (int i = 0; i < 30; ++i)
            QDir().mkpath(at(QStringLiteral("big/d%1").arg(i)));
        LocalDataSource s(root());
        const QVector<FileEntry> listed = s.listDirectory(QStringLiteral("big"));
        const QFileInfoList infos = QDir(at("big")).entryInfoList(
            QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name | QDir::DirsFirst);
        QCOMPARE(listed.size(), infos.size());
        for (int i = 0; i < infos.size(); ++i) {
            QCOMPARE(listed.at(i).relativePath, QStringLiteral("big/") + infos.at(i).fileName());
            QCOMPARE(listed.at(i).size, infos.at(i).size());
            QCOMPARE(listed.at(i).isDir, infos.at(i).isDir());
        }
    }

    // Names are the file system's bytes: names that are not UTF-8 list, read, write, copy and
    // remove as themselves, and never meet a different name that a lossy decoding would give.
    void namesAreBytes()
    {
        const QByteArray base = QFile::encodeName(root());
        // The tree is made and checked from byte strings, so the decoding of names under test has
        // no part in it.
        QVERIFY(rawtree::put(base, "n\xff", "ff"));
        QVERIFY(rawtree::put(base, "n\xfe", "fe"));
        QVERIFY(rawtree::put(base, "y\xef\xbf\xbd.txt", "valid"));
        QVERIFY(rawtree::put(base, "d\xff/inner\x80", "inner"));
        auto s = std::make_shared<LocalDataSource>(root());
        const QVector<FileEntry> top = s->listDirectory(QString());
        QStringList listed;
        for (const FileEntry& e : top)
            listed << e.fileName;
        // The folder comes first. The files follow by their decoded text: n with U+DCFE, n with
        // U+DCFF, then y.
        QStringList expected{name("d\xff"), name("n\xfe"), name("n\xff"), name("y\xef\xbf\xbd.txt")};
        QCOMPARE(listed, expected);
        QCOMPARE(s->readFile(name("n\xff")), QByteArray("ff"));
        QCOMPARE(s->readFile(name("n\xfe")), QByteArray("fe"));
        QCOMPARE(s->fileInfo(name("n\xff")).size, qint64(2));
        // Eight hexadecimal digits in capitals, filled up with zeros on the left, which is the
        // form crc32Text gives.
        QCOMPARE(s->fileHash(name("d\xff/inner\x80")), QStringLiteral("%1").arg(crc32(QByteArray("inner")), 8, 16,
                                                                                   QLatin1Char('0')).toUpper());
        const QVector<FileEntry> inner = s->listDirectory(name("d\xff"));
        QCOMPARE(inner.size(), 1);
        QCOMPARE(inner[0].relativePath, name("d\xff/inner\x80"));

        // A lossy decoding would turn the byte 0xFF into U+FFFD and so into the name of the other
        // file, y\xef\xbf\xbd.txt. This write, or the removal below, would then hit that file.
        s->writeFile(name("y\xff.txt"), "junk");
        QCOMPARE(rawtree::get(base, "y\xff.txt"), QByteArray("junk"));
        QCOMPARE(rawtree::get(base, "y\xef\xbf\xbd.txt"), QByteArray("valid"));
        s->copyTo(name("n\xff"), name("c\xfe/copy\xff"), nullptr);
        QCOMPARE(rawtree::get(base, "c\xfe/copy\xff"), QByteArray("ff"));
        s->removeFile(name("y\xff.txt"), true);
        QVERIFY(!rawtree::exists(base, "y\xff.txt"));
        QCOMPARE(rawtree::get(base, "y\xef\xbf\xbd.txt"), QByteArray("valid"));
        s->removeDirectory(name("c\xfe"), true);
        QVERIFY(!rawtree::exists(base, "c\xfe"));
        s->makePath(name("m\xff/k"), true);
        QVERIFY(rawtree::exists(base, "m\xff/k"));
        // The expected path starts from the root's own canonical path, because the temporary
        // folder may itself be reached through a link.
        QCOMPARE(s->canonicalPath(name("m\xff/k")), QFileInfo(root()).canonicalFilePath() + "/" + name("m\xff/k"));
    }

    // Paths below the root longer than PATH_MAX work for every operation.
    void pathsLongerThanPathMax()
    {
        const QByteArray base = QFile::encodeName(root());
        const QByteArray deep = rawtree::longFolder(4500);
        // Guards the test itself: the part below the root has to be over the limit on its own, or
        // an operation that hands the whole path to the system could still pass.
        QVERIFY(deep.size() > PATH_MAX);
        QVERIFY(rawtree::put(base, deep + "/f.txt", "deep"));
        auto s = std::make_shared<LocalDataSource>(root());
        const QString d = name(deep);
        QCOMPARE(s->readFile(d + "/f.txt"), QByteArray("deep"));
        QCOMPARE(s->fileInfo(d + "/f.txt").size, qint64(4));
        QVERIFY(s->fileInfo(d).isDir);
        QCOMPARE(s->fileHash(d + "/f.txt"), crc32Text(crc32(QByteArray("deep"))));
        const QVector<FileEntry> listed = s->listDirectory(d);
        QCOMPARE(listed.size(), 1);
        QCOMPARE(listed[0].relativePath, d + "/f.txt");
        // Also makes the missing folder "more" at that depth, so the making of parents is tried
        // beyond the limit too.
        s->writeFile(d + "/more/g.txt", "written");
        QCOMPARE(rawtree::get(base, deep + "/more/g.txt"), QByteArray("written"));
        s->copyTo(d + "/f.txt", d + "/copy.txt", nullptr);
        QCOMPARE(rawtree::get(base, deep + "/copy.txt"), QByteArray("deep"));
        s->makePath(d + "/p/q", true);
        QVERIFY(rawtree::exists(base, deep + "/p/q"));
        QVERIFY(!s->canonicalPath(d + "/p/q").isEmpty());
        s->removeFile(d + "/copy.txt", true);
        QVERIFY(!rawtree::exists(base, deep + "/copy.txt"));
        // The first part is a short path, but the removal has to work its way down to everything
        // below it. The last check finds even this top folder gone.
        const QString top = d.left(d.indexOf('/'));
        s->removeDirectory(top, true);
        QVERIFY(!rawtree::exists(base, deep.left(deep.indexOf('/'))));
    }

    // The walk taken where openat2 is missing keeps changes inside the root just as well, and
    // follows links that stay inside.
    void walkWithoutKernelResolution_data()
    {
        // The same rows as for the kernel's resolution, so both ways have to refuse and accept the
        // same changes.
        changesStayInsideTheRoot_data();
    }
    void walkWithoutKernelResolution()
    {
        RootDirectory::setKernelResolution(false);
        // A failed check inside returns from that function only, so the line after it still
        // switches the kernel's resolution on again.
        changesStayInsideTheRoot();
        RootDirectory::setKernelResolution(true);
    }

    // A folder swapped for a link to the outside while changes run never lets one of them out:
    // a racing thread flips root/sub between a folder and a link, the changes go on, and the
    // folder outside stays as it was.
    // Renames elsewhere on the file system make the kernel's confined lookup ask to be retried; a listing
    // through a link meanwhile must still list, never read as an error.
    void listingDuringRenamesElsewhere()
    {
        put(at("tree/other/o.txt"), "o");
        QVERIFY(QDir().mkpath(at("tree/d")));
        // The link climbs out of d by ".." but stays within the root. openat2 may answer such a
        // lookup with EAGAIN when it cannot be sure, because of a rename going on, that the ".."
        // stayed inside.
        QVERIFY(QFile::link(QStringLiteral("../other"), at("tree/d/side")));
        // The renamed file lies outside the root "tree": a rename need not touch the listed folder
        // to disturb the lookup.
        put(at("busy/a"), "a");
        std::atomic<bool> stop{false};
        std::thread renamer([&] {
            const QByteArray a = QFile::encodeName(at("busy/a"));
            const QByteArray b = QFile::encodeName(at("busy/b"));
            while (!stop.load()) {
                ::rename(a.constData(), b.constData());
                ::rename(b.constData(), a.constData());
            }
        });
        LocalDataSource s(at("tree"));
        // Failures are counted, not checked, inside the loop. A failing QVERIFY would return while
        // the thread still runs, and destroying a std::thread that was not joined ends the
        // program.
        int failures = 0;
        QString message;
        for (int i = 0; i < 3000; ++i) {
            try {
                // tree/other holds exactly one file, so an empty list given in place of an error
                // counts as a failure too.
                if (s.listDirectory(QStringLiteral("d/side")).size() != 1)
                    ++failures;
            } catch (const DataSourceError& e) {
                ++failures;
                message = e.message();
            }
        }
        stop = true;
        renamer.join();
        QVERIFY2(failures == 0, qPrintable(QString::number(failures) + QLatin1Char(' ') + message));
    }

    void linkSwapRace_data()
    {
        QTest::addColumn<bool>("kernel");
        QTest::newRow("openat2") << true;
        QTest::newRow("walk") << false;
    }
    // Judges the outcome by the folder outside alone. A single change may succeed or throw,
    // depending on whether root/sub is the folder or the link at that moment, and both are
    // accepted.
    void linkSwapRace()
    {
        QFETCH(bool, kernel);
        put(at("outside/sentinel.txt"), "keep");
        put(at("outside/sub/sentinel.txt"), "keep too");
        put(at("left/a.txt"), "copied");
        QDir().mkpath(at("root/sub/old"));
        QVERIFY(QFile::link(at("outside"), at("root/swap")));
        // Taken before the racing thread starts, so it holds the state that must still be there at
        // the end.
        const QMap<QString, QByteArray> before = snapshot(at("outside"));
        const QByteArray sub = QFile::encodeName(at("root/sub"));
        const QByteArray swap = QFile::encodeName(at("root/swap"));
        std::atomic<bool> stop{false};
        std::atomic<int> swaps{0};
        std::thread racer([&] {
            while (!stop.load()) {
                // RENAME_EXCHANGE swaps the two names in one step. There is no moment without a
                // root/sub: it is either the real folder or the link to the outside.
                if (::renameat2(AT_FDCWD, sub.constData(), AT_FDCWD, swap.constData(), RENAME_EXCHANGE) == 0)
                    ++swaps;
            }
        });
        RootDirectory::setKernelResolution(kernel);
        auto left = std::make_shared<LocalDataSource>(at("left"));
        auto s = std::make_shared<LocalDataSource>(at("root"));
        int refused = 0;
        for (int i = 0; i < 400; ++i) {
            const QString n = QString::number(i);
            // A refusal is counted and the loop goes on, since an exception that left the test
            // here would meet a thread still running.
            const auto attempt = [&](const std::function<void()>& change) {
                try {
                    change();
                } catch (const DataSourceError&) {
                    ++refused;
                }
            };
            attempt([&] { s->writeFile("sub/w" + n + ".txt", "written"); });
            // While sub is the link, this path names outside/sentinel.txt, and
            // sub/sub/sentinel.txt names outside/sub/sentinel.txt. Both files exist, so a change
            // that followed the link would alter or remove something the snapshot knows.
            attempt([&] { s->writeFile("sub/sentinel.txt", "overwritten"); });
            attempt([&] { left->copyTo("a.txt", "sub/sub/sentinel.txt", s); });
            attempt([&] { s->makePath("sub/made" + n + "/deeper", true); });
            attempt([&] { s->removeFile("sub/sentinel.txt", true); });
            attempt([&] { s->removeFile("sub/sub/sentinel.txt", true); });
            attempt([&] { s->removeDirectory("sub/sub", true); });
            attempt([&] { s->removeDirectory("sub/made" + n, true); });
        }
        // The thread is stopped and joined and the setting put back before the first check, as a
        // failing check returns at once.
        stop.store(true);
        racer.join();
        RootDirectory::setKernelResolution(true);
        QCOMPARE(snapshot(at("outside")), before);
        // Without a swap, or without a single refused change, the changes may not have met the
        // link at all, and equal snapshots would prove little.
        QVERIFY(swaps.load() > 0);
        QVERIFY(refused > 0);
    }

    // Changes are made durable once per run, and a flush that fails is reported.
    void durability()
    {
        auto counting = std::make_shared<CountingFlushSource>(at("ok"));
        counting->makeDurable();
        QCOMPARE(counting->flushes.load(), 0);  // nothing changed, nothing to flush
        // Twenty files below one root lie on one file system, so a single flush covers them.
        for (int i = 0; i < 20; ++i)
            counting->writeFile(QStringLiteral("d/f%1").arg(i), "x");
        counting->makeDurable();
        QCOMPARE(counting->flushes.load(), 1);  // one file system written to, one flush
        counting->makeDurable();
        QCOMPARE(counting->flushes.load(), 1);
        // Each later run of changes is flushed again, through the descriptor kept since the first.
        const auto openFiles = [] { return QDir("/proc/self/fd").entryList(QDir::AllEntries | QDir::System).size(); };
        // Reading /proc/self/fd opens a descriptor of its own, which is in both counts alike.
        // Equal counts therefore mean that the ten runs below left none open.
        const int open = openFiles();
        for (int run = 0; run < 10; ++run) {
            counting->writeFile(QStringLiteral("d/g%1").arg(run), "y");
            counting->makeDurable();
        }
        // One flush from the first run and ten from the loop, where each round writes before it
        // asks.
        QCOMPARE(counting->flushes.load(), 11);
        QCOMPARE(openFiles(), open);

        auto failing = std::make_shared<FailingFlushSource>(at("bad"));
        failing->writeFile(QStringLiteral("f.txt"), "x");
        QVERIFY_EXCEPTION_THROWN(failing->makeDurable(), DataSourceError);
        QCOMPARE(failing->flushes.load(), 1);
        // A failed flush does not undo the write: the file is there with its content, and the
        // exception tells only that it may not be durable.
        QCOMPARE(get(at("bad/f.txt")), QByteArray("x"));
    }

    // A batch copy into another local source: content, permissions and times as the source's,
    // every file reported, missing folders made; what cannot be copied is reported and its target
    // left as it was.
    void batchCopy()
    {
        put(at("left/a.txt"), "alpha");
        put(at("left/d/b.txt"), "bravo!");
        put(at("left/d/e/c.sh"), "#!/bin/sh\n");
        put(at("left/empty"), "");
        QDir().mkpath(at("left/folder"));
        put(at("left/private"), "secret");
        // Modes in octal, with a leading digit for the special bits. Linux can drop setuid and
        // setgid when an ordinary user writes to a file, so these bits last only if they are set
        // after the content.
        const QMap<QString, int> special{{"setuid", 04755}, {"setgid", 02755}, {"sticky", 01644}, {"readonly", 0444}};
        for (auto it = special.cbegin(); it != special.cend(); ++it) {
            put(at("left/" + it.key()), it.key().toUtf8());
            QVERIFY(::chmod(QFile::encodeName(at("left/" + it.key())).constData(), mode_t(it.value())) == 0);
        }
        QVERIFY(::chmod(QFile::encodeName(at("left/d/e/c.sh")).constData(), 0755) == 0);
        QVERIFY(::chmod(QFile::encodeName(at("left/private")).constData(), 0600) == 0);
        QVERIFY(::chmod(QFile::encodeName(at("left/d/b.txt")).constData(), 0664) == 0);
        const QDateTime when = QDateTime::fromMSecsSinceEpoch(1500000000123, Qt::UTC);
        {
            QFile f(at("left/d/b.txt"));
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(when, QFileDevice::FileModificationTime));
        }
        // These three targets and the folder below them belong to items that must fail. The first
        // two files have to keep their content.
        put(at("right/t/gone.txt"), "keep 1");
        put(at("right/t/folder"), "keep 2");
        put(at("right/t/short.txt"), "old");
        QDir().mkpath(at("right/t/a.txt/inside"));
        auto left = std::make_shared<LocalDataSource>(at("left"));
        auto right = std::make_shared<LocalDataSource>(at("right"));
        // "a.txt" goes to two places: onto a folder (fails) and to a new one.
        QVector<FileCopy> items{{"a.txt", "t/a.txt"},           {"a.txt", "t/new/a.txt"},
                                {"d/b.txt", "t/d/b.txt", 6},     {"d/e/c.sh", "t/d/e/c.sh"},
                                {"empty", "t/empty", 0},         {"private", "t/private"},
                                {"gone.txt", "t/gone.txt"},      {"folder", "t/folder"},
                                {"d/b.txt", "t/short.txt", 5},   {"../left/a.txt", "t/out.txt"}};
        for (auto it = special.cbegin(); it != special.cend(); ++it)
            items.append({it.key(), "t/" + it.key()});
        std::atomic<int> reported{0};
        // With this mask a file created as 0664 ends up as 0644, so the group's write bit on b.txt
        // has to be set afterwards. The mask belongs to the whole process and is put back right
        // after the copy.
        const mode_t mask = ::umask(0022);
        left->copyFiles(items, right, [&] { ++reported; });
        ::umask(mask);
        // One call for each of the 14 items, the ten listed and the four special modes, whether
        // the copy worked or not.
        QCOMPARE(reported.load(), items.size());
        QStringList failed;
        for (const FileCopy& c : qAsConst(items)) {
            if (!c.ok)
                failed << c.target;
        }
        // In the order of the items: a folder in the way, a missing source, a source that is a
        // folder, a file of 6 bytes where 5 were named, and a source path that leaves the root.
        QCOMPARE(failed, (QStringList{"t/a.txt", "t/gone.txt", "t/folder", "t/short.txt", "t/out.txt"}));
        QCOMPARE(get(at("right/t/new/a.txt")), QByteArray("alpha"));
        QCOMPARE(get(at("right/t/d/b.txt")), QByteArray("bravo!"));
        QCOMPARE(get(at("right/t/empty")), QByteArray());
        QCOMPARE(get(at("right/t/gone.txt")), QByteArray("keep 1"));
        QCOMPARE(get(at("right/t/folder")), QByteArray("keep 2"));
        QCOMPARE(get(at("right/t/short.txt")), QByteArray("bravo!"));  // in place, but not the size asked for
        QVERIFY(QFileInfo(at("right/t/a.txt/inside")).isDir());
        QVERIFY(!QFileInfo::exists(at("right/t/out.txt")));
        const auto mode = [&](const QString& rel) {
            struct stat st;
            // The mask 07777 keeps setuid, setgid and sticky beside the nine permission bits. -1
            // for a failed call equals none of the expected modes.
            return ::stat(QFile::encodeName(at(rel)).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
        };
        QCOMPARE(mode("right/t/d/b.txt"), 0664);  // beyond the umask: set after
        QCOMPARE(mode("right/t/d/e/c.sh"), 0755);
        QCOMPARE(mode("right/t/private"), 0600);
        for (auto it = special.cbegin(); it != special.cend(); ++it) {
            QCOMPARE(mode("right/t/" + it.key()), it.value());
            QCOMPARE(get(at("right/t/" + it.key())), it.key().toUtf8());
        }
        QCOMPARE(QFileInfo(at("right/t/d/b.txt")).lastModified().toUTC(), when);
        // No temporary file stays behind, whatever failed.
        QDirIterator it(at("right"), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        // The search goes through all folders and hidden files below the target root, since a
        // temporary file could lie beside any of the targets.
        while (it.hasNext())
            QVERIFY2(!it.next().contains(".vexalo-"), qPrintable(it.filePath()));
    }

    // A target that is the source itself (a hard link, or a link to it) is left alone; a copy
    // onto its own name within one source likewise.
    void batchCopyNeverOntoItself_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("hard link") << "hard";
        QTest::newRow("symbolic link") << "symbolic";
        QTest::newRow("same source, same name") << "self";
    }
    // Writing to such a target could empty the very file being read, and replacing it would break
    // the link. So the item must fail, with both names left as they were.
    void batchCopyNeverOntoItself()
    {
        QFETCH(QString, kind);
        put(at("left/a.txt"), "alpha");
        QDir().mkpath(at("right"));
        const QByteArray source = QFile::encodeName(at("left/a.txt"));
        const QByteArray target = QFile::encodeName(at("right/a.txt"));
        if (kind == "hard")
            QVERIFY(::link(source.constData(), target.constData()) == 0);
        else if (kind == "symbolic")
            QVERIFY(::symlink(source.constData(), target.constData()) == 0);
        auto left = std::make_shared<LocalDataSource>(at("left"));
        QVector<FileCopy> one{{"a.txt", "a.txt"}};
        // For "self" the null target means the same source, so source and target are one path.
        left->copyFiles(one, kind == "self" ? nullptr : std::make_shared<LocalDataSource>(at("right")), {});
        QVERIFY(!one.first().ok);
        struct stat st;
        QVERIFY(::stat(source.constData(), &st) == 0);
        // Reading the content would not show a hard link replaced by a fresh copy, but the count
        // of names would: it would fall from 2 to 1.
        QCOMPARE(int(st.st_nlink), kind == "hard" ? 2 : 1);
        QCOMPARE(get(at("left/a.txt")), QByteArray("alpha"));
        if (kind == "symbolic")
            QVERIFY(QFileInfo(at("right/a.txt")).isSymLink());
    }

    // Into a source of another kind the batch goes file by file, through memory.
    void batchCopyToAnotherKind()
    {
        // A data source that is no local one, over a local folder.
        class Forwarding : public DataSource {
        public:
            explicit Forwarding(const QString& root) : m_local(root) {}
            int sourceKind() const override { return 7; }
            QString rootPath() const override { return m_local.rootPath(); }
            bool isAvailable() const override { return true; }
            QVector<FileEntry> listDirectory(const QString& p) const override { return m_local.listDirectory(p); }
            QByteArray readFile(const QString& p) const override { return m_local.readFile(p); }
            void writeFile(const QString& p, const QByteArray& data) override { m_local.writeFile(p, data); }
            // Does nothing, so a file that turns up in the target folder cannot have come through
            // this call; it has to arrive through the other methods, which pass on to m_local.
            void copyTo(const QString&, const QString&, std::shared_ptr<DataSource>) override {}
            void removeFile(const QString& p, bool trash) override { m_local.removeFile(p, trash); }
            void makePath(const QString& p, bool recursive) override { m_local.makePath(p, recursive); }
            void removeDirectory(const QString& p, bool recursive) override { m_local.removeDirectory(p, recursive); }
            FileEntry fileInfo(const QString& p) const override { return m_local.fileInfo(p); }
            QString fileHash(const QString& p) const override { return m_local.fileHash(p); }

        private:
            LocalDataSource m_local;
        };
        put(at("left/a.txt"), "alpha");
        put(at("left/d/b.txt"), "bravo");
        auto left = std::make_shared<LocalDataSource>(at("left"));
        QVector<FileCopy> items{{"a.txt", "a.txt"}, {"d/b.txt", "x/b.txt"}, {"none", "none"}};
        int reported = 0;
        left->copyFiles(items, std::make_shared<Forwarding>(at("other")), [&] { ++reported; });
        QCOMPARE(reported, 3);
        // The missing file fails by itself: the two before it are copied all the same.
        QVERIFY(items[0].ok && items[1].ok && !items[2].ok);
        QCOMPARE(get(at("other/a.txt")), QByteArray("alpha"));
        QCOMPARE(get(at("other/x/b.txt")), QByteArray("bravo"));
        // Reading a missing file gives empty bytes, so a copy that trusted the read alone would
        // leave an empty file here.
        QVERIFY(!QFileInfo::exists(at("other/none")));
    }

    // A flush while a batch goes on (as the job's background flush does) leaves what is written
    // after it to the next flush.
    void batchCopyFlushedMeanwhile()
    {
        QVector<FileCopy> items;
        for (int i = 0; i < 300; ++i) {
            put(at(QStringLiteral("left/d/f%1").arg(i)), "x");
            items.append({QStringLiteral("d/f%1").arg(i), QStringLiteral("d/f%1").arg(i)});
        }
        auto target = std::make_shared<CountingFlushSource>(at("right"));
        auto left = std::make_shared<LocalDataSource>(at("left"));
        std::atomic<int> copies{0};
        // The progress call of the first finished file asks for a flush while others of the 300
        // may still be on their way. The atomic counter gives each call its own number, so exactly
        // one of them sees 1.
        left->copyFiles(items, target, [&] {
            if (++copies == 1)
                target->makeDurable();
        });
        const int during = target->flushes.load();
        QVERIFY(during >= 1);
        target->makeDurable();
        // Exactly one more: files written after the earlier flush are not covered by it, so the
        // source has to count as changed again. No increase would mean that they were forgotten.
        QCOMPARE(target->flushes.load(), during + 1);
    }

    // Many files in few folders, as the copy job hands them over, each one whole.
    void batchCopyOfManyFiles()
    {
        QVector<FileCopy> items;
        for (int i = 0; i < 600; ++i) {
            const QString rel = QStringLiteral("d%1/f%2").arg(i % 3).arg(i);
            // The content differs from file to file: the number i written 1 + i % 50 times, so 51
            // gives "51" twice. Contents mixed up between files would show in the comparison
            // below.
            put(at("left/" + rel), QByteArray::number(i).repeated(1 + i % 50));
            items.append({rel, rel, -1});
        }
        auto left = std::make_shared<LocalDataSource>(at("left"));
        left->copyFiles(items, std::make_shared<LocalDataSource>(at("right")), {});
        for (const FileCopy& c : qAsConst(items))
            QVERIFY(c.ok);
        // 600 files and the three folders d0, d1 and d2. A temporary file left behind would raise
        // the count, since hidden entries are taken in.
        QCOMPARE(snapshot(at("right")).size(), 603);
        QProcess diff;
        // Compares both trees by content; the exit code is 0 only when no difference was found.
        diff.start("diff", {"-r", at("left"), at("right")});
        QVERIFY(diff.waitForFinished());
        QCOMPARE(diff.exitCode(), 0);
    }

    // A copy goes through copy_file_range and keeps every byte of a file larger than one step of
    // the read/write fallback.
    void largeCopy()
    {
        // The 17 bytes beyond 3 MiB leave a remainder for the last step of a copy made in larger
        // blocks. In the pattern below, i * 131 reaches about 412 million, which fits an int.
        QByteArray data(3 * 1024 * 1024 + 17, Qt::Uninitialized);
        for (int i = 0; i < data.size(); ++i)
            data[i] = char((i * 131) >> 3);
        put(at("left/big.bin"), data);
        auto left = std::make_shared<LocalDataSource>(at("left"));
        left->copyTo(QStringLiteral("big.bin"), QStringLiteral("x/big.bin"), std::make_shared<LocalDataSource>(at("right")));
        QCOMPARE(get(at("right/x/big.bin")), data);
        QCOMPARE(QDir(at("right/x")).entryList(QDir::Files | QDir::Hidden), QStringList{"big.bin"});
    }
};

QTEST_GUILESS_MAIN(TestLocalDataSource)
#include "tst_localdatasource.moc"
