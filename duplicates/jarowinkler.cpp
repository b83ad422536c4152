/*
 * Scores how alike two strings are by the Jaro-Winkler measure. similarity() settles equal and
 * empty input first, then has match() flag the paired units of both strings, counts those out of
 * order and adds a prefix bonus. match() either scans a window of the longer string or takes
 * positions from per-unit queues. Flags and tables are members reused between calls, so each
 * thread needs its own matcher.
 */
#include "duplicates/jarowinkler.h"

#include <algorithm>

namespace vexalo::dupdetect {

double jaroWinkler(double threshold, const QString& a, const QString& b)
{
    thread_local JaroMatcher matcher;
    return matcher.similarity(threshold, a, b);
}

double JaroMatcher::similarity(double threshold, const QChar* a, int aSize, const QChar* b, int bSize)
{
    // Tested before the empty case, so two empty strings score 1.
    if (aSize == bSize && std::equal(a, a + aSize, b))
        return 1.0;
    if (aSize == 0 || bSize == 0)
        return 0.0;
    const bool aShorter = aSize <= bSize;
    const QChar* s = aShorter ? a : b;
    const QChar* l = aShorter ? b : a;
    const int sSize = aShorter ? aSize : bSize;
    const int lSize = aShorter ? bSize : aSize;
    const int m = match(s, sSize, l, lSize);
    if (m == 0) {
        releaseLargeBuffers();
        return 0.0;
    }
    // The k-th matched unit of S against the k-th matched unit of L.
    int mismatched = 0;
    int j = 0;
    for (int i = 0; i < sSize; ++i) {
        if (!m_sMatched[size_t(i)])
            continue;
        // Needs no bounds test: both strings have the same number of matched flags, so a partner
        // is still ahead.
        while (!m_lMatched[size_t(j)])
            ++j;
        if (s[i] != l[j])
            ++mismatched;
        ++j;
    }
    // Only now, since the loop above still reads the flags.
    releaseLargeBuffers();
    // MARTHA against MARHTA: m = 6, two mismatched, t = 1, jaro = (1 + 1 + 5/6) / 3 = 0.944; with
    // prefix 3 the result is 0.944 + 0.1 * 3 * 0.056 = 0.961.
    const int t = mismatched / 2;
    const double jaro = (double(m) / aSize + double(m) / bSize + double(m - t) / m) / 3.0;
    if (!(jaro > threshold))
        return jaro;
    int prefix = 0;
    while (prefix < sSize && a[prefix] == b[prefix])
        ++prefix;
    // The prefix is at most lSize long, so the 1 / lSize limit keeps the bonus factor at or below
    // 1 and the score cannot pass 1.
    return jaro + std::min(0.1, 1.0 / lSize) * prefix * (1.0 - jaro);
}

void JaroMatcher::releaseLargeBuffers()
{
    // A matcher lives as long as its thread: the buffers of one giant text are not kept.
    constexpr size_t keep = size_t(1) << 16;
    if (m_lMatched.capacity() > keep || m_sMatched.capacity() > keep || m_positions.capacity() > keep) {
        // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
        std::vector<char>().swap(m_sMatched);
        std::vector<char>().swap(m_lMatched);
        std::vector<int>().swap(m_positions);
    }
}

int JaroMatcher::match(const QChar* s, int sSize, const QChar* l, int lSize, Method method)
{
    // Lengths 6 and 4 give 6 / 2 - 1 = 2; a longest length of 1 would give -1, hence the clamp to
    // 0.
    const int window = std::max(0, std::max(sSize, lSize) / 2 - 1);
    m_sMatched.assign(size_t(sSize), 0);
    m_lMatched.assign(size_t(lSize), 0);
    if (method == Method::Auto)
        method = lSize > kQueueAbove ? Method::FreeQueues : Method::WindowScan;
    return method == Method::FreeQueues ? matchByQueues(s, sSize, l, lSize, window)
                                        : matchInWindow(s, sSize, l, lSize, window);
}

int JaroMatcher::matchInWindow(const QChar* s, int sSize, const QChar* l, int lSize, int window)
{
    int m = 0;
    for (int i = 0; i < sSize; ++i) {
        const int hi = std::min(i + window, lSize - 1);
        for (int j = std::max(0, i - window); j <= hi; ++j) {
            if (!m_lMatched[size_t(j)] && l[j] == s[i]) {
                m_lMatched[size_t(j)] = 1;
                m_sMatched[size_t(i)] = 1;
                ++m;
                break;
            }
        }
    }
    return m;
}

int JaroMatcher::matchByQueues(const QChar* s, int sSize, const QChar* l, int lSize, int window)
{
    // One slot per 16-bit unit, allocated on first use. m_count must be all zero on entry.
    if (m_count.empty()) {
        m_count.assign(0x10000, 0);
        m_front.resize(0x10000);
        m_end.resize(0x10000);
    }
    // Group the positions of L by unit, each group in increasing order.
    m_units.clear();
    for (int j = 0; j < lSize; ++j) {
        const ushort c = l[j].unicode();
        if (m_count[c]++ == 0)
            m_units.push_back(c);
    }
    int next = 0;
    for (const ushort c : m_units) {
        // For L = abab, a gets slots 0 and 1 and b slots 2 and 3; the fill below makes m_positions
        // 0, 2, 1, 3 and moves each m_end past its group.
        m_front[c] = m_end[c] = next;
        next += m_count[c];
    }
    m_positions.resize(size_t(lSize));
    for (int j = 0; j < lSize; ++j)
        m_positions[size_t(m_end[l[j].unicode()]++)] = j;

    int m = 0;
    for (int i = 0; i < sSize; ++i) {
        const ushort c = s[i].unicode();
        // Without this test, m_front and m_end left from an earlier call would be read for units
        // not in L.
        if (m_count[c] == 0)
            continue;
        // Positions below the window's lower end can never be matched again.
        const int lo = i - window;
        int& front = m_front[c];
        const int end = m_end[c];
        while (front < end && m_positions[size_t(front)] < lo)
            ++front;
        // A front position above the window stays queued, as a later i may reach it.
        if (front < end && m_positions[size_t(front)] <= std::min(i + window, lSize - 1)) {
            m_lMatched[size_t(m_positions[size_t(front)])] = 1;
            m_sMatched[size_t(i)] = 1;
            ++front;
            ++m;
        }
    }
    // Clears just the units used, which is cheaper than resetting the whole table for each pair.
    for (const ushort c : m_units)
        m_count[c] = 0;
    return m;
}

} // namespace vexalo::dupdetect
