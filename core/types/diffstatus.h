#pragma once

#include <QString>

namespace vexalo {

// Status of a compared pair; the numbers are fixed (sync custom actions are keyed by them).
enum DiffStatus : int {
    Same = 0,
    SameContent = 1,
    Similar = 2,
    Different = 3,
    LeftOnly = 4,
    RightOnly = 5,
    BaseOnly = 6,
    Error = 7,
    Filtered = 8,
    NotCompared = 9,
};

// The status as the views and reports name it ("相同", "不同", ...).
QString diffStatusText(DiffStatus status);

} // namespace vexalo
