/*
 * Drives a real FolderSyncWidget over real folders in temporary directories: scanning, selecting,
 * the five synchronising buttons, stopping, closing during work, browsing and swapping. A typical
 * test builds two trees, shows the widget, waits for the status 扫描完成, scripts the boxes it
 * expects, clicks a button by its object name and then checks the summary, the boxes and the files
 * on disk. Scans and runs work on the global thread pool, so tests that need an exact moment hold
 * a copy or a listing with a source planted through DataSourceFactory.
 */
#include "core/datasource/localdatasource.h"
#include "core/foldercompare/foldercompareengine.h"
#include "core/sync/foldersyncengine.h"
#include "ui/folder/datasourcefactory.h"
#include "ui/folder/foldercomparemodel.h"
#include "ui/sync/foldersyncwidget.h"
#include "ui/sync/syncplanfilter.h"

#include "tests/core/comparefixture.h"
#include "tests/ui/support/guitest.h"
#include "tests/ui/support/scriptedprompts.h"

#include <QCryptographicHash>
#include <QLayout>
#include <QDirIterator>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSemaphore>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTreeView>

#include <functional>

using namespace vexalo;
using vexalo::test::ScriptedPrompts;
using vexalo::test::TestTheme;
using vexalo::test::ThemeAndLanguage;

namespace {

// Translates in the widget's own context, so the expected text follows the language in force.
// Tests that spell out Chinese texts set zh_CN instead.
QString tx(const char* text)
{
    return QCoreApplication::translate("vexalo::FolderSyncWidget", text);
}
QString ok()
{
    return vexalo::test::okButtonText();
}
// The button texts are looked up at the call, so call these helpers after the language of the test
// has been set; otherwise the scripted text would not match the button.
QString yes()
{
    return QCoreApplication::translate("vexalo::Prompts", "是");
}
QString no()
{
    return QCoreApplication::translate("vexalo::Prompts", "否");
}

// The parts of the widget are found by object name, so renaming one there shows up when the tests
// run, not when they are built.
QLabel* statusOf(FolderSyncWidget& w)
{
    return w.findChild<QLabel*>("statusLabel");
}
QString summaryOf(FolderSyncWidget& w)
{
    return w.findChild<QLabel*>("summaryLabel")->text();
}
QTreeView* treeOf(FolderSyncWidget& w)
{
    return w.findChild<QTreeView*>("tree");
}
// The cast relies on the tree showing the FolderCompareModel itself, with no proxy model in
// between.
const CompareResult& resultOf(FolderSyncWidget& w)
{
    return static_cast<FolderCompareModel*>(treeOf(w)->model())->result();
}
// A failed check marks the test as failed but returns from this helper alone, and the caller goes
// on. The enabled check is needed because click() does nothing on a disabled button, which would
// look like a widget that did not react.
void click(FolderSyncWidget& w, const char* button)
{
    QPushButton* b = w.findChild<QPushButton*>(button);
    QVERIFY2(b, button);
    QVERIFY2(b->isEnabled(), button);
    b->click();
}
// This stays true until the status next changes. Waiting for it right after starting a run works
// because the click itself already replaces the text, as stopDuringAHeldCopy checks.
bool scanned(FolderSyncWidget& w)
{
    return statusOf(w)->text() == tx("扫描完成");
}

// Two roots L and R in a fresh folder.
struct Pair {
    // Must stay the first member, since L and R are initialised from it. Its destructor removes
    // both trees, so the tests declare the Pair before the widget that reads them.
    QTemporaryDir dir;
    QString L = dir.filePath("L");
    QString R = dir.filePath("R");
    // Files are written as path=content and joined by |, and the folders of a path come with it:
    // "d/sub/x.txt=1" also makes d and d/sub.
    bool build(const QString& left, const QString& right)
    {
        return fixture::buildTree(L, left) && fixture::buildTree(R, right);
    }
};

bool shownAndScanned(FolderSyncWidget& w)
{
    // A widget given both roots scans without being asked, so no click is needed. The 10 seconds
    // are a limit; the wait ends as soon as the status says so.
    return vexalo::test::showAndWait(&w) && QTest::qWaitFor([&] { return scanned(w); }, 10000);
}

// Every entry below root with its kind and, for files, its content's sha256.
QStringList manifest(const QString& root)
{
    QStringList out;
    // Hidden and System bring in dot files and special entries, so that a change to one of them is
    // noticed too.
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo fi = it.fileInfo();
        const QString rel = QDir(root).relativeFilePath(path);
        // The link test has to come first, because isDir() looks through a link: a link to a
        // folder would otherwise be noted as a folder and its target lost.
        if (fi.isSymLink()) {
            out << rel + " -> " + fi.symLinkTarget();
        } else if (fi.isDir()) {
            out << rel + "/";
        } else {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            out << rel + " " + QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
        }
    }
    // Directory order is not defined, and sorting is what lets two manifests be compared with a
    // plain ==.
    out.sort();
    return out;
}

QString run(const QString& program, const QStringList& args, int* exitCode = nullptr)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    // The callers here read the output instead: diff ends with a code other than 0 when trees
    // differ, which is an expected result in these tests.
    if (exitCode)
        *exitCode = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The entries rsync -rin would create or change (files, new folders) and delete.
void rsyncLists(const QStringList& extra, const QString& from, const QString& to, QSet<QString>& copies,
                QSet<QString>& deletes)
{
    // The n makes it a dry run, so nothing is changed, and i prints one line per entry. The slash
    // after from makes rsync compare the contents of the folder instead of placing the folder
    // itself inside to.
    const QString out = run("rsync", QStringList{"-rin"} + extra + QStringList{from + "/", to + "/"});
    for (QString line : out.split('\n', Qt::SkipEmptyParts)) {
        // The marker is 9 characters long and followed by blanks: "*deleting   c/f3.txt" gives
        // c/f3.txt. Folders end in a slash, which is cut off so that the path looks like those in
        // the plan.
        if (line.startsWith("*deleting")) {
            QString p = line.mid(9).trimmed();
            if (p.endsWith('/'))
                p.chop(1);
            deletes.insert(p);
        } else if (line.startsWith('>') || line.startsWith("cd")) {
            // Eleven flag characters and a blank come before the path, so ">f+++++++++ a/f1.txt"
            // gives a/f1.txt. Lines that begin in another way, such as a folder whose time alone
            // differs, create nothing and are passed over.
            QString p = line.mid(12);
            if (p.endsWith('/'))
                p.chop(1);
            // The root itself appears as "./", which is "." by now, and the plan has no entry for
            // it.
            if (p != ".")
                copies.insert(p);
        }
    }
}

