#pragma once

#include "ui/patch/diffviewhunks.h"

namespace vexalo {

// How one side of a file's hunks lies on the working copy.
struct SideMatch {
    int total = 0;    // the side's lines in the hunks (context and removed, or context and added)
    int matches = 0;  // of them, those equal to the working-copy line at their place
    bool exact = false;  // every hunk holds its header's count of lines, in order, all of them equal
};

// The old side (context and removed lines from oldStart) or the new side (context and added lines
// from newStart) of the hunks against the working copy's lines.
SideMatch matchSide(const QStringList& workingCopy, const QVector<DiffViewHunk>& hunks, HunkDirection side);

// Which version the working copy is, and so how the other one is rebuilt.
enum class HistoryChoice {
    Forward,   // the working copy is the old version: the history is the hunks applied forwards
    Reverse,   // it is the new version: the hunks applied backwards
    NoLines,   // the hunks hold no line on either side
    Mismatch,  // neither side matches the working copy line for line
};

// A side that matches exactly is taken; when both do, the one with more matches, a tie going forwards.
HistoryChoice chooseHistoryDirection(const QStringList& workingCopy, const QVector<DiffViewHunk>& hunks);

} // namespace vexalo
