/*
 * Steps through conflict indices in a circle; testing count first also keeps the modulo from
 * dividing by zero.
 */
#include "ui/merge/mergenavigation.h"

namespace vexalo {

int nextConflictIndex(int current, int count)
{
    if (count <= 0)
        return -1;
    if (current < 0)
        return 0;
    return (current + 1) % count;
}

int previousConflictIndex(int current, int count)
{
    if (count <= 0)
        return -1;
    // No current conflict is handled like index 0 and leads to the last one.
    return current <= 0 ? count - 1 : current - 1;
}

} // namespace vexalo
