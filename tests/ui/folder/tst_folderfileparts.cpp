/*
 * Checks, without a window, the logic behind file commands on folder comparison rows: whether two
 * roots may be worked on, which selected rows count, what goes to the clipboard, how a rename is
 * planned, what a removal leaves behind and what a patch export contains. Tests that need only
 * rows write them as short strings, which are parsed into comparison results and passed on as
 * pointers. Tests that depend on the disk build a small tree in a temporary folder of their own,
 * so no state passes from one test row to the next. Expected values are written out in full, so a
 * change in wording, order or path spelling shows up as a failure.
 */
#include "ui/folder/entryremoval.h"
#include "ui/folder/entryrename.h"
#include "ui/folder/fileguard.h"
#include "ui/folder/folderclipboard.h"
#include "ui/folder/folderpatch.h"
#include "ui/folder/selectedentries.h"

#include "core/datasource/localdatasource.h"
#include "tests/core/comparefixture.h"
#include "tests/ui/folder/filecommandtestutil.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace vexalo;

namespace {

FileEntry entry(const QString& path, bool dir = false)
{
    FileEntry e;
    e.relativePath = path;
    // The last path part becomes the name: "d/e/y" gives "y", and a path without a slash gives
    // itself.
    e.fileName = path.section(QLatin1Char('/'), -1);
    e.isDir = dir;
    return e;
}

// "L:a/ R:b/x" style rows: L: and R: give the sides, a trailing "/" a folder, "-" an absent side.
QVector<CompareResult> rows(const QString& text)
{
    QVector<CompareResult> out;
    for (const QString& row : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        CompareResult r;
        for (const QString& side : row.split(QLatin1Char(','))) {
            // Drops the two-character side mark, so "L:d/x" leaves "d/x" and "L:-" leaves "-".
            const QString path = side.mid(2);
            // The trailing slash is cut before the entry is made; with it, the last path part, and
            // so the file name, would be empty. "-" gives a default entry, which stands for a side
            // that is absent.
            FileEntry e = path == "-" ? FileEntry() : entry(path.endsWith('/') ? path.chopped(1) : path, path.endsWith('/'));
            (side.startsWith("L:") ? r.left : r.right) = e;
        }
        out.append(r);
    }
    return out;
}

// The pointers refer into the vector passed in, so it must outlive the result and must not be
// changed meanwhile. That is why callers keep the rows in a named constant and don't pass the
// result of rows() directly.
QVector<const CompareResult*> pointers(const QVector<CompareResult>& nodes)
{
    QVector<const CompareResult*> out;
    for (const CompareResult& n : nodes)
        out.append(&n);
    return out;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. QFETCH reads a column of the current row; QTEST compares a value with a
// column directly, which is why some columns are never fetched.
class TestFolderFileParts : public QObject {
    Q_OBJECT

private slots:
    // Copy, move and delete between two roots: refused for one folder (in any spelling or through
    // a link) and for nested folders; a name that only begins like the other is unrelated.
    void rootRefusal_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("refusal");  // "same", "nested" or ""
        QTest::newRow("equal") << "a/b" << "a/b" << "same";
        QTest::newRow("link alias") << "a/b" << "alias" << "same";
        QTest::newRow("dot dot") << "a/b" << "a/b/../b" << "same";
        QTest::newRow("trailing slash") << "a/b" << "a/b/" << "same";
        QTest::newRow("right inside left") << "a" << "a/b" << "nested";
        QTest::newRow("left inside right") << "a/b/c" << "a" << "nested";
        // "alias" links to a/b, so alias/c is really a/b/c; the spelled paths alone share no
        // prefix.
        QTest::newRow("inside through a link") << "alias/c" << "a/b" << "nested";
        // "a/bc" starts with the text "a/b" but is a sibling, so a prefix only counts when it ends
        // at a path separator.
        QTest::newRow("a name that begins the same") << "a/b" << "a/bc" << "";
        QTest::newRow("siblings") << "a/b" << "a/d" << "";
        QTest::newRow("unset") << "" << "a/b" << "";
    }
    void rootRefusal()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(QString, refusal);
        QTemporaryDir dir;
        QVERIFY(fixture::buildTree(dir.path(), "a/b/c/|a/bc/|a/d/"));
        QVERIFY(QFile::link(dir.filePath("a/b"), dir.filePath("alias")));
        // Plain joining keeps "..", the trailing slash and the link name as the row spells them.
        // An unset root stays empty; joined, it would become the temporary folder itself, which
        // contains a/b.
        const auto at = [&](const QString& p) { return p.isEmpty() ? p : dir.path() + "/" + p; };
        // Runs parallel to the actions below: the same index picks the verb and the action, so
        // both lists must keep one order.
        const QStringList words{"复制", "移动", "删除"};
        const FileAction actions[] = {FileAction::Copy, FileAction::Move, FileAction::Delete};
        for (int i = 0; i < 3; ++i) {
            QString want;
            if (refusal == "same")
                want = "左右目录相同，无法" + words[i];
            else if (refusal == "nested")
                want = "左右目录相互包含，无法" + words[i];
            QCOMPARE(FileGuard::rootRefusal(at(left), at(right), actions[i]), want);
            // Swapping the roots must give the same answer, so nesting is found whichever side is
            // the outer one.
            QCOMPARE(FileGuard::rootRefusal(at(right), at(left), actions[i]), left.isEmpty() ? QString() : want);
        }
    }

