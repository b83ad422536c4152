// Duplicate detection: hashing many images and the pair search over many hashes.
#include "core/types/parallelfor.h"
#include "duplicates/hashbits.h"
#include "duplicates/imagehash.h"
#include "duplicates/imagepairs.h"
#include "duplicates/pairsearch.h"
#include "residentmemory.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <atomic>
#include <cmath>
#include <malloc.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace vexalo::dupdetect;

// 1000 x 1000 pictures: smooth waves of random frequencies with some noise, so that they compress
// like photos. `distinct` files are written; the list names each of them under many hard links.
QStringList benchImages(const QString& format, int count)
{
    static QTemporaryDir dir;
    const int distinct = 100;
    const QString stem = dir.filePath(format + QStringLiteral("_%1.") + format);
    // File 0 stands for the whole set: once it exists, later calls with the same format skip the
    // drawing.
    if (!QFile::exists(stem.arg(0))) {
        vexalo::parallelFor(distinct, [&](int k) {
            // Each picture seeds its own generator from its number, so its pixels do not depend on
            // the order in which the pictures are drawn.
            QRandomGenerator rng(quint32(k + 1));
            QImage image(1000, 1000, QImage::Format_RGB32);
            double f[6];
            for (double& v : f)
                v = 0.002 + rng.bounded(0.03);
            for (int y = 0; y < 1000; ++y) {
                QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = 0; x < 1000; ++x) {
                    const int n = int(rng.bounded(24));
                    // The wave spans 20 to 200 and the noise adds 0 to 23, so a channel stays
                    // within 0 to 255 without clamping.
                    const int r = int(110 + 90 * std::sin(f[0] * x + f[1] * y)) + n;
                    const int g = int(110 + 90 * std::sin(f[2] * x - f[3] * y + k)) + n;
                    const int b = int(110 + 90 * std::cos(f[4] * (x + y) + f[5] * x)) + n;
                    line[x] = qRgb(r, g, b);
                }
            }
            image.save(stem.arg(k), format == QLatin1String("jpg") ? "JPEG" : "PNG", 85);
        });
    }
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        // Beyond the first 100, entry i is a link to picture i % 100: entry 250 is jpg_link250.jpg
        // and shares its data with jpg_50.jpg. Paths are thus all different while the disk holds
        // only 100 pictures per format.
        const QString source = stem.arg(i % distinct);
        const QString link = dir.filePath(format + QStringLiteral("_link%1.").arg(i) + format);
        if (i >= distinct && !QFile::exists(link))
            ::link(QFile::encodeName(source).constData(), QFile::encodeName(link).constData());
        paths << (i < distinct ? source : link);
    }
    return paths;
}

