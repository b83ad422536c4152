/*
 * Turns two ranges of line ids into edit operations by divide and conquer. Equal lines at both
 * ends are peeled off, the middle goes to patience anchors or the Myers search, and the gaps
 * between anchors come back through the same function. Operations are appended in text order, so a
 * stripped suffix is written only after its middle is done.
 */
#include "core/diff/rangediff.h"

namespace vexalo {

RangeDiff::RangeDiff(const LineIds& ids, DiffAlgorithm algorithm, EditScript& script)
    : m_ids(ids), m_algorithm(algorithm), m_script(script), m_myers(ids), m_anchors(ids)
{
}

void RangeDiff::diffAroundAnchors(const QVector<DiffAnchor>& anchors, int a, int b, int c, int d, int depth)
{
    // For left [0, 10), right [0, 9) and one anchor at (4, 6), the gaps are [0, 4) against [0, 6)
    // and [5, 10) against [7, 9).
    for (const DiffAnchor& anchor : anchors) {
        diffRange(a, anchor.left, c, anchor.right, depth + 1);
        m_script.append(OpEqual);
        a = anchor.left + 1;
        c = anchor.right + 1;
    }
    diffRange(a, b, c, d, depth + 1);
}

void RangeDiff::diffRange(int a, int b, int c, int d, int depth)
{
    const int* left = m_ids.left.constData();
    const int* right = m_ids.right.constData();

    const int start = a;
    while (a < b && c < d && left[a] == right[c]) {
        ++a;
        ++c;
    }
    appendOps(m_script, a - start, OpEqual);
    // One side is used up, so at most one of the two counts below is above zero.
    if (a == b || c == d) {
        appendOps(m_script, b - a, OpDelete);
        appendOps(m_script, d - c, OpInsert);
        return;
    }

    int suffix = 0;
    // The bounds a and c keep the suffix off lines that the prefix has already taken.
    while (b - 1 >= a && d - 1 >= c && left[b - 1] == right[d - 1]) {
        ++suffix;
        --b;
        --d;
    }
    if (a == b || c == d) {
        appendOps(m_script, b - a, OpDelete);
        appendOps(m_script, d - c, OpInsert);
        appendOps(m_script, suffix, OpEqual);
        return;
    }

    bool anchorsSought = false;
    if (m_algorithm == Patience && depth < AnchorDepthLimit) {
        anchorsSought = true;
        const QVector<DiffAnchor> anchors = m_anchors.find(a, b, c, d);
        if (!anchors.isEmpty()) {
            diffAroundAnchors(anchors, a, b, c, d, depth);
            appendOps(m_script, suffix, OpEqual);
            return;
        }
    }

    // A failed run has appended nothing, so the fallbacks below start from an unchanged script.
    if (m_myers.run(a, b, c, d, m_script)) {
        appendOps(m_script, suffix, OpEqual);
        return;
    }

    // In Patience mode the anchors of these ranges were sought above, and there were none.
    if (!anchorsSought && depth < AnchorDepthLimit) {
        const QVector<DiffAnchor> anchors = m_anchors.find(a, b, c, d);
        if (!anchors.isEmpty()) {
            diffAroundAnchors(anchors, a, b, c, d, depth);
            appendOps(m_script, suffix, OpEqual);
            return;
        }
    }

    appendOps(m_script, b - a, OpDelete);
    appendOps(m_script, d - c, OpInsert);
    appendOps(m_script, suffix, OpEqual);
}

} // namespace vexalo
