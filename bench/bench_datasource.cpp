/*
 * Times two steps of reading a folder: listing 50,000 entries from disk, and testing 100,000
 * relative paths against include and exclude patterns. The listing needs real files, which are
 * made on first use; the filter works on strings alone and touches no disk.
 */
#include "core/types/filefilter.h"
#include "core/datasource/localdatasource.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// A folder of 50,000 small files, made once per run.
const QString& flatFolder()
{
    // Being static, the folder outlives all benchmark calls and is removed when the program exits.
    static QTemporaryDir dir;
    static const bool made = [] {
        for (int i = 0; i < 50000; ++i) {
            // Padding to six digits gives names of equal length, such as file000042.txt.
            QFile f(dir.filePath(QStringLiteral("file%1.txt").arg(i, 6, 10, QLatin1Char('0'))));
            if (f.open(QIODevice::WriteOnly))
                f.write("x");
        }
        return true;
    }();
    (void)made;
    static const QString path = dir.path();
    return path;
}

void BM_ListDirectory50k(benchmark::State& state)
{
    vexalo::LocalDataSource source(flatFolder());
    for (auto _ : state)
        benchmark::DoNotOptimize(source.listDirectory(QString()));
    state.SetItemsProcessed(state.iterations() * 50000);
}

void BM_FilterPasses100k(benchmark::State& state)
{
    QStringList paths;
    paths.reserve(100000);
    static const char* const suffixes[] = {"cpp", "h", "txt", "o", "tmp"};
    // The suffix cycles with i % 5, so each makes up a fifth of the paths; i = 7 gives
    // src/module7/file7.txt.
    for (int i = 0; i < 100000; ++i)
        paths << QStringLiteral("src/module%1/file%2.%3").arg(i % 97).arg(i).arg(QLatin1String(suffixes[i % 5]));
    const vexalo::FileFilter filter(
        {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.txt"), QStringLiteral("*.o"),
         QStringLiteral("file1*")},
        {QStringLiteral("build"), QStringLiteral("*.tmp"), QStringLiteral("src/*/gen_*"), QStringLiteral(".git"),
         QStringLiteral("file[12]?.o")});
    for (auto _ : state) {
        // Counting the kept paths uses each result, so the calls cannot be optimised away.
        int kept = 0;
        for (const QString& p : qAsConst(paths))
            kept += filter.passes(p, false) ? 1 : 0;
        benchmark::DoNotOptimize(kept);
    }
    state.SetItemsProcessed(state.iterations() * paths.size());
}

} // namespace

BENCHMARK(BM_ListDirectory50k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterPasses100k)->Unit(benchmark::kMillisecond);
