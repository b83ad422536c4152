/*
 * Drives the folder comparison widget through its public calls, child controls and synthetic
 * events, and checks the helpers for filter patterns, font sizes and summary text next to it.
 * Widget tests show or build a widget over temporary trees, start a listing or comparison, wait on
 * isBusy() and then read the result, the status text or the recorded signals. The listing and
 * comparison run in the background, so a check made before that wait could see an unfinished
 * result. Font tests share the folder/fontSize setting, and one test swaps the process-wide data
 * source factory and puts it back.
 */
#include "ui/folder/datasourcefactory.h"
#include "ui/folder/foldercomparewidget.h"
#include "ui/folder/folderfonts.h"
#include "ui/folder/foldersummary.h"

#include "tests/core/comparefixture.h"
#include "tests/ui/folder/foldertestutil.h"
#include "tests/ui/support/guitest.h"
#include "tests/ui/support/scriptedprompts.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTest>
#include <QTreeView>

using namespace vexalo;
using namespace foldertest;
using vexalo::test::TestTheme;
using vexalo::test::ThemeAndLanguage;

// Qt Test calls the private slots in the order of their declaration; a slot named x_data fills the
// table whose rows x then reads with QFETCH.
class TestFolderCompareWidget : public QObject {
    Q_OBJECT
private slots:
    void filterPatterns()
    {
        // The text splits into two empty parts, a lone "!", a part of two spaces and *.txt. Three
        // blank parts still yield just one empty include pattern, and the "!" leaves one empty
        // exclude pattern.
        const FileFilter f = filterFromPatterns({QStringLiteral(";;!;  ;*.txt")});
        QCOMPARE(f.include(), QStringList({QString(), QStringLiteral("*.txt")}));
        QCOMPARE(f.exclude(), QStringList({QString()}));
        // Spaces around a part are dropped, and a leading "!" moves the pattern to the exclude
        // list without the mark.
        const FileFilter g = filterFromPatterns({QStringLiteral("*.js; *.ts ;!node_modules")});
        QCOMPARE(g.include(), QStringList({"*.js", "*.ts"}));
        QCOMPARE(g.exclude(), QStringList({"node_modules"}));
    }

