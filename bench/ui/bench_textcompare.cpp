// The text comparison page over 100k-line files: opening to the first paint, a keystroke through
// the re-diff to the repaint, a page-down repaint, and the peak memory of opening and scrolling.
#include "bench/ui/uibenchharness.h"
#include "ui/text/syncedplaintextedit.h"
#include "ui/text/textcomparewidget.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTextDocument>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>

#include <memory>

namespace {

using namespace vexalo;

// The directory goes away with this object, so each benchmark declares its PairFiles before the
// page: locals are destroyed in reverse order, and the files outlast the page that shows them.
struct PairFiles {
    QTemporaryDir dir;
    QString left;
    QString right;

    PairFiles(int lines, int edits)
    {
        // The seed is constant, so each run compares the same text; the edits of the right side
        // use the next seed, 20.
        const uibench::TextPair pair = uibench::seededTextPair(lines, edits, 19);
        left = dir.filePath(QStringLiteral("left.cpp"));
        right = dir.filePath(QStringLiteral("right.cpp"));
        for (const auto& [path, text] : {std::pair{left, pair.left}, std::pair{right, pair.right}}) {
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write(text.join(QLatin1Char('\n')).toUtf8());
        }
        // Written before any page is opened and flushed when settings leaves this scope, so the
        // font family is already stored when openPage runs.
        QSettings settings(QStringLiteral("Vexalo"), QStringLiteral("Vexalo"));
        settings.setValue(QStringLiteral("text/fontFamily"), uibench::paneFont().family());
    }
};

std::unique_ptr<TextCompareWidget> openPage(const PairFiles& files)
{
    return uibench::openTextPage(files.left, files.right);
}

void BM_TextPageOpen(benchmark::State& state)
{
    const PairFiles files(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        auto page = openPage(files);
        // Destroying the page and draining the events it leaves behind is not part of opening, so
        // the clock stands still for both. Only one page exists at a time, which also keeps the
        // reported peak to that of a single page.
        state.PauseTiming();
        page.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    uibench::reportPeakMemory(state);
}
BENCHMARK(BM_TextPageOpen)->Args({100000, 1000})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Types one letter per pass into a visible line of the left pane, then calls the diff handler
// directly, so no wait for the event loop enters the figure. One timer is restarted between the
// two halves to split the edit from the page's answer to it.
void BM_TextPageKeystroke(benchmark::State& state)
{
    const PairFiles files(int(state.range(0)), int(state.range(1)));
    auto page = openPage(files);
    SyncedPlainTextEdit* pane = page->leftPane();
    QScrollBar* bar = pane->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    // Five lines below the top of the viewport, so the repaint has to draw the edited line. The
    // number is taken once and stays right because the inserted letters never add a line.
    const int line = pane->lineAtViewportTop() + 5;
    uibench::repaintNow(page.get());
    int column = 0;
    qint64 editNs = 0;
    qint64 diffNs = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        timer.start();
        QTextCursor cursor(pane->document()->findBlockByNumber(line));
        // The offset runs 0 to 7 and starts again. It can't pass the end of the line: pass 3
        // inserts at offset 3 when three letters have already been added, so even a line that was
        // empty is long enough.
        cursor.setPosition(cursor.block().position() + (column++ % 8));
        cursor.insertText(QStringLiteral("x"));
        editNs += timer.nsecsElapsed();
        timer.start();
        page->onDiffTimeout();
        uibench::repaintNow(page.get());
        diffNs += timer.nsecsElapsed();
    }
    // The document's own edit (QTextEdit's layout walks its blocks), and the page's share: the
    // spliced re-diff, the colours and the repaint.
    state.counters["edit_ms"] = double(editNs) / 1e6 / double(state.iterations());
    state.counters["rediff_repaint_ms"] = double(diffNs) / 1e6 / double(state.iterations());
    state.counters["runs"] = double(page->hunks().size());
}
// With no fixed iteration count the library may call the function several times with growing
// counts; each call writes new files and opens a new page, so typed letters don't carry over.
BENCHMARK(BM_TextPageKeystroke)->Args({100000, 5000})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TextPageScroll(benchmark::State& state)
{
    const PairFiles files(int(state.range(0)), int(state.range(1)));
    auto page = openPage(files);
    QScrollBar* left = page->leftPane()->verticalScrollBar();
    QScrollBar* right = page->rightPane()->verticalScrollBar();
    int direction = 1;
    for (auto _ : state) {
        // Turns round at either end. With a maximum of 1000 and a page of 40, the step from 980
        // would reach 1020, so the direction flips and the next value is 940. Without this,
        // setValue would clamp and the loop would time repaints of a page that hasn't moved.
        if (left->value() + direction * left->pageStep() > left->maximum() || left->value() + direction * left->pageStep() < 0)
            direction = -direction;
        left->setValue(left->value() + direction * left->pageStep());
        // Takes the value read back from the left bar, after its clamping, so both panes are on
        // the same position before the repaint.
        right->setValue(left->value());
        uibench::repaintNow(page.get());
    }
}
BENCHMARK(BM_TextPageScroll)->Args({100000, 5000})->Unit(benchmark::kMillisecond)->UseRealTime();

// Opened, then scrolled page by page from the top to the end: the peak memory.
void BM_TextPageMemory(benchmark::State& state)
{
    const PairFiles files(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        auto page = openPage(files);
        QScrollBar* left = page->leftPane()->verticalScrollBar();
        QScrollBar* right = page->rightPane()->verticalScrollBar();
        // Each stop lies fifty pages after the last: with a page of 40 the stops are 0, 2000,
        // 4000. The maximum is read again on each pass, so a range that changes during layout is
        // followed.
        for (int value = 0; value <= left->maximum(); value += left->pageStep() * 50) {
            left->setValue(value);
            right->setValue(value);
            uibench::repaintNow(page.get());
        }
        // The stride seldom lands on the maximum exactly, so the end is visited separately. Each
        // bar goes to its own maximum, as the two sides may differ in length.
        left->setValue(left->maximum());
        right->setValue(right->maximum());
        uibench::repaintNow(page.get());
    }
    uibench::reportPeakMemory(state);
}
BENCHMARK(BM_TextPageMemory)->Args({100000, 1000})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Alignment on a 20k-line pair with about 1000 blocks: a run over aligned panes (every block
// measured, no format changed), and a one-line edit through the re-diff and its alignment.
void BM_TextPageAlign(benchmark::State& state)
{
    const PairFiles files(int(state.range(0)), int(state.range(1)));
    auto page = openPage(files);
    SyncedPlainTextEdit* pane = page->leftPane();
    QElapsedTimer timer;
    qint64 steadyNs = 0;
    qint64 editNs = 0;
    int blocks = 0;
    for (const DiffHunk& h : page->hunks())
        blocks += h.isChange ? 1 : 0;
    // The first runs lay both documents out to their ends (the page otherwise lays out lazily).
    timer.start();
    page->alignPanes();
    page->alignPanes();
    // This is the sum of both runs, not an average; the loop below then measures panes that are
    // already laid out.
    state.counters["first_runs_ms"] = double(timer.nsecsElapsed()) / 1e6;
    int round = 0;
    for (auto _ : state) {
        timer.start();
        page->alignPanes();
        steadyNs += timer.nsecsElapsed();
        // A line break inside a block changes its height: its padding changes.
        const DiffHunk* block = nullptr;
        int seen = 0;
        // Picks a different change each round: with 1000 blocks the rounds 0, 1 and 2 take numbers
        // 0, 37 and 74. The counter only advances on changes that have lines on the left, because
        // the edit needs a left line to go into. The max keeps the modulo from dividing by zero
        // when nothing differs.
        for (const DiffHunk& h : page->hunks())
            if (h.isChange && h.leftEnd > h.leftStart && seen++ == (round * 37) % std::max(blocks, 1))
                block = &h;
        ++round;
        // No block is found when the number lies past the last change with left lines, since the
        // count taken above also includes changes that exist only on the right. Such a round makes
        // no edit.
        if (!block)
            continue;
        QTextCursor cursor(pane->document()->findBlockByNumber(block->leftStart));
        // The round was already advanced, so the first edit is a line break, the second a letter,
        // and so on in turn: odd rounds change the height of the block, even ones only its text.
        cursor.insertText(round % 2 ? QStringLiteral("\n") : QStringLiteral("y"));
        // Started after the insertion, so the counter holds the re-diff and its alignment without
        // the document's own edit.
        timer.start();
        page->onDiffTimeout();
        editNs += timer.nsecsElapsed();
    }
    state.counters["align_steady_ms"] = double(steadyNs) / 1e6 / double(state.iterations());
    state.counters["edit_rediff_align_ms"] = double(editNs) / 1e6 / double(state.iterations());
    state.counters["blocks"] = double(blocks);
}
BENCHMARK(BM_TextPageAlign)->Args({20000, 1000})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// Undo and redo of a one-line edit at 100k lines.
void BM_TextPageUndo(benchmark::State& state)
{
    const PairFiles files(int(state.range(0)), int(state.range(1)));
    auto page = openPage(files);
    SyncedPlainTextEdit* pane = page->leftPane();
    QElapsedTimer timer;
    qint64 undoNs = 0;
    qint64 redoNs = 0;
    int line = 1000;
    for (auto _ : state) {
        QTextCursor cursor(pane->document()->findBlockByNumber(line));
        // Moves far from the previous edit each time: 1000, 8919, 16838. The modulo keeps the
        // number inside the 100,000 lines given below; a case with fewer lines would need a
        // smaller one.
        line = (line + 7919) % 99000;
        cursor.insertText(QStringLiteral("edit"));
        // Committed before the timer starts, so the undo that follows has exactly this edit to
        // take back, and neither typing nor committing counts towards undo_ms.
        page->commitSnapshot();
        timer.start();
        page->undo();
        undoNs += timer.nsecsElapsed();
        timer.start();
        // Redo puts the edit back, so every pass leaves its word in the text and the next one
        // starts from a slightly longer document.
        page->redo();
        redoNs += timer.nsecsElapsed();
    }
    state.counters["undo_ms"] = double(undoNs) / 1e6 / double(state.iterations());
    state.counters["redo_ms"] = double(redoNs) / 1e6 / double(state.iterations());
}
BENCHMARK(BM_TextPageUndo)->Args({100000, 1000})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// The peak memory of a 100k-line pair with 50 committed edits spread over both sides.
void BM_TextPageHistoryMemory(benchmark::State& state)
{
    const PairFiles files(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        auto page = openPage(files);
        for (int i = 0; i < 50; ++i) {
            SyncedPlainTextEdit* pane = i % 2 ? page->rightPane() : page->leftPane();
            // Even passes edit the left side, odd ones the right. The lines are 0, 1999, 3998 and
            // so on up to 97951, so no line is edited twice on a side.
            QTextCursor cursor(pane->document()->findBlockByNumber((i * 1999) % 99000));
            cursor.insertText(QStringLiteral("edit %1").arg(i));
            page->commitSnapshot();
        }
        state.counters["undo_steps"] = double(page->history().undoCount());
    }
    uibench::reportPeakMemory(state);
}
BENCHMARK(BM_TextPageHistoryMemory)->Args({100000, 1000})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Find of 20,000 matches and replace all of 20,000 marked lines, at 100k lines.
void BM_TextPageFindReplace(benchmark::State& state)
{
    const PairFiles files(int(state.range(0)), int(state.range(1)));
    auto page = openPage(files);
    SyncedPlainTextEdit* pane = page->leftPane();
    pane->setFocus();
    QElapsedTimer timer;
    qint64 findNs = 0;
    qint64 replaceNs = 0;
    int replaced = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTextCursor mark(pane->document());
        // One edit block joins the 20,000 insertions into a single document change and undo step.
        // The marked lines are 0, 5, 10 up to 99995, which just fits the 100,000 lines of the
        // case.
        mark.beginEditBlock();
        for (int i = 0; i < 20000; ++i) {
            mark.setPosition(pane->document()->findBlockByNumber(i * 5).position());
            mark.insertText(QStringLiteral("QZQ"));
        }
        mark.endEditBlock();
        // Brings the page up to date with the marks while the clock is stopped, so that this
        // re-diff isn't charged to the search.
        page->runDiff();
        page->showFindBar(true);
        // QLineEdit signals a change only when its text really differs. Without the clearing, the
        // second pass would set the text that is already there and measure no search.
        page->findEdit()->clear();
        state.ResumeTiming();
        timer.start();
        page->findEdit()->setText(QStringLiteral("QZQ"));
        findNs += timer.nsecsElapsed();
        // Read before replaceAll runs: it is the number of matches found, and the counter shows
        // that of the last pass.
        replaced = page->findResults().size();
        timer.start();
        page->replaceAll();
        replaceNs += timer.nsecsElapsed();
    }
    state.counters["find_ms"] = double(findNs) / 1e6 / double(state.iterations());
    state.counters["replace_all_ms"] = double(replaceNs) / 1e6 / double(state.iterations());
    state.counters["matches"] = double(replaced);
}
BENCHMARK(BM_TextPageFindReplace)->Args({100000, 1000})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
