/*
 * Checks UtPath where it meets the file system: status, listing, creating, removing and renaming,
 * the working folder, loaded modules, and the relative and canonical forms. The disk tests build
 * what they need in a scratch folder of their own, call UtPath, and look at the result through
 * helpers or system calls that do not go through it. Where Python has the same operation, a Python
 * process is run on the same path and its answer is the expectation. The working folder, the drive
 * variables and the stored executable path belong to the whole process, so tests that change them
 * also have to mind the tests after them.
 */
#include "keltrix/utpath.h"

#include "keltrixfsutil.h"
#include "keltrixtestmain.h"
#include "keltrixtestutil.h"
#include "oracle.h"

#include <QtTest>

#include <algorithm>
#include <dlfcn.h>
#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <utime.h>

namespace {

using keltrixtest::q;
using keltrixtest::Scratch;

// A set drops order and duplicates, so a caller that cares about duplicates has to compare the
// sizes as well.
std::set<std::string> asSet(const std::vector<std::string>& v)
{
    return std::set<std::string>(v.begin(), v.end());
}

// Each char is widened by itself, which is right only for ASCII; a multi-byte UTF-8 character
// would become several wrong ones.
std::wstring wide(const std::string& ascii)
{
    return std::wstring(ascii.begin(), ascii.end());
}

// The folder that holds the library this program loaded.
std::string loadedLibraryPath()
{
    // dladdr() names the loaded object that contains an address, here that of a UtPath function.
    // The cast picks the static overload taking a string, because isAbsolutePath also exists as a
    // member without arguments. The result is the path of the library file itself, with links
    // resolved.
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(static_cast<bool (*)(const std::string&)>(&UtPath::isAbsolutePath)), &info) == 0 || info.dli_fname == nullptr)
        return std::string();
    return keltrixtest::realPath(info.dli_fname);
}

// 0 stands for "cannot be examined", so a caller has to test for it before comparing two devices.
dev_t deviceOf(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? st.st_dev : 0;
}

// Restores the working directory when a test ends.
class KeepWorkingDirectory
{
public:
    // The object must be created before the test changes the folder. The tests declare it after
    // Scratch, so it is destroyed first and the process has left the scratch folder before Scratch
    // itself goes. Being a destructor, the return also happens when a failed check ends the test
    // early.
    KeepWorkingDirectory()
        : m_saved(keltrixtest::currentDir())
    {
    }
    ~KeepWorkingDirectory()
    {
        if (::chdir(m_saved.c_str()) != 0)
            qWarning("cannot return to %s", m_saved.c_str());
    }

private:
    std::string m_saved;
};

} // namespace

// The stored executable path is set only by the last two tests, and the very last one puts the
// real program back. A new test that needs the real path should either stand above them or set it
// itself.
class TstUtPathFs : public QObject
{
    Q_OBJECT

private slots:
    void statusAgainstPython_data();
    void statusAgainstPython();
    void statRecordOfALargeSparseFile();
    void statRecordOfAMissingPathKeepsFields();
    void statReadsTheTextAsUtf8();
    void windowsFormsOnLinux_data();
    void windowsFormsOnLinux();
    void listDirAgainstScandir();
    void listDirFailuresAppendNothing();
    void mkdir();
    void removeFileAndDir();
    void removeTreeSafety_data();
    void removeTreeSafety();
    void rename();
    void renameAcrossFileSystems();
    void workingDirectoryLongerThan1024Bytes();
    void modulePath();
    void relativeAndAncestorTexts_data();
    void relativeAndAncestorTexts();
    void relativePathAgainstRelpath_data();
    void relativePathAgainstRelpath();
    void makeFullPath();
    void standardFunctionsAgainstPython_data();
    void standardFunctionsAgainstPython();
    void standardFunctionsRaise();
    void isAbsolutePath_data();
    void isAbsolutePath();
    void fileNameTexts();
    void fix_data();
    void fix();
    void fixNeverExpandsInsertedText();
};

// These are names that the test creates, apart from "missing" and "file/below". The last one
// treats a regular file as a folder, which the system reports with a different error than a plain
// missing name.
void TstUtPathFs::statusAgainstPython_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("file") << "file";
    QTest::newRow("folder") << "folder";
    QTest::newRow("missing") << "missing";
    QTest::newRow("link to file") << "linkToFile";
    QTest::newRow("link to folder") << "linkToFolder";
    QTest::newRow("dangling link") << "dangling";
    QTest::newRow("below a file") << "file/below";
}

void TstUtPathFs::statusAgainstPython()
{
    QFETCH(QString, name);
    Scratch dir;
    QVERIFY(dir.valid());
    keltrixtest::writeBytes(dir / "file", "12345");
    QVERIFY(keltrixtest::makeDir(dir / "folder"));
    QVERIFY(keltrixtest::makeLink(dir / "file", dir / "linkToFile"));
    QVERIFY(keltrixtest::makeLink(dir / "folder", dir / "linkToFolder"));
    // The target "nothing" is never created. Python's exists() follows links, so the link itself
    // being there does not count.
    QVERIFY(keltrixtest::makeLink(dir / "nothing", dir / "dangling"));
    const std::string path = dir / name.toStdString();

    // One process answers four questions as 0 or 1: exists, is a file, is a folder, may be read.
    // The answers are taken from disk and not written into the table, so the readable flag follows
    // the account that runs the test.
    const QString oracle = keltrixtest::pythonLine(
        "import os, sys; p = sys.argv[1]; "
        "print(int(os.path.exists(p)), int(os.path.isfile(p)), int(os.path.isdir(p)), int(os.access(p, os.R_OK)))",
        path);
    const QStringList f = oracle.split(' ');
    QCOMPARE(f.size(), 4);
    const bool exists = f[0] == "1", isFile = f[1] == "1", isDir = f[2] == "1", readable = f[3] == "1";

    UtPath p(path);
    // Stat knows three answers. What exists and is not a folder counts as a file, and links are
    // judged by their target.
    QCOMPARE(p.Stat(), exists ? (isDir ? UtPath::Directory : UtPath::File) : UtPath::NotFound);
    QCOMPARE(p.Exists(), exists);
    QCOMPARE(p.IsFile(), isFile);
    QCOMPARE(p.IsDirectory(), isDir);
    QCOMPARE(UtPath::DirectoryExists(path), isDir);
    QCOMPARE(UtPath::DirectoryExists(wide(path)), isDir);
    QCOMPARE(UtPath::FileExists(path), readable);  // a readable folder too
    QCOMPARE(UtPath::FileExists(wide(path)), readable);
    // The record starts with values that a successful call has to overwrite; its type must then
    // agree with the form that takes no argument.
    UtPath::StatData data{UtPath::NotFound, -1, -1, 0};
    QCOMPARE(p.Stat(data), exists);
    QCOMPARE(data.type, p.Stat());
}

