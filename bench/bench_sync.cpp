// Synchronisation of a chain of folders 1,000 and 2,000 deep with a file at the bottom, beside a
// comparison of the same trees and beside rsync -r --delete doing the same work: copying the
// chain into an empty folder, and removing it from a folder where the other side has nothing.
// rsync gives up on the 2,000-deep chain (its paths exceed its limit); the counter ok says so.

#include "core/foldercompare/foldercompareengine.h"
#include "core/sync/foldersyncengine.h"
#include "core/datasource/localdatasource.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Makes `depth` folders named d, one in the other, below `root`, and a file f in the last.
void makeChain(const QString& root, int depth)
{
    QDir().mkpath(root);
    int fd = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY);
    for (int i = 0; i < depth && fd >= 0; ++i) {
        ::mkdirat(fd, "d", 0755);
        const int next = ::openat(fd, "d", O_RDONLY | O_DIRECTORY);
        ::close(fd);
        fd = next;
    }
    if (fd >= 0) {
        ::close(::openat(fd, "f", O_WRONLY | O_CREAT, 0644));
        ::close(fd);
    }
}

void removeTree(const QString& path)
{
    QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), path});
}

struct Chain {
    QTemporaryDir dir;
    int depth = 0;
    QString full;   // holds the chain
    QString empty;  // an empty folder
    QString work;   // the folder a run changes
    explicit Chain(int depth) : depth(depth)
    {
        full = dir.filePath(QStringLiteral("full"));
        empty = dir.filePath(QStringLiteral("empty"));
        work = dir.filePath(QStringLiteral("work"));
        makeChain(full, depth);
        QDir().mkpath(empty);
    }
};

Chain* g_chain = nullptr;

// The chain of the running case, made when its depth changes.
Chain& chain(int depth = 0)
{
    if (depth > 0 && (!g_chain || g_chain->depth != depth)) {
        if (g_chain)
            removeTree(g_chain->dir.path());
        delete g_chain;
        g_chain = new Chain(depth);
    }
    return *g_chain;
}

// A fresh target before each timed run: empty to copy into, or the chain to remove from.
void resetWork(bool withChain)
{
    removeTree(chain().work);
    if (withChain)
        makeChain(chain().work, chain().depth);
    else
        QDir().mkpath(chain().work);
}

void syncOnce(const QString& left, const QString& right, vexalo::SyncMode mode, benchmark::State& state)
{
    auto l = std::make_shared<vexalo::LocalDataSource>(left);
    auto r = std::make_shared<vexalo::LocalDataSource>(right);
    vexalo::FolderCompareEngine compare;
    compare.left = l;
    compare.right = r;
    const vexalo::CompareResult tree = compare.compare();
    vexalo::FolderSyncEngine sync;
    sync.left = l;
    sync.right = r;
    vexalo::SyncOptions options;
    options.mode = mode;
    sync.setOptions(options);
    if (!sync.executePlan(sync.buildPlan(tree)))
        state.SkipWithError("sync failed");
}

void BM_ChainLoad(benchmark::State& state)
{
    chain(int(state.range(0)));
    resetWork(false);
    for (auto _ : state) {
        vexalo::FolderCompareEngine compare;
        compare.left = std::make_shared<vexalo::LocalDataSource>(chain().full);
        compare.right = std::make_shared<vexalo::LocalDataSource>(chain().work);
        benchmark::DoNotOptimize(compare.compare().children.size());
    }
}

void rsyncOnce(const QString& from, benchmark::State& state)
{
    const QString exe = QStandardPaths::findExecutable(QStringLiteral("rsync"));
    if (exe.isEmpty()) {
        state.SkipWithError("rsync not installed");
        return;
    }
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(exe, {QStringLiteral("-r"), QStringLiteral("--delete"), from + QLatin1Char('/'), chain().work + QLatin1Char('/')});
    p.waitForFinished(-1);
    state.counters["ok"] = p.exitCode() == 0 ? 1 : 0;
}

// Times `run` on a fresh target each time: empty, or holding the chain.
template <typename Run>
void eachRun(benchmark::State& state, bool withChain, Run run)
{
    chain(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        resetWork(withChain);
        state.ResumeTiming();
        run();
    }
}

void BM_ChainSyncCopy(benchmark::State& s)
{
    eachRun(s, false, [&] { syncOnce(chain().full, chain().work, vexalo::SyncMode::Mirror, s); });
}
void BM_ChainSyncRemove(benchmark::State& s)
{
    eachRun(s, true, [&] { syncOnce(chain().empty, chain().work, vexalo::SyncMode::Mirror, s); });
}
void BM_ChainRsyncCopy(benchmark::State& s)
{
    eachRun(s, false, [&] { rsyncOnce(chain().full, s); });
}
void BM_ChainRsyncRemove(benchmark::State& s)
{
    eachRun(s, true, [&] { rsyncOnce(chain().empty, s); });
}

} // namespace

BENCHMARK(BM_ChainLoad)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ChainSyncCopy)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ChainSyncRemove)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ChainRsyncCopy)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ChainRsyncRemove)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();
