// The duplicate-check result widgets at the sizes a large run gives: filling and sorting the text
// table, filling the image list, and a drop of a large folder on a file list.

#include "bench/ui/uibenchharness.h"
#include "duplicates/widgets/duplicatefilelistpanel.h"
#include "duplicates/widgets/duplicateimageresultviewer.h"
#include "duplicates/widgets/duplicatetextresultviewer.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QRandomGenerator>
#include <QTableWidget>
#include <QTemporaryDir>

#include <memory>

using namespace vexalo::dupdetect;

namespace {

// Built once, on the first call, and then shared by the benchmarks. The fixed seed gives the same
// pairs in every process, so runs can be compared.
const QVector<DuplicateTextPair>& textPairs()
{
    static const QVector<DuplicateTextPair> pairs = [] {
        QRandomGenerator random(35);
        const QStringList words{QStringLiteral("床前明月光"), QStringLiteral("疑是地上霜"), QStringLiteral("举头望明月"),
                                QStringLiteral("低头思故乡"), QStringLiteral("第"), QStringLiteral("章")};
        QVector<DuplicateTextPair> out;
        out.reserve(100000);
        for (int i = 0; i < 100000; ++i) {
            DuplicateTextPair p;
            for (int k = 0; k < 4; ++k)
                p.textA += words.at(random.bounded(words.size())) + QString::number(random.bounded(1000));
            // The texts differ by one closing mark, so the rows hold near duplicates and not
            // identical strings.
            p.textB = p.textA + QStringLiteral("。");
            p.lineA = random.bounded(5000);
            p.lineB = random.bounded(5000);
            // 300 left and 200 right files: the pairing of files repeats every 600 rows, so many
            // rows share the same two names.
            p.fileA = QStringLiteral("/data/texts/a%1.txt").arg(i % 300);
            p.fileB = QStringLiteral("/data/texts/b%1.qzm").arg(i % 200);
            // bounded(0.2) excludes its upper end, which keeps the similarity from 0.8 to just
            // under 1.0.
            p.similarity = 0.8 + random.bounded(0.2);
            out << p;
        }
        return out;
    }();
    return pairs;
}

void BM_DupTextViewerSetResults_100k(benchmark::State& state)
{
    DuplicateTextResultViewer viewer;
    // Shown and painted before the loop, so the cost of the first display stays out of the timing.
    uibench::showAndPaint(&viewer);
    for (auto _ : state)
        viewer.setResults(textPairs());
    uibench::reportPeakMemory(state);
}

// One click on a header: the sort and the refill. Column 0 sorts in natural order.
void BM_DupTextViewerSortClick_100k(benchmark::State& state)
{
    DuplicateTextResultViewer viewer;
    uibench::showAndPaint(&viewer);
    QHeaderView* header = viewer.findChild<QTableWidget*>()->horizontalHeader();
    const int column = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        // Refilled with the clock stopped, so that the timed part is the click alone.
        viewer.setResults(textPairs());
        state.ResumeTiming();
        // Emitting the signal runs the connected handlers without synthesising mouse events.
        emit header->sectionClicked(column);
    }
    uibench::reportPeakMemory(state);
}

void BM_DupImageViewerFillList_100k(benchmark::State& state)
{
    QVector<DuplicateImagePair> pairs;
    pairs.reserve(100000);
    // Similarity falls by a millionth per row, from 1.0 to 0.900001, so the pairs arrive already
    // in descending order.
    for (int i = 0; i < 100000; ++i)
        pairs.append({QStringLiteral("/none/a%1.png").arg(i), QStringLiteral("/none/b%1.png").arg(i), 1.0 - i * 1e-6});
    DuplicateImageResultViewer viewer;
    uibench::showAndPaint(&viewer);
    for (auto _ : state)
        viewer.setResults(pairs);
    uibench::reportPeakMemory(state);
}

// 50,000 files in 100 folders, a third of them of a kind the lists take.
const QString& largeFolder()
{
    // Declared before root, whose initialiser writes into it. Being static, the folder stays until
    // the program ends and is then removed.
    static QTemporaryDir dir;
    static const QString root = [] {
        const char* kinds[] = {".png", ".txt", ".docx"};
        for (int d = 0; d < 100; ++d) {
            const QString folder = dir.filePath(QStringLiteral("d%1").arg(d));
            QDir().mkpath(folder);
            for (int f = 0; f < 500; ++f) {
                // Within a folder the kinds take turns by number: 167 .png, 167 .txt and 166 .docx
                // files.
                QFile file(folder + QStringLiteral("/File%1%2").arg(f).arg(QLatin1String(kinds[f % 3])));
                // Opening for writing is enough to create the file, which stays empty.
                file.open(QIODevice::WriteOnly);
            }
        }
        return dir.path();
    }();
    return root;
}

void BM_DupPanelDropFolder_50k(benchmark::State& state)
{
    // Fetched before the loop, so creating the files on disk is not timed.
    const QString folder = largeFolder();
    DuplicateFileListPanel panel(QStringLiteral("左侧文件列表"));
    uibench::showAndPaint(&panel);
    for (auto _ : state) {
        state.PauseTiming();
        // Emptied untimed, so that each drop starts from an empty list and not from the entries of
        // the one before.
        panel.setPaths({});
        state.ResumeTiming();
        panel.addPaths({folder});
    }
    // Counts what the last drop left in the panel, which shows how many of the 50,000 files were
    // taken.
    state.counters["entries"] = double(panel.paths().size());
    uibench::reportPeakMemory(state);
}

} // namespace

BENCHMARK(BM_DupTextViewerSetResults_100k)->Unit(benchmark::kMillisecond)->Iterations(3);
// Each Arg registers a separate run, and its value arrives as state.range(0), the column to click.
BENCHMARK(BM_DupTextViewerSortClick_100k)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DupImageViewerFillList_100k)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DupPanelDropFolder_50k)->Unit(benchmark::kMillisecond)->Iterations(3);