// A generated pair: files the same on both sides (content and time), changed files (other size),
// one-sided files and folders.
void generatePair(const QString& L, const QString& R, quint32 seed)
{
    // The same seed gives the same pair, so a failing row can be repeated.
    QRandomGenerator rng(seed);
    QStringList items[2];
    for (int i = 0; i < 60; ++i) {
        const QString dir = QStringList{"", "a/", "a/b/", "c/"}.at(rng.bounded(4));
        // The index makes each name unique, so no draw overwrites another.
        const QString name = dir + QStringLiteral("f%1.txt").arg(i);
        const QString text = QString::number(rng.generate()).repeated(1 + rng.bounded(3));
        // Out of ten values, 0 to 4 give an identical file, 5 and 6 a changed one, 7 a left-only
        // and 8 a right-only file, and 9 a file in a folder that exists on one side.
        const int kind = rng.bounded(10);
        if (kind < 5) {
            items[0] << name + "=" + text;
            items[1] << name + "=" + text;
        } else if (kind < 7) {
            items[0] << name + "=" + text;
            // The appended word makes the file longer. rsync decides by size and time, so it sees
            // the change even when both files have the same time.
            items[1] << name + "=" + text + "changed";
        } else if (kind < 8) {
            items[0] << name + "=" + text;
        } else if (kind < 9) {
            items[1] << name + "=" + text;
        } else {
            // Two folder levels on one side make the modes create or delete nested folders, not
            // just files.
            items[rng.bounded(2)] << QStringLiteral("solo%1/x/%2.txt=%3").arg(i).arg(i).arg(text);
        }
    }
    fixture::buildTree(L, items[0].join('|'));
    fixture::buildTree(R, items[1].join('|'));
}

// Works out the expected plan with the engines directly, without the widget. It reads the folders
// as they are at the call, so call it before a run changes them. The test compares it with rsync
// and takes from its length the count that the widget must report.
QVector<SyncPlanItem> planFor(const QString& L, const QString& R, SyncMode mode, SyncDirection direction)
{
    FolderCompareEngine compare;
    compare.left = std::make_shared<LocalDataSource>(L);
    compare.right = std::make_shared<LocalDataSource>(R);
    const CompareResult tree = compare.compare();
    FolderSyncEngine sync;
    sync.left = compare.left;
    sync.right = compare.right;
    SyncOptions o;
    o.mode = mode;
    o.direction = direction;
    o.conflictPolicy = ConflictPolicy(3);
    sync.setOptions(o);
    return filterSyncPlan(sync.buildPlan(tree), {}).kept;
}

// Scripted prompts that also note the status label's text when each box comes.
class StatusAtPrompt : public ScriptedPrompts {
public:
    // Keeps a bare pointer, so the widget that owns the label has to outlive this object; the
    // tests declare the widget first.
    explicit StatusAtPrompt(QLabel* label) : m_label(label) {}
    int message(QWidget* parent, const MessagePrompt& prompt) override
    {
        // Read before the box is answered, because the scan that follows the answer replaces the
        // text.
        seen << m_label->text();
        // Called while the widget still waits for its answer, so a test can look at the state that
        // the user would see behind the box.
        if (onMessage)
            onMessage();
        return ScriptedPrompts::message(parent, prompt);
    }
    QStringList seen;
    std::function<void()> onMessage;

private:
    QLabel* m_label;
};

// A local source whose first copy waits until opened.
class GateSource : public LocalDataSource {
public:
    using LocalDataSource::LocalDataSource;
    // Runs on a pool thread. fetch_add returns the count before the call, so exactly one caller
    // sees 0 and waits, even if copies came at the same time. held tells the test that the copy
    // has arrived, and opened lets it go on. A test that never releases opened leaves the pool
    // thread blocked.
    void copyTo(const QString& sourcePath, const QString& targetPath, std::shared_ptr<DataSource> destination) override
    {
        if (copies.fetch_add(1) == 0) {
            held.release();
            opened.acquire();
        }
        // After the wait the real copy takes place, so held runs still leave real files to check.
        LocalDataSource::copyTo(sourcePath, targetPath, std::move(destination));
    }
    std::atomic<int> copies{0};
    QSemaphore held;
    QSemaphore opened;
};

// Installs a factory for the test's scope.
class FactoryScope {
public:
    // install() returns the maker it replaces, and the destructor puts that one back. Nested
    // scopes therefore have to end in reverse order.
    explicit FactoryScope(DataSourceFactory::Maker maker) : m_old(DataSourceFactory::install(std::move(maker))) {}
    ~FactoryScope() { DataSourceFactory::install(m_old); }

private:
    DataSourceFactory::Maker m_old;
};

} // namespace

