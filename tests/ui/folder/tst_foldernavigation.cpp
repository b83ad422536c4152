/*
 * Checks how a folder comparison page moves through its results: which rows count as a difference,
 * stepping between them, searching by text, and what filtering or comparing again does to
 * expansion and selection. The first tests call isDifferenceRow, nextDifference and nextMatch on
 * plain values. The others mostly build two small trees on disk through ComparedTab, wait for the
 * comparison to end, drive the real widget and read back its status text and tree view. Rows are
 * named by path key, because a model index need not outlast a change of the rows.
 */
#include "ui/folder/foldercomparewidget.h"
#include "ui/folder/foldernavigation.h"

#include "tests/core/comparefixture.h"
#include "tests/ui/folder/foldertestutil.h"
#include "tests/ui/support/guitest.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

using namespace vexalo;
using namespace foldertest;
using vexalo::test::TestTheme;
using vexalo::test::ThemeAndLanguage;

namespace {

// Builds one side of a node. The file name is the last part of the path: b/c.txt gives c.txt, and
// a path without a slash is its own name.
FileEntry entry(const QString& path, bool dir, qint64 size, qint64 time)
{
    FileEntry e;
    e.relativePath = path;
    e.fileName = path.section(QLatin1Char('/'), -1);
    e.isDir = dir;
    e.size = size;
    e.lastModified = time;
    return e;
}

QTreeView* treeOf(FolderCompareWidget& w) { return w.findChild<QTreeView*>(); }
// Picked by position among the page's line edits: 0 and 1 are the paths, 2 the filter, 3 the
// search text. An edit that comes earlier in the page shifts the number.
QLineEdit* searchEdit(FolderCompareWidget& w) { return w.findChildren<QLineEdit*>().at(3); }
// Combo box 0 sets the criterion, 1 the rows shown: there index 1 leaves the different rows and
// index 2 the same ones.
QComboBox* showCombo(FolderCompareWidget& w) { return w.findChildren<QComboBox*>().at(1); }

// The row of the node with this key, column 0, found by walking the rows the model shows.
QModelIndex rowOf(QAbstractItemModel* m, const QString& key, const QModelIndex& parent = QModelIndex())
{
    // Depth first, each row before its children. A row that the filter hides is not in the model,
    // so its key ends in an invalid index.
    for (int i = 0; i < m->rowCount(parent); ++i) {
        const QModelIndex row = m->index(i, 0, parent);
        // Column 7 holds the path key. The index returned is still column 0, the one by which the
        // tree view keeps expansion.
        if (m->data(row.sibling(i, 7)).toString() == key)
            return row;
        const QModelIndex below = rowOf(m, key, row);
        if (below.isValid())
            return below;
    }
    return QModelIndex();
}

// The reverse of rowOf. The index may be in any column of the row; an invalid one gives an empty
// string.
QString keyOf(const QModelIndex& row)
{
    return row.isValid() ? row.sibling(row.row(), 7).data().toString() : QString();
}

// A compared tab over two small trees (binary criterion):
//   b/            different (its c.txt differs)
//   b/c.txt       different        b/d.txt  same
//   ab.txt        different        ax.txt   same
//   lonly.md      left only
struct ComparedTab {
    // Declared before w, so the page is destroyed first and its directories are removed after it.
    QTemporaryDir dir;
    std::unique_ptr<FolderCompareWidget> w;

