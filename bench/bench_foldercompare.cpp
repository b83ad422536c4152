// Folder comparison over generated trees, with diff -rq and rsync's dry run on the same trees in
// the same run: exact bytes against diff -rq, the time criterion against rsync.

#include "core/foldercompare/foldercompareengine.h"
#include "core/datasource/localdatasource.h"
#include "bench/foldertrees.h"

#include <benchmark/benchmark.h>

#include <QProcess>
#include <QStandardPaths>

namespace {

using namespace benchtrees;

// A run lists both trees only (scan), or compares them by a criterion.
struct Mode {
    // True makes runEngine call scanAsync() in place of compare(); the criterion is copied into
    // the engine options either way.
    bool scan;
    vexalo::CompareCriterion criterion;
};
constexpr Mode Scan{true, vexalo::CompareCriterion::Time};
constexpr Mode By(vexalo::CompareCriterion criterion) { return {false, criterion}; }

// Runs one mode on a pair of trees, first timed and then once more to measure the memory its
// result occupies. The engine is set up once and used again for every iteration.
void runEngine(benchmark::State& state, Trees& trees, Mode mode)
{
    vexalo::FolderCompareEngine engine;
    engine.left = std::make_shared<vexalo::LocalDataSource>(trees.left);
    engine.right = std::make_shared<vexalo::LocalDataSource>(trees.right);
    engine.options.criterion = mode.criterion;
    // result() blocks until the asynchronous scan is done, so both branches hand back a finished
    // tree and the timing covers the whole scan.
    const auto run = [&] { return mode.scan ? engine.scanAsync().result() : engine.compare(); };
    for (auto _ : state)
        benchmark::DoNotOptimize(run().children.size());
    // Heap held by one result tree, measured outside the timed runs.
    const size_t before = heapInUse();
    // The tree has to stay alive until the second heap reading, or its memory would already be
    // gone from the figure.
    const vexalo::CompareResult root = run();
    const size_t after = heapInUse();
    // One is taken off for the root.
    const int nodes = countNodes(root) - 1;
    state.counters["nodes"] = nodes;
    // The sizes are unsigned, so subtracting a larger "before" would wrap to a huge number; that
    // case reports 0. As an example, 30 MiB over 150,000 nodes gives 20 per 100,000.
    state.counters["MiB_per_100k"] = after > before ? double(after - before) / nodes * 100000 / (1024 * 1024) : 0;
    state.SetItemsProcessed(state.iterations() * trees.files);
}

// Runs a tool on the trees; its exit code says only whether they differ.
void runTool(benchmark::State& state, Trees& trees, const QString& program, const QStringList& arguments)
{
    // Looked up once, outside the timing. A missing tool marks the benchmark as skipped with an
    // error and leaves the others to run.
    const QString exe = QStandardPaths::findExecutable(program);
    if (exe.isEmpty()) {
        state.SkipWithError("tool not installed");
        return;
    }
    qint64 lines = 0;
    for (auto _ : state) {
        QProcess p;
        // Error messages go straight to the benchmark's own error stream, so the line count below
        // covers standard output only.
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(exe, arguments);
        // -1 waits without a time limit, since a run over a large tree can outlast the default of
        // 30 seconds. The measured time includes starting the process.
        p.waitForFinished(-1);
        // Holds the count of the last iteration; with diff -rq this is one line per difference
        // reported.
        lines = p.readAllStandardOutput().count('\n');
    }
    state.counters["lines"] = double(lines);
    state.SetItemsProcessed(state.iterations() * trees.files);
}

void BM_Tree100k_Scan(benchmark::State& s) { runEngine(s, deepTrees(), Scan); }
void BM_Tree100k_Time(benchmark::State& s) { runEngine(s, deepTrees(), By(vexalo::CompareCriterion::Time)); }
void BM_Tree100k_Binary(benchmark::State& s) { runEngine(s, deepTrees(), By(vexalo::CompareCriterion::Binary)); }
void BM_Tree100k_Crc(benchmark::State& s) { runEngine(s, deepTrees(), By(vexalo::CompareCriterion::Crc)); }
void BM_Tree100k_DiffRq(benchmark::State& s)
{
    runTool(s, deepTrees(), QStringLiteral("diff"), {QStringLiteral("-rq"), deepTrees().left, deepTrees().right});
}
void BM_Tree100k_RsyncDryRun(benchmark::State& s)
{
    // -n makes rsync report without copying, so the trees stay as they are for the next benchmark.
    // The trailing slash on the left path makes it take the contents of that folder instead of the
    // folder itself, which lines both trees up at their roots.
    runTool(s, deepTrees(), QStringLiteral("rsync"),
            {QStringLiteral("-rn"), QStringLiteral("--itemize-changes"), deepTrees().left + '/',
             deepTrees().right + '/'});
}

void BM_Flat50k_Scan(benchmark::State& s) { runEngine(s, flatTrees(), Scan); }
void BM_Flat50k_Time(benchmark::State& s) { runEngine(s, flatTrees(), By(vexalo::CompareCriterion::Time)); }
void BM_Flat50k_Binary(benchmark::State& s) { runEngine(s, flatTrees(), By(vexalo::CompareCriterion::Binary)); }
void BM_Flat50k_Crc(benchmark::State& s) { runEngine(s, flatTrees(), By(vexalo::CompareCriterion::Crc)); }
void BM_Flat50k_DiffRq(benchmark::State& s)
{
    runTool(s, flatTrees(), QStringLiteral("diff"), {QStringLiteral("-rq"), flatTrees().left, flatTrees().right});
}
void BM_Flat50k_RsyncDryRun(benchmark::State& s)
{
    runTool(s, flatTrees(), QStringLiteral("rsync"),
            {QStringLiteral("-rn"), QStringLiteral("--itemize-changes"), flatTrees().left + '/',
             flatTrees().right + '/'});
}

} // namespace

// Each tool is registered right after the mode it is measured against: rsync after Time, diff
// after Binary. Wall time is needed because the tools run as child processes, whose CPU time is
// not counted as this thread's.
BENCHMARK(BM_Tree100k_Scan)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Tree100k_Time)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Tree100k_RsyncDryRun)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Tree100k_Binary)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Tree100k_DiffRq)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Tree100k_Crc)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Flat50k_Scan)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Flat50k_Time)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Flat50k_RsyncDryRun)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Flat50k_Binary)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Flat50k_DiffRq)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Flat50k_Crc)->Unit(benchmark::kMillisecond)->UseRealTime();
