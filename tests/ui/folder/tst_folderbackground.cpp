/*
 * Checks that a folder tab, once it has shown a plain listing, compares the listed entries on
 * worker threads and grafts the results into its tree. Most tests write two small trees to a
 * temporary folder, set the right path, wait for the listing to end and then follow the job until
 * compareFinished. Results travel from the workers through a locked queue to the tab, which takes
 * them on timer ticks; one test calls that step by hand and two drive the queue without any tab.
 * Tests that need a run frozen halfway install their own source maker, which is process-wide, so
 * the thread pool must be idle before the old maker goes back.
 */
#include "core/foldercompare/foldercompareengine.h"
#include "ui/folder/backgroundcomparejob.h"
#include "ui/folder/datasourcefactory.h"
#include "ui/folder/foldercomparewidget.h"

#include "tests/core/comparefixture.h"
#include "tests/ui/folder/foldertestutil.h"
#include "tests/ui/support/guitest.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QSemaphore>
#include <QMutexLocker>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <QTreeView>
#include <QtConcurrent>

using namespace vexalo;
using namespace foldertest;
using vexalo::test::TestTheme;
using vexalo::test::ThemeAndLanguage;

namespace {

// Flattens the tree into a map sorted by key, so two results compare equal whatever the order of
// their children. The root itself gets no entry.
QMap<QString, int> statusesOf(const CompareResult& root)
{
    QMap<QString, int> out;
    statuses(root, out);
    return out;
}

// Looks only at the direct children of parent and matches the text of column 0. Returns an invalid
// index when no row matches, so callers test isValid() where the row may be absent.
QModelIndex rowNamed(QAbstractItemModel* m, const QModelIndex& parent, const QString& name)
{
    for (int i = 0; i < m->rowCount(parent); ++i) {
        if (m->data(m->index(i, 0, parent)).toString() == name)
            return m->index(i, 0, parent);
    }
    return QModelIndex();
}

// The two combo boxes are told apart only by their order among the tab's children: a combo box
// that came before them would shift both helpers.
QComboBox* criteriaCombo(FolderCompareWidget& w) { return w.findChildren<QComboBox*>().at(0); }
QComboBox* showCombo(FolderCompareWidget& w) { return w.findChildren<QComboBox*>().at(1); }

QTimer* drainTimer(FolderCompareWidget& w)
{
    return w.findChild<QTimer*>(QStringLiteral("backgroundTimer"));
}

// A tab without the timer counts as inactive, so this also serves the tests where no job is ever
// started.
bool timerActive(FolderCompareWidget& w)
{
    QTimer* t = drainTimer(w);
    return t && t->isActive();
}

// Left and right trees with every kind of pair three levels deep: equal, changed with the same
// size and time (only content criteria see it), different sizes, newer times, one-sided files
// and folders.
void buildPair(const QString& L, const QString& R)
{
    // Entries are separated by "|"; common goes to both sides and so supplies the equal pairs.
    const QString common = "same.txt=a|d1/same=x|d1/d2/d3/deep=q|d1/d2/eq=1|empty/";
    // hidden.txt and d1/d2/d3/ch have the same length on both sides and differ in their last
    // character only, while sz.txt differs in length (2 against 3) and t.txt in its time (0
    // against 5000).
    QVERIFY(fixture::buildTree(L, common + "|hidden.txt=abc|sz.txt=12|t.txt=t@0|d1/d2/d3/ch=aaa"
                                           "|lonly/a=1|lonly/b/c=2|d1/lo.txt=1"));
    QVERIFY(fixture::buildTree(R, common + "|hidden.txt=abd|sz.txt=123|t.txt=t@5000|d1/d2/d3/ch=aab"
                                           "|ronly/x/y=3|d1/d2/ro.txt=4"));
}

// Sources that hold the first listing of the n-th source made (1-based) and keep every one made.
struct HoldingFactory {
    // The maker captures this, so the object must stay in place for as long as the maker is
    // installed.
    explicit HoldingFactory(int holdAt)
    {
        // install() hands back the maker it replaces, which the destructor puts back.
        m_old = DataSourceFactory::install([this, holdAt](const QString& root) -> std::shared_ptr<DataSource> {
            auto s = std::make_shared<fixture::ProbeSource>(root);
            made.append(s);
            // The source is appended before the test, so the size is its 1-based number: holdAt 3
            // holds the third source made.
            if (made.size() == holdAt)
                held = std::make_unique<fixture::HeldListing>(s);
            return s;
        });
    }
    ~HoldingFactory()
    {
        // The hold goes first: waitForDone() has no time limit here, and a worker still parked in
        // a listing would block it for good.
        held.reset();
        QThreadPool::globalInstance()->waitForDone();
        // Comes last, once no worker is left that could ask the factory for a source.
        DataSourceFactory::install(m_old);
    }
    // Shared ownership keeps the probes alive after the tab or its job is gone, so their listing
    // counts can still be read.
    QVector<std::shared_ptr<fixture::ProbeSource>> made;
    std::unique_ptr<fixture::HeldListing> held;

private:
    DataSourceFactory::Maker m_old;
};

// A local source whose listing of one folder waits until released (or until it is destroyed).
class HeldFolder : public LocalDataSource {
public:
    HeldFolder(const QString& root, QString path) : LocalDataSource(root), m_path(std::move(path)) {}
    ~HeldFolder() override { open(); }
    QVector<FileEntry> listDirectory(const QString& relativePath) const override
    {
        // Only an exact match of the relative path waits; the other folders are listed straight
        // away.
        if (relativePath == m_path) {
            // Signals arrival before waiting. Both semaphores count, so neither signal is lost if
            // it comes before the other side starts to wait.
            held.release();
            opened.acquire();
        }
        return LocalDataSource::listDirectory(relativePath);
    }
    // Each listing of the folder takes one permit, so with 1000 of them later listings pass
    // without stopping.
    void open() { opened.release(1000); }
    // Mutable because listDirectory() is const and still has to signal and wait.
    mutable QSemaphore held;
    mutable QSemaphore opened;

private:
    QString m_path;
};

} // namespace

