/*
 * Runs the folder comparison page as a user would and checks what its rows and status line say:
 * how statuses are shown, what F9 does in each state, what becomes of a pair result that arrives
 * late, and which of two pages a key reaches. Node results are read from the model through
 * statusOf, messages from the label through statusText. Where timing matters, the test installs
 * its own data source in DataSourceFactory, and content reads wait on semaphores until the test
 * lets them go. The factory and the thread pool size belong to the whole process, so that test
 * puts them back.
 */
#include "ui/folder/datasourcefactory.h"
#include "ui/folder/foldercomparemodel.h"
#include "ui/folder/foldercomparewidget.h"

#include "tests/core/comparefixture.h"
#include "tests/ui/support/guitest.h"

#include <QApplication>
#include <QComboBox>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMutex>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalBlocker>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTreeView>

using namespace vexalo;
using vexalo::test::TestTheme;
using vexalo::test::ThemeAndLanguage;

namespace {

// Found by object name, so the label may move within the page but must keep its name.
QString statusText(FolderCompareWidget& w)
{
    return w.findChild<QLabel*>(QStringLiteral("statusLabel"))->text();
}

// The cast needs the view to hold this model directly; a proxy model in between would make it
// null.
FolderCompareModel* modelOf(FolderCompareWidget& w)
{
    return qobject_cast<FolderCompareModel*>(w.findChild<QTreeView*>()->model());
}

// Gives -1 when the tree has no node with this key. Real statuses start at 0, so the two cannot be
// confused.
int statusOf(FolderCompareWidget& w, const QString& key)
{
    const CompareResult* node = modelOf(w)->findNodeByPath(key);
    return node ? int(node->status) : -1;
}

// Replaces the whole content. The file is closed on return, so a comparison started afterwards
// reads the new bytes. A failed QVERIFY returns from this helper only, not from the test that
// called it.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A local source whose content reads wait, once `hold` is set, until the test opens them.
class HeldReadSource : public LocalDataSource {
public:
    using LocalDataSource::LocalDataSource;

    // Atomic because the test sets it while pool threads read it.
    std::atomic<bool> hold{false};
    // Gains one permit for each read that has reached the gate, which lets the test wait until a
    // read is really under way.
    mutable QSemaphore reading;
    // Holds the permits that let reads go on; each held read uses up one. Both semaphores are
    // mutable because the read methods are const.
    mutable QSemaphore opened;

    QByteArray readFile(const QString& relativePath) const override
    {
        wait();
        return LocalDataSource::readFile(relativePath);
    }
    QString fileHash(const QString& relativePath) const override
    {
        wait();
        return LocalDataSource::fileHash(relativePath);
    }
    // Lets go the reads already waiting and, with the many permits left over, those that follow,
    // even while hold stays set.
    void open() { opened.release(1000); }

private:
    void wait() const
    {
        if (!hold)
            return;
        // The arrival is announced before blocking; the other way round the test could not see
        // that a read is being held.
        reading.release();
        opened.acquire();
    }
};

FileEntry entry(const QString& path, bool dir, qint64 size)
{
    FileEntry e;
    e.relativePath = path;
    e.fileName = path.section(QLatin1Char('/'), -1);
    e.isDir = dir;
    e.size = size;
    // Each byte of size moves the time by one minute, so files of different sizes also show
    // different times: 1200 bytes gives 20 hours past the base. The size is 64 bits wide, so the
    // product for 2300000 bytes does not overflow.
    e.lastModified = 1700000000000LL + size * 60000;
    return e;
}

// Both sides are equal except for Different, where the right side is 7 bytes larger and so also 7
// minutes later.
CompareResult pairNode(const QString& path, DiffStatus status, qint64 size, bool dir = false)
{
    CompareResult r;
    r.left = entry(path, dir, size);
    r.right = entry(path, dir, status == Different ? size + 7 : size);
    r.status = status;
    return r;
}

// A tree with a row of every status the page shows.
CompareResult everyStatusTree()
{
    CompareResult root;
    CompareResult docs = pairNode(QStringLiteral("docs"), Different, 0, true);
    // Child paths are written in full from the root, since the tests look nodes up by them.
    docs.children = {pairNode(QStringLiteral("docs/readme.txt"), Same, 1200),
                     pairNode(QStringLiteral("docs/notes.md"), SameContent, 5400),
                     pairNode(QStringLiteral("docs/guide.txt"), Similar, 88000),
                     pairNode(QStringLiteral("docs/changes.log"), Different, 2300000)};
    CompareResult leftOnly;
    leftOnly.left = entry(QStringLiteral("old-build.log"), false, 640);
    leftOnly.status = LeftOnly;
    CompareResult rightOnly;
    // A folder on the right only, whose child is right only as well.
    rightOnly.right = entry(QStringLiteral("assets"), true, 0);
    rightOnly.status = RightOnly;
    CompareResult logo;
    logo.right = entry(QStringLiteral("assets/logo.png"), false, 40960);
    logo.status = RightOnly;
    rightOnly.children = {logo};
    CompareResult broken = pairNode(QStringLiteral("broken.bin"), Error, 512);
    broken.errorMessage = QStringLiteral("读取失败");
    root.children = {docs, leftOnly, rightOnly, broken, pairNode(QStringLiteral("pending.dat"), NotCompared, 77),
                     pairNode(QStringLiteral("same.cfg"), Same, 300)};
    return root;
}

} // namespace

