#pragma once

#include "core/types/compareresult.h"

#include <QString>
#include <QVector>

namespace vexalo {

// Whether difference navigation stops at the node: pairs judged different, one-sided entries and
// errors; a not compared file pair only when its sizes differ or its times are more than a second
// apart; a directory only when it exists on one side.
bool isDifferenceRow(const CompareResult& node);

// Version-control, tool and build directories that automatic expansion leaves closed.
bool isIgnoredDirName(const QString& name);

// A directory whose own files (subdirectories aside) are at least half build output.
bool isBuildOutputDir(const QVector<CompareResult*>& children);

// The place in diffs (ascending row positions) of the next difference from the row at position
// here (-1: none), wrapping around; -1 when diffs is empty.
int nextDifference(const QVector<int>& diffs, int here, bool forward);

// The next of n matches from the match at place here (-1: the current row is no match), wrapping.
int nextMatch(int here, int n, bool forward);

} // namespace vexalo
