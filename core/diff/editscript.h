#pragma once

#include <QByteArray>

namespace vexalo {

// Edit script of a line diff: one operation per step.
using EditScript = QByteArray;

enum EditOp : char {
    OpEqual = '=',   // current left and right lines are equal; both advance
    OpDelete = '-',  // current left line is deleted; the left side advances
    OpInsert = '+',  // current right line is inserted; the right side advances
};

inline void appendOps(EditScript& script, int count, EditOp op)
{
    if (count > 0)
        script.append(count, op);
}

} // namespace vexalo