void TstUtPathFs::statRecordOfALargeSparseFile()
{
    Scratch dir;
    const std::string path = dir / "big.bin";
    // 3 << 30 is 3221225472, more than a signed 32-bit integer can hold (2147483647), so a size
    // cut to 32 bits would show. The file is sparse and takes hardly any disk space.
    QVERIFY(keltrixtest::makeSparse(path, 3LL << 30));
    QVERIFY(::chmod(path.c_str(), 0500) == 0);
    // The first member is the access time and the second the modification time. They differ, so
    // mixing them up would be noticed.
    struct utimbuf times{1000000000, 1234567890};
    QVERIFY(::utime(path.c_str(), &times) == 0);
    const QStringList f = keltrixtest::pythonLine(
                              "import os, sys; s = os.stat(sys.argv[1]); print(s.st_size, int(s.st_mtime), oct(s.st_mode))",
                              path)
                              .split(' ');
    QCOMPARE(f.size(), 3);

    UtPath p(path);
    QVERIFY(p.Exists());
    QVERIFY(p.IsFile());
    UtPath::StatData data{};
    QVERIFY(p.Stat(data));
    QCOMPARE(data.type, UtPath::File);
    QCOMPARE(QString::number(data.size), f[0]);
    QCOMPARE(data.size, 3LL << 30);
    QCOMPARE(QString::number(data.modifiedTime), f[1]);
    // The bits are those of one octal digit: read 4, write 2, execute 1. Mode 0500 gives 4 + 1 =
    // 5, 0200 gives 2, and the scratch folder gives 7.
    QCOMPARE(int(data.permissions), 1 | 4);  // owner read and execute, not write

    QVERIFY(::chmod(path.c_str(), 0200) == 0);
    QVERIFY(p.Stat(data));
    QCOMPARE(int(data.permissions), 2);
    UtPath folder(dir.path());
    QVERIFY(folder.Stat(data));
    QCOMPARE(data.type, UtPath::Directory);
    QCOMPARE(int(data.permissions), 7);
}

void TstUtPathFs::statRecordOfAMissingPathKeepsFields()
{
    Scratch dir;
    // Odd starting values make a write visible: on failure only the type may change.
    UtPath::StatData data{UtPath::Directory, 77, 88, 9};
    QVERIFY(!UtPath(dir / "missing").Stat(data));
    QCOMPARE(data.type, UtPath::NotFound);
    QCOMPARE(data.size, 77);
    QCOMPARE(data.modifiedTime, 88);
    QCOMPARE(int(data.permissions), 9);
}

void TstUtPathFs::statReadsTheTextAsUtf8()
{
    Scratch dir;
    // Valid UTF-8 names are found by both families; a name that is no UTF-8 is only found by the members that
    // hand the bytes on as they are.
    const std::string utf8 = dir / "\xE4\xB8\xAD\xE6\x96\x87";
    // In UTF-8 the byte 0xE9 opens a three-byte character, but here the name ends after it, so the
    // text cannot be decoded.
    const std::string latin1 = dir / "caf\xE9";
    QVERIFY(keltrixtest::makeDir(utf8));
    QVERIFY(keltrixtest::makeDir(latin1));
    QVERIFY(UtPath(utf8).IsDirectory());
    QVERIFY(UtPath::DirectoryExists(utf8));
    // Stat and RemoveTree decode the text and so do not find the folder, while DirectoryExists and
    // RemoveDir pass the bytes to the system. RemoveTree has to fail without touching anything,
    // and RemoveDir then succeeds on the same name.
    QCOMPARE(UtPath(latin1).Stat(), UtPath::NotFound);
    QVERIFY(!UtPath(latin1).RemoveTree());
    QVERIFY(UtPath::DirectoryExists(latin1));
    QVERIFY(UtPath(latin1).RemoveDir());
}

void TstUtPathFs::windowsFormsOnLinux_data()
{
    QTest::addColumn<QString>("text");  // {T} stands for the scratch folder, {t} for it with backslashes
    QTest::addColumn<bool>("found");
    QTest::newRow("backslashes") << "{t}\\sub\\f.txt" << true;
    QTest::newRow("mixed separators") << "{T}\\sub/f.txt" << true;
    // The letter T is mapped through the variable VX_EMU_DRIVE_T, which the test sets to the
    // scratch folder. The row after it shows that the letter's case does not matter.
    QTest::newRow("mapped drive") << "T:/sub/f.txt" << true;
    QTest::newRow("mapped drive, lower case, backslashes") << "t:\\sub\\f.txt" << true;
    QTest::newRow("drive without a folder") << "Q:/sub/f.txt" << false;
    // "D:name" has no separator after the colon, so it names no fixed place and must not be found,
    // even though the test creates a folder with exactly that name.
    QTest::newRow("drive-relative text") << "D:name" << false;
    QTest::newRow("drive alone") << "D:" << false;
    QTest::newRow("network path") << "//server/share/f.txt" << false;
}