class TestFolderBackground : public QObject {
    Q_OBJECT
private slots:
    // The workers finish while results are being taken, many times: completion is seen only
    // once every result has been taken.
    void completionNeverLosesAResult()
    {
        QTemporaryDir dir;
        const QString L = dir.filePath("L"), R = dir.filePath("R");
        buildPair(L, R);
        FolderCompareEngine lister;
        lister.left = std::make_shared<LocalDataSource>(L);
        lister.right = std::make_shared<LocalDataSource>(R);
        // Stops the listing at the top level, so the deeper folders can only come from the job
        // itself.
        lister.maxDepth = 0;
        const CompareResult top = lister.scanAsync().result();
        // With nothing to compare, every round would agree on zero and prove nothing.
        QVERIFY(!top.children.isEmpty());
        // -1 means not known yet: the first round sets the count and the later rounds must repeat
        // it.
        int expected = -1;
        for (int round = 0; round < 300; ++round) {
            // The worker lambda holds its own reference, so the job lives until both the reader
            // and the worker are finished with it.
            auto job = QSharedPointer<BackgroundCompareJob>::create();
            job->left = lister.left;
            job->right = lister.right;
            for (const CompareResult& c : top.children)
                job->pending.append(backgroundEntry(c));
            // The helpers come on top of the worker that runs the job: round 4 gives 0 helpers,
            // round 7 gives 3 and so four workers.
            const int helpers = round % 4;  // one worker alone, or up to four at once
            QFuture<void> f = QtConcurrent::run([job, helpers] { runBackgroundJob(job, helpers); });
            int taken = 0;
            CompareResult r;
            // Spins without sleeping, to read as often as possible while the workers post. If
            // isComplete() turned true with a result still queued, the loop would end early and
            // taken would fall short of compared.
            while (!job->isComplete()) {
                while (job->takeResult(r))
                    ++taken;
            }
            // The workers must have returned before their counters are checked.
            f.waitForFinished();
            QVERIFY(job->done);
            QCOMPARE(job->waitingResults(), 0);
            QCOMPARE(taken, job->compared.loadRelaxed());
            if (expected < 0)
                expected = taken;
            QCOMPARE(taken, expected);
        }
        // the top-level entries, then the folders below them: d1/d2, d1/d2/d3, lonly/b, ronly/x
        QCOMPARE(expected, top.children.size() + 4);
    }

