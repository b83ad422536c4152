/*
 * Drives the folder comparison widget over small temporary trees and judges its copy, move,
 * delete, rename, clipboard and file manager commands by what is left on disk and what the user is
 * told. Most tests take the same path: build the roots, open the widget, select rows, run a
 * command, wait with settle(), then compare manifests, notices and prompt records. Where a copy or
 * removal must stall or fail, a factory override supplies test data sources; it has to be in place
 * before the widget is opened, because the widget's sources come from it. Answers to questions are
 * likewise scripted before the command that asks them.
 */
#include "ui/folder/copyjob.h"
#include "ui/folder/datasourcefactory.h"

#include "tests/core/comparefixture.h"
#include "tests/ui/folder/filecommandtab.h"
#include "tests/ui/folder/filecommandtestutil.h"
#include "tests/ui/support/scriptedprompts.h"
#include "tests/ui/support/urlrecorder.h"

#include <QClipboard>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

using namespace vexalo;
using filetest::manifest;
using filetest::TestSource;
using namespace filetab;
using vexalo::test::ScriptedPrompts;
using vexalo::test::TestTheme;
using vexalo::test::ThemeAndLanguage;

namespace {

// Puts test sources in force for the folder tabs made while it lives: the source of `heldRoot`
// (when given) is kept in `held` so that the test can make it fail or hold it.
class Sources {
public:
    // The installed maker captures this object, so it must not outlive it. Roots are compared
    // after cleanPath, which makes "L/" and "L" the same root but does not resolve links. Sources
    // of other roots are plain TestSource objects and are not kept in `held`; with the default
    // empty root none is kept.
    explicit Sources(const QString& heldRoot = QString())
    {
        m_previous = DataSourceFactory::install([this, heldRoot](const QString& root) -> std::shared_ptr<DataSource> {
            auto s = std::make_shared<TestSource>(root);
            if (!heldRoot.isEmpty() && QDir::cleanPath(root) == QDir::cleanPath(heldRoot)) {
                // The flags are copied once, when the source is made. A test that changes its mind
                // after the widget is open has to set the field on the source itself, through
                // last().
                s->holdCopies = holdCopies.load();
                s->throwOnCopy = throwOnCopy.load();
                s->shortCopy = shortCopy.load();
                s->throwOnRemove = throwOnRemove.load();
                held.append(s);
            }
            return s;
        });
    }
    ~Sources()
    {
        // Held copies are let go first: a job blocked in a copy would otherwise use up the whole
        // ten seconds of the wait below. The tests declare the widget after this object, so the
        // widget is already destroyed when this runs.
        for (const auto& s : held)
            s->release();
        fileJobPool()->waitForDone(10000);
        // Replaces the maker that points at this object before the object is gone, and gives later
        // tests the factory they would have had.
        DataSourceFactory::install(m_previous);
    }
    // The source the tab's shown tree reads (the last one made).
    TestSource& last() { return *held.last(); }
    // Tests that hold a copy call this before settle(), since the held job cannot end until its
    // source is released.
    void releaseAll()
    {
        for (const auto& s : held)
            s->release();
    }

    // Settings for sources still to be made. Setting one after open() does not reach the sources
    // already in `held`.
    std::atomic<bool> holdCopies{false};
    std::atomic<bool> throwOnCopy{false};
    std::atomic<bool> shortCopy{false};
    std::atomic<bool> throwOnRemove{false};
    // In order of creation. Shared ownership keeps a source readable for the test even when the
    // widget has moved on to a newer one. last() needs at least one entry, so it is valid only
    // after a source of the held root has been made.
    QVector<std::shared_ptr<TestSource>> held;

private:
    DataSourceFactory::Maker m_previous;
};

// The button text is looked up in the translation context of the prompts, so it follows the
// language in force at the time of the call. Call it after ThemeAndLanguage is set up, not before.
QString yes()
{
    return QCoreApplication::translate("vexalo::Prompts", "是");
}

QString no()
{
    return QCoreApplication::translate("vexalo::Prompts", "否");
}

} // namespace

