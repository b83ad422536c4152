/*
 * Measures the throughput of vexalo::crc32 and of zlib's crc32 over the same 256 MiB of
 * pseudo-random bytes, so the two rates compare directly.
 */
#include "core/datasource/crc32.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QRandomGenerator>

#include <zlib.h>

namespace {

const QByteArray& buffer256MiB()
{
    // Filled on the first call, which both benchmarks make ahead of their timed loop; the fixed
    // seed repeats the same bytes in every run.
    static const QByteArray data = [] {
        QByteArray d(256 * 1024 * 1024, Qt::Uninitialized);
        QRandomGenerator rng(1);
        rng.fillRange(reinterpret_cast<quint32*>(d.data()), d.size() / 4);
        return d;
    }();
    return data;
}

void BM_Crc32_Vexalo(benchmark::State& state)
{
    const QByteArray& d = buffer256MiB();
    for (auto _ : state)
        benchmark::DoNotOptimize(vexalo::crc32(d));
    state.SetBytesProcessed(state.iterations() * d.size());
}

void BM_Crc32_Zlib(benchmark::State& state)
{
    const QByteArray& d = buffer256MiB();
    // zlib takes the length as a uInt, and 2^28 bytes fit its 32 bits.
    for (auto _ : state)
        benchmark::DoNotOptimize(::crc32(0L, reinterpret_cast<const Bytef*>(d.constData()), static_cast<uInt>(d.size())));
    state.SetBytesProcessed(state.iterations() * d.size());
}

} // namespace

BENCHMARK(BM_Crc32_Vexalo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Crc32_Zlib)->Unit(benchmark::kMillisecond);
