/*
 * Finds a shortest edit script by trying 0, 1, 2, ... edits and noting how far each diagonal gets.
 * A snapshot is kept per round, and once the end of both ranges is reached the path is recovered
 * by walking the snapshots backwards.
 */
#include "myersdiff.h"

#include <algorithm>
#include <vector>

namespace vexalo {

namespace {

// Round D keeps a snapshot of diagonals -D-1 .. D+1 (2D + 3 ints); the snapshots lie back to back,
// so the snapshot of round D starts at D*D + 2*D.
inline std::size_t snapshotOffset(int round)
{
    // Rounds 0 and 1 take 3 and 5 ints, so round 2 starts at 4 + 4 = 8.
    return static_cast<std::size_t>(round) * round + 2 * static_cast<std::size_t>(round);
}

} // namespace

bool myersDiff(const LineIds& ids, int a, int b, int c, int d, EditScript& script)
{
    const int n = b - a;
    const int m = d - c;
    const int* left = ids.left.constData() + a;
    const int* right = ids.right.constData() + c;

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

    // Deleting all of left and inserting all of right takes n + m edits, so more rounds are never
    // needed.
    const int maxRounds = std::min(n + m, MyersRoundLimit);
    // V[k] is the furthest x reached on diagonal k = x - y; index k + centre.
    std::vector<int> vStore(2 * static_cast<std::size_t>(maxRounds) + 5, 0);
    int* v = vStore.data() + maxRounds + 2;

    std::vector<int> trace;
    trace.reserve(snapshotOffset(std::min(maxRounds, 1024) + 1));

    int finalRound = -1;
    for (int round = 0; round <= maxRounds && finalRound < 0; ++round) {
        const std::size_t need = snapshotOffset(round + 1);
        if (need > trace.capacity())
            trace.reserve(snapshotOffset(maxRounds + 1));
        // Saved before the round changes v, so it holds the previous round's results, which the
        // back-trace steps back to.
        trace.insert(trace.end(), v - round - 1, v + round + 2);

        // After D edits k has the parity of D, so the neighbours read here still hold the previous
        // round's values.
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

    // Back-trace from the end, recording the operations in reverse.
    EditScript reversed;
    reversed.reserve(n + m);
    int x = n;
    int y = m;
    for (int round = finalRound; round >= 1; --round) {
        const int* p = trace.data() + snapshotOffset(round) + round + 1;  // p[k], k in -round-1 .. round+1
        const int k = x - y;
        // Has to repeat the forward choice exactly, ties going to the delete, or the walk would
        // leave the path found. For left A, B and right B, round 1 ends on k = 1: this yields
        // equal, then delete, reversed below to delete, equal.
        const bool down = k == -round || (k != round && p[k - 1] < p[k + 1]);
        const int prevK = down ? k + 1 : k - 1;
        const int px = p[prevK];
        const int py = px - prevK;
        while (x > px && y > py) {
            reversed.append(OpEqual);
            --x;
            --y;
        }
        if (down) {
            reversed.append(OpInsert);
            --y;
        } else {
            reversed.append(OpDelete);
            --x;
        }
    }
    // What remains is the run of equal lines that round 0 matched at the start.
    while (x > 0 && y > 0) {
        reversed.append(OpEqual);
        --x;
        --y;
    }
    appendOps(reversed, y, OpInsert);
    appendOps(reversed, x, OpDelete);

    std::reverse(reversed.begin(), reversed.end());
    script.append(reversed);
    return true;
}

} // namespace vexalo
