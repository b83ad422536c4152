#pragma once

#include "duplicates/records.h"

#include <QString>
#include <QVector>

namespace vexalo::dupdetect {

// The saved report of text pairs, numbered from 1 in the given order; six lines of CR LF per pair:
// "#n — 相似度:s", "fileA: 行lineA[(reservedA)]", textA, "fileB: 行lineB:reservedB", textB and a
// rule of 59 em dashes. The similarity has 15 significant digits; reservedA shows only above 0.
QString textPairReport(const QVector<DuplicateTextPair>& pairs);

// The file name proposed for a report: the window title without a trailing " *", each of
// \ / : * ? " < > | made "_", and ".txt".
QString proposedReportName(const QString& windowTitle);

} // namespace vexalo::dupdetect