class TestFolderSyncWidget : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // These tests take empty diff output as proof of equal trees, and run() also gives empty
        // output for a program that cannot start. A skip here leaves out the whole class.
        if (QStandardPaths::findExecutable("rsync").isEmpty() || QStandardPaths::findExecutable("diff").isEmpty())
            QSKIP("rsync and diff are needed");
    }

    void noRightDirectoryNoScan()
    {
        // Declared before the widget, so the widget is built under zh_CN and is gone again before
        // the old language comes back.
        ThemeAndLanguage tl(vexalo::test::currentTheme(), "zh_CN");
        FolderSyncWidget w("/tmp", QString());
        QVERIFY(vexalo::test::showAndWait(&w));
        QCOMPARE(statusOf(w)->text(), QStringLiteral("就绪"));
        QCOMPARE(summaryOf(w), QStringLiteral("等待扫描..."));
        ScriptedPrompts prompts;
        // The button stays enabled without a scan, and the click is answered with a box instead of
        // a run.
        prompts.answer("文件夹同步", "请先扫描目录", ok());
        click(w, "updateRightButton");
        QCOMPARE(prompts.records().size(), 1);
        // A path of blanks counts as no path, so Enter starts no scan and the status asks for both
        // folders.
        w.findChild<QLineEdit*>("rightEdit")->setText("  ");
        QTest::keyClick(w.findChild<QLineEdit*>("rightEdit"), Qt::Key_Return);
        QCOMPARE(statusOf(w)->text(), QStringLiteral("请先选择左右目录"));
    }

    void fontSettings_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("icon");
        // Sizes are kept within 9 to 40. The icon sizes fit the font size plus 2, kept within 16
        // to 32: 15 gives 17, 20 gives 22, 9 gives 11 and so 16, 40 gives 42 and so 32.
        QTest::newRow("default") << QVariant() << 15 << 17;
        QTest::newRow("below the range") << QVariant(5) << 9 << 16;
        QTest::newRow("8 is below too") << QVariant(8) << 9 << 16;
        QTest::newRow("above") << QVariant(99) << 40 << 32;
        QTest::newRow("inside") << QVariant(20) << 20 << 22;
    }
    void fontSettings()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, size);
        QFETCH(int, icon);
        QSettings s;
        // An invalid QVariant stands for a setting that was never stored, so the key is removed
        // and not written.
        if (stored.isValid())
            s.setValue("folder/fontSize", stored);
        else
            s.remove("folder/fontSize");
        // A family made of blanks counts as not set, which is why the style sheet below must name
        // the default one.
        s.setValue("folder/fontFamily", "  ");
        // The settings must be in place before this line, since nothing later in the test makes
        // the widget read them again.
        FolderSyncWidget w{QString(), QString()};
        QVERIFY(w.styleSheet().contains(QStringLiteral("font-size: %1px").arg(size)));
        QVERIFY(w.styleSheet().contains("\"Segoe UI\""));
        QCOMPARE(treeOf(w)->iconSize(), QSize(icon, icon));
        QFont f("Segoe UI");
        f.setPixelSize(size);
        // The height of a font differs between machines, so the expected value is measured with an
        // equal font. It is that height plus 2, but at least 20.
        QCOMPARE(treeOf(w)->header()->height(), std::max(20, QFontMetrics(f).height() + 2));
        // Leaves both keys unset, so the widgets of later slots get the default font.
        s.remove("folder/fontSize");
        s.remove("folder/fontFamily");
    }

    // A scan, the summary, top-level folders expanded, deeper ones not; an emptied path keeps the tree.
    void scanAndEmptiedPath()
    {
        ThemeAndLanguage tl(vexalo::test::currentTheme(), "zh_CN");
        Pair p;
        const QString &L = p.L, &R = p.R;
        QVERIFY(p.build("same.txt=a|d/sub/x.txt=1|lonly.txt=1|diff.txt=abc", "same.txt=a|d/sub/x.txt=1|ronly.txt=1|diff.txt=abcd"));
        FolderSyncWidget w(L, R);
        QVERIFY(shownAndScanned(w));
        // The total counts entries present on both sides, folders included: same.txt, d, d/sub,
        // d/sub/x.txt and diff.txt make 5. The one-sided files appear just in the last two
        // numbers.
        QCOMPARE(summaryOf(w), QStringLiteral("总计: 5 | 相同: 4 | 不同: 1 | 仅左: 1 | 仅右: 1"));
        QTreeView* t = treeOf(w);
        // Folders sort before files, so row 0 is d, and its own row 0 is d/sub.
        const QModelIndex d = t->model()->index(0, 0);
        QVERIFY(t->isExpanded(d));
        QVERIFY(!t->isExpanded(t->model()->index(0, 0, d)));

        w.findChild<QLineEdit*>("leftEdit")->clear();
        QTest::keyClick(w.findChild<QLineEdit*>("leftEdit"), Qt::Key_Return);
        QCOMPARE(statusOf(w)->text(), QStringLiteral("请先选择左右目录"));
        QCOMPARE(t->model()->rowCount(), 5);
        // The synchronisation still acts on the folders of the tree.
        ScriptedPrompts prompts;
        // The two items are lonly.txt and diff.txt. An update deletes nothing, so ronly.txt stays
        // and is still counted as right only afterwards.
        prompts.answer("文件夹同步", "已处理 2 项。", ok());
        click(w, "updateRightButton");
        // The tree is scanned afresh from the folders synchronised, never left half done.
        QTRY_VERIFY(scanned(w));
        QCOMPARE(summaryOf(w), QStringLiteral("总计: 6 | 相同: 6 | 不同: 0 | 仅左: 0 | 仅右: 1"));
        QCOMPARE(QFile(R + "/lonly.txt").exists(), true);
        // The 3 bytes of the left abc have replaced the 4 bytes of abcd.
        QCOMPARE(QFileInfo(R + "/diff.txt").size(), 3);
    }

    void identicalFoldersNothingToDo()
    {
        ThemeAndLanguage tl(vexalo::test::currentTheme(), "zh_CN");
        Pair p;
        const QString &L = p.L, &R = p.R;
        QVERIFY(p.build("a.txt=1|d/b.txt=2", "a.txt=1|d/b.txt=2"));
        FolderSyncWidget w(L, R);
        QVERIFY(shownAndScanned(w));
        ScriptedPrompts prompts;
        for (const char* b : {"updateBothButton", "updateLeftButton", "updateRightButton", "mirrorLeftButton",
                              "mirrorRightButton"}) {
            // An answer serves one prompt, so each click gets its own. With nothing to do no run
            // starts, and the next button can be clicked at once.
            prompts.answer("文件夹同步", "没有需要同步的项目。", ok());
            click(w, b);
        }
        QCOMPARE(prompts.records().size(), 5);
        // The scripted fragment would also match a longer text, so the whole text is compared to
        // rule out an added note about conflicts.
        for (const auto& r : prompts.records())
            QCOMPARE(r.text, QStringLiteral("没有需要同步的项目。"));
    }

    // Both sides differ in content only: update both has nothing but conflicts to report.
    void updateBothOnlyConflicts()
    {
        ThemeAndLanguage tl(vexalo::test::currentTheme(), "zh_CN");
        Pair p;
        const QString &L = p.L, &R = p.R;
        QVERIFY(p.build("a.txt=1|d/b.txt=2", "a.txt=11|d/b.txt=22"));
        FolderSyncWidget w(L, R);
        QVERIFY(shownAndScanned(w));
        ScriptedPrompts prompts;
        // Two files give three conflicts because the folder d, which differs through b.txt, is
        // counted as well.
        prompts.answer("文件夹同步", "（有 3 项内容冲突，已跳过）", ok());
        click(w, "updateBothButton");
        QCOMPARE(prompts.records().size(), 1);
    }

    // A selection of conflicts only, with copyable items outside it.
    void selectionOfConflictsOnly()
    {
        ThemeAndLanguage tl(vexalo::test::currentTheme(), "zh_CN");
        Pair p;
        const QString &L = p.L, &R = p.R;
        QVERIFY(p.build("a.txt=1|lonly.txt=x", "a.txt=11|ronly.txt=y"));
        FolderSyncWidget w(L, R);
        QVERIFY(shownAndScanned(w));
        QTreeView* t = treeOf(w);
        // Row 0 is a.txt, the one file on both sides. lonly.txt and ronly.txt could be copied but
        // lie outside the selection, so the box may mention neither.
        t->selectionModel()->select(t->model()->index(0, 0),
                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        ScriptedPrompts prompts;
        prompts.answer("文件夹同步", "选中的内容中没有需要同步的项目。\n（有 1 项内容冲突，已跳过）", ok());
        click(w, "updateBothButton");
        QCOMPARE(prompts.records().size(), 1);
    }

    // "选择差异" selects top-level rows only, and a run over them covers everything below.
    void selectDifferencesThenRun()
    {
        ThemeAndLanguage tl(vexalo::test::currentTheme(), "zh_CN");
        Pair p;
        const QString &L = p.L, &R = p.R;
        QVERIFY(p.build("same.txt=1|d/x.txt=1|d/y/z.txt=2|k.txt=1", "same.txt=1|d/x.txt=11|k.txt=1"));
        FolderSyncWidget w(L, R);
        QVERIFY(shownAndScanned(w));
        // The slot is called by name through the meta-object, so a renamed slot is noticed at run
        // time and not by the compiler.
        QMetaObject::invokeMethod(&w, "onSelectDifferences");
        QTreeView* t = treeOf(w);
        // selectedRows(3) returns the cell in column 3 of each fully selected row. That is d
        // alone: the differing entries below it are not selected themselves.
        const QModelIndexList rows = t->selectionModel()->selectedRows(3);
        QCOMPARE(rows.size(), 1);
        QVERIFY(!rows.at(0).parent().isValid());
        ScriptedPrompts prompts;
        // The four items are d, d/x.txt, d/y and d/y/z.txt, so the selected folder stands for its
        // whole branch.
        prompts.answer("文件夹同步", "已处理 4 项。", ok());
        click(w, "updateRightButton");
        QTRY_VERIFY(scanned(w));
        QCOMPARE(run("diff", {"-rq", L, R}), QString());
    }

    // Each mode on generated pairs: the plan against rsync, then the trees after the run.
    void modesAgainstRsync_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("direction");
        for (quint32 seed : {3u, 11u}) {
            // The numbers are cast to SyncMode and SyncDirection later. Mode 0 is update, 1 mirror
            // and 2 both; direction 0 goes to the right and 1 to the left.
            QTest::addRow("update right %u", seed) << "updateRightButton" << 0 << 0;
            QTest::addRow("update left %u", seed) << "updateLeftButton" << 0 << 1;
            QTest::addRow("mirror right %u", seed) << "mirrorRightButton" << 1 << 0;
            QTest::addRow("mirror left %u", seed) << "mirrorLeftButton" << 1 << 1;
            QTest::addRow("both %u", seed) << "updateBothButton" << 2 << 0;
        }
    }
    void modesAgainstRsync()
    {
        ThemeAndLanguage tl(vexalo::test::currentTheme(), "zh_CN");
        QFETCH(QString, button);
        QFETCH(int, mode);
        QFETCH(int, direction);
        // Takes the last word of the row's tag, so "mirror left 11" gives 11. A new row has to end
        // with its seed too.
        const quint32 seed = QString(QTest::currentDataTag()).section(' ', -1).toUInt();
        QTemporaryDir dir;
        const QString L = dir.filePath("L"), R = dir.filePath("R");
        generatePair(L, R, seed);
        const QString from = direction == 0 ? L : R;
        const QString to = direction == 0 ? R : L;

        // The plan and the rsync lists below have to be made before the click, because the run
        // changes the folders they describe.
        const QVector<SyncPlanItem> plan = planFor(L, R, SyncMode(mode), SyncDirection(direction));
        QSet<QString> copies[2], deletes;
        for (const SyncPlanItem& item : plan) {
            // Index 0 of the copy sets means towards the right and 1 towards the left, for the
            // plan and for rsync alike.
            const int way = item.action == CopyRightToLeft ? 1 : 0;
            const QString target = (way == 0 ? R : L) + "/" + item.target.relativePath;
            if (item.action == CopyLeftToRight || item.action == CopyRightToLeft) {
                // The plan can hold a folder that exists on both sides, while rsyncLists takes in
                // new folders alone, so existing ones are left out of the comparison.
                if (!item.source.isDir || !QFileInfo::exists(target))
                    copies[way].insert(item.source.relativePath);
            } else if (item.action == DeleteLeft || item.action == DeleteRight) {
                deletes.insert(item.target.relativePath);
            }
        }
        QSet<QString> rsyncCopies[2], rsyncDeletes;
        // For "both", each direction is asked separately and existing files are ignored. A file
        // that differs between the sides is then in neither list, just as the plan leaves
        // conflicts alone.
        if (mode == 2) {
            rsyncLists({"--ignore-existing"}, L, R, rsyncCopies[0], rsyncDeletes);
            rsyncLists({"--ignore-existing"}, R, L, rsyncCopies[1], rsyncDeletes);
        } else {
            // The set for the other direction stays empty, so the comparison below also shows that
            // a one-way plan copies nothing backwards.
            rsyncLists(mode == 1 ? QStringList{"--delete"} : QStringList{}, from, to, rsyncCopies[direction], rsyncDeletes);
        }
        QCOMPARE(copies[0], rsyncCopies[0]);
        QCOMPARE(copies[1], rsyncCopies[1]);
        QCOMPARE(deletes, rsyncDeletes);
        // Two empty lists would match as well, so the pair must really give the plan some work.
        QVERIFY(!plan.isEmpty());

        // Conflicts of "both": files on both sides whose content differs.
        QStringList conflicts;
        // diff starts a line with "Files" for a differing file and with "Only in" for a one-sided
        // entry. The lines are taken before the run, since conflicts are skipped and must be
        // exactly what is left afterwards.
        if (mode == 2) {
            for (const QString& line : run("diff", {"-rq", L, R}).split('\n', Qt::SkipEmptyParts))
                if (line.startsWith("Files "))
                    conflicts << line;
        }
        FolderSyncWidget w(L, R);
        QVERIFY(shownAndScanned(w));
        StatusAtPrompt prompts(statusOf(w));
        // The confirmation comes just when something is to be deleted. Scripting it without
        // deletes would leave an unused answer, which fails the test.
        if (mode == 1 && !deletes.isEmpty())
            prompts.answer("镜像同步", QStringLiteral("目标侧多余的 %1 项").arg(deletes.size()), yes());
        // The count is the full length of the plan, so it can be larger than the sets compared
        // with rsync, which leave out existing folders.
        prompts.answer("文件夹同步", QStringLiteral("已处理 %1 项。\n列表将重新扫描。").arg(plan.size()), ok());
        click(w, button.toLatin1().constData());
        QTRY_VERIFY(scanned(w));
        // A mirror may have shown its confirmation first, so the report is the last box seen.
        QCOMPARE(prompts.seen.last(), QStringLiteral("同步完成"));
        const QStringList after = run("diff", {"-rq", L, R}).split('\n', Qt::SkipEmptyParts);
        if (mode == 1) {
            QCOMPARE(after, QStringList());
        } else if (mode == 2) {
            QCOMPARE(after, conflicts);
        } else {
            // Entries deeper down read "Only in <to>/a: ...", which begins the same way. An update
            // may leave extras on its target side and no other difference.
            const QString onlyTarget = QStringLiteral("Only in %1").arg(to);
            for (const QString& line : after)
                QVERIFY2(line.startsWith(onlyTarget), qPrintable(line));
        }
    }

    void mirrorAnsweredNo()
    {
        ThemeAndLanguage tl(vexalo::test::currentTheme(), "zh_CN");
        Pair p;
        const QString &L = p.L, &R = p.R;
        QVERIFY(p.build("a.txt=1|n.txt=2", "a.txt=12|extra/x.txt=3|y.txt=4"));
        const QStringList ml = manifest(L), mr = manifest(R);
        FolderSyncWidget w(L, R);
        QVERIFY(shownAndScanned(w));
        ScriptedPrompts prompts;
        // The three are extra, extra/x.txt and y.txt. Overwriting a.txt and adding n.txt are not
        // deletions and are not counted.
        prompts.answer("镜像同步", "镜像会删除目标侧多余的 3 项，确定继续吗？", no());
        click(w, "mirrorRightButton");
        QCOMPARE(prompts.records().size(), 1);
        // Index 1 is 否, so pressing Enter by reflex deletes nothing.
        QCOMPARE(prompts.records().at(0).defaultButton, 1);
        // The second click closes the box with Esc, which must count as a refusal too.
        prompts.cancel("镜像同步");
        click(w, "mirrorRightButton");
        QCOMPARE(manifest(L), ml);
        QCOMPARE(manifest(R), mr);
        // The status still shows the scan, so neither refusal started a run.
        QCOMPARE(statusOf(w)->text(), QStringLiteral("扫描完成"));
    }

    // A mirror without deletes asks nothing.
    void mirrorWithoutDeletesAsksNothing()
    {
        ThemeAndLanguage tl(vexalo::test::currentTheme(), "zh_CN");
        Pair p;
        const QString &L = p.L, &R = p.R;
        QVERIFY(p.build("a.txt=1|n.txt=2", "a.txt=1"));
        FolderSyncWidget w(L, R);
        QVERIFY(shownAndScanned(w));
        ScriptedPrompts prompts;
        // No answer is scripted for 镜像同步, so a confirmation would fail the test at once. The one
        // item is n.txt.
        prompts.answer("文件夹同步", "已处理 1 项。", ok());
        click(w, "mirrorRightButton");
        QTRY_VERIFY(scanned(w));
        QCOMPARE(prompts.records().size(), 1);
    }

    void refusedRoots_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("text");
        QTest::newRow("equal") << "L" << "L" << "左右目录相同，无法同步";
        // The link and the path with .. differ from L as text but lead to the same folder, so
        // comparing the typed paths would not be enough to refuse them.
        QTest::newRow("aliased by a link") << "L" << "alias" << "左右目录相同，无法同步";
        QTest::newRow("aliased by ..") << "L" << "L/sub/.." << "左右目录相同，无法同步";
        QTest::newRow("right inside left") << "L" << "L/sub" << "左右目录相互包含，无法同步";
        QTest::newRow("left inside right") << "L/sub" << "L" << "左右目录相互包含，无法同步";
    }
    void refusedRoots()
    {
        ThemeAndLanguage tl(vexalo::test::currentTheme(), "zh_CN");
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(QString, text);
        QTemporaryDir dir;
        QVERIFY(fixture::buildTree(dir.filePath("L"), "a.txt=1|sub/b.txt=2|sub/c/d.txt=3|e.txt=9"));
        QVERIFY(QFile::link(dir.filePath("L"), dir.filePath("alias")));
        const QStringList before = manifest(dir.filePath("L"));
        FolderSyncWidget w(dir.filePath(left), dir.filePath(right));
        QVERIFY(vexalo::test::showAndWait(&w));
        // Such roots can still be scanned and shown; the refusal comes when a button asks for a
        // run.
        QTRY_VERIFY(scanned(w));
        QVERIFY(treeOf(w)->model()->rowCount() > 0);
        ScriptedPrompts prompts;
        for (const char* b : {"updateBothButton", "updateLeftButton", "updateRightButton", "mirrorLeftButton",
                              "mirrorRightButton"}) {
            prompts.answer("文件夹同步", text, ok());
            click(w, b);
        }
        QCOMPARE(prompts.records().size(), 5);
        for (const auto& r : prompts.records())
            QCOMPARE(r.text, text);
        // In each row both roots are L or lie inside it, so this one manifest covers whatever a
        // run could have touched.
        QCOMPARE(manifest(dir.filePath("L")), before);
    }

    // A folder where a file must go: partly failed, with the counts.
    void folderWhereAFileMustGo()
    {
        ThemeAndLanguage tl(vexalo::test::currentTheme(), "zh_CN");
        Pair p;
        const QString &L = p.L, &R = p.R;
        QVERIFY(p.build("a.txt=1|n.txt=2", "b.txt=1"));
        FolderSyncWidget w(L, R);
        QVERIFY(shownAndScanned(w));
        // Built after the scan on purpose. The plan still takes n.txt as missing on the right, and
        // its copy then meets a folder of that name. Built earlier, it would have been part of the
        // scan.
        QVERIFY(fixture::buildTree(R, "n.txt/inside.txt=keep"));
        StatusAtPrompt prompts(statusOf(w));
        // Both items are attempted: n.txt fails while a.txt is copied, so one failure does not end
        // the run.
        prompts.answer("文件夹同步", "已处理 2 项，其中 1 项失败。\n列表将重新扫描。", ok());
        click(w, "updateRightButton");
        QTRY_COMPARE(prompts.records().size(), 1);
        QCOMPARE(prompts.seen, QStringList{QStringLiteral("同步结束（部分失败）")});
        QTRY_VERIFY(scanned(w));
        QCOMPARE(QFile(R + "/n.txt/inside.txt").exists(), true);
        QCOMPARE(QFile(R + "/a.txt").exists(), true);
    }

    // A mirror that deletes a link to a folder removes the link, not what it points to.
    void mirrorDeletesALinkNotItsTarget()
    {
        ThemeAndLanguage tl(vexalo::test::currentTheme(), "zh_CN");
        Pair p;
        const QString &L = p.L, &R = p.R;
        QVERIFY(p.build("a.txt=1", "a.txt=1"));
        // The folder lies beside L and R and is reached through the link alone, so a change in it
        // would mean that the delete followed the link.
        QVERIFY(fixture::buildTree(p.dir.filePath("outside"), "keep.txt=precious|deep/x.txt=1"));
        QVERIFY(QFile::link(p.dir.filePath("outside"), R + "/ln"));
        const QStringList outside = manifest(p.dir.filePath("outside"));
        FolderSyncWidget w(L, R);
        QVERIFY(shownAndScanned(w));
        ScriptedPrompts prompts;
        // The fragment leaves out the number, so this test does not settle how many items the link
        // counts for.
        prompts.answer("镜像同步", "目标侧多余的", yes());
        prompts.answer("文件夹同步", "列表将重新扫描。", ok());
        click(w, "mirrorRightButton");
        QTRY_COMPARE(prompts.records().size(), 2);
        QTRY_VERIFY(scanned(w));
        // exists() looks through a link and is also false for a dangling one. Asking isSymLink()
        // as well shows that the link itself has gone.
        QVERIFY(!QFileInfo(R + "/ln").isSymLink());
        QVERIFY(!QFileInfo::exists(R + "/ln"));
        QCOMPARE(manifest(p.dir.filePath("outside")), outside);
    }

    // Stop while the first copy is held: the texts, the counts, and a fresh scan.
    void stopDuringAHeldCopy()
    {
        ThemeAndLanguage tl(vexalo::test::currentTheme(), "zh_CN");
        Pair p;
        const QString &L = p.L, &R = p.R;
        QVERIFY(p.build("a.txt=1|b.txt=2|c.txt=3", "z.txt=1"));
        // The scan and the run both get this source for the left side. A scan copies nothing, so
        // the first copy, the one that waits, belongs to the run.
        auto gate = std::make_shared<GateSource>(L);
        FactoryScope scope([&](const QString& root) -> std::shared_ptr<DataSource> {
            if (root == L)
                return gate;
            return std::make_shared<LocalDataSource>(root);
        });
        FolderSyncWidget w(L, R);
        QVERIFY(shownAndScanned(w));
        StatusAtPrompt prompts(statusOf(w));
        prompts.answer("文件夹同步", "已停止：已处理 1 / 3 项。\n列表将重新扫描。", ok());
        click(w, "updateRightButton");
        // Checked without waiting, because the text and the state of the buttons must already have
        // changed when the click returns.
        QCOMPARE(statusOf(w)->text(), QStringLiteral("正在同步 3 项..."));
        QVERIFY(w.findChild<QPushButton*>("stopButton")->isEnabled());
        QVERIFY(!w.findChild<QPushButton*>("scanButton")->isEnabled());
        // Waits until the copy has really begun. A stop before that point could end with 0 items
        // done, as in the next test.
        QVERIFY(gate->held.tryAcquire(1, 10000));
        vexalo::test::saveScreenshot(&w, "running");
        click(w, "stopButton");
        QCOMPARE(statusOf(w)->text(), QStringLiteral("正在停止..."));
        // Released after the stop was asked for: the copy in hand is finished, and the other two
        // are never begun, hence 1 / 3 and a copy count of 1.
        gate->opened.release();
        QTRY_COMPARE(prompts.records().size(), 1);
        QTRY_VERIFY(scanned(w));
        QCOMPARE(gate->copies.load(), 1);
        QCOMPARE(prompts.seen, QStringList{QStringLiteral("同步已停止")});
        QVERIFY(!w.findChild<QPushButton*>("stopButton")->isEnabled());
        // The tree is a fresh scan: one copied file is now on both sides.
        QCOMPARE(summaryOf(w), QStringLiteral("总计: 1 | 相同: 1 | 不同: 0 | 仅左: 2 | 仅右: 1"));
    }

    // Stop while the run's task still waits for a pool thread: nothing is executed.
    void stopWhileThePoolIsBusy()
    {
        ThemeAndLanguage tl(vexalo::test::currentTheme(), "zh_CN");
        Pair p;
        const QString &L = p.L, &R = p.R;
        QVERIFY(p.build("a.txt=1|b.txt=2|c.txt=3", "z.txt=1"));
        const QStringList before = manifest(R);
        FolderSyncWidget w(L, R);
        QVERIFY(shownAndScanned(w));
        QThreadPool* pool = QThreadPool::globalInstance();
        const int threads = pool->maxThreadCount();
        QSemaphore started, release;
        // One blocking task for each pool thread leaves no thread free, so the task of the run has
        // to queue.
        for (int i = 0; i < threads; ++i)
            pool->start([&] {
                started.release();
                release.acquire();
            });
        // Goes on when all the blockers are running; before that, the run could still have found a
        // free thread.
        QVERIFY(started.tryAcquire(threads, 10000));
        ScriptedPrompts prompts;
        prompts.answer("文件夹同步", "已停止：已处理 0 / 3 项。\n列表将重新扫描。", ok());
        click(w, "updateRightButton");
        click(w, "stopButton");
        // The stop is already set when the threads come free, so the run ends at 0 / 3 without
        // touching the right side.
        release.release(threads);
        QTRY_COMPARE(prompts.records().size(), 1);
        QTRY_VERIFY(scanned(w));
        QCOMPARE(manifest(R), before);
    }

    // A scan started during a run, still going when the run ends, is dropped for a fresh one.
    void scanDuringARun()
    {
        ThemeAndLanguage tl(vexalo::test::currentTheme(), "zh_CN");
        Pair p;
        const QString &L = p.L, &R = p.R;
        QVERIFY(p.build("a.txt=1|b.txt=2|d/c.txt=3", "z.txt=1"));
        auto gate = std::make_shared<GateSource>(L);
        std::shared_ptr<fixture::ProbeSource> heldScan;
        std::atomic<int> made{0};
        FactoryScope scope([&](const QString& root) -> std::shared_ptr<DataSource> {
            // Sources are made in pairs, left before right, so the left ones have even numbers. If
            // the widget made more or fewer sources per scan or run, these numbers would have to
            // change with it.
            const int n = made++;
            // 0, 1: first scan; 2, 3: the run; 4, 5: the scan during the run (left held); then fresh.
            if (root == L && (n == 2))
                return gate;
            if (root == L && n == 4) {
                heldScan = std::make_shared<fixture::ProbeSource>(root);
                // Set before the source is handed out, so the scan cannot get past its first
                // listing.
                heldScan->holdFirstListing = true;
                return heldScan;
            }
            return std::make_shared<LocalDataSource>(root);
        });
        FolderSyncWidget w(L, R);
        QVERIFY(shownAndScanned(w));
        ScriptedPrompts prompts;
        prompts.answer("文件夹同步", "已处理 4 项。", ok());
        click(w, "updateRightButton");
        QVERIFY(gate->held.tryAcquire(1, 10000));
        // Confirms that the run has taken numbers 2 and 3, so the next left source is number 4,
        // the held one.
        QVERIFY(made == 4);
        {
            QTest::keyClick(w.findChild<QLineEdit*>("rightEdit"), Qt::Key_Return);
            QVERIFY(heldScan);
            fixture::HeldListing realHold(heldScan);
            realHold.waitUntilHeld();
            QCOMPARE(statusOf(w)->text(), QStringLiteral("正在扫描..."));
            // Lets the run end while the scan is still held. The box and the finished status that
            // follow must then come from a fresh scan, because the held one cannot finish.
            gate->opened.release();
            QTRY_COMPARE(prompts.records().size(), 1);
            QTRY_VERIFY(scanned(w));
        }
        // The held scan ran on after its release; its result must not replace the fresh one.
        QThreadPool::globalInstance()->waitForDone(10000);
        // Delivers what the released scan may have posted to this thread, so that a late result
        // would show before the checks.
        QCoreApplication::processEvents();
        QVERIFY(scanned(w));
        // An independent comparison of the folders as they are now serves as the expected tree.
        FolderCompareEngine fresh;
        fresh.left = std::make_shared<LocalDataSource>(L);
        fresh.right = std::make_shared<LocalDataSource>(R);
        QCOMPARE(fixture::render(resultOf(w).children), fixture::render(fresh.compare().children));
        QCOMPARE(summaryOf(w), QStringLiteral("总计: 4 | 相同: 4 | 不同: 0 | 仅左: 0 | 仅右: 1"));
    }

    void closedDuringAScan()
    {
        Pair p;
        const QString &L = p.L, &R = p.R;
        QVERIFY(p.build("a.txt=1|d/c.txt=3", "z.txt=1"));
        auto probe = std::make_shared<fixture::ProbeSource>(L);
        FactoryScope scope([&](const QString& root) -> std::shared_ptr<DataSource> {
            if (root == L)
                return probe;
            return std::make_shared<LocalDataSource>(root);
        });
        fixture::HeldListing held(probe);
        // Created with new, so the test can destroy the widget at a chosen moment in the middle of
        // the scan.
        auto* w = new FolderSyncWidget(L, R);
        QVERIFY(vexalo::test::showAndWait(w));
        held.waitUntilHeld();
        delete w;
        held.open();
        QThreadPool::globalInstance()->waitForDone(10000);
        // The scan ends after the widget has gone, and its posted results are delivered here.
        // There is nothing left to compare: the test passes when this does no harm.
        QCoreApplication::processEvents();
    }

    void closedDuringARun()
    {
        ThemeAndLanguage tl(vexalo::test::currentTheme(), "zh_CN");
        Pair p;
        const QString &L = p.L, &R = p.R;
        QVERIFY(p.build("a.txt=1|b.txt=2|d/c.txt=3", "z.txt=1"));
        auto gate = std::make_shared<GateSource>(L);
        FactoryScope scope([&](const QString& root) -> std::shared_ptr<DataSource> {
            if (root == L)
                return gate;
            return std::make_shared<LocalDataSource>(root);
        });
        auto* w = new FolderSyncWidget(L, R);
        QVERIFY(vexalo::test::showAndWait(w));
        QTRY_VERIFY(scanned(*w));
        click(*w, "updateRightButton");
        QVERIFY(gate->held.tryAcquire(1, 10000));
        // The copy is still held here and is released on the next line, so a destructor that
        // waited for the run would hang.
        delete w;
        gate->opened.release();
        QThreadPool::globalInstance()->waitForDone(10000);
        QCoreApplication::processEvents();
        // Leaving out z.txt, which exists on the right alone, the sides are equal: closing the
        // widget did not cut the run short.
        QCOMPARE(run("diff", {"-rq", "-x", "z.txt", L, R}), QString());
    }

    void contextMenuOnEmptyAreaClearsSelection()
    {
        Pair p;
        const QString &L = p.L, &R = p.R;
        QVERIFY(p.build("a.txt=1", "b.txt=1"));
        FolderSyncWidget w(L, R);
        QVERIFY(vexalo::test::showAndWait(&w, QSize(900, 500)));
        QTRY_VERIFY(scanned(w));
        QTreeView* t = treeOf(w);
        t->selectAll();
        // Queued before the menu opens, because the call below does not return until the menu has
        // been closed.
        QTimer::singleShot(0, [] {
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
        });
        // The point is 3 pixels above the bottom edge of the viewport, well below the two rows, so
        // it hits no row.
        QMetaObject::invokeMethod(&w, "onContextMenu", Q_ARG(QPoint, QPoint(5, t->viewport()->height() - 3)));
        QVERIFY(t->selectionModel()->selectedRows().isEmpty());
    }

    // Browse answers and the swap button start a scan of the new roots; a cancelled browse changes nothing.
    void browseAndSwap()
    {
        ThemeAndLanguage tl(vexalo::test::currentTheme(), "zh_CN");
        Pair p;
        const QString &L = p.L, &R = p.R;
        QVERIFY(p.build("a.txt=1", "b.txt=1|c.txt=2"));
        FolderSyncWidget w(L, QString());
        QVERIFY(vexalo::test::showAndWait(&w));
        ScriptedPrompts prompts;
        // With this prompt cancelled the right side stays empty, so no scan starts and the status
        // remains 就绪.
        prompts.cancel("选择右侧目录");
        click(w, "rightBrowseButton");
        QCOMPARE(statusOf(w)->text(), QStringLiteral("就绪"));
        prompts.answerFiles("选择右侧目录", {R});
        click(w, "rightBrowseButton");
        QCOMPARE(w.findChild<QLineEdit*>("rightEdit")->text(), R);
        QTRY_VERIFY(scanned(w));
        // The sides have no name in common, so the total is 0. After the swap the two last numbers
        // change places.
        QCOMPARE(summaryOf(w), QStringLiteral("总计: 0 | 相同: 0 | 不同: 0 | 仅左: 1 | 仅右: 2"));
        click(w, "swapButton");
        QCOMPARE(w.findChild<QLineEdit*>("leftEdit")->text(), R);
        QTRY_VERIFY(scanned(w));
        QCOMPARE(summaryOf(w), QStringLiteral("总计: 0 | 相同: 0 | 不同: 0 | 仅左: 2 | 仅右: 1"));
    }

    // A right click on an unselected row makes it the only selected one; on a selected row it keeps the selection.
    void contextMenuOnRows()
    {
        Pair p;
        const QString &L = p.L, &R = p.R;
        QVERIFY(p.build("a.txt=1|b.txt=1|c.txt=1", "d.txt=1"));
        FolderSyncWidget w(L, R);
        QVERIFY(shownAndScanned(w));
        QTreeView* t = treeOf(w);
        // Has to be called before each menu, since one timer closes one popup.
        auto closeMenu = [] {
            QTimer::singleShot(0, [] {
                if (QWidget* popup = QApplication::activePopupWidget())
                    popup->close();
            });
        };
        // Gives a point in viewport coordinates, the same kind that the test for the empty area
        // passes to the slot.
        auto rowPos = [&](int row) { return t->visualRect(t->model()->index(row, 0)).center(); };
        t->selectionModel()->select(t->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        t->selectionModel()->select(t->model()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        closeMenu();
        QMetaObject::invokeMethod(&w, "onContextMenu", Q_ARG(QPoint, rowPos(1)));
        QCOMPARE(t->selectionModel()->selectedRows().size(), 2);
        closeMenu();
        QMetaObject::invokeMethod(&w, "onContextMenu", Q_ARG(QPoint, rowPos(2)));
        QCOMPARE(t->selectionModel()->selectedRows().size(), 1);
        QCOMPARE(t->selectionModel()->selectedRows().at(0).row(), 2);
    }

    // A burst of progress shows its first text at once and its last one when the interval ends.
    void progressTextsAreThrottled()
    {
        // With no roots there is no scan, so no other progress text can get in between.
        FolderSyncWidget w{QString(), QString()};
        QMetaObject::invokeMethod(&w, "onProgress", Q_ARG(int, 0), Q_ARG(int, 0), Q_ARG(QString, "m0"));
        QCOMPARE(statusOf(w)->text(), QStringLiteral("m0"));
        // The loop never returns to the event loop, so the throttle timer cannot run out by itself
        // and the label must still read m0.
        for (int i = 1; i < 200; ++i)
            QMetaObject::invokeMethod(&w, "onProgress", Q_ARG(int, i), Q_ARG(int, 0), Q_ARG(QString, QString("m%1").arg(i)));
        QCOMPARE(statusOf(w)->text(), QStringLiteral("m0"));
        // The timer is picked out by being active, since the widget may own others that are not
        // running.
        QTimer* pending = nullptr;
        for (QTimer* t : w.findChildren<QTimer*>())
            if (t->isActive())
                pending = t;
        QVERIFY(pending);
        QVERIFY(pending->interval() <= 50);
        // Fired by hand instead of waiting, which makes the result independent of the machine's
        // speed. The label jumps to the last text, and those in between are dropped.
        QVERIFY(vexalo::test::fireTimer(pending));
        QCOMPARE(statusOf(w)->text(), QStringLiteral("m199"));
    }

    // Screenshots: a scanned pair of every status with the differences selected, and a partly failed run.
    void looks()
    {
        Pair p;
        const QString &L = p.L, &R = p.R;
        QVERIFY(p.build("same.txt=1|changed.txt=12345|left-only.txt=1|docs/a.md=x|docs/b.md=y|only-left-dir/x=1|n.txt=2", "same.txt=1|changed.txt=12|right-only.txt=1|docs/a.md=x|docs/b.md=yy|only-right-dir/y=1"));
        FolderSyncWidget w(L, R);
        QVERIFY(vexalo::test::showAndWait(&w, QSize(1100, 460)));
        QTRY_VERIFY(scanned(w));
        QMetaObject::invokeMethod(&w, "onSelectDifferences");
        vexalo::test::saveScreenshot(&w, "scanned");
        // A held run, then its partly failed end as the report comes.
        QVERIFY(fixture::buildTree(R, "n.txt/inside.txt=keep"));
        // Clears the selection made for the first picture, so that the run covers the whole tree.
        treeOf(w)->clearSelection();
        // Planted after the scan: the run asks the factory for new sources and so gets the gate
        // for its left side.
        auto gate = std::make_shared<GateSource>(L);
        FactoryScope scope([&](const QString& root) -> std::shared_ptr<DataSource> {
            if (root == L)
                return gate;
            return std::make_shared<LocalDataSource>(root);
        });
        StatusAtPrompt prompts(statusOf(w));
        // The language is not fixed in this test, so the title and the button are translated to
        // whichever one is in force.
        prompts.answer(tx("文件夹同步"), QString(), ok());
        prompts.onMessage = [&] {
            // Applies pending layout changes at once, so the picture shows the new status text at
            // its proper size.
            w.layout()->activate();
            vexalo::test::saveScreenshot(&w, "partly-failed");
        };
        click(w, "updateRightButton");
        QVERIFY(gate->held.tryAcquire(1, 10000));
        w.layout()->activate();
        vexalo::test::saveScreenshot(&w, "running");
        gate->opened.release();
        QTRY_COMPARE(prompts.records().size(), 1);
        QCOMPARE(prompts.seen, QStringList{tx("同步结束（部分失败）")});
        QTRY_VERIFY(scanned(w));
    }
};

VX_GUI_TEST_MAIN(TestFolderSyncWidget)
#include "tst_foldersyncwidget.moc"
