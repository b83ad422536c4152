#pragma once

#include "core/diff/diffhunk.h"

#include <QMap>
#include <QPair>
#include <QVector>

#include <functional>

namespace vexalo {

// Why the panes were left unpadded.
enum class AlignmentGiveUp { None, TooManyLines, BlankSide, BlockTooTall };

// The space each side needs so that the lines after every difference block start at the same
// height: pixels below a line, and pixels above the first line.
struct AlignmentPlan {
    AlignmentGiveUp giveUp = AlignmentGiveUp::None;
    QMap<int, int> leftPads;
    QMap<int, int> rightPads;
    int leftTop = 0;
    int rightTop = 0;
    bool ok() const { return giveUp == AlignmentGiveUp::None; }
};

constexpr int kAlignmentMaxLines = 20000;
constexpr int kAlignmentMaxBlockDifference = 4000;

// The pixel height of lines [start, end) of a side without their paddings.
using BlockHeightFn = std::function<int(bool left, int start, int end)>;

// Plans the paddings of the difference blocks among the runs. Sides of more than 20000 lines or a
// blank side get none; so does every block when one block's sides differ by more than 4000 px.
AlignmentPlan planAlignment(const QVector<DiffHunk>& runs, int leftLineCount, int rightLineCount, bool leftBlank,
                            bool rightBlank, const BlockHeightFn& height);

// The filler list of one side: (-1, top) first when there is space above the first line, then
// every padded line in ascending order.
QVector<QPair<int, int>> alignmentFillers(const QMap<int, int>& pads, int top);

} // namespace vexalo
