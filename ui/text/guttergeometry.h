#pragma once

#include "core/diff/diffhunk.h"

#include <QRect>

namespace vexalo {

class PaneGeometry;

// The vertical band of a changed run on one side's pane, as a gutter draws it.
struct GutterBand {
    bool usesLeft = true;  // the band (and the copy button) follows the left pane's lines
    int top = 0;
    int bottom = 0;
    int firstLine = 0;  // first line of the run on the used side
    int endLine = 0;    // end (exclusive) of the run on the used side
};

// The band of a run for gutter side 0 (left-to-right copies) or 1 (right-to-left copies): side 0
// uses the left lines when the run has any, else the right ones; side 1 the other way round.
GutterBand gutterBand(const DiffHunk& hunk, int side, const PaneGeometry& left, const PaneGeometry& right);

// Whether a band lies outside a gutter of the given height.
bool bandOutside(const GutterBand& band, int height);

// The copy button of a run on the used side's pane in a gutter of width x height; empty when the
// run has no line to hold it in view.
QRect copyButtonRect(const GutterBand& band, const PaneGeometry& used, int width, int height);

// Side length of the copy button for a line of height g: 20 when g is not positive, clamped to 14..24.
int copyButtonSide(int lineHeight);

} // namespace vexalo
