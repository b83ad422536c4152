// The image comparison on a 24-megapixel pair (6000 x 4000 PNG, 1 % of the pixels changed in
// clusters): the comparison with its regions beside ImageMagick's compare on the same files, load
// plus comparison, and one pan or wheel step repainted at fit and at 1:1.

#include "bench/ui/uibenchharness.h"
#include "ui/image/imagecompareview.h"

#include <QApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <memory>

using namespace vexalo;

namespace {

// dir owns the folder that left and right point into, so the paths hold only while this object
// lives.
struct ImagePairFiles {
    QTemporaryDir dir;
    QString left;
    QString right;
};

const ImagePairFiles& pairFiles()
{
    static const ImagePairFiles* files = [] {
        auto* f = new ImagePairFiles;
        QImage left(6000, 4000, QImage::Format_ARGB32);
        {
            // The inner block ends the painter before the picture is copied and saved.
            QPainter p(&left);
            QLinearGradient g(0, 0, 6000, 4000);
            g.setColorAt(0, QColor(40, 90, 160));
            g.setColorAt(0.5, QColor(200, 190, 150));
            g.setColorAt(1, QColor(40, 110, 50));
            p.fillRect(left.rect(), g);
            QRandomGenerator random(7);
            for (int i = 0; i < 400; ++i) {
                p.setBrush(QColor(random.bounded(256), random.bounded(256), random.bounded(256)));
                p.setPen(Qt::NoPen);
                p.drawEllipse(QPointF(random.bounded(6000), random.bounded(4000)), 20 + random.bounded(200),
                              20 + random.bounded(200));
            }
        }
        // A deep copy taken before the clusters are drawn, so pixels outside them match exactly.
        QImage right = left.copy();
        // 150 clusters of 40 x 40 changed pixels: 240000 pixels, 1 %.
        QRandomGenerator random(11);
        for (int c = 0; c < 150; ++c) {
            // The start keeps 40 pixels clear of the far edges: x0 is at most 5959, so the last
            // column touched is 5998.
            const int x0 = random.bounded(6000 - 40), y0 = random.bounded(4000 - 40);
            for (int y = y0; y < y0 + 40; ++y) {
                auto* line = reinterpret_cast<QRgb*>(right.scanLine(y));
                // Only red is inverted, so 40 becomes 215. Where clusters overlap the second pass
                // restores the first, and red near the middle barely moves (127 to 128), so the
                // count found can be below 240000.
                for (int x = x0; x < x0 + 40; ++x)
                    line[x] = qRgb(255 - qRed(line[x]), qGreen(line[x]), qBlue(line[x]));
            }
        }
        f->left = f->dir.filePath(QStringLiteral("left.png"));
        f->right = f->dir.filePath(QStringLiteral("right.png"));
        // PNG is lossless, so the 90 affects compression and not pixels; loading gives back the
        // exact differences.
        left.save(f->left, "PNG", 90);
        right.save(f->right, "PNG", 90);
        return f;
    }();
    return *files;
}

std::unique_ptr<ImageCompareView> loadedView()
{
    auto view = std::make_unique<ImageCompareView>(nullptr);
    uibench::showAndPaint(view.get());
    view->setImages(pairFiles().left, pairFiles().right, nullptr);
    return view;
}

void BM_ImageComputeDiffWithRegions_24MP(benchmark::State& state)
{
    auto view = loadedView();
    // The pair is loaded once outside the loop, so only the comparison is timed; the counters come
    // from the last pass.
    for (auto _ : state)
        view->computeDiff();
    state.counters["regions"] = view->regions().size();
    state.counters["differing"] = view->differingPixels();
    uibench::reportPeakMemory(state);
}

void BM_ImageMagickCompareAE_24MP(benchmark::State& state)
{
    const ImagePairFiles& files = pairFiles();
    for (auto _ : state) {
        QProcess compare;
        // AE counts the differing pixels, -fuzz lets near colours pass as equal, and null:
        // discards the difference picture. Starting the process and decoding both files are part
        // of the time.
        compare.start(QStringLiteral("/usr/bin/compare"),
                      {QStringLiteral("-metric"), QStringLiteral("AE"), QStringLiteral("-fuzz"),
                       QStringLiteral("6.2745%"), files.left, files.right, QStringLiteral("null:")});
        compare.waitForFinished(-1);
        state.counters["differing"] = compare.readAllStandardError().trimmed().toDouble();
    }
}

void BM_ImageLoadAndDiff_24MP(benchmark::State& state)
{
    auto view = std::make_unique<ImageCompareView>(nullptr);
    uibench::showAndPaint(view.get());
    const ImagePairFiles& files = pairFiles();
    for (auto _ : state)
        view->setImages(files.left, files.right, nullptr);
    // Counts pixel storage only: a 32-bit image of 6000 x 4000 takes 96000000 bytes, about 91.6
    // MiB.
    const auto bytes = [](const QImage& i) { return double(i.sizeInBytes()) / (1024 * 1024); };
    state.counters["images_MiB"] =
        bytes(view->leftImage()) + bytes(view->rightImage()) + bytes(view->differenceImage());
    uibench::reportPeakMemory(state);
}

void sendDragStep(QWidget* view, int step)
{
    // Each call is a whole drag from the same point, 5 pixels left on even steps and right on odd
    // ones, so pairs cancel out and long runs do not drift towards an edge. sendEvent delivers at
    // once, before the caller's repaint.
    const QPoint from(300, 300), to(300 + (step % 2 ? 5 : -5), 300);
    QMouseEvent press(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &press);
    QMouseEvent move(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view, &release);
}

void sendWheelStep(QWidget* view, int step)
{
    const QPointF at(700, 300);
    // One wheel notch is 120; the sign alternates, negative on even steps and positive on odd
    // ones, so turns do not pile up in one direction.
    QWheelEvent wheel(at, at, QPoint(), QPoint(0, step % 2 ? 120 : -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
}

// range(0): 0 at fit, 1 at 1:1; range(1): 0 pan, 1 wheel; range(2): mode.
void BM_ImageStepRepaint_24MP(benchmark::State& state)
{
    auto view = loadedView();
    view->setMode(int(state.range(2)));
    if (state.range(0) == 1)
        view->setZoom(1.0);
    else
        view->fitToWindow();
    int step = 0;
    for (auto _ : state) {
        // Handling the input is timed together with the repaint after it.
        if (state.range(1) == 0)
            sendDragStep(view.get(), step++);
        else
            sendWheelStep(view.get(), step++);
        uibench::repaintNow(view.get());
    }
    // Read after the last step, so in the wheel cases it can depend on whether the number of steps
    // was odd.
    state.counters["zoom"] = view->zoom();
}

} // namespace

BENCHMARK(BM_ImageComputeDiffWithRegions_24MP)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImageMagickCompareAE_24MP)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ImageLoadAndDiff_24MP)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImageStepRepaint_24MP)
    ->ArgNames({"one_to_one", "wheel", "mode"})
    ->Args({0, 0, 0})
    ->Args({1, 0, 0})
    ->Args({0, 1, 0})
    ->Args({1, 1, 0})
    ->Args({0, 0, 1})
    ->Args({1, 0, 1})
    ->Unit(benchmark::kMillisecond);
