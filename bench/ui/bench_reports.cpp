// The HTML reports: a folder report over 100,000 entries (10 % differing, the first 200 differing
// files on disk with 2,000 lines each) and a text report over a 100k-line pair (1 % changed, 1,000
// find hits), each with its page size and the peak memory of its process (run_ui_bench.sh).

#include "bench/ui/uibenchharness.h"
#include "core/types/compareresult.h"
#include "ui/shell/report/folderreport.h"
#include "ui/shell/report/reportpages.h"
#include "ui/shell/report/reporttext.h"
#include "ui/shell/report/textreport.h"
#include "ui/text/syncedplaintextedit.h"
#include "ui/text/textcomparewidget.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QSettings>

#include <memory>

namespace {

using namespace vexalo;

constexpr int kFolders = 100;
constexpr int kFilesPerFolder = 1000;
constexpr qint64 kTime = 1700000000000;

// The size of a page as written (UTF-8).
double pageMiB(const QString& html)
{
    return double(html.toUtf8().size()) / (1024.0 * 1024.0);
}

// uibench::writeFile into a folder made first.
void writeInto(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    uibench::writeFile(path, bytes);
}

FileEntry entry(const QString& path, bool dir, qint64 size)
{
    FileEntry e;
    e.relativePath = path;
    e.fileName = path.section(QLatin1Char('/'), -1);
    e.isDir = dir;
    e.size = size;
    e.lastModified = kTime;
    return e;
}

// The tree of a compared pair of 100 folders of 1,000 files, every tenth file differing; the first
// 200 differing files are written below left and right with 2,000 lines each, 20 of them changed.
struct FolderInput {
    QString left;
    QString right;
    CompareResult root;
};

const FolderInput& folderInput()
{
    static const FolderInput input = [] {
        FolderInput in;
        in.left = uibench::folder().filePath(QStringLiteral("report/L"));
        in.right = uibench::folder().filePath(QStringLiteral("report/R"));
        const uibench::TextPair text = uibench::seededTextPair(2000, 20, 31);
        const QByteArray leftBytes = text.left.join(QLatin1Char('\n')).toUtf8() + '\n';
        const QByteArray rightBytes = text.right.join(QLatin1Char('\n')).toUtf8() + '\n';
        int written = 0;
        in.root.status = Same;
        for (int d = 0; d < kFolders; ++d) {
            const QString dir = QStringLiteral("folder %1").arg(d, 3, 10, QLatin1Char('0'));
            CompareResult folderNode;
            folderNode.left = entry(dir, true, 0);
            folderNode.right = folderNode.left;
            folderNode.status = Different;
            folderNode.children.reserve(kFilesPerFolder);
            for (int f = 0; f < kFilesPerFolder; ++f) {
                const QString path = dir + QStringLiteral("/file %1.txt").arg(f);
                const bool differs = f % 10 == 0;
                CompareResult file;
                file.left = entry(path, false, leftBytes.size());
                file.right = entry(path, false, differs ? rightBytes.size() : leftBytes.size());
                file.status = differs ? Different : Same;
                if (differs && written < 200) {
                    writeInto(in.left + QLatin1Char('/') + path, leftBytes);
                    writeInto(in.right + QLatin1Char('/') + path, rightBytes);
                    ++written;
                }
                folderNode.children.append(std::move(file));
            }
            in.root.children.append(std::move(folderNode));
        }
        return in;
    }();
    return input;
}

void BM_FolderReport100k(benchmark::State& state)
{
    const FolderInput& in = folderInput();
    QString html;
    for (auto _ : state) {
        html.clear();  // one page at a time
        html = buildFolderReport(in.left, in.right, in.root);
        benchmark::DoNotOptimize(html.constData());
    }
    uibench::reportPeakMemory(state);
    state.counters["page_MiB"] = pageMiB(html);
}
BENCHMARK(BM_FolderReport100k)->Unit(benchmark::kMillisecond)->Iterations(3);

// A 100k-line pair as the text page hands it over: its line diff, the pane colours of the changed
// lines, 1,000 find hits on the left (the first current) and a word marked on both sides.
TextReportInput textInput()
{
    const uibench::TextPair pair = uibench::seededTextPair(100000, 1000, 41);
    TextReportInput in;
    in.left.path = QStringLiteral("/work/left/big.cpp");
    in.right.path = QStringLiteral("/work/right/big.cpp");
    in.left.lines = pair.left;
    in.right.lines = pair.right;
    in.hunks = reportLineDiff(pair.left, pair.right);
    for (const DiffHunk& h : in.hunks) {
        if (!h.isChange)
            continue;
        for (int i = h.leftStart; i < h.leftEnd; ++i)
            in.left.lineColors.insert(i, QColor(255, 0, 0, 60));
        for (int i = h.rightStart; i < h.rightEnd; ++i)
            in.right.lineColors.insert(i, QColor(0, 200, 0, 60));
    }
    const QVector<int> starts = reportLineStarts(pair.left);
    for (int k = 0; k < 1000; ++k) {
        const int line = k * 100;
        const int width = std::min(3, int(pair.left.at(line).size()));
        in.left.findMatches.append({starts.at(line), starts.at(line) + width});
        in.left.wordMarks.append({starts.at(line + 1), starts.at(line + 1) + 1});
    }
    in.left.currentFindMatch = 0;
    in.left.cursorLine = 5000;
    in.right.cursorLine = 5000;
    in.showSpaces = true;
    return in;
}

void BM_TextReport100k(benchmark::State& state)
{
    const TextReportInput in = textInput();
    QString html;
    for (auto _ : state) {
        html.clear();  // one page at a time
        html = buildTextReport(in);
        benchmark::DoNotOptimize(html.constData());
    }
    uibench::reportPeakMemory(state);
    state.counters["page_MiB"] = pageMiB(html);
}
BENCHMARK(BM_TextReport100k)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same from an open text page, its find bar holding a word with 1,000 hits: gathering from
// the panes and building.
void BM_TextReport100kFromPage(benchmark::State& state)
{
    uibench::TextPair pair = uibench::seededTextPair(100000, 1000, 41);
    for (int k = 0; k < 1000; ++k)
        pair.left[k * 100] = QStringLiteral("needle ") + pair.left.at(k * 100);
    const QString left = uibench::folder().filePath(QStringLiteral("text/left.cpp"));
    const QString right = uibench::folder().filePath(QStringLiteral("text/right.cpp"));
    writeInto(left, pair.left.join(QLatin1Char('\n')).toUtf8());
    writeInto(right, pair.right.join(QLatin1Char('\n')).toUtf8());
    QSettings(QStringLiteral("Vexalo"), QStringLiteral("Vexalo"))
        .setValue(QStringLiteral("text/fontFamily"), uibench::paneFont().family());
    auto page = std::make_unique<TextCompareWidget>(left, right, nullptr, 0);
    bool ready = false;
    QObject::connect(page.get(), &TextCompareWidget::modificationChanged, page.get(), [&ready] { ready = true; });
    page->resize(1400, 900);
    uibench::showAndPaint(page.get());
    while (!ready || page->hunks().isEmpty())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    page->leftPane()->setFocus();
    page->showFindBar(false);
    page->findEdit()->setText(QStringLiteral("needle"));
    if (page->leftPane()->findMatches().size() != 1000)
        state.SkipWithError(qPrintable(QStringLiteral("the find bar found %1 hits, not 1,000").arg(page->leftPane()->findMatches().size())));
    QString html;
    for (auto _ : state) {
        html.clear();  // one page at a time
        html = buildTextReportHtml(*page);
        benchmark::DoNotOptimize(html.constData());
    }
    uibench::reportPeakMemory(state);
    state.counters["page_MiB"] = pageMiB(html);
}
BENCHMARK(BM_TextReport100kFromPage)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
