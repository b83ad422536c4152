#pragma once

#include "core/diff/diffhunk.h"
#include "core/diff/editscript.h"
#include "core/diff/linerun.h"

#include <QStringList>
#include <QVector>

namespace vexalo {

// Turns an edit script into alternating runs of equal and changed lines.
QVector<LineRun> buildRuns(const EditScript& script);

// The same runs as hunks holding the lines of left and right that they cover.
QVector<DiffHunk> buildHunks(const EditScript& script, const QStringList& left, const QStringList& right);

} // namespace vexalo