class TestFolderPageFlow : public QObject {
    Q_OBJECT
private slots:
    // Theme and language come from the run (screenshots.sh runs all four).
    void everyStatusShown()
    {
        // With both roots empty there is nothing to list, and the finished tree is handed to the
        // page by hand below.
        FolderCompareWidget w{QString(), QString()};
        QVERIFY(vexalo::test::showAndWait(&w, QSize(1200, 420)));
        auto edits = w.findChildren<QLineEdit*>();
        edits[0]->setText(QStringLiteral("/data/project-old"));
        edits[1]->setText(QStringLiteral("/data/project-new"));
        edits[2]->setText(QStringLiteral("*.txt;*.log;!build"));
        {
            // Keeps the edit from starting a search of its own; the needle and current match are
            // set on the model instead. The block ends with this scope.
            const QSignalBlocker quiet(edits[3]);
            edits[3]->setText(QStringLiteral("log"));
        }
        w.onCompareFinished(everyStatusTree());
        FolderCompareModel* model = modelOf(w);
        model->setSearchNeedle(QStringLiteral("log"));
        model->setCurrentMatch(QStringLiteral("docs/changes.log"));
        QVERIFY(model->indexForPath(QStringLiteral("docs/readme.txt")).isValid());  // expanded
        auto* summary = w.findChild<QLabel*>(QStringLiteral("summaryLabel"));
        QVERIFY(!summary->text().isEmpty());
        // The layout is applied through the event loop, so the final width is waited for.
        QTRY_VERIFY(summary->width() >= summary->sizeHint().width());  // the whole summary shows
        auto* tree = w.findChild<QTreeView*>();
        // Column 2 shows the time, and it must be wide enough for the text of the first row.
        const QModelIndex time = model->index(0, 2);
        QVERIFY(tree->columnWidth(2) >= tree->fontMetrics().horizontalAdvance(time.data().toString()));
        vexalo::test::saveScreenshot(&w, "all");

        // The same files go, while the right-only logo.png stays: a file missing on one side
        // counts as different.
        w.findChildren<QComboBox*>().at(1)->setCurrentIndex(1);  // different only
        QVERIFY(!model->indexForPath(QStringLiteral("docs/readme.txt")).isValid());
        QVERIFY(!model->indexForPath(QStringLiteral("same.cfg")).isValid());
        QVERIFY(model->indexForPath(QStringLiteral("docs/changes.log")).isValid());
        QVERIFY(model->indexForPath(QStringLiteral("assets/logo.png")).isValid());
        vexalo::test::saveScreenshot(&w, "different");
    }

