#pragma once

#include "duplicates/records.h"
#include "duplicates/stoptoken.h"

namespace vexalo::dupdetect {

// One multi-file run: the text segments of the left and right text lists paired across the sides
// (with the exclusion files) when both sides have segments, else within the one side that has
// them; then the images of both sides (with the figures of their .qzm documents) paired across,
// always by difference hash with the default scaling, or within the one side that has images by
// the given interpolation and hashKind. thresholdPercent / 100 is the threshold for texts and
// images; textMinLen filters the segments of .qzm documents. Files that cannot be read count as
// empty. A stop request ends the run early with an empty result.
DuplicateResult detectDuplicates(const DuplicateDetectFilesConfig& config, int precision, int interpolation,
                                 int hashKind, int thresholdPercent, int textMinLen,
                                 const StopToken& stop = StopToken());

} // namespace vexalo::dupdetect
