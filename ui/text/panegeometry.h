#pragma once

namespace vexalo {

// What the gutter and the mini map ask of a text pane, in the pane's own pixel coordinates.
// The pane answers it; tests answer it with fixed line heights.
class PaneGeometry {
public:
    virtual ~PaneGeometry() = default;
    virtual int blockCount() const = 0;
    // Top and bottom of a line; -1 for a line that does not exist.
    virtual int blockTop(int line) const = 0;
    virtual int blockBottom(int line) const = 0;
    // The line at the top-left corner of the viewport.
    virtual int lineAtViewportTop() const = 0;
};

} // namespace vexalo