// Args: image count, hash kind; format by name.
void hashImagesBench(benchmark::State& state, const QString& format)
{
    const int count = int(state.range(0));
    const int kind = int(state.range(1));
    const QStringList paths = benchImages(format, count);
    // Hands freed heap back to the system first, so that memory left over from an earlier
    // benchmark does not raise the starting figure.
    malloc_trim(0);
    const qint64 before = residentBytes();
    qint64 peak = 0;
    for (auto _ : state) {
        // Created before the hashing and stopped right after it, so the peak belongs to this
        // iteration; the largest one over all iterations is reported.
        PeakResident sampler;
        const QVector<ImageHashEntry> entries = hashImages(paths, 20, 0, kind);
        peak = std::max(peak, sampler.stop());
        // The size is compared first, so last() is not reached on an empty result. A matching last
        // path shows that the results end where the input does.
        if (entries.size() != count || entries.last().path != paths.last()) {
            state.SkipWithError("an image was not hashed, or out of order");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["rss_before_MB"] = double(before) / (1 << 20);
    state.counters["rss_peak_MB"] = double(peak) / (1 << 20);
}

void BM_HashJpeg(benchmark::State& state) { hashImagesBench(state, QStringLiteral("jpg")); }
void BM_HashPng(benchmark::State& state) { hashImagesBench(state, QStringLiteral("png")); }

// count random 400-bit hashes; 1 % of them are near copies (up to 40 bits flipped) of another.
QVector<HashBits> plantedHashes(int count)
{
    QRandomGenerator rng(42);
    QVector<HashBits> hashes;
    hashes.reserve(count);
    for (int i = 0; i < count; ++i) {
        // The first hash has no earlier one to copy, hence the test for i > 0.
        if (i > 0 && rng.bounded(100) == 0) {
            HashBits h = hashes[int(rng.bounded(i))];
            // Flips 0 to 40 bits. The same bit can be drawn twice and flip back, so 40 is an upper
            // bound on the difference.
            for (int k = int(rng.bounded(41)); k > 0; --k) {
                const int bit = int(rng.bounded(400));
                // Bit 399, the highest, is bit 15 of word 6.
                h.words[bit / 64] ^= quint64(1) << (bit % 64);
            }
            hashes << h;
            continue;
        }
        HashBits h = HashBits::withLength(400);
        for (quint64& w : h.words)
            w = rng.generate64();
        // 400 bits are six full words and 16 bits of the seventh; the random bits above those are
        // cleared so that no bit lies beyond the length.
        h.words[6] &= (quint64(1) << 16) - 1;
        hashes << h;
    }
    return hashes;
}

QStringList names(int count)
{
    QStringList n;
    for (int i = 0; i < count; ++i)
        n << QString::number(i);
    return n;
}

// The pair search as the algorithm reads, over '0'/'1' strings.
QVector<DuplicateImagePair> plainWithin(const QStringList& paths, const QStringList& hashes, int percent)
{
    // Turns 85 into 0.85; a pair exactly at the threshold is kept.
    const double t = percent / 100.0;
    QVector<DuplicateImagePair> pairs;
    for (int i = 0; i < hashes.size(); ++i) {
        for (int j = hashes.size() - 1; j > i; --j) {
            const double s = hashSimilarity(hashes[i], hashes[j]);
            if (s >= t)
                pairs.append({paths[i], paths[j], s});
        }
    }
    // The caller compares this list with the result of pairsWithin element by element, so order
    // matters as well as content.
    sortImagePairs(pairs);
    return pairs;
}

// Args: hash count, threshold.
void BM_PairsWithin(benchmark::State& state)
{
    const int count = int(state.range(0));
    const int percent = int(state.range(1));
    const QVector<HashBits> hashes = plantedHashes(count);
    const QStringList paths = names(count);
    qint64 pairs = 0;
    for (auto _ : state)
        pairs = pairsWithin(paths, hashes, percent, StopToken()).size();
    state.counters["pairs"] = double(pairs);
    // Each hash takes 7 words of 8 bytes, so 100,000 of them come to about 5.3 MB.
    state.counters["packed_MB"] = double(count) * 7 * 8 / (1 << 20);
}

// The plain loop on 5,000 hashes, checked to give the same pairs as the search.
void BM_PairsWithinPlainLoop(benchmark::State& state)
{
    const int count = int(state.range(0));
    const int percent = int(state.range(1));
    const QVector<HashBits> hashes = plantedHashes(count);
    const QStringList paths = names(count);
    QStringList strings;
    for (const HashBits& h : hashes)
        strings << h.toString();
    // Computed ahead of the timed loop, so the reported time is that of the plain loop alone.
    const QVector<DuplicateImagePair> ours = pairsWithin(paths, hashes, percent, StopToken());
    QVector<DuplicateImagePair> plain;
    for (auto _ : state)
        plain = plainWithin(paths, strings, percent);
    if (plain != ours)
        state.SkipWithError("the search differs from the plain loop");
    state.counters["pairs"] = double(plain.size());
}

} // namespace

// The Args pairs are the image count and the hash kind. UseRealTime reports by wall clock, since
// the default CPU time covers the main thread and would miss work done on others. Iterations(1)
// makes each figure a single pass over the images.
BENCHMARK(BM_HashJpeg)->Args({1000, 0})->Args({10000, 0})->Args({10000, 2})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_HashPng)->Args({1000, 0})->Args({10000, 0})->Args({10000, 2})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
// Here the pairs are the hash count and the threshold in percent. The 5,000-hash case at 85 also
// appears in the plain loop below, which gives a direct comparison.
BENCHMARK(BM_PairsWithin)->Args({5000, 85})->Args({100000, 85})->Args({100000, 80})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PairsWithinPlainLoop)->Args({5000, 85})->Args({5000, 80})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
