#pragma once

#include "core/diff/diffhunk.h"
#include "core/diff/editscript.h"

#include <QStringList>
#include <QVector>

namespace vexalo {

// Turns an edit script of left against right into alternating runs of equal and changed lines.
QVector<DiffHunk> buildHunks(const EditScript& script, const QStringList& left, const QStringList& right);

} // namespace vexalo
