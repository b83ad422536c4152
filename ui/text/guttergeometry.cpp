/*
 * Turns a diff run into a band in the gutter and places a copy button on it. gutterBand chooses
 * the pane whose lines count and records that choice in the band; copyButtonRect must then be
 * given the same pane, because the band's line numbers and top belong to it. Coordinates are
 * relative to the visible top, so a negative top means the run starts above the view.
 */
#include "ui/text/guttergeometry.h"

#include "ui/text/panegeometry.h"

#include <algorithm>

namespace vexalo {
namespace {

// Top and bottom of lines [start, end) on a pane; an empty range gives a zero-height band at its
// start, clamped to the pane's lines.
void band(const PaneGeometry& pane, int start, int end, int& top, int& bottom)
{
    if (end > start) {
        top = pane.blockTop(start);
        bottom = pane.blockBottom(end - 1);
        return;
    }
    // The inner max keeps the upper bound at 0 for a pane without blocks, as std::clamp needs
    // ordered bounds. A run inserted after the last line lands on that line's top.
    const int k = std::clamp(start, 0, std::max(pane.blockCount() - 1, 0));
    top = bottom = pane.blockTop(k);
}

} // namespace

GutterBand gutterBand(const DiffHunk& hunk, int side, const PaneGeometry& left, const PaneGeometry& right)
{
    const bool hasLeft = hunk.leftEnd > hunk.leftStart;
    const bool hasRight = hunk.rightEnd > hunk.rightStart;
    GutterBand b;
    b.usesLeft = side == 0 ? hasLeft : !hasRight;
    if (b.usesLeft) {
        b.firstLine = hunk.leftStart;
        b.endLine = hunk.leftEnd;
        band(left, hunk.leftStart, hunk.leftEnd, b.top, b.bottom);
    } else {
        b.firstLine = hunk.rightStart;
        b.endLine = hunk.rightEnd;
        band(right, hunk.rightStart, hunk.rightEnd, b.top, b.bottom);
    }
    return b;
}

bool bandOutside(const GutterBand& band, int height)
{
    return band.bottom < 0 || band.top > height;
}

int copyButtonSide(int lineHeight)
{
    return std::clamp(lineHeight > 0 ? lineHeight : 20, 14, 24);
}

QRect copyButtonRect(const GutterBand& band, const PaneGeometry& used, int width, int height)
{
    const int first = band.firstLine;
    // An empty run still offers its first line as a place for the button.
    int last = std::max(first, band.endLine - 1);
    int y = band.top;
    int lineTop = 0;
    int lineBottom = 0;
    if (y >= 0) {
        lineTop = y;
        lineBottom = used.blockBottom(first);
    } else {
        // The run starts above the view: the button goes on one of the first three visible lines.
        const int topLine = used.lineAtViewportTop();
        last = std::min(last, used.blockCount() - 1);
        // The search starts at the first visible line of the run; if the run ended above that line
        // there is nothing to hold the button.
        const int s0 = std::max(first, topLine);
        if (s0 > last)
            return {};
        bool found = false;
        for (int line = s0; line <= std::min(s0 + 2, last); ++line) {
            const int t = used.blockTop(line);
            const int b = used.blockBottom(line);
            // Only a line that is fully in view qualifies, which passes over a top line that is
            // partly scrolled away.
            if (t >= 0 && b <= height) {
                lineTop = t;
                lineBottom = b;
                found = true;
                break;
            }
        }
        if (!found)
            return {};
        y = lineTop;
    }
    if (lineBottom > height)
        return {};
    const int g = lineBottom - lineTop > 0 ? lineBottom - lineTop : 20;
    const int s = copyButtonSide(g);
    // Centres the button on the line: a 40 high line at y 40 gives side 24 and top 40 + 20 - 12 =
    // 48.
    return QRect((width - s) / 2, y + g / 2 - s / 2, s, s);
}

} // namespace vexalo