    // What F9 does: list and compare, compare the selection, or compare file contents again.
    void f9Branches_data()
    {
        QTest::addColumn<bool>("roots");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<bool>("compareFirst");
        QTest::addColumn<QString>("select");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("a");  // -1: same by content (0..2)
        QTest::addColumn<int>("b");
        const QString L = QStringLiteral("a.txt=xy|b.txt=same");
        const QString R = QStringLiteral("a.txt=yxz|b.txt=same");  // differs by any criterion
        QTest::newRow("no roots") << false << "" << "" << false << "" << "就绪" << -2 << -2;
        QTest::newRow("listed, none selected") << true << L << R << false << "" << "完成" << 3 << -1;
        // Only a.txt is compared, so b.txt keeps 9, not compared.
        QTest::newRow("listed, one selected") << true << L << R << false << "a.txt" << "已比较选中的 1 项" << 3 << 9;
        // After the comparison b.txt changes on the right (same size, other bytes).
        QTest::newRow("compared, one selected") << true << L << R << true << "a.txt" << "已比较 1 个文件的内容" << 3
                                                << -1;
        // With nothing selected both files are read again, and the change in b.txt turns up as 3.
        QTest::newRow("compared, none selected") << true << L << R << true << "" << "已比较 2 个文件的内容" << 3 << 3;
        // There are no files to read again, so F9 runs the full comparison and ends with its text.
        QTest::newRow("compared, empty tree") << true << "" << "" << true << "" << "完成" << -2 << -2;
    }
    void f9Branches()
    {
        QFETCH(bool, roots);
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(bool, compareFirst);
        QFETCH(QString, select);
        QFETCH(QString, label);
        QFETCH(int, a);
        QFETCH(int, b);
        ThemeAndLanguage tl(TestTheme::Light, "zh_CN");
        QTemporaryDir dir;
        const QString L = dir.filePath("L"), R = dir.filePath("R");
        QVERIFY(fixture::buildTree(L, left));
        QVERIFY(fixture::buildTree(R, right));
        FolderCompareWidget w(roots ? L : QString(), roots ? R : QString());
        QVERIFY(vexalo::test::showAndWait(&w, QSize(1100, 400)));
        QTRY_VERIFY(!w.isBusy());
        w.findChildren<QComboBox*>().at(0)->setCurrentIndex(2);  // exact bytes
        if (compareFirst) {
            w.startCompare();
            QTRY_VERIFY(!w.isBusy());
            QCOMPARE(statusText(w), QStringLiteral("完成"));
            // The empty tree has no a.txt to check and no b.txt to change.
            if (!left.isEmpty()) {
                QCOMPARE(statusOf(w, "a.txt"), 3);
                writeFile(R + "/b.txt", "SAME");
            }
        }
        auto* tree = w.findChild<QTreeView*>();
        if (!select.isEmpty()) {
            const QModelIndex row = modelOf(w)->indexForPath(select);
            QVERIFY(row.isValid());
            tree->selectionModel()->select(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        }
        // The shortcut belongs to the page with the focus, so the tree takes it before the key is
        // sent.
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_F9);
        QTRY_VERIFY(!w.isBusy());
        QTRY_COMPARE(statusText(w), label);
        // A failed check returns from the lambda only, so b.txt is still checked when a.txt fails.
        const auto check = [&](const char* key, int want) {
            const int got = statusOf(w, QString::fromLatin1(key));
            if (want == -2)
                QCOMPARE(got, -1);
            else if (want == -1)
                QVERIFY2(got >= 0 && got <= 2, key);
            else
                QCOMPARE(got, want);
        };
        check("a.txt", a);
        check("b.txt", b);
    }

