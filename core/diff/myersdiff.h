#pragma once

#include "core/diff/editscript.h"
#include "core/diff/lineids.h"

#include <memory>
#include <vector>

namespace vexalo {

// Most rounds (edit steps) the Myers search takes before it gives up on a range.
constexpr int MyersRoundLimit = 2000;

// Myers' greedy search for a minimal edit script, with one snapshot of the diagonal vector per round
// for the back-trace. Keeps its buffers between calls.
class MyersDiff {
public:
    explicit MyersDiff(const LineIds& ids) : m_ids(ids) {}

    // Appends the edit script of left [a, b) against right [c, d) to script. Fails, appending nothing,
    // when the edit distance exceeds MyersRoundLimit.
    bool run(int a, int b, int c, int d, EditScript& script);

private:
    // A lower bound of the edit distance: every line without an equal partner on the other side
    // must be deleted or inserted.
    int unpairedLines(const int* left, int n, const int* right, int m);

    const LineIds& m_ids;
    std::vector<int> m_counts;  // per id, scratch of unpairedLines
    std::vector<int> m_v;
    // Snapshots of all rounds; allocated uninitialised, so only the pages of recorded rounds are touched.
    std::unique_ptr<int[]> m_trace;
    std::size_t m_traceCapacity = 0;
};

} // namespace vexalo