void TstUtPathFs::windowsFormsOnLinux()
{
    QFETCH(QString, text);
    QFETCH(bool, found);
    Scratch dir;
    KeepWorkingDirectory keep;
    QVERIFY(keltrixtest::makeDir(dir / "sub"));
    keltrixtest::writeBytes(dir / "sub/f.txt", "x");
    // Folders that a careless mapping would find in the working folder.
    QVERIFY(keltrixtest::makeDir(dir / "D:name"));
    QVERIFY(keltrixtest::makeDir(dir / "D:"));
    QVERIFY(::chdir(dir.path().c_str()) == 0);
    qputenv("VX_EMU_DRIVE_T", QByteArray::fromStdString(dir.path()));
    // The variable is cleared so that a value inherited from the environment cannot make the
    // unmapped drive row succeed.
    qunsetenv("VX_EMU_DRIVE_Q");
    std::string backslashed = dir.path();
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
    // QString::replace is case-sensitive by default, so {T} and {t} do not disturb each other.
    const std::string path =
        text.replace("{T}", QString::fromStdString(dir.path())).replace("{t}", QString::fromStdString(backslashed)).toStdString();

    QCOMPARE(UtPath(path).Exists(), found);
    QCOMPARE(UtPath::FileExists(path), found);
    QCOMPARE(UtPath(path).IsFile(), found);
    // The environment belongs to the process; left set, the drive would stay mapped for the tests
    // that follow.
    qunsetenv("VX_EMU_DRIVE_T");
}

void TstUtPathFs::listDirAgainstScandir()
{
    Scratch dir;
    const std::string root = dir / "list";
    QVERIFY(keltrixtest::makeDir(root));
    keltrixtest::writeBytes(root + "/a.txt", "a");
    keltrixtest::writeBytes(root + "/.hidden", "h");
    keltrixtest::writeBytes(root + "/with space", "s");
    QVERIFY(keltrixtest::makeDir(root + "/sub"));
    QVERIFY(keltrixtest::makeDir(root + "/.git"));
    QVERIFY(keltrixtest::makeLink(root + "/sub", root + "/linkToSub"));
    QVERIFY(keltrixtest::makeLink(root + "/a.txt", root + "/linkToFile"));
    QVERIFY(keltrixtest::makeLink(root + "/none", root + "/dangling"));

    // The script prints two lines, first the names that are not folders and then the folders,
    // separated by tabs. is_dir() follows links, so linkToSub is a folder, while linkToFile and
    // the dangling link go with the files. No name made above contains a tab or a line break,
    // which would break the splitting.
    const QByteArray oracle = keltrixtest::python(
        "import os, sys\n"
        "entries = list(os.scandir(sys.argv[1]))\n"
        "print('\\t'.join(sorted(e.name for e in entries if not e.is_dir())))\n"
        "print('\\t'.join(sorted(e.name for e in entries if e.is_dir())))\n",
        {QString::fromStdString(root)});
    const QList<QByteArray> lines = oracle.split('\n');
    QVERIFY(lines.size() >= 2);
    std::set<std::string> files, folders;
    for (const QByteArray& n : lines[0].split('\t'))
        files.insert(n.toStdString());
    for (const QByteArray& n : lines[1].split('\t'))
        folders.insert(n.toStdString());

    std::vector<std::string> gotFiles{"before"};
    std::vector<std::string> gotFolders{"before"};
    QVERIFY(UtPath(root).ListDir(gotFiles, gotFolders));
    QCOMPARE(gotFiles.front(), std::string("before"));  // appended, never cleared
    QCOMPARE(gotFolders.front(), std::string("before"));
    // The marker from the start is taken out before comparing, since Python does not list it.
    gotFiles.erase(gotFiles.begin());
    gotFolders.erase(gotFolders.begin());
    QCOMPARE(asSet(gotFiles), files);
    QCOMPARE(asSet(gotFolders), folders);
    // The sets are equal by now, so equal sizes prove that no name was reported twice.
    QCOMPARE(gotFiles.size(), files.size());
    QCOMPARE(gotFolders.size(), folders.size());
}

void TstUtPathFs::listDirFailuresAppendNothing()
{
    Scratch dir;
    keltrixtest::writeBytes(dir / "file", "x");
    QVERIFY(keltrixtest::makeDir(dir / "empty"));
    std::vector<std::string> files{"keep"}, folders{"keep"};
    QVERIFY(!UtPath(dir / "file").ListDir(files, folders));
    QVERIFY(!UtPath(dir / "missing").ListDir(files, folders));
    // An empty folder is a success that adds nothing, so the return value is the only way to tell
    // it from a failure.
    QVERIFY(UtPath(dir / "empty").ListDir(files, folders));
    QCOMPARE(files, std::vector<std::string>{"keep"});
    QCOMPARE(folders, std::vector<std::string>{"keep"});
}

void TstUtPathFs::mkdir()
{
    Scratch dir;
    KeepWorkingDirectory keep;
    QVERIFY(UtPath(dir.path()).SetWorkingDirectory());
    QCOMPARE(keltrixtest::currentDir(), dir.path());

    // A relative path with missing ancestors: a, then a/b.
    QVERIFY(UtPath("a/b").Mkdir(true));
    QVERIFY(UtPath(dir / "a/b").IsDirectory());
    // With the flag set, an existing folder counts as success; without it the same situation is a
    // failure, as the second call on "p" below shows.
    QVERIFY(UtPath("a\\b").Mkdir(true));  // exists: true, nothing made
    QVERIFY(UtPath(dir / "x/y/z").Mkdir(true));
    QVERIFY(UtPath(dir / "x/y/z").IsDirectory());

    // Without the flag only the last folder is made.
    QVERIFY(!UtPath(dir / "p/q").Mkdir(false));
    // The failed call must not leave the parent behind as half a result.
    QVERIFY(!keltrixtest::lexists(dir / "p"));
    QVERIFY(UtPath(dir / "p").Mkdir(false));
    QVERIFY(!UtPath(dir / "p").Mkdir(false));  // exists already

    // A file is not a folder: the final path, or an ancestor on the way.
    keltrixtest::writeBytes(dir / "file", "bytes");
    QVERIFY(!UtPath(dir / "file").Mkdir(true));
    QVERIFY(!UtPath(dir / "file/sub").Mkdir(true));
    QCOMPARE(keltrixtest::readBytes(dir / "file"), std::string("bytes"));
    // A link to a folder is a folder.
    QVERIFY(keltrixtest::makeLink(dir / "a", dir / "linkToA"));
    QVERIFY(UtPath(dir / "linkToA").Mkdir(true));
    // The new folders are made behind the link, so they appear under a, which the next line
    // checks.
    QVERIFY(UtPath(dir / "linkToA/b/c").Mkdir(true));
    QVERIFY(UtPath(dir / "a/b/c").IsDirectory());
}

