/*
 * Checks the path from a diff entry to text: finding its file in a working copy, reading that file
 * into lines, and writing patched lines out as a history file. The first two are table tests,
 * where a data function supplies the rows that the test of the same name fetches by column name.
 * Each test builds its own fixture folder, so none depends on files left by another. States are
 * stored as int in the tables and cast back for comparison.
 */
#include "tests/ui/support/guitest.h"
#include "ui/patch/diffviewpatch.h"
#include "ui/patch/historyfile.h"
#include "ui/patch/workingcopy.h"
#include "ui/text/textsideread.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <sys/stat.h>

using namespace vexalo;
using namespace vexalo::test;

namespace {

DiffViewFile fileOf(const QString& oldPath, const QString& newPath)
{
    DiffViewFile f;
    f.oldPath = oldPath;
    f.newPath = newPath;
    return f;
}

} // namespace

class TestWorkingCopy : public QObject {
    Q_OBJECT
private slots:
    void locate_data();
    void locate();
    void read_data();
    void read();
    void tooLarge();
    void historyFile();
};

void TestWorkingCopy::locate_data()
{
    QTest::addColumn<QString>("oldPath");
    QTest::addColumn<QString>("newPath");
    QTest::addColumn<QString>("folder");  // below the fixture; "-": none given
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("path");  // below the working copy, when found
    using S = WorkingCopyTarget::State;
    QTest::newRow("modified") << "x.txt" << "x.txt" << "wc" << int(S::Found) << "x.txt";
    QTest::newRow("renamed: the new name") << "old.txt" << "sub/new.txt" << "wc" << int(S::Found) << "sub/new.txt";
    // With /dev/null as the new side there is no new name, so the old one is located.
    QTest::newRow("deleted: the old name") << "x.txt" << "/dev/null" << "wc" << int(S::Found) << "x.txt";
    // Found does not promise that the file exists: locate() creates neither new nor new/deep.txt,
    // and the row still expects the full path.
    QTest::newRow("added, not there yet") << "/dev/null" << "new/deep.txt" << "wc" << int(S::Found) << "new/deep.txt";
    QTest::newRow("inner dots") << "a/../x.txt" << "a/../x.txt" << "wc" << int(S::Found) << "x.txt";
    QTest::newRow("no path") << "/dev/null" << "/dev/null" << "wc" << int(S::NoTarget) << "";
    QTest::newRow("empty") << "" << "" << "wc" << int(S::NoTarget) << "";
    QTest::newRow("parent") << "../x.txt" << "../x.txt" << "wc" << int(S::Outside) << "";
    // The first .. cancels a and the second climbs above wc. The "inner dots" row has only one, so
    // it stays inside and comes back shortened to x.txt.
    QTest::newRow("climbing out") << "a/../../x.txt" << "a/../../x.txt" << "wc" << int(S::Outside) << "";
    QTest::newRow("absolute") << "/etc/passwd" << "/etc/passwd" << "wc" << int(S::Outside) << "";
    // out is a link made in locate(), and its target does hold an x.txt, so the refusal comes from
    // where the link leads and not from a missing file.
    QTest::newRow("through a link out") << "out/x.txt" << "out/x.txt" << "wc" << int(S::Outside) << "";
    QTest::newRow("folder missing") << "x.txt" << "x.txt" << "nowhere" << int(S::FolderMissing) << "";
    QTest::newRow("no folder, not found") << "x.txt" << "x.txt" << "-" << int(S::NoFolder) << "";
    // An absolute path is Outside even without a folder, while a relative one gives NoFolder, so
    // the kind of path counts before the absent folder does.
    QTest::newRow("no folder, absolute") << "/etc/passwd" << "/etc/passwd" << "-" << int(S::Outside) << "";
}

void TestWorkingCopy::locate()
{
    QFETCH(QString, oldPath);
    QFETCH(QString, newPath);
    QFETCH(QString, folder);
    QFETCH(int, state);
    QFETCH(QString, path);
    FixtureFolder dir;
    dir.put("wc/x.txt", "x\n");
    dir.put("elsewhere/x.txt", "x\n");
    QVERIFY(QFile::link(dir.path("elsewhere"), dir.path("wc/out")));
    const QString before = QDir::currentPath();
    // The current folder belongs to the whole process. It is put back before the first comparison
    // because a failing QCOMPARE returns from the function at once and would leave later rows in
    // the wrong place.
    QDir::setCurrent(dir.path("elsewhere/.."));  // x.txt is not in the current folder
    const WorkingCopyTarget where = locateWorkingCopy(fileOf(oldPath, newPath), folder == "-" ? QString() : dir.path(folder));
    QDir::setCurrent(before);
    QCOMPARE(int(where.state), state);
    // Only Found rows compare the path. The expected one starts from the canonical folder, since
    // the fixture itself may be reached through a link.
    if (state == int(WorkingCopyTarget::State::Found))
        QCOMPARE(where.path, QDir(dir.path("wc")).canonicalPath() + "/" + path);
}

