// Qt's own editors with the seeded inputs: the cost the views start from (the text panes derive
// from QTextEdit, the merge editors are QPlainTextEdit), so that view cases can be read against it.

#include "bench/ui/uibenchharness.h"
#include "core/diff/linediffengine.h"
#include "core/diff/threewaymerge.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>

#include <memory>

using namespace vexalo;

namespace {

// Seeded once and shared by the text cases below, which call it ahead of their timed loops, so
// generating the lines is never measured.
const uibench::TextPair& textPair()
{
    static const uibench::TextPair pair = uibench::seededTextPair(100000, 2000, 11);
    return pair;
}

// Works for QTextEdit and QPlainTextEdit alike because both have these setters and a NoWrap
// enumerator of their own. Font and wrap mode are set before the text, so the filled document is
// not laid out again for them.
template <typename Editor>
std::unique_ptr<Editor> editorWith(const QString& text)
{
    auto editor = std::make_unique<Editor>();
    editor->setFont(uibench::paneFont());
    editor->setLineWrapMode(Editor::NoWrap);
    editor->setPlainText(text);
    return editor;
}

void BM_TextEditFirstPaint_100kLines(benchmark::State& state)
{
    const QString text = textPair().left.join(QLatin1Char('\n'));
    for (auto _ : state) {
        auto editor = editorWith<QTextEdit>(text);
        uibench::showAndPaint(editor.get());
        state.PauseTiming();
        // Freeing a document of 100,000 blocks takes time of its own, so it happens while the
        // clock is stopped.
        editor.reset();
        state.ResumeTiming();
    }
    uibench::reportPeakMemory(state);
}

void BM_TextEditRepaint_100kLines(benchmark::State& state)
{
    auto editor = editorWith<QTextEdit>(textPair().left.join(QLatin1Char('\n')));
    uibench::showAndPaint(editor.get());
    // The scroll range follows from the layout, so the jump to the middle comes after the first
    // paint. The loop then repaints that same spot.
    editor->verticalScrollBar()->setValue(editor->verticalScrollBar()->maximum() / 2);
    for (auto _ : state)
        uibench::repaintNow(editor->viewport());
    uibench::reportPeakMemory(state);
}

// One typed character in the middle of the right side, the line diff of both sides, the repaint.
void BM_TextEditKeystrokeDiffRepaint_100kLines(benchmark::State& state)
{
    // The left editor is never shown; it only supplies its text to the diff, and the right one
    // alone is painted.
    auto left = editorWith<QTextEdit>(textPair().left.join(QLatin1Char('\n')));
    auto right = editorWith<QTextEdit>(textPair().right.join(QLatin1Char('\n')));
    uibench::showAndPaint(right.get());
    QTextCursor cursor(right->document()->findBlockByNumber(50000));
    right->setTextCursor(cursor);
    const LineDiffEngine engine;
    for (auto _ : state) {
        // The characters pile up: after 20 iterations the line holds 20 more x than at the start.
        // Only the editor's document changes, not the shared pair.
        right->textCursor().insertText(QStringLiteral("x"));
        // Copying both documents out as strings and splitting them into lines is part of the
        // measured cost, along with the diff itself.
        const QVector<DiffHunk> hunks = engine.diff(left->toPlainText().split(QLatin1Char('\n')),
                                                    right->toPlainText().split(QLatin1Char('\n')));
        benchmark::DoNotOptimize(hunks.size());
        uibench::repaintNow(right->viewport());
    }
    uibench::reportPeakMemory(state);
}

// toHex(' ') yields three characters per byte with no separator after the last, so a step of 48
// covers 16 bytes, and taking 47 drops the space at the end of the row. 4 MiB give 262,144 rows;
// the last has exactly 47 characters left, and std::min keeps the read inside the buffer. The text
// is built before the timed loop.
void BM_PlainTextEditFirstPaint_Hex4MiB(benchmark::State& state)
{
    static const QByteArray bytes = uibench::seededBytes(4 << 20, 5);
    QString text;
    const QByteArray hex = bytes.toHex(' ');
    for (int at = 0; at < hex.size(); at += 48)
        text += QLatin1String(hex.constData() + at, std::min(47, hex.size() - at)) + QLatin1Char('\n');
    for (auto _ : state) {
        auto editor = editorWith<QPlainTextEdit>(text);
        uibench::showAndPaint(editor.get());
        state.PauseTiming();
        editor.reset();
        state.ResumeTiming();
    }
    uibench::reportPeakMemory(state);
}

// The merge of 20k lines and the first paint of mine, theirs and the result.
void BM_MergeEditorsFirstPaint_20kLines(benchmark::State& state)
{
    static const uibench::MergeInputs inputs = uibench::seededMerge(20000, 400, 23);
    for (auto _ : state) {
        MergeResult result;
        threeWayMerge(inputs.base, inputs.mine, inputs.theirs, &result);
        QWidget window;
        auto* layout = new QHBoxLayout(&window);
        const QStringList merged = result.mergedLines;
        // The window is the parent of the three editors and deletes them when it goes out of scope
        // at the end of the iteration.
        for (const QStringList* lines : {&inputs.mine, &inputs.theirs, &merged}) {
            auto* editor = new QPlainTextEdit(&window);
            editor->setFont(uibench::paneFont());
            editor->setPlainText(lines->join(QLatin1Char('\n')));
            layout->addWidget(editor);
        }
        uibench::showAndPaint(&window);
        state.PauseTiming();
        window.hide();
        state.ResumeTiming();
    }
    uibench::reportPeakMemory(state);
}

} // namespace

BENCHMARK(BM_TextEditFirstPaint_100kLines)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TextEditRepaint_100kLines)->Unit(benchmark::kMillisecond);
// The fixed count also bounds how far the edited line grows.
BENCHMARK(BM_TextEditKeystrokeDiffRepaint_100kLines)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_PlainTextEditFirstPaint_Hex4MiB)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MergeEditorsFirstPaint_20kLines)->Unit(benchmark::kMillisecond)->Iterations(3);
