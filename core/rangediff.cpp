/*
 * Builds an edit script by peeling equal ends off two ranges and handing the differing middle to
 * anchors or Myers. diffRange and diffAroundAnchors call each other, one level deeper per split,
 * and append to the same script strictly from left to right. The stripped suffix is therefore only
 * counted at first and appended last on each way out.
 */
#include "rangediff.h"

#include "myersdiff.h"
#include "patienceanchors.h"

namespace vexalo {

namespace {

// Diffs the gaps between the anchors and the rest after the last one; each anchor is an equal line.
void diffAroundAnchors(const LineIds& ids, const QVector<DiffAnchor>& anchors, int a, int b, int c, int d,
                       int depth, bool usePatience, EditScript& script)
{
    // Anchors rise on both sides, so each gap ends before its anchor and the next starts just
    // after it. Gaps may be empty on one or both sides.
    for (const DiffAnchor& anchor : anchors) {
        diffRange(ids, a, anchor.left, c, anchor.right, depth + 1, usePatience, script);
        script.append(OpEqual);
        a = anchor.left + 1;
        c = anchor.right + 1;
    }
    diffRange(ids, a, b, c, d, depth + 1, usePatience, script);
}

} // namespace

void diffRange(const LineIds& ids, int a, int b, int c, int d, int depth, bool usePatience, EditScript& script)
{
    const int* left = ids.left.constData();
    const int* right = ids.right.constData();

    while (a < b && c < d && left[a] == right[c]) {
        script.append(OpEqual);
        ++a;
        ++c;
    }
    if (a == b || c == d) {
        appendOps(script, b - a, OpDelete);
        appendOps(script, d - c, OpInsert);
        return;
    }

    int suffix = 0;
    while (b - 1 >= a && d - 1 >= c && left[b - 1] == right[d - 1]) {
        ++suffix;
        --b;
        --d;
    }
    // Left "b" against right "x b" ends here: the suffix takes "b", the left range is empty, and
    // the script gets one insert and one equal.
    if (a == b || c == d) {
        appendOps(script, b - a, OpDelete);
        appendOps(script, d - c, OpInsert);
        appendOps(script, suffix, OpEqual);
        return;
    }

    bool anchorsSought = false;
    if (usePatience && depth < AnchorDepthLimit) {
        anchorsSought = true;
        const QVector<DiffAnchor> anchors = patienceAnchors(ids, a, b, c, d);
        if (!anchors.isEmpty()) {
            diffAroundAnchors(ids, anchors, a, b, c, d, depth, usePatience, script);
            appendOps(script, suffix, OpEqual);
            return;
        }
    }

    // When this returns false, the code below appends operations for the whole middle, so a failed
    // call must have added nothing to script.
    if (myersDiff(ids, a, b, c, d, script)) {
        appendOps(script, suffix, OpEqual);
        return;
    }

    // The anchors of these ranges were already sought (and none found) in Patience mode.
    if (!anchorsSought && depth < AnchorDepthLimit) {
        const QVector<DiffAnchor> anchors = patienceAnchors(ids, a, b, c, d);
        if (!anchors.isEmpty()) {
            diffAroundAnchors(ids, anchors, a, b, c, d, depth, usePatience, script);
            appendOps(script, suffix, OpEqual);
            return;
        }
    }

    // Last resort: both middles are replaced as a block, which is a correct script but not a short
    // one.
    appendOps(script, b - a, OpDelete);
    appendOps(script, d - c, OpInsert);
    appendOps(script, suffix, OpEqual);
}

} // namespace vexalo