    // The entries of one side that are selected and not inside another selected folder of it.
    void topLevelEntries_data()
    {
        QTest::addColumn<QString>("nodes");
        QTest::addColumn<bool>("left");
        QTest::addColumn<QList<int>>("kept");
        // The kept numbers are positions in the row list: d/ at 0 covers d/x and d/e/y, while z at
        // 3 stands alone.
        QTest::newRow("folder and files inside") << "L:d/,R:d/ L:d/x,R:d/x L:d/e/y,R:- L:z,R:z" << true << QList<int>{0, 3};
        // The folder comes after its content here, so a single pass that only remembers earlier
        // folders would wrongly keep row 0.
        QTest::newRow("inner rows first") << "L:d/e/y,R:- L:d/,R:d/" << true << QList<int>{1};
        QTest::newRow("other side only") << "L:-,R:r L:-,R:s/" << true << QList<int>{};
        QTest::newRow("other side only, that side") << "L:-,R:r L:-,R:s/ L:-,R:s/t" << false << QList<int>{0, 1};
        // The folder exists on the left only, so for the right side nothing covers d/x and it
        // stays.
        QTest::newRow("folder on one side only") << "L:d/,R:- L:d/x,R:d/x" << false << QList<int>{1};
        QTest::newRow("name beginning like a folder") << "L:d/,R:- L:dx,R:-" << true << QList<int>{0, 1};
        QTest::newRow("a file is no folder") << "L:d,R:- L:d/x,R:-" << true << QList<int>{0, 1};
    }
    void topLevelEntries()
    {
        QFETCH(QString, nodes);
        QFETCH(bool, left);
        const QVector<CompareResult> n = rows(nodes);
        QVector<const CompareResult*> p = pointers(n);
        QList<int> got;
        for (int i : topLevelSideEntries(p, left))
            got << i;
        QTEST(got, "kept");
        // A null row is skipped and leaves the count as it was.
        p.append(nullptr);
        QCOMPARE(topLevelSideEntries(p, left).size(), got.size());
    }

    // The clipboard lines: only "复制路径" drops repeats and uses native separators; a row on the
    // right only takes the right root.
    void clipboardLines()
    {
        const QVector<CompareResult> n = rows("L:a/x.txt,R:a/x.txt L:-,R:only/r.txt L:a/x.txt,R:- L:d/,R:d/ L:-,R:-");
        const auto p = pointers(n);
        // Row 0 is on both sides and takes the left root, the right-only row takes "/r", row 2
        // repeats row 0 and is dropped, and the row absent on both sides adds no line.
        QCOMPARE(selectedEntryPaths(p, "/l", "/r", true), QStringList({"/l/a/x.txt", "/r/only/r.txt", "/l/d"}));
        // With no right root, the right-only row yields no line.
        QCOMPARE(selectedEntryPaths(p, "/l", "", false), QStringList({"/l/a/x.txt", "/l/d"}));
        QCOMPARE(sideFileNames(p, true), QStringList({"x.txt", "x.txt", "d"}));
        QCOMPARE(sideFileNames(p, false), QStringList({"x.txt", "r.txt", "d"}));
        QCOMPARE(entryRelativePaths(p), QStringList({"a/x.txt", "only/r.txt", "a/x.txt", "d"}));
        // A root that already ends in a slash must not lead to a double one.
        QCOMPARE(sideFullPaths(p, "/r/", false), QStringList({"/r/a/x.txt", "/r/only/r.txt", "/r/d"}));
        QCOMPARE(sideFullPaths(p, "/l", true), QStringList({"/l/a/x.txt", "/l/a/x.txt", "/l/d"}));
    }

