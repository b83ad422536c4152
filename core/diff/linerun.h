#pragma once

namespace vexalo {

// One run of a line diff by position only: equal lines, or deleted and/or inserted lines.
// Line indexes are 0-based, ends exclusive.
struct LineRun {
    int leftStart = 0;
    int leftEnd = 0;
    int rightStart = 0;
    int rightEnd = 0;
    bool isChange = false;
};

} // namespace vexalo
