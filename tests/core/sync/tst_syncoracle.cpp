// The sync engine against rsync: the same generated tree pair is synchronised by the engine in one
// copy and by rsync in another, and diff -r must find no difference between the results.
#include "core/foldercompare/foldercompareengine.h"
#include "core/sync/foldersyncengine.h"
#include "core/datasource/localdatasource.h"
#include "tests/core/testfiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace vexalo;
using testfiles::put;

namespace {

QByteArray content(QRandomGenerator& rng, int size)
{
    QByteArray data(size, Qt::Uninitialized);
    for (char& c : data)
        c = char(rng.bounded(256));
    return data;
}

// A pair of trees with every relation a name can have between two sides: the same file, files of
// equal size and different bytes, files of different sizes, one-sided files and folders (empty or
// not) and folders on both sides. A name is never a folder on one side and a file on the other.
// An empty side path stands for a side that does not have the folder.
void generate(QRandomGenerator& rng, const QString& left, const QString& right, int depth)
{
    for (const QString& side : {left, right})
        if (!side.isEmpty())
            QDir().mkpath(side);
    const bool both = !left.isEmpty() && !right.isEmpty();
    const int count = (depth == 0 ? 10 : 3) + int(rng.bounded(4));
    static const QStringList stems = {"f", ".hidden", "with space", "名字", "UPPER", "x.tar.gz"};
    for (int i = 0; i < count; ++i) {
        const QString name = stems[int(rng.bounded(stems.size()))] + QString::number(i);
        const QString l = left.isEmpty() ? QString() : left + "/" + name;
        const QString r = right.isEmpty() ? QString() : right + "/" + name;
        const QString one = l.isEmpty() ? r : r.isEmpty() ? l : rng.bounded(2) ? l : r;
        const int size = int(rng.bounded(3)) == 0 ? 0 : int(rng.bounded(1, 3000));
        // The top level has every kind at least once; deeper levels draw at random.
        const int kind = depth == 0 && i < 8 ? i : int(rng.bounded(depth < 3 ? 8 : 5));
        if (!both || kind == 3) {
            if (kind >= 5)
                generate(rng, one == l ? l : QString(), one == r ? r : QString(), depth + 1);
            else if (kind == 4)
                QDir().mkpath(one);  // an empty folder
            else
                put(one, content(rng, size));
            continue;
        }
        switch (kind) {
        case 0: {
            const QByteArray same = content(rng, size);
            put(l, same);
            put(r, same);
            break;
        }
        case 1:
            put(l, content(rng, size + 1));
            put(r, content(rng, size + 1));
            break;
        case 2:
            put(l, content(rng, size));
            put(r, content(rng, size + 7));
            break;
        case 4: QDir().mkpath(one); break;
        case 5: generate(rng, l, QString(), depth + 1); break;
        case 6: generate(rng, QString(), r, depth + 1); break;
        default: generate(rng, l, r, depth + 1); break;
        }
    }
}

bool runTool(const QString& program, const QStringList& args, QByteArray* output = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(-1))
        return false;
    if (output)
        *output = p.readAll();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

class TestSyncOracle : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable("rsync").isEmpty() || QStandardPaths::findExecutable("diff").isEmpty())
            QSKIP("rsync and diff are needed");
    }

    void againstRsync_data()
    {
        QTest::addColumn<int>("modeNumber");
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : {1u, 7u, 42u, 2024u}) {
            QTest::addRow("mirror %u", seed) << int(SyncMode::Mirror) << seed;
            QTest::addRow("update %u", seed) << int(SyncMode::Update) << seed;
        }
    }

    void againstRsync()
    {
        QFETCH(int, modeNumber);
        const SyncMode mode = SyncMode(modeNumber);
        QFETCH(quint32, seed);
        const QString base = m_dir.filePath(QString::number(seed) + (mode == SyncMode::Mirror ? "m" : "u"));
        QRandomGenerator rng(seed);
        generate(rng, base + "/orig/left", base + "/orig/right", 0);
        QVERIFY(runTool("cp", {"-a", base + "/orig", base + "/ours"}));
        QVERIFY(runTool("cp", {"-a", base + "/orig", base + "/rsync"}));

        auto left = std::make_shared<LocalDataSource>(base + "/ours/left");
        auto right = std::make_shared<LocalDataSource>(base + "/ours/right");
        FolderCompareEngine compare;
        compare.left = left;
        compare.right = right;
        compare.options.criterion = CompareCriterion::Binary;
        const CompareResult tree = compare.compare();
        FolderSyncEngine sync;
        sync.left = left;
        sync.right = right;
        SyncOptions options;
        options.mode = mode;
        sync.setOptions(options);
        QSignalSpy finished(&sync, &FolderSyncEngine::finished);
        QVERIFY(sync.executePlan(sync.buildPlan(tree)));
        QVERIFY(finished[0][0].toInt() > 0);

        QStringList rsyncArgs = {"-r", "--checksum"};
        if (mode == SyncMode::Mirror)
            rsyncArgs << "--delete";
        rsyncArgs << base + "/rsync/left/" << base + "/rsync/right/";
        QByteArray out;
        QVERIFY2(runTool("rsync", rsyncArgs, &out), out.constData());

        QVERIFY2(runTool("diff", {"-r", base + "/ours", base + "/rsync"}, &out), out.constData());
        QVERIFY2(!runTool("diff", {"-r", base + "/orig/right", base + "/ours/right"}), "nothing was synchronised");
        QVERIFY2(runTool("diff", {"-r", base + "/orig/left", base + "/ours/left"}, &out), out.constData());
        if (mode == SyncMode::Mirror)
            QVERIFY2(runTool("diff", {"-r", base + "/ours/left", base + "/ours/right"}, &out), out.constData());
    }
};

QTEST_GUILESS_MAIN(TestSyncOracle)
#include "tst_syncoracle.moc"