    void renamePlan_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("newPath");
        using O = RenamePlan::Outcome;
        QTest::newRow("same after trimming") << "sub/a.txt" << "  a.txt " << int(O::Unchanged) << "";
        QTest::newRow("empty") << "a.txt" << "   " << int(O::Unchanged) << "";
        QTest::newRow("slash") << "a.txt" << "x/y" << int(O::Separator) << "";
        QTest::newRow("backslash") << "a.txt" << "x\\y" << int(O::Separator) << "";
        QTest::newRow("existing file") << "sub/a.txt" << "b.txt" << int(O::Exists) << "sub/b.txt";
        // The link's target is missing, so a check that follows links would report the name as
        // free; the link itself must count as taken.
        QTest::newRow("dangling link") << "sub/a.txt" << "dead" << int(O::Exists) << "sub/dead";
        QTest::newRow("in a folder") << "sub/a.txt" << " c.txt" << int(O::Ready) << "sub/c.txt";
        // Where the file system ignores case, looking up "A.txt" finds a.txt itself, and the
        // rename must still be allowed.
        QTest::newRow("other case") << "sub/a.txt" << "A.txt" << int(O::Ready) << "sub/A.txt";
        QTest::newRow("at the top") << "sub" << "renamed" << int(O::Ready) << "renamed";
    }
    void renamePlan()
    {
        QFETCH(QString, path);
        QFETCH(QString, typed);
        QFETCH(QString, newPath);
        QTemporaryDir dir;
        QVERIFY(fixture::buildTree(dir.path(), "sub/a.txt=1|sub/b.txt=2|sub/dead->nowhere|a.txt=3"));
        const RenamePlan plan = planRename(dir.path(), entry(path, path == "sub"), typed);
        QTEST(int(plan.outcome), "outcome");
        // The trimmed name is filled in for every outcome, including the refused ones.
        QCOMPARE(plan.name, typed.trimmed());
        // An empty column means that the row makes no claim about the paths, as for unchanged
        // names and separators.
        if (!newPath.isEmpty()) {
            QCOMPARE(plan.newPath, dir.path() + "/" + newPath);
            QCOMPARE(plan.oldPath, dir.path() + "/" + path);
        }
    }

    // Removal takes a folder whole and a link to a folder as the link; what stays is counted.
    void removal()
    {
        QTemporaryDir dir;
        const QString L = dir.filePath("L");
        QVERIFY(fixture::buildTree(L, "d/x=1|d/e/y=2|f.txt=3|real/k=4|ln->real|keep.txt=5"));
        LocalDataSource source(L);
        // The link is flagged as a folder because it points to one. The default entry and the
        // missing file must not count as failures.
        const QVector<FileEntry> entries{entry("d", true), entry("f.txt"), entry("ln", true), FileEntry(),
                                         entry("missing.txt")};
        QCOMPARE(removeEntries(entries, source), 0);
        // real/k surviving shows that the link was removed without following it.
        QCOMPARE(filetest::manifest(L).keys(), QStringList({"keep.txt", "real", "real/k"}));

        QVERIFY(fixture::buildTree(L, "g=1|h/i=2"));
        filetest::TestSource failing(L);
        failing.throwOnRemove = true;
        // Each entry that throws adds one and the loop goes on. Folder h counts once, not once per
        // file inside.
        QCOMPARE(removeEntries({entry("g"), entry("h", true), entry("keep.txt")}, failing), 3);
        QVERIFY(QFileInfo::exists(L + "/h/i"));
    }

    // Result boxes: at most twelve names, then a line with "…".
    void patchTexts_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("ellipsis");
        QTest::newRow("none") << 0 << false;
        QTest::newRow("twelve") << 12 << false;
        QTest::newRow("thirteen") << 13 << true;
    }
    void patchTexts()
    {
        QFETCH(int, count);
        QFETCH(bool, ellipsis);
        QStringList names;
        for (int i = 0; i < count; ++i)
            names << QStringLiteral("f%1").arg(i);
        const QString exported = FolderPatch::exportedText("/o/p.patch", names);
        QString want = "补丁已保存：\n/o/p.patch";
        // The heading gives the full count even when the list is cut: 13 names read "13" but list
        // f0 to f11. With no names, the whole block is absent.
        if (count > 0)
            want += QStringLiteral("\n\n以下文件未能写入补丁（共 %1 个）：\n").arg(count) + names.mid(0, 12).join('\n');
        if (ellipsis)
            want += QStringLiteral("\n\u2026");
        QCOMPARE(exported, want);

        PatchApplyReport report;
        // The first three counts differ from each other, so swapped fields would show.
        report.updated = 2;
        report.added = 1;
        report.deleted = 0;
        report.failed = count;
        report.messages = names;
        QString applied = "已更新: 2    新增: 1    删除: 0    失败: " + QString::number(count);
        if (count > 0)
            applied += "\n\n" + names.mid(0, 12).join('\n');
        if (ellipsis)
            applied += QStringLiteral("\n\u2026");
        QCOMPARE(FolderPatch::appliedText(report), applied);
    }

    // The patch file is never part of its own export: the selection is spelled out around it.
    void exportSelectionWithoutThePatch_data()
    {
        QTest::addColumn<QString>("selected");  // ";"-separated, "*" for none (everything)
        QTest::addColumn<QString>("outFile");   // relative to the temporary folder
        QTest::addColumn<QString>("expected");  // ";"-separated, "=" for the selection as given
        QTest::addColumn<bool>("nothingLeft");
        QTest::newRow("outside both trees") << "*" << "out.patch" << "=" << false;
        // The patch lies directly in the root, so the top level is listed without it and d can
        // stay whole.
        QTest::newRow("everything, patch at the left top") << "*" << "L/vexalo.patch" << "a.txt;d;r.txt" << false;
        // The patch sits in d/e, so d and then d/e are replaced by their other contents from both
        // trees. The vexalo.patch on the left is an ordinary file here and stays.
        QTest::newRow("everything, patch deep in the right") << "*" << "R/d/e/p.diff" << "a.txt;d/e/y;d/x;r.txt;vexalo.patch"
                                                             << false;
        // The split parts take the place of d, ahead of a.txt.
        QTest::newRow("selected folder holding it") << "d;a.txt" << "R/d/e/p.diff" << "d/e/y;d/x;a.txt" << false;
        QTest::newRow("selected patch itself") << "vexalo.patch;a.txt" << "L/vexalo.patch" << "a.txt" << false;
        // An empty selection otherwise means everything, so the flag is what tells "nothing to
        // export" apart from it.
        QTest::newRow("only the patch") << "vexalo.patch" << "L/vexalo.patch" << "" << true;
        QTest::newRow("other selection untouched") << "a.txt;d/x" << "L/vexalo.patch" << "=" << false;
        QTest::newRow("through a link to the tree") << "*" << "link/vexalo.patch" << "a.txt;d;r.txt" << false;
    }
    void exportSelectionWithoutThePatch()
    {
        QFETCH(QString, selected);
        QFETCH(QString, outFile);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString L = dir.filePath("L"), R = dir.filePath("R");
        QVERIFY(fixture::buildTree(L, "a.txt=1|d/x=2|vexalo.patch=old"));
        QVERIFY(fixture::buildTree(R, "a.txt=2|r.txt=3|d/e/y=4|d/e/p.diff=x"));
        QVERIFY(QFile::link(L, dir.filePath("link")));
        const QStringList sel = selected == "*" ? QStringList() : selected.split(';');
        // Starts as true so that the rows expecting false prove that the function also writes
        // false.
        bool nothingLeft = true;
        const QStringList got = FolderPatch::selectionWithout(sel, L, R, dir.filePath(outFile), &nothingLeft);
        // Skipping empty parts turns "" into an empty list; a plain split would give a list
        // holding one empty string.
        QCOMPARE(got, expected == "=" ? sel : expected.split(';', Qt::SkipEmptyParts));
        QTEST(nothingLeft, "nothingLeft");
    }
};

// Creates a core application without a GUI, so the tests need no display. The .moc include after
// it is needed because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestFolderFileParts)
#include "tst_folderfileparts.moc"
