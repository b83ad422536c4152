// Mirroring trees with names that are not UTF-8, links and paths longer than PATH_MAX: against
// rsync where it reaches (diff -r of the two results), against a walk by folder descriptors in
// Python beyond PATH_MAX; and a run whose changes cannot be made durable fails.
#include "core/datasource/filename.h"
#include "core/datasource/localdatasource.h"
#include "core/foldercompare/foldercompareengine.h"
#include "core/sync/foldersyncengine.h"
#include "tests/core/bytetrees.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>

using namespace vexalo;

namespace {

class FailingFlushSource : public LocalDataSource {
public:
    using LocalDataSource::LocalDataSource;

protected:
    int syncFileSystem(int) const override
    {
        errno = EIO;
        return -1;
    }
};

struct Outcome {
    bool ok = false;
    int succeeded = -1;
    int failed = -1;
};

// Compares by bytes and mirrors left onto right: executePlan's result and its final counts.
Outcome mirrorSources(const std::shared_ptr<DataSource>& left, const std::shared_ptr<DataSource>& right)
{
    FolderCompareEngine compare;
    compare.left = left;
    compare.right = right;
    compare.options.criterion = CompareCriterion::Binary;
    const CompareResult tree = compare.compare();
    FolderSyncEngine sync;
    sync.left = left;
    sync.right = right;
    SyncOptions options;
    options.mode = SyncMode::Mirror;
    sync.setOptions(options);
    Outcome outcome;
    QObject::connect(&sync, &FolderSyncEngine::finished, [&outcome](int succeeded, int failed) {
        outcome.succeeded = succeeded;
        outcome.failed = failed;
    });
    outcome.ok = sync.executePlan(sync.buildPlan(tree));
    return outcome;
}

bool mirror(const QString& left, const QString& right)
{
    return mirrorSources(std::make_shared<LocalDataSource>(left), std::make_shared<LocalDataSource>(right)).ok;
}

// Lists the differences between two trees by folder descriptors ("" when there are none).
const char* const kDescriptorDiff = R"(
import os, stat, sys
out = []
def walk(lfd, rfd, rel):
    ln = set(os.listdir(lfd)); rn = set(os.listdir(rfd))
    for n in ln ^ rn: out.append(rel + n)
    for n in ln & rn:
        if stat.S_ISDIR(os.stat(n, dir_fd=lfd).st_mode):
            a = os.open(n, os.O_RDONLY, dir_fd=lfd); b = os.open(n, os.O_RDONLY, dir_fd=rfd)
            walk(a, b, rel + n + '/'); os.close(a); os.close(b)
        else:
            a = os.open(n, os.O_RDONLY, dir_fd=lfd); b = os.open(n, os.O_RDONLY, dir_fd=rfd)
            with os.fdopen(a, 'rb') as x, os.fdopen(b, 'rb') as y:
                if x.read() != y.read(): out.append(rel + n)
walk(os.open(sys.argv[1], os.O_RDONLY), os.open(sys.argv[2], os.O_RDONLY), '')
print(len(out))
)";

} // namespace

class TestMirrorOracle : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    QString path(const QString& name) const { return m_dir.filePath(name); }
    QByteArray base(const QString& name) const { return QFile::encodeName(path(name)); }

