// The folder sync page on a 100k-entry pair (1 % of the files changed, 0.5 % one-sided): the scan
// result shown, a click up to the mirror's question, and scan plus mirror against rsync.

#include "bench/ui/uibenchharness.h"
#include "core/datasource/localdatasource.h"
#include "core/foldercompare/foldercompareengine.h"
#include "ui/common/prompts.h"
#include "ui/sync/foldersyncwidget.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <functional>
#include <memory>

using namespace vexalo;

namespace {

constexpr int folderCount = 100;
constexpr int filesPerFolder = 1000;

using uibench::folder;
using uibench::writeFile;

// orig/L and orig/R, written once; files keep one time so that only the changed ones differ.
QString pairRoot()
{
    // The static initialiser runs once and later calls return the stored path. The fixed seed
    // repeats the same texts and rolls in each run.
    static const QString root = [] {
        const QString base = folder().filePath("orig");
        QRandomGenerator rnd(110);
        for (int d = 0; d < folderCount; ++d) {
            const QString sub = QStringLiteral("/d%1").arg(d);
            QDir().mkpath(base + "/L" + sub);
            QDir().mkpath(base + "/R" + sub);
            for (int f = 0; f < filesPerFolder; ++f) {
                const QString name = sub + QStringLiteral("/f%1.txt").arg(f);
                const QByteArray text = QByteArray::number(rnd.generate64()) + '\n';
                const int roll = rnd.bounded(1000);
                // One roll from 0 to 999 decides the file's case: 0 to 2 puts it in L alone, 3 and
                // 4 in R alone, 5 to 14 gives the two sides different text, and the rest are
                // equal.
                if (roll < 5) {
                    writeFile(base + (roll < 3 ? "/L" : "/R") + name, text);
                    continue;
                }
                writeFile(base + "/L" + name, text);
                // The suffix makes the right file 7 bytes longer, so a changed pair still differs
                // by size once the touch below has given both sides one time.
                writeFile(base + "/R" + name, roll < 15 ? text + "changed" : text);
            }
        }
        // sh takes base as $0, which keeps the path out of the script text. Without this step
        // equal files would carry the different times at which they were written.
        QProcess::execute("sh", {"-c", "find \"$0\" -exec touch -h -d '2020-01-01 00:00:00' {} +", base});
        return base;
    }();
    return root;
}

// Answers every box at once: the mirror's question with `mirrorAnswer`, the rest with their first button.
class BenchPrompts : public Prompts {
public:
    int mirrorAnswer = 1;
    std::function<void(const MessagePrompt&)> seen;
    int message(QWidget*, const MessagePrompt& prompt) override
    {
        // The hook runs before the answer is returned, so a clock read in it stops at the
        // question, ahead of any work the answer starts.
        if (seen)
            seen(prompt);
        // Boxes are told apart by their button count: two or more means the question, fewer a
        // plain notice that gets 0.
        return prompt.buttons.size() > 1 ? mirrorAnswer : 0;
    }
    bool getInteger(QWidget*, const QString&, const QString&, int, int, int, int*) override { return false; }
    bool getText(QWidget*, const QString&, const QString&, const QString&, QString*) override { return false; }
    QString openFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QStringList openFileNames(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString existingDirectory(QWidget*, const QString&, const QString&) override { return {}; }
};

bool scanned(FolderSyncWidget& w)
{
    // The expected text goes through the page's translation context, so the comparison also holds
    // when a translator is installed.
    return w.findChild<QLabel*>("statusLabel")->text() == QCoreApplication::translate("vexalo::FolderSyncWidget", "扫描完成");
}

void waitFor(const std::function<bool()>& done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
}

void freshCopy(const QString& to)
{
    // The old copy has to go first, because cp into an existing folder would nest the tree inside
    // it. The -a keeps modification times, so equal files stay equal.
    QProcess::execute("rm", {"-rf", to});
    QProcess::execute("cp", {"-a", pairRoot(), to});
    // The copy's own writes are flushed here, not by the run's final flush.
    QProcess::execute("sync", {});
}

} // namespace

static void BM_SyncScanResultShown_100k(benchmark::State& state)
{
    FolderCompareEngine engine;
    engine.left = std::make_shared<LocalDataSource>(pairRoot() + "/L");
    engine.right = std::make_shared<LocalDataSource>(pairRoot() + "/R");
    const CompareResult result = engine.compare();
    FolderSyncWidget w(pairRoot() + "/L", QString());
    uibench::showAndPaint(&w);
    for (auto _ : state) {
        state.PauseTiming();
        // onScanFinished is handed a result to consume, so each pass needs its own copy, made
        // while the clock is paused.
        CompareResult copy = result;
        state.ResumeTiming();
        w.onScanFinished(std::move(copy));
        uibench::repaintNow(&w);
    }
    uibench::reportPeakMemory(state);
}

static void BM_SyncClickToMirrorQuestion_100k(benchmark::State& state)
{
    BenchPrompts prompts;
    // Boxes go to prompts from here on; the previous handler is put back before prompts goes out
    // of scope.
    Prompts* old = Prompts::install(&prompts);
    FolderSyncWidget w(pairRoot() + "/L", pairRoot() + "/R");
    uibench::showAndPaint(&w);
    waitFor([&] { return scanned(w); });
    QPushButton* mirror = w.findChild<QPushButton*>("mirrorRightButton");
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        // The question must come up inside click(), as the time is read as soon as that returns.
        // Declining matters because the page works on the shared original pair.
        qint64 atQuestion = -1;
        prompts.seen = [&](const MessagePrompt&) { atQuestion = clock.nsecsElapsed(); };
        mirror->click();  // answered No
        state.SetIterationTime(double(atQuestion) / 1e9);
    }
    Prompts::install(old);
    uibench::reportPeakMemory(state);
}

