#pragma once

namespace vexalo {

// The conflict to go to from current among count conflicts (-1 when there are none): after the
// last comes the first, before the first the last; no current conflict goes to the first.
int nextConflictIndex(int current, int count);
int previousConflictIndex(int current, int count);

} // namespace vexalo