private slots:
    void cleanup() { rawtree::emptyFolder(QFile::encodeName(m_dir.path())); }

    // rsync follows no link with -r alone (it skips them); the engine copies what a link leads to,
    // so rsync runs with -L. --checksum, because equal sizes and times say nothing here.
    void againstRsync_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : {5u, 17u, 123u, 4096u})
            QTest::addRow("seed %u", seed) << seed;
    }
    void againstRsync()
    {
        if (QStandardPaths::findExecutable("rsync").isEmpty() || QStandardPaths::findExecutable("diff").isEmpty())
            QSKIP("rsync and diff are needed");
        QFETCH(quint32, seed);
        QRandomGenerator rng(seed);
        bytetrees::generate(rng, base("orig/L"), base("orig/R"), false);
        int code = -1;
        bytetrees::run("cp", {"-a", path("orig"), path("ours")}, &code);
        QCOMPARE(code, 0);
        bytetrees::run("cp", {"-a", path("orig"), path("rsync")}, &code);
        QCOMPARE(code, 0);
        QVERIFY(mirror(path("ours/L"), path("ours/R")));
        QByteArray out = bytetrees::run("rsync", {"-rL", "--delete", "--checksum", "rsync/L/", "rsync/R/"}, &code,
                                        m_dir.path());
        QVERIFY2(code == 0, out.constData());
        out = bytetrees::run("diff", {"-r", "ours", "rsync"}, &code, m_dir.path());
        QVERIFY2(code == 0, out.constData());
        bytetrees::run("diff", {"-rq", "orig/R", "ours/R"}, &code, m_dir.path());
        QCOMPARE(code, 1);  // something was mirrored
    }

    // Beyond PATH_MAX rsync gives up ("filename overflows max-path len"); the mirrored right side
    // must hold exactly what the left holds, by a walk that has no such limit.
    void beyondPathMax()
    {
        if (QStandardPaths::findExecutable("python3").isEmpty())
            QSKIP("python3 is needed");
        QRandomGenerator rng(77);
        bytetrees::generate(rng, base("L"), base("R"), true);
        int code = -1;
        QCOMPARE(bytetrees::run("python3", {"-c", kDescriptorDiff, "L", "R"}, &code, m_dir.path()).trimmed().toInt() > 0,
                 true);
        QVERIFY(mirror(path("L"), path("R")));
        const QByteArray out = bytetrees::run("python3", {"-c", kDescriptorDiff, "L", "R"}, &code, m_dir.path());
        QCOMPARE(code, 0);
        QCOMPARE(out.trimmed(), QByteArray("0"));
    }

    // A valid name whose last character is U+FFFD and a name holding the byte 0xFF are two files:
    // a mirror neither overwrites nor deletes the one for the other.
    void replacementCharacterAndJunkByte()
    {
        QVERIFY(rawtree::put(base("L"), "y\xef\xbf\xbd.txt", "valid"));
        QVERIFY(rawtree::put(base("L"), "y\xff.txt", "junk"));
        QVERIFY(rawtree::put(base("R"), "y\xef\xbf\xbd.txt", "valid"));
        QVERIFY(mirror(path("L"), path("R")));
        QCOMPARE(rawtree::get(base("R"), "y\xef\xbf\xbd.txt"), QByteArray("valid"));
        QCOMPARE(rawtree::get(base("R"), "y\xff.txt"), QByteArray("junk"));

        QVERIFY(rawtree::put(base("L2"), "y\xef\xbf\xbd.txt", "valid"));
        QVERIFY(rawtree::put(base("R2"), "y\xef\xbf\xbd.txt", "valid"));
        QVERIFY(rawtree::put(base("R2"), "y\xff.txt", "junk"));
        QVERIFY(mirror(path("L2"), path("R2")));
        QCOMPARE(rawtree::get(base("R2"), "y\xef\xbf\xbd.txt"), QByteArray("valid"));
        QVERIFY(!rawtree::exists(base("R2"), "y\xff.txt"));
    }

    // The items done are counted, and so is the flush that failed: the run reports failure.
    void failedFlushFailsTheRun()
    {
        QVERIFY(rawtree::put(base("L"), "a.txt", "a"));
        QVERIFY(rawtree::put(base("L"), "b.txt", "b"));
        const Outcome outcome = mirrorSources(std::make_shared<LocalDataSource>(path("L")),
                                              std::make_shared<FailingFlushSource>(path("R")));
        QVERIFY(!outcome.ok);
        QCOMPARE(outcome.succeeded, 2);
        QCOMPARE(outcome.failed, 1);
        QCOMPARE(rawtree::get(base("R"), "a.txt"), QByteArray("a"));
    }
};

QTEST_GUILESS_MAIN(TestMirrorOracle)
#include "tst_mirrororacle.moc"