    // After the background job the tree is the full comparison's, node by node.
    // Results posted while the reader is partway through an earlier backlog come after it.
    void resultsLeaveOldestFirstAcrossBatches()
    {
        // No worker runs here; the test plays both poster and reader, so the interleaving is
        // fixed.
        BackgroundCompareJob job;
        const auto post = [&](const QString& name) {
            CompareResult r;
            r.left.fileName = name;
            // Held until the lambda returns, as the queue is shared between threads in a real run.
            QMutexLocker lock(&job.mutex);
            job.results.append(r);
        };
        post("a");
        post("b");
        CompareResult r;
        QVERIFY(job.takeResult(r));
        QCOMPARE(r.left.fileName, QString("a"));
        post("c");
        // One result, b, is left from the first batch and c was posted after the reader began, so
        // both have to be counted.
        QCOMPARE(job.waitingResults(), 2);
        QStringList order;
        while (job.takeResult(r))
            order << r.left.fileName;
        QCOMPARE(order, QStringList({"b", "c"}));
        QCOMPARE(job.waitingResults(), 0);
        // Set by hand in place of a worker. Completion needs the flag and an empty queue, which is
        // why the result posted next takes it back.
        job.done.store(true);
        QVERIFY(job.isComplete());
        post("d");
        QVERIFY(!job.isComplete());
    }

    void treeEqualsFullComparison_data()
    {
        QTest::addColumn<int>("criterion");
        QTest::addColumn<bool>("filterMidRun");
        // Three criteria, each with and without a filter change, give six rows.
        for (int c = 0; c < 3; ++c) {
            QTest::addRow("criterion %d", c) << c << false;
            QTest::addRow("criterion %d, filter mid-run", c) << c << true;
        }
    }
    void treeEqualsFullComparison()
    {
        QFETCH(int, criterion);
        QFETCH(bool, filterMidRun);
        QTemporaryDir dir;
        const QString L = dir.filePath("L"), R = dir.filePath("R");
        buildPair(L, R);
        // The right side stays empty at first, so no pair is listed before the criterion and the
        // signal spy are in place.
        FolderCompareWidget w(L, QString());
        QVERIFY(vexalo::test::showAndWait(&w, QSize(1000, 500)));
        criteriaCombo(w)->setCurrentIndex(criterion);
        QSignalSpy finished(&w, &FolderCompareWidget::compareFinished);
        w.setRightPath(R);
        QTRY_VERIFY(!w.isBusy());
        QVERIFY(w.isBackgroundRunning());
        if (filterMidRun)
            showCombo(w)->setCurrentIndex(1);
        QTRY_COMPARE(finished.count(), 1);
        QVERIFY(!w.isBackgroundRunning());
        QVERIFY(!timerActive(w));
        const QMap<QString, int> background = statusesOf(w.result());
        // Each node must have been reached by the job; a status left over from the listing would
        // show up here.
        QVERIFY(!background.values().contains(NotCompared));

        // The full comparison of the same tab is the reference for the background result saved
        // above.
        w.startCompare();
        QTRY_COMPARE(finished.count(), 2);
        const QMap<QString, int> full = statusesOf(w.result());
        QCOMPARE(background, full);
        // Size and time agree for this file, so criterion 0 calls it Same; the other two read the
        // content, abc against abd.
        QCOMPARE(full.value("hidden.txt"), criterion == 0 ? int(Same) : int(Different));
        QCOMPARE(full.value("d1/d2/d3/ch"), criterion == 0 ? int(Same) : int(Different));
        QCOMPARE(full.value("sz.txt"), int(Different));
        QCOMPARE(full.value("lonly/b/c"), int(LeftOnly));
        QCOMPARE(full.value("ronly/x/y"), int(RightOnly));
    }

