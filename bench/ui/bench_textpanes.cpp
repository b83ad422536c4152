// Scroll repaint of two text panes, both gutters and the mini map, as the text page lays them
// out: one page down, then a synchronous repaint of everything.
#include "bench/ui/uibenchharness.h"
#include "ui/text/diffgutter.h"
#include "ui/text/diffminimap.h"
#include "ui/text/syncedplaintextedit.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QScrollBar>

#include <memory>

namespace {

using namespace vexalo;

// The order of the members matters: they are initialised as declared, and the map and the gutters
// take the pane pointers, so left and right must come first. Nothing is deleted here because the
// layout makes each widget a child of window, which deletes them.
struct Panes {
    QWidget window;
    SyncedPlainTextEdit* left = new SyncedPlainTextEdit;
    SyncedPlainTextEdit* right = new SyncedPlainTextEdit;
    DiffMiniMap* map = new DiffMiniMap(left);
    DiffGutter* gutterLeft = new DiffGutter(left, right, 0);
    DiffGutter* gutterRight = new DiffGutter(left, right, 1);

    Panes(int lines, int colored, bool marks = true, bool finds = true)
    {
        auto* layout = new QHBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        for (QWidget* w : std::initializer_list<QWidget*>{map, gutterLeft, left, gutterRight, right})
            layout->addWidget(w);
        QString text;
        text.reserve(lines * 40);
        // Each line starts and ends with spaces and holds a tab, so the whitespace marks have
        // something to draw on every line.
        for (int i = 0; i < lines; ++i)
            text += QStringLiteral("  line %1\tof the benchmark text  \n").arg(i);
        QMap<int, QColor> colors;
        QVector<DiffHunk> hunks;
        // Spreads the coloured lines evenly: 100,000 lines with 5000 coloured give every 20th
        // line. The inner max avoids a division by zero, the outer one a step of 0 that would
        // never end the loop.
        const int step = std::max(lines / std::max(colored, 1), 1);
        int previous = 0;
        // The size check is needed when the division rounds down: 262,144 / 50,000 gives a step of
        // 5, which would colour 52,429 lines instead of 50,000.
        for (int i = 0; i < lines && colors.size() < colored; i += step) {
            colors.insert(i, QColor(255, 220, 220));
            // Fills the gap since the last change with an equal run. Ends are exclusive: with a
            // step of 20 the hunks are 0 to 1 changed, 1 to 20 equal, 20 to 21 changed. With a
            // step of 1 there is no gap and no equal run.
            if (i > previous) {
                DiffHunk equal;
                equal.leftStart = equal.rightStart = previous;
                equal.leftEnd = equal.rightEnd = i;
                hunks << equal;
            }
            DiffHunk change;
            change.leftStart = change.rightStart = i;
            change.leftEnd = change.rightEnd = i + 1;
            change.isChange = true;
            hunks << change;
            previous = i + 1;
        }
        QVector<QPair<int, int>> matches;
        // Ascending ranges of four characters that never overlap, 20,000 at most. For 100,000
        // lines the stride is 5 * 38 = 190 characters, about one match in five lines.
        for (int i = 0, pos = 2; i < 20000 && i < lines; ++i, pos += std::max(lines / 20000, 1) * 38)
            matches.append({pos, pos + 4});
        for (SyncedPlainTextEdit* pane : {left, right}) {
            pane->setLineWrapMode(QTextEdit::NoWrap);
            pane->setPlainText(text);
            pane->setLineColors(colors);
            if (finds)
                pane->setFindMatches(matches, 0);
            pane->setWhitespaceMarks(marks, marks, marks, marks);
        }
        gutterLeft->setHunks(hunks);
        gutterRight->setHunks(hunks);
        window.resize(1400, 900);
        for (SyncedPlainTextEdit* pane : {left, right})
            pane->setEditorFont(uibench::paneFont().family(), 15);
        uibench::showAndPaint(&window);
    }
};

void BM_ScrollRepaint(benchmark::State& state)
{
    const int lines = int(state.range(0));
    const int colored = int(std::min<int64_t>(state.range(1), lines));
    // The third argument is a pair of flags: 1 turns the whitespace marks on, 2 the find matches,
    // 3 both. The coloured count is capped at the line count, so the case of 1000 lines and 5000
    // coloured reports 1000.
    Panes panes(lines, colored, state.range(2) & 1, state.range(2) & 2);
    QScrollBar* bar = panes.left->verticalScrollBar();
    // The first visit of the far end lays the whole document out once; that is the load's cost,
    // not a scroll's.
    for (int value : {bar->maximum(), 0, bar->maximum() / 2}) {
        bar->setValue(value);
        panes.right->verticalScrollBar()->setValue(value);
        uibench::repaintNow(&panes.window);
    }
    // The warm-up ended in the middle, so there is room to scroll either way before the first
    // turn.
    int direction = 1;
    for (auto _ : state) {
        const int next = bar->value() + direction * bar->pageStep();
        if (next > bar->maximum() || next < 0)
            direction = -direction;
        bar->setValue(bar->value() + direction * bar->pageStep());
        panes.right->verticalScrollBar()->setValue(bar->value());
        uibench::repaintNow(&panes.window);
    }
    state.counters["lines"] = lines;
    state.counters["colored"] = colored;
}

// The four cases of 1000 lines differ only in the flags and so separate the cost of marks and
// matches; the others keep both on and vary the size and the colouring.
BENCHMARK(BM_ScrollRepaint)
    ->Args({1000, 5000, 3})
    ->Args({1000, 5000, 0})
    ->Args({1000, 5000, 1})
    ->Args({1000, 5000, 2})
    ->Args({100000, 5000, 3})
    ->Args({100000, 50000, 3})
    ->Args({262144, 5000, 3})
    ->Args({262144, 50000, 3})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
