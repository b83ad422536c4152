#pragma once

// What the view benchmarks share: the offscreen application with fixed fonts, seeded inputs and
// the measurements (first paint, one synchronous repaint, peak memory).

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFont>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace vexalo {
class TextCompareWidget;
}

class QWidget;

namespace uibench {

// Two sides of a text comparison: `lines` seeded lines and a copy with `edits` lines changed.
struct TextPair {
    QStringList left;
    QStringList right;
};
TextPair seededTextPair(int lines, int edits, quint32 seed);

// Seeded bytes for a hex view: mostly text with runs of binary.
QByteArray seededBytes(int size, quint32 seed);

// Base, mine and theirs of a three-way merge, each side with its own edits and some overlapping.
struct MergeInputs {
    QStringList base;
    QStringList mine;
    QStringList theirs;
};
MergeInputs seededMerge(int lines, int editsPerSide, quint32 seed);

// The fixed fonts: proportional for the interface, monospace for the panes.
QFont interfaceFont();
QFont paneFont();

// Shows widget at a fixed size and returns once its first paint is done.
void showAndPaint(QWidget* widget);
// One synchronous repaint of widget.
void repaintNow(QWidget* widget);

// A text page over the pair in the given mode, shown at 1400 × 900 and painted once its deferred
// loading is done.
std::unique_ptr<vexalo::TextCompareWidget> openTextPage(const QString& left, const QString& right, int mode = 0);

// One temporary folder for a benchmark program's generated inputs, removed at exit.
QTemporaryDir& folder();
// Writes bytes to path (inputs of a benchmark; failures show in the case itself).
void writeFile(const QString& path, const QByteArray& bytes);

// The peak resident memory of this process (VmHWM) in KiB; 0 where /proc is missing. Meaningful
// per case when each case runs in its own process (run_ui_bench.sh).
qint64 peakMemoryKiB();
// Puts the peak memory into the state's counters.
void reportPeakMemory(benchmark::State& state);

} // namespace uibench
