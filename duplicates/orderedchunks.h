#pragma once

#include "core/types/parallelfor.h"
#include "duplicates/stoptoken.h"

#include <QThreadPool>
#include <QVector>

#include <algorithm>
#include <atomic>
#include <vector>

namespace vexalo::dupdetect {

// Runs row(r, hits) for every r in [0, rows) in parallel, in chunks of about equal work (cost(r)),
// and joins the hits of the chunks in row order, so the result is that of one loop over the rows.
// The stop token is read before every row; a stop request gives an empty result.
template <typename Hit, typename Cost, typename Row>
QVector<Hit> runOrderedChunks(int rows, Cost cost, const StopToken& stop, Row row)
{
    QVector<Hit> joined;
    if (rows <= 0 || stopRequested(stop))
        return joined;
    double total = 0;
    for (int r = 0; r < rows; ++r)
        total += cost(r);
    const int threads = std::max(1, QThreadPool::globalInstance()->maxThreadCount());
    const int wanted = std::max(1, std::min(rows, threads * 64));
    QVector<int> starts{0};
    double done = 0;
    for (int r = 0; r < rows; ++r) {
        done += cost(r);
        if (done >= total * starts.size() / wanted && r + 1 < rows)
            starts.append(r + 1);
    }
    starts.append(rows);
    const int chunks = starts.size() - 1;
    std::vector<QVector<Hit>> parts(static_cast<size_t>(chunks));
    std::atomic<bool> stopped{false};
    parallelFor(chunks, [&](int c) {
        QVector<Hit>& hits = parts[size_t(c)];
        for (int r = starts[c]; r < starts[c + 1]; ++r) {
            if (stopped.load(std::memory_order_relaxed) || stopRequested(stop)) {
                stopped = true;
                return;
            }
            row(r, hits);
        }
    });
    if (stopped || stopRequested(stop))
        return joined;
    int count = 0;
    for (const auto& p : parts)
        count += p.size();
    joined.reserve(count);
    for (const auto& p : parts)
        joined += p;
    return joined;
}

} // namespace vexalo::dupdetect