void TstUtPathFs::removeFileAndDir()
{
    Scratch dir;
    keltrixtest::writeBytes(dir / "file", "x");
    QVERIFY(keltrixtest::makeDir(dir / "folder"));
    QVERIFY(keltrixtest::makeDir(dir / "full"));
    keltrixtest::writeBytes(dir / "full/inner", "x");
    QVERIFY(keltrixtest::makeLink(dir / "full", dir / "linkToFull"));

    QVERIFY(!UtPath(dir / "folder").RemoveFile());  // never a folder
    QVERIFY(UtPath(dir / "folder").IsDirectory());
    // RemoveFile works on the link and not on what it points to. It therefore accepts a link to a
    // folder, although it refuses a real folder.
    QVERIFY(UtPath(dir / "linkToFull").RemoveFile());  // the link only
    QVERIFY(!keltrixtest::lexists(dir / "linkToFull"));
    QVERIFY(UtPath(dir / "full/inner").IsFile());
    QVERIFY(UtPath(dir / "file").RemoveFile());
    QVERIFY(!UtPath(dir / "file").RemoveFile());

    QVERIFY(!UtPath(dir / "full").RemoveDir());  // not empty
    QVERIFY(UtPath(dir / "folder").RemoveDir());
    QVERIFY(!UtPath(dir / "folder").Exists());
}

void TstUtPathFs::removeTreeSafety_data()
{
    QTest::addColumn<QString>("given");   // the path handed to RemoveTree, inside the scratch folder
    QTest::addColumn<bool>("result");
    QTest::addColumn<bool>("givenGone");
    QTest::newRow("a plain tree") << "tree" << true << true;
    QTest::newRow("a tree with inner links to outside") << "linked" << true << true;
    // The link is removed and the folder behind it is left alone; the test then checks that the
    // sentinels in that folder survive.
    QTest::newRow("a link to a folder at the top") << "topLink" << true << true;
    // RemoveTree works only on what leads to a folder. A link to a file is refused and stays,
    // unlike with RemoveFile.
    QTest::newRow("a link to a file at the top") << "fileLink" << false << false;
    QTest::newRow("a file") << "outside/sentinel.txt" << false << false;
    // The call fails, yet givenGone is true, because the path was not there to begin with.
    QTest::newRow("a missing path") << "missing" << false << true;
}

void TstUtPathFs::removeTreeSafety()
{
    QFETCH(QString, given);
    QFETCH(bool, result);
    QFETCH(bool, givenGone);
    Scratch dir;
    // Outside: the sentinels that no removal may reach.
    QVERIFY(keltrixtest::makeDir(dir / "outside"));
    QVERIFY(keltrixtest::makeDir(dir / "outside/deep"));
    keltrixtest::writeBytes(dir / "outside/sentinel.txt", "sentinel bytes\n");
    // The length is given because the text begins with a zero byte, at which a plain C string
    // would end. Three control bytes and " deep" make 8.
    keltrixtest::writeBytes(dir / "outside/deep/sentinel2.bin", std::string("\0\1\2 deep", 8));
    const std::string sum1 = keltrixtest::sha256sum(dir / "outside/sentinel.txt");
    const std::string sum2 = keltrixtest::sha256sum(dir / "outside/deep/sentinel2.bin");
    // A SHA-256 in hex has 64 digits. Without this check, two failed calls of the helper could
    // compare as equal.
    QCOMPARE(sum1.size(), std::size_t(64));

    QVERIFY(UtPath(dir / "tree/a/b/c").Mkdir(true));
    keltrixtest::writeBytes(dir / "tree/top.txt", "1");
    keltrixtest::writeBytes(dir / "tree/a/b/c/leaf", "2");
    keltrixtest::writeBytes(dir / "tree/a/.hidden", "3");
    QVERIFY(UtPath(dir / "linked/sub").Mkdir(true));
    // The tree to be removed contains links to the outside folder, to its subfolder, to a file and
    // to nothing. A removal that followed one of the first two would delete the sentinels.
    QVERIFY(keltrixtest::makeLink(dir / "outside", dir / "linked/toOutside"));
    QVERIFY(keltrixtest::makeLink(dir / "outside/deep", dir / "linked/sub/toDeep"));
    QVERIFY(keltrixtest::makeLink(dir / "outside/sentinel.txt", dir / "linked/toSentinel"));
    QVERIFY(keltrixtest::makeLink(dir / "nowhere", dir / "linked/dangling"));
    QVERIFY(keltrixtest::makeLink(dir / "outside", dir / "topLink"));
    QVERIFY(keltrixtest::makeLink(dir / "outside/sentinel.txt", dir / "fileLink"));

    const std::string path = dir / given.toStdString();
    QCOMPARE(UtPath(path).RemoveTree(), result);
    // The check must not follow links: for topLink, whose target is still there, a normal
    // existence test would say that nothing was removed.
    QCOMPARE(!keltrixtest::lexists(path), givenGone);

    QCOMPARE(keltrixtest::sha256sum(dir / "outside/sentinel.txt"), sum1);
    QCOMPARE(keltrixtest::sha256sum(dir / "outside/deep/sentinel2.bin"), sum2);
    std::vector<std::string> files, folders;
    QVERIFY(UtPath(dir / "outside").ListDir(files, folders));
    QCOMPARE(files, std::vector<std::string>{"sentinel.txt"});
    QCOMPARE(folders, std::vector<std::string>{"deep"});
    // What was not asked for stays.
    if (given != "tree")
        QVERIFY(UtPath(dir / "tree/a/b/c/leaf").IsFile());
    // Python gives a second opinion on whether the path is gone, independent of the helper used
    // above.
    const QString gone = keltrixtest::pythonLine("import os, sys; print(int(os.path.lexists(sys.argv[1])))", path);
    QCOMPARE(gone == "0", givenGone);
}

