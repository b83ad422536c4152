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
    // V[k] is the furthest x reached on diagonal k = x - y; index k + centre.
    m_v.assign(2 * static_cast<std::size_t>(maxRounds) + 5, 0);
    int* v = m_v.data() + maxRounds + 2;

    const std::size_t traceSize = snapshotOffset(maxRounds + 1);
    if (m_traceCapacity < traceSize) {
        m_trace.reset(new int[traceSize]);
        m_traceCapacity = traceSize;
    }

    int finalRound = -1;
    for (int round = 0; round <= maxRounds && finalRound < 0; ++round) {
        int* snapshot = m_trace.get() + snapshotOffset(round);
        for (int k = -round - 1; k <= round + 1; k += 2)
            *snapshot++ = v[k];

        for (int k = -round; k <= round; k += 2) {
            int x;
            if (k == -round)
                x = v[k + 1];
            else if (k == round)
                x = v[k - 1] + 1;
            else if (v[k - 1] < v[k + 1])
                x = v[k + 1];
            else
                x = v[k - 1] + 1;
            int y = x - k;
            while (x < n && y < m && left[x] == right[y]) {
                ++x;
                ++y;
            }
            v[k] = x;
            if (x >= n && y >= m) {
                finalRound = round;
                break;
            }
        }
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
        while (x > px && y > py) {
            script.append(OpEqual);
            --x;
            --y;
        }
        if (down) {
            script.append(OpInsert);
            --y;
        } else {
            script.append(OpDelete);
            --x;
        }
    }
    while (x > 0 && y > 0) {
        script.append(OpEqual);
        --x;
        --y;
    }
    appendOps(script, y, OpInsert);
    appendOps(script, x, OpDelete);

    std::reverse(script.begin() + tail, script.end());
    return true;
}

} // namespace vexalo
