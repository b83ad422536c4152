// The hex page over two 4 MiB files with 1 % of their rows changed: opening to the first paint
// (two 262,144-line dumps), and a page-down repaint near the middle.
#include "bench/ui/uibenchharness.h"
#include "ui/text/syncedplaintextedit.h"
#include "ui/text/textcomparewidget.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSettings>

#include <memory>

namespace {

using namespace vexalo;

struct HexPair {
    QString left;
    QString right;

    // Both files go to the folder shared by the whole program, and the font family is stored
    // before the first page opens.
    HexPair()
    {
        constexpr int size = 4 << 20;
        const QByteArray bytes = uibench::seededBytes(size, 7);
        QByteArray changed = bytes;
        // One byte in one row of each hundred.
        QRandomGenerator rng(8);
        // 4 MiB make 262,144 rows of 16 bytes, and the loop touches rows 0, 100, 200 up to
        // 262,100, which is 2622 rows. The random column stays below 16, so a change never spills
        // into the next row.
        for (int row = 0; row < size / 16; row += 100)
            changed[row * 16 + int(rng.bounded(16))] = char(~changed.at(row * 16));
        left = uibench::folder().filePath(QStringLiteral("hex-left.bin"));
        right = uibench::folder().filePath(QStringLiteral("hex-right.bin"));
        uibench::writeFile(left, bytes);
        uibench::writeFile(right, changed);
        QSettings settings(QStringLiteral("Vexalo"), QStringLiteral("Vexalo"));
        settings.setValue(QStringLiteral("text/fontFamily"), uibench::paneFont().family());
    }
};

const HexPair& pair()
{
    // Built on the first call and then shared by both benchmarks, which therefore compare the same
    // files.
    static const HexPair files;
    return files;
}

std::unique_ptr<TextCompareWidget> openHexPage()
{
    return uibench::openTextPage(pair().left, pair().right, int(TextCompareMode::Hex));
}

void BM_HexPageOpen_4MiB(benchmark::State& state)
{
    // Creates the files before the loop; otherwise the first timed opening would include
    // generating and writing 8 MiB.
    pair();
    int blocks = 0;
    for (auto _ : state) {
        auto page = openHexPage();
        state.PauseTiming();
        // Counted before the reset, because the hunks are read from the page, and with the clock
        // stopped.
        blocks = int(std::count_if(page->hunks().cbegin(), page->hunks().cend(),
                                   [](const DiffHunk& h) { return h.isChange; }));
        page.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["blocks"] = blocks;
    uibench::reportPeakMemory(state);
}
BENCHMARK(BM_HexPageOpen_4MiB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_HexPagePageDown_4MiB(benchmark::State& state)
{
    auto page = openHexPage();
    QScrollBar* left = page->leftPane()->verticalScrollBar();
    QScrollBar* right = page->rightPane()->verticalScrollBar();
    left->setValue(left->maximum() / 2);
    uibench::repaintNow(page.get());
    for (auto _ : state) {
        // Jumps back to the middle instead of turning round, so each measured step is a page down.
        // Both the jump and the step happen before the repaint, which therefore draws only the
        // final position.
        if (left->value() + left->pageStep() > left->maximum())
            left->setValue(left->maximum() / 2);
        left->setValue(left->value() + left->pageStep());
        right->setValue(left->value());
        uibench::repaintNow(page.get());
    }
}
BENCHMARK(BM_HexPagePageDown_4MiB)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
