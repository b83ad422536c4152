// The text comparison page over 100k-line files: opening to the first paint, a keystroke through
// the re-diff to the repaint, a page-down repaint, and the peak memory of opening and scrolling.
#include "bench/ui/uibenchharness.h"
#include "ui/text/syncedplaintextedit.h"
#include "ui/text/textcomparewidget.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>

#include <memory>

namespace {

using namespace vexalo;

struct PairFiles {
    QTemporaryDir dir;
    QString left;
    QString right;

    PairFiles(int lines, int edits)
    {
        const uibench::TextPair pair = uibench::seededTextPair(lines, edits, 19);
        left = dir.filePath(QStringLiteral("left.cpp"));
        right = dir.filePath(QStringLiteral("right.cpp"));
        for (const auto& [path, text] : {std::pair{left, pair.left}, std::pair{right, pair.right}}) {
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write(text.join(QLatin1Char('\n')).toUtf8());
        }
        QSettings settings(QStringLiteral("Vexalo"), QStringLiteral("Vexalo"));
        settings.setValue(QStringLiteral("text/fontFamily"), uibench::paneFont().family());
    }
};

// A page over the pair, shown and painted once its deferred loading is done.
std::unique_ptr<TextCompareWidget> openPage(const PairFiles& files)
{
    auto page = std::make_unique<TextCompareWidget>(files.left, files.right, nullptr, 0);
    bool ready = false;
    const QMetaObject::Connection connection = QObject::connect(
        page.get(), &TextCompareWidget::modificationChanged, page.get(), [&ready] { ready = true; });
    page->resize(1400, 900);
    uibench::showAndPaint(page.get());
    while (!ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QObject::disconnect(connection);
    uibench::repaintNow(page.get());
    return page;
}

void BM_TextPageOpen(benchmark::State& state)
{
    const PairFiles files(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        auto page = openPage(files);
        state.PauseTiming();
        page.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    uibench::reportPeakMemory(state);
}
BENCHMARK(BM_TextPageOpen)->Args({100000, 1000})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_TextPageKeystroke(benchmark::State& state)
{
    const PairFiles files(int(state.range(0)), int(state.range(1)));
    auto page = openPage(files);
    SyncedPlainTextEdit* pane = page->leftPane();
    QScrollBar* bar = pane->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    const int line = pane->lineAtViewportTop() + 5;
    uibench::repaintNow(page.get());
    int column = 0;
    qint64 editNs = 0;
    qint64 diffNs = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        timer.start();
        QTextCursor cursor(pane->document()->findBlockByNumber(line));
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
BENCHMARK(BM_TextPageKeystroke)->Args({100000, 5000})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TextPageScroll(benchmark::State& state)
{
    const PairFiles files(int(state.range(0)), int(state.range(1)));
    auto page = openPage(files);
    QScrollBar* left = page->leftPane()->verticalScrollBar();
    QScrollBar* right = page->rightPane()->verticalScrollBar();
    int direction = 1;
    for (auto _ : state) {
        if (left->value() + direction * left->pageStep() > left->maximum() || left->value() + direction * left->pageStep() < 0)
            direction = -direction;
        left->setValue(left->value() + direction * left->pageStep());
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
        for (int value = 0; value <= left->maximum(); value += left->pageStep() * 50) {
            left->setValue(value);
            right->setValue(value);
            uibench::repaintNow(page.get());
        }
        left->setValue(left->maximum());
        right->setValue(right->maximum());
        uibench::repaintNow(page.get());
    }
    uibench::reportPeakMemory(state);
}
BENCHMARK(BM_TextPageMemory)->Args({100000, 1000})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
