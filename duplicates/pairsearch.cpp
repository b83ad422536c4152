#include "duplicates/pairsearch.h"

#include "duplicates/orderedchunks.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#if defined(_MSC_VER)
#include <intrin.h>
#endif

namespace vexalo::dupdetect {
namespace {

#if defined(__GNUC__)
#define VX_ALWAYS_INLINE inline __attribute__((always_inline))
#else
#define VX_ALWAYS_INLINE inline
#endif

VX_ALWAYS_INLINE int popcount(quint64 w)
{
#if defined(_MSC_VER)
    return int(__popcnt64(w));
#else
    return __builtin_popcountll(w);
#endif
}

struct Bound {
    int words = 0;
    int head = 0;
    int maxMismatches = 0;  // a pair is kept while its mismatches stay at or below this
};

// Mismatching bits of a and b, or some count above the bound once the running count passes it.
// The first `head` words are summed without a test: for unrelated hashes the bound is rarely
// passed before, so the branch stays predictable.
VX_ALWAYS_INLINE int mismatches(const quint64* a, const quint64* b, const Bound& bound)
{
    int m = 0;
    int w = 0;
    for (; w < bound.head; ++w)
        m += popcount(a[w] ^ b[w]);
    if (m > bound.maxMismatches)
        return m;
    for (; w < bound.words; ++w) {
        m += popcount(a[w] ^ b[w]);
        if (m > bound.maxMismatches)
            return m;
    }
    return m;
}

// Words to sum before the first test: the fewest whose expected mismatches between unrelated
// hashes (half the bits) lie a few deviations above the bound.
int headWords(int length, int words, int maxMismatches)
{
    for (int k = 1; k < words; ++k) {
        const double bits = std::min(64.0 * k, double(length));
        if (bits / 2 - 3 * std::sqrt(bits / 4) > maxMismatches)
            return k;
    }
    return words;
}

Bound boundFor(int length, int thresholdPercent)
{
    Bound b;
    b.words = (length + 63) / 64;
    b.maxMismatches = length - leastEqualCount(length, thresholdPercent);
    b.head = headWords(length, b.words, b.maxMismatches);
    return b;
}

// Rows of the scan are taken four at a time, so that each hash of the inner loop is loaded once
// for four comparisons; each row keeps its own hits, joined in row order.
constexpr int kBlock = 4;

// Compares the hashes a[0..K) with h's hashes from jHigh down to jLow.
template <int K>
VX_ALWAYS_INLINE void scanDown(const quint64* const* a, const int* row, const PackedHashes& h, int jHigh, int jLow,
                               const Bound& bound, QVector<HashPairHit>* out)
{
    for (int j = jHigh; j >= jLow; --j) {
        const quint64* b = h.hash(j);
        for (int k = 0; k < K; ++k) {
            const int m = mismatches(a[k], b, bound);
            if (m <= bound.maxMismatches)
                out[k].append({row[k], j, h.length() - m});
        }
    }
}

struct WithinRows {
    const PackedHashes* hashes;
    Bound bound;
};

// Rows i0 .. i0 + 3 (those below n - 1): hash i against j from the last down to i + 1.
VX_ALWAYS_INLINE void withinBlockBody(const WithinRows& s, int block, QVector<HashPairHit>& hits)
{
    const PackedHashes& h = *s.hashes;
    const int n = h.size();
    const int i0 = block * kBlock;
    const int rows = std::min(kBlock, n - 1 - i0);
    QVector<HashPairHit> local[kBlock];
    int row[kBlock];
    const quint64* a[kBlock];
    for (int k = 0; k < rows; ++k) {
        row[k] = i0 + k;
        a[k] = h.hash(i0 + k);
    }
    // A full block shares the hashes below it; the triangle inside it goes row by row.
    if (rows == kBlock)
        scanDown<kBlock>(a, row, h, n - 1, i0 + kBlock, s.bound, local);
    const int high = rows == kBlock ? i0 + kBlock - 1 : n - 1;
    for (int k = 0; k < rows; ++k)
        scanDown<1>(a + k, row + k, h, high, i0 + k + 1, s.bound, local + k);
    for (int k = 0; k < rows; ++k)
        hits += local[k];
}

struct AcrossRows {
    const PackedHashes* left;
    const PackedHashes* right;
    Bound bound;
};

// Scan rows 4 * block .. + 3, row r being left hash size - 1 - r, against every right hash from
// the last to the first.
VX_ALWAYS_INLINE void acrossBlockBody(const AcrossRows& s, int block, QVector<HashPairHit>& hits)
{
    const int count = s.left->size();
    const int r0 = block * kBlock;
    const int rows = std::min(kBlock, count - r0);
    QVector<HashPairHit> local[kBlock];
    int row[kBlock];
    const quint64* a[kBlock];
    for (int k = 0; k < rows; ++k) {
        row[k] = count - 1 - (r0 + k);
        a[k] = s.left->hash(row[k]);
    }
    if (rows == kBlock) {
        scanDown<kBlock>(a, row, *s.right, s.right->size() - 1, 0, s.bound, local);
    } else {
        for (int k = 0; k < rows; ++k)
            scanDown<1>(a + k, row + k, *s.right, s.right->size() - 1, 0, s.bound, local + k);
    }
    for (int k = 0; k < rows; ++k)
        hits += local[k];
}

bool cpuHasPopcnt()
{
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    static const bool has = __builtin_cpu_supports("popcnt");
    return has;
#else
    return false;
#endif
}

// One block of the scan through Body, compiled once for the CPU's popcount instruction and once
// without it.
template <typename Rows, void (*Body)(const Rows&, int, QVector<HashPairHit>&)>
void blockGeneric(const Rows& s, int block, QVector<HashPairHit>& hits)
{
    Body(s, block, hits);
}

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
template <typename Rows, void (*Body)(const Rows&, int, QVector<HashPairHit>&)>
__attribute__((target("popcnt"))) void blockPopcnt(const Rows& s, int block, QVector<HashPairHit>& hits)
{
    Body(s, block, hits);
}
#endif

template <typename Rows, void (*Body)(const Rows&, int, QVector<HashPairHit>&), typename Cost>
QVector<HashPairHit> searchBlocks(const Rows& s, int blocks, Cost cost, const StopToken& stop)
{
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    if (cpuHasPopcnt())
        return runOrderedChunks<HashPairHit>(blocks, cost, stop, [&](int b, QVector<HashPairHit>& hits) { blockPopcnt<Rows, Body>(s, b, hits); });
#endif
    return runOrderedChunks<HashPairHit>(blocks, cost, stop, [&](int b, QVector<HashPairHit>& hits) { blockGeneric<Rows, Body>(s, b, hits); });
}

// Whether hash x of `set` reaches the threshold against any exclusion; worked out on first ask.
class ExclusionMemo {
public:
    ExclusionMemo(const PackedHashes& set, const PackedHashes& exclusions, const Bound& bound)
        : m_set(set), m_exclusions(exclusions), m_bound(bound), m_state(size_t(set.size()))
    {
    }

