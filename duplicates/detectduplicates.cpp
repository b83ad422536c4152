/*
 * Runs a whole duplicate search: gathers the exclusions, collects text segments and images per
 * side, pairs the texts, then pairs the images. For each kind, the sides that have items decide
 * between a search across and a search within.
 */
#include "duplicates/detectduplicates.h"

#include "duplicates/imagepairs.h"
#include "duplicates/textpairsearch.h"
#include "duplicates/textsegments.h"

namespace vexalo::dupdetect {

DuplicateResult detectDuplicates(const DuplicateDetectFilesConfig& config, int precision, int interpolation,
                                 int hashKind, int thresholdPercent, int textMinLen, const StopToken& stop)
{
    // The text searches take a fraction, 85 becoming 0.85, while the image searches below take the
    // percentage itself.
    const double threshold = thresholdPercent / 100.0;
    const ExclusionData exclusions = collectExclusions(config.excludeTxtList, config.excludeImageList, textMinLen);
    // Copies, because collectTextItems is handed these lists as well and config is const. The
    // image branches must therefore test them after both calls.
    QStringList leftImages = config.lImageList;
    QStringList rightImages = config.rImageList;
    QVector<DuplicateTextPair> left;
    QVector<DuplicateTextPair> right;
    collectTextItems(config.lTxtList, textMinLen, left, leftImages);
    collectTextItems(config.rTxtList, textMinLen, right, rightImages);

    DuplicateResult result;
    result.textChecked = true;
    if (!left.isEmpty() && !right.isEmpty())
        result.textResults = searchTextPairsAcross(left, right, exclusions.sentences, exclusions.text, threshold, stop);
    else if (!left.isEmpty() || !right.isEmpty())
        result.textResults = searchTextPairsWithin(left.isEmpty() ? right : left, threshold, stop);
    // A stopped search may have found only part of the pairs, so nothing of it is returned.
    if (stopRequested(stop))
        return DuplicateResult();

    if (!leftImages.isEmpty() && !rightImages.isEmpty()) {
        result.imageResults =
            compareImageSets(exclusions.images, leftImages, rightImages, precision, 0, 0, thresholdPercent, stop);
        result.imageChecked = true;
    } else if (!leftImages.isEmpty() || !rightImages.isEmpty()) {
        result.imageResults = compareImagesWithin(leftImages.isEmpty() ? rightImages : leftImages, precision,
                                                  interpolation, hashKind, thresholdPercent, stop);
        result.imageChecked = true;
    }
    if (stopRequested(stop))
        return DuplicateResult();
    return result;
}

} // namespace vexalo::dupdetect