    // A single pair compared on opening: its result counts for the tree it was asked for only. Every
    // source reads only when the test lets it, so the background comparison after each listing
    // leaves a.txt uncompared until the single pair's result has come in (or been dropped).
    void lateSinglePairResult_data()
    {
        QTest::addColumn<bool>("newRoots");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("finalStatus");
        QTest::newRow("same tree") << false << 3 << 3;
        QTest::newRow("new right root meanwhile") << true << 9 << 0;
    }
    void lateSinglePairResult()
    {
        QFETCH(bool, newRoots);
        QFETCH(int, status);
        QFETCH(int, finalStatus);
        ThemeAndLanguage tl(TestTheme::Light, "zh_CN");
        QTemporaryDir dir;
        const QString L = dir.filePath("L"), R = dir.filePath("R"), R2 = dir.filePath("R2");
        QVERIFY(fixture::buildTree(L, "a.txt=xy|b.txt=1"));
        QVERIFY(fixture::buildTree(R, "a.txt=yx|b.txt=1"));
        QVERIFY(fixture::buildTree(R2, "a.txt=xy|b.txt=1"));
        // Keeps every source alive and within reach, so that openAll can release them all. The
        // mutex guards the list, as sources may be asked for on other threads.
        QVector<std::shared_ptr<HeldReadSource>> made;
        QMutex madeMutex;
        const auto old = DataSourceFactory::install([&](const QString& root) -> std::shared_ptr<DataSource> {
            auto s = std::make_shared<HeldReadSource>(root);
            // Set before the source is handed out, so no read can slip through.
            s->hold = true;
            QMutexLocker lock(&madeMutex);
            made.append(s);
            return s;
        });
        // Held reads occupy pool threads; the listings and the single pair need threads of their own.
        const int threads = QThreadPool::globalInstance()->maxThreadCount();
        // On a machine with few cores the held reads could take every thread, and the single pair
        // would never start.
        QThreadPool::globalInstance()->setMaxThreadCount(std::max(threads, 16));
        const auto openAll = [&] {
            QMutexLocker lock(&madeMutex);
            for (const auto& s : made) {
                s->hold = false;
                s->open();
            }
        };
        // Runs on early returns as well. The sources are opened first, because waitForDone would
        // otherwise wait for reads that nobody releases. Only then are the factory and thread
        // count put back.
        const auto restore = qScopeGuard([&] {
            openAll();
            QThreadPool::globalInstance()->waitForDone();
            DataSourceFactory::install(old);
            QThreadPool::globalInstance()->setMaxThreadCount(threads);
        });
        {
            FolderCompareWidget w(L, QString());
            QVERIFY(vexalo::test::showAndWait(&w, QSize(1000, 400)));
            w.findChildren<QComboBox*>().at(0)->setCurrentIndex(2);  // exact bytes
            w.setRightPath(R);
            // Listing is not held, only content reads are, so the page gets through the listing
            // and then sits in its background comparison.
            QTRY_VERIFY(!w.isBusy() && w.isBackgroundRunning());
            QCOMPARE(statusOf(w, "a.txt"), 9);
            // These are the sources the shown tree was listed with, and the single pair reads
            // through them. The pointers keep both alive after the roots change.
            const auto listedLeft = std::dynamic_pointer_cast<HeldReadSource>(w.shownRequest().left);
            const auto listedRight = std::dynamic_pointer_cast<HeldReadSource>(w.shownRequest().right);
            QVERIFY(listedLeft && listedRight);
            w.openCompareForRow(modelOf(w)->indexForPath(QStringLiteral("a.txt")), false);
            // Either side may be read first. Waiting for one of them makes sure the pair is under
            // way before the right root changes.
            QVERIFY(listedLeft->reading.tryAcquire(1, 5000) || listedRight->reading.tryAcquire(1, 5000));
            if (newRoots) {
                w.setRightPath(R2);
                QTRY_VERIFY(!w.isBusy() && w.isBackgroundRunning() && w.shownRequest().rightRoot == R2);
                QCOMPARE(statusOf(w, "a.txt"), 9);
            }
            // Only the single pair reads on; its watcher is gone once its result was handled.
            listedLeft->open();
            listedRight->open();
            // With a new root the status is 9 from the start, so it is the vanished watcher that
            // shows the late result was handled.
            QTRY_VERIFY(w.findChildren<QFutureWatcherBase*>().isEmpty() && statusOf(w, "a.txt") == status);
            QCoreApplication::processEvents();
            QCOMPARE(statusOf(w, "a.txt"), status);
            // Opening the two listed sources must not release the background comparison, so b.txt
            // is still uncompared and the comparison still running.
            QCOMPARE(statusOf(w, "b.txt"), 9);
            QVERIFY(w.isBackgroundRunning());

            // The background comparison of the shown tree then finishes as usual.
            openAll();
            QTRY_VERIFY(!w.isBackgroundRunning());
            QCOMPARE(statusOf(w, "a.txt"), finalStatus);
            QCOMPARE(statusOf(w, "b.txt"), 0);
            QCOMPARE(w.shownRequest().rightRoot, newRoots ? R2 : R);
        }
    }

