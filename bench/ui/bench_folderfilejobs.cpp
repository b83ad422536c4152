// The folder page's file jobs on 100k small files (100 folders of 1000), each beside its peer in
// the same run: a copy job beside cp -r, a move job beside cp -r plus rm -r, and a delete beside
// rm -r. Every case starts from a fresh copy of the same tree, flushed before the timed part.

#include "bench/ui/uibenchharness.h"
#include "core/datasource/localdatasource.h"
#include "ui/folder/copyjob.h"
#include "ui/folder/entryremoval.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QThreadPool>

#include <memory>

using namespace vexalo;

namespace {

constexpr int kFolders = 100;
constexpr int kFilesPerFolder = 1000;

using uibench::folder;

// orig/t: the tree every case copies from, written once.
QString originalTree()
{
    static const QString root = [] {
        const QString base = folder().filePath("orig/t");
        QRandomGenerator rnd(107);
        for (int d = 0; d < kFolders; ++d) {
            const QString sub = base + QStringLiteral("/d%1").arg(d);
            QDir().mkpath(sub);
            for (int f = 0; f < kFilesPerFolder; ++f)
                uibench::writeFile(sub + QStringLiteral("/f%1.txt").arg(f),
                                   QByteArray::number(rnd.generate64()).repeated(1 + f % 8) + '\n');
        }
        return base;
    }();
    return root;
}

bool shell(const QString& program, const QStringList& args)
{
    return QProcess::execute(program, args) == 0;
}

// work/src holds a fresh copy of the tree and work/dst is empty.
void freshPair()
{
    const QString work = folder().filePath("work");
    shell("rm", {"-rf", work});
    QDir().mkpath(work + "/dst");
    shell("cp", {"-a", originalTree(), work + "/src"});
    shell("sync", {});
}

QString at(const QString& name)
{
    return folder().filePath("work/" + name);
}

// One job through the file-job thread, as the page starts it, waited for.
int runJob(bool move)
{
    auto job = QSharedPointer<CopyJob>::create();
    job->toRight = true;
    job->move = move;
    job->source = std::make_shared<LocalDataSource>(at("src"));
    job->target = std::make_shared<LocalDataSource>(at("dst"));
    for (int d = 0; d < kFolders; ++d)
        job->pairs.append({QStringLiteral("d%1").arg(d), QStringLiteral("d%1").arg(d)});
    startCopyJob(job);
    fileJobPool()->waitForDone();
    return job->failed.load();
}

} // namespace

// Times work on a fresh pair, once per iteration.
template <typename Work>
void onFreshPairs(benchmark::State& state, Work work)
{
    for (auto _ : state) {
        state.PauseTiming();
        freshPair();
        state.ResumeTiming();
        if (!work())
            state.SkipWithError("files left over or failed");
    }
}

static void BM_CopyJob_100k(benchmark::State& state)
{
    onFreshPairs(state, [] { return runJob(false) == 0; });
}

static void BM_CopyPeer_cp_r_100k(benchmark::State& state)
{
    onFreshPairs(state, [] { return shell("sh", {"-c", "cp -r \"$0\"/* \"$1\"", at("src"), at("dst")}); });
}

static void BM_MoveJob_100k(benchmark::State& state)
{
    onFreshPairs(state, [] { return runJob(true) == 0; });
}

static void BM_MovePeer_cp_r_rm_r_100k(benchmark::State& state)
{
    onFreshPairs(state, [] {
        return shell("sh", {"-c", "cp -r \"$0\"/* \"$1\" && rm -r \"$0\"/*", at("src"), at("dst")});
    });
}

// The page's delete of the 100 top-level folders (it blocks the window while it runs).
static void BM_Delete_100k(benchmark::State& state)
{
    onFreshPairs(state, [] {
        LocalDataSource source(at("src"));
        return removeEntries(source.listDirectory(QString()), source) == 0;
    });
}

static void BM_DeletePeer_rm_r_100k(benchmark::State& state)
{
    onFreshPairs(state, [] { return shell("sh", {"-c", "rm -r \"$0\"/*", at("src")}); });
}

BENCHMARK(BM_CopyJob_100k)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CopyPeer_cp_r_100k)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MoveJob_100k)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MovePeer_cp_r_rm_r_100k)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Delete_100k)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DeletePeer_rm_r_100k)->Unit(benchmark::kMillisecond)->Iterations(3);
