#include "core/diff/rangediff.h"

namespace vexalo {

RangeDiff::RangeDiff(const LineIds& ids, bool usePatience, EditScript& script)
    : ids_(ids), usePatience_(usePatience), script_(script), myers_(ids), anchors_(ids)
{
}

void RangeDiff::diffAroundAnchors(const QVector<DiffAnchor>& anchors, int a, int b, int c, int d, int depth)
{
    for (const DiffAnchor& anchor : anchors) {
        diffRange(a, anchor.left, c, anchor.right, depth + 1);
        script_.append(OpEqual);
        a = anchor.left + 1;
        c = anchor.right + 1;
    }
    diffRange(a, b, c, d, depth + 1);
}

void RangeDiff::diffRange(int a, int b, int c, int d, int depth)
{
    const int* left = ids_.left.constData();
    const int* right = ids_.right.constData();

    const int start = a;
    while (a < b && c < d && left[a] == right[c]) {
        ++a;
        ++c;
    }
    appendOps(script_, a - start, OpEqual);
    if (a == b || c == d) {
        appendOps(script_, b - a, OpDelete);
        appendOps(script_, d - c, OpInsert);
        return;
    }

    int suffix = 0;
    while (b - 1 >= a && d - 1 >= c && left[b - 1] == right[d - 1]) {
        ++suffix;
        --b;
        --d;
    }
    if (a == b || c == d) {
        appendOps(script_, b - a, OpDelete);
        appendOps(script_, d - c, OpInsert);
        appendOps(script_, suffix, OpEqual);
        return;
    }

    bool anchorsSought = false;
    if (usePatience_ && depth < AnchorDepthLimit) {
        anchorsSought = true;
        const QVector<DiffAnchor> anchors = anchors_.find(a, b, c, d);
        if (!anchors.isEmpty()) {
            diffAroundAnchors(anchors, a, b, c, d, depth);
            appendOps(script_, suffix, OpEqual);
            return;
        }
    }

    if (myers_.run(a, b, c, d, script_)) {
        appendOps(script_, suffix, OpEqual);
        return;
    }

    // In Patience mode the anchors of these ranges were sought above, and there were none.
    if (!anchorsSought && depth < AnchorDepthLimit) {
        const QVector<DiffAnchor> anchors = anchors_.find(a, b, c, d);
        if (!anchors.isEmpty()) {
            diffAroundAnchors(anchors, a, b, c, d, depth);
            appendOps(script_, suffix, OpEqual);
            return;
        }
    }

    appendOps(script_, b - a, OpDelete);
    appendOps(script_, d - c, OpInsert);
    appendOps(script_, suffix, OpEqual);
}

} // namespace vexalo
