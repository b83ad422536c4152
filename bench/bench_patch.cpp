// Patch export of a large folder pair and application of a many-hunk patch, each beside git doing
// the same work on the same data (git diff --no-index, git apply).

#include "core/patch/hunkapplier.h"
#include "core/patch/patchapplier.h"
#include "core/patch/patchexport.h"
#include "core/patch/patchparser.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>

namespace {

// Creates the parent folders first, because opening a file for writing does not create them. An
// existing file is replaced.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

// Returns an empty array when the file cannot be opened, the same as for an empty file.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs a program with an argument list; its standard output goes to outFile when given.
int runProgram(const QString& program, const QStringList& args, const QString& workDir,
               const QString& outFile = QString())
{
    QProcess p;
    p.setWorkingDirectory(workDir);
    // Sent directly to a file, the output does not pass through this process, so a large diff
    // costs no reading here.
    if (!outFile.isEmpty())
        p.setStandardOutputFile(outFile);
    p.start(program, args);
    // A program that does not start, or that crashes, gives -1; otherwise the result is its own
    // exit code, whose meaning is left to the caller.
    if (!p.waitForStarted())
        return -1;
    p.waitForFinished(-1);
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

QString git()
{
    static const QString path = QStandardPaths::findExecutable(QStringLiteral("git"));
    return path;
}

// Marks the benchmark as skipped when git is missing; the caller must still return on false, since
// SkipWithError does not leave the function.
bool haveGit(benchmark::State& state)
{
    if (git().isEmpty())
        state.SkipWithError("git is not installed");
    return !git().isEmpty();
}

QByteArray textLines(QRandomGenerator& rng, int count)
{
    QByteArray out;
    // The running number makes every line of one text different, and each line ends in a newline,
    // including the last.
    for (int i = 0; i < count; ++i)
        out += "    value_" + QByteArray::number(rng.bounded(1000000)) + " = compute(" + QByteArray::number(i) + ");\n";
    return out;
}

// Folders "a" and "b" of 10,000 text files each in 100 subfolders; 500 of them differ by a few lines.
const QString& treePair()
{
    static QTemporaryDir dir;
    static const bool made = [] {
        QRandomGenerator rng(42);
        for (int i = 0; i < 10000; ++i) {
            // File i goes to folder i % 100, which puts 100 files in each.
            const QString rel = QStringLiteral("/dir%1/file%2.cpp").arg(i % 100).arg(i);
            const QByteArray text = textLines(rng, 40);
            writeBytes(dir.path() + QStringLiteral("/a") + rel, text);
            QByteArray changed = text;
            // True for one file in twenty, 500 of the 10,000. As the folder number is i % 100,
            // they fill dir7, dir27, dir47, dir67 and dir87 completely, and the other folders are
            // equal on both sides.
            if (i % 20 == 7) {
                QList<QByteArray> lines = changed.split('\n');
                for (int e = 0; e < 3; ++e)
                    lines[rng.bounded(lines.size() - 1)] = "    changed_" + QByteArray::number(e) + "();";
                changed = lines.join('\n');
            }
            writeBytes(dir.path() + QStringLiteral("/b") + rel, changed);
        }
        return true;
    }();
    (void)made;
    static const QString path = dir.path();
    return path;
}

void BM_ExportFolderPatch_10kFiles_500Changed(benchmark::State& state)
{
    const QString base = treePair();
    // Written beside the folders a and b, not inside them, so that the patch does not become part
    // of the trees being compared.
    const QString out = base + QStringLiteral("/ours.diff");
    for (auto _ : state) {
        QString error;
        if (!vexalo::exportFolderPatch(base + QStringLiteral("/a"), base + QStringLiteral("/b"), {}, out, &error, nullptr))
            state.SkipWithError(error.toUtf8().constData());
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}

void BM_GitDiffNoIndex_10kFiles_500Changed(benchmark::State& state)
{
    if (!haveGit(state))
        return;
    const QString base = treePair();
    for (auto _ : state) {
        // With --no-index git exits with 1 when it finds differences, which these folders always
        // have; 0 would mean no difference and other values a failure. The names a and b are
        // relative to the working folder.
        if (runProgram(git(),
                       {QStringLiteral("diff"), QStringLiteral("--no-index"), QStringLiteral("--no-prefix"),
                        QStringLiteral("--no-renames"), QStringLiteral("a"), QStringLiteral("b")},
                       base, base + QStringLiteral("/git.diff"))
            != 1)
            state.SkipWithError("git diff failed");
    }
    // The rate counts all files looked at, not only the 500 that differ.
    state.SetItemsProcessed(state.iterations() * 10000);
}

// A 100,000-line file "f" and a patch of 1,000 hunks for it (one change every 100 lines).
struct BigFilePatch {
    QString dir;
    QByteArray original;
    QString patchFile;
};

const BigFilePatch& bigFilePatch()
{
    static QTemporaryDir dir;
    static const BigFilePatch data = [] {
        BigFilePatch d;
        d.dir = dir.path();
        QRandomGenerator rng(7);
        d.original = textLines(rng, 100000);
        QList<QByteArray> lines = d.original.split('\n');
        for (int h = 0; h < 1000; ++h)
            lines[h * 100 + 50] = "    patched_" + QByteArray::number(h) + "();";
        writeBytes(d.dir + QStringLiteral("/left/f"), d.original);
        writeBytes(d.dir + QStringLiteral("/right/f"), lines.join('\n'));
        d.patchFile = d.dir + QStringLiteral("/f.diff");
        // The patch comes from this program's own export, and both appliers, ours and git, are
        // given the same file.
        vexalo::exportFilePatch(d.dir + QStringLiteral("/left/f"), d.dir + QStringLiteral("/right/f"), d.patchFile, nullptr);
        QDir().mkpath(d.dir + QStringLiteral("/target"));
        return d;
    }();
    return data;
}

// Times apply() on a fresh copy of the original file per iteration; apply returns false on failure.
template <typename Apply>
void applyToFreshCopy(benchmark::State& state, const char* failure, Apply apply)
{
    const BigFilePatch& d = bigFilePatch();
    const QString target = d.dir + QStringLiteral("/target");
    for (auto _ : state) {
        // Applying the patch changes the file, so every iteration needs the original text back,
        // and writing it is kept out of the measured time.
        state.PauseTiming();
        writeBytes(target + QStringLiteral("/f"), d.original);
        state.ResumeTiming();
        if (!apply(d, target))
            state.SkipWithError(failure);
    }
}

void BM_ApplyPatch_1000Hunks_100kLines(benchmark::State& state)
{
    applyToFreshCopy(state, "the patch did not apply", [](const BigFilePatch& d, const QString& target) {
        vexalo::PatchApplyReport report;
        // Success alone is not enough: the report must also name exactly one updated file.
        return vexalo::applyPatch(d.patchFile, target, &report, nullptr) && report.updated == 1;
    });
}

void BM_GitApply_1000Hunks_100kLines(benchmark::State& state)
{
    if (!haveGit(state))
        return;
    applyToFreshCopy(state, "git apply failed", [](const BigFilePatch& d, const QString& target) {
        return runProgram(git(), {QStringLiteral("apply"), d.patchFile}, target) == 0;
    });
}

// Times the placement of hunks onto a fresh copy of the lines, in memory.
void timeApplyHunks(benchmark::State& state, const vexalo::TextLines& original, const QVector<vexalo::PatchHunk>& hunks)
{
    for (auto _ : state) {
        // The hunks are applied to this copy, so the original stays unchanged for the next
        // iteration. Making the copy is part of the measured time.
        vexalo::TextLines text = original;
        if (!vexalo::applyHunks(hunks, &text))
            state.SkipWithError("the hunks did not fit");
        benchmark::DoNotOptimize(text);
    }
}

// The hunk placement alone, in memory: parsed hunks onto the split lines.
void BM_ApplyHunks_InMemory_1000Hunks_100kLines(benchmark::State& state)
{
    const BigFilePatch& d = bigFilePatch();
    // Reading, decoding and parsing the patch happen ahead of the timed loop, unlike in the
    // benchmark that calls applyPatch.
    const QVector<vexalo::FilePatch> patches = vexalo::parsePatch(QString::fromUtf8(readBytes(d.patchFile)));
    timeApplyHunks(state, vexalo::splitTextLines(QString::fromUtf8(d.original)), patches.first().hunks);
}

// 8,000 one-line changes spread over 3M lines, with the hunks of the patch shuffled.
struct OutOfOrderHunks {
    // Both orders start from this one text, so their times differ only through the order of the
    // hunks.
    vexalo::TextLines original;
    QVector<vexalo::PatchHunk> hunks;    // shuffled
    QVector<vexalo::PatchHunk> inOrder;
};

const OutOfOrderHunks& outOfOrderHunks()
{
    static const OutOfOrderHunks d = [] {
        OutOfOrderHunks o;
        constexpr int kLines = 3000000;
        constexpr int kHunks = 8000;
        o.original.endsWithNewline = true;
        o.original.lines.reserve(kLines);
        for (int i = 0; i < kLines; ++i)
            o.original.lines.append(QStringLiteral("line %1").arg(i));
        // 3,000,000 / 8,000 gives a step of 375 lines.
        const int step = kLines / kHunks;
        for (int k = 0; k < kHunks; ++k) {
            // Each change sits in the middle of its stretch: the first at index 187, the last at
            // 7,999 * 375 + 187 = 2,999,812. Both leave room for three context lines on either
            // side.
            const int changed = k * step + step / 2;
            vexalo::PatchHunk h;
            h.oldStart = h.newStart = changed - 2;
            // Three context lines, the changed line and three more make 7 on each side, though the
            // hunk lists 8 entries, as the old and new line are separate.
            h.oldCount = h.newCount = 7;
            for (int i = changed - 3; i <= changed + 3; ++i) {
                if (i == changed) {
                    h.lines.append({QLatin1Char('-'), o.original.lines.at(i), false});
                    h.lines.append({QLatin1Char('+'), QStringLiteral("changed %1").arg(i), false});
                } else {
                    h.lines.append({QLatin1Char(' '), o.original.lines.at(i), false});
                }
            }
            o.hunks.append(h);
        }
        // Copied before the shuffle, which works in place.
        o.inOrder = o.hunks;
        QRandomGenerator rng(8000);
        // The fixed seed gives the same shuffled order in every run.
        std::shuffle(o.hunks.begin(), o.hunks.end(), rng);
        return o;
    }();
    return d;
}

void BM_ApplyHunks_OutOfOrder_8000Hunks_3MLines(benchmark::State& state)
{
    timeApplyHunks(state, outOfOrderHunks().original, outOfOrderHunks().hunks);
}

void BM_ApplyHunks_InOrder_8000Hunks_3MLines(benchmark::State& state)
{
    timeApplyHunks(state, outOfOrderHunks().original, outOfOrderHunks().inOrder);
}

} // namespace

// Wall time is used throughout because git works in a child process, whose CPU time would not show
// up here; ours is measured the same way to stay comparable.
BENCHMARK(BM_ExportFolderPatch_10kFiles_500Changed)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GitDiffNoIndex_10kFiles_500Changed)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ApplyPatch_1000Hunks_100kLines)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GitApply_1000Hunks_100kLines)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ApplyHunks_InMemory_1000Hunks_100kLines)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ApplyHunks_OutOfOrder_8000Hunks_3MLines)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ApplyHunks_InOrder_8000Hunks_3MLines)->Unit(benchmark::kMillisecond)->UseRealTime();
