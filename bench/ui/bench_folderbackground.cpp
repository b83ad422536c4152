// The folder page on 100k file pairs in 2k folders (time and size): from the listing to the end of
// the background comparison against the engine's own full comparison of the same trees, the drain
// ticks' GUI time (longest and 95th percentile) without and with a row filter, a difference step
// and a search step on every row shown, and a keystroke in the search field.

#include "bench/ui/uibenchharness.h"
#include "core/datasource/localdatasource.h"
#include "core/foldercompare/foldercompareengine.h"
#include "ui/folder/foldercomparewidget.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>


#include <algorithm>
#include <memory>
#include <numeric>

using namespace vexalo;

namespace {

constexpr int kFolders = 2000;
constexpr int kFilesPerFolder = 50;

// L and R, equal but for every 97th file (a different size) and every 500th folder (left only).
const QTemporaryDir& trees()
{
    static QTemporaryDir dir;
    static bool made = false;
    if (!made) {
        made = true;
        const QDateTime time = QDateTime::fromMSecsSinceEpoch(1600000000000, Qt::UTC);
        int n = 0;
        for (int f = 0; f < kFolders; ++f) {
            const QString rel = QStringLiteral("g%1/d%2").arg(f / 40, 2, 10, QLatin1Char('0')).arg(f, 4, 10, QLatin1Char('0'));
            for (const char* side : {"L", "R"}) {
                if (f % 500 == 7 && side[0] == 'R')
                    continue;
                const QString folder = dir.filePath(QLatin1String(side) + QLatin1Char('/') + rel);
                QDir().mkpath(folder);
                for (int i = 0; i < kFilesPerFolder; ++i) {
                    QFile file(folder + QStringLiteral("/f%1.txt").arg(i));
                    file.open(QIODevice::WriteOnly);
                    const bool changed = side[0] == 'R' && (n + i) % 97 == 0;
                    file.write(changed ? "changed" : "same");
                    file.setFileTime(time, QFileDevice::FileModificationTime);
                }
            }
            n += kFilesPerFolder;
        }
    }
    return dir;
}

QTimer* drainTimer(FolderCompareWidget& w)
{
    return w.findChild<QTimer*>(QStringLiteral("backgroundTimer"));
}

// Measures the GUI time of each drain tick: from the timer event to the end of its slots.
class TickClock : public QObject {
public:
    QVector<double> ticks;
    QElapsedTimer clock;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Timer)
            clock.start();
        return false;
    }
    void tickDone() { ticks.append(clock.nsecsElapsed() / 1e6); }
};

void spinUntil(const std::function<bool()>& done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void BM_FolderBackground_100kPairs(benchmark::State& state)
{
    const int show = int(state.range(0));  // the "show" combo index: 0 all, 1 different
    const QString L = trees().filePath("L"), R = trees().filePath("R");
    double engineMs = 0, listingMs = 0, tickSum = 0, pageMs = 0, longest = 0, p95 = 0, navMs = 0, searchMs = 0, keyMs = 0;
    int tickCount = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        FolderCompareEngine engine;
        engine.left = std::make_shared<LocalDataSource>(L);
        engine.right = std::make_shared<LocalDataSource>(R);
        const CompareResult full = engine.compare();
        engineMs = clock.nsecsElapsed() / 1e6;
        benchmark::DoNotOptimize(full.children.size());

        FolderCompareWidget w(L, QString());
        w.findChildren<QComboBox*>().at(1)->setCurrentIndex(show);
        uibench::showAndPaint(&w);
        TickClock ticks;
        bool finished = false;
        QObject::connect(&w, &FolderCompareWidget::compareFinished, [&] { finished = true; });
        clock.restart();
        w.setRightPath(R);
        spinUntil([&] { return drainTimer(w) != nullptr; });
        listingMs = clock.nsecsElapsed() / 1e6;
        QTimer* timer = drainTimer(w);
        timer->installEventFilter(&ticks);
        QObject::connect(timer, &QTimer::timeout, [&] { ticks.tickDone(); });
        spinUntil([&] { return finished; });
        pageMs = clock.nsecsElapsed() / 1e6;
        tickSum = std::accumulate(ticks.ticks.begin(), ticks.ticks.end(), 0.0);
        std::sort(ticks.ticks.begin(), ticks.ticks.end());
        tickCount = ticks.ticks.size();
        longest = ticks.ticks.isEmpty() ? 0 : ticks.ticks.last();
        p95 = ticks.ticks.isEmpty() ? 0 : ticks.ticks.at(std::min(tickCount - 1, tickCount * 95 / 100));

        clock.restart();
        w.goNextDiff();
        navMs = clock.nsecsElapsed() / 1e6;
        auto* search = w.findChildren<QLineEdit*>().at(3);
        clock.restart();
        search->setText(QStringLiteral("f4"));
        keyMs = clock.nsecsElapsed() / 1e6;
        clock.restart();
        QMetaObject::invokeMethod(&w, "navigateSearch", Q_ARG(bool, true));
        searchMs = clock.nsecsElapsed() / 1e6;
    }
    state.counters["engine_ms"] = engineMs;
    state.counters["listing_ms"] = listingMs;
    state.counters["page_ms"] = pageMs;
    state.counters["ticks"] = tickCount;
    state.counters["tick_sum_ms"] = tickSum;
    state.counters["tick_max_ms"] = longest;
    state.counters["tick_p95_ms"] = p95;
    state.counters["diff_step_ms"] = navMs;
    state.counters["f3_ms"] = searchMs;
    state.counters["keystroke_ms"] = keyMs;
    uibench::reportPeakMemory(state);
}
BENCHMARK(BM_FolderBackground_100kPairs)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