    // Returns false at the step that fails, for the caller's QVERIFY. Extra entries are appended
    // as they are, so they must begin with the separator, as in |e/f.txt=1.
    bool open(const QString& extraLeft = QString(), const QString& extraRight = QString())
    {
        // c.txt and ab.txt hold one byte on each side, 1 against 2, so only their content tells
        // them apart.
        if (!fixture::buildTree(dir.filePath("L"), "b/c.txt=1|b/d.txt=s|ab.txt=1|ax.txt=s|lonly.md=1" + extraLeft)
            || !fixture::buildTree(dir.filePath("R"), "b/c.txt=2|b/d.txt=s|ab.txt=2|ax.txt=s" + extraRight))
            return false;
        // The right path stays empty at first, so the criterion is set before there are two trees
        // to compare.
        w = std::make_unique<FolderCompareWidget>(dir.filePath("L"), QString());
        if (!vexalo::test::showAndWait(w.get(), QSize(1000, 400)))
            return false;
        w->findChildren<QComboBox*>().at(0)->setCurrentIndex(2);
        w->setRightPath(dir.filePath("R"));
        QSignalSpy finished(w.get(), &FolderCompareWidget::compareFinished);
        if (!QTest::qWaitFor([&] { return !w->isBusy(); }))
            return false;
        w->startCompare();
        // Not being busy is not enough, since the background comparison can still run then. The
        // signal count rules out the moment before any comparison has ended.
        return QTest::qWaitFor([&] { return !w->isBusy() && !w->isBackgroundRunning() && finished.count() >= 1; });
    }
    QAbstractItemModel* model() { return treeOf(*w)->model(); }
    // Moves the current row without touching the selection. An empty key clears the current row,
    // and so does a key that no shown row has.
    void setCurrent(const QString& key)
    {
        QTreeView* tree = treeOf(*w);
        tree->selectionModel()->setCurrentIndex(key.isEmpty() ? QModelIndex() : rowOf(model(), key),
                                                QItemSelectionModel::NoUpdate);
    }
};

} // namespace

