// The main window: a tab for a 10k-line pair with 1 % of its lines changed, from openPaths to
// the diff painted.
#include "bench/ui/uibenchharness.h"
#include "ui/shell/mainwindow.h"
#include "ui/text/syncedplaintextedit.h"
#include "ui/text/textcomparewidget.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QTabWidget>

#include <memory>

namespace {

using namespace vexalo;

void BM_MainWindowTextTab(benchmark::State& state)
{
    const int lines = int(state.range(0));
    // For 10000 lines this asks for 100 changed ones; the fixed seed repeats the same pair in each
    // run.
    const uibench::TextPair pair = uibench::seededTextPair(lines, lines / 100, 23);
    const QString left = uibench::folder().filePath(QStringLiteral("window-left.cpp"));
    const QString right = uibench::folder().filePath(QStringLiteral("window-right.cpp"));
    uibench::writeFile(left, pair.left.join(QLatin1Char('\n')).toUtf8());
    uibench::writeFile(right, pair.right.join(QLatin1Char('\n')).toUtf8());
    // Stored before the window is built, so that pages created later can find this font family.
    QSettings(QStringLiteral("Vexalo"), QStringLiteral("Vexalo"))
        .setValue(QStringLiteral("text/fontFamily"), uibench::paneFont().family());

    MainWindow window;
    uibench::showAndPaint(&window);
    auto* tabs = window.findChild<QTabWidget*>();
    QElapsedTimer clock;
    qint64 openNs = 0;
    qint64 loadNs = 0;
    for (auto _ : state) {
        clock.start();
        window.openPaths(left, right, true);
        openNs += clock.nsecsElapsed();
        auto* page = qobject_cast<TextCompareWidget*>(tabs->currentWidget());
        bool ready = false;
        // Connected only after openPaths returns, so the signal has to come from the event loop
        // for the wait to end. With page as context, the connection goes when the page is deleted,
        // before ready leaves its scope.
        QObject::connect(page, &TextCompareWidget::modificationChanged, page, [&ready] { ready = true; });
        while (!ready)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // The clock is not restarted, so this includes openPaths: 20 ms to open and 130 ms more to
        // load add 150 ms here.
        loadNs += clock.nsecsElapsed();
        uibench::repaintNow(&window);
        state.PauseTiming();
        // removeTab only detaches the page, so it is deleted by hand; events still pending are
        // then handled while the clock is paused.
        tabs->removeTab(tabs->indexOf(page));
        delete page;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    // openPaths itself (the page built and added), and until its files are read and compared.
    state.counters["open_ms"] = double(openNs) / 1e6 / double(state.iterations());
    state.counters["loaded_ms"] = double(loadNs) / 1e6 / double(state.iterations());
}
BENCHMARK(BM_MainWindowTextTab)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace
