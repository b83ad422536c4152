// Duplicate detection of texts: the pair search over many generated sentences, its identity with
// the plain loop, and one similarity of two long texts.
#include "duplicates/detectduplicates.h"
#include "duplicates/jarowinkler.h"
#include "duplicates/textpairsearch.h"
#include "duplicates/textsegments.h"
#include "residentmemory.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>
#include <malloc.h>
#include <vector>

namespace {

using namespace vexalo::dupdetect;

// CJK characters drawn by a Zipf-like frequency (exponent 0.8 over 3,500 characters: the most
// common one about 5 % of the text, as in Chinese prose).
class CjkSource {
public:
    // Builds a table in which entry k is the chance of drawing rank k or a more common one. The
    // weights begin 1, 0.574, 0.415 and sum to about 21.1, so the first character gets about 4.7
    // %.
    explicit CjkSource(quint32 seed) : m_rng(seed)
    {
        double total = 0;
        for (int k = 0; k < 3500; ++k) {
            total += 1.0 / std::pow(k + 1, 0.8);
            m_cumulative.push_back(total);
        }
        // The last entry is total divided by itself, exactly 1, and generateDouble stays below 1,
        // so the search in next() finds an entry.
        for (double& c : m_cumulative)
            c /= total;
    }

    QChar next()
    {
        const double u = m_rng.generateDouble();
        // The first entry not below u is the drawn rank. With entries of about 0.047 and 0.075 at
        // the start, u = 0.06 gives k = 1 and the character U+4E05.
        const int k = int(std::lower_bound(m_cumulative.begin(), m_cumulative.end(), u) - m_cumulative.begin());
        // Steps of 5 spread the ranks from U+4E00 to U+9257, inside the CJK block, so a character
        // is a single UTF-16 unit.
        return QChar(ushort(0x4E00 + std::min(k, 3499) * 5));
    }

    QString sentence(int length)
    {
        QString s;
        s.reserve(length);
        for (int i = 0; i < length; ++i)
            s += next();
        return s;
    }

    // Gives 0 to n - 1; n must be above zero.
    int bounded(int n) { return int(m_rng.bounded(n)); }

private:
    // Characters and choices come from this one generator, so adding or moving a draw changes all
    // the data after it.
    QRandomGenerator m_rng;
    std::vector<double> m_cumulative;
};

// count sentences of 8..60 characters; 2 % of them near copies (up to three edits) of an earlier one.
QStringList sentences(int count, quint32 seed)
{
    CjkSource source(seed);
    QStringList out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        // One chance in 50. The first sentence has no earlier one to copy, and bounded(0) would
        // have no valid result.
        if (i > 0 && source.bounded(50) == 0) {
            QString s = out.at(source.bounded(i));
            // Zero to three edits, so some copies are exact. An insert at 60 characters or a
            // removal at 8 is passed over, which keeps the length in range.
            for (int e = source.bounded(4); e > 0; --e) {
                const int at = source.bounded(s.size());
                switch (source.bounded(3)) {
                case 0: s[at] = source.next(); break;
                case 1: if (s.size() < 60) s.insert(at, source.next()); break;
                default: if (s.size() > 8) s.remove(at, 1); break;
                }
            }
            // Copies join the list too, so a later copy may stem from a copy.
            out << s;
            continue;
        }
        // bounded(53) gives 0 to 52, hence lengths of 8 to 60.
        out << source.sentence(8 + source.bounded(53));
    }
    return out;
}

// Writes sentences into files of 1,000 lines, four sentences to a line joined by "。".
QStringList writeFiles(const QDir& dir, const QString& stem, const QStringList& all)
{
    QStringList files;
    const int perFile = 4000;
    // 50,000 sentences make 13 files, the last one half full.
    for (int start = 0; start < all.size(); start += perFile) {
        QString text;
        for (int i = start; i < std::min<int>(all.size(), start + perFile); ++i)
            text += all.at(i) + ((i - start) % 4 == 3 ? QStringLiteral("\n") : QStringLiteral("\u3002"));
        // The file number is the count written so far. Callers put the sentence count into the
        // stem, so cases of different size do not overwrite each other in the shared folder.
        const QString path = dir.filePath(stem + QString::number(files.size()) + QStringLiteral(".txt"));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(path));
        f.write(text.toUtf8());
        files << path;
    }
    return files;
}

QTemporaryDir& benchDir()
{
    static QTemporaryDir dir;
    return dir;
}

void runDetect(benchmark::State& state, const DuplicateDetectFilesConfig& config, int percent)
{
    // Hands freed heap pages back to the system, so that memory left over from an earlier case
    // does not raise the starting figure.
    malloc_trim(0);
    const qint64 before = residentBytes();
    qint64 peak = 0;
    int pairs = 0;
    for (auto _ : state) {
        // The sampler must exist before detection starts and stop after it ends; the highest peak
        // over the iterations is kept.
        PeakResident sampler;
        pairs = detectDuplicates(config, 20, 0, 0, percent, 16).textResults.size();
        peak = std::max(peak, sampler.stop());
    }
    state.counters["pairs"] = pairs;
    state.counters["rss_before_MB"] = double(before) / (1 << 20);
    state.counters["rss_peak_MB"] = double(peak) / (1 << 20);
}

// Args: sentences, threshold. One side.
void BM_TextWithin(benchmark::State& state)
{
    const int count = int(state.range(0));
    DuplicateDetectFilesConfig config;
    config.lTxtList = writeFiles(QDir(benchDir().path()), QStringLiteral("within%1_").arg(count), sentences(count, 1));
    runDetect(state, config, int(state.range(1)));
}

