#pragma once

#include <QStringList>
#include <QVector>

namespace vexalo {

// A cursor and scroll position of one pane.
struct PanePlace {
    int block = 0;
    int column = 0;
    int scroll = 0;
};

// The whole page as the history sees it: both sides' lines and places.
struct TextState {
    QStringList left;
    QStringList right;
    PanePlace leftPlace;
    PanePlace rightPlace;
};

// One side of a history step: lines [first, first + count) of the state the step is applied to
// are replaced by `lines`. An unchanged side holds nothing.
struct LineRangeChange {
    bool changed = false;
    int first = 0;
    int count = 0;
    QStringList lines;
};

// One undo or redo entry: the changed line range of each edited side and the places to return to.
struct TextSnapshot {
    LineRangeChange left;
    LineRangeChange right;
    PanePlace leftPlace;
    PanePlace rightPlace;
};

// The change that turns `from` into `to`: the lines between their common first and last lines.
LineRangeChange lineRangeChange(const QStringList& from, const QStringList& to);
void applyLineRangeChange(QStringList& lines, const LineRangeChange& change);

// The page's undo history. It keeps the committed state in full (sharing its lines with the
// caller's) and each step as the changed line ranges only.
class TextHistory {
public:
    static constexpr int kMaxUndo = 50;

    void reset(const TextState& state);
    const TextState& committed() const { return m_committed; }
    // Cursor places of the committed state (kept from before an edit begins).
    void setCommittedPlaces(const PanePlace& left, const PanePlace& right);
    void setCommittedPlace(bool left, const PanePlace& place);
    // Records the committed state as an undo step when the texts differ, dropping the oldest
    // beyond 50 and clearing redo; the state becomes the committed one. Returns whether a step was added.
    bool commit(const TextState& now);
    bool canUndo() const { return !m_undo.isEmpty(); }
    bool canRedo() const { return !m_redo.isEmpty(); }
    int undoCount() const { return m_undo.size(); }
    int redoCount() const { return m_redo.size(); }
    // Steps back or forward: the step to apply to the committed state (already applied to it).
    // `current` carries the places of the committed state to return to on the opposite step.
    bool undo(const PanePlace& leftNow, const PanePlace& rightNow, TextSnapshot* step);
    bool redo(const PanePlace& leftNow, const PanePlace& rightNow, TextSnapshot* step);

private:
    bool swap(QVector<TextSnapshot>& from, QVector<TextSnapshot>& to, const PanePlace& leftNow,
              const PanePlace& rightNow, TextSnapshot* step);

    TextState m_committed;
    QVector<TextSnapshot> m_undo;
    QVector<TextSnapshot> m_redo;
};

} // namespace vexalo