    // 100 top-level pairs: the counter only climbs, then "完成", the summary and one signal.
    void counterClimbsThenDone()
    {
        // The status and summary texts are compared literally, so the language has to be fixed.
        ThemeAndLanguage tl(TestTheme::Light, "zh_CN");
        QTemporaryDir dir;
        QString l, r;
        // The names are padded to f000 up to f099. Contents differ where i is a multiple of 7, as
        // in 7 against 1007; from 0 to 98 that makes 15 files, leaving 85 equal.
        for (int i = 0; i < 100; ++i) {
            l += QStringLiteral("|f%1=%2").arg(i, 3, 10, QLatin1Char('0')).arg(i);
            r += QStringLiteral("|f%1=%2").arg(i, 3, 10, QLatin1Char('0')).arg(i % 7 ? i : i + 1000);
        }
        QVERIFY(fixture::buildTree(dir.filePath("L"), l));
        QVERIFY(fixture::buildTree(dir.filePath("R"), r));
        FolderCompareWidget w(dir.filePath("L"), QString());
        QVERIFY(vexalo::test::showAndWait(&w));
        QSignalSpy finished(&w, &FolderCompareWidget::compareFinished);
        QStringList seen;
        w.setRightPath(dir.filePath("R"));
        QTRY_VERIFY(!w.isBusy());
        QVERIFY(w.isBackgroundRunning());
        QCOMPARE(statusText(w), QStringLiteral("已显示目录内容，正在后台比较..."));
        // Slots run in the order they were connected, so this one, connected last, records the
        // text after the tick has updated it.
        connect(drainTimer(w), &QTimer::timeout, this, [&] { seen << statusText(w); });
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(seen.last(), QStringLiteral("完成"));
        int last = 0;
        const QRegularExpression counter(QStringLiteral("^后台比较中... 已比较 (\\d+) 项$"));
        // Skips the last text, checked above. The number may repeat from one tick to the next but
        // may not drop.
        for (int i = 0; i + 1 < seen.size(); ++i) {
            const auto m = counter.match(seen.at(i));
            QVERIFY2(m.hasMatch(), qPrintable(seen.at(i)));
            QVERIFY(m.captured(1).toInt() >= last);
            last = m.captured(1).toInt();
        }
        QCOMPARE(summaryText(w), QStringLiteral("总计: 100 | 相同: 85 | 不同: 15 | 仅左: 0 | 仅右: 0 | 错误: 0"));
        QVERIFY(!timerActive(w));
        QCOMPARE(finished.count(), 1);
    }

