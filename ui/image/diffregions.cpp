/*
 * Turns the grid of marked cells into pixel boxes by flood-filling from each marked cell not yet
 * visited and tracking the outermost columns and rows reached. Each finished group is scaled to
 * pixels and clipped before the scan goes on, and the boxes are sorted only at the end.
 */
#include "ui/image/diffregions.h"

#include <algorithm>
#include <vector>

namespace vexalo {

QVector<QRect> findDiffRegions(const QVector<uchar>& cells, int cellColumns, int cellRows, const QSize& canvas)
{
    QVector<QRect> regions;
    if (cells.isEmpty() || cellColumns <= 0 || cellRows <= 0)
        return regions;
    // The product is taken in 64 bits, so large column and row counts cannot overflow before the
    // length check.
    const qint64 count = qint64(cellColumns) * cellRows;
    if (cells.size() < count)
        return regions;

    std::vector<uchar> visited(size_t(count), 0);
    std::vector<qint64> stack;
    for (qint64 start = 0; start < count && regions.size() < kMaxDiffRegions; ++start) {
        if (!cells[int(start)] || visited[size_t(start)])
            continue;
        int minColumn = cellColumns, minRow = cellRows, maxColumn = -1, maxRow = -1;
        // Cells are marked when pushed, not when popped, so each enters the stack at most once.
        visited[size_t(start)] = 1;
        stack.push_back(start);
        while (!stack.empty()) {
            const qint64 index = stack.back();
            stack.pop_back();
            const int column = int(index % cellColumns);
            const int row = int(index / cellColumns);
            minColumn = std::min(minColumn, column);
            maxColumn = std::max(maxColumn, column);
            minRow = std::min(minRow, row);
            maxRow = std::max(maxRow, row);
            for (int r = row - 1; r <= row + 1; ++r) {
                if (r < 0 || r >= cellRows)
                    continue;
                for (int c = column - 1; c <= column + 1; ++c) {
                    if (c < 0 || c >= cellColumns || (r == row && c == column))
                        continue;
                    const qint64 neighbour = qint64(r) * cellColumns + c;
                    if (cells[int(neighbour)] && !visited[size_t(neighbour)]) {
                        visited[size_t(neighbour)] = 1;
                        stack.push_back(neighbour);
                    }
                }
            }
        }
        // Both corners are inclusive: columns 2 to 3 span x 16 to 31, and on a canvas 30 wide the
        // right edge becomes 29.
        const QPoint topLeft(minColumn * 8, minRow * 8);
        const QPoint bottomRight(std::min(canvas.width() - 1, maxColumn * 8 + 7),
                                 std::min(canvas.height() - 1, maxRow * 8 + 7));
        const QRect region(topLeft, bottomRight);
        // A group wholly outside the canvas ends up with its clipped edge before its start and is
        // dropped.
        if (region.isValid())
            regions.append(region);
    }
    std::sort(regions.begin(), regions.end(), [](const QRect& a, const QRect& b) {
        return a.top() != b.top() ? a.top() < b.top() : a.left() < b.left();
    });
    return regions;
}

} // namespace vexalo