void TestWorkingCopy::read_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("state");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("finalNewline");
    using S = WorkingCopyRead::State;
    QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << int(S::Read) << QStringList{"a", "b"} << true;
    QTest::newRow("no final newline") << QByteArray("a\nb") << int(S::Read) << QStringList{"a", "b"} << false;
    // The mark is dropped from the first line. The letter after it must not be a hex digit, or the
    // compiler would take it as part of the \xBF escape.
    QTest::newRow("utf-8 bom") << QByteArray("\xEF\xBB\xBFz\n") << int(S::Read) << QStringList{"z"} << true;
    // The explicit length 3 keeps the bytes after the NUL; without it the array would end at "a"
    // and read as plain text. A binary result has no lines and leaves finalNewline true.
    QTest::newRow("nul") << QByteArray("a\0b", 3) << int(S::Binary) << QStringList{} << true;
}

void TestWorkingCopy::read()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, state);
    QFETCH(QStringList, lines);
    QFETCH(bool, finalNewline);
    FixtureFolder dir;
    const WorkingCopyRead read = readWorkingCopyLines(dir.put("w.txt", bytes));
    QCOMPARE(int(read.state), state);
    QCOMPARE(read.lines.lines, lines);
    QCOMPARE(read.lines.finalNewline, finalNewline);
    QCOMPARE(int(readWorkingCopyLines(dir.path("missing.txt")).state), int(WorkingCopyRead::State::Unreadable));
    QCOMPARE(int(readWorkingCopyLines(dir.path("")).state), int(WorkingCopyRead::State::Unreadable));
    // A fifo is refused rather than waited on.
    const QString fifo = dir.path("fifo.txt");
    // Nothing ever opens the other end, so a plain blocking open for reading would hang the test
    // here.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QCOMPARE(int(readWorkingCopyLines(fifo).state), int(WorkingCopyRead::State::Unreadable));
}

// Above the text page's limit the file is not read at all (a sparse file: no disk space used).
void TestWorkingCopy::tooLarge()
{
    FixtureFolder dir;
    QFile big(dir.put("big.txt", "a\n"));
    QVERIFY(big.resize(MaxTextFileBytes + 1));
    QCOMPARE(int(readWorkingCopyLines(big.fileName()).state), int(WorkingCopyRead::State::TooLarge));
    // Shrinking the same file to 8 bytes leaves "a\n" and six zero bytes, so it is now read and
    // found to be binary.
    QVERIFY(big.resize(8));
    QCOMPARE(int(readWorkingCopyLines(big.fileName()).state), int(WorkingCopyRead::State::Binary));
}

void TestWorkingCopy::historyFile()
{
    FixtureFolder dir;
    const QString history = dir.path("h");
    QDir().mkpath(history);
    // Only the last part of the given name is kept, and the index picks the hist_ folder.
    const QString a = writeHistoryFile(history, PatchedLines{{"x", "中"}, true}, 0, "sub/name.txt");
    QCOMPARE(a, history + "/hist_0/name.txt");
    QCOMPARE(dir.bytes("h/hist_0/name.txt"), QByteArray("x\n\xE4\xB8\xAD\n"));
    // A negative index counts as 0, so this lands on the file written above. The single byte read
    // back shows that the earlier six were replaced, not partly overwritten.
    QCOMPARE(writeHistoryFile(history, PatchedLines{{"y"}, false}, -3, "other/name.txt"), history + "/hist_0/name.txt");
    QCOMPARE(dir.bytes("h/hist_0/name.txt"), QByteArray("y"));
    // A name of .. cannot serve as a file name, so history.txt takes its place; no lines give an
    // empty file.
    QCOMPARE(writeHistoryFile(history, PatchedLines{}, 4, ".."), history + "/hist_4/history.txt");
    QCOMPARE(dir.bytes("h/hist_4/history.txt"), QByteArray(""));
    QCOMPARE(writeHistoryFile(QString(), PatchedLines{{"x"}, true}, 0, "n"), QString());
    // A folder that cannot be made, like an empty folder name, is reported by an empty path.
    dir.put("plain", "a file where the folder would be");
    QCOMPARE(writeHistoryFile(dir.path("plain"), PatchedLines{{"x"}, true}, 0, "n"), QString());
}

QTEST_GUILESS_MAIN(TestWorkingCopy)
#include "tst_workingcopy.moc"