// From the page's first scan to the mirror's report, on a fresh copy each time.
static void BM_SyncScanAndMirror_100k(benchmark::State& state)
{
    BenchPrompts prompts;
    prompts.mirrorAnswer = 0;
    Prompts* old = Prompts::install(&prompts);
    const QString work = folder().filePath("ours");
    for (auto _ : state) {
        state.PauseTiming();
        freshCopy(work);
        state.ResumeTiming();
        bool reported = false;
        prompts.seen = [&](const MessagePrompt& p) {
            // The question has several buttons and is passed over; the closing report has at most
            // one and ends the wait.
            if (p.buttons.size() <= 1)
                reported = true;
        };
        FolderSyncWidget w(work + "/L", work + "/R");
        waitFor([&] { return scanned(w); });
        w.findChild<QPushButton*>("mirrorRightButton")->click();
        waitFor([&] { return reported; });
        // The page must show a finished scan again before it is destroyed at the end of the pass.
        // This wait is left out of the timing, the destruction is not.
        state.PauseTiming();
        waitFor([&] { return scanned(w); });
        state.ResumeTiming();
    }
    Prompts::install(old);
    uibench::reportPeakMemory(state);
}

// The share of the page's own scan in the case above.
static void BM_SyncScanOnly_100k(benchmark::State& state)
{
    for (auto _ : state) {
        FolderSyncWidget w(pairRoot() + "/L", pairRoot() + "/R");
        waitFor([&] { return scanned(w); });
    }
    uibench::reportPeakMemory(state);
}

static void BM_RsyncMirror_100k(benchmark::State& state)
{
    const QString work = folder().filePath("rsync");
    for (auto _ : state) {
        state.PauseTiming();
        freshCopy(work);
        state.ResumeTiming();
        // The slash after L makes rsync copy its contents, not the folder itself, and --delete
        // removes what R alone has. Files equal in size and time are skipped.
        QProcess::execute("rsync", {"-r", "--delete", work + "/L/", work + "/R/"});
    }
}

BENCHMARK(BM_SyncScanResultShown_100k)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SyncClickToMirrorQuestion_100k)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_SyncScanAndMirror_100k)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_SyncScanOnly_100k)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_RsyncMirror_100k)->Unit(benchmark::kMillisecond)->Iterations(2);
