// The folder page on the generated trees of the engine benchmark (100k entries in 2k folders, and a
// flat folder of 50k): the engine's result shown (set, auto-expansion, summary, first paint),
// expand-all, a filter change, and the model's heap against the engine's result tree.

#include "bench/foldertrees.h"
#include "bench/ui/uibenchharness.h"
#include "core/datasource/localdatasource.h"
#include "core/foldercompare/foldercompareengine.h"
#include "ui/folder/foldercomparemodel.h"
#include "ui/folder/foldercomparewidget.h"

#include <QComboBox>
#include <QTreeView>

using namespace vexalo;

namespace {

CompareResult compareTrees(benchtrees::Trees& trees)
{
    FolderCompareEngine engine;
    engine.left = std::make_shared<LocalDataSource>(trees.left);
    engine.right = std::make_shared<LocalDataSource>(trees.right);
    engine.options.criterion = CompareCriterion::Binary;
    return engine.compare();
}

// The engine's result by exact bytes, made once per tree.
const CompareResult& deepResult()
{
    static const CompareResult r = compareTrees(benchtrees::deepTrees());
    return r;
}

const CompareResult& flatResult()
{
    static const CompareResult r = compareTrees(benchtrees::flatTrees());
    return r;
}

QComboBox* showCombo(FolderCompareWidget& w)
{
    return w.findChildren<QComboBox*>().at(1);
}

// From the engine's result to the first paint of the page.
void shown(benchmark::State& state, const CompareResult& result)
{
    FolderCompareWidget w{QString(), QString()};
    uibench::showAndPaint(&w);
    for (auto _ : state) {
        state.PauseTiming();
        CompareResult copy = result;
        state.ResumeTiming();
        w.onCompareFinished(std::move(copy));
        uibench::repaintNow(&w);
    }
    uibench::reportPeakMemory(state);
}

void expandAll(benchmark::State& state, const CompareResult& result)
{
    FolderCompareWidget w{QString(), QString()};
    uibench::showAndPaint(&w);
    auto* tree = w.findChild<QTreeView*>();
    for (auto _ : state) {
        state.PauseTiming();
        w.onCompareFinished(result);
        uibench::repaintNow(&w);
        state.ResumeTiming();
        tree->expandAll();
        uibench::repaintNow(&w);
    }
    uibench::reportPeakMemory(state);
}

// "All" to "different" and back, each a timed change with its repaint.
void filterChange(benchmark::State& state, const CompareResult& result)
{
    FolderCompareWidget w{QString(), QString()};
    uibench::showAndPaint(&w);
    w.onCompareFinished(result);
    uibench::repaintNow(&w);
    QComboBox* combo = showCombo(w);
    int next = 1;
    for (auto _ : state) {
        combo->setCurrentIndex(next);
        uibench::repaintNow(&w);
        next = 1 - next;
    }
    uibench::reportPeakMemory(state);
}

// Heap held by the model's tree against the heap of the engine's result tree it was made from.
void modelMemory(benchmark::State& state, benchtrees::Trees& trees)
{
    double ratio = 0;
    double engineMiB = 0;
    for (auto _ : state) {
        FolderCompareModel model;
        const size_t before = benchtrees::heapInUse();
        CompareResult result = compareTrees(trees);
        const size_t engineBytes = benchtrees::heapInUse() - before;
        model.setResult(std::move(result));  // consumed: what stays is the model's
        const size_t modelBytes = benchtrees::heapInUse() - before;
        ratio = engineBytes ? double(modelBytes) / double(engineBytes) : 0;
        engineMiB = double(engineBytes) / (1024 * 1024);
        state.counters["model_MiB"] = double(modelBytes) / (1024 * 1024);
    }
    state.counters["engine_MiB"] = engineMiB;
    state.counters["ratio"] = ratio;
}

void BM_FolderView_Tree100k_Shown(benchmark::State& s) { shown(s, deepResult()); }
void BM_FolderView_Tree100k_ExpandAll(benchmark::State& s) { expandAll(s, deepResult()); }
void BM_FolderView_Tree100k_FilterChange(benchmark::State& s) { filterChange(s, deepResult()); }
void BM_FolderView_Tree100k_ModelMemory(benchmark::State& s) { modelMemory(s, benchtrees::deepTrees()); }
void BM_FolderView_Flat50k_Shown(benchmark::State& s) { shown(s, flatResult()); }
void BM_FolderView_Flat50k_ExpandAll(benchmark::State& s) { expandAll(s, flatResult()); }
void BM_FolderView_Flat50k_FilterChange(benchmark::State& s) { filterChange(s, flatResult()); }
void BM_FolderView_Flat50k_ModelMemory(benchmark::State& s) { modelMemory(s, benchtrees::flatTrees()); }

} // namespace

BENCHMARK(BM_FolderView_Tree100k_Shown)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FolderView_Tree100k_ExpandAll)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FolderView_Tree100k_FilterChange)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FolderView_Tree100k_ModelMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FolderView_Flat50k_Shown)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FolderView_Flat50k_ExpandAll)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FolderView_Flat50k_FilterChange)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FolderView_Flat50k_ModelMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
