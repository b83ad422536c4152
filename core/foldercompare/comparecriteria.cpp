/*
 * Maps each criterion to its way of reading: Crc, Binary and Rules need content, Crc alone counts
 * as streaming, and Time turns into Binary for a single picked pair.
 */
#include "core/foldercompare/comparecriteria.h"

namespace vexalo {

bool criterionReadsContent(CompareCriterion criterion)
{
    switch (criterion) {
    case CompareCriterion::Crc:
    case CompareCriterion::Binary:
    case CompareCriterion::Rules:
        return true;
    case CompareCriterion::Time:
        break;
    }
    return false;
}

bool criterionStreamsContent(CompareCriterion criterion)
{
    return criterion == CompareCriterion::Crc;
}

CompareCriterion singlePairCriterion(CompareCriterion criterion)
{
    return criterion == CompareCriterion::Time ? CompareCriterion::Binary : criterion;
}

} // namespace vexalo
