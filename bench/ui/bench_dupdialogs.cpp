// The two duplicate-check dialogs taking a large result: the time from the end of the pool task to
// the end of the GUI thread's handling of it (queued delivery, list rows, status and links).

#include "bench/ui/uibenchharness.h"
#include "duplicates/widgets/duplicatedetectmultidialog.h"
#include "duplicates/widgets/similarimagesdialog.h"

#include <QCoreApplication>
#include <QFutureWatcherBase>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

#include <atomic>
#include <chrono>
#include <memory>

using namespace vexalo::dupdetect;

namespace {

using Clock = std::chrono::steady_clock;

// When the task of the current iteration ended, in Clock ticks.
struct TaskEnd {
    std::atomic<Clock::rep> at{0};
    void mark() { at = Clock::now().time_since_epoch().count(); }
    Clock::time_point time() const { return Clock::time_point(Clock::duration(at.load())); }
};

// Clicks run in dialog and returns the seconds from the task's end to the end of the dialog's
// handling, which runs before the watcher's later connections.
double timedRun(QWidget* dialog, QPushButton* run, const TaskEnd& end)
{
    auto* watcher = dialog->findChild<QFutureWatcherBase*>();
    bool handled = false;
    Clock::time_point done;
    const QMetaObject::Connection c = QObject::connect(watcher, &QFutureWatcherBase::finished, [&] {
        done = Clock::now();
        handled = true;
    });
    run->click();
    while (!handled)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QObject::disconnect(c);
    return std::chrono::duration<double>(done - end.time()).count();
}

void BM_DupSimilarImagesScanFinished_100k(benchmark::State& state)
{
    auto result = std::make_shared<QVector<DuplicateImagePair>>();
    result->reserve(100000);
    for (int i = 0; i < 100000; ++i)
        result->append({QStringLiteral("/none/a%1.png").arg(i), QStringLiteral("/none/b%1.png").arg(i), 1.0 - i * 1e-6});
    auto end = std::make_shared<TaskEnd>();
    SimilarImagesDialog dialog;
    dialog.setEngineForTest([result, end](const QString&, int* count, int, int, int, int,
                                          QVector<DuplicateImagePair>* out, const StopToken&) {
        *count = 200000;
        *out = *result;
        end->mark();
        return true;
    });
    uibench::showAndPaint(&dialog);
    dialog.findChild<QLineEdit*>(QStringLiteral("SimilarFolderEdit"))->setText(uibench::folder().path());
    auto* run = dialog.findChild<QPushButton*>(QStringLiteral("SimilarRunButton"));
    for (auto _ : state)
        state.SetIterationTime(timedRun(&dialog, run, *end));
    uibench::reportPeakMemory(state);
}

void BM_DupMultiDetectFinished_100k(benchmark::State& state)
{
    auto result = std::make_shared<DuplicateResult>();
    result->textChecked = true;
    result->imageChecked = true;
    result->textResults.reserve(100000);
    for (int i = 0; i < 100000; ++i) {
        DuplicateTextPair p;
        p.textA = QStringLiteral("床前明月光，疑是地上霜 %1").arg(i);
        p.textB = p.textA;
        p.fileA = QStringLiteral("/data/a%1.txt").arg(i % 300);
        p.fileB = QStringLiteral("/data/b%1.txt").arg(i % 200);
        p.similarity = 0.9;
        result->textResults << p;
    }
    // The dialog reads and writes its settings: keep them out of the user's.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, uibench::folder().path());
    auto end = std::make_shared<TaskEnd>();
    DuplicateDetectMultiDialog dialog;
    dialog.setEngineForTest(
        [result, end](const DuplicateDetectFilesConfig&, int, int, int, int, int, const StopToken&) {
            DuplicateResult copy = *result;
            end->mark();
            return copy;
        });
    uibench::showAndPaint(&dialog);
    auto* run = dialog.findChild<QPushButton*>(QStringLiteral("DupRunButton"));
    for (auto _ : state)
        state.SetIterationTime(timedRun(&dialog, run, *end));
    uibench::reportPeakMemory(state);
}

} // namespace

BENCHMARK(BM_DupSimilarImagesScanFinished_100k)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DupMultiDetectFinished_100k)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
