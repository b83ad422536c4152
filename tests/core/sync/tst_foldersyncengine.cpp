/*
 * Drives the sync engine through its two stages: buildPlan turns a comparison tree into a flat
 * list of steps, and executePlan carries those steps out on two data sources. Most tests write the
 * tree by hand, so tree and disk must be kept in step within the test; one runs the real
 * comparison instead. Planning tests need no files, while execution tests work on two roots inside
 * one temporary directory that is emptied before each test row. Sources and options are set before
 * a run, and spies or handlers are connected before executePlan, since its signals come during
 * that call.
 */
#include "core/foldercompare/foldercompareengine.h"
#include "core/sync/foldersyncengine.h"
#include "core/datasource/localdatasource.h"
#include "tests/core/comparefixture.h"
#include "tests/core/testfiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtConcurrent>
#include <QtTest>

#include <functional>
#include <memory>

using namespace vexalo;
using testfiles::get;
using testfiles::put;

namespace {

// Only path, name and kind are filled in; the other fields keep their defaults. The name is the
// last path section, so "d/f.txt" gives "f.txt" and "a.txt" stays "a.txt".
FileEntry entry(const QString& path, bool dir = false)
{
    FileEntry e;
    e.relativePath = path;
    e.fileName = path.section(QLatin1Char('/'), -1);
    e.isDir = dir;
    return e;
}

// A node with the sides that its status implies: one-sided statuses get one entry, all others both.
CompareResult node(int status, const QString& path, bool dir = false, QVector<CompareResult> children = {})
{
    // The status comes in as an int because the data tables store it that way. Both entries get
    // the same kind, so a test that needs a file against a folder has to change right.isDir
    // afterwards.
    CompareResult n;
    n.status = static_cast<DiffStatus>(status);
    // For RightOnly the left entry stays default-constructed, with an empty path. That is how the
    // tree says that a side is absent, and the planning tests depend on it.
    if (status != RightOnly)
        n.left = entry(path, dir);
    if (status != LeftOnly)
        n.right = entry(path, dir);
    n.children = std::move(children);
    return n;
}

// The root has children but no entries of its own, so it must not yield a plan item: a root with
// one child is expected to give a plan of size 1.
CompareResult root(QVector<CompareResult> children)
{
    CompareResult r;
    r.status = Same;
    r.children = std::move(children);
    return r;
}

// Only these three options are set here. Tests that need customActions or createDirectories change
// the returned value before they hand it to an engine.
SyncOptions makeOptions(SyncMode mode, SyncDirection direction = SyncDirection::LeftToRight,
                        ConflictPolicy policy = ConflictPolicy::Skip)
{
    SyncOptions o;
    o.mode = mode;
    o.direction = direction;
    o.conflictPolicy = policy;
    return o;
}

// A local source that refuses every change at the paths it is told to.
class RefusingDataSource : public DataSource {
public:
    // Wraps a real local source instead of deriving from it, so whatever is not refused has its
    // true effect on disk and a test can check the files as usual.
    explicit RefusingDataSource(const QString& root) : inner(std::make_shared<LocalDataSource>(root)) {}

    // Relative paths, matched exactly: refusing "dir" does not refuse "dir/x". The set is
    // consulted on each changing call, so filling it after construction but before the run is
    // enough.
    QSet<QString> refused;
    std::shared_ptr<LocalDataSource> inner;

    int sourceKind() const override { return 1; }
    QString rootPath() const override { return inner->rootPath(); }
    bool isAvailable() const override { return true; }
    QVector<FileEntry> listDirectory(const QString& p) const override { return inner->listDirectory(p); }
    QByteArray readFile(const QString& p) const override { return inner->readFile(p); }
    // The check comes before the forwarded call, so a refused write leaves the old content
    // untouched. The test that refuses "w.txt" relies on this when it still reads "old"
    // afterwards.
    void writeFile(const QString& p, const QByteArray& data) override
    {
        check(p);
        inner->writeFile(p, data);
    }
    // Not checked, because a copy changes the destination and not this source. In the refusal test
    // this object is the right side of left-to-right runs, so it receives the copies and does not
    // start them.
    void copyTo(const QString& s, const QString& t, std::shared_ptr<DataSource> destination) override
    {
        inner->copyTo(s, t, destination);
    }
    void removeFile(const QString& p, bool b) override
    {
        check(p);
        inner->removeFile(p, b);
    }
    void makePath(const QString& p, bool b) override
    {
        check(p);
        inner->makePath(p, b);
    }
    void removeDirectory(const QString& p, bool b) override
    {
        check(p);
        inner->removeDirectory(p, b);
    }
    FileEntry fileInfo(const QString& p) const override { return inner->fileInfo(p); }
    QString fileHash(const QString& p) const override { return inner->fileHash(p); }

private:
    // Throws the error type that data sources use for their failures. The throw leaves the calling
    // method before the inner source is reached, so a refused step has no partial effect.
    void check(const QString& p) const
    {
        if (refused.contains(p))
            throw DataSourceError(QStringLiteral("refused: %1").arg(p));
    }
};

// Every entry below a folder with its content, one line each, in name order.
QStringList treeOf(const QString& root)
{
    QStringList out;
    // Hidden and System are included so that leftovers of any sort show up in a before and after
    // comparison. Links to folders are listed but not entered, because FollowSymlinks is not
    // given.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = QDir(root).relativeFilePath(path);
        // Folders end in "/" and files carry their content: a file x/f holding "left" under L
        // becomes "L/x/f=left". A changed content therefore shows up as a changed line, not only a
        // missing or added one.
        out << (it.fileInfo().isDir() ? QString(rel + "/") : QString(rel + "=" + QString::fromUtf8(get(path))));
    }
    // The iterator promises no order, so two walks of the same tree can only be compared once they
    // are sorted.
    out.sort();
    return out;
}

// Records the engine's signals in the order they arrive.
struct SignalLog {
    // One list for all three signals, because separate QSignalSpy objects can count each signal
    // but can't show how the signals interleave.
    QStringList events;
    // The lambdas capture this log and have no receiver object, so they run directly in the
    // emitting thread and are not disconnected when the log dies. The log has to outlive every run
    // of the engine it is attached to.
    void attach(FolderSyncEngine& engine)
    {
        QObject::connect(&engine, &FolderSyncEngine::itemExecuted, [this](const SyncPlanItem& item, bool ok) {
            events << QStringLiteral("item %1 %2").arg(item.target.relativePath, ok ? "ok" : "fail");
        });
        QObject::connect(&engine, &FolderSyncEngine::progress, [this](int current, int total, const QString& m) {
            events << QStringLiteral("progress %1/%2 %3").arg(current).arg(total).arg(m);
        });
        QObject::connect(&engine, &FolderSyncEngine::finished, [this](int ok, int failed) {
            events << QStringLiteral("finished %1 %2").arg(ok).arg(failed);
        });
    }
};

} // namespace

