#pragma once

#include "core/diff/diffalgorithm.h"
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
    RangeDiff(const LineIds& ids, DiffAlgorithm algorithm, EditScript& script);

    // Appends the edit script of left [a, b) against right [c, d): common prefix and suffix stripped,
    // the middle split at patience anchors (first, with Patience) or diffed by Myers; a middle that
    // neither can handle is replaced as a whole.
    void diffRange(int a, int b, int c, int d, int depth);

private:
    void diffAroundAnchors(const QVector<DiffAnchor>& anchors, int a, int b, int c, int d, int depth);

    const LineIds& m_ids;
    const DiffAlgorithm m_algorithm;
    EditScript& m_script;
    MyersDiff m_myers;
    PatienceAnchors m_anchors;
};

} // namespace vexalo
