#pragma once

#include <QVector>

namespace vexalo {

// One tick of the column ruler: every tenth column long and numbered, every fifth middle, the
// others short (only when a column is wider than 4 px).
struct RulerTick {
    enum class Kind { Ten, Five, Minor };
    int x = 0;
    int column = 0;
    Kind kind = Kind::Minor;
};

// The ticks of a ruler `width` pixels wide whose column 1 lies at originX, scrolled left by
// scrollOffset pixels, with columns digitWidth pixels wide.
QVector<RulerTick> rulerTicks(int width, int originX, int scrollOffset, int digitWidth);

} // namespace vexalo