    // Reading raises small sizes to 8 but keeps large ones: 3 becomes 8, while 40 stays 40. The
    // wheel step is held to 8–30, so 35 goes to 30 in both directions. The status column fits size
    // + 1 with a floor of 12, and the icon column fits size + 2 held to 16–32.
    void fontClamp_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("up");
        QTest::addColumn<int>("down");
        QTest::newRow("3") << QVariant(3) << 8 << 16 << 12 << 9 << 8;
        QTest::newRow("15") << QVariant(15) << 15 << 17 << 16 << 16 << 14;
        QTest::newRow("35") << QVariant(35) << 35 << 32 << 36 << 30 << 30;
        QTest::newRow("40") << QVariant(40) << 40 << 32 << 41 << 30 << 30;
        // Text that is no number ends up at the smallest size, 8, with the same derived values as
        // a stored 3.
        QTest::newRow("text") << QVariant("big") << 8 << 16 << 12 << 9 << 8;
    }
    void fontClamp()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, size);
        QFETCH(int, icon);
        QFETCH(int, status);
        QFETCH(int, up);
        QFETCH(int, down);
        QSettings s;
        s.setValue("folder/fontSize", stored);
        const FolderFontSettings f = readFolderFontSettings(s);
        QCOMPARE(f.size, size);
        QCOMPARE(f.family, QStringLiteral("Segoe UI"));
        QCOMPARE(f.iconSize(), icon);
        QCOMPARE(f.statusPixelSize(), status);
        QCOMPARE(wheelStepFontSize(f.size, +1), up);
        QCOMPARE(wheelStepFontSize(f.size, -1), down);
    }

    void ctrlWheel()
    {
        ThemeAndLanguage tl(TestTheme::Light, "zh_CN");
        // A stored 3 counts as 8, so one step up must store 9 and not 4.
        QSettings().setValue("folder/fontSize", 3);
        // The braces matter: with parentheses around two QString() this line would declare a
        // function instead of a widget.
        FolderCompareWidget w{QString(), QString()};
        QVERIFY(vexalo::test::showAndWait(&w, QSize(900, 400)));
        auto* tree = w.findChild<QTreeView*>();
        QWheelEvent up(QPointF(5, 5), tree->viewport()->mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, 120),
                       Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        // The event goes to the viewport, where a tree view gets its wheel input. sendEvent
        // returns after delivery, so the setting can be checked at once.
        QApplication::sendEvent(tree->viewport(), &up);
        QCOMPARE(QSettings().value("folder/fontSize").toInt(), 9);
        QCOMPARE(statusText(w), QStringLiteral("目录列表字号：9 px（Ctrl+滚轮调整，8–30）"));
        // A purely horizontal turn has a vertical delta of 0. It must leave the size at 9; taking
        // 0 for a step down would store 8.
        QWheelEvent sideways(QPointF(5, 5), QPointF(), QPoint(), QPoint(120, 0), Qt::NoButton, Qt::ControlModifier,
                             Qt::NoScrollPhase, false);
        QApplication::sendEvent(tree->viewport(), &sideways);
        QCOMPARE(QSettings().value("folder/fontSize").toInt(), 9);
        // Removes the setting so that later tests don't start from this size.
        QSettings().remove("folder/fontSize");
    }

    void summaryForms()
    {
        FolderStatistics s;
        s.pairs = 3;
        s.leftOnly = 2;
        s.notCompared = 5;
        // The short form leaves out leftOnly although it is 2 here.
        QCOMPARE(folderSummaryText(s), QStringLiteral("总计: 3 | 未比较: 5"));
        FolderStatistics t;
        t.pairs = 2;
        t.different = 1;
        t.notCompared = 1;
        // With one pair found different, the long form lists every count, zeros included, even
        // though one pair is still not compared.
        QCOMPARE(folderSummaryText(t), QStringLiteral("总计: 2 | 相同: 0 | 不同: 1 | 仅左: 0 | 仅右: 0 | 错误: 0 | 未比较: 1"));
    }

    // Paths are relative to the temporary directory, and %1 in a message stands for that
    // directory. An empty title means that no dialog is expected.
    void applyPaths_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("textCompare");
        QTest::newRow("empty") << "" << "R" << "" << "" << false;
        // Both paths are missing, but a single message about the left one is expected: the left
        // side is checked first and ends the attempt.
        QTest::newRow("both missing") << "nope1" << "nope2" << "路径无效" << "左侧路径不存在：\n%1/nope1" << false;
        QTest::newRow("right missing") << "L" << "nope2" << "路径无效" << "右侧路径不存在：\n%1/nope2" << false;
        QTest::newRow("same file") << "L/a.txt" << "L/a.txt" << "" << "" << true;
        QTest::newRow("dir and file") << "L" << "R/a.txt" << "类型不匹配"
                                      << "目录只能与目录比较，文件只能与文件比较。\n\n左侧：%1/L\n右侧：%1/R/a.txt" << false;
    }
    void applyPaths()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(bool, textCompare);
        ThemeAndLanguage tl(TestTheme::Light, "zh_CN");
        QTemporaryDir dir;
        QVERIFY(fixture::buildTree(dir.filePath("L"), "a.txt=x"));
        QVERIFY(fixture::buildTree(dir.filePath("R"), "a.txt=y"));
        // An empty path must stay empty; filePath() would turn it into the temporary directory,
        // which exists, and the "empty" row would test something else.
        const auto at = [&](const QString& p) { return p.isEmpty() ? p : dir.filePath(p); };
        vexalo::test::ScriptedPrompts prompts;
        if (!title.isEmpty())
            prompts.answer(title, QString(), QStringLiteral("确定"));
        FolderCompareWidget w{QString(), QString()};
        QVERIFY(vexalo::test::showAndWait(&w));
        QSignalSpy text(&w, &FolderCompareWidget::requestTextCompare);
        QSignalSpy paths(&w, &FolderCompareWidget::pathsChanged);
        auto edits = w.findChildren<QLineEdit*>();
        // The leading spaces check trimming: the signal and messages must carry the bare path, and
        // in the "empty" row a field of two spaces must count as empty.
        edits[0]->setText(QStringLiteral("  ") + at(left));
        edits[1]->setText(at(right));
        QTest::keyClick(edits[0], Qt::Key_Return);
        QCOMPARE(text.count(), textCompare ? 1 : 0);
        // The one row that expects a text comparison has the same file on both sides, so at(left)
        // serves for both arguments.
        if (textCompare)
            QCOMPARE(text.at(0), QVariantList({at(left), at(left)}));
        // No row gives two folders, so the widget must keep its roots unset, even when two files
        // are passed on for a text comparison.
        QCOMPARE(paths.count(), 0);
        QCOMPARE(prompts.records().size(), title.isEmpty() ? 0 : 1);
        if (!title.isEmpty()) {
            QCOMPARE(prompts.records().at(0).title, title);
            // arg() replaces each %1, so the type mismatch message gets the directory in both of
            // its lines.
            QCOMPARE(prompts.records().at(0).text, message.arg(dir.path()));
        }
        if (left.isEmpty())
            QCOMPARE(statusText(w), QStringLiteral("请填写左右两侧路径"));
        QVERIFY(w.leftPath.isEmpty());
    }

    // A widget built with one path fills in its field but starts nothing, and an explicit refresh
    // is refused with a status text instead of a dialog.
    void emptyRightPathWaits()
    {
        ThemeAndLanguage tl(TestTheme::Light, "zh_CN");
        FolderCompareWidget w(QStringLiteral("/tmp"), QString());
        auto edits = w.findChildren<QLineEdit*>();
        QCOMPARE(edits[0]->text(), QStringLiteral("/tmp"));
        QCOMPARE(edits[1]->placeholderText(), QStringLiteral("拖入目录到这里..."));
        QVERIFY(!w.isBusy());
        w.refreshCompare();  // refused: one path only
        QVERIFY(!w.isBusy());
        QCOMPARE(statusText(w), QStringLiteral("请填写左右两侧路径"));
    }

    // A listing shows every file pair as not compared; criterion 2 agrees with diff -rq.
    void listingThenFullComparisonAgainstDiff()
    {
        ThemeAndLanguage tl(TestTheme::Light, "zh_CN");
        QTemporaryDir dir;
        const QString L = dir.filePath("L"), R = dir.filePath("R");
        QVERIFY(fixture::buildTree(L, "same.txt=a|diff.txt=abc|sub/x.txt=1|sub/deep/y.txt=2|lonly/a=1|lonly/b/c=2|sz=12"));
        QVERIFY(fixture::buildTree(R, "same.txt=a|diff.txt=abd|sub/x.txt=1|sub/deep/y.txt=3|ronly.txt=z|sz=123"));
        // The right side starts empty so that no comparison runs before the model's reset signal
        // is connected; setRightPath() then starts the listing.
        FolderCompareWidget w(L, QString());
        QVERIFY(vexalo::test::showAndWait(&w, QSize(1100, 500)));
        // the listing as it arrives, before the background comparison grafts anything
        QMap<QString, int> listed;
        connect(w.findChild<QTreeView*>()->model(), &QAbstractItemModel::modelReset, this, [&] {
            // Keeps the first reset that brings entries. Later resets could already hold compared
            // statuses and would overwrite the 9s checked below.
            if (listed.isEmpty())
                statuses(w.result(), listed);
        });
        w.setRightPath(R);
        QTRY_VERIFY(!w.isBusy());
        QVERIFY(!listed.isEmpty());
        for (auto it = listed.cbegin(); it != listed.cend(); ++it) {
            // True for whatever is not a folder on the left, including a name missing there; the
            // two exists() checks then leave just the files present on both sides.
            const bool onePair = !QFileInfo(L + "/" + it.key()).isDir();
            if (onePair && QFileInfo::exists(L + "/" + it.key()) && QFileInfo::exists(R + "/" + it.key()))
                QCOMPARE(it.value(), 9);
        }
        // The background comparison must end before the explicit one starts, so that the statuses
        // read afterwards come from the chosen criterion.
        QTRY_VERIFY(!w.isBackgroundRunning());

        // The combo boxes are found by their order among the children: 0 is the criterion, 1 the
        // display filter used at the end.
        w.findChildren<QComboBox*>().at(0)->setCurrentIndex(2);  // binary
        w.startCompare();
        QTRY_VERIFY(!w.isBusy());
        QMap<QString, int> got;
        statuses(w.result(), got);
        QProcess diff;
        diff.start("diff", {"-rq", L, R});
        QVERIFY(diff.waitForFinished());
        const QStringList lines = QString::fromUtf8(diff.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        QMap<QString, int> expected;
        for (auto it = got.cbegin(); it != got.cend(); ++it)
            expected.insert(it.key(), -1);  // same or a folder: 0..2 unless named below
        for (const QString& line : lines) {
            if (line.startsWith("Files ")) {
                // "Files /t/L/sub/x and /t/R/sub/x differ" gives /t/L/sub/x as its second word,
                // and cutting L and the slash leaves sub/x. This needs paths without spaces.
                const QString rel = line.section(' ', 1, 1).mid(L.size() + 1);
                expected[rel] = 3;
            } else if (line.startsWith("Only in ")) {
                const QString where = line.mid(8).section(": ", 0, 0);
                const QString name = line.section(": ", 1);
                const bool left = where.startsWith(L);
                // "Only in /t/L: lonly" names the root itself, so nothing remains after the cut
                // and the name alone is the key; deeper folders are put in front of it.
                QString rel = where.mid((left ? L : R).size() + 1);
                rel = rel.isEmpty() ? name : rel + "/" + name;
                // diff names a one-sided folder once and not its contents, so the status spreads
                // down: lonly also marks lonly/a, lonly/b and lonly/b/c as 4. The slash in the
                // prefix keeps out siblings whose names merely begin alike.
                for (auto it = expected.begin(); it != expected.end(); ++it)
                    if (it.key() == rel || it.key().startsWith(rel + "/"))
                        it.value() = left ? 4 : 5;
            }
        }
        for (auto it = got.cbegin(); it != got.cend(); ++it) {
            const int want = expected.value(it.key());
            if (want == -1) {
                // A folder may carry 3 because something below it differs, as sub does through
                // sub/deep/y.txt, while diff reports just the file.
                const bool folderWithDifference = it.value() == 3 && QFileInfo(L + "/" + it.key()).isDir();
                QVERIFY2(it.value() <= 2 || folderWithDifference, qPrintable(it.key()));
            } else {
                QVERIFY2(it.value() == want, qPrintable(it.key()));
            }
        }
        QCOMPARE(statusText(w), QStringLiteral("完成"));
        vexalo::test::saveScreenshot(&w, "compared");
        w.findChildren<QComboBox*>().at(1)->setCurrentIndex(1);  // different only
        vexalo::test::saveScreenshot(&w, "different");
    }

    // New roots while a listing is held: the old result is dropped and the new roots compared.
    void swapDuringAHeldListing()
    {
        QTemporaryDir dir;
        const QString L = dir.filePath("L"), R = dir.filePath("R");
        QVERIFY(fixture::buildTree(L, "only-left.txt=1"));
        QVERIFY(fixture::buildTree(R, "only-right.txt=1"));
        std::shared_ptr<fixture::ProbeSource> first;
        // install() hands back the factory it replaces; it is kept here and restored at the end.
        auto old = DataSourceFactory::install([&](const QString& root) -> std::shared_ptr<DataSource> {
            auto s = std::make_shared<fixture::ProbeSource>(root);
            if (!first)
                first = s;
            return s;
        });
        {
            std::unique_ptr<fixture::HeldListing> held;
            first = std::make_shared<fixture::ProbeSource>(L);
            held = std::make_unique<fixture::HeldListing>(first);
            auto source = first;
            // The first request gets the source whose listing is held, later ones get fresh
            // sources that run freely. The static counter lasts across calls, which is how the
            // first one is told apart.
            DataSourceFactory::install([&, source](const QString& root) -> std::shared_ptr<DataSource> {
                static int made = 0;
                if (made++ == 0)
                    return source;
                return std::make_shared<fixture::ProbeSource>(root);
            });
            FolderCompareWidget w(L, R);
            // Swapping before the worker has entered the held listing would not test an
            // interrupted request.
            held->waitUntilHeld();
            QVERIFY(w.isBusy());
            // The slot is called by name, and directly since the widget lives in this thread, so
            // its effects can be checked on the next lines.
            QMetaObject::invokeMethod(&w, "onSwapSides");
            QCOMPARE(w.leftPath, R);
            // The result must be empty while the old listing is still blocked, which shows that
            // the swap doesn't wait for it.
            QVERIFY(w.result().children.isEmpty());
            // Lets the outdated listing finish; what it delivers must not replace the result for
            // the swapped roots.
            held->open();
            QTRY_VERIFY(!w.isBusy() && !w.result().children.isEmpty());
            QTRY_VERIFY(!w.isBusy());
            QCOMPARE(w.shownRequest().leftRoot, R);
            // After the swap L is the right side, so its only-left.txt appears there, and it sorts
            // before only-right.txt.
            QCOMPARE(w.result().children.at(0).right.fileName, QStringLiteral("only-left.txt"));
        }
        // Restored after the block has destroyed the widget, so no widget of this test asks the
        // old factory for a source.
        DataSourceFactory::install(old);
    }

    void closedDuringEachRequest()
    {
        QTemporaryDir dir;
        QVERIFY(fixture::buildTree(dir.filePath("L"), "a/b/c.txt=1|d.txt=2"));
        QVERIFY(fixture::buildTree(dir.filePath("R"), "a/b/c.txt=2|d.txt=2"));
        // Round 0 deletes the widget right after construction, with its first listing just
        // requested; round 1 lets that finish and deletes it during a full comparison.
        for (int kind = 0; kind < 2; ++kind) {
            auto* w = new FolderCompareWidget(dir.filePath("L"), dir.filePath("R"));
            if (kind == 1) {
                QTRY_VERIFY(!w->isBusy());
                w->startCompare();
            }
            delete w;
        }
        // Workers may outlive their widget. Waiting here makes a late access to it show up in this
        // test, and keeps the temporary tree in place until they are done.
        QThreadPool::globalInstance()->waitForDone();
    }
};

// The moc file is included below because the Q_OBJECT class is defined in a source file; without
// it the class's meta-object code would be missing at link time.
VX_GUI_TEST_MAIN(TestFolderCompareWidget)
#include "tst_foldercomparewidget.moc"
