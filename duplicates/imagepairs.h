#pragma once

#include "duplicates/hashbits.h"
#include "duplicates/records.h"
#include "duplicates/stoptoken.h"

#include <QStringList>

namespace vexalo::dupdetect {

// The fraction of positions holding the same character; 0 when the lengths differ or are 0.
double hashSimilarity(const QString& a, const QString& b);

// Stable sort by similarity, highest first.
void sortImagePairs(QVector<DuplicateImagePair>& pairs);

// Left x right pairs whose similarity reaches thresholdPercent / 100, without pairs where either
// image reaches it against an exclusion image; highest similarity first, ties in the order of a
// scan from the last left and the last right image. Empty for a threshold outside 0..99 or when
// stopped.
QVector<DuplicateImagePair> compareImageSets(const QStringList& excludeImages, const QStringList& leftImages,
                                             const QStringList& rightImages, int precision, int interpolation,
                                             int hashKind, int thresholdPercent, const StopToken& stop = StopToken());

// All pairs of one list that reach thresholdPercent / 100 (no range test); highest similarity
// first, ties by the first image in list order and then the later second image first. Empty when
// stopped.
QVector<DuplicateImagePair> compareImagesWithin(const QStringList& images, int precision, int interpolation,
                                                int hashKind, int thresholdPercent,
                                                const StopToken& stop = StopToken());

// The pairs among paths already hashed (empty hashes left out), as compareImagesWithin finds
// them; *usable gets the number of usable images.
QVector<DuplicateImagePair> pairsWithin(const QStringList& paths, const QVector<HashBits>& hashes,
                                        int thresholdPercent, const StopToken& stop, int* usable = nullptr);

} // namespace vexalo::dupdetect
