#pragma once

#include "core/diff/editscript.h"
#include "core/diff/lineids.h"
#include "core/diff/myersdiff.h"
#include "core/diff/patienceanchors.h"

namespace vexalo {

// Nested anchor splits allowed before a range that Myers cannot finish becomes one replaced block.
constexpr int AnchorDepthLimit = 64;

// The recursive range diff of one pair of id lists, appending to one edit script.
class RangeDiff {
public:
    RangeDiff(const LineIds& ids, bool usePatience, EditScript& script);

    // Appends the edit script of left [a, b) against right [c, d): common prefix and suffix stripped,
    // the middle split at patience anchors (first, when usePatience) or diffed by Myers; a middle that
    // neither can handle is replaced as a whole.
    void diffRange(int a, int b, int c, int d, int depth);

private:
    void diffAroundAnchors(const QVector<DiffAnchor>& anchors, int a, int b, int c, int d, int depth);

    const LineIds& ids_;
    const bool usePatience_;
    EditScript& script_;
    MyersDiff myers_;
    PatienceAnchors anchors_;
};

} // namespace vexalo
