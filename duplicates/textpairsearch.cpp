#include "duplicates/textpairsearch.h"

#include "duplicates/jarowinkler.h"
#include "duplicates/orderedchunks.h"

#include <QSet>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The search visits only the pairs that can reach the threshold. Since (m - t) / m <= 1,
// jaro <= (m / |a| + m / |b| + 1) / 3, and a pair is reported exactly when jaro >= T (the prefix
// bonus is added only above T). Two bounds on the matches m prune the pairs: m <= min(|a|, |b|),
// which confines the partners of a segment to a range of lengths, and m <= the common multiset
// of units, bounded from above by the common counts of hashed units. Both bounds are tested
// against T less a margin far above the rounding of either side, so no reported pair is lost.
namespace vexalo::dupdetect {
namespace {

constexpr double kMargin = 1e-9;
constexpr int kBuckets = 128;  // counted in bytes, 16 to a vector

// The units of one segment counted per hash bucket; a count above 255 leaves the segment
// uncounted, bounded by its length alone.
struct Profile {
    alignas(16) quint8 counts[kBuckets];
    int length = 0;
    int firstHalf = 0;  // units in the first half of the buckets
    bool counted = true;
};

inline int bucketOf(ushort unit)
{
    return int((quint32(unit) * 2654435761u) >> 25);
}

Profile profileOf(const QString& text)
{
    Profile p;
    p.length = text.size();
    int counts[kBuckets] = {};
    for (const QChar c : text)
        ++counts[bucketOf(c.unicode())];
    for (int b = 0; b < kBuckets; ++b) {
        if (counts[b] > 255)
            p.counted = false;
        p.counts[b] = quint8(std::min(counts[b], 255));
        if (b < kBuckets / 2)
            p.firstHalf += counts[b];
    }
    return p;
}

// The sum over buckets [from, to) of the smaller count.
inline int commonIn(const Profile& a, const Profile& b, int from, int to)
{
#if defined(__SSE2__)
    __m128i sum = _mm_setzero_si128();
    for (int k = from; k < to; k += 16) {
        const __m128i x = _mm_load_si128(reinterpret_cast<const __m128i*>(a.counts + k));
        const __m128i y = _mm_load_si128(reinterpret_cast<const __m128i*>(b.counts + k));
        sum = _mm_add_epi64(sum, _mm_sad_epu8(_mm_min_epu8(x, y), _mm_setzero_si128()));
    }
    return _mm_cvtsi128_si32(sum) + _mm_cvtsi128_si32(_mm_srli_si128(sum, 8));
#else
    int sum = 0;
    for (int k = from; k < to; ++k)
        sum += std::min(a.counts[k], b.counts[k]);
    return sum;
#endif
}

// Whether the common units of two segments (an upper bound on their matches) can reach need.
// The first half of the buckets and the units left over bound it first, which settles most
// pairs at half the work.
inline bool mayReach(const Profile& a, const Profile& b, int need)
{
    if (need <= 0 || !a.counted || !b.counted)
        return need <= std::min(a.length, b.length);
    const int first = commonIn(a, b, 0, kBuckets / 2);
    if (first + std::min(a.length - a.firstHalf, b.length - b.firstHalf) < need)
        return false;
    return first + commonIn(a, b, kBuckets / 2, kBuckets) >= need;
}

// The upper bound on jaro for m matches and the least m that lets a pair of lengths reach T.
class JaroBound {
public:
    explicit JaroBound(double threshold) : m_limit(threshold - kMargin) {}

    bool reaches(int matches, int la, int lb) const
    {
        return (double(matches) / la + double(matches) / lb + 1.0) / 3.0 >= m_limit;
    }

    // The least match count in 0 .. min(la, lb) whose bound reaches T; min(la, lb) + 1 when none.
    int leastMatches(int la, int lb) const
    {
        if (la == 0 || lb == 0)
            return 0;  // an empty text: nothing to prune
        const int most = std::min(la, lb);
        if (!reaches(most, la, lb))
            return most + 1;
        const double estimate = (3.0 * m_limit - 1.0) * double(la) * double(lb) / (double(la) + double(lb));
        int m = int(std::clamp(std::ceil(estimate), 0.0, double(most)));
        while (m > 0 && reaches(m - 1, la, lb))
            --m;
        while (!reaches(m, la, lb))
            ++m;
        return m;
    }