    // Two pages in one window: a key acts in the page that holds the focus only.
    void shortcutsActInTheFocusedPage()
    {
        ThemeAndLanguage tl(TestTheme::Light, "zh_CN");
        QTemporaryDir dir;
        QVERIFY(fixture::buildTree(dir.filePath("L"), "a.txt=xy"));
        QVERIFY(fixture::buildTree(dir.filePath("R"), "a.txt=yxz"));
        // Declared after dir, so the window and the two pages it owns are destroyed before the
        // directories are removed.
        QWidget window;
        auto* layout = new QHBoxLayout(&window);
        auto* first = new FolderCompareWidget(dir.filePath("L"), dir.filePath("R"));
        auto* second = new FolderCompareWidget(dir.filePath("L"), dir.filePath("R"));
        QSignalSpy firstFinished(first, &FolderCompareWidget::compareFinished);
        QSignalSpy secondFinished(second, &FolderCompareWidget::compareFinished);
        layout->addWidget(first);
        layout->addWidget(second);
        QVERIFY(vexalo::test::showAndWait(&window, QSize(1600, 400)));
        // Each listing is followed by its background comparison.
        QTRY_COMPARE(firstFinished.count(), 1);
        QTRY_COMPARE(secondFinished.count(), 1);
        QTRY_VERIFY(!first->isBusy() && !second->isBusy());
        QCOMPARE(statusText(*first), QStringLiteral("完成"));
        QCOMPARE(statusText(*second), QStringLiteral("完成"));
        const QString contentsCompared = QStringLiteral("已比较 1 个文件的内容");

        first->findChild<QTreeView*>()->setFocus();
        // Sent to whichever widget holds the focus, as a real key press would be, and not to a
        // page chosen by the test.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
        // Checked without waiting: the key press itself must make the first page busy and leave
        // the second alone.
        QVERIFY(first->isBusy());
        QVERIFY(!second->isBusy());
        QTRY_COMPARE(statusText(*first), contentsCompared);
        QVERIFY(!first->isBusy());
        QCOMPARE(statusText(*second), QStringLiteral("完成"));
        // Comparing contents again does not emit compareFinished, so both counts stay at the one
        // from the background comparison.
        QCOMPARE(firstFinished.count(), 1);
        QCOMPARE(secondFinished.count(), 1);

        second->findChild<QTreeView*>()->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
        QVERIFY(second->isBusy());
        QVERIFY(!first->isBusy());
        QTRY_COMPARE(statusText(*second), contentsCompared);
        QCOMPARE(statusOf(*second, "a.txt"), 3);
        // The first page keeps its own text while the second one works.
        QCOMPARE(statusText(*first), contentsCompared);
        QCOMPARE(firstFinished.count(), 1);
        QCOMPARE(secondFinished.count(), 1);
    }
};

// The test class is declared in a .cpp file, so its moc code is included below, where the class is
// already known.
VX_GUI_TEST_MAIN(TestFolderPageFlow)
#include "tst_folderpageflow.moc"
