#pragma once

// Regions of differing pixels: the bounding boxes of 8-connected groups of marked cells.

#include <QRect>
#include <QSize>
#include <QVector>

namespace vexalo {

constexpr int kMaxDiffRegions = 1000;

// cells: cellColumns x cellRows bytes, row by row, non-zero where marked. The groups are met in
// cell order and the search stops at kMaxDiffRegions; each box is in pixels on the 8-pixel grid,
// clipped to canvas, and the boxes come sorted by top, then left.
QVector<QRect> findDiffRegions(const QVector<uchar>& cells, int cellColumns, int cellRows, const QSize& canvas);

} // namespace vexalo