    bool excluded(int x)
    {
        if (m_exclusions.size() == 0)
            return false;
        signed char s = m_state[size_t(x)];
        if (s == 0) {
            s = 2;
            for (int e = 0; e < m_exclusions.size(); ++e) {
                if (mismatches(m_set.hash(x), m_exclusions.hash(e), m_bound) <= m_bound.maxMismatches) {
                    s = 1;
                    break;
                }
            }
            m_state[size_t(x)] = s;
        }
        return s == 1;
    }

private:
    const PackedHashes& m_set;
    const PackedHashes& m_exclusions;
    Bound m_bound;
    std::vector<signed char> m_state;  // 0 unknown, 1 excluded, 2 not
};

} // namespace

QVector<HashPairHit> searchPairsWithin(const PackedHashes& hashes, int thresholdPercent, const StopToken& stop)
{
    const int n = hashes.size();
    if (n < 2 || hashes.length() == 0)
        return {};
    const WithinRows s{&hashes, boundFor(hashes.length(), thresholdPercent)};
    if (s.bound.maxMismatches < 0)
        return {};
    const int blocks = (n - 1 + kBlock - 1) / kBlock;
    const auto cost = [n](int b) { return double(n - b * kBlock) + 1; };
    return searchBlocks<WithinRows, withinBlockBody>(s, blocks, cost, stop);
}

QVector<HashPairHit> searchPairsAcross(const PackedHashes& left, const PackedHashes& right,
                                       const PackedHashes& exclusions, int thresholdPercent, const StopToken& stop)
{
    if (left.size() == 0 || right.size() == 0 || left.length() == 0)
        return {};
    Q_ASSERT(right.length() == left.length());
    Q_ASSERT(exclusions.size() == 0 || exclusions.length() == left.length());
    const AcrossRows s{&left, &right, boundFor(left.length(), thresholdPercent)};
    if (s.bound.maxMismatches < 0)
        return {};
    const int blocks = (left.size() + kBlock - 1) / kBlock;
    const auto cost = [&](int) { return double(right.size()) + 1; };
    const QVector<HashPairHit> hits = searchBlocks<AcrossRows, acrossBlockBody>(s, blocks, cost, stop);
    if (exclusions.size() == 0 || hits.isEmpty())
        return hits;
    ExclusionMemo leftMemo(left, exclusions, s.bound);
    ExclusionMemo rightMemo(right, exclusions, s.bound);
    QVector<HashPairHit> kept;
    for (const HashPairHit& hit : qAsConst(hits)) {
        if (stopRequested(stop))
            return {};
        if (!leftMemo.excluded(hit.a) && !rightMemo.excluded(hit.b))
            kept.append(hit);
    }
    return kept;
}

} // namespace vexalo::dupdetect