// Qt Test calls each private slot as a test and init before each of its data rows; a slot ending
// in _data supplies the rows for its namesake. All tests share m_dir, with the sync roots L and R
// side by side in it, so neither root contains the other unless a test arranges it.
class TestFolderSyncEngine : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Without an argument this gives the root itself with a trailing slash; with one it gives the
    // absolute path of an entry below the left root. R does the same for the right root.
    QString L(const QString& rel = QString()) const { return m_dir.filePath("L/" + rel); }
    QString R(const QString& rel = QString()) const { return m_dir.filePath("R/" + rel); }

    // Returned through a pointer because a QObject can be neither copied nor moved. The engine is
    // ready for both stages, and tests with special sources build theirs by hand instead.
    std::unique_ptr<FolderSyncEngine> localEngine(const SyncOptions& options)
    {
        auto engine = std::make_unique<FolderSyncEngine>();
        engine->left = std::make_shared<LocalDataSource>(L());
        engine->right = std::make_shared<LocalDataSource>(R());
        engine->setOptions(options);
        return engine;
    }

private slots:
    void init()
    {
        // This removes the temporary directory itself as well as its content, so no file from an
        // earlier row can affect the next. The mkpath calls below create it again along with both
        // roots, since mkpath makes missing parents.
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(L());
        QDir().mkpath(R());
    }

    // Modes, directions, statuses and actions travel as ints, which need no meta-type
    // registration, and the test casts them back. Besides the named rows, seven statuses times
    // three modes times two directions add 42 generated rows that all expect Skip.
    void plannedAction_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("status");
        QTest::addColumn<QVariantMap>("custom");
        QTest::addColumn<int>("action");
        const QVariantMap none;
        struct Row {
            const char* name;
            SyncMode mode;
            SyncDirection direction;
            int status, action;
        };
        // The table fixes three rules. Update copies from the source side and leaves extras on the
        // other side alone; Mirror deletes those extras; Bidirectional copies one-sided entries to
        // where they are missing, makes a difference a Conflict and gives the same result for
        // either direction. A mode value outside the known ones must plan Skip, so that it changes
        // nothing.
        const Row rows[] = {
            {"update l2r different", SyncMode::Update, SyncDirection::LeftToRight, Different, CopyLeftToRight},
            {"update l2r left only", SyncMode::Update, SyncDirection::LeftToRight, LeftOnly, CopyLeftToRight},
            {"update l2r right only", SyncMode::Update, SyncDirection::LeftToRight, RightOnly, Skip},
            {"update r2l different", SyncMode::Update, SyncDirection::RightToLeft, Different, CopyRightToLeft},
            {"update r2l left only", SyncMode::Update, SyncDirection::RightToLeft, LeftOnly, Skip},
            {"update r2l right only", SyncMode::Update, SyncDirection::RightToLeft, RightOnly, CopyRightToLeft},
            {"mirror l2r different", SyncMode::Mirror, SyncDirection::LeftToRight, Different, CopyLeftToRight},
            {"mirror l2r left only", SyncMode::Mirror, SyncDirection::LeftToRight, LeftOnly, CopyLeftToRight},
            {"mirror l2r right only", SyncMode::Mirror, SyncDirection::LeftToRight, RightOnly, DeleteRight},
            {"mirror r2l different", SyncMode::Mirror, SyncDirection::RightToLeft, Different, CopyRightToLeft},
            {"mirror r2l left only", SyncMode::Mirror, SyncDirection::RightToLeft, LeftOnly, DeleteLeft},
            {"mirror r2l right only", SyncMode::Mirror, SyncDirection::RightToLeft, RightOnly, CopyRightToLeft},
            {"bidi different", SyncMode::Bidirectional, SyncDirection::LeftToRight, Different, Conflict},
            {"bidi left only", SyncMode::Bidirectional, SyncDirection::LeftToRight, LeftOnly, CopyLeftToRight},
            {"bidi right only", SyncMode::Bidirectional, SyncDirection::LeftToRight, RightOnly, CopyRightToLeft},
            {"bidi ignores direction", SyncMode::Bidirectional, SyncDirection::RightToLeft, LeftOnly, CopyLeftToRight},
            {"bidi r2l different", SyncMode::Bidirectional, SyncDirection::RightToLeft, Different, Conflict},
            {"unknown mode", SyncMode(7), SyncDirection::LeftToRight, Different, Skip},
        };
        for (const Row& r : rows)
            QTest::newRow(r.name) << int(r.mode) << int(r.direction) << r.status << none << r.action;

        // Every other status skips in every mode and direction.
        for (int status : {Same, SameContent, Similar, BaseOnly, Error, Filtered, NotCompared})
            for (SyncMode mode : {SyncMode::Update, SyncMode::Mirror, SyncMode::Bidirectional})
                for (SyncDirection direction : {SyncDirection::LeftToRight, SyncDirection::RightToLeft})
                    QTest::addRow("status %d mode %d dir %d", status, int(mode), int(direction))
                        << int(mode) << int(direction) << status << none << int(Skip);

        // Builds a custom map with a single entry. The key is the status number written as text,
        // and the action is a QVariant so that a row can pass a number or a string.
        const auto map = [](int status, const QVariant& action) {
            QVariantMap m;
            m.insert(QString::number(status), action);
            return m;
        };
        QTest::newRow("custom left only copy") << int(SyncMode::Custom) << 0 << int(LeftOnly)
                                               << map(LeftOnly, int(CopyLeftToRight)) << int(CopyLeftToRight);
        // DeleteRight for a LeftOnly entry names a side where nothing exists, so the plan must
        // fall back to Skip. The row after it checks the same for a copy whose source is absent.
        QTest::newRow("custom delete of absent side skips")
            << int(SyncMode::Custom) << 0 << int(LeftOnly) << map(LeftOnly, int(DeleteRight)) << int(Skip);
        QTest::newRow("custom copy from absent side skips")
            << int(SyncMode::Custom) << 0 << int(RightOnly) << map(RightOnly, int(CopyLeftToRight)) << int(Skip);
        // Custom mode may also act on Same, a status that the other three modes skip.
        QTest::newRow("custom same to conflict") << int(SyncMode::Custom) << 0 << int(Same) << map(Same, int(Conflict))
                                                 << int(Conflict);
        QTest::newRow("custom different delete left")
            << int(SyncMode::Custom) << 1 << int(Different) << map(Different, int(DeleteLeft)) << int(DeleteLeft);
        // The map has a key for LeftOnly only, so a Different entry finds none and must be
        // skipped, not given some default action.
        QTest::newRow("custom key absent") << int(SyncMode::Custom) << 0 << int(Different) << map(LeftOnly, 0) << int(Skip);
        QTest::newRow("custom text value") << int(SyncMode::Custom) << 0 << int(Different) << map(Different, "1")
                                           << int(CopyRightToLeft);
        // The number is expected in the plan exactly as configured, which is why the test compares
        // actions as ints.
        QTest::newRow("custom any number") << int(SyncMode::Custom) << 0 << int(Error) << map(Error, 42) << 42;
        QTest::newRow("custom status 9") << int(SyncMode::Custom) << 0 << int(NotCompared)
                                         << map(NotCompared, int(CopyLeftToRight)) << int(CopyLeftToRight);
    }

    // Plans a tree with a single file, so the one item can be checked in isolation. No sources are
    // set, because planning works from the tree and the options alone.
    void plannedAction()
    {
        QFETCH(int, mode);
        QFETCH(int, direction);
        QFETCH(int, status);
        QFETCH(QVariantMap, custom);
        QFETCH(int, action);
        FolderSyncEngine engine;
        SyncOptions o = makeOptions(SyncMode(mode), SyncDirection(direction));
        // Set for the rows of every mode; outside custom mode the map is empty.
        o.customActions = custom;
        engine.setOptions(o);
        const QVector<SyncPlanItem> plan = engine.buildPlan(root({node(status, "a.txt")}));
        QCOMPARE(plan.size(), 1);
        QCOMPARE(int(plan[0].action), action);
        QCOMPARE(int(plan[0].status), status);
        // The note carries the reason of a failed step, so a fresh plan for a comparable entry has
        // none.
        QVERIFY(plan[0].note.isEmpty());
    }

    void planOrderAndEntries()
    {
        // A node without an entry on either side has no path to plan for. It is expected to vanish
        // together with its child: neither it nor "ghost" appears in the expected list, although
        // the child alone would have been a copy.
        CompareResult nameless;
        nameless.status = Different;
        nameless.children = {node(LeftOnly, "ghost")};
        CompareResult mixed = node(Different, "m", true, {});
        mixed.right.isDir = false;  // a folder on the left, a file on the right
        // The order is deliberately not alphabetical and mixes files with folders, so a plan that
        // sorted its items would fail. Items must follow the tree depth first, each folder ahead
        // of its children.
        const CompareResult tree = root({
            node(LeftOnly, "d", true, {node(LeftOnly, "d/f.txt")}),
            node(Same, "s", true, {node(RightOnly, "s/r.txt")}),
            mixed,
            nameless,
            node(Different, "a.txt"),
            node(RightOnly, "c.txt"),
        });
        FolderSyncEngine engine;
        engine.setOptions(makeOptions(SyncMode::Mirror));
        const QVector<SyncPlanItem> plan = engine.buildPlan(tree);

        // Each item becomes one line with its action, both paths and both kinds, D for folder and
        // F for file. A mismatch then shows the whole plan at once.
        QStringList got;
        for (const SyncPlanItem& i : plan)
            got << QStringLiteral("%1 %2>%3 %4%5").arg(i.actionText(), i.source.relativePath, i.target.relativePath)
                       .arg(i.source.isDir ? "D" : "F").arg(i.target.isDir ? "D" : "F");
        // The line for "m" ends in DD although the right entry is a file: a copy's target takes
        // the kind of its source. "s/r.txt" is a delete below a skipped folder, so skipping a
        // parent must not prune the walk.
        const QStringList expected = {
            QStringLiteral("\u2190 L\u2192R d>d DD"),
            QStringLiteral("\u2190 L\u2192R d/f.txt>d/f.txt FF"),
            QStringLiteral("Skip s>s DD"),  // the children of a skipped folder are still planned
            QStringLiteral("Del R s/r.txt>s/r.txt FF"),
            QStringLiteral("\u2190 L\u2192R m>m DD"),
            QStringLiteral("\u2190 L\u2192R a.txt>a.txt FF"),
            QStringLiteral("Del R c.txt>c.txt FF"),
        };
        QCOMPARE(got, expected);
        // A delete of a one-sided entry reads an entry that is empty apart from its path.
        QVERIFY(plan[6].source.fileName.isEmpty());
        QVERIFY(!plan[6].source.isDir);
        // The side that is deleted keeps its full entry, since the removal needs to know what it
        // removes.
        QCOMPARE(plan[6].target.fileName, QStringLiteral("c.txt"));
        // Paths come from the names under the parents' planned paths.
        CompareResult moved = node(LeftOnly, "elsewhere/x.txt");
        // The child claims to live at "elsewhere/x.txt" but sits under "p". The plan must join the
        // parent's planned path "p" with the child's name "x.txt"; sub[0] is the folder, so sub[1]
        // is the child.
        const QVector<SyncPlanItem> sub = engine.buildPlan(root({node(LeftOnly, "p", true, {moved})}));
        QCOMPARE(sub[1].source.relativePath, QStringLiteral("p/x.txt"));
    }

    // Under a left-to-right Update, "r" has no left entry and is skipped. Its source must still
    // show the right entry with its name, unlike a delete, whose absent side has only a path.
    void planSkipItemsShowBothSides()
    {
        FolderSyncEngine engine;
        engine.setOptions(makeOptions(SyncMode::Update));
        const QVector<SyncPlanItem> plan = engine.buildPlan(root({node(RightOnly, "r"), node(Same, "s")}));
        QCOMPARE(plan[0].source.relativePath, QStringLiteral("r"));
        QCOMPARE(plan[0].source.fileName, QStringLiteral("r"));
        QCOMPARE(plan[0].target.relativePath, QStringLiteral("r"));
        QCOMPARE(plan[1].action, Skip);
    }

    void scanTreePlansOnlySkips()
    {
        // NotCompared says nothing about whether the sides differ, so no mode may read it as a
        // reason to copy or delete, not even Mirror. The size of 3 shows that the items are still
        // listed, the nested one included.
        const CompareResult tree = root({node(NotCompared, "d", true, {node(NotCompared, "d/x")}),
                                         node(NotCompared, "y")});
        for (SyncMode mode : {SyncMode::Update, SyncMode::Mirror, SyncMode::Bidirectional}) {
            FolderSyncEngine engine;
            engine.setOptions(makeOptions(mode));
            const auto plan = engine.buildPlan(tree);
            QCOMPARE(plan.size(), 3);
            for (const SyncPlanItem& i : plan)
                QCOMPARE(i.action, Skip);
        }
    }

    void cancelledPlanningStops()
    {
        FolderSyncEngine engine;
        // The flag is set before planning starts, so even the first node must not be planned.
        // Execution treats the flag differently: it ignores a request made before it began.
        engine.cancelRequested = true;
        QVERIFY(engine.buildPlan(root({node(LeftOnly, "a"), node(LeftOnly, "b")})).isEmpty());
        QVERIFY(engine.cancelRequested);  // planning does not clear the flag
    }

    void updateExecutesAndSignalsInOrder()
    {
        // One file for each case: a.txt differs, b.txt is missing on the right, c.txt is missing
        // on the left and d.txt is equal. Only the first two call for work in a left-to-right
        // Update.
        put(L("a.txt"), "new a");
        put(R("a.txt"), "old a");
        put(L("b.txt"), "b");
        put(R("c.txt"), "c");
        put(L("d.txt"), "d");
        put(R("d.txt"), "d");
        auto engine = localEngine(makeOptions(SyncMode::Update));
        const auto plan = engine->buildPlan(root({node(Different, "a.txt"), node(LeftOnly, "b.txt"),
                                                  node(RightOnly, "c.txt"), node(SameContent, "d.txt")}));
        QCOMPARE(plan.size(), 4);
        QSignalSpy items(engine.get(), &FolderSyncEngine::itemExecuted);
        QSignalSpy progress(engine.get(), &FolderSyncEngine::progress);
        QSignalSpy finished(engine.get(), &FolderSyncEngine::finished);
        SignalLog log;
        log.attach(*engine);
        QVERIFY(engine->executePlan(plan));

        // Skipped items send neither itemExecuted nor progress, so a plan of four with two copies
        // gives two of each.
        QCOMPARE(items.count(), 2);
        QCOMPARE(items[0][0].value<SyncPlanItem>().target.relativePath, QStringLiteral("a.txt"));
        QCOMPARE(items[0][1].toBool(), true);
        QCOMPARE(progress.count(), 2);
        // The current number counts executed steps while the total is the size of the whole plan,
        // skips included. The last progress here is therefore 2 of 4, and a run can end without
        // reaching its total.
        QCOMPARE(progress[1][0].toInt(), 2);
        QCOMPARE(progress[1][1].toInt(), 4);
        QCOMPARE(finished.count(), 1);
        const QString copy = QStringLiteral("\u2190 L\u2192R");
        // Within a step itemExecuted comes before progress, and finished comes once at the end
        // with the successes first and the failures second.
        QCOMPARE(log.events, (QStringList{"item a.txt ok", "progress 1/4 " + copy, "item b.txt ok",
                                          "progress 2/4 " + copy, "finished 2 0"}));
        QCOMPARE(get(R("a.txt")), QByteArray("new a"));
        QCOMPARE(get(R("b.txt")), QByteArray("b"));
        // The text is what get returns for a file that does not exist: c.txt was on the right
        // only, and Update must not bring it to the left.
        QCOMPARE(get(L("c.txt")), QByteArray("<missing>"));
    }

    void mirrorDeletesFolderThenItsChildren()
    {
        put(R("x/f"), "f");
        auto engine = localEngine(makeOptions(SyncMode::Mirror));
        // The plan lists the folder before the file in it, although a folder can't go while it
        // still holds something. Both steps must nevertheless report success, and the folder must
        // be gone in the end.
        const auto plan = engine->buildPlan(root({node(RightOnly, "x", true, {node(RightOnly, "x/f")})}));
        QCOMPARE(plan.size(), 2);
        QCOMPARE(plan[0].action, DeleteRight);
        QVERIFY(plan[0].target.isDir);
        SignalLog log;
        log.attach(*engine);
        QVERIFY(engine->executePlan(plan));
        QCOMPARE(log.events, (QStringList{"item x ok", "progress 1/2 Del R", "item x/f ok", "progress 2/2 Del R",
                                          "finished 2 0"}));
        QVERIFY(!QFileInfo::exists(R("x")));
    }

    // Removing a folder removes what the comparison showed of it: entries it filtered out stay, and the
    // folder with them; a link is removed as a link, never through it.
    void folderRemovalKeepsWhatWasNotShown_data()
    {
        QTest::addColumn<QStringList>("shown");  // the right-only entries in the comparison, "/" ends a folder
        QTest::addColumn<QStringList>("gone");
        QTest::addColumn<QStringList>("kept");
        // Every entry on disk below docs is in the comparison, so the folder itself can go.
        // keep.txt is in none of the lists of shown entries and must survive in every row.
        QTest::newRow("everything shown")
            << QStringList{"docs/", "docs/a.cpp", "docs/sub/", "docs/sub/b.cpp"}
            << QStringList{"docs"} << QStringList{"keep.txt"};
        // The two .md files exist on disk but not in the comparison. The shown files beside them
        // go, and docs and docs/sub remain because they still hold something.
        QTest::newRow("filtered files stay")
            << QStringList{"docs/", "docs/a.cpp", "docs/sub/", "docs/sub/b.cpp"}
            << QStringList{"docs/a.cpp", "docs/sub/b.cpp"}
            << QStringList{"docs/readme.md", "docs/sub/notes.md", "keep.txt"};
        // docs/sub is on disk but not shown at all, as when a comparison stops at a certain depth.
        // Removing docs must not reach into it.
        QTest::newRow("folder beyond the shown depth stays")
            << QStringList{"docs/", "docs/a.cpp"}
            << QStringList{"docs/a.cpp"} << QStringList{"docs/sub/b.cpp", "keep.txt"};
    }
    void folderRemovalKeepsWhatWasNotShown()
    {
        QFETCH(QStringList, shown);
        QFETCH(QStringList, gone);
        QFETCH(QStringList, kept);
        put(R("docs/a.cpp"), "a");
        put(R("docs/sub/b.cpp"), "b");
        // The branch depends on the row's name. If that row were renamed without this line, the
        // extra files would be created, docs would stay and the row would fail.
        if (QTest::currentDataTag() != QLatin1String("everything shown")) {
            put(R("docs/readme.md"), "r");
            put(R("docs/sub/notes.md"), "n");
        }
        put(R("keep.txt"), "k");
        // Build the one-sided subtree from the list of shown entries.
        std::function<QVector<CompareResult>(const QString&)> childrenOf = [&](const QString& parent) {
            // Collects the shown entries directly below parent and calls itself for the folders
            // among them, which is why it is a std::function and not a plain lambda. The recursion
            // ends because each call looks for a longer path.
            QVector<CompareResult> out;
            for (const QString& s : shown) {
                const bool dir = s.endsWith('/');
                const QString path = dir ? s.chopped(1) : s;
                // The trailing slash is cut off first, so "docs/sub/" becomes "docs/sub" with
                // "docs" as its parent. "docs" has no slash left and gets an empty parent, which
                // matches the outermost call.
                const QString up = path.contains('/') ? path.section('/', 0, -2) : QString();
                if (up == parent)
                    out << node(RightOnly, path, dir, dir ? childrenOf(path) : QVector<CompareResult>{});
            }
            return out;
        };
        auto engine = localEngine(makeOptions(SyncMode::Mirror));
        // The run must succeed in all rows, also where docs stays behind. A folder kept because of
        // entries the comparison left out is not a failure, in contrast to one kept because
        // something in it could not be read.
        QVERIFY(engine->executePlan(engine->buildPlan(root(childrenOf(QString())))));
        for (const QString& g : gone)
            QVERIFY2(!QFileInfo::exists(R(g)), qPrintable(g));
        for (const QString& k : kept)
            QVERIFY2(QFileInfo::exists(R(k)), qPrintable(k));
    }

    void folderLinkIsRemovedAsALink_data()
    {
        QTest::addColumn<QString>("link");
        QTest::newRow("the removed folder is a link") << QStringLiteral("current");
        QTest::newRow("a link inside the removed folder") << QStringLiteral("old/current");
    }
    void folderLinkIsRemovedAsALink()
    {
        QFETCH(QString, link);
        put(L("releases/v2/x.txt"), "x");
        put(R("releases/v2/x.txt"), "x");
        QDir().mkpath(R("old"));
        // The link points at a real folder inside the same root, so a removal that followed it
        // would destroy releases/v2/x.txt, which both sides have in common.
        QVERIFY(QFile::link(R("releases/v2"), R(link)));
        // The comparison is made to look as if it had listed through the link: the file appears
        // under the link's path as a right-only child. Mirror therefore plans a delete for the
        // link and another for the file seen through it.
        QVector<CompareResult> linked{node(RightOnly, link + "/x.txt")};
        CompareResult linkNode = node(RightOnly, link, true, linked);
        QVector<CompareResult> top{node(Same, "releases", true, {node(Same, "releases/v2", true,
                                                                     {node(Same, "releases/v2/x.txt")})})};
        // In the second row the link is not a plan root but the child of a removed folder, so the
        // removal meets it while clearing that folder.
        if (link.startsWith(QLatin1String("old/")))
            top << node(RightOnly, "old", true, {linkNode});
        else
            top << linkNode;
        auto engine = localEngine(makeOptions(SyncMode::Mirror));
        QVERIFY(engine->executePlan(engine->buildPlan(root(top))));
        // Both checks are needed: exists follows links and is false for a dangling one, so it
        // alone could not tell a removed link from a link whose target had been deleted.
        QVERIFY(!QFileInfo(R(link)).isSymLink());
        QVERIFY(!QFileInfo::exists(R(link)));
        QCOMPARE(get(R("releases/v2/x.txt")), QByteArray("x"));
    }

    // The direction swaps the roles: the left side loses what the right does not have and receives
    // what it lacks.
    void mirrorRightToLeftDeletesOnLeft()
    {
        put(L("only"), "x");
        put(R("b"), "b");
        auto engine = localEngine(makeOptions(SyncMode::Mirror, SyncDirection::RightToLeft));
        QVERIFY(engine->executePlan(engine->buildPlan(root({node(LeftOnly, "only"), node(RightOnly, "b")}))));
        QVERIFY(!QFileInfo::exists(L("only")));
        QCOMPARE(get(L("b")), QByteArray("b"));
    }

    void conflictPolicy_data()
    {
        QTest::addColumn<int>("policy");
        QTest::addColumn<QByteArray>("left");
        QTest::addColumn<QByteArray>("right");
        QTest::addColumn<int>("executed");
        // The left and right columns are the contents expected after the run. Policies 0 and 3
        // both leave the two files as they were; 1 puts "L" on both sides and 2 puts "R" there.
        QTest::newRow("skip 0") << 0 << QByteArray("L") << QByteArray("R") << 0;
        QTest::newRow("skip 3") << 3 << QByteArray("L") << QByteArray("R") << 0;
        QTest::newRow("left wins") << 1 << QByteArray("L") << QByteArray("L") << 1;
        QTest::newRow("right wins") << 2 << QByteArray("R") << QByteArray("R") << 1;
    }

    void conflictPolicy()
    {
        QFETCH(int, policy);
        put(L("a"), "L");
        put(R("a"), "R");
        auto engine = localEngine(makeOptions(SyncMode::Bidirectional, SyncDirection::LeftToRight, ConflictPolicy(policy)));
        const auto plan = engine->buildPlan(root({node(Different, "a")}));
        // The policy has no influence on the plan, which holds a Conflict in every row. It is
        // applied when the plan is executed.
        QCOMPARE(plan[0].action, Conflict);
        QSignalSpy items(engine.get(), &FolderSyncEngine::itemExecuted);
        QSignalSpy finished(engine.get(), &FolderSyncEngine::finished);
        QVERIFY(engine->executePlan(plan));
        // QTEST compares with the column of the given name in the current row, so these columns
        // need no QFETCH.
        QTEST(get(L("a")), "left");
        QTEST(get(R("a")), "right");
        QTEST(int(items.count()), "executed");
        // A resolved conflict is reported with its planned action, Conflict, and not with the copy
        // it turned into.
        if (items.count())
            QCOMPARE(items[0][0].value<SyncPlanItem>().action, Conflict);
        QCOMPARE(finished.count(), 1);
        // A conflict that is left alone counts neither as a success nor as an executed item, so
        // both numbers are 0 for the skipping policies.
        QCOMPARE(finished[0][0].toInt(), items.count());
    }

    void folderWithoutCreatingDirectories()
    {
        put(L("new/f.txt"), "f");
        SyncOptions o = makeOptions(SyncMode::Update);
        o.createDirectories = false;
        auto engine = localEngine(o);
        // Starts as true so that the test fails if the handler is never called for "new"; only a
        // report made while the folder is absent can clear it.
        bool folderMadeEarly = true;
        connect(engine.get(), &FolderSyncEngine::itemExecuted, [&](const SyncPlanItem& item, bool) {
            if (item.target.relativePath == "new")
                folderMadeEarly = QFileInfo::exists(R("new"));
        });
        QSignalSpy finished(engine.get(), &FolderSyncEngine::finished);
        QVERIFY(engine->executePlan(engine->buildPlan(root({node(LeftOnly, "new", true, {node(LeftOnly, "new/f.txt")})}))));
        QVERIFY(!folderMadeEarly);
        QCOMPARE(get(R("new/f.txt")), QByteArray("f"));
        // The folder's step counts as a success even though it made nothing. The folder appears
        // when the file is copied into it, which gives two successes.
        QCOMPARE(finished[0][0].toInt(), 2);
    }

    void emptyPlanAndMissingSource()
    {
        auto engine = localEngine(makeOptions(SyncMode::Update));
        QSignalSpy finished(engine.get(), &FolderSyncEngine::finished);
        // An empty plan is a successful run: it returns true and still sends finished with 0 and
        // 0, so a listener waiting for the end gets its signal.
        QVERIFY(engine->executePlan({}));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished[0][0].toInt(), 0);
        QCOMPARE(finished[0][1].toInt(), 0);

        put(L("a"), "a");
        // With only one source set, planning still works but execution must return false before it
        // starts. No finished signal is sent, so a caller has to look at the return value and
        // can't rely on the signal alone.
        FolderSyncEngine half;
        half.left = std::make_shared<LocalDataSource>(L());
        QSignalSpy any(&half, &FolderSyncEngine::finished);
        QSignalSpy items(&half, &FolderSyncEngine::itemExecuted);
        QVERIFY(!half.executePlan(half.buildPlan(root({node(LeftOnly, "a")}))));
        QCOMPARE(any.count(), 0);
        QCOMPARE(items.count(), 0);
    }

    void cancellationStopsExecution()
    {
        put(L("a"), "a");
        put(L("b"), "b");
        put(L("c"), "c");
        auto engine = localEngine(makeOptions(SyncMode::Update));
        const auto plan = engine->buildPlan(root({node(LeftOnly, "a"), node(LeftOnly, "b"), node(LeftOnly, "c")}));
        engine->cancelRequested = true;  // a stale request does not stop a new execution
        // The handler runs directly inside the first step's report, so the flag is up before the
        // engine turns to "b".
        connect(engine.get(), &FolderSyncEngine::itemExecuted, [&](const SyncPlanItem&, bool) {
            engine->cancelRequested = true;
        });
        QSignalSpy finished(engine.get(), &FolderSyncEngine::finished);
        // Cancelling is not a failure: the call returns true and finished reports one success and
        // no failure. Steps that were not reached are counted in neither number.
        QVERIFY(engine->executePlan(plan));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished[0][0].toInt(), 1);
        QCOMPARE(finished[0][1].toInt(), 0);
        QVERIFY(QFileInfo::exists(R("a")));
        QVERIFY(!QFileInfo::exists(R("b")));
    }

    // Every step that the data source refuses is a failure; the steps after it still run.
    void refusedStepsCountAsFailures_data()
    {
        // Each row picks a path whose step needs a different kind of change. The two removals use
        // Mirror, because Update would skip right-only entries and nothing would be refused.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("refusedPath");
        QTest::newRow("write") << int(SyncMode::Update) << "w.txt";
        QTest::newRow("make folder") << int(SyncMode::Update) << "dir";
        QTest::newRow("remove file") << int(SyncMode::Mirror) << "gone.txt";
        QTest::newRow("remove folder") << int(SyncMode::Mirror) << "gonedir";
    }

    void refusedStepsCountAsFailures()
    {
        QFETCH(int, mode);
        QFETCH(QString, refusedPath);
        put(L("w.txt"), "new");
        put(R("w.txt"), "old");
        QDir().mkpath(L("dir"));
        put(R("gone.txt"), "g");
        QDir().mkpath(R("gonedir"));
        put(L("z.txt"), "z");
        // The refusing source is the right side, the one that a left-to-right run changes. The
        // left side stays an ordinary local source.
        auto refusing = std::make_shared<RefusingDataSource>(R());
        refusing->refused.insert(refusedPath);
        FolderSyncEngine engine;
        engine.left = std::make_shared<LocalDataSource>(L());
        engine.right = refusing;
        engine.setOptions(makeOptions(SyncMode(mode)));
        // z.txt comes last and is refused in no row, so its arrival on the right shows that the
        // run went on after the failure.
        const auto plan = engine.buildPlan(root({node(LeftOnly, "dir", true), node(RightOnly, "gonedir", true),
                                                 node(RightOnly, "gone.txt"), node(Different, "w.txt"),
                                                 node(LeftOnly, "z.txt")}));
        SignalLog log;
        log.attach(engine);
        QVERIFY(!engine.executePlan(plan));
        QVERIFY(log.events.contains("item " + refusedPath + " fail"));
        // Exactly one step may fail, so the refusal must not spread to its neighbours.
        QCOMPARE(log.events.filter(" fail").size(), 1);
        // The last event is the finished line, and its last number is the failure count. In the
        // "write" row the steps are dir, w.txt and z.txt, so it reads "finished 2 1".
        QVERIFY(log.events.last().endsWith(" 1"));
        QCOMPARE(get(R("z.txt")), QByteArray("z"));  // later items still ran
        if (refusedPath == "w.txt")
            QCOMPARE(get(R("w.txt")), QByteArray("old"));
    }

    void folderWhereFileStandsFails()
    {
        QDir().mkpath(L("x/inner"));
        put(R("x"), "a file");
        // Tried with and without createDirectories: when folders are not made ahead, the file in
        // the way must still be noticed and not passed over as a folder to be made later. The
        // second pass can reuse the files because a failed step must change nothing.
        for (bool create : {true, false}) {
            SyncOptions o = makeOptions(SyncMode::Update);
            o.createDirectories = create;
            auto engine = localEngine(o);
            QSignalSpy finished(engine.get(), &FolderSyncEngine::finished);
            CompareResult clash = node(Different, "x", true);
            // node gives both sides the same kind, so the right one is corrected to match the file
            // on disk.
            clash.right.isDir = false;
            QVERIFY(!engine->executePlan(engine->buildPlan(root({clash}))));
            QCOMPARE(finished[0][1].toInt(), 1);
            QCOMPARE(get(R("x")), QByteArray("a file"));
        }
    }

    void fileWhereFolderStandsFails()
    {
        put(L("x"), "a file");
        put(R("x/keep.txt"), "keep");
        CompareResult clash = node(Different, "x");
        clash.right.isDir = true;
        // The number serves twice. 0 takes the plain copy of an Update, and 1 takes a conflict
        // resolved in favour of the left. Both lead to copying a file onto a folder, which must
        // fail without emptying the folder.
        for (int policy : {0, 1}) {
            auto engine = localEngine(makeOptions(policy ? SyncMode::Bidirectional : SyncMode::Update, SyncDirection::LeftToRight,
                                                  ConflictPolicy(policy)));
            QSignalSpy finished(engine.get(), &FolderSyncEngine::finished);
            QVERIFY(!engine->executePlan(engine->buildPlan(root({clash}))));
            QCOMPARE(finished[0][1].toInt(), 1);
            QCOMPARE(get(R("x/keep.txt")), QByteArray("keep"));
        }
    }

    // A right-to-left conflict copy reads the right side, whatever kind the left entry is.
    void conflictCopyRightToLeftOfFileOntoFolderFails()
    {
        QDir().mkpath(L("x"));
        put(R("x"), "a file");
        // The left entry says folder while the side being copied is a file. Judging the step by
        // the left entry would treat it as a folder that already exists and call it a success.
        CompareResult clash = node(Different, "x", true);
        clash.right.isDir = false;
        auto engine = localEngine(makeOptions(SyncMode::Bidirectional, SyncDirection::LeftToRight, ConflictPolicy::CopyRightToLeft));
        QSignalSpy finished(engine.get(), &FolderSyncEngine::finished);
        QVERIFY(!engine->executePlan(engine->buildPlan(root({clash}))));
        QCOMPARE(finished[0][1].toInt(), 1);
        QVERIFY(QFileInfo(L("x")).isDir());
    }

    // The sync view runs the execution on a pool thread and takes the signals queued.
    void executionOnAWorkerReportsQueued()
    {
        put(L("a"), "a");
        put(R("gone"), "g");
        auto engine = localEngine(makeOptions(SyncMode::Mirror));
        const auto plan = engine->buildPlan(root({node(LeftOnly, "a"), node(RightOnly, "gone")}));
        // The receiver belongs to the test's thread, so the queued handlers run there and got is
        // never touched by the worker.
        QObject receiver;
        QStringList got;
        // A queued signal stores copies of its arguments until delivery, so SyncPlanItem has to be
        // known to Qt's meta-type system.
        connect(engine.get(), &FolderSyncEngine::itemExecuted, &receiver,
                [&](const SyncPlanItem& item, bool ok) { got << item.target.relativePath + (ok ? " ok" : " fail"); },
                Qt::QueuedConnection);
        connect(engine.get(), &FolderSyncEngine::finished, &receiver,
                [&](int ok, int failed) { got << QStringLiteral("finished %1 %2").arg(ok).arg(failed); },
                Qt::QueuedConnection);
        QFuture<bool> run = QtConcurrent::run([&] { return engine->executePlan(plan); });
        // Waits before anything else is checked, since the lambda uses the engine and the plan by
        // reference. Waiting does not process events, so the signals are still queued afterwards
        // and got must be empty.
        run.waitForFinished();
        QVERIFY(run.result());
        QVERIFY(got.isEmpty());
        // Delivers the queued calls in the order they were emitted, with finished after the items.
        QCoreApplication::processEvents();
        QCOMPARE(got, (QStringList{"a ok", "gone ok", "finished 2 0"}));
    }

    void vanishedSourceFails()
    {
        // The left file is never created although the tree says that it differs, as if it had gone
        // after the comparison. The copy must fail without first emptying or removing the file it
        // was to replace.
        put(R("a"), "keep");
        auto engine = localEngine(makeOptions(SyncMode::Update));
        QVERIFY(!engine->executePlan(engine->buildPlan(root({node(Different, "a")}))));
        QCOMPARE(get(R("a")), QByteArray("keep"));
    }

    // Roots that are one folder or hold one another are refused before anything is done.
    void relatedRootsAreRefused_data()
    {
        // Both columns are names below the temporary directory, and the third is the start of the
        // expected error text, which may go on after it.
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("why");
        QTest::newRow("equal") << "L" << "L" << "左右两侧是同一个文件夹";
        // Llink is another path to L, so comparing the root paths as plain text would not see that
        // they are one folder.
        QTest::newRow("through a link") << "L" << "Llink" << "左右两侧是同一个文件夹";
        QTest::newRow("right inside left") << "L" << "L/sub" << "右侧文件夹位于左侧文件夹之内";
        QTest::newRow("left inside right") << "L/sub" << "L" << "左侧文件夹位于右侧文件夹之内";
    }
    void relatedRootsAreRefused()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(QString, why);
        put(L("sub/a"), "a");
        put(L("b"), "b");
        QVERIFY(QFile::link(L(), m_dir.filePath("Llink")));
        for (SyncMode mode : {SyncMode::Update, SyncMode::Mirror, SyncMode::Bidirectional}) {
            FolderSyncEngine engine;
            engine.left = std::make_shared<LocalDataSource>(m_dir.filePath(left));
            engine.right = std::make_shared<LocalDataSource>(m_dir.filePath(right));
            engine.setOptions(makeOptions(mode));
            QSignalSpy any(&engine, &FolderSyncEngine::finished);
            QSignalSpy items(&engine, &FolderSyncEngine::itemExecuted);
            // The plan is one that would do harm here. With equal roots a Mirror would delete
            // L/sub, which is also the left side's own data; with L and L/sub it would copy b into
            // the folder it is reading from. The checks below look for these traces.
            const auto plan = engine.buildPlan(root({node(LeftOnly, "b"), node(RightOnly, "sub", true,
                                                                                {node(RightOnly, "sub/a")})}));
            QVERIFY(!engine.executePlan(plan));
            QVERIFY2(engine.errorText().startsWith(why), qPrintable(engine.errorText()));
            // Refused means not started: there is no finished signal either, and the reason is
            // available from errorText only.
            QCOMPARE(any.count(), 0);
            QCOMPARE(items.count(), 0);
            QCOMPARE(get(L("sub/a")), QByteArray("a"));
            QVERIFY(!QFileInfo::exists(L("sub/b")));
        }
        // Unrelated roots run, and the text is cleared.
        auto engine = localEngine(makeOptions(SyncMode::Update));
        QVERIFY(engine->executePlan({}));
        QVERIFY(engine->errorText().isEmpty());
    }

    // A folder that cannot be listed, on either side and at any depth, is an error node: a failure
    // with the reason the source gave, and nothing below it or above it is removed or copied.
    void listingFailuresAreFailures_data()
    {
        QTest::addColumn<bool>("leftFails");
        QTest::addColumn<QString>("failing");
        QTest::addColumn<int>("mode");
        // Three modes, two sides and three paths give 18 rows. The paths cover a folder at the
        // top, one further down and one that exists only on the failing side, hence the choice
        // between new/x and gone/x.
        for (int mode : {int(SyncMode::Mirror), int(SyncMode::Update), int(SyncMode::Bidirectional)}) {
            for (bool leftFails : {true, false}) {
                for (const char* path : {"x", "a/b/x", leftFails ? "new/x" : "gone/x"})
                    QTest::addRow("%s %s mode %d", leftFails ? "left" : "right", path, mode)
                        << leftFails << QString(path) << mode;
            }
        }
    }
    void listingFailuresAreFailures()
    {
        QFETCH(bool, leftFails);
        QFETCH(QString, failing);
        QFETCH(int, mode);
        // Both sides hold x and a/b/x; only the right holds gone/x and only the left new/x.
        QVERIFY(fixture::buildTree(L(), "x/f=left|x/lonly=l|a/b/x/f=left|a/b/x/lonly=l|new/x/f=n|top=t"));
        // In the shared folders f differs and each side has a file of its own, so every mode would
        // have something to do there if the listing worked. top exists on the left only and is a
        // step unrelated to the failure.
        QVERIFY(fixture::buildTree(R(), "x/f=right side|x/ronly=r|a/b/x/f=right side|a/b/x/ronly=r|gone/x/f=g|gone/g=g"));
        auto left = std::make_shared<fixture::ProbeSource>(L());
        auto right = std::make_shared<fixture::ProbeSource>(R());
        (leftFails ? left : right)->failingListings.insert(failing);
        // Taken from disk directly and not through the probe sources, so the listing failure
        // cannot hide anything from the check.
        const QStringList before = treeOf(m_dir.path());

        FolderCompareEngine compare;
        // Both engines use the same source objects, so the folder that cannot be listed during the
        // comparison still can't be listed during the sync.
        compare.left = left;
        compare.right = right;
        compare.options.criterion = CompareCriterion::Binary;
        const CompareResult tree = compare.compare();
        FolderSyncEngine engine;
        engine.left = left;
        engine.right = right;
        engine.setOptions(makeOptions(SyncMode(mode)));
        const QVector<SyncPlanItem> plan = engine.buildPlan(tree);
        // What lies below the failing folder is unknown on one side, so nothing there may be
        // planned: the other side's files would look one-sided and be copied or deleted by
        // mistake.
        for (const SyncPlanItem& item : plan)
            QVERIFY2(!item.target.relativePath.startsWith(failing + "/"), qPrintable(item.target.relativePath));
        QStringList failures;
        connect(&engine, &FolderSyncEngine::itemExecuted, [&](const SyncPlanItem& item, bool ok) {
            if (!ok)
                failures << item.target.relativePath + ": " + item.note;
        });
        QVERIFY(!engine.executePlan(plan));
        // The contains call matches a whole list element, so path and reason must be exact. The
        // failure was met while comparing and has to travel through the tree into the plan item's
        // note.
        QVERIFY2(failures.contains(failing + ": 无法读取目录: " + failing), qPrintable(failures.join('\n')));

        // The failing folder and what it holds are as they were.
        const QStringList after = treeOf(m_dir.path());
        // The anchor and the closing "(/|$)" limit the match to the folder and what it holds: for
        // "x" it takes "L/x/" and "L/x/f=left" but not "L/a/b/x/". Both sides are checked, not
        // just the one that failed.
        for (const QString& side : {QStringLiteral("L/"), QStringLiteral("R/")}) {
            QCOMPARE(after.filter(QRegularExpression("^" + side + QRegularExpression::escape(failing) + "(/|$)")),
                     before.filter(QRegularExpression("^" + side + QRegularExpression::escape(failing) + "(/|$)")));
        }
        if (failing == "gone/x" && mode == int(SyncMode::Mirror)) {
            // The folder above stays, not removed, and says so; what else it held went.
            QVERIFY(failures.contains("gone: 文件夹中仍有未删除的项目: gone"));
            QVERIFY(!QFileInfo::exists(R("gone/g")));
        }
        QCOMPARE(get(R("top")), QByteArray("t"));  // the rest of the run went on
    }

    // A failed step is reported with the reason its data source gave.
    void failureCarriesTheReason()
    {
        // Overrides only the copy and inherits the constructors, so it stands in for a local
        // source whose copies fail with a known text.
        struct FullDisk : LocalDataSource {
            using LocalDataSource::LocalDataSource;
            void copyTo(const QString&, const QString& t, std::shared_ptr<DataSource>) override
            {
                throw DataSourceError(QStringLiteral("无法写入文件: %1 (No space left on device)").arg(t));
            }
        };
        put(L("a.txt"), "a");
        FolderSyncEngine engine;
        engine.left = std::make_shared<FullDisk>(L());
        engine.right = std::make_shared<LocalDataSource>(R());
        const auto plan = engine.buildPlan(root({node(LeftOnly, "a.txt")}));
        QSignalSpy items(&engine, &FolderSyncEngine::itemExecuted);
        QVERIFY(!engine.executePlan(plan));
        // A failed step is reported through itemExecuted just like a successful one; the reason
        // travels in the note of the item that the signal carries.
        QCOMPARE(items.count(), 1);
        QCOMPARE(items[0][0].value<SyncPlanItem>().note, QStringLiteral("无法写入文件: a.txt (No space left on device)"));
        QVERIFY(plan[0].note.isEmpty());  // the plan itself is unchanged
    }
};

// Creates a QCoreApplication, enough for processEvents and queued signals, so the tests run
// without a display. The include below it is needed because a class with Q_OBJECT is defined in
// this source file and not in a header.
QTEST_GUILESS_MAIN(TestFolderSyncEngine)
#include "tst_foldersyncengine.moc"
