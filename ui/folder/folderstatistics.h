#pragma once

namespace vexalo {

// Counts over every node of a folder tree (the root aside), visible or not.
struct FolderStatistics {
    int pairs = 0;        // nodes that exist on both sides
    int same = 0;         // status 0, 1 or 2
    int different = 0;    // 3
    int leftOnly = 0;     // 4
    int rightOnly = 0;    // 5
    int errors = 0;       // 7
    int notCompared = 0;  // 9
};

} // namespace vexalo