void TstUtPathFs::rename()
{
    Scratch dir;
    QVERIFY(keltrixtest::makeDir(dir / "folder"));
    keltrixtest::writeBytes(dir / "folder/a.txt", "first file");
    keltrixtest::writeBytes(dir / "folder/b.txt", "second file");
    QVERIFY(keltrixtest::makeDir(dir / "folder/sub"));
    QVERIFY(keltrixtest::makeDir(dir / "folder/emptyTarget"));

    // A bare name stays in its folder.
    QVERIFY(UtPath(dir / "folder/a.txt").Rename("c.txt"));
    QCOMPARE(keltrixtest::readBytes(dir / "folder/c.txt"), std::string("first file"));
    QVERIFY(!keltrixtest::lexists(dir / "folder/a.txt"));

    // Onto an existing name: fails, both keep their bytes.
    const std::string sumC = keltrixtest::sha256sum(dir / "folder/c.txt");
    const std::string sumB = keltrixtest::sha256sum(dir / "folder/b.txt");
    QVERIFY(!UtPath(dir / "folder/c.txt").Rename("b.txt"));
    // Equal checksums show that the refused call neither replaced the target nor damaged the
    // source.
    QCOMPARE(keltrixtest::sha256sum(dir / "folder/c.txt"), sumC);
    QCOMPARE(keltrixtest::sha256sum(dir / "folder/b.txt"), sumB);
    // A folder onto an existing empty folder (which a plain Linux rename would replace).
    QVERIFY(!UtPath(dir / "folder/sub").Rename("emptyTarget"));
    // POSIX rename() accepts an empty folder as target, so this refusal has to come from a check
    // of its own.
    QVERIFY(UtPath(dir / "folder/sub").IsDirectory());

    // A relative path goes below the parent; a path with a root is taken as it is.
    QVERIFY(UtPath(dir / "folder/c.txt").Rename("sub\\d.txt"));
    // The name was given with a backslash and is taken relative to the folder that holds c.txt,
    // not to c.txt or the working folder.
    QVERIFY(UtPath(dir / "folder/sub/d.txt").IsFile());
    QVERIFY(UtPath(dir / "folder/sub/d.txt").Rename(dir / "moved.txt"));
    // The file has been renamed three times by now and must still have the bytes it began with.
    QCOMPARE(keltrixtest::sha256sum(dir / "moved.txt"), sumC);
    QVERIFY(UtPath(dir / "folder/sub").Rename("renamedSub"));
    QVERIFY(UtPath(dir / "folder/renamedSub").IsDirectory());
    QVERIFY(!UtPath(dir / "folder/missing").Rename("x"));
}

void TstUtPathFs::renameAcrossFileSystems()
{
    Scratch dir;
    // Within one file system a plain rename would do, and the test would prove nothing. The check
    // for 0 covers a system where /dev/shm cannot be examined.
    if (deviceOf("/dev/shm") == 0 || deviceOf("/dev/shm") == deviceOf(dir.path()))
        QSKIP("/dev/shm is not another file system here");
    QTemporaryDir other(QStringLiteral("/dev/shm/keltrix-XXXXXX"));
    QVERIFY(other.isValid());
    const std::string there = other.path().toStdString();

    std::string bytes;
    for (int i = 0; i < 300000; ++i)
        bytes += static_cast<char>(i * 7 + 3);
    keltrixtest::writeBytes(dir / "file.bin", bytes);
    // rename() cannot cross file systems, so the file has to be copied and the old one deleted.
    // Mode and modification time do not come along by themselves in a copy, hence the unusual
    // values here and the checks below.
    QVERIFY(::chmod((dir / "file.bin").c_str(), 0640) == 0);
    struct utimbuf times{1500000000, 1400000000};
    QVERIFY(::utime((dir / "file.bin").c_str(), &times) == 0);
    const std::string sum = keltrixtest::sha256sum(dir / "file.bin");

    QVERIFY(UtPath(dir / "file.bin").Rename(there + "/file.bin"));
    QVERIFY(!keltrixtest::lexists(dir / "file.bin"));
    QCOMPARE(keltrixtest::sha256sum(there + "/file.bin"), sum);
    struct stat st;
    QVERIFY(::stat((there + "/file.bin").c_str(), &st) == 0);
    // The mask removes the file type bits, which st_mode holds next to the permissions.
    QCOMPARE(int(st.st_mode & 0777), 0640);
    QCOMPARE(qint64(st.st_mtime), qint64(1400000000));

    // Never onto an existing file there, and a folder does not move across.
    keltrixtest::writeBytes(dir / "again.bin", "new");
    keltrixtest::writeBytes(there + "/again.bin", "old");
    QVERIFY(!UtPath(dir / "again.bin").Rename(there + "/again.bin"));
    QCOMPARE(keltrixtest::readBytes(there + "/again.bin"), std::string("old"));
    QCOMPARE(keltrixtest::readBytes(dir / "again.bin"), std::string("new"));
    QVERIFY(keltrixtest::makeDir(dir / "folder"));
    QVERIFY(!UtPath(dir / "folder").Rename(there + "/folder"));
    QVERIFY(UtPath(dir / "folder").IsDirectory());
}

