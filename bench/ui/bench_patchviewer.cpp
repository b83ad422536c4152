// The patch viewer: a 500-file patch parsed and listed (its first row shown in the raw form), and a
// row whose 100k-line working copy is rebuilt and shown side by side, each to the first paint.
#include "bench/ui/uibenchharness.h"
#include "ui/patch/diffviewwidget.h"
#include "ui/text/syncedplaintextedit.h"
#include "ui/text/textcomparewidget.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QListWidget>

#include <memory>

namespace {

using namespace vexalo;

// The patch is written on the first call only: the lambda initialises a static path, and later
// calls return that path without touching the disk. The generated text depends on nothing but the
// loop counters, so it is the same in every run.
QString manyFilesPatch()
{
    static const QString path = [] {
        QByteArray patch;
        for (int f = 0; f < 500; ++f) {
            const QByteArray name = "src/module" + QByteArray::number(f) + ".cpp";
            patch += "diff --git a/" + name + " b/" + name + "\nindex 1111111..2222222 100644\n--- a/" + name
                + "\n+++ b/" + name + "\n";
            for (int h = 0; h < 2; ++h) {
                const QByteArray at = QByteArray::number(10 + h * 40);
                patch += "@@ -" + at + ",7 +" + at + ",8 @@ void f" + QByteArray::number(h) + "()\n";
                patch += " int a = 1;\n int b = 2;\n-int c = 3;\n+int c = 4;\n+int d = 5;\n int e = 6;\n"
                         " int f = 7;\n int g = 8;\n";
            }
        }
        const QString p = uibench::folder().filePath(QStringLiteral("many.diff"));
        uibench::writeFile(p, patch);
        // No src/moduleN.cpp is ever put into this folder, so the patch's files cannot be found
        // there.
        QDir().mkpath(uibench::folder().filePath(QStringLiteral("empty-wc")));
        return p;
    }();
    return path;
}

// A 100k-line working copy (the new version) and a patch of its 1000 changed lines.
struct BigRow {
    QString patch;
    QString workingCopy;
};

const BigRow& bigRow()
{
    static const BigRow row = [] {
        const uibench::TextPair pair = uibench::seededTextPair(100000, 1000, 23);
        QByteArray patch = "--- a/big.txt\n+++ b/big.txt\n";
        // Each changed line becomes a hunk of its own without context lines; i = 41 gives "@@ -42
        // +42 @@", where a left-out count means one line. One line replaces one line, so the
        // numbers on both sides stay equal all the way down. The loop indexes both sides by the
        // left size and therefore needs the right side to be at least as long.
        for (int i = 0; i < pair.left.size(); ++i) {
            if (pair.left[i] == pair.right[i])
                continue;
            patch += "@@ -" + QByteArray::number(i + 1) + " +" + QByteArray::number(i + 1) + " @@\n-"
                + pair.left[i].toUtf8() + "\n+" + pair.right[i].toUtf8() + "\n";
        }
        BigRow r;
        r.workingCopy = uibench::folder().filePath(QStringLiteral("big-wc"));
        QDir().mkpath(r.workingCopy);
        // The file name has to match the one behind a/ and b/ in the patch header. The content is
        // the right side, the text after the patch, so the old side exists only through the hunks'
        // minus lines.
        uibench::writeFile(r.workingCopy + QStringLiteral("/big.txt"),
                           (pair.right.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        r.patch = uibench::folder().filePath(QStringLiteral("big.diff"));
        uibench::writeFile(r.patch, patch);
        return r;
    }();
    return row;
}

void BM_PatchViewerList_500Files(benchmark::State& state)
{
    // This call has to come before the viewer is built, as it also creates the empty-wc folder
    // named on the next line.
    const QString patch = manyFilesPatch();
    const QString workingCopy = uibench::folder().filePath(QStringLiteral("empty-wc"));
    for (auto _ : state) {
        auto viewer = std::make_unique<DiffViewWidget>(patch, workingCopy, nullptr);
        uibench::showAndPaint(viewer.get());
        // Tearing down 500 rows, and handling the events that this leaves queued, stays out of the
        // measured time and does not spill into the next iteration.
        state.PauseTiming();
        state.counters["files"] = viewer->fileList()->count();
        viewer.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    uibench::reportPeakMemory(state);
}
// Wall-clock time is used because CPU time would leave out any stretch the main thread spends
// waiting.
BENCHMARK(BM_PatchViewerList_500Files)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_PatchViewerRow_100kLines(benchmark::State& state)
{
    const BigRow& row = bigRow();
    for (auto _ : state) {
        auto viewer = std::make_unique<DiffViewWidget>(row.patch, row.workingCopy, nullptr);
        TextCompareWidget* page = viewer->compare();
        // SkipWithError only marks the run as failed and does not leave the loop, hence the break
        // before page is used.
        if (!page) {
            state.SkipWithError("no side-by-side form");
            break;
        }
        bool ready = false;
        // The connection is made before the first paint so that a signal sent during showAndPaint
        // is not missed. With page as the context object the connection ends with the page, while
        // the captured flag is still in scope.
        QObject::connect(page, &TextCompareWidget::modificationChanged, page, [&ready] { ready = true; });
        uibench::showAndPaint(viewer.get());
        // Only the signal ends this loop; each turn handles pending events for at most 5 ms and
        // then looks at the flag again.
        while (!ready)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // The first paint may have happened before the comparison was there, so the window is
        // painted again with it.
        uibench::repaintNow(viewer.get());
        state.PauseTiming();
        state.counters["hunks"] = page->hunks().size();
        viewer.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    uibench::reportPeakMemory(state);
}
BENCHMARK(BM_PatchViewerRow_100kLines)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
