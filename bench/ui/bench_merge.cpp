// The merge tab at 100k lines per input with 500 conflicts: open to first paint, a keystroke in
// the result to its repaint, taking theirs everywhere, a scroll repaint, and saving.

#include "bench/ui/uibenchharness.h"
#include "ui/merge/mergewidget.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QKeyEvent>

#include <memory>

using namespace vexalo;

namespace {

constexpr int lines = 100000;
constexpr int editsPerSide = 1000;  // about half of each side's edits meet the other's: ~500 conflicts

struct MergeFiles {
    QTemporaryDir dir;
    QString base, mine, theirs, output;
};

void write(const QString& path, const QStringList& text)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write((text.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8()) < 0)
        qFatal("cannot write %s", qPrintable(path));
}

const MergeFiles& files()
{
    static MergeFiles* const f = [] {
        auto* m = new MergeFiles;
        // Overlapping edits: theirs edits half of mine's lines again and as many of its own.
        uibench::MergeInputs in = uibench::seededMerge(lines, editsPerSide, 21);
        m->base = m->dir.filePath(QStringLiteral("base.txt"));
        m->mine = m->dir.filePath(QStringLiteral("mine.txt"));
        m->theirs = m->dir.filePath(QStringLiteral("theirs.txt"));
        m->output = m->dir.filePath(QStringLiteral("out.txt"));
        for (int i = 0; i < in.base.size(); ++i) {
            if (in.mine[i] != in.base[i] && i % 2 == 0)
                in.theirs[i] = QStringLiteral("theirs ") + in.base[i];
        }
        write(m->base, in.base);
        write(m->mine, in.mine);
        write(m->theirs, in.theirs);
        return m;
    }();
    return *f;
}

std::unique_ptr<MergeWidget> openMerge()
{
    const MergeFiles& f = files();
    return std::make_unique<MergeWidget>(f.base, f.mine, f.theirs, f.output);
}

QPlainTextEdit* resultEdit(MergeWidget* w)
{
    return w->findChild<QPlainTextEdit*>(QStringLiteral("MergeResultEdit"));
}

void reportConflicts(benchmark::State& state, MergeWidget* w)
{
    // The status reads "冲突 N 处，…".
    const QString status = w->findChild<QLabel*>(QStringLiteral("MergeStatus"))->text();
    state.counters["conflicts"] = status.section(QLatin1Char(' '), 1, 1).toDouble();
}

void BM_MergeOpenFirstPaint_100kLines(benchmark::State& state)
{
    files();
    for (auto _ : state) {
        auto w = openMerge();
        uibench::showAndPaint(w.get());
        state.PauseTiming();
        reportConflicts(state, w.get());
        w.reset();
        state.ResumeTiming();
    }
    uibench::reportPeakMemory(state);
}

// One character typed into a conflict of the result, then the repaint of the result editor.
void BM_MergeKeystrokeRepaint_100kLines(benchmark::State& state)
{
    auto w = openMerge();
    uibench::showAndPaint(w.get());
    w->goNextConflict();
    QPlainTextEdit* edit = resultEdit(w.get());
    edit->setFocus();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QCoreApplication::sendEvent(edit, &press);
        QCoreApplication::sendEvent(edit, &release);
        QCoreApplication::processEvents();  // the throttled highlight rebuild, when due
        uibench::repaintNow(edit->viewport());
    }
    uibench::reportPeakMemory(state);
}

void BM_MergeTakeAllTheirs_100kLines(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto w = openMerge();
        uibench::showAndPaint(w.get());
        reportConflicts(state, w.get());
        state.ResumeTiming();
        w->applyAllTheirs();
        uibench::repaintNow(w.get());
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
    uibench::reportPeakMemory(state);
}

// A page down in the result and in mine, each with its highlight rebuild and repaint.
void BM_MergeScrollRepaint_100kLines(benchmark::State& state)
{
    auto w = openMerge();
    uibench::showAndPaint(w.get());
    QPlainTextEdit* result = resultEdit(w.get());
    auto* mine = w->findChild<QPlainTextEdit*>(QStringLiteral("MergeMineEdit"));
    int step = 0;
    for (auto _ : state) {
        for (QPlainTextEdit* e : {result, mine}) {
            QScrollBar* bar = e->verticalScrollBar();
            bar->setValue((bar->maximum() / 97 * (step % 97)));
            uibench::repaintNow(e->viewport());
        }
        ++step;
    }
    uibench::reportPeakMemory(state);
}

void BM_MergeSave_100kLines(benchmark::State& state)
{
    auto w = openMerge();
    uibench::showAndPaint(w.get());
    w->applyAllTheirs();
    for (auto _ : state) {
        if (!w->saveResult())
            state.SkipWithError("save failed");
    }
    state.counters["MiB"] = double(QFile(files().output).size()) / (1 << 20);
    uibench::reportPeakMemory(state);
}

} // namespace

BENCHMARK(BM_MergeOpenFirstPaint_100kLines)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MergeKeystrokeRepaint_100kLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MergeTakeAllTheirs_100kLines)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MergeScrollRepaint_100kLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MergeSave_100kLines)->Unit(benchmark::kMillisecond);