    // Lengths outside [lo, hi] cannot reach T against a segment of length la (a superset of the
    // lengths leastMatches admits).
    std::pair<int, int> lengthRange(int la) const
    {
        const double rho = 3.0 * m_limit - 2.0;
        if (rho <= 0)
            return {0, INT_MAX};
        const double lo = std::floor(la * rho) - 1;
        const double hi = std::ceil(la / rho) + 1;
        return {int(std::max(0.0, lo)), hi >= double(INT_MAX) ? INT_MAX : int(hi)};
    }

private:
    double m_limit;
};

// The segments of the side searched against, grouped by length, each group in list order.
class LengthIndex {
public:
    explicit LengthIndex(const QVector<DuplicateTextPair>& items)
    {
        const int n = items.size();
        m_order.resize(size_t(n));
        for (int i = 0; i < n; ++i)
            m_order[size_t(i)] = i;
        std::stable_sort(m_order.begin(), m_order.end(),
                         [&](int x, int y) { return items.at(x).textA.size() < items.at(y).textA.size(); });
        m_profiles.resize(size_t(n));
        for (int k = 0; k < n; ++k) {
            m_profiles[size_t(k)] = profileOf(items.at(m_order[size_t(k)]).textA);
            const int len = m_profiles[size_t(k)].length;
            if (m_lengths.empty() || m_lengths.back() != len) {
                m_lengths.push_back(len);
                m_begins.push_back(k);
            }
        }
        m_begins.push_back(n);
    }

    int groups() const { return int(m_lengths.size()); }
    int length(int g) const { return m_lengths[size_t(g)]; }
    int begin(int g) const { return m_begins[size_t(g)]; }
    int end(int g) const { return m_begins[size_t(g) + 1]; }
    int item(int k) const { return m_order[size_t(k)]; }
    const Profile& profile(int k) const { return m_profiles[size_t(k)]; }

    // The groups whose lengths lie in [lo, hi].
    std::pair<int, int> groupsIn(int lo, int hi) const
    {
        const auto first = std::lower_bound(m_lengths.begin(), m_lengths.end(), lo);
        const auto last = std::upper_bound(first, m_lengths.end(), hi);
        return {int(first - m_lengths.begin()), int(last - m_lengths.begin())};
    }

    // The first position of group g holding an item after `after`.
    int firstAfter(int g, int after) const
    {
        return int(std::upper_bound(m_order.begin() + begin(g), m_order.begin() + end(g), after) - m_order.begin());
    }

private:
    std::vector<int> m_order;
    std::vector<Profile> m_profiles;
    std::vector<int> m_lengths;
    std::vector<int> m_begins;
};

struct Hit {
    int index;
    double similarity;
};

// Buffers of one worker thread, kept between rows so that pairs cost no allocation.
struct RowScratch {
    JaroMatcher matcher;
    std::vector<Hit> hits;
};

RowScratch& rowScratch()
{
    thread_local RowScratch scratch;
    return scratch;
}

// One row of the search: the candidates of `a` that reach T, in list order, into scratch.hits.
// Only candidates after `after` are taken (-1 for all). keepRow() is asked at every hit; false
// ends the row with no hits.
template <typename KeepRow>
void searchRow(const DuplicateTextPair& a, const QVector<DuplicateTextPair>& others, const LengthIndex& index,
               const JaroBound& bound, double threshold, int after, RowScratch& scratch, KeepRow keepRow)
{
    scratch.hits.clear();
    const QString& text = a.textA;
    const int la = text.size();
    const Profile profile = profileOf(text);
    const auto range = bound.lengthRange(la);
    const auto groups = index.groupsIn(range.first, range.second);
    for (int g = groups.first; g < groups.second; ++g) {
        const int lb = index.length(g);
        const int need = bound.leastMatches(la, lb);
        if (need > std::min(la, lb))
            continue;
        const int begin = after < 0 ? index.begin(g) : index.firstAfter(g, after);
        for (int k = begin; k < index.end(g); ++k) {
            if (!mayReach(profile, index.profile(k), need))
                continue;
            const int j = index.item(k);
            const QString& other = others.at(j).textA;
            const double s = scratch.matcher.similarity(threshold, text, other);
            if (s < threshold)
                continue;
            if (!keepRow()) {
                scratch.hits.clear();
                return;
            }
            scratch.hits.push_back({j, s});
        }
    }
    std::sort(scratch.hits.begin(), scratch.hits.end(), [](const Hit& x, const Hit& y) { return x.index < y.index; });
}

DuplicateTextPair pairOf(const DuplicateTextPair& a, const DuplicateTextPair& b, double similarity)
{
    DuplicateTextPair p;
    p.textA = a.textA;
    p.lineA = a.lineA;
    p.reservedA = -1;
    p.fileA = a.fileA;
    p.textB = b.textA;
    p.lineB = b.lineA;
    p.reservedB = -1;
    p.fileB = b.fileA;
    p.similarity = similarity;
    return p;
}

// The exclusion test of one segment text: equal to an exclusion sentence or inside the
// exclusion text.
class Exclusions {
public:
    Exclusions(const QStringList& sentences, const QString& text)
        : m_sentences(sentences.begin(), sentences.end()), m_text(text)
    {
    }

