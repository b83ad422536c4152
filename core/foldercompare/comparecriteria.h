#pragma once

#include "core/types/compareoptions.h"

namespace vexalo {

// What each comparison criterion asks of a pair of files. The folder walk, the single-pair path
// and the file-pair comparer all take the meaning of a criterion from here.

// Whether judging a pair reads file content at all (the time criterion reads only small pairs
// whose times differ, decided per pair).
bool criterionReadsContent(CompareCriterion criterion);

// Whether the content is read as a stream (a hash), so that any size may be judged side by side
// with other pairs; otherwise both files are read whole.
bool criterionStreamsContent(CompareCriterion criterion);

// The criterion for one pair the user picked: the time criterion compares bytes there.
CompareCriterion singlePairCriterion(CompareCriterion criterion);

} // namespace vexalo
