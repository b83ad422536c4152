/*
 * Drives the model behind the folder tree directly, without a tab or files on disk. Small builders
 * make comparison trees by hand, setResult() loads them, and filters, status updates and subtree
 * replacements then change them. The outcome is read back through the model's indexes, roles and
 * signals, with rows() turning the visible tree into one string that is easy to compare. Node
 * pointers from findNodeByPath() feed applyStatusUpdates(), while replaceSubtree() takes a path.
 * The last test repeats all this on random trees and checks the rows against a separate recursive
 * filter kept at the end of the class.
 */
#include "ui/folder/foldercomparemodel.h"
#include "ui/folder/folderitemdelegate.h"
#include "ui/theme/theme.h"

#include "tests/ui/support/guitest.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QPersistentModelIndex>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

using namespace vexalo;
using vexalo::test::TestTheme;
using vexalo::test::ThemeAndLanguage;

namespace {

// Gives an entry with the name cut from the path: "d/x.txt" gives "x.txt". Without a slash
// lastIndexOf() returns -1, the cut starts at 0 and the whole path is the name.
FileEntry entry(const QString& path, bool dir = false, qint64 size = 0, qint64 time = 0)
{
    FileEntry e;
    e.relativePath = path;
    e.fileName = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    e.isDir = dir;
    e.size = size;
    e.lastModified = time;
    return e;
}

// Both sides share path and size, so only the status and the two times tell pairs apart. The
// status is taken as given and is not checked against the sides.
CompareResult pair(const QString& path, DiffStatus s, bool dir = false, qint64 lt = 0, qint64 rt = 0)
{
    CompareResult r;
    r.left = entry(path, dir, 10, lt);
    r.right = entry(path, dir, 10, rt);
    r.status = s;
    return r;
}

// The right side stays default-constructed, which is what marks it as absent.
CompareResult leftOnly(const QString& path, bool dir = false)
{
    CompareResult r;
    r.left = entry(path, dir, 5, 1);
    r.status = LeftOnly;
    return r;
}

// The size of 1536 bytes is what the role test later expects to read as 1.5 KB.
CompareResult rightOnly(const QString& path, bool dir = false)
{
    CompareResult r;
    r.right = entry(path, dir, 1536, 1);
    r.status = RightOnly;
    return r;
}

// The root never appears as a row; its children are the top-level rows.
CompareResult rootOf(QVector<CompareResult> children)
{
    CompareResult root;
    root.status = Same;
    root.children = std::move(children);
    return root;
}

// The folder status is set freely and need not fit the children. The roll-up tests use this to
// start from a status that the model has to correct.
CompareResult dirWith(const QString& path, DiffStatus s, QVector<CompareResult> children)
{
    CompareResult d = pair(path, s, true);
    d.children = std::move(children);
    return d;
}

// Rows as the model shows them: "key(children)" in order, through index/rowCount only.
QString rows(const QAbstractItemModel& m, const QModelIndex& parent = QModelIndex())
{
    QStringList out;
    for (int r = 0; r < m.rowCount(parent); ++r) {
        const QModelIndex i = m.index(r, 0, parent);
        // Reads the path from column 7, which is filled for one-sided rows too, where the name
        // column of the absent side holds only a placeholder.
        QString s = m.index(r, 7, parent).data().toString();
        // A folder whose children are all hidden prints like a file, without brackets.
        if (m.rowCount(i) > 0)
            s += QLatin1Char('(') + rows(m, i) + QLatin1Char(')');
        out << s;
    }
    return out.join(QLatin1Char(' '));
}

} // namespace