void TstUtPathFs::workingDirectoryLongerThan1024Bytes()
{
    Scratch dir;
    KeepWorkingDirectory keep;
    std::string deep = dir.path();
    // Each round adds 101 bytes, a slash and 100 letters. That keeps a single name below the usual
    // Linux limit of 255 bytes while the whole path passes 1024, which a fixed buffer of that size
    // could not hold.
    while (deep.size() < 1500) {
        deep += "/" + std::string(100, 'd');
        QVERIFY(keltrixtest::makeDir(deep));
    }
    QVERIFY(UtPath(deep).SetWorkingDirectory());
    QCOMPARE(UtPath::WorkingDirectory().GetNormalizedPath(), deep);
    QVERIFY(UtPath(dir.path()).SetWorkingDirectory());
    QCOMPARE(UtPath::WorkingDirectory(), UtPath(dir.path()));
    // A failed change must leave the process where it was, as the next line checks.
    QVERIFY(!UtPath(dir / "missing").SetWorkingDirectory());
    QCOMPARE(UtPath::WorkingDirectory(), UtPath(dir.path()));
}

void TstUtPathFs::modulePath()
{
    const std::string library = loadedLibraryPath();
    QVERIFY(!library.empty());
    QCOMPARE(UtPath::GetModulePath("libkeltrix.so"), UtPath(library));
    // A module may be asked for by its file name or by its full path; both give the full path.
    QCOMPARE(UtPath::GetModulePath(library), UtPath(library));
    const std::string program = keltrixtest::realPath(keltrixtest::programPath());
    // The part after the last slash is the bare program name. Without a slash rfind gives npos,
    // and npos + 1 wraps to 0, which takes the whole text.
    QCOMPARE(UtPath::GetModulePath(program.substr(program.rfind('/') + 1)), UtPath(program));
    // The name has to match in full: without ".so" the loaded library is not found, and the answer
    // is a null path.
    QVERIFY(UtPath::GetModulePath("libkeltrix").IsNull());
    QVERIFY(UtPath::GetModulePath("no-such-module.so").IsNull());
    QVERIFY(UtPath::GetModulePath("").IsNull());
}

void TstUtPathFs::relativeAndAncestorTexts_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("relative");
    QTest::addColumn<bool>("ancestor");
    // The common part is D:/a. One step up leaves b, and c/d leads down again, which gives
    // "../c/d".
    QTest::newRow("sibling folder") << "D:/a/b" << "D:/a/c/d" << "../c/d" << false;
    QTest::newRow("below") << "D:/a" << "D:/a/b/c" << "b/c" << true;
    // There is no relative way between two roots, so the target comes back unchanged. The row with
    // "d:" counts as such a case too, because letter case matters.
    QTest::newRow("other drive") << "D:/a" << "E:/x" << "E:/x" << false;
    // The way from a path to itself is the empty text and not ".", and a path is not its own
    // ancestor.
    QTest::newRow("itself") << "D:/a" << "D:/a" << "" << false;
    QTest::newRow("case counts") << "D:/a" << "d:/a/b" << "d:/a/b" << false;
    QTest::newRow("above") << "D:/a/b/c" << "D:/a" << "../.." << false;
    QTest::newRow("one root") << "/x/y" << "/x/y/z" << "z" << true;
    // The comparison goes component by component. "D:/ab" is a textual prefix of "D:/abc", but the
    // two are siblings.
    QTest::newRow("not a prefix by text") << "D:/ab" << "D:/abc" << "../abc" << false;
}

void TstUtPathFs::relativeAndAncestorTexts()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, relative);
    QFETCH(bool, ancestor);
    UtPath a(from.toStdString());
    QCOMPARE(q(a.GetRelativePath(UtPath(to.toStdString())).GetNormalizedPath()), q(relative.toStdString()));
    QCOMPARE(a.IsAncestorOf(UtPath(to.toStdString())), ancestor);
}

void TstUtPathFs::relativePathAgainstRelpath_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("relative operands") << "a/b" << "a/c/d";
    // One side is absolute, so the relative one has to be completed with the working folder before
    // the two can be compared.
    QTest::newRow("relative and absolute") << "a" << "{T}/x/y";
    QTest::newRow("dot dot") << "a/../b" << "c";
    QTest::newRow("deeper") << "p/q/r" << "p";
    QTest::newRow("same") << "a" << "a";
}

void TstUtPathFs::relativePathAgainstRelpath()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    Scratch dir;
    KeepWorkingDirectory keep;
    QVERIFY(::chdir(dir.path().c_str()) == 0);
    to.replace("{T}", QString::fromStdString(dir.path()));
    // relpath takes the target first and the start second, the reverse of the order here. Python
    // writes "." for identical paths where GetRelativePath gives the empty text, so the script
    // turns one into the other.
    const QString expected = QString::fromUtf8(keltrixtest::python(
                                                   "import os, sys; r = os.path.relpath(sys.argv[2], sys.argv[1]); "
                                                   "print('' if r == '.' else r)",
                                                   {from, to}))
                                 .trimmed();
    QCOMPARE(q(UtPath(from.toStdString()).GetRelativePath(UtPath(to.toStdString())).GetNormalizedPath()),
             q(expected.toStdString()));
}