    // Under a row filter a tick resets the model at most once and keeps the expansion and the
    // selection.
    void oneResetPerTickUnderAFilter()
    {
        ThemeAndLanguage tl(TestTheme::Light, "zh_CN");
        QTemporaryDir dir;
        QString l, r;
        for (int i = 0; i < 40; ++i) {
            // Both files of each folder differ, so every folder still has rows to show under the
            // filter once compared.
            l += QStringLiteral("|d%1/a/x=1|d%1/y=1").arg(i);
            r += QStringLiteral("|d%1/a/x=2|d%1/y=22").arg(i);
        }
        QVERIFY(fixture::buildTree(dir.filePath("L"), l));
        QVERIFY(fixture::buildTree(dir.filePath("R"), r));
        FolderCompareWidget w(dir.filePath("L"), QString());
        QVERIFY(vexalo::test::showAndWait(&w, QSize(900, 600)));
        showCombo(w)->setCurrentIndex(1);  // different
        w.setRightPath(dir.filePath("R"));
        QTRY_VERIFY(!w.isBusy());
        QVERIFY(w.isBackgroundRunning());
        // From here a tick happens only when the test calls it, so resets can be counted for each
        // one.
        drainTimer(w)->stop();
        auto* tree = w.findChild<QTreeView*>();
        QAbstractItemModel* m = tree->model();
        const QModelIndex d3 = rowNamed(m, QModelIndex(), "d3");
        QVERIFY(d3.isValid());
        QVERIFY(tree->isExpanded(d3));
        const QModelIndex y = m->index(m->rowCount(d3) - 1, 0, d3);
        QCOMPARE(m->data(y).toString(), QStringLiteral("y"));
        tree->selectionModel()->select(y, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // Lets the workers post everything first, so the loop below works through a backlog with
        // no thread adding to it.
        QThreadPool::globalInstance()->waitForDone();
        QSignalSpy resets(m, &QAbstractItemModel::modelReset);
        int ticks = 0;
        while (w.isBackgroundRunning()) {
            resets.clear();
            w.drainBackgroundResults();
            QVERIFY(resets.count() <= 1);
            // Makes a job that never completes fail here instead of looping for ever.
            QVERIFY(++ticks < 1000);
            // Looked up again each time, because a reset invalidates ordinary indexes such as d3.
            const QModelIndex d3now = rowNamed(m, QModelIndex(), "d3");
            QVERIFY(tree->isExpanded(d3now));
            const QModelIndexList sel = tree->selectionModel()->selectedRows(0);
            QCOMPARE(sel.size(), 1);
            QCOMPARE(m->data(sel.first().sibling(sel.first().row(), 7)).toString(), QStringLiteral("d3/y"));
        }
        QCOMPARE(statusText(w), QStringLiteral("完成"));
    }

    // A full comparison mid-run: the job stops after the entry in hand and nothing of it reaches
    // the tree; the tab deleted mid-run likewise.
    void supersededOrClosedMidRun_data()
    {
        QTest::addColumn<bool>("close");
        QTest::newRow("full comparison") << false;
        QTest::newRow("tab deleted") << true;
    }
    void supersededOrClosedMidRun()
    {
        QFETCH(bool, close);
        QTemporaryDir dir;
        QVERIFY(fixture::buildTree(dir.filePath("L"), "a/b/c.txt=1|a/x.txt=1|z.txt=1"));
        QVERIFY(fixture::buildTree(dir.filePath("R"), "a/b/c.txt=2|a/x.txt=22|z.txt=1"));
        HoldingFactory sources(3);  // the listing makes two sources, the job the next two
        // On the heap, because one of the two cases deletes the tab while the worker is still
        // held.
        auto* w = new FolderCompareWidget(dir.filePath("L"), dir.filePath("R"));
        QTRY_VERIFY(w->isBackgroundRunning());
        // Pins the numbering that the hold relies on: with another number of sources, the third
        // might not belong to the job.
        QCOMPARE(sources.made.size(), 4);
        sources.held->waitUntilHeld();  // the worker is inside its first entry, "a"
        std::shared_ptr<fixture::ProbeSource> jobLeft = sources.made.at(2);
        if (close) {
            // The worker is still blocked at this point, so a destructor that waited for it would
            // hang.
            delete w;
            w = nullptr;
        } else {
            QSignalSpy finished(w, &FolderCompareWidget::compareFinished);
            w->startCompare();
            QVERIFY(!w->isBackgroundRunning());
            // The full comparison has to finish while the old worker is still held, so it cannot
            // depend on that worker.
            QTRY_COMPARE(finished.count(), 1);
        }
        // Taken before the worker is let go, so anything it added to the tree later would show as
        // a difference.
        const QMap<QString, int> before = w ? statusesOf(w->result()) : QMap<QString, int>();
        sources.held->open();
        QThreadPool::globalInstance()->waitForDone();
        QCOMPARE(jobLeft->listings.load(), 1);  // "a/b" was queued but never compared
        if (w) {
            // Gives anything still queued for the tab the chance to arrive before the tree is
            // compared.
            QCoreApplication::processEvents();
            QCOMPARE(statusesOf(w->result()), before);
            QVERIFY(!timerActive(*w));
            delete w;
        }
    }

    // A selected row inside a subtree the graft replaces (by a reset under the filter) is
    // selected again.
    void selectionInsideAGraftSurvives()
    {
        QTemporaryDir dir;
        QVERIFY(fixture::buildTree(dir.filePath("L"), "a/b/c.txt=1|a/x.txt=1"));
        QVERIFY(fixture::buildTree(dir.filePath("R"), "a/b/c.txt=2|a/x.txt=22"));
        HoldingFactory sources(3);
        FolderCompareWidget w(dir.filePath("L"), QString());
        QVERIFY(vexalo::test::showAndWait(&w));
        showCombo(w)->setCurrentIndex(1);
        QSignalSpy finished(&w, &FolderCompareWidget::compareFinished);
        w.setRightPath(dir.filePath("R"));
        QTRY_VERIFY(w.isBackgroundRunning());
        // With "a" held in the worker, its rows can be selected before the graft replaces them.
        sources.held->waitUntilHeld();
        auto* tree = w.findChild<QTreeView*>();
        QAbstractItemModel* m = tree->model();
        const QModelIndex a = m->index(0, 0);
        const QModelIndex x = rowNamed(m, a, "x.txt");
        QVERIFY(x.isValid());
        tree->selectionModel()->select(x, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        sources.held->open();
        QTRY_COMPARE(finished.count(), 1);
        // Column 7 holds the path, which identifies the row even though its index is new after the
        // reset.
        const QModelIndexList sel = tree->selectionModel()->selectedRows(7);
        QCOMPARE(sel.size(), 1);
        QCOMPARE(m->data(sel.first()).toString(), QStringLiteral("a/x.txt"));
        QVERIFY(tree->isExpanded(m->index(0, 0)));
    }

    // Halfway: the folders before z are compared and shown, the entries below z are not yet.
    void halfwayThroughTheBackground()
    {
        QTemporaryDir dir;
        QVERIFY(fixture::buildTree(dir.filePath("L"), "a/x.txt=1|a/y.txt=2|b/k.txt=1|z/w.txt=1|m.txt=1|n.txt=2"));
        QVERIFY(fixture::buildTree(dir.filePath("R"), "a/x.txt=1|a/y.txt=22|b/k.txt=1|z/w.txt=2|m.txt=1|n.txt=22|r.txt"));
        std::shared_ptr<HeldFolder> jobLeft;
        int made = 0;
        auto old = DataSourceFactory::install([&](const QString& root) -> std::shared_ptr<DataSource> {
            // Counts as above: the third source made is the left one of the job.
            if (++made != 3)
                return std::make_shared<LocalDataSource>(root);
            jobLeft = std::make_shared<HeldFolder>(root, QStringLiteral("z"));
            return jobLeft;
        });
        {
            // The inner block destroys the tab before the pool is drained and the old maker
            // returns.
            FolderCompareWidget w(dir.filePath("L"), dir.filePath("R"));
            QVERIFY(vexalo::test::showAndWait(&w, QSize(1000, 360)));
            QTRY_VERIFY(jobLeft);
            // Blocks until a worker is inside z, so z/w.txt cannot have a result during the checks
            // below.
            jobLeft->held.acquire();
            // The results are shown by timer ticks, so the tree may lag behind the worker and has
            // to be polled.
            QTRY_COMPARE(statusesOf(w.result()).value("a/y.txt"), int(Different));
            QTRY_COMPARE(statusesOf(w.result()).value("b/k.txt"), int(Same));
            QCOMPARE(statusesOf(w.result()).value("z/w.txt"), int(NotCompared));
            QVERIFY(w.isBackgroundRunning());
            vexalo::test::saveScreenshot(&w, "background-halfway");
            jobLeft->open();
            QTRY_VERIFY(!w.isBackgroundRunning());
            QCOMPARE(statusesOf(w.result()).value("n.txt"), int(Different));
        }
        // The maker refers to locals of this function, so the workers must be done and the maker
        // replaced before it returns.
        QThreadPool::globalInstance()->waitForDone();
        DataSourceFactory::install(old);
    }

    // Nothing to compare in the background: no job and no timer.
    void noJob_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<int>("show");
        QTest::newRow("empty listing") << "" << "" << 0;
        // Show index 2 hides rows that have not been compared, so none are left for a job,
        // although b.txt does differ.
        QTest::newRow("all top-level rows filtered out") << "a.txt=1|b.txt=2" << "a.txt=1|b.txt=3" << 2;
    }
    void noJob()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(int, show);
        ThemeAndLanguage tl(TestTheme::Light, "zh_CN");
        QTemporaryDir dir;
        QVERIFY(fixture::buildTree(dir.filePath("L"), left));
        QVERIFY(fixture::buildTree(dir.filePath("R"), right));
        FolderCompareWidget w(dir.filePath("L"), QString());
        QVERIFY(vexalo::test::showAndWait(&w));
        // Chosen before the right path is set, so the filter is already active when the listing
        // arrives.
        showCombo(w)->setCurrentIndex(show);
        w.setRightPath(dir.filePath("R"));
        QTRY_VERIFY(!w.isBusy());
        QVERIFY(!w.isBackgroundRunning());
        QVERIFY(!timerActive(w));
        QCOMPARE(statusText(w), QStringLiteral("已显示目录内容 — 点击「开始比较」进行对比"));
        // The filter hides rows but removes no nodes: both files are still in the result.
        QCOMPARE(w.result().children.size(), left.isEmpty() ? 0 : 2);
    }
};

VX_GUI_TEST_MAIN(TestFolderBackground)
#include "tst_folderbackground.moc"
