#pragma once

#include "duplicates/records.h"
#include "duplicates/stoptoken.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace vexalo::dupdetect {

// Every pair of a left and a right segment whose Jaro-Winkler similarity reaches threshold,
// unless either text equals an exclusion sentence or occurs in exclusionText; in the order of a
// scan over the left segments and, inside, the right segments. Side A of a pair is the left
// segment. Empty when stopped.
QVector<DuplicateTextPair> searchTextPairsAcross(const QVector<DuplicateTextPair>& left,
                                                 const QVector<DuplicateTextPair>& right,
                                                 const QStringList& exclusionSentences,
                                                 const QString& exclusionText, double threshold,
                                                 const StopToken& stop = StopToken());

// Every pair i < j of one side's segments whose similarity reaches threshold, i outer and j inner
// in order, with no exclusion test. Empty when stopped.
QVector<DuplicateTextPair> searchTextPairsWithin(const QVector<DuplicateTextPair>& items, double threshold,
                                                 const StopToken& stop = StopToken());

} // namespace vexalo::dupdetect