// Args: sentences per side, threshold. Two sides and a 1 MB exclusion file.
void BM_TextAcrossWithExclusions(benchmark::State& state)
{
    const int count = int(state.range(0));
    const QDir dir(benchDir().path());
    // Both sides are cut from one list, so near copies in the right half can have their source in
    // the left half and give matches across the sides.
    const QStringList all = sentences(2 * count, 2);
    DuplicateDetectFilesConfig config;
    config.lTxtList = writeFiles(dir, QStringLiteral("left%1_").arg(count), all.mid(0, count));
    config.rTxtList = writeFiles(dir, QStringLiteral("right%1_").arg(count), all.mid(count));
    // About 1 MB of UTF-8: other sentences, with a few of the sides' own.
    QStringList excluded = sentences(10000, 3);
    // Puts sentences 0, 97, 194 and so on at places 0, 40, 80 up to 7,960. With 25,000 per side
    // the highest source is 19,303, so they all come from the left half.
    for (int k = 0; k < 200; ++k)
        excluded[k * 40] = all.at(k * 97 % all.size());
    config.excludeTxtList = writeFiles(dir, QStringLiteral("exclude%1_").arg(count), excluded);
    qint64 bytes = 0;
    for (const QString& f : config.excludeTxtList)
        bytes += QFileInfo(f).size();
    state.counters["exclusion_MB"] = double(bytes) / (1 << 20);
    runDetect(state, config, int(state.range(1)));
}

// Compares each pair once, with i below j, which takes n(n-1)/2 comparisons. The result is ordered
// by i and then j, and same() expects that order from the search as well.
QVector<DuplicateTextPair> plainWithin(const QVector<DuplicateTextPair>& items, double t)
{
    QVector<DuplicateTextPair> out;
    for (int i = 0; i < items.size(); ++i) {
        for (int j = i + 1; j < items.size(); ++j) {
            const double s = jaroWinkler(t, items[i].textA, items[j].textA);
            if (s < t)
                continue;
            // The copy brings the A side from item i; item j also keeps its sentence in its A
            // fields, which become the B side here.
            DuplicateTextPair p = items[i];
            p.textB = items[j].textA;
            p.lineB = items[j].lineA;
            p.fileB = items[j].fileA;
            p.similarity = s;
            out << p;
        }
    }
    return out;
}

// Compares position by position, so the order counts. memcmp on the similarity demands identical
// bits: a difference in the last digit of rounding fails.
bool same(const QVector<DuplicateTextPair>& x, const QVector<DuplicateTextPair>& y)
{
    if (x.size() != y.size())
        return false;
    for (int k = 0; k < x.size(); ++k) {
        if (x[k].textA != y[k].textA || x[k].textB != y[k].textB || x[k].lineA != y[k].lineA
            || x[k].lineB != y[k].lineB || x[k].fileA != y[k].fileA || x[k].fileB != y[k].fileB
            || std::memcmp(&x[k].similarity, &y[k].similarity, sizeof(double)) != 0)
            return false;
    }
    return true;
}

// Args: sentences, threshold. The plain loop, timed, after a check that the search gives the
// same pairs; the search's own time is a counter.
void BM_TextWithinPlainLoop(benchmark::State& state)
{
    const int count = int(state.range(0));
    const double t = state.range(1) / 100.0;
    QVector<DuplicateTextPair> items;
    QStringList images;
    collectTextItems(writeFiles(QDir(benchDir().path()), QStringLiteral("plain%1_").arg(count), sentences(count, 4)), 16,
                     items, images);
    // The search runs once, before the loop and under its own timer, so the reported benchmark
    // time covers the plain loop alone.
    QElapsedTimer timer;
    timer.start();
    const QVector<DuplicateTextPair> ours = searchTextPairsWithin(items, t);
    state.counters["search_ms"] = double(timer.nsecsElapsed()) / 1e6;
    QVector<DuplicateTextPair> plain;
    for (auto _ : state)
        plain = plainWithin(items, t);
    if (!same(ours, plain))
        state.SkipWithError("the search differs from the plain loop");
    state.counters["pairs"] = plain.size();
}

// Two one-segment texts of 2^20 UTF-16 units each.
void BM_JaroWinklerMegabyte(benchmark::State& state)
{
    CjkSource source(5);
    const QString a = source.sentence(1 << 20);
    QString b = a;
    // At most 20,000 of 1,048,576 units change, under 2 %; a place may be hit twice or get its old
    // character again.
    for (int k = 0; k < 20000; ++k)
        b[source.bounded(b.size())] = source.next();
    double s = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(s = jaroWinkler(0.85, a, b));
    state.counters["similarity"] = s;
}

} // namespace

// Args reach the function as range(0) and range(1). One fixed iteration means the files are
// written once per case, and the CPU column counts all threads of the process while the main time
// is wall time.
BENCHMARK(BM_TextWithin)->Args({50000, 85})->Args({50000, 70})->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(1);
BENCHMARK(BM_TextAcrossWithExclusions)->Args({25000, 85})->Args({25000, 70})->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(1);
BENCHMARK(BM_TextWithinPlainLoop)->Args({5000, 85})->Args({5000, 70})->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(1);
BENCHMARK(BM_JaroWinklerMegabyte)->Unit(benchmark::kMillisecond)->UseRealTime();
