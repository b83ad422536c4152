#pragma once

#include "duplicates/records.h"
#include "duplicates/stoptoken.h"

namespace vexalo::dupdetect {

// Hashes every image file below folder (by suffix, or a format Qt's readers list) in path order
// (case-insensitive, then case-sensitive) and finds the pairs within them as compareImagesWithin
// does. *validImageCount gets the number of usable images. False, with *out empty, for a
// threshold outside 0..99, a folder that does not exist, fewer than 2 usable images or a stop
// request.
bool findSimilarImagesInFolder(const QString& folder, int* validImageCount, int precision, int interpolation,
                               int hashKind, int thresholdPercent, QVector<DuplicateImagePair>* out,
                               const StopToken& stop = StopToken());

// The order of the scan: case-insensitive, ties broken case-sensitively.
bool scanPathLess(const QString& a, const QString& b);

} // namespace vexalo::dupdetect
