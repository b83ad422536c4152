/*
 * Checks the file and process helpers of win32emu against Qt's own answers and against what is
 * really on disk afterwards. The tests work in one temporary folder, each under names of its own,
 * so a new test must choose names not yet taken there. Paths are built as QString and pass through
 * native() on their way to the helpers; contents and permission bits are then read back with
 * readFile() and modeOf(). The process tests start real programs and look at what the child wrote
 * or at the error reported.
 */
#include "tests/win32emu/testfiles.h"
#include "tests/win32emu/wtext.h"
#include "win32emu/files.h"
#include "win32emu/process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace win32emu;

class TestFiles : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // The helpers take paths as bytes in the file system's encoding, not as UTF-16.
    static std::string native(const QString& path) { return QFile::encodeName(path).toStdString(); }

private slots:
    // Runs before the other slots; when it fails QTest skips them, so none works with a folder
    // that could not be made.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // The folders agree with the main program's.
    void foldersAgreeWithQt()
    {
        QCOMPARE(QString::fromStdString(tempPath()), QDir::tempPath());
        QCOMPARE(QString::fromStdString(configFolder()),
                 QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
        // With /tmp as the temporary folder and user id 1000 this is /tmp/vexalo-1000.
        QCOMPARE(QString::fromStdString(userTempFolder()),
                 QDir::tempPath() + QStringLiteral("/vexalo-") + QString::number(geteuid()));
        // The folder must exist by now, as modeOf() gives -1 for a missing entry, and be open to
        // its owner alone.
        QCOMPARE(modeOf(QString::fromStdString(userTempFolder())), mode_t(0700));
    }

    void cleanPathAgreesWithQt_data()
    {
        QTest::addColumn<QString>("path");
        // The rows hold no results, as Qt supplies them. Among the cases are a path that climbs
        // above its start ("a/../.." becomes "..") and one whose leading ".." has to stay
        // ("../a/b/../c" becomes "../a/c").
        for (const char* p : {"/tmp/", "/tmp//x/./y/../z", "a/b/..", "a/../..", "/", "//x", "./a", "../a/b/../c"})
            QTest::newRow(p) << QString::fromLatin1(p);
    }
    void cleanPathAgreesWithQt()
    {
        QFETCH(QString, path);
        QCOMPARE(QString::fromStdString(cleanPath(native(path))), QDir::cleanPath(path));
    }

    void privateFolderRefusesLinksAndTightensRights()
    {
        const QString folder = m_dir.filePath(QStringLiteral("open"));
        QVERIFY(QDir().mkdir(folder));
        ::chmod(QFile::encodeName(folder).constData(), 0777);
        // An existing folder that is open to everybody is accepted, but its rights are cut down to
        // the owner's. The chmod above sets 0777 outright because the umask would trim what mkdir
        // gives.
        QVERIFY(ensurePrivateFolder(native(folder)));
        QCOMPARE(modeOf(folder), mode_t(0700));
        const QString link = m_dir.filePath(QStringLiteral("link"));
        QVERIFY(QFile::link(folder, link));
        // The folder behind the link already has the right mode, so the link itself is the reason
        // for the refusal.
        QVERIFY(!ensurePrivateFolder(native(link)));
        const QString file = m_dir.filePath(QStringLiteral("file"));
        writeFile(file, "x");
        QVERIFY(!ensurePrivateFolder(native(file)));
    }

    void readLimited()
    {
        const QString path = m_dir.filePath(QStringLiteral("limited"));
        std::string bytes;
        writeFile(path, QByteArray(4095, 'a'));
        // The limit is inclusive: 4095 bytes pass with a limit of 4095, and one byte more makes
        // the call fail.
        QVERIFY(readFileLimited(native(path), 4095, &bytes));
        QCOMPARE(bytes.size(), size_t(4095));
        writeFile(path, QByteArray(4096, 'a'));
        QVERIFY(!readFileLimited(native(path), 4095, &bytes));
        QVERIFY(!readFileLimited(native(m_dir.filePath(QStringLiteral("none"))), 4095, &bytes));
        // A folder can be opened for reading on Unix although it has no bytes to read, so it needs
        // a refusal of its own.
        QVERIFY(!readFileLimited(native(m_dir.path()), 4095, &bytes));
        // No limit at all reads the file whole.
        QVERIFY(readFileLimited(native(path), SIZE_MAX, &bytes));
        QCOMPARE(bytes.size(), size_t(4096));
    }

    void atomicWriteKeepsModeAndMakesFolders()
    {
        const QString path = m_dir.filePath(QStringLiteral("deep/er/settings.conf"));
        // Neither "deep" nor "er" exists yet. The error pointer may be null.
        QVERIFY(writeFileAtomic(native(path), "one", nullptr));
        QCOMPARE(readFile(path), QByteArray("one"));
        // A new file is readable and writable by its owner only.
        QCOMPARE(modeOf(path), mode_t(0600));
        ::chmod(QFile::encodeName(path).constData(), 0640);
        QVERIFY(writeFileAtomic(native(path), "two", nullptr));
        QCOMPARE(readFile(path), QByteArray("two"));
        // An existing file keeps its mode, here 0640, instead of falling back to the 0600 of a new
        // one.
        QCOMPARE(modeOf(path), mode_t(0640));
        // Hidden files are listed too, so that a temporary file left behind under a dot name would
        // show up.
        QCOMPARE(QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden), QStringList{"settings.conf"});
        std::string error;
        const QString blocked = m_dir.filePath(QStringLiteral("file-as-folder"));
        writeFile(blocked, "x");
        // A plain file stands where the folder should be, so the folder cannot be made and the
        // error text must be filled.
        QVERIFY(!writeFileAtomic(native(blocked + QStringLiteral("/s.conf")), "x", &error));
        QVERIFY(!error.empty());
    }

    // A settings file kept as a link (to a folder of dotfiles, say) stays a link; its target gets
    // the new content.
    void atomicWriteThroughLink()
    {
        const QString target = m_dir.filePath(QStringLiteral("dotfiles/Vexalo.conf"));
        writeFile(target, "old");
        const QString link = m_dir.filePath(QStringLiteral("config/Vexalo.conf"));
        // writeFile() has made the target's folder, but QFile::link() makes none for the link.
        QVERIFY(QDir().mkpath(QFileInfo(link).path()));
        QVERIFY(QFile::link(target, link));
        QVERIFY(writeFileAtomic(native(link), "new", nullptr));
        // Renaming a new file onto the link's own path would put a plain file in its place and
        // leave the target with the old text.
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readFile(target), QByteArray("new"));
    }

    void exclusiveCopy()
    {
        const QString source = m_dir.filePath(QStringLiteral("source"));
        // 200003 bytes with a distinct end, so that a copy that stops early or loses its tail is
        // noticed.
        writeFile(source, QByteArray(200000, '\x5A') + "end");
        QFile(source).setFileTime(QDateTime::currentDateTime().addYears(-2), QFileDevice::FileModificationTime);
        const QString target = m_dir.filePath(QStringLiteral("copy"));
        QVERIFY(copyFileExclusive(native(source), native(target)));
        QCOMPARE(readFile(target), readFile(source));
        QCOMPARE(QFileInfo(target).lastModified(), QFileInfo(source).lastModified());
        QVERIFY(!copyFileExclusive(native(source), native(target))); // never replaced

        const QString victim = m_dir.filePath(QStringLiteral("victim"));
        writeFile(victim, "precious");
        const QString link = m_dir.filePath(QStringLiteral("planted"));
        QVERIFY(QFile::link(victim, link));
        // The link's name is already taken, so the copy must fail rather than write through the
        // link into the victim.
        QVERIFY(!copyFileExclusive(native(source), native(link)));
        QCOMPARE(readFile(victim), QByteArray("precious"));
        QVERIFY(!copyFileExclusive(native(m_dir.path()), native(m_dir.filePath(QStringLiteral("dircopy")))));
        // A refused copy leaves no empty target behind.
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("dircopy"))));
    }

    void removeTreeLeavesLinkTargets()
    {
        const QString outside = m_dir.filePath(QStringLiteral("outside"));
        QVERIFY(QDir().mkpath(outside + QStringLiteral("/inner")));
        writeFile(outside + QStringLiteral("/inner/f"), "keep");
        const QString tree = m_dir.filePath(QStringLiteral("tree"));
        QVERIFY(QDir().mkpath(tree + QStringLiteral("/a/b")));
        writeFile(tree + QStringLiteral("/a/b/f"), "x");
        // One link leads to a folder and the other to a file. Removal has to delete the links
        // themselves; walking into dirlink would delete inner/f outside the tree.
        QVERIFY(QFile::link(outside, tree + QStringLiteral("/a/dirlink")));
        QVERIFY(QFile::link(outside + QStringLiteral("/inner/f"), tree + QStringLiteral("/filelink")));
        QVERIFY(removeTree(native(tree)));
        QVERIFY(!QFileInfo::exists(tree));
        QCOMPARE(readFile(outside + QStringLiteral("/inner/f")), QByteArray("keep"));
    }

    void attributes()
    {
        QCOMPARE(GetFileAttributesW(w(m_dir.path())), FILE_ATTRIBUTE_DIRECTORY);
        // A name outside ASCII also tests the way from UTF-16 to the file system's bytes.
        const QString file = m_dir.filePath(QStringLiteral("文件"));
        writeFile(file, "x");
        QCOMPARE(GetFileAttributesW(w(file)), FILE_ATTRIBUTE_NORMAL);
        QCOMPARE(GetFileAttributesW(w(file + QStringLiteral(".none"))), INVALID_FILE_ATTRIBUTES);
        QCOMPARE(GetFileAttributesW(u""), INVALID_FILE_ATTRIBUTES);
    }

    void ownPathNeverCut()
    {
        WString path;
        QVERIFY(ownExecutablePath(520, &path));
        QCOMPARE(q(path), QCoreApplication::applicationFilePath());
        // The limit counts the closing NUL: a path of 30 units is asked for with a limit of 30,
        // one short. The refusal must empty the string rather than leave a cut path in it.
        QVERIFY(!ownExecutablePath(path.size(), &path)); // no room for the NUL
        QVERIFY(path.empty());
    }

    // Arguments reach the program as given, in the given folder, with no descriptor but 0 to 2.
    void startByArgumentVector()
    {
        const QString out = m_dir.filePath(QStringLiteral("child.txt"));
        const QString folder = m_dir.filePath(QStringLiteral("child folder"));
        QVERIFY(QDir().mkpath(folder));
        // With sh -c the first argument after the script becomes $0, here the output file, and the
        // rest become "$@". The script prints those one to a line, then its folder, then its open
        // descriptors. A shell in between would split "a b", expand $HOME and * and lose the empty
        // argument.
        const std::vector<std::string> argv{"sh", "-c", "{ printf '%s\\n' \"$@\"; pwd; ls /proc/self/fd; } > \"$0\"",
                                            native(out), "a b", "$HOME", "*", ""};
        // Left inheritable on purpose, so that only startProcess() can keep it from the child.
        const int extra = ::open("/dev/null", O_RDONLY); // not close-on-exec
        pid_t pid = -1;
        std::string error;
        QVERIFY(startProcess("/bin/sh", argv, native(folder), &pid, &error));
        ::close(extra);
        int status = 0;
        // waitpid() accepts only a direct child, so the pid handed out must be that of the program
        // itself and not of a process further down.
        QCOMPARE(::waitpid(pid, &status, 0), pid);
        QCOMPARE(WEXITSTATUS(status), 0);
        // ls itself holds one descriptor for the folder it lists.
        const QStringList lines = QString::fromUtf8(readFile(out)).split('\n');
        QCOMPARE(lines.mid(0, 5), (QStringList{"a b", "$HOME", "*", "", folder}));
        // 0 to 2 are the standard ones and 3 is the one ls opens. The empty last entry comes from
        // splitting after the final line end.
        QCOMPARE(lines.mid(5), (QStringList{"0", "1", "2", "3", ""}));
    }

    void startFailures()
    {
        std::string error;
        // A program that cannot be run must be reported by the call itself, not merely by the
        // child's exit status. The pid pointer may be null.
        QVERIFY(!startProcess(native(m_dir.filePath(QStringLiteral("missing"))), {"x"}, std::string(), nullptr, &error));
        QVERIFY(!error.empty());
        const QString plain = m_dir.filePath(QStringLiteral("plain"));
        writeFile(plain, "#!/bin/sh\n");
        ::chmod(QFile::encodeName(plain).constData(), 0644);
        error.clear();
        // The file has a valid first line but no execute bit.
        QVERIFY(!startProcess(native(plain), {"plain"}, std::string(), nullptr, &error));
        QVERIFY(!error.empty());
        // The program exists, so only the missing working folder can make this fail.
        QVERIFY(!startProcess("/bin/true", {"true"}, native(m_dir.filePath(QStringLiteral("no-folder"))), nullptr, &error));
    }
};

// No display is needed, but applicationFilePath() needs the core application this creates.
QTEST_GUILESS_MAIN(TestFiles)
#include "tst_files.moc"
