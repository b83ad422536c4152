/*
 * Times the line diff on generated texts, from a single edit to lists with no line in common, and
 * a three-way merge of two edited copies of one base. Each diff case builds its two lists and
 * passes them to runDiff, which takes the algorithm from the benchmark argument set by
 * algorithms(). The lists are static, since the library may call a benchmark function several
 * times, and building them falls outside the timed loop. Fixed seeds place the edits at the same
 * lines in every run.
 */
#include "core/diff/linediffengine.h"
#include "core/diff/threewaymerge.h"

#include <benchmark/benchmark.h>

#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>

using namespace vexalo;

namespace {

// Source-like text: mostly distinct lines with the usual repeats (braces, blank lines).
QStringList sourceLines(int count)
{
    QStringList lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i) {
        if (i % 7 == 6)
            lines << QStringLiteral("}");
        else if (i % 11 == 10)
            lines << QString();
        else
            lines << QStringLiteral("    value_%1 = compute(%1, \"some text\");").arg(i);
    }
    return lines;
}

// Lines with nothing in common with another prefix.
QStringList distinctLines(int count, const QString& prefix)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("%1 %2").arg(prefix).arg(i);
    return lines;
}

// Replaces `edits` lines at evenly spread positions with new text.
QStringList withEdits(QStringList lines, int edits, quint32 seed, const QString& tag)
{
    QRandomGenerator rng(seed);
    // Needs edits between 1 and the number of lines: zero would divide by zero, and more would
    // make the step 0.
    const int step = lines.size() / edits;
    for (int e = 0; e < edits; ++e) {
        // One edit falls in each stretch of `step` lines, so no line is hit twice. With 200,000
        // lines and 900 edits the step is 222, and the last possible position is 899 * 222 + 221 =
        // 199,799, still inside the list.
        const int at = e * step + rng.bounded(step);
        lines[at] = QStringLiteral("    changed_%1 %2").arg(at).arg(tag);
    }
    return lines;
}

void runDiff(benchmark::State& state, const QStringList& left, const QStringList& right)
{
    LineDiffEngine engine;
    engine.algorithm = static_cast<DiffAlgorithm>(state.range(0));
    for (auto _ : state) {
        const QVector<DiffHunk> hunks = engine.diff(left, right);
        benchmark::DoNotOptimize(hunks.size());
    }
    // Counts the lines of both sides, so the rate is input lines per second.
    state.SetItemsProcessed(state.iterations() * (left.size() + right.size()));
}

void BM_LineDiff_100kOneEdit(benchmark::State& state)
{
    static const QStringList left = sourceLines(100000);
    static const QStringList right = withEdits(left, 1, 1, QStringLiteral("r"));
    runDiff(state, left, right);
}

void BM_LineDiff_200kScatteredEdits(benchmark::State& state)
{
    static const QStringList left = sourceLines(200000);
    static const QStringList right = withEdits(left, 900, 2, QStringLiteral("r"));
    runDiff(state, left, right);
}

void BM_LineDiff_3000Disjoint(benchmark::State& state)
{
    static const QStringList left = distinctLines(3000, QStringLiteral("left"));
    static const QStringList right = distinctLines(3000, QStringLiteral("right"));
    runDiff(state, left, right);
}

// Every line pairs up, so Myers runs all 2000 rounds (the largest trace) before anchors split the lists.
void BM_LineDiff_3000ReversedFullTrace(benchmark::State& state)
{
    static const QStringList left = distinctLines(3000, QStringLiteral("line"));
    // The lambda reads the static list above without capturing it, so that list must be declared
    // first.
    static const QStringList right = [] {
        QStringList r = left;
        std::reverse(r.begin(), r.end());
        return r;
    }();
    runDiff(state, left, right);
}

void BM_LineDiff_50k5kChanges(benchmark::State& state)
{
    static const QStringList left = sourceLines(50000);
    // A step of 10 puts one change in every ten lines.
    static const QStringList right = withEdits(left, 5000, 3, QStringLiteral("r"));
    runDiff(state, left, right);
}

void BM_ThreeWayMerge_100k500EditsEachSide(benchmark::State& state)
{
    static const QStringList base = sourceLines(100000);
    // The left and right edits use different seeds but the same stretches of 200 lines. Both can
    // fall on the same line, and the tags then make the two texts differ.
    static const QStringList left = withEdits(base, 500, 4, QStringLiteral("left"));
    static const QStringList right = withEdits(base, 500, 5, QStringLiteral("right"));
    for (auto _ : state) {
        MergeResult result;
        benchmark::DoNotOptimize(threeWayMerge(base, left, right, &result));
        benchmark::DoNotOptimize(result.conflicts.size());
    }
    state.SetItemsProcessed(state.iterations() * base.size());
}

void algorithms(benchmark::internal::Benchmark* b)
{
    // Registers each case once per algorithm; the enum value passed here is what runDiff reads
    // back with state.range(0).
    b->ArgName("patience")->Arg(Myers)->Arg(Patience)->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_LineDiff_100kOneEdit)->Apply(algorithms);
BENCHMARK(BM_LineDiff_200kScatteredEdits)->Apply(algorithms);
BENCHMARK(BM_LineDiff_3000Disjoint)->Apply(algorithms);
BENCHMARK(BM_LineDiff_3000ReversedFullTrace)->Apply(algorithms);
BENCHMARK(BM_LineDiff_50k5kChanges)->Apply(algorithms);
// Registered without algorithms(), as this benchmark reads no argument.
BENCHMARK(BM_ThreeWayMerge_100k500EditsEachSide)->Unit(benchmark::kMillisecond);