class TestFolderCompareModel : public QObject {
    Q_OBJECT
private slots:
    void sizeText_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        // The rows sit on the edges of the format: plain bytes up to 1023, one decimal below 10
        // units, none from 10 on.
        QTest::newRow("zero") << qint64(0) << "0 B";
        QTest::newRow("1023") << qint64(1023) << "1023 B";
        QTest::newRow("1024") << qint64(1024) << "1.0 KB";
        QTest::newRow("1536") << qint64(1536) << "1.5 KB";
        QTest::newRow("10240") << qint64(10240) << "10 KB";
        // One byte short of 1 MB: the unit is picked before rounding, so 1023.999 KB rounds up to
        // 1024 KB and does not become 1.0 MB.
        QTest::newRow("1048575") << qint64(1048575) << "1024 KB";
        // TB is the largest unit, so larger values just keep growing in it.
        QTest::newRow("2048 TB") << qint64(2048) * 1024 * 1024 * 1024 * 1024 << "2048 TB";
    }
    void sizeText()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(FolderCompareModel::formatSizeText(bytes), text);
    }

    void timeAndSymbols()
    {
        // Zero and negative times count as no time and give an empty text.
        QCOMPARE(FolderCompareModel::formatTime(0), QString());
        QCOMPARE(FolderCompareModel::formatTime(-5), QString());
        // The value is in milliseconds since 1970 and the expected text is that moment in UTC.
        QCOMPARE(FolderCompareModel::formatTime(1600000000000), QStringLiteral("2020-09-13 12:26:40"));
        // The position in the list is the numeric value of the status, so renumbering the enum
        // would shift every expectation. 6, 8 and 9 have no symbol.
        const QStringList symbols = {"=", "=", "≈", "≠", "◀", "▶", "", "✖", "", ""};
        for (int s = 0; s <= 9; ++s)
            QCOMPARE(FolderCompareModel::statusSymbol(DiffStatus(s)), symbols[s]);
    }

    void rolesOfARightOnlyRowAndADirectory_data()
    {
        // Themes travel as int and are cast back in the test. Both are run because the expected
        // colours are looked up from the active theme.
        QTest::addColumn<int>("theme");
        QTest::newRow("light") << int(TestTheme::Light);
        QTest::newRow("dark") << int(TestTheme::Dark);
    }
    void rolesOfARightOnlyRowAndADirectory()
    {
        QFETCH(int, theme);
        ThemeAndLanguage tl(TestTheme(theme), QStringLiteral("zh_CN"));
        FolderCompareModel m;
        // Row 0 is a folder with one file, row 1 exists on the right only. Columns 0 to 2 describe
        // the left side, 3 the status, 4 to 6 the right side and 7 the path.
        m.setResult(rootOf({dirWith("d", Different, {pair("d/x.txt", Same, false, 0, 0)}), rightOnly("r.bin")}));
        const QModelIndex dir = m.index(0, 0);
        QCOMPARE(m.index(0, 1).data().toString(), QString());            // a directory has no size
        QCOMPARE(m.index(0, 2).data().toString(), QString());            // time 0: empty
        QCOMPARE(m.index(0, 0, dir).sibling(0, 2).data().toString(), QString());
        const int r = 1;
        // The absent side shows a placeholder for its name and leaves size and time empty.
        QCOMPARE(m.index(r, 0).data().toString(), QStringLiteral("（缺失）"));
        QCOMPARE(m.index(r, 1).data().toString(), QString());
        QCOMPARE(m.index(r, 2).data().toString(), QString());
        QCOMPARE(m.index(r, 3).data().toString(), QStringLiteral("▶"));
        QCOMPARE(m.index(r, 4).data().toString(), QStringLiteral("r.bin"));
        QCOMPARE(m.index(r, 5).data().toString(), QStringLiteral("1.5 KB"));
        QCOMPARE(m.index(r, 7).data().toString(), QStringLiteral("r.bin"));
        // The columns of the absent side get their own muted role colour, while the status column
        // and the present side take the colour of the status.
        for (int c = 0; c <= 2; ++c)
            QCOMPARE(m.index(r, c).data(Qt::ForegroundRole).value<QColor>(), absentSideTextColor());
        for (int c = 3; c <= 6; ++c)
            QCOMPARE(m.index(r, c).data(Qt::ForegroundRole).value<QColor>(), statusRightOnlyColor());
        QCOMPARE(m.index(0, 0).data(Qt::ForegroundRole).value<QColor>(), statusDifferentColor());
        // The tooltip names only the side that exists, so there is no line for the left.
        QCOMPARE(m.index(r, 0).data(Qt::ToolTipRole).toString(), QStringLiteral("状态: 仅右侧\n右侧: r.bin"));
        QCOMPARE(m.index(0, 3).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
        // Only the status column sets a font; column 2 returns no value and so keeps the view's
        // own.
        QVERIFY(m.index(0, 3).data(Qt::FontRole).value<QFont>().bold());
        QVERIFY(!m.index(0, 2).data(Qt::FontRole).isValid());
        // An icon belongs to a name column whose side exists: the absent left name has none, the
        // right name has one, and the size column never answers the role.
        QVERIFY(m.index(r, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
        QVERIFY(!m.index(r, 4).data(Qt::DecorationRole).value<QIcon>().isNull());
        QVERIFY(!m.index(r, 5).data(Qt::DecorationRole).isValid());
        QCOMPARE(m.headerData(3, Qt::Horizontal).toString(), QStringLiteral("状态"));
        // The path column has no header text, and vertical headers and other header roles return
        // no value either.
        QVERIFY(!m.headerData(7, Qt::Horizontal).isValid());
        QVERIFY(!m.headerData(0, Qt::Vertical).isValid());
        QVERIFY(!m.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
    }

    void foregroundByStatus()
    {
        // Indexed by the numeric status. An invalid colour stands for "no value returned", as for
        // 6 and 8, while 9 shares the colour of 0.
        const QVector<QColor> colours = {statusSameColor(),      statusSameContentColor(), statusSimilarColor(),
                                         statusDifferentColor(), statusLeftOnlyColor(),    statusRightOnlyColor(),
                                         QColor(),               statusErrorColor(),       QColor(),
                                         statusSameColor()};
        QVector<CompareResult> children;
        for (int s = 0; s <= 9; ++s)
            children << pair(QStringLiteral("f%1").arg(s), DiffStatus(s));
        FolderCompareModel m;
        m.setResult(rootOf(children));
        for (int s = 0; s <= 9; ++s) {
            // Column 4 is enough here, since pair() fills both sides and no absent-side colour can
            // interfere.
            const QVariant v = m.index(s, 4).data(Qt::ForegroundRole);
            // Validity is compared first, so a status that should have no colour fails if the
            // model returns one.
            QCOMPARE(v.isValid(), colours[s].isValid());
            if (v.isValid())
                QCOMPARE(v.value<QColor>(), colours[s]);
        }
    }

    void filterModes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<qint64>("leftTime");
        QTest::addColumn<qint64>("rightTime");
        QTest::addColumn<bool>("shown");
        // The limit is strict: 3000 - 2000 is exactly 1000 ms and stays hidden, while one
        // millisecond more is shown.
        QTest::newRow("6 by 1000 ms") << 6 << qint64(3000) << qint64(2000) << false;
        QTest::newRow("6 by 1001 ms") << 6 << qint64(3001) << qint64(2000) << true;
        QTest::newRow("7 by 1001 ms") << 7 << qint64(2000) << qint64(3001) << true;
        // Mode 7 wants the right side newer, so the same gap in the other direction does not
        // count.
        QTest::newRow("7 left newer") << 7 << qint64(3001) << qint64(2000) << false;
        // Mode 8 wants a difference as well as a newer left side; the file is Same, so the 1001 ms
        // gap alone is not enough.
        QTest::newRow("8 same status") << 8 << qint64(3001) << qint64(2000) << false;
    }
    void filterModes()
    {
        QFETCH(int, mode);
        QFETCH(qint64, leftTime);
        QFETCH(qint64, rightTime);
        QFETCH(bool, shown);
        FolderCompareModel m;
        // The file lies two folders deep and the folders are Same themselves, so they can appear
        // only because of it: either the whole chain is visible or nothing is.
        m.setResult(rootOf({dirWith("d", Same, {dirWith("d/e", Same, {pair("d/e/f", Same, false, leftTime, rightTime)})})}));
        m.setFilterMode(mode);
        QCOMPARE(rows(m), shown ? QStringLiteral("d(d/e(d/e/f))") : QString());
    }

    void differentKeepsAncestorsOfADeepMatch()
    {
        FolderCompareModel m;
        // Only d/e/x differs. Its folders are marked Same, so they stay visible for its sake
        // alone, while d/a and b go.
        m.setResult(rootOf({dirWith("d", Same, {pair("d/a", Same), dirWith("d/e", Same, {pair("d/e/x", Different)})}),
                            pair("b", Same)}));
        m.setFilterMode(1);
        QCOMPARE(rows(m), QStringLiteral("d(d/e(d/e/x))"));
        QCOMPARE(m.rowCount(m.index(0, 0)), 1);
        // indexForPath() knows only rows the filter lets through, whereas findNodeByPath() still
        // finds the hidden node.
        QVERIFY(!m.indexForPath("d/a").isValid());
        // The index comes back in the status column, not in column 0.
        QCOMPARE(m.indexForPath("d/e/x").column(), 3);
        QVERIFY(m.findNodeByPath("d/a"));
        m.setFilterMode(2);
        // d/e is Same and passes on its own, but its only child differs and is hidden, so it
        // prints without brackets.
        QCOMPARE(rows(m), QStringLiteral("d(d/a d/e) b"));
    }

    void searchHighlight()
    {
        FolderCompareModel m;
        m.setResult(rootOf({pair("readme.txt", Same), pair("ReadMe.md", Same), pair("other", Same)}));
        // Upper case on purpose: the needle must match both spellings of the name without regard
        // to case.
        m.setSearchNeedle(QStringLiteral("READ"));
        m.setCurrentMatch(QStringLiteral("ReadMe.md"));
        // An ordinary match and the current one get different backgrounds. Only the name columns
        // are painted, so the size in column 1 stays plain even on a matching row.
        QCOMPARE(m.index(0, 0).data(Qt::BackgroundRole).value<QColor>(), highlightBackgroundColor());
        QCOMPARE(m.index(1, 4).data(Qt::BackgroundRole).value<QColor>(), currentHighlightBackgroundColor());
        QVERIFY(!m.index(2, 0).data(Qt::BackgroundRole).isValid());
        QVERIFY(!m.index(0, 1).data(Qt::BackgroundRole).isValid());
        // Clearing the needle also forgets the current match; otherwise an old path could be
        // highlighted by the next search.
        m.setSearchNeedle(QString());
        QVERIFY(!m.index(0, 0).data(Qt::BackgroundRole).isValid());
        QCOMPARE(m.currentMatch(), QString());
    }

    void setExpandedOnce()
    {
        FolderCompareModel m;
        m.setResult(rootOf({dirWith("d", Same, {pair("d/a", Same)})}));
        QSignalSpy spy(&m, &QAbstractItemModel::dataChanged);
        m.setExpanded(m.index(0, 0), true);
        // Setting the state it already has must emit nothing, which keeps the count at 1.
        m.setExpanded(m.index(0, 0), true);
        QCOMPARE(spy.count(), 1);
        // Just the icon role is announced, so views need not refresh the text of the row.
        QCOMPARE(spy.at(0).at(2).value<QVector<int>>(), QVector<int>{Qt::DecorationRole});
        // An invalid index is ignored without a signal; the second signal comes from the collapse
        // below.
        m.setExpanded(QModelIndex(), true);
        m.setExpanded(m.index(0, 0), false);
        QCOMPARE(spy.count(), 2);
    }

    void wholeTreeRollUp()
    {
        FolderCompareModel m;
        // Each folder covers one rule: e has a child about to fail, "empty" has none, l exists on
        // the left only and s contains a filtered file.
        m.setResult(rootOf({dirWith("e", Same, {pair("e/x", Same)}), dirWith("empty", Different, {}),
                            [] { CompareResult d = leftOnly("l", true); d.children = {leftOnly("l/a")}; return d; }(),
                            dirWith("s", Same, {pair("s/a", Same), pair("s/b", Filtered)})}));
        // Only two files are updated, yet the folder "empty" is expected to change too, since the
        // roll-up goes over the whole tree.
        m.applyStatusUpdates({{m.findNodeByPath("e/x"), Error}, {m.findNodeByPath("l/a"), Same}});
        // A failed child makes its folder Different here, not Error.
        QCOMPARE(m.findNodeByPath("e")->status, Different);
        // A folder without children counts as Same, whatever status it had before.
        QCOMPARE(m.findNodeByPath("empty")->status, Same);
        // A one-sided folder keeps its status even when its child becomes Same.
        QCOMPARE(m.findNodeByPath("l")->status, LeftOnly);
        // The filtered child is left out of the reckoning, so s/a decides alone: first Same, then
        // SameContent after the next update.
        QCOMPARE(m.findNodeByPath("s")->status, Same);
        m.applyStatusUpdates({{m.findNodeByPath("s/a"), SameContent}});
        QCOMPARE(m.findNodeByPath("s")->status, SameContent);
    }

    void ancestorRollUp()
    {
        FolderCompareModel m;
        // Replacing a subtree recomputes the folders above it. In p the new p/q is Same, but p/b
        // is an error and p takes it over, unlike the whole-tree roll-up, where the folder becomes
        // Different.
        m.setResult(rootOf({dirWith("p", Different, {dirWith("p/q", Same, {pair("p/q/a", Same)}), pair("p/b", Error)}),
                            dirWith("w", Different, {dirWith("w/q", Same, {}), pair("w/n", NotCompared)}),
                            dirWith("top", Different, {})}));
        CompareResult fresh = pair("p/q", Same, true);
        fresh.children = {pair("p/q/a", Same)};
        m.replaceSubtree(QStringLiteral("p/q"), fresh);
        QCOMPARE(m.findNodeByPath("p")->status, Error);
        m.replaceSubtree(QStringLiteral("w/q"), pair("w/q", Same, true));
        QCOMPARE(m.findNodeByPath("w")->status, Different);  // a not-compared child keeps it
        // A top-level node has no folder above it, so it simply ends up with the status of its
        // replacement.
        m.replaceSubtree(QStringLiteral("top"), pair("top", Same, true));
        QCOMPARE(m.findNodeByPath("top")->status, Same);
    }

    void replaceSubtreeBranches()
    {
        FolderCompareModel m;
        // Watches the signals and indexes of the model from now on and reports any inconsistency
        // as a test failure.
        QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        m.setResult(rootOf({dirWith("d", Different, {dirWith("d/a", Different, {pair("d/a/x", Different)}), pair("d/b", Same)}),
                            dirWith("e", Same, {})}));
        // The spies are never cleared, so the counts below add up over all three replacements.
        QSignalSpy reset(&m, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(&m, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&m, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(&m, &QAbstractItemModel::dataChanged);
        // Persistent indexes show which rows the model really keeps: d/a should survive an update
        // in place, while the row below it is taken out and put back as a new one.
        const QPersistentModelIndex kept = m.index(0, 0, m.index(0, 0));  // d/a
        const QPersistentModelIndex grandchild = m.index(0, 0, kept);    // d/a/x, replaced

        // Same keys: updated in place, the rows below each child removed and inserted again.
        m.replaceSubtree("d", dirWith("d", Same, {dirWith("d/a", Same, {pair("d/a/x", Same), pair("d/a/y", Same)}),
                                                  pair("d/b", Same)}));
        QCOMPARE(reset.count(), 0);
        // One removal and one insertion, both below d/a; d/b has no children before or after and
        // so causes neither.
        QCOMPARE(removed.count(), 1);
        QCOMPARE(inserted.count(), 1);
        QVERIFY(changed.count() >= 2);
        QVERIFY(kept.isValid());
        QCOMPARE(kept.data().toString(), QStringLiteral("a"));
        QVERIFY(!grandchild.isValid());
        QCOMPARE(rows(m), QStringLiteral("d(d/a(d/a/x d/a/y) d/b) e"));
        QCOMPARE(m.findNodeByPath("d/a/y")->status, Same);

        // A childless node: rows inserted.
        const QModelIndex e = m.replaceSubtree("e", dirWith("e", Same, {pair("e/n", Same)}));
        // The returned index points at the replaced node, here the second top-level row.
        QCOMPARE(e, m.index(1, 0));
        QCOMPARE(inserted.count(), 2);
        QCOMPARE(reset.count(), 0);

        // A child added: reset, invalid index.
        QVERIFY(!m.replaceSubtree("d", dirWith("d", Same, {pair("d/b", Same), pair("d/c", Same)})).isValid());
        // The set of child keys changed from d/a, d/b to d/b, d/c, so the rows cannot be updated
        // in place; the caller has to look up its indexes again.
        QCOMPARE(reset.count(), 1);
        QVERIFY(!kept.isValid());
        // A path that is not in the tree also gives an invalid index.
        QVERIFY(!m.replaceSubtree("nothing", CompareResult()).isValid());
    }

    void aCopyOfTheResultNeverChanges()
    {
        FolderCompareModel m;
        m.setResult(rootOf({dirWith("d", NotCompared, {pair("d/a", NotCompared)})}));
        // Copies share their vectors until one side writes. An update that wrote through the
        // shared data would change this copy too.
        const CompareResult copy = m.result();
        const QPersistentModelIndex held = m.index(0, 0, m.index(0, 0));
        // Changes one file; its folder d follows by roll-up from NotCompared to Different, in the
        // model's own tree only.
        m.applyStatusUpdates({{m.findNodeByPath("d/a"), Different}});
        QCOMPARE(copy.children[0].children[0].status, NotCompared);
        QCOMPARE(copy.children[0].status, NotCompared);
        QCOMPARE(m.result().children[0].children[0].status, Different);
        QCOMPARE(m.result().children[0].status, Different);
        QVERIFY(held.isValid());
        // Separating from the copy may move nodes in memory, so the index held from before must
        // lead to the same node as a fresh lookup.
        QCOMPARE(m.nodeFromIndex(held), m.findNodeByPath("d/a"));
    }

    void statusUpdatesUnderAFilterReset()
    {
        FolderCompareModel m;
        QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        m.setResult(rootOf({dirWith("d", NotCompared, {pair("d/a", NotCompared), pair("d/b", NotCompared)})}));
        // Mode 1 also shows files that have not been compared, so both rows are there at the
        // start.
        m.setFilterMode(1);
        QCOMPARE(rows(m), QStringLiteral("d(d/a d/b)"));
        QSignalSpy reset(&m, &QAbstractItemModel::modelReset);
        m.applyStatusUpdates({{m.findNodeByPath("d/a"), Same}});
        // The update takes a row away from the filtered view, and this is announced by a single
        // reset.
        QCOMPARE(reset.count(), 1);
        QCOMPARE(rows(m), QStringLiteral("d(d/b)"));
        m.applyStatusUpdates({{m.findNodeByPath("d/b"), Same}});
        QCOMPARE(rows(m), QString());
        // An empty set of updates must not reset the view, so the count stays at 2.
        m.applyStatusUpdates({});
        QCOMPARE(reset.count(), 2);
    }

    void statistics()
    {
        FolderCompareModel m;
        m.setResult(rootOf({dirWith("d", Different, {pair("d/a", Same), leftOnly("d/l")})}));
        const FolderStatistics s = m.statistics();
        // The total is not the sum of the other counters: it is 2 here, against 1 + 1 + 1.
        QCOMPARE(s.pairs, 2);
        QCOMPARE(s.same, 1);
        QCOMPARE(s.different, 1);
        QCOMPARE(s.leftOnly, 1);
        QCOMPARE(s.rightOnly + s.errors + s.notCompared, 0);
    }

    void delegateRecoloursSelectedRows_data()
    {
        QTest::addColumn<int>("theme");
        QTest::addColumn<QColor>("colour");
        // The text colour of a selected row depends on the theme, not on the status: the row below
        // is Different, yet its status colour must not show.
        QTest::newRow("light") << int(TestTheme::Light) << QColor(13, 43, 69);
        QTest::newRow("dark") << int(TestTheme::Dark) << QColor(255, 255, 255);
    }
    void delegateRecoloursSelectedRows()
    {
        QFETCH(int, theme);
        QFETCH(QColor, colour);
        ThemeAndLanguage tl(TestTheme(theme), QStringLiteral("zh_CN"));
        // initStyleOption() is protected in the delegate; the using declaration makes it callable
        // from the test.
        struct Probe : FolderItemDelegate {
            using FolderItemDelegate::initStyleOption;
        } delegate;
        FolderCompareModel m;
        m.setResult(rootOf({pair("a", Different)}));
        QStyleOptionViewItem option;
        // The recolouring is tied to this flag, which a view would set for a selected row.
        option.state = QStyle::State_Selected;
        delegate.initStyleOption(&option, m.index(0, 0));
        // Checks two palette roles in two colour groups, so the text is covered in the window with
        // focus and in one without it.
        QCOMPARE(option.palette.color(QPalette::Active, QPalette::HighlightedText), colour);
        QCOMPARE(option.palette.color(QPalette::Inactive, QPalette::Text), colour);
    }

    // Random trees, updates and grafts in every mode: rows equal a recursive oracle.
    void randomTrees()
    {
        // The seeds are fixed and the failure message gives seed and mode, so a failing case can
        // be found again.
        for (quint32 seed = 1; seed <= 12; ++seed) {
            QRandomGenerator rng(seed);
            // Runs on through every tree and graft of a seed, so no two generated paths collide.
            int counter = 0;
            // A std::function, because the lambda has to call itself for the folders.
            std::function<QVector<CompareResult>(const QString&, int)> make = [&](const QString& prefix, int depth) {
                QVector<CompareResult> out;
                // bounded() excludes its limit: 0 to 5 nodes at the top, 0 to 3 below. Empty trees
                // and empty folders therefore occur.
                const int n = int(rng.bounded(depth == 0 ? 6 : 4));
                for (int i = 0; i < n; ++i) {
                    const QString path = prefix + QStringLiteral("n%1").arg(counter++);
                    // About one node in three is a folder; at depth 3 none are, which ends the
                    // recursion.
                    const bool dir = depth < 3 && rng.bounded(3) == 0;
                    // Times run from 0 to 3999, so the gaps fall on both sides of the 1000 ms
                    // limit of the time filters.
                    CompareResult c = pair(path, DiffStatus(rng.bounded(10)), dir, qint64(rng.bounded(4000)),
                                           qint64(rng.bounded(4000)));
                    // One in five loses its right side while keeping its random status, so status
                    // and sides need not agree.
                    if (rng.bounded(5) == 0)
                        c.right = FileEntry();
                    if (dir)
                        c.children = make(path + QLatin1Char('/'), depth + 1);
                    out << c;
                }
                return out;
            };
            FolderCompareModel m;
            QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
            for (const int mode : {0, 1, 2, 6, 7, 8, 9}) {
                // The filter is switched off before the new tree is loaded and the mode under test
                // is set afterwards.
                m.setFilterMode(0);
                m.setResult(rootOf(make(QString(), 0)));
                // This copy, and its text taken right away, show at the end of the mode whether
                // any change reached it.
                const CompareResult kept = m.result();
                const QString keptText = render(kept);
                m.setFilterMode(mode);
                for (int step = 0; step < 6; ++step) {
                    // Checked at the start of each step, so the first pass covers the tree as
                    // loaded and later ones the tree after a change.
                    QVERIFY2(rows(m) == oracle(m.result(), mode), qPrintable(QStringLiteral("seed %1 mode %2").arg(seed).arg(mode)));
                    checkParents(m, QModelIndex());
                    QVector<QPersistentModelIndex> held;
                    // Holds on to all visible rows, so that the loop at the end of the step can
                    // see what became of them.
                    collect(m, QModelIndex(), held);
                    const QVector<CompareResult*> all = allNodes(m);
                    if (all.isEmpty())
                        break;
                    if (rng.bounded(2) == 0) {
                        // Keyed by node: a node drawn twice keeps only its last status, so between
                        // one and three nodes change.
                        QMap<CompareResult*, DiffStatus> updates;
                        for (int u = 0; u < 3; ++u)
                            updates.insert(all[int(rng.bounded(all.size()))], DiffStatus(rng.bounded(10)));
                        m.applyStatusUpdates(updates);
                    } else {
                        CompareResult* target = all[int(rng.bounded(all.size()))];
                        // Copied out as a string before the replacement, since the node behind
                        // target may not outlive it.
                        const QString key = target->left.exists() ? target->left.relativePath : target->right.relativePath;
                        CompareResult fresh = *target;
                        fresh.status = DiffStatus(rng.bounded(10));
                        // Half of the grafts reuse the keys of the present children with new
                        // statuses, the other half bring newly made children; together they reach
                        // the update in place as well as the other branches.
                        if (rng.bounded(2) == 0) {
                            for (const CompareResult* child : m.childNodes(target)) {
                                CompareResult c = *child;
                                c.status = DiffStatus(rng.bounded(10));
                                fresh.children << c;
                            }
                        } else {
                            // Starting at depth 2 keeps the new part to two levels. A file may be
                            // picked as well and then gets children.
                            fresh.children = make(key + QLatin1Char('/'), 2);
                        }
                        m.replaceSubtree(key, fresh);
                    }
                    for (const QPersistentModelIndex& p : held) {
                        // A reset or a removal may drop an index; one that survives must still
                        // lead to a node.
                        if (p.isValid())
                            QVERIFY(m.nodeFromIndex(p) != nullptr && m.parent(p) == p.parent());
                    }
                }
                QCOMPARE(render(kept), keptText);
            }
        }
    }

private:
    // Writes statuses, paths and order of the tree into one string, so any change to a copy shows
    // as a different text. Both paths are written, which also reveals a side that was lost.
    static QString render(const CompareResult& r)
    {
        QString s = QString::number(r.status);
        for (const CompareResult& c : r.children)
            s += QLatin1Char('[') + c.left.relativePath + c.right.relativePath + render(c) + QLatin1Char(']');
        return s;
    }
    static bool passes(const CompareResult& n, int mode)
    {
        // Statuses 0 to 2 count as the same. 8 belongs to neither group, so the rest, including
        // files not compared yet, counts as different.
        const bool same = n.status == 0 || n.status == 1 || n.status == 2;
        const bool diff = !same && n.status != 8;
        // The time filters apply to files present on both sides; folders and one-sided entries
        // never pass by themselves.
        const bool files = n.left.exists() && n.right.exists() && !n.left.isDir && !n.right.isDir;
        // Positive when the left side is newer; the modes for a newer right side test -d.
        const qint64 d = n.left.lastModified - n.right.lastModified;
        switch (mode) {
        case 1: return diff;
        case 2: return same;
        case 6: return files && d > 1000;
        case 7: return files && -d > 1000;
        case 8: return diff && files && d > 1000;
        case 9: return diff && files && -d > 1000;
        default: return true;
        }
    }
    // A node is visible if it passes or if anything below it does. This is worked out afresh for
    // each node, slow but simple enough to serve as the reference.
    static bool visible(const CompareResult& n, int mode)
    {
        if (mode == 0 || passes(n, mode))
            return true;
        for (const CompareResult& c : n.children)
            if (visible(c, mode))
                return true;
        return false;
    }
    // Prints in the same form as rows(), but straight from the result tree, so a mismatch points
    // to how the model maps its rows.
    static QString oracle(const CompareResult& node, int mode)
    {
        QStringList out;
        for (const CompareResult& c : node.children) {
            if (!visible(c, mode))
                continue;
            QString s = c.left.exists() ? c.left.relativePath : c.right.relativePath;
            const QString below = oracle(c, mode);
            if (!below.isEmpty())
                s += QLatin1Char('(') + below + QLatin1Char(')');
            out << s;
        }
        return out.join(QLatin1Char(' '));
    }
    static void checkParents(const FolderCompareModel& m, const QModelIndex& parent)
    {
        for (int r = 0; r < m.rowCount(parent); ++r) {
            // Every column of a row must give the same parent, since children hang below column 0
            // only.
            for (int c = 0; c <= 7; ++c)
                QCOMPARE(m.parent(m.index(r, c, parent)), parent);
            checkParents(m, m.index(r, 0, parent));
        }
    }
    // Collects the rows the filter shows, each parent before its children, one index in column 0
    // per row.
    static void collect(const FolderCompareModel& m, const QModelIndex& parent, QVector<QPersistentModelIndex>& out)
    {
        for (int r = 0; r < m.rowCount(parent); ++r) {
            out << QPersistentModelIndex(m.index(r, 0, parent));
            collect(m, m.index(r, 0, parent), out);
        }
    }
    // The pointers hold only until the tree changes, so the list is built again at each step.
    static QVector<CompareResult*> allNodes(const FolderCompareModel& m)
    {
        QVector<CompareResult*> out;
        std::function<void(const CompareResult*)> walk = [&](const CompareResult* n) {
            for (CompareResult* c : m.childNodes(n)) {
                out << c;
                walk(c);
            }
        };
        for (CompareResult* top : m.topLevelNodes()) {
            out << top;
            walk(top);
        }
        return out;
    }
};

VX_GUI_TEST_MAIN(TestFolderCompareModel)
#include "tst_foldercomparemodel.moc"