void TstUtPathFs::makeFullPath()
{
    Scratch dir;
    KeepWorkingDirectory keep;
    QVERIFY(::chdir(dir.path().c_str()) == 0);
    UtPath relative("a/b");
    // An empty base stands for the current working folder.
    relative.MakeFullPath(UtPath());
    QCOMPARE(relative, UtPath(dir / "a/b"));
    UtPath withBase("x");
    withBase.MakeFullPath(UtPath("D:/base"));
    QCOMPARE(withBase, UtPath("D:/base/x"));
    UtPath rooted("E:/keep");
    rooted.MakeFullPath(UtPath("D:/base"));
    // A path that already has a root ignores the base.
    QCOMPARE(rooted, UtPath("E:/keep"));
    UtPath up("../c");
    QCOMPARE(up.GetRealPath(), UtPath(dir.path()).operator+("../c"));
    QCOMPARE(up, UtPath("../c"));  // GetRealPath leaves the path as it was
}

void TstUtPathFs::standardFunctionsAgainstPython_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("base");
    QTest::newRow("relative") << "real/sub" << "real";
    QTest::newRow("through a link") << "link/sub" << "real";
    // With a link in the path, cancelling ".." as text and resolving it on disk can lead to
    // different places, so this form is put to Python as well.
    QTest::newRow("dot dot through a link") << "link/sub/../sub/file.txt" << "link";
    // Only the first part exists. It is resolved through the link, and the names that do not exist
    // are kept at the end.
    QTest::newRow("missing tail") << "link/sub/missing/more" << "real/sub";
    QTest::newRow("absolute with backslashes") << "{T}\\real\\sub" << "{T}";
    QTest::newRow("dot") << "." << "real/sub";
}

void TstUtPathFs::standardFunctionsAgainstPython()
{
    QFETCH(QString, path);
    QFETCH(QString, base);
    Scratch dir;
    KeepWorkingDirectory keep;
    QVERIFY(UtPath(dir / "real/sub").Mkdir(true));
    keltrixtest::writeBytes(dir / "real/sub/file.txt", "x");
    QVERIFY(keltrixtest::makeLink(dir / "real", dir / "link"));
    QVERIFY(::chdir(dir.path().c_str()) == 0);
    path.replace("{T}", QString::fromStdString(dir.path()));
    base.replace("{T}", QString::fromStdString(dir.path()));
    // For Python on Linux a backslash is an ordinary character in a name, so it gets a copy with
    // slashes; UtPath gets the text as it was written.
    QString posixPath = path;
    posixPath.replace('\\', '/');
    QString posixBase = base;
    posixBase.replace('\\', '/');

    // The second line is printed with backslashes because getCanonicalPath returns the system
    // form, while getAbsolutePath is compared with forward slashes.
    const QList<QByteArray> oracle =
        keltrixtest::python("import os, sys\n"
                            "p, b = sys.argv[1], sys.argv[2]\n"
                            "print(os.path.abspath(p))\n"
                            "print(os.path.realpath(p).replace('/', '\\\\'))\n"
                            "print(os.path.relpath(os.path.realpath(p), os.path.realpath(b)))\n",
                            {posixPath, posixBase})
            .split('\n');
    QVERIFY(oracle.size() >= 3);
    const std::string p = path.toStdString();
    QCOMPARE(q(UtPath::getAbsolutePath(p)), q(oracle[0].toStdString()));
    QCOMPARE(q(UtPath::getCanonicalPath(p)), q(oracle[1].toStdString()));
    // The lower-case getRelativePath goes the other way from GetRelativePath: it tells how to
    // reach this path from the argument. For "real/sub" and the base "real" the answer is "sub".
    // It also resolves links first, which the upper-case one is not asked to do here.
    QCOMPARE(q(UtPath(p).getRelativePath(UtPath(base.toStdString())).GetNormalizedPath()),
             q(UtPath(oracle[2].toStdString()).GetNormalizedPath()));
}

void TstUtPathFs::standardFunctionsRaise()
{
    Scratch dir;
    // The link points to itself, so resolving anything below it fails with "too many levels of
    // symbolic links".
    QVERIFY(keltrixtest::makeLink("loop", dir / "loop"));
    const std::string inLoop = dir / "loop/x";
    try {
        UtPath::getCanonicalPath(inLoop);
        // Reached only if nothing was thrown; without it the test would pass silently in that
        // case.
        QFAIL("no exception");
    } catch (const std::filesystem::filesystem_error& e) {
        QVERIFY2(std::string(e.what()).find("weakly_canonical") != std::string::npos, e.what());
        QCOMPARE(e.code(), std::make_error_code(std::errc::too_many_symbolic_link_levels));
    }
    try {
        UtPath(inLoop).getRelativePath(UtPath(dir.path()));
        QFAIL("no exception");
    } catch (const std::filesystem::filesystem_error& e) {
        QVERIFY2(std::string(e.what()).find("weakly_canonical") != std::string::npos, e.what());
    }
    // Nothing to resolve: no exception.
    QCOMPARE(UtPath::getAbsolutePath(""), std::string());
    QCOMPARE(UtPath::getCanonicalPath("//server/share/x"), std::string("\\\\server\\share\\x"));
    // A network path and a local one share no root, and the answer is a null path instead of the
    // target that GetRelativePath returns.
    QVERIFY(UtPath("//server/share").getRelativePath(UtPath(dir.path())).IsNull());
}

void TstUtPathFs::isAbsolutePath_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("absolute");
    // The Windows rule applies on Linux too: a single leading separator leaves the drive open, so
    // "/x" is not absolute here.
    QTest::newRow("backslash root") << "\\x" << false;
    QTest::newRow("slash root") << "/x" << false;
    QTest::newRow("drive-relative") << "D:x" << false;
    QTest::newRow("drive alone") << "D:" << false;
    QTest::newRow("drive backslash") << "D:\\x" << true;
    QTest::newRow("drive slash") << "D:/x" << true;
    QTest::newRow("lower-case drive") << "d:/" << true;
    QTest::newRow("digit is no drive") << "1:/x" << false;
    QTest::newRow("server") << "\\\\server\\share" << true;
    QTest::newRow("server alone") << "//server" << true;
    // Two leading separators must be followed by a name; a third one in its place makes the text
    // relative.
    QTest::newRow("three separators") << "\\\\\\x" << false;
    QTest::newRow("device prefix") << "\\\\?\\C:\\x" << true;
    QTest::newRow("device dot") << "\\\\.\\pipe" << true;
    QTest::newRow("object prefix") << "\\??\\C:\\x" << true;
    QTest::newRow("relative") << "a/b" << false;
    QTest::newRow("empty") << "" << false;
}

