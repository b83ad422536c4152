#pragma once

#include "duplicates/records.h"

#include <QString>
#include <QVector>

namespace vexalo::dupdetect {

// The four columns of the text-pair table: text, similarity, position 1, position 2.
enum class TextPairColumn { Text = 0, Similarity = 1, LineA = 2, LineB = 3 };
constexpr int kTextPairColumnCount = 4;

// The cell text of a pair in a column: textA; the similarity with two decimals; lineA; lineB.
QString textPairCell(const DuplicateTextPair& pair, TextPairColumn column);

// Sorts pairs by the column's key, stably (equal keys keep their order): textA in natural order,
// the numbers by value.
void sortTextPairs(QVector<DuplicateTextPair>& pairs, TextPairColumn column, bool descending);

} // namespace vexalo::dupdetect
