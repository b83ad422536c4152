#include "core/diff/myersdiff.h"

#include <algorithm>
#include <vector>

namespace vexalo {

namespace {

// Round D reads the diagonals -D-1, -D+1, ..., D+1 of V (the other parity it only writes), and its
// snapshot keeps exactly those D + 2 values. The snapshots lie back to back, round D's at D(D+3)/2.
inline std::size_t snapshotOffset(int round)
{
    const std::size_t r = static_cast<std::size_t>(round);
    return r * (r + 3) / 2;
}

// The value of diagonal k (of parity round + 1, within -round-1 .. round+1) in round's snapshot.
inline int snapshotValue(const int* snapshot, int round, int k)
{
    return snapshot[(k + round + 1) / 2];
}

// Follows the equal lines from x on diagonal k as far as they go and stores the x reached; true when
// it is the end of both ranges.
inline bool reach(int x, int k, const int* __restrict left, const int* __restrict right, int n, int m,
                  int* __restrict store)
{
    int y = x - k;
    if (x < n && y < m && left[x] == right[y]) {
        do {
            ++x;
            ++y;
        } while (x < n && y < m && left[x] == right[y]);
    }
    *store = x;
    return x >= n && y >= m;
}

} // namespace

int MyersDiff::unpairedLines(const int* left, int n, const int* right, int m)
{
    if (m_counts.empty())
        m_counts.assign(static_cast<std::size_t>(m_ids.distinct), 0);
    for (int i = 0; i < n; ++i)
        ++m_counts[static_cast<std::size_t>(left[i])];
    int paired = 0;
    for (int j = 0; j < m; ++j) {
        int& count = m_counts[static_cast<std::size_t>(right[j])];
        if (count > 0) {
            --count;
            ++paired;
        }
    }
    for (int i = 0; i < n; ++i)
        m_counts[static_cast<std::size_t>(left[i])] = 0;
    return n + m - 2 * paired;
}

bool MyersDiff::run(int a, int b, int c, int d, EditScript& script)
{
    const int n = b - a;
    const int m = d - c;
    const int* left = m_ids.left.constData() + a;
    const int* right = m_ids.right.constData() + c;

    if (n == 0) {
        appendOps(script, m, OpInsert);
        return true;
    }
    if (m == 0) {
        appendOps(script, n, OpDelete);
        return true;
    }
    if (n == 1 && m == 1) {
        if (left[0] == right[0]) {
            script.append(OpEqual);
        } else {
            script.append(OpDelete);
            script.append(OpInsert);
        }
        return true;
    }

    const int maxRounds = std::min(n + m, MyersRoundLimit);
    // The search would run all its rounds in vain: fail at once.
    if (n + m > MyersRoundLimit && unpairedLines(left, n, right, m) > MyersRoundLimit)
        return false;
    // V[k] is the furthest x reached on diagonal k = x - y. Round D writes the diagonals of D's
    // parity and reads only the other one, so the two parities are kept apart: diagonal k is entry
    // (k + offset) / 2 of the array of its parity, its neighbours k - 1 and k + 1 are neighbours in the
    // other array, and a round's snapshot is one contiguous stretch of it.
    const int offset = (maxRounds + 3) & ~1;
    const std::size_t parityLength = static_cast<std::size_t>(maxRounds) + 4;
    m_v.assign(2 * parityLength, 0);
    int* const even = m_v.data();
    int* const odd = even + parityLength;

    const std::size_t traceSize = snapshotOffset(maxRounds + 1);
    if (m_traceCapacity < traceSize) {
        m_trace.reset(new int[traceSize]);
        m_traceCapacity = traceSize;
    }

    int finalRound = -1;
    for (int round = 0; round <= maxRounds && finalRound < 0; ++round) {
        int* const written = (round & 1) ? odd : even;
        const int* const read = (round & 1) ? even : odd;
        // read[low] is V[k - 1] and read[low + 1] is V[k + 1] of the diagonal k at written[low + shift].
        const int first = (offset - round - 1) >> 1;
        const int shift = ((offset - round) >> 1) - first;
        std::copy(read + first, read + first + round + 2, m_trace.get() + snapshotOffset(round));

        // k = -round only steps down from k + 1, k = round only right from k - 1; in between the
        // further of the two wins, and on a tie the deletion (the step right).
        if (reach(read[first + 1], -round, left, right, n, m, written + first + shift)) {
            finalRound = round;
            break;
        }
        const int* from = read + first + 1;
        int* to = written + first + 1 + shift;
        for (int k = -round + 2; k < round; k += 2, ++from, ++to) {
            if (reach(std::max(from[0] + 1, from[1]), k, left, right, n, m, to)) {
                finalRound = round;
                break;
            }
        }
        if (finalRound < 0 && round > 0 && reach(from[0] + 1, round, left, right, n, m, to))
            finalRound = round;
    }
    if (finalRound < 0)
        return false;

    // Back-trace from the end: the operations are appended in reverse, then turned around in place.
    const int tail = script.size();
    int x = n;
    int y = m;
    for (int round = finalRound; round >= 1; --round) {
        const int* p = m_trace.get() + snapshotOffset(round);
        const int k = x - y;
        const bool down =
            k == -round || (k != round && snapshotValue(p, round, k - 1) < snapshotValue(p, round, k + 1));
        const int prevK = down ? k + 1 : k - 1;
        const int px = snapshotValue(p, round, prevK);
        const int py = px - prevK;
        const int equal = std::max(0, std::min(x - px, y - py));
        appendOps(script, equal, OpEqual);
        x -= equal;
        y -= equal;
        if (down) {
            script.append(OpInsert);
            --y;
        } else {
            script.append(OpDelete);
            --x;
        }
    }
    const int equal = std::max(0, std::min(x, y));
    appendOps(script, equal, OpEqual);
    x -= equal;
    y -= equal;
    appendOps(script, y, OpInsert);
    appendOps(script, x, OpDelete);

    std::reverse(script.begin() + tail, script.end());
    return true;
}

} // namespace vexalo
