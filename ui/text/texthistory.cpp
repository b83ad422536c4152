/*
 * Keeps the undo and redo steps of a two-sided text as line-range differences against one
 * committed state. commit compares the new texts with the committed ones and stores the change
 * that leads back. undo and redo both run through swap, which takes the newest step off one stack,
 * puts its inverse on the other and applies the step to the committed state. A step's line numbers
 * fit only the state it was recorded against, so steps have to be taken in stack order.
 */
#include "ui/text/texthistory.h"

namespace vexalo {

LineRangeChange lineRangeChange(const QStringList& from, const QStringList& to)
{
    LineRangeChange change;
    // Lists that share their data are equal, so this skips the line-by-line comparison.
    if (from.isSharedWith(to))
        return change;
    const int n = from.size();
    const int m = to.size();
    int prefix = 0;
    while (prefix < n && prefix < m && from.at(prefix) == to.at(prefix))
        ++prefix;
    if (prefix == n && prefix == m)
        return change;
    int suffix = 0;
    // The limits n - prefix and m - prefix keep the suffix from overlapping the prefix. From [a,
    // a] to [a], prefix is 1 and suffix stays 0, which gives first 1, count 1 and no new lines.
    while (suffix < n - prefix && suffix < m - prefix && from.at(n - 1 - suffix) == to.at(m - 1 - suffix))
        ++suffix;
    change.changed = true;
    change.first = prefix;
    change.count = n - prefix - suffix;
    change.lines = to.mid(prefix, m - prefix - suffix);
    return change;
}

void applyLineRangeChange(QStringList& lines, const LineRangeChange& change)
{
    if (!change.changed)
        return;
    lines.erase(lines.begin() + change.first, lines.begin() + change.first + change.count);
    for (int i = 0; i < change.lines.size(); ++i)
        lines.insert(change.first + i, change.lines.at(i));
}

void TextHistory::reset(const TextState& state)
{
    m_committed = state;
    m_undo.clear();
    m_redo.clear();
}

void TextHistory::setCommittedPlaces(const PanePlace& left, const PanePlace& right)
{
    m_committed.leftPlace = left;
    m_committed.rightPlace = right;
}

void TextHistory::setCommittedPlace(bool left, const PanePlace& place)
{
    PanePlace& p = left ? m_committed.leftPlace : m_committed.rightPlace;
    // The scroll value stays as it was; only the cursor moves.
    p.block = place.block;
    p.column = place.column;
}

bool TextHistory::commit(const TextState& now)
{
    TextSnapshot back;
    // The arguments run from the new text to the old one, because the stored step has to lead
    // back.
    back.left = lineRangeChange(now.left, m_committed.left);
    back.right = lineRangeChange(now.right, m_committed.right);
    const bool changed = back.left.changed || back.right.changed;
    if (changed) {
        back.leftPlace = m_committed.leftPlace;
        back.rightPlace = m_committed.rightPlace;
        m_undo.append(back);
        while (m_undo.size() > kMaxUndo)
            m_undo.removeFirst();
        // Redo steps refer to line numbers of a state that this edit replaces.
        m_redo.clear();
    }
    // Happens without a text change too, so new places are still taken over.
    m_committed = now;
    return changed;
}

bool TextHistory::swap(QVector<TextSnapshot>& from, QVector<TextSnapshot>& to, const PanePlace& leftNow,
                       const PanePlace& rightNow, TextSnapshot* step)
{
    if (from.isEmpty())
        return false;
    const TextSnapshot s = from.takeLast();
    TextSnapshot inverse;
    inverse.leftPlace = leftNow;
    inverse.rightPlace = rightNow;
    // Builds the opposite step from the lines before the change. If c replaces 1 line at 3 by 2
    // lines, the result replaces 2 lines at 3 by the 1 old line.
    const auto invert = [](const QStringList& lines, const LineRangeChange& c) {
        LineRangeChange out;
        if (!c.changed)
            return out;
        out.changed = true;
        out.first = c.first;
        out.count = c.lines.size();
        out.lines = lines.mid(c.first, c.count);
        return out;
    };
    // Both inverses must be taken before the step is applied, since applying it removes the lines
    // they copy.
    inverse.left = invert(m_committed.left, s.left);
    inverse.right = invert(m_committed.right, s.right);
    to.append(inverse);
    applyLineRangeChange(m_committed.left, s.left);
    applyLineRangeChange(m_committed.right, s.right);
    m_committed.leftPlace = s.leftPlace;
    m_committed.rightPlace = s.rightPlace;
    if (step)
        *step = s;
    return true;
}

bool TextHistory::undo(const PanePlace& leftNow, const PanePlace& rightNow, TextSnapshot* step)
{
    return swap(m_undo, m_redo, leftNow, rightNow, step);
}

bool TextHistory::redo(const PanePlace& leftNow, const PanePlace& rightNow, TextSnapshot* step)
{
    return swap(m_redo, m_undo, leftNow, rightNow, step);
}

} // namespace vexalo
