#pragma once

#include "duplicates/records.h"

#include <QSize>
#include <QStringList>
#include <QVector>

namespace vexalo::dupdetect {

// The list entries of pairs: "结果 n - p%" for the n-th (from 1), with the similarity in percent
// and one decimal.
QStringList imagePairEntries(const QVector<DuplicateImagePair>& pairs);

// The side (0 left, 1 right) whose picture has more pixels, the left one on a tie; -1 unless both
// sides have a picture.
int largerImageSide(const QSize& left, const QSize& right);

} // namespace vexalo::dupdetect