class TestFolderNavigation : public QObject {
    Q_OBJECT
private slots:
    // Statuses 0, 1, 2 and 8 must not count even if the file data differ. 3, 6 and 7 count for
    // files but not for folders present on both sides, and 4 and 5 count for both kinds. Status 9,
    // not compared yet, is judged by sides, size and time.
    void differenceRows_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("sides");  // "LR", "L", "R" or ""
        QTest::addColumn<bool>("dir");
        QTest::addColumn<qint64>("rightSize");
        QTest::addColumn<qint64>("rightTime");  // left: size 10, time 5000
        QTest::addColumn<bool>("difference");
        // The first row has a right side one byte larger and 4000 ms later, the second has no
        // right side: a status already decided wins over the file data.
        for (int s : {0, 1, 2, 8}) {
            QTest::addRow("status %d files", s) << s << "LR" << false << qint64(11) << qint64(9000) << false;
            QTest::addRow("status %d left file", s) << s << "L" << false << qint64(0) << qint64(0) << false;
        }
        QTest::newRow("not compared, equal") << 9 << "LR" << false << qint64(10) << qint64(5000) << false;
        // The tolerance includes its limit and works both ways: against 5000 on the left, 6000 is
        // 1000 ms off and still equal, while 6001 and 3999 are 1001 ms off and differ.
        QTest::newRow("not compared, 1000 ms apart") << 9 << "LR" << false << qint64(10) << qint64(6000) << false;
        QTest::newRow("not compared, 1001 ms apart") << 9 << "LR" << false << qint64(10) << qint64(6001) << true;
        QTest::newRow("not compared, 1001 ms earlier") << 9 << "LR" << false << qint64(10) << qint64(3999) << true;
        QTest::newRow("not compared, sizes differ") << 9 << "LR" << false << qint64(11) << qint64(5000) << true;
        QTest::newRow("not compared, left only") << 9 << "L" << false << qint64(0) << qint64(0) << true;
        QTest::newRow("not compared, right only dir") << 9 << "R" << true << qint64(0) << qint64(0) << true;
        // Size and time do not count between two folders, so 11 against 10 bytes and 9000 against
        // 5000 change nothing.
        QTest::newRow("not compared, dirs") << 9 << "LR" << true << qint64(11) << qint64(9000) << false;
        QTest::newRow("not compared, no side") << 9 << "" << false << qint64(0) << qint64(0) << false;
        for (int s : {3, 6, 7}) {
            QTest::addRow("status %d file", s) << s << "LR" << false << qint64(10) << qint64(5000) << true;
            QTest::addRow("status %d dirs", s) << s << "LR" << true << qint64(10) << qint64(5000) << false;
        }
        QTest::newRow("left only file") << 4 << "L" << false << qint64(0) << qint64(0) << true;
        QTest::newRow("left only dir") << 4 << "L" << true << qint64(0) << qint64(0) << true;
        QTest::newRow("right only dir") << 5 << "R" << true << qint64(0) << qint64(0) << true;
    }
    void differenceRows()
    {
        QFETCH(int, status);
        QFETCH(QString, sides);
        QFETCH(bool, dir);
        QFETCH(qint64, rightSize);
        QFETCH(qint64, rightTime);
        QFETCH(bool, difference);
        CompareResult node;
        // The number is cast straight to the enum, so the data rows depend on the numeric values
        // of DiffStatus.
        node.status = DiffStatus(status);
        if (sides.contains('L'))
            node.left = entry("x", dir, 10, 5000);
        if (sides.contains('R'))
            node.right = entry("x", dir, rightSize, rightTime);
        QCOMPARE(isDifferenceRow(node), difference);
    }

    // The diff column is an index into the list, not a place: forward from 3 the next place is 5,
    // index 1. For nextMatch the same number is the index of the current match.
    void wrapAround_data()
    {
        QTest::addColumn<int>("here");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<int>("diff");   // place in {2, 5, 9}
        QTest::addColumn<int>("match");  // of 3 matches, here taken as a match place
        // With no current row, forward starts at the first entry and backward at the last.
        QTest::newRow("no current, forward") << -1 << true << 0 << 0;
        QTest::newRow("no current, backward") << -1 << false << 2 << 2;
        // As a match index, 9 is past the end and must give 0; adding one and taking the remainder
        // would give 10 % 3 = 1.
        QTest::newRow("forward from the last") << 9 << true << 0 << 0;
        QTest::newRow("backward from the first") << 2 << false << 2 << 1;
        QTest::newRow("forward between") << 3 << true << 1 << 0;
        QTest::newRow("backward between") << 6 << false << 1 << 2;
        // The step goes strictly past the current place: from 5 to 9, index 2.
        QTest::newRow("forward from a difference") << 5 << true << 2 << 0;
        QTest::newRow("match forward from 1") << 1 << true << 0 << 2;
        QTest::newRow("match backward from 0") << 0 << false << 2 << 2;
    }
    void wrapAround()
    {
        QFETCH(int, here);
        QFETCH(bool, forward);
        QFETCH(int, diff);
        QFETCH(int, match);
        QCOMPARE(nextDifference({2, 5, 9}, here, forward), diff);
        QCOMPARE(nextMatch(here, 3, forward), match);
        QCOMPARE(nextDifference({}, here, forward), -1);
        QCOMPARE(nextMatch(here, 0, forward), -1);
    }

    // Folder b comes first in the tree, so the order is b/c.txt, ab.txt, lonly.md. Folder b is
    // different too, but is not counted beside its file.
    void navigateDifferences_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<QString>("text");
        QTest::newRow("no current, forward, into a collapsed folder") << "" << true << "差异导航：第 1 / 3 处 — b/c.txt";
        QTest::newRow("no current, backward") << "" << false << "差异导航：第 3 / 3 处 — lonly.md";
        QTest::newRow("forward from the last") << "lonly.md" << true << "差异导航：第 1 / 3 处 — b/c.txt";
        QTest::newRow("backward from the first") << "b/c.txt" << false << "差异导航：第 3 / 3 处 — lonly.md";
        QTest::newRow("forward from a same row") << "b/d.txt" << true << "差异导航：第 2 / 3 处 — ab.txt";
    }
    void navigateDifferences()
    {
        QFETCH(QString, from);
        QFETCH(bool, forward);
        QFETCH(QString, text);
        ThemeAndLanguage tl(TestTheme::Light, "zh_CN");
        ComparedTab tab;
        QVERIFY(tab.open());
        QTreeView* tree = treeOf(*tab.w);
        // A step to b/c.txt then has to open the folder again.
        tree->collapse(rowOf(tab.model(), "b"));
        tab.setCurrent(from);
        if (forward)
            tab.w->goNextDiff();
        else
            tab.w->goPrevDiff();
        QCOMPARE(statusText(*tab.w), text);
        // The path after the dash is also the key of the row where the step must land.
        const QString target = text.section(QStringLiteral(" — "), 1);
        QCOMPARE(keyOf(tree->currentIndex()), target);
        QCOMPARE(tree->selectionModel()->selectedRows().size(), 1);
        // Reads as: if the target lies in b, then b is open.
        QVERIFY(tree->isExpanded(rowOf(tab.model(), "b")) || !target.startsWith("b/"));
        // A row under a closed folder has an empty rectangle, so this proves that the row is laid
        // out.
        QVERIFY(!tree->visualRect(tree->currentIndex()).isEmpty());
    }

    // In the theme and language the run asks for: the row found and its status text.
    void differenceStepShown()
    {
        ComparedTab tab;
        QVERIFY(tab.open());
        treeOf(*tab.w)->collapse(rowOf(tab.model(), "b"));
        tab.setCurrent("b/d.txt");
        tab.w->goNextDiff();
        QCOMPARE(keyOf(treeOf(*tab.w)->currentIndex()), QStringLiteral("ab.txt"));
        // The language is not fixed here, so only the path at the end of the text can be compared.
        QVERIFY(statusText(*tab.w).endsWith(QStringLiteral(" — ab.txt")));
        QCoreApplication::processEvents();  // the status row takes the new text's width
        vexalo::test::saveScreenshot(tab.w.get(), "difference-step");
    }

    void noDifferences()
    {
        ThemeAndLanguage tl(TestTheme::Light, "zh_CN");
        ComparedTab tab;
        QVERIFY(tab.open());
        // The compared trees still have three differences, but navigation looks only at the rows
        // the filter leaves.
        showCombo(*tab.w)->setCurrentIndex(2);  // same rows only: no difference left to show
        tab.w->goNextDiff();
        QCOMPARE(statusText(*tab.w), QStringLiteral("差异导航：没有差异项"));
    }

    // Typing only counts matches. Return steps forward and Shift+Return back, going from the first
    // match round to the last.
    void searchAsYouTypeAndStep()
    {
        ThemeAndLanguage tl(TestTheme::Light, "zh_CN");
        ComparedTab tab;
        QVERIFY(tab.open());
        QTreeView* tree = treeOf(*tab.w);
        tab.setCurrent("b/d.txt");
        QLineEdit* edit = searchEdit(*tab.w);
        // Only ab.txt and ax.txt contain an a; the b typed next leaves ab.txt alone.
        QTest::keyClicks(edit, "a");
        QCOMPARE(statusText(*tab.w), QStringLiteral("搜索：2 个匹配"));
        QTest::keyClicks(edit, "b");
        QCOMPARE(statusText(*tab.w), QStringLiteral("搜索：1 个匹配"));
        QCOMPARE(keyOf(tree->currentIndex()), QStringLiteral("b/d.txt"));  // typing moves nothing
        // The capital letter finds the same two files, so case does not matter.
        edit->setText("A");
        QCOMPARE(statusText(*tab.w), QStringLiteral("搜索：2 个匹配"));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(statusText(*tab.w), QStringLiteral("搜索：第 1 / 2 个匹配"));
        QCOMPARE(keyOf(tree->currentIndex()), QStringLiteral("ab.txt"));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(keyOf(tree->currentIndex()), QStringLiteral("ax.txt"));
        QTest::keyClick(edit, Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(statusText(*tab.w), QStringLiteral("搜索：第 1 / 2 个匹配"));
        QCOMPARE(keyOf(tree->currentIndex()), QStringLiteral("ab.txt"));
        QTest::keyClick(edit, Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(keyOf(tree->currentIndex()), QStringLiteral("ax.txt"));  // wrapped
        edit->setText("zzz");
        QCOMPARE(statusText(*tab.w), QStringLiteral("搜索：无匹配项"));
        // Called by name, with true for forward. Page and test share a thread, so the call has run
        // before the next line reads the text.
        QMetaObject::invokeMethod(tab.w.get(), "navigateSearch", Q_ARG(bool, true));
        QCOMPARE(statusText(*tab.w), QStringLiteral("搜索：无匹配项"));
        // the absent side's placeholder takes part
        edit->setText("缺失");
        // Only lonly.md lacks a side, hence a single match.
        QCOMPARE(statusText(*tab.w), QStringLiteral("搜索：1 个匹配"));
        QMetaObject::invokeMethod(tab.w.get(), "navigateSearch", Q_ARG(bool, true));
        QCOMPARE(keyOf(tree->currentIndex()), QStringLiteral("lonly.md"));
    }

    void searchFromTheCurrentRow()
    {
        ThemeAndLanguage tl(TestTheme::Light, "zh_CN");
        ComparedTab tab;
        QVERIFY(tab.open("|b/ax.txt.bak=1", "|b/ax.txt.bak=1"));
        QLineEdit* edit = searchEdit(*tab.w);
        edit->setText("old text");
        // Without a current row there is no name to take over, so the old text stays and is
        // selected, ready to be typed over.
        tab.setCurrent(QString());
        QMetaObject::invokeMethod(tab.w.get(), "searchFromSelection");
        QTRY_VERIFY(edit->hasFocus());
        QCOMPARE(edit->selectedText(), QStringLiteral("old text"));
        QCOMPARE(edit->text(), QStringLiteral("old text"));

        tab.setCurrent("ax.txt");
        QMetaObject::invokeMethod(tab.w.get(), "searchFromSelection");
        QCOMPARE(edit->text(), QStringLiteral("ax.txt"));
        // b/ax.txt.bak comes first in the tree, ax.txt second
        QCOMPARE(statusText(*tab.w), QStringLiteral("搜索：第 2 / 2 个匹配"));
        // The match number follows from the current row, which stays where it was instead of
        // jumping to the first match.
        QCOMPARE(keyOf(treeOf(*tab.w)->currentIndex()), QStringLiteral("ax.txt"));
    }

    // After a listing: tool and build-output folders stay closed, the rest open.
    void autoExpandLeavesToolFoldersClosed()
    {
        QTemporaryDir dir;
        // objs has three .obj files among five and must stay closed, while pdbs has one .pdb among
        // four and must open. node_modules and __pycache__ hold just a script, so it is the name
        // that closes them.
        const QString tree = "node_modules/x.js=1|Debug/y.exe=1|__pycache__/m.py=1|objs/1.obj|objs/2.obj|objs/3.obj"
                             "|objs/a.cpp|objs/b.cpp|pdbs/1.pdb|pdbs/a.h|pdbs/b.h|pdbs/c.h|src/k.cpp|src/inner/z.c";
        QVERIFY(fixture::buildTree(dir.filePath("L"), tree));
        QVERIFY(fixture::buildTree(dir.filePath("R"), tree));
        FolderCompareWidget w(dir.filePath("L"), dir.filePath("R"));
        QVERIFY(vexalo::test::showAndWait(&w, QSize(900, 500)));
        QTRY_VERIFY(!w.isBusy());
        QTreeView* view = treeOf(w);
        for (const char* closed : {"node_modules", "Debug", "__pycache__", "objs"})
            QVERIFY2(!view->isExpanded(rowOf(view->model(), closed)), closed);
        for (const char* open : {"pdbs", "src"})
            QVERIFY2(view->isExpanded(rowOf(view->model(), open)), open);
        QVERIFY(!view->isExpanded(rowOf(view->model(), "src/inner")));  // a listing opens one level
        QVERIFY(FolderCompareWidget::isIgnoredDirName("CVS"));
        // Mixed case must be recognised too.
        QVERIFY(FolderCompareWidget::isIgnoredDirName(".Git"));
        QVERIFY(!FolderCompareWidget::isIgnoredDirName("src"));
    }

    void filterChangeKeepsExpansionLosesSelection()
    {
        ComparedTab tab;
        QVERIFY(tab.open("|e/f.txt=1", "|e/f.txt=2"));
        QTreeView* tree = treeOf(*tab.w);
        QVERIFY(tree->isExpanded(rowOf(tab.model(), "b")));
        tree->collapse(rowOf(tab.model(), "e"));
        // ab.txt is different and remains in the tree, so its selection is lost to the filter
        // change and not to the row going away.
        tree->selectionModel()->select(rowOf(tab.model(), "ab.txt"),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        showCombo(*tab.w)->setCurrentIndex(1);
        // Rows are looked up again by key, since indexes taken before the filter change may no
        // longer be valid.
        QVERIFY(tree->isExpanded(rowOf(tab.model(), "b")));
        QVERIFY(!tree->isExpanded(rowOf(tab.model(), "e")));
        QVERIFY(!rowOf(tab.model(), "ax.txt").isValid());
        QVERIFY(!tree->selectionModel()->hasSelection());
    }

    // A recomparison after a file command brings back expansion, selection, current row and scroll.
    void viewStateSurvivesARecomparison()
    {
        QString many;
        // Both %1 marks are filled: 7 gives |m/f07.txt=07. The two digits keep names in numeric
        // order.
        for (int i = 0; i < 80; ++i)
            many += QStringLiteral("|m/f%1.txt=%1").arg(i, 2, 10, QLatin1Char('0'));
        ComparedTab tab;
        QVERIFY(tab.open(many, many));
        QTreeView* tree = treeOf(*tab.w);
        tree->collapse(rowOf(tab.model(), "b"));
        QVERIFY(tree->isExpanded(rowOf(tab.model(), "m")));
        QItemSelectionModel* sel = tree->selectionModel();
        sel->clearSelection();
        // Two neighbours and a row further down, so more than one range has to come back.
        for (const char* key : {"m/f40.txt", "m/f41.txt", "m/f60.txt"})
            sel->select(rowOf(tab.model(), key), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // NoUpdate keeps the three rows selected. A change of current row can scroll the view, so
        // the bar is moved after it.
        sel->setCurrentIndex(rowOf(tab.model(), "m/f41.txt"), QItemSelectionModel::NoUpdate);
        QScrollBar* bar = tree->verticalScrollBar();
        // With b closed there are 85 rows, so a bar that counted rows could not pass 100; it has
        // to count pixels.
        QVERIFY(bar->maximum() > 100);
        bar->setValue(bar->maximum() / 2);
        const int scroll = bar->value();
        // Created after open(), so it counts the recomparison alone.
        QSignalSpy finished(tab.w.get(), &FolderCompareWidget::compareFinished);
        tab.w->recompareKeepingView();
        QTRY_COMPARE(finished.count(), 1);
        QTRY_COMPARE(bar->value(), scroll);
        QStringList keys;
        for (const QModelIndex& row : sel->selectedRows(7))
            keys << row.data().toString();
        // selectedRows promises no order.
        keys.sort();
        QCOMPARE(keys, QStringList({"m/f40.txt", "m/f41.txt", "m/f60.txt"}));
        QCOMPARE(keyOf(tree->currentIndex()), QStringLiteral("m/f41.txt"));
        QVERIFY(tree->isExpanded(rowOf(tab.model(), "m")));
        QVERIFY(!tree->isExpanded(rowOf(tab.model(), "b")));
    }
};

VX_GUI_TEST_MAIN(TestFolderNavigation)
#include "tst_foldernavigation.moc"