// Qt Test runs the private slots as test functions; a slot named like another with "_data" added
// fills the table whose rows that other one is run with.
class TestFolderFileCommands : public QObject {
    Q_OBJECT

private slots:
    // Copies through the tab, checked with diff -rq; a move leaves the source's manifest on the
    // target. Each ends in one result line and a comparison that shows the new state.
    void copyAndMove_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("toRight");
        QTest::addColumn<bool>("move");
        QTest::addColumn<QStringList>("copied");  // source relative paths the job copies, in order
        QTest::addColumn<QString>("line");
        QTest::newRow("one file to the right") << QStringList{"lonly.txt"} << true << false << QStringList{"lonly.txt"}
                                               << "已复制到右侧：成功 1 项，失败 0 项";
        // Three rows are selected but the result counts one item, because "d" already covers the
        // two files inside it. The copied list shows the same from the source's side: two files,
        // neither of them twice, with the subfolder's file ahead of the file next to it.
        QTest::newRow("a folder and files inside it, copied once")
            << QStringList{"d", "d/x.txt", "d/e/y.txt"} << true << false << QStringList{"d/e/y.txt", "d/x.txt"}
            << "已复制到右侧：成功 1 项，失败 0 项";
        // No file is read, so the copied list is empty, yet creating the folder counts as one
        // success.
        QTest::newRow("an empty folder") << QStringList{"empty"} << true << false << QStringList{}
                                         << "已复制到右侧：成功 1 项，失败 0 项";
        // The expected order is that of the selection, not the alphabet: ronly.txt is copied ahead
        // of diff.txt.
        QTest::newRow("to the left") << QStringList{"ronly.txt", "diff.txt"} << false << false
                                     << QStringList{"ronly.txt", "diff.txt"} << "已复制到左侧：成功 2 项，失败 0 项";
        // The line counts selected items, not files: "d" and "lonly.txt" make 2, while three files
        // pass through the source. The target already holds an older d/x.txt, so this row also
        // checks that a move replaces it.
        QTest::newRow("move to the right") << QStringList{"d", "lonly.txt"} << true << true
                                           << QStringList{"d/e/y.txt", "d/x.txt", "lonly.txt"}
                                           << "已移动到右侧：成功 2 项，失败 0 项";
        QTest::newRow("move to the left") << QStringList{"ronly.txt"} << false << true << QStringList{"ronly.txt"}
                                          << "已移动到左侧：成功 1 项，失败 0 项";
    }
    void copyAndMove()
    {
        QFETCH(QStringList, rows);
        QFETCH(bool, toRight);
        QFETCH(bool, move);
        QFETCH(QString, line);
        ThemeAndLanguage tl(TestTheme::Light, "zh_CN");
        QTemporaryDir dir;
        const QString L = dir.filePath("L"), R = dir.filePath("R");
        QVERIFY(fixture::buildTree(L, "lonly.txt=l|d/x.txt=1|d/e/y.txt=2|empty/|diff.txt=left|same.txt=s"));
        QVERIFY(fixture::buildTree(R, "ronly.txt=r|diff.txt=right side|same.txt=s|d/x.txt=old"));
        const QString from = toRight ? L : R, to = toRight ? R : L;
        // Only the side that is read from is recorded, as the test looks at the paths copied out
        // of it.
        Sources sources(from);
        auto w = open(L, R);
        QVERIFY(w);
        QVERIFY(select(*w, rows));
        // Taken before the command, since after a move the source no longer holds what the target
        // is to be compared with.
        const auto before = manifest(from);
        // Bound now rather than after the job: the comparison that follows the job may make a new
        // source for the same root, and last() would then name one that copied nothing.
        TestSource& source = sources.last();
        Notices notices;
        QSignalSpy compared(w.get(), &FolderCompareWidget::compareFinished);
        if (move)
            toRight ? w->onLeftToRightMove() : w->onRightToLeftMove();
        else
            toRight ? w->onLeftToRightCopy() : w->onRightToLeftCopy();
        // The command returns while its job is still to be reported; the running timer is the sign
        // that a job was accepted.
        QVERIFY(copyTimerOf(*w)->isActive());
        QVERIFY(settle(*w));
        QCOMPARE(notices.texts, QStringList{line});
        // One finished job leads to exactly one new comparison, however many rows it handled.
        QCOMPARE(compared.count(), 1);
        QTEST(source.copied, "copied");
        for (const QString& row : rows) {
            if (move) {
                QVERIFY(!QFileInfo::exists(from + "/" + row));
                QMap<QString, QByteArray> want, got;
                // Cuts the moved part out of both manifests. The slash in the prefix matters: for
                // the row "d" it takes "d/x.txt" but leaves "diff.txt" alone. Comparing the whole
                // part, and not single files, also catches anything extra left under the target
                // folder.
                for (auto it = before.cbegin(); it != before.cend(); ++it) {
                    if (it.key() == row || it.key().startsWith(row + "/"))
                        want.insert(it.key(), it.value());
                }
                const auto after = manifest(to);
                for (auto it = after.cbegin(); it != after.cend(); ++it) {
                    if (it.key() == row || it.key().startsWith(row + "/"))
                        got.insert(it.key(), it.value());
                }
                QCOMPARE(got, want);
            } else {
                // Both sides still exist after a copy, so they can be compared directly. For a
                // folder this covers its whole content, including the d/x.txt that held "old" on
                // the right.
                QVERIFY2(filetest::sameByDiff(from + "/" + row, to + "/" + row), qPrintable(row));
            }
        }
        // the new state is shown: what was copied exists on the target side of the tree
        const CompareResult* node = modelOf(*w)->findNodeByPath(rows.first());
        QVERIFY(node);
        QVERIFY(toRight ? node->right.exists() : node->left.exists());
        // Once the job has been reported, the progress bar must be gone again.
        QVERIFY(!barOf(*w)->isVisible());
    }

    // A pair is written under the name the target already has, in whatever letter case.
    void targetNameInOtherCase()
    {
        ThemeAndLanguage tl(TestTheme::Light, "zh_CN");
        QTemporaryDir dir;
        const QString L = dir.filePath("L"), R = dir.filePath("R");
        QVERIFY(fixture::buildTree(L, "Readme.TXT=new"));
        QVERIFY(fixture::buildTree(R, "readme.txt=old"));
        auto w = open(L, R);
        QVERIFY(w);
        // The comparison pairs by exact name; a node that pairs the two names stands for a file
        // system that ignores case.
        CompareResult root;
        CompareResult pair;
        pair.left.relativePath = pair.left.fileName = "Readme.TXT";
        pair.right.relativePath = pair.right.fileName = "readme.txt";
        // Both files are three bytes long ("new" and "old"), so the sizes agree with the disk and
        // only the status marks the pair as different.
        pair.left.size = 3;
        pair.right.size = 3;
        pair.status = Different;
        root.children = {pair};
        // Replaces the result the widget computed itself, so the row has to be selected after
        // this, from the new tree.
        modelOf(*w)->setResult(root);
        QVERIFY(select(*w, {"Readme.TXT"}));
        w->onLeftToRightCopy();
        QVERIFY(settle(*w));
        // A single key is the point of the test. On a file system that tells letter case apart,
        // writing under the source's name would leave two files here.
        QCOMPARE(manifest(R).keys(), QStringList{"readme.txt"});
        QVERIFY(filetest::sameByDiff(L + "/Readme.TXT", R + "/readme.txt"));
    }

    // Rows that exist only on the target side: the notice, and no job.
    void nothingToCopy_data()
    {
        QTest::addColumn<bool>("move");
        QTest::addColumn<QString>("notice");
        QTest::newRow("copy") << false << "没有可复制的选中项";
        QTest::newRow("move") << true << "没有可移动的选中项";
    }
    void nothingToCopy()
    {
        QFETCH(bool, move);
        ThemeAndLanguage tl(TestTheme::Light, "zh_CN");
        QTemporaryDir dir;
        const QString L = dir.filePath("L"), R = dir.filePath("R");
        QVERIFY(fixture::buildTree(L, "l.txt=1"));
        QVERIFY(fixture::buildTree(R, "r.txt=1|rd/x=2"));
        auto w = open(L, R);
        QVERIFY(w);
        // A file and a folder, both absent on the left, while the commands below read from the
        // left. The selection is not empty, so the notice comes from having nothing on the source
        // side.
        QVERIFY(select(*w, {"r.txt", "rd"}));
        const auto l = manifest(L), r = manifest(R);
        QTEST(noticeOf([&] { move ? w->onLeftToRightMove() : w->onLeftToRightCopy(); }), "notice");
        // No running timer means no job was queued, so the manifests can be compared at once,
        // without settle().
        QVERIFY(!copyTimerOf(*w)->isActive());
        QCOMPARE(manifest(L), l);
        QCOMPARE(manifest(R), r);
    }

    // Two requests run one after the other in request order; while both are queued the status
    // says "复制" with no direction, and each one's line is shown when it ends.
    void twoRequestsInOrder()
    {
        ThemeAndLanguage tl(TestTheme::Light, "zh_CN");
        QTemporaryDir dir;
        const QString L = dir.filePath("L"), R = dir.filePath("R");
        QVERIFY(fixture::buildTree(L, "a.txt=1|b.txt=2"));
        QVERIFY(fixture::buildTree(R, "c.txt=3"));
        Sources sources(L);
        auto w = open(L, R);
        QVERIFY(w);
        // Set on the source directly, because open() has already made it and the flag in `sources`
        // would come too late.
        sources.last().holdCopies = true;
        QVERIFY(select(*w, {"a.txt", "b.txt"}));
        w->onLeftToRightCopy();
        // Waits until the first copy has really begun and is blocked. From here the first job
        // stands still and the state below is fixed, not a matter of timing.
        QVERIFY(sources.last().copying.tryAcquire(1, 10000));
        QVERIFY(select(*w, {"c.txt"}));
        w->onRightToLeftCopy();
        // The tick is triggered by hand so that the status is up to date now; the timer is then
        // started again to go on reporting the rest of the work.
        QVERIFY(vexalo::test::fireTimer(copyTimerOf(*w)));
        copyTimerOf(*w)->start();
        // Nothing is finished and the total is 2, for a.txt and b.txt of the running job. The
        // c.txt of the waiting job is not part of the total.
        QCOMPARE(statusOf(*w), QStringLiteral("正在复制：0 / 2"));
        QVERIFY(barOf(*w)->isVisible());
        QCOMPARE(barOf(*w)->maximum(), 2);
        QVERIFY(!QFileInfo::exists(L + "/c.txt"));  // the second job waits behind the first
        Notices notices;
        QSignalSpy compared(w.get(), &FolderCompareWidget::compareFinished);
        sources.releaseAll();
        QVERIFY(settle(*w));
        QVERIFY(QFileInfo::exists(L + "/c.txt") && QFileInfo::exists(R + "/b.txt"));
        // in request order, in one notice or in two
        QCOMPARE(notices.texts.join('\n'), QStringLiteral("已复制到右侧：成功 2 项，失败 0 项\n已复制到左侧：成功 1 项，失败 0 项"));
        // The two jobs may end in one tick or in separate ones, so the number of comparisons is
        // not fixed; at least one has to follow.
        QVERIFY(compared.count() >= 1);
    }

    // Two jobs that end before one tick: one tooltip with both lines in request order, and one
    // comparison.
    void twoJobsEndInOneTick()
    {
        ThemeAndLanguage tl(TestTheme::Light, "zh_CN");
        QTemporaryDir dir;
        const QString L = dir.filePath("L"), R = dir.filePath("R");
        QVERIFY(fixture::buildTree(L, "a.txt=1|m.txt=2"));
        QVERIFY(fixture::buildTree(R, "c.txt=3"));
        auto w = open(L, R);
        QVERIFY(w);
        QVERIFY(select(*w, {"m.txt"}));
        w->onLeftToRightMove();
        QVERIFY(select(*w, {"c.txt"}));
        w->onRightToLeftCopy();
        QTimer* timer = copyTimerOf(*w);
        // With the timer stopped, neither job's end is noticed when it happens. Both then finish
        // in the pool, and the single tick below finds two results waiting.
        timer->stop();
        QVERIFY(fileJobPool()->waitForDone(10000));
        // The spy and the notice recorder start after the work is done but before the tick, so
        // they catch what that tick brings about.
        QSignalSpy compared(w.get(), &FolderCompareWidget::compareFinished);
        Notices notices;
        // The long interval keeps the timer from ticking by itself, so the tick made by hand is
        // the one that reports.
        timer->start(100000);
        QVERIFY(vexalo::test::fireTimer(timer));
        QCOMPARE(notices.texts.size(), 1);
        QCOMPARE(notices.last(), QStringLiteral("已移动到右侧：成功 1 项，失败 0 项\n已复制到左侧：成功 1 项，失败 0 项"));
        // With no job left, the tick must have stopped the timer.
        QVERIFY(!timer->isActive());
        QVERIFY(settle(*w));
        QCOMPARE(compared.count(), 1);
    }

    // Copy, move and delete between roots that are one folder or nested: refused with the notice
    // before any question, both trees unchanged. Roots that only begin alike are served.
    void rootSafety_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("refusal");  // "same", "nested", "" (allowed)
        QTest::newRow("equal") << "L" << "L" << "same";
        // "alias" is a link to L made by the test. The two paths share no text at the end, so the
        // roots are recognised as one folder only when links are resolved.
        QTest::newRow("link alias") << "L" << "alias" << "same";
        QTest::newRow("dot dot") << "L" << "L/../L" << "same";
        QTest::newRow("trailing slash") << "L/" << "L" << "same";
        QTest::newRow("right inside left") << "L" << "L/sub" << "nested";
        QTest::newRow("left inside right") << "L/sub" << "L" << "nested";
        // "a/bc" begins with the text "a/b" but is its neighbour, not its child. A check by plain
        // prefix, without regard to the separator, would refuse it.
        QTest::newRow("a name that begins the same") << "a/b" << "a/bc" << "";
    }
    void rootSafety()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(QString, refusal);
        ThemeAndLanguage tl(TestTheme::Light, "zh_CN");
        QTemporaryDir dir;
        // All roots lie in one temporary tree, so a single manifest of the top shows whether any
        // command touched either side. The empty a/bc gives the allowed row a target without
        // x.txt.
        QVERIFY(fixture::buildTree(dir.path(), "L/x.txt=1|L/sub/x.txt=2|L/sub/y.txt=3|a/b/x.txt=4|a/bc/"));
        QVERIFY(QFile::link(dir.filePath("L"), dir.filePath("alias")));
        const QString top = dir.path();
        const auto all = manifest(top);
        auto w = open(top + "/" + left, top + "/" + right);
        QVERIFY(w);
        // In the refused rows x.txt exists under both roots, so each command has something to act
        // on and the notice cannot come from an empty selection.
        QVERIFY(select(*w, {"x.txt"}));
        ScriptedPrompts prompts;
        // Pairs a command with the verb that ends its notice. A refusal is the reason followed by
        // that verb, so "same" with a copy gives "左右目录相同，无法复制".
        const struct {
            void (FolderCompareWidget::*command)();
            const char* word;
        } commands[] = {{&FolderCompareWidget::onLeftToRightCopy, "复制"},
                        {&FolderCompareWidget::onRightToLeftMove, "移动"},
                        {&FolderCompareWidget::onDeleteLeft, "删除"},
                        {&FolderCompareWidget::onDeleteBoth, "删除"}};
        if (refusal.isEmpty()) {
            w->onLeftToRightCopy();
            QVERIFY(settle(*w));
            QVERIFY(filetest::sameByDiff(top + "/a/b/x.txt", top + "/a/bc/x.txt"));
            return;
        }
        for (const auto& c : commands) {
            const QString want = QString(refusal == "same" ? "左右目录相同，无法" : "左右目录相互包含，无法") + c.word;
            QCOMPARE(noticeOf([&] { (w.get()->*c.command)(); }), want);
            QVERIFY(!copyTimerOf(*w)->isActive());
        }
        // No answers were scripted and none may have been asked for: the refusal comes ahead of
        // the delete confirmation too.
        QVERIFY(prompts.records().isEmpty());
        QCOMPARE(manifest(top), all);
    }

    // A move whose copy throws, or whose target comes out short, keeps its source.
    void failingMoves_data()
    {
        QTest::addColumn<bool>("shortCopy");
        QTest::newRow("copy throws") << false;
        QTest::newRow("target short") << true;
    }
    void failingMoves()
    {
        QFETCH(bool, shortCopy);
        ThemeAndLanguage tl(TestTheme::Light, "zh_CN");
        QTemporaryDir dir;
        const QString L = dir.filePath("L"), R = dir.filePath("R");
        QVERIFY(fixture::buildTree(L, "a.txt=content|d/x=12"));
        QVERIFY(fixture::buildTree(R, "r=1"));
        // The flag has to be set between this line and open(), because a source takes over the
        // flags when it is made.
        Sources sources(L);
        (shortCopy ? sources.shortCopy : sources.throwOnCopy) = true;
        auto w = open(L, R);
        QVERIFY(w);
        const auto before = manifest(L);
        QVERIFY(select(*w, {"a.txt", "d"}));
        Notices notices;
        w->onLeftToRightMove();
        QVERIFY(settle(*w));
        // Two selected items, a file and a folder with one file, and both fail. The folder counts
        // once and must not be half removed, which the manifest below confirms.
        QCOMPARE(notices.texts, QStringList{"已移动到右侧：成功 0 项，失败 2 项"});
        QCOMPARE(manifest(L), before);
    }

    // A source gone before the job reaches it fails; the target keeps what it had.
    void vanishedSource()
    {
        ThemeAndLanguage tl(TestTheme::Light, "zh_CN");
        QTemporaryDir dir;
        const QString L = dir.filePath("L"), R = dir.filePath("R");
        QVERIFY(fixture::buildTree(L, "a.txt=new"));
        QVERIFY(fixture::buildTree(R, "a.txt=old"));
        auto w = open(L, R);
        QVERIFY(w);
        QVERIFY(select(*w, {"a.txt"}));
        // Removed after the listing, so the tree still shows the row and it can be selected; the
        // job is the first to find the file gone.
        QVERIFY(QFile::remove(L + "/a.txt"));
        Notices notices;
        w->onLeftToRightMove();
        QVERIFY(settle(*w));
        QCOMPARE(notices.texts, QStringList{"已移动到右侧：成功 0 项，失败 1 项"});
        // The old content must survive, so the target may not be emptied or replaced before the
        // source has been read.
        QFile f(R + "/a.txt");
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("old"));
    }

    // A link to a folder: moving it moves what it shows and removes the link; deleting it removes
    // the link. The folder it leads to stays whole both times.
    void folderLinkMovedAndDeleted()
    {
        ThemeAndLanguage tl(TestTheme::Light, "zh_CN");
        QTemporaryDir dir;
        const QString L = dir.filePath("L"), R = dir.filePath("R"), real = dir.filePath("real");
        QVERIFY(fixture::buildTree(real, "x=1|sub/y=2"));
        QVERIFY(fixture::buildTree(L, "keep=1"));
        // Two links to one folder, because the move uses up the first and the delete needs
        // another.
        QVERIFY(QFile::link(real, L + "/ln"));
        QVERIFY(QFile::link(real, L + "/ln2"));
        QVERIFY(QDir().mkpath(R));
        // The reference for both halves of the test: following a link while removing would show up
        // as lost entries here.
        const auto target = manifest(real);
        auto w = open(L, R);
        QVERIFY(w);
        QVERIFY(select(*w, {"ln"}));
        w->onLeftToRightMove();
        QVERIFY(settle(*w));
        // Asks about the link itself. QFileInfo::exists() follows links and would speak of the
        // folder behind it.
        QVERIFY(!QFileInfo(L + "/ln").isSymLink());
        QVERIFY(filetest::sameByDiff(real, R + "/ln"));
        QCOMPARE(manifest(real), target);

        ScriptedPrompts prompts;
        // The count is 1 although the folder behind the link holds more: the link is one item.
        prompts.answer("确认删除", "左侧选中的 1 项", yes());
        QVERIFY(select(*w, {"ln2"}));
        w->onDeleteLeft();
        // Checked ahead of settle(), since a delete has changed the disk by the time its slot
        // returns, unlike a copy or move.
        QVERIFY(!QFileInfo(L + "/ln2").isSymLink());
        QCOMPARE(manifest(real), target);
        QVERIFY(settle(*w));
    }

    // While a job of the tab runs, delete and rename are refused with a notice and change nothing.
    void deleteAndRenameDuringAJob()
    {
        ThemeAndLanguage tl(TestTheme::Light, "zh_CN");
        QTemporaryDir dir;
        const QString L = dir.filePath("L"), R = dir.filePath("R");
        QVERIFY(fixture::buildTree(L, "a.txt=1|b.txt=2"));
        QVERIFY(fixture::buildTree(R, "b.txt=3"));
        Sources sources(L);
        auto w = open(L, R);
        QVERIFY(w);
        sources.last().holdCopies = true;
        QVERIFY(select(*w, {"a.txt"}));
        w->onLeftToRightCopy();
        // The commands below must meet a job that is certainly running, so the test goes on only
        // after the copy has started and is held.
        QVERIFY(sources.last().copying.tryAcquire(1, 10000));
        // b.txt exists on both sides, so each delete and rename below would have a target if it
        // were let through.
        QVERIFY(select(*w, {"b.txt"}));
        // Taken while the copy is blocked. Whatever the job has done so far is included, so a
        // difference later on would come from the refused commands.
        const auto l = manifest(L), r = manifest(R);
        ScriptedPrompts prompts;
        QCOMPARE(noticeOf([&] { w->onDeleteLeft(); }), QStringLiteral("复制或移动尚未完成，暂不能删除"));
        QCOMPARE(noticeOf([&] { w->onDeleteBoth(); }), QStringLiteral("复制或移动尚未完成，暂不能删除"));
        QCOMPARE(noticeOf([&] { w->onRename(); }), QStringLiteral("复制或移动尚未完成，暂不能重命名"));
        QCOMPARE(noticeOf([&] { w->onRenameRight(); }), QStringLiteral("复制或移动尚未完成，暂不能重命名"));
        // The refusal is a tooltip; neither the confirmation nor the question for a name may
        // appear first.
        QVERIFY(prompts.records().isEmpty());
        QCOMPARE(manifest(L), l);
        QCOMPARE(manifest(R), r);
        vexalo::test::saveScreenshot(w.get(), "copying");
        sources.releaseAll();
        QVERIFY(settle(*w));
        QVERIFY(QFileInfo::exists(R + "/a.txt"));
    }

    // After the roots change, a delete reaches only the folders the tree shows.
    void deleteAfterRootChange()
    {
        ThemeAndLanguage tl(TestTheme::Light, "zh_CN");
        QTemporaryDir dir;
        const QString L1 = dir.filePath("L1"), R1 = dir.filePath("R1"), L2 = dir.filePath("L2"), R2 = dir.filePath("R2");
        // Each x.txt holds the path of its own root, so the four files differ and every pair of
        // roots has a row to show.
        for (const QString& root : {L1, R1, L2, R2})
            QVERIFY(fixture::buildTree(root, "x.txt=" + root));
        auto w = open(L1, R1);
        QVERIFY(w);
        QVERIFY(select(*w, {"x.txt"}));
        const auto edits = w->findChildren<QLineEdit*>();
        edits[0]->setText(L2);
        edits[1]->setText(R2);
        // Emits the signal that Enter in the field would give, after both fields are filled, so
        // the two roots change together.
        QMetaObject::invokeMethod(edits[0], "returnPressed");
        ScriptedPrompts prompts;
        // Tried straight away, without waiting for the new comparison: the row selected under the
        // old roots must not lead to a delete in either pair.
        QCOMPARE(noticeOf([&] { w->onDeleteLeft(); }), QStringLiteral("没有选中的文件或目录"));
        QVERIFY(settle(*w));
        QVERIFY(select(*w, {"x.txt"}));
        prompts.answer("确认删除", "左侧选中的 1 项", yes());
        w->onDeleteLeft();
        QVERIFY(!QFileInfo::exists(L2 + "/x.txt"));
        // The three other roots keep their file: the old pair because the tree no longer shows it,
        // R2 because only the left side was asked for.
        for (const QString& root : {L1, R1, R2})
            QVERIFY(QFileInfo::exists(root + "/x.txt"));
        QVERIFY(settle(*w));
    }

    // Expected losses are given per side and cover a folder's content by its name alone. A side
    // with an empty list must stay exactly as it was.
    void deletion_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("command");  // left, right, both
        QTest::addColumn<QString>("question");  // empty: the notice, no question
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("goneLeft");
        QTest::addColumn<QStringList>("goneRight");
        // The file lies inside the selected folder, so the question speaks of 1 item, and the
        // folder is removed once.
        QTest::newRow("a folder and a file inside it, removed once")
            << QStringList{"d", "d/x.txt"} << "left" << "确定要删除左侧选中的 1 项吗？此操作不可撤销。" << "yes"
            << QStringList{"d"} << QStringList{};
        QTest::newRow("rows on the other side only")
            << QStringList{"ronly.txt"} << "left" << "" << "" << QStringList{} << QStringList{};
        // The question counts rows, not paths: three rows are named, though five paths go, three
        // on the left and two on the right.
        QTest::newRow("both sides, one row on the left only")
            << QStringList{"lonly.txt", "both.txt", "d"} << "both" << "确定要删除左右两侧选中的 3 项吗？此操作不可撤销。"
            << "yes" << QStringList{"lonly.txt", "both.txt", "d"} << QStringList{"both.txt", "d"};
        QTest::newRow("answered no") << QStringList{"both.txt"} << "right"
                                     << "确定要删除右侧选中的 1 项吗？此操作不可撤销。" << "no" << QStringList{}
                                     << QStringList{};
        QTest::newRow("the right side") << QStringList{"ronly.txt", "both.txt"} << "right"
                                        << "确定要删除右侧选中的 2 项吗？此操作不可撤销。" << "yes" << QStringList{}
                                        << QStringList{"ronly.txt", "both.txt"};
    }
    void deletion()
    {
        QFETCH(QStringList, rows);
        QFETCH(QString, command);
        QFETCH(QString, question);
        QFETCH(QString, answer);
        QFETCH(QStringList, goneLeft);
        QFETCH(QStringList, goneRight);
        ThemeAndLanguage tl(TestTheme::Light, "zh_CN");
        QTemporaryDir dir;
        const QString L = dir.filePath("L"), R = dir.filePath("R");
        QVERIFY(fixture::buildTree(L, "lonly.txt=1|both.txt=2|d/x.txt=3|d/y.txt=4|keep.txt=5"));
        QVERIFY(fixture::buildTree(R, "ronly.txt=1|both.txt=2|d/x.txt=3|keep.txt=5"));
        auto w = open(L, R);
        QVERIFY(w);
        QVERIFY(select(*w, rows));
        // Not const: the expected losses are taken out of these below, and the result must equal
        // the disk.
        auto l = manifest(L), r = manifest(R);
        ScriptedPrompts prompts;
        if (!question.isEmpty())
            prompts.answer("确认删除", question, answer == "yes" ? yes() : no());
        const QString notice = noticeOf([&] {
            command == "left" ? w->onDeleteLeft() : command == "right" ? w->onDeleteRight() : w->onDeleteBoth();
        });
        if (question.isEmpty()) {
            QCOMPARE(notice, QStringLiteral("没有选中的文件或目录"));
            QVERIFY(prompts.records().isEmpty());
        } else {
            QCOMPARE(prompts.records().size(), 1);
            QCOMPARE(prompts.records().first().icon, PromptIcon::Warning);
        }
        // Removes each name and everything under it; "d" takes "d/x.txt" and "d/y.txt" along.
        // keys() returns a copy of the list, so removing from the map inside the loop is allowed.
        const auto drop = [](QMap<QString, QByteArray>& m, const QStringList& gone) {
            for (const QString& g : gone) {
                for (const QString& k : m.keys())
                    if (k == g || k.startsWith(g + "/"))
                        m.remove(k);
            }
        };
        drop(l, goneLeft);
        drop(r, goneRight);
        QCOMPARE(manifest(L), l);
        QCOMPARE(manifest(R), r);
        QVERIFY(settle(*w));
    }

    // What a delete could not remove is reported.
    void deleteReportsWhatItLeft()
    {
        ThemeAndLanguage tl(TestTheme::Light, "zh_CN");
        QTemporaryDir dir;
        const QString L = dir.filePath("L"), R = dir.filePath("R");
        QVERIFY(fixture::buildTree(L, "a.txt=1|d/x=2"));
        QVERIFY(fixture::buildTree(R, "b.txt=1"));
        Sources sources(L);
        sources.throwOnRemove = true;
        auto w = open(L, R);
        QVERIFY(w);
        QVERIFY(select(*w, {"a.txt", "d"}));
        ScriptedPrompts prompts;
        // Two boxes are expected in turn: the confirmation, then a report that counts the 2 items
        // whose removal failed.
        prompts.answer("确认删除", "2 项", yes());
        prompts.answer("删除", "2 项删除失败", vexalo::test::okButtonText());
        w->onDeleteLeft();
        QVERIFY(QFileInfo::exists(L + "/a.txt") && QFileInfo::exists(L + "/d/x"));
        QVERIFY(settle(*w));
    }

    // A row with no typed text is one where the name is never asked for, and a row with no box
    // must end without a message. The name typed with blanks around it expects them to be trimmed,
    // both for a real rename and for one that comes out unchanged.
    void rename_data()
    {
        QTest::addColumn<QString>("row");   // empty: two rows selected
        QTest::addColumn<QString>("how");   // F2, left, right
        QTest::addColumn<QString>("side");  // answer to the side question, when asked
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("box");  // the box shown, "title|text"; empty: none
        QTest::addColumn<QString>("renamed");  // "root/old>new" on disk; empty: nothing changes
        QTest::newRow("F2 on a left-only file") << "lonly.txt" << "F2" << "" << "new.txt" << "" << "L/lonly.txt>new.txt";
        QTest::newRow("F2 on a pair, right chosen") << "sub/both.txt" << "F2" << "右侧" << " other.txt " << ""
                                                    << "R/sub/both.txt>other.txt";
        QTest::newRow("F2 on a pair, cancelled") << "both.txt" << "F2" << "cancel" << "" << "" << "";
        QTest::newRow("a folder") << "sub" << "left" << "" << "sub2" << "" << "L/sub>sub2";
        QTest::newRow("unchanged after trimming") << "both.txt" << "left" << "" << "  both.txt  " << "" << "";
        QTest::newRow("separator") << "both.txt" << "left" << "" << "a/b" << "重命名|名称中不能包含路径分隔符。" << "";
        QTest::newRow("target exists") << "both.txt" << "right" << "" << "ronly.txt"
                                       << "重命名|目标名称已存在：\nronly.txt" << "";
        QTest::newRow("missing on that side") << "ronly.txt" << "left" << "" << "" << "重命名|选中项在左侧不存在。" << "";
        QTest::newRow("two rows") << "" << "F2" << "" << "" << "重命名|请选择一个文件或目录。" << "";
    }
    // Scripts exactly the prompts the row expects, triggers the rename by key or slot, and
    // compares the whole temporary tree with the old manifest after the one expected change.
    void rename()
    {
        QFETCH(QString, row);
        QFETCH(QString, how);
        QFETCH(QString, side);
        QFETCH(QString, typed);
        QFETCH(QString, box);
        QFETCH(QString, renamed);
        ThemeAndLanguage tl(TestTheme::Light, "zh_CN");
        QTemporaryDir dir;
        const QString L = dir.filePath("L"), R = dir.filePath("R");
        QVERIFY(fixture::buildTree(L, "lonly.txt=1|both.txt=2|sub/both.txt=3"));
        QVERIFY(fixture::buildTree(R, "ronly.txt=1|both.txt=2|sub/both.txt=4"));
        auto w = open(L, R);
        QVERIFY(w);
        // For the empty row name two existing rows are selected, which a rename must turn down.
        QVERIFY(select(*w, row.isEmpty() ? QStringList{"both.txt", "lonly.txt"} : QStringList{row}));
        auto all = manifest(dir.path());
        ScriptedPrompts prompts;
        if (side == "cancel")
            prompts.cancel("重命名", "要重命名哪一侧？");
        else if (!side.isEmpty())
            prompts.answer("重命名", "要重命名哪一侧？", side);
        if (!typed.isEmpty()) {
            // The title names the side. It is the right one when the right command is used or the
            // side question was answered with right; a left-only file under F2 goes to the left
            // without being asked.
            const QString title = (how == "right" || side == "右侧") ? "重命名（右侧）" : "重命名（左侧）";
            prompts.answerText(title, "新名称：", typed);
        }
        if (!box.isEmpty())
            prompts.answer(box.section('|', 0, 0), box.section('|', 1), vexalo::test::okButtonText());
        if (how == "F2") {
            // F2 is sent as a real key press, with the focus on the tree, so the key binding is
            // tested along with the command.
            treeOf(*w)->setFocus();
            QTest::keyClick(treeOf(*w), Qt::Key_F2);
        } else {
            how == "left" ? w->onRenameLeft() : w->onRenameRight();
        }
        if (!renamed.isEmpty()) {
            // "R/sub/both.txt>other.txt" splits into the old path and the new name; the new path
            // keeps everything up to the last slash, which gives "R/sub/other.txt".
            const QString old = renamed.section('>', 0, 0);
            const QString now = old.left(old.lastIndexOf('/') + 1) + renamed.section('>', 1);
            QMap<QString, QByteArray> want;
            // A renamed folder changes the keys of all it contains: for "L/sub>sub2" the key
            // "L/sub/both.txt" becomes "L/sub2/both.txt". The contents are carried over, so they
            // are checked as well.
            for (auto it = all.cbegin(); it != all.cend(); ++it) {
                QString key = it.key();
                if (key == old || key.startsWith(old + "/"))
                    key = now + key.mid(old.size());
                want.insert(key, it.value());
            }
            all = want;
        }
        QCOMPARE(manifest(dir.path()), all);
        QVERIFY(settle(*w));
    }

    // F2 renames in the tab that has the focus only.
    void f2ActsInItsOwnTab()
    {
        ThemeAndLanguage tl(TestTheme::Light, "zh_CN");
        QTemporaryDir dir;
        const QString L = dir.filePath("L"), R = dir.filePath("R");
        QVERIFY(fixture::buildTree(L, "a.txt=1"));
        QVERIFY(fixture::buildTree(R, "b.txt=1"));
        // The window is on the stack and the layout makes both tabs its children, so they are
        // deleted with it.
        QWidget window;
        auto* layout = new QHBoxLayout(&window);
        auto* first = new FolderCompareWidget(L, R);
        auto* second = new FolderCompareWidget(L, R);
        layout->addWidget(first);
        layout->addWidget(second);
        QVERIFY(vexalo::test::showAndWait(&window, QSize(1600, 400)));
        QTRY_VERIFY(idle(*first) && idle(*second));
        // Only the first tab has a selection. That is how the test tells the tabs apart: the same
        // key gives a message in one and a rename in the other.
        QVERIFY(select(*first, {"a.txt"}));
        const auto all = manifest(dir.path());
        ScriptedPrompts prompts;
        // With the focus in the second tab the answer must be that nothing is selected. One prompt
        // in all means the first tab did not react to the key.
        prompts.answer("重命名", "请选择一个文件或目录。", vexalo::test::okButtonText());
        treeOf(*second)->setFocus();
        // The key goes to whichever widget has the focus, not to a tree named by the test.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        QCOMPARE(prompts.records().size(), 1);
        prompts.answerText("重命名（左侧）", "新名称：", "renamed.txt");
        treeOf(*first)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        QVERIFY(QFileInfo::exists(L + "/renamed.txt"));
        QVERIFY(!QFileInfo::exists(L + "/a.txt"));
        QVERIFY(QTest::qWaitFor([&] { return idle(*first) && idle(*second); }, 10000));
    }

    // The clipboard entries of the context menu.
    void clipboard_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("text");  // "%L" and "%R" stand for the roots
        QTest::addColumn<QString>("status");
        // A row on both sides gives its left path, so x.txt and d appear under L, and ronly.txt,
        // which has no left side, appears under R.
        QTest::newRow("copy path") << "复制路径" << "%L/a/x.txt\n%R/ronly.txt\n%L/d" << "已复制 3 个路径到剪贴板";
        QTest::newRow("file names left") << "复制到剪贴板/文件名（左侧）" << "x.txt\nd" << "";
        QTest::newRow("file names right") << "复制到剪贴板/文件名（右侧）" << "x.txt\nronly.txt\nd" << "";
        QTest::newRow("relative paths") << "复制到剪贴板/相对路径" << "a/x.txt\nronly.txt\nd" << "";
        // A row that does not exist on the chosen side is left out and leaves no empty line:
        // ronly.txt is absent here and from the left file names.
        QTest::newRow("full paths left") << "复制到剪贴板/完整路径（左侧）" << "%L/a/x.txt\n%L/d" << "";
        QTest::newRow("full paths right") << "复制到剪贴板/完整路径（右侧）" << "%R/a/x.txt\n%R/ronly.txt\n%R/d" << "";
    }
    void clipboard()
    {
        QFETCH(QString, entry);
        QFETCH(QString, text);
        QFETCH(QString, status);
        ThemeAndLanguage tl(TestTheme::Light, "zh_CN");
        QTemporaryDir dir;
        const QString L = dir.filePath("L"), R = dir.filePath("R");
        QVERIFY(fixture::buildTree(L, "a/x.txt=1|d/"));
        QVERIFY(fixture::buildTree(R, "a/x.txt=2|ronly.txt|d/"));
        auto w = open(L, R);
        QVERIFY(w);
        QVERIFY(select(*w, {"a/x.txt", "ronly.txt", "d"}));
        // A known text, so that an entry that copies nothing cannot pass on what an earlier row
        // left behind.
        QGuiApplication::clipboard()->setText("before");
        QVERIFY(pickMenuEntry(*w, entry));
        QCOMPARE(QGuiApplication::clipboard()->text(), QString(text).replace("%L", L).replace("%R", R));
        if (!status.isEmpty())
            QCOMPARE(statusOf(*w), status);
    }

    // The file manager, caught at the desktop: one location opens without a question, more only
    // after one; a path gone since the listing opens its folder.
    void fileManager_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("answer");  // to the question; empty: none asked
        QTest::addColumn<QStringList>("folders");  // relative to the temporary folder
        // x.txt exists on both sides, yet just the left folder is opened.
        QTest::newRow("one row") << QStringList{"a/x.txt"} << "" << QStringList{"L/a"};
        QTest::newRow("right only") << QStringList{"ronly.txt"} << "" << QStringList{"R"};
        QTest::newRow("two rows, yes") << QStringList{"a/x.txt", "ronly.txt"} << "yes" << QStringList{"L/a", "R"};
        QTest::newRow("two rows, no") << QStringList{"a/x.txt", "ronly.txt"} << "no" << QStringList{};
        QTest::newRow("gone since") << QStringList{"gone/g.txt"} << "" << QStringList{"L/gone"};
    }
    void fileManager()
    {
        QFETCH(QStringList, rows);
        QFETCH(QString, answer);
        QFETCH(QStringList, folders);
        ThemeAndLanguage tl(TestTheme::Light, "zh_CN");
        QTemporaryDir dir;
        const QString L = dir.filePath("L"), R = dir.filePath("R");
        QVERIFY(fixture::buildTree(L, "a/x.txt=1|gone/g.txt=1"));
        QVERIFY(fixture::buildTree(R, "a/x.txt=2|ronly.txt"));
        auto w = open(L, R);
        QVERIFY(w);
        QVERIFY(select(*w, rows));
        // Done in every row after the listing, but it matters only to the last one, whose selected
        // file is then gone while its folder remains.
        QVERIFY(QFile::remove(L + "/gone/g.txt"));
        vexalo::test::UrlRecorder urls;
        ScriptedPrompts prompts;
        if (!answer.isEmpty())
            prompts.answer("打开所在目录", "将打开 2 个位置，是否继续？", answer == "yes" ? yes() : no());
        QVERIFY(pickMenuEntry(*w, "打开所在目录（定位到资源管理器）"));
        QStringList want;
        for (const QString& f : folders)
            want << dir.filePath(f);
        // Waits until the expected folders have been asked for, then a little longer and compares
        // again, so that a late extra opening is caught. For the row answered "no" the second
        // comparison is the one that counts.
        QTRY_COMPARE(urls.paths(), want);
        QTest::qWait(50);
        QCOMPARE(urls.paths(), want);
    }

    // With nothing selected, the entries that act on the selection give their notice.
    void emptySelectionNotices_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("notice");  // a tooltip, or "box:title|text"
        QTest::newRow("open containing folder") << "打开所在目录（定位到资源管理器）" << "没有选中的文件或目录";
        QTest::newRow("rename left") << "重命名（左侧）…" << "box:重命名|请选择一个文件或目录。";
        QTest::newRow("rename right") << "重命名（右侧）…" << "box:重命名|请选择一个文件或目录。";
        QTest::newRow("copy path") << "复制路径" << "没有选中的文件或目录";
        QTest::newRow("copy to right") << "复制到右侧" << "没有可复制的选中项";
        QTest::newRow("copy to left") << "复制到左侧" << "没有可复制的选中项";
        QTest::newRow("move to right") << "移动到右侧" << "没有可移动的选中项";
        QTest::newRow("move to left") << "移动到左侧" << "没有可移动的选中项";
        QTest::newRow("delete left") << "删除左侧" << "没有选中的文件或目录";
        QTest::newRow("delete right") << "删除右侧" << "没有选中的文件或目录";
        QTest::newRow("delete both") << "删除左右两侧" << "没有选中的文件或目录";
        QTest::newRow("file names") << "复制到剪贴板/文件名（左侧）" << "";
        QTest::newRow("relative paths") << "复制到剪贴板/相对路径" << "";
        QTest::newRow("full paths") << "复制到剪贴板/完整路径（右侧）" << "";
    }
    // Besides the message, each entry must leave the clipboard, the disk and the job timer as they
    // were.
    void emptySelectionNotices()
    {
        QFETCH(QString, entry);
        QFETCH(QString, notice);
        ThemeAndLanguage tl(TestTheme::Light, "zh_CN");
        QTemporaryDir dir;
        const QString L = dir.filePath("L"), R = dir.filePath("R");
        QVERIFY(fixture::buildTree(L, "a.txt=1"));
        QVERIFY(fixture::buildTree(R, "a.txt=2"));
        auto w = open(L, R);
        QVERIFY(w);
        treeOf(*w)->clearSelection();
        const auto all = manifest(dir.path());
        QGuiApplication::clipboard()->setText("before");
        ScriptedPrompts prompts;
        // Cuts "box:重命名|请选择一个文件或目录。" into the title after the four characters of the prefix and
        // the text after the bar.
        if (notice.startsWith("box:"))
            prompts.answer(notice.mid(4).section('|', 0, 0), notice.section('|', 1), vexalo::test::okButtonText());
        bool picked = false;
        // `picked` is kept apart from the notice, since for the silent entries a menu entry that
        // was not found would otherwise look like the expected silence.
        const QString shown = noticeOf([&] { picked = pickMenuEntry(*w, entry); });
        QVERIFY(picked);
        // Boxes are answered by the script and give no tooltip, so they and the silent clipboard
        // entries both expect the value for "no notice".
        QCOMPARE(shown, notice.isEmpty() || notice.startsWith("box:") ? QString(kNoNotice) : notice);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        QVERIFY(!copyTimerOf(*w)->isActive());
        QCOMPARE(manifest(dir.path()), all);
    }

    // The four copy and delete buttons follow the selection.
    void buttonsFollowSelection()
    {
        ThemeAndLanguage tl(TestTheme::Light, "zh_CN");
        QTemporaryDir dir;
        const QString L = dir.filePath("L"), R = dir.filePath("R");
        QVERIFY(fixture::buildTree(L, "a.txt=1"));
        QVERIFY(fixture::buildTree(R, "a.txt=2"));
        auto w = open(L, R);
        QVERIFY(w);
        QList<QPushButton*> buttons;
        for (QPushButton* b : w->findChildren<QPushButton*>()) {
            // The buttons are found by their Chinese text, so this relies on the language set at
            // the top. The count below guards against a filter that matches too few or too many.
            if (b->text().contains("复制到") || b->text().contains("删除"))
                buttons << b;
        }
        QCOMPARE(buttons.size(), 4);
        treeOf(*w)->clearSelection();
        for (QPushButton* b : buttons)
            QVERIFY(!b->isEnabled());
        // The file exists on both sides, so either direction of copy and either delete has
        // something to act on.
        QVERIFY(select(*w, {"a.txt"}));
        for (QPushButton* b : buttons)
            QVERIFY(b->isEnabled());
    }

    // A copy job under way and the context menu, for the eye (light and dark, Chinese and English).
    void lookOfAJob()
    {
        QTemporaryDir dir;
        const QString L = dir.filePath("L"), R = dir.filePath("R");
        // The two selected rows hold four files: three under docs and notes.md. That is the total
        // the bar shows below; same.txt is not selected.
        QVERIFY(fixture::buildTree(L, "docs/a.txt=1|docs/b.txt=2|docs/c/d.txt=3|notes.md=4|same.txt=s"));
        QVERIFY(fixture::buildTree(R, "notes.md=old|same.txt=s|r.txt=r"));
        Sources sources(L);
        auto w = open(L, R);
        QVERIFY(w);
        QVERIFY(select(*w, {"docs", "notes.md"}));
        pickMenuEntry(*w, "__none__", "contextmenu");  // only shown
        sources.last().holdCopies = true;
        w->onLeftToRightCopy();
        QVERIFY(sources.last().copying.tryAcquire(1, 10000));
        // Lets exactly one copy through. Once the second has begun and is held, one file of four
        // is done, which makes the bar's value of 1 certain.
        sources.last().go.release(1);
        QVERIFY(sources.last().copying.tryAcquire(1, 10000));
        QVERIFY(vexalo::test::fireTimer(copyTimerOf(*w)));
        copyTimerOf(*w)->start();
        QVERIFY(barOf(*w)->isVisible());
        QCOMPARE(barOf(*w)->maximum(), 4);
        QCOMPARE(barOf(*w)->value(), 1);
        QTest::qWait(30);  // the status row laid out for its new text
        vexalo::test::saveScreenshot(w.get(), "copying");
        sources.releaseAll();
        QVERIFY(settle(*w));
        vexalo::test::saveScreenshot(w.get(), "copied");
    }
};

// Supplies the program's entry point for this test class. The class is declared in a source file
// with Q_OBJECT, so its generated moc code is included after it.
VX_GUI_TEST_MAIN(TestFolderFileCommands)
#include "tst_folderfilecommands.moc"