void TstUtPathFs::isAbsolutePath()
{
    QFETCH(QString, text);
    QFETCH(bool, absolute);
    const std::string t = text.toStdString();
    QCOMPARE(UtPath::isAbsolutePath(t), absolute);
    QCOMPARE(UtPath::isRelativePath(t), !absolute);
    // The member looks at its normalised text in the system form.
    UtPath p(t);
    // The expectation is worked out from the system form and not taken from the table, since
    // normalising can change the answer. Three backslashes and x are not absolute as written, but
    // they normalise to "//x", so the member judges a text with two.
    QCOMPARE(p.isAbsolutePath(), UtPath::isAbsolutePath(p.GetSystemPath()));
    QCOMPARE(p.isRelativePath(), !p.isAbsolutePath());
}

void TstUtPathFs::fileNameTexts()
{
    QCOMPARE(UtPath::getFileDir("a/b/c.txt"), std::string("a/b"));
    // The text is cut at the last separator of either kind, and the part before it is returned as
    // written, with its mix of separators.
    QCOMPARE(UtPath::getFileDir("a\\b/c\\d.txt"), std::string("a\\b/c"));
    QCOMPARE(UtPath::getFileDir("c.txt"), std::string());
    // The cut also removes the root slash, so a file directly in the root looks the same as a name
    // without a folder.
    QCOMPARE(UtPath::getFileDir("/c.txt"), std::string());
    QCOMPARE(UtPath::getFileDir(""), std::string());
    // Forbidden characters and spaces become "_", and runs shrink to one: ": " gives one, "*?"
    // gives one, and the existing "__" shrinks as well.
    QCOMPARE(UtPath::removeInvalidFileNameChars("a: b*?c__d"), std::string("a_b_c_d"));
    QCOMPARE(UtPath::removeInvalidFileNameChars("/\\:*?\"<>| "), std::string("_"));
    QCOMPARE(UtPath::removeInvalidFileNameChars("__x__"), std::string("_x_"));
    QCOMPARE(UtPath::removeInvalidFileNameChars("\xE6\x96\x87 name.txt"), std::string("\xE6\x96\x87_name.txt"));
    QCOMPARE(UtPath::removeInvalidFileNameChars(""), std::string());
}

void TstUtPathFs::fix_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expanded");
    // Piece by piece: "lib_", then v142, "_", x64, u, nothing for $debug, and ".dll".
    QTest::newRow("build names") << "lib_$compiler_$platform$unicode$debug.dll" << "lib_v142_x64u.dll";
    QTest::newRow("any letter case") << "$COMPILER/$Platform/$UNICODE/$DeBuG" << "v142/x64/u/";
    // The placeholder becomes a folder in the system form, while separators outside it stay as
    // typed; the next row mixes both kinds for that reason.
    QTest::newRow("folders") << "$AppDir\\x" << "E:\\inst\\bin\\x";
    QTest::newRow("folder above") << "$dirup/cfg" << "E:\\inst/cfg";
    QTest::newRow("third party") << "$3rd\\lib" << "E:\\inst\\3rd\\lib";
    QTest::newRow("module folder") << "$DirKovModule" << "E:\\inst\\3rd\\module";
    QTest::newRow("database") << "$APPDATABASE/db" << "E:\\inst\\3rd\\database/db";
    QTest::newRow("nothing to expand") << "plain/text" << "plain/text";
    // Removing $debug from the middle leaves "$AppDir", which is then expanded. This depends on
    // the order of replacement: $debug has to be handled before $AppDir.
    QTest::newRow("a removed placeholder joins its neighbours") << "$$debugAppDir" << "E:\\inst\\bin";
}

void TstUtPathFs::fix()
{
    QFETCH(QString, text);
    QFETCH(QString, expanded);
    // The folder placeholders are derived from the stored executable path, so it has to be set
    // before anything is expanded.
    UtPath::SetExePath("E:\\inst\\bin\\app.exe");
    QCOMPARE(q(UtPath::fix(text.toStdString())), q(expanded.toStdString()));
    // The member stores the expansion as it comes out and returns the system form.
    UtPath p("$AppDir/x");
    QCOMPARE(p.fix(), std::string("E:\\inst\\bin\\x"));
    // After the member call the stored text is no longer normalised: backslashes from the
    // expansion stand next to the slash that was typed.
    QCOMPARE(p.GetNormalizedPath(), std::string("E:\\inst\\bin/x"));
}

void TstUtPathFs::fixNeverExpandsInsertedText()
{
    // The folder names look like placeholders themselves. Replacing one placeholder after the
    // other over the whole text would expand them a second time, so inserted text has to be kept
    // out of later replacements.
    UtPath::SetExePath("/opt/$3rd party/$debug/$AppDir/bin/app");
    const std::string appDir = UtPath::AppDir();
    const std::string appDirUp = UtPath::AppDirUp();
    QCOMPARE(appDir, std::string("\\opt\\$3rd party\\$debug\\$AppDir\\bin"));
    // The expected text ends in "|" because $debug expands to nothing, while the "$debug" inside
    // the folder names must remain.
    QCOMPARE(UtPath::fix("$DirUp|$3rd|$AppDir|$debug"),
             appDirUp + "|" + appDirUp + "\\3rd|" + appDir + "|");
    // Puts the real program back, since the stored path outlives this test.
    UtPath::SetExePath(keltrixtest::programPath());
}

KELTRIX_TEST_MAIN(TstUtPathFs)
#include "tst_utpathfs.moc"