    bool covers(const QString& segment) const
    {
        return m_sentences.contains(segment) || (!m_text.isEmpty() && m_text.contains(segment));
    }

private:
    QSet<QString> m_sentences;
    const QString& m_text;
};

// One flag per segment, worked out on first need; safe to share between threads (two threads
// may both work a flag out, with the same answer).
class ExclusionMemo {
public:
    ExclusionMemo(const QVector<DuplicateTextPair>& items, const Exclusions& exclusions)
        : m_items(items), m_exclusions(exclusions), m_state(new std::atomic<signed char>[size_t(items.size())]())
    {
    }

    bool excluded(int i) const
    {
        signed char s = m_state[size_t(i)].load(std::memory_order_relaxed);
        if (s == 0) {
            s = m_exclusions.covers(m_items.at(i).textA) ? 1 : 2;
            m_state[size_t(i)].store(s, std::memory_order_relaxed);
        }
        return s == 1;
    }

private:
    const QVector<DuplicateTextPair>& m_items;
    const Exclusions& m_exclusions;
    std::unique_ptr<std::atomic<signed char>[]> m_state;  // 0 unknown, 1 excluded, 2 not
};

// The work of a row, for splitting the rows into chunks: its candidates by length.
double rowCost(const DuplicateTextPair& a, const LengthIndex& index, const JaroBound& bound, double share)
{
    const auto range = bound.lengthRange(a.textA.size());
    const auto groups = index.groupsIn(range.first, range.second);
    if (groups.first >= groups.second)
        return 1;
    return 1 + share * (index.begin(groups.second) - index.begin(groups.first));
}

} // namespace

QVector<DuplicateTextPair> searchTextPairsAcross(const QVector<DuplicateTextPair>& left,
                                                 const QVector<DuplicateTextPair>& right,
                                                 const QStringList& exclusionSentences,
                                                 const QString& exclusionText, double threshold,
                                                 const StopToken& stop)
{
    if (left.isEmpty() || right.isEmpty())
        return {};
    const LengthIndex index(right);
    const JaroBound bound(threshold);
    const Exclusions exclusions(exclusionSentences, exclusionText);
    const ExclusionMemo rightExcluded(right, exclusions);
    const auto cost = [&](int i) { return rowCost(left.at(i), index, bound, 1.0); };
    return runOrderedChunks<DuplicateTextPair>(left.size(), cost, stop, [&](int i, QVector<DuplicateTextPair>& out) {
        RowScratch& scratch = rowScratch();
        const DuplicateTextPair& a = left.at(i);
        // Worked out at the row's first hit: when a is excluded, none of its pairs is kept.
        bool excludedKnown = false;
        const auto keepRow = [&] {
            if (!excludedKnown) {
                excludedKnown = true;
                return !exclusions.covers(a.textA);
            }
            return true;
        };
        searchRow(a, right, index, bound, threshold, -1, scratch, keepRow);
        for (const Hit& hit : scratch.hits) {
            if (!rightExcluded.excluded(hit.index))
                out.append(pairOf(a, right.at(hit.index), hit.similarity));
        }
    });
}

QVector<DuplicateTextPair> searchTextPairsWithin(const QVector<DuplicateTextPair>& items, double threshold,
                                                 const StopToken& stop)
{
    const int n = items.size();
    if (n < 2)
        return {};
    const LengthIndex index(items);
    const JaroBound bound(threshold);
    const auto cost = [&](int i) { return rowCost(items.at(i), index, bound, double(n - i) / n); };
    return runOrderedChunks<DuplicateTextPair>(n - 1, cost, stop, [&](int i, QVector<DuplicateTextPair>& out) {
        RowScratch& scratch = rowScratch();
        const DuplicateTextPair& a = items.at(i);
        searchRow(a, items, index, bound, threshold, i, scratch, [] { return true; });
        for (const Hit& hit : scratch.hits)
            out.append(pairOf(a, items.at(hit.index), hit.similarity));
    });
}

} // namespace vexalo::dupdetect
