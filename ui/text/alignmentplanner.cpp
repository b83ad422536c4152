/*
 * Works out how much blank space each pane needs so that text after a change lines up again.
 * planAlignment measures both sides of each changed run through the callback and pads the shorter
 * one; alignmentFillers then turns one side's result into a list.
 */
#include "ui/text/alignmentplanner.h"

#include <cstdlib>

namespace vexalo {

AlignmentPlan planAlignment(const QVector<DiffHunk>& runs, int leftLineCount, int rightLineCount, bool leftBlank,
                            bool rightBlank, const BlockHeightFn& height)
{
    AlignmentPlan plan;
    if (std::max(leftLineCount, rightLineCount) > kAlignmentMaxLines) {
        plan.giveUp = AlignmentGiveUp::TooManyLines;
        return plan;
    }
    if (leftBlank || rightBlank) {
        plan.giveUp = AlignmentGiveUp::BlankSide;
        return plan;
    }
    for (const DiffHunk& h : runs) {
        if (!h.isChange)
            continue;
        const int hl = height(true, h.leftStart, h.leftEnd);
        const int hr = height(false, h.rightStart, h.rightEnd);
        if (hl == hr)
            continue;
        if (std::abs(hl - hr) > kAlignmentMaxBlockDifference) {
            // A fresh plan is returned so that paddings gathered from earlier blocks are dropped.
            AlignmentPlan aborted;
            aborted.giveUp = AlignmentGiveUp::BlockTooTall;
            return aborted;
        }
        const int d = std::abs(hl - hr);
        const bool padLeft = hr > hl;
        const int s = padLeft ? h.leftStart : h.rightStart;
        const int e = padLeft ? h.leftEnd : h.rightEnd;
        QMap<int, int>& pads = padLeft ? plan.leftPads : plan.rightPads;
        // Space goes below the block's last line, or below the line before an empty block. Heights
        // 40 and 100 with left lines [5, 7) add 60 to leftPads[6]; an empty left block at 5 adds
        // it to leftPads[4].
        if (e > s)
            pads[e - 1] += d;
        else if (s <= 0)
            (padLeft ? plan.leftTop : plan.rightTop) += d;
        else
            pads[s - 1] += d;
    }
    return plan;
}

QVector<QPair<int, int>> alignmentFillers(const QMap<int, int>& pads, int top)
{
    QVector<QPair<int, int>> out;
    out.reserve(pads.size() + 1);
    if (top > 0)
        out.append({-1, top});
    for (auto it = pads.cbegin(); it != pads.cend(); ++it)
        out.append({it.key(), it.value()});
    return out;
}

} // namespace vexalo
