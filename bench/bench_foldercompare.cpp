// Folder comparison over generated trees, with diff -rq and rsync's dry run on the same trees in
// the same run: exact bytes against diff -rq, the time criterion against rsync.

#include "core/foldercompare/foldercompareengine.h"
#include "core/datasource/localdatasource.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <malloc.h>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr long long kFixedTimeSec = 1600000000;

void writeFile(const QByteArray& path, const QByteArray& content)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return;
    if (::write(fd, content.constData(), size_t(content.size())) < 0) {
    }
    const timespec times[2] = {{kFixedTimeSec, 0}, {kFixedTimeSec, 0}};
    ::futimens(fd, times);
    ::close(fd);
}

QByteArray content(int i, bool changed)
{
    // About 100 bytes; a changed file keeps its size, so every criterion has to look inside.
    QByteArray c = "line one of file " + QByteArray::number(i) + "\nsome more text to give it a body\n";
    c += changed ? "the right side changed this one\n" : "both sides hold the same text\n";
    return c;
}

struct Trees {
    QTemporaryDir dir;
    QString left;
    QString right;
    int files = 0;
};

// Side by side trees: `folders` leaf folders (in groups of 50) of `perFolder` files each. Every
// 97th file differs, every 499th exists on the left only and every 503rd on the right only.
Trees* makeTrees(int folders, int perFolder)
{
    auto* t = new Trees;
    t->left = t->dir.filePath(QStringLiteral("L"));
    t->right = t->dir.filePath(QStringLiteral("R"));
    int n = 0;
    for (int f = 0; f < folders; ++f) {
        const QString sub = folders == 1 ? QString()
                                         : QStringLiteral("/group%1/folder%2").arg(f / 50, 2, 10, QLatin1Char('0')).arg(f);
        QDir().mkpath(t->left + sub);
        QDir().mkpath(t->right + sub);
        const QByteArray l = QFile::encodeName(t->left + sub) + '/';
        const QByteArray r = QFile::encodeName(t->right + sub) + '/';
        for (int i = 0; i < perFolder; ++i, ++n) {
            const QByteArray name = "file" + QByteArray::number(n) + ".txt";
            if (n % 503 != 0)
                writeFile(r + name, content(n, n % 97 == 0));
            if (n % 499 != 0)
                writeFile(l + name, content(n, false));
        }
    }
    t->files = n;
    return t;
}

Trees& deepTrees()
{
    static Trees* t = makeTrees(2000, 50);
    return *t;
}

Trees& flatTrees()
{
    static Trees* t = makeTrees(1, 50000);
    return *t;
}

// Bytes in use on the heap, over every malloc arena (the walk allocates on several threads):
// system memory minus free chunks, plus mapped chunks, from malloc_info's totals.
size_t heapInUse()
{
    char* text = nullptr;
    size_t length = 0;
    FILE* out = open_memstream(&text, &length);
    if (!out)
        return 0;
    malloc_info(0, out);
    fclose(out);
    const QByteArray info(text, int(length));
    free(text);
    const int totals = info.lastIndexOf("</heap>");
    const auto value = [&](const char* tag) -> qint64 {
        const int at = info.indexOf(tag, totals);
        if (at < 0)
            return 0;
        const int from = info.indexOf("size=\"", at) + 6;
        return info.mid(from, info.indexOf('"', from) - from).toLongLong();
    };
    return size_t(value("<system type=\"current\"") - value("<total type=\"fast\"") - value("<total type=\"rest\"")
                  + value("<total type=\"mmap\""));
}

int countNodes(const vexalo::CompareResult& node)
{
    int n = 1;
    for (const vexalo::CompareResult& c : node.children)
        n += countNodes(c);
    return n;
}

// A run lists both trees only (scan), or compares them by a criterion.
struct Mode {
    bool scan;
    vexalo::CompareCriterion criterion;
};
constexpr Mode Scan{true, vexalo::CompareCriterion::Time};
constexpr Mode By(vexalo::CompareCriterion criterion) { return {false, criterion}; }

void runEngine(benchmark::State& state, Trees& trees, Mode mode)
{
    vexalo::FolderCompareEngine engine;
    engine.left = std::make_shared<vexalo::LocalDataSource>(trees.left);
    engine.right = std::make_shared<vexalo::LocalDataSource>(trees.right);
    engine.options.criterion = mode.criterion;
    const auto run = [&] { return mode.scan ? engine.scanAsync().result() : engine.compare(); };
    for (auto _ : state)
        benchmark::DoNotOptimize(run().children.size());
    // Heap held by one result tree, measured outside the timed runs.
    const size_t before = heapInUse();
    const vexalo::CompareResult root = run();
    const size_t after = heapInUse();
    const int nodes = countNodes(root) - 1;
    state.counters["nodes"] = nodes;
    state.counters["MiB_per_100k"] = after > before ? double(after - before) / nodes * 100000 / (1024 * 1024) : 0;
    state.SetItemsProcessed(state.iterations() * trees.files);
}

// Runs a tool on the trees; its exit code says only whether they differ.
void runTool(benchmark::State& state, Trees& trees, const QString& program, const QStringList& arguments)
{
    const QString exe = QStandardPaths::findExecutable(program);
    if (exe.isEmpty()) {
        state.SkipWithError("tool not installed");
        return;
    }
    qint64 lines = 0;
    for (auto _ : state) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(exe, arguments);
        p.waitForFinished(-1);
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
