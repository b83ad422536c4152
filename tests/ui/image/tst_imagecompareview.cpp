// The image canvas shown offscreen: loading, signals, mouse texts, wheel and drag, what it paints,
// and pairs too large to compare.

#include "tests/ui/image/imagefixtures.h"
#include "tests/ui/support/guitest.h"
#include "ui/image/imagecompareview.h"
#include "ui/image/imagediff.h"

#include <QApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>

#include <sys/stat.h>

using namespace vexalo;
using namespace vexalo::test;

namespace {

// Whether colour occurs within radius pixels of (x, y) in image.
bool colourNear(const QImage& image, QPointF at, QRgb colour, int radius = 1)
{
    // floor() rounds negative positions down, so -0.5 becomes -1 and not 0. Positions outside the
    // image are skipped, and alpha is masked off, so only red, green and blue have to match
    // exactly.
    const int cx = int(std::floor(at.x())), cy = int(std::floor(at.y()));
    for (int y = cy - radius; y <= cy + radius; ++y)
        for (int x = cx - radius; x <= cx + radius; ++x)
            if (image.rect().contains(x, y) && (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                return true;
    return false;
}

// A left-button drag delivered as events of its own (no cursor moves of the platform).
void drag(QWidget* widget, const QPoint& from, const QPoint& to)
{
    // In a move the button is NoButton while the held buttons still include the left one; that is
    // how Qt tells a drag from a hover. sendEvent() delivers directly, so the view has handled the
    // whole drag when this returns.
    QMouseEvent press(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent move(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// A move without buttons, straight to the widget.
void hoverAt(QWidget* widget, const QPoint& at)
{
    QMouseEvent move(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// GCC defines a macro for this, while Clang answers through __has_feature. The second test is
// nested because a preprocessor without __has_feature could not parse it in the same condition.
bool addressSanitized()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#endif
#endif
    return false;
}

} // namespace

// m_dir is shared by the slots and lasts as long as the test object, so each slot gives its files
// names of its own. The rows of paintedPixels write the same files again before they load them.
class TestImageCompareView : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // The format follows from the suffix. PNG is lossless, so colours and alpha come back as they
    // were set, which the exact comparisons rely on. An empty result means the file could not be
    // written.
    QString save(const QString& name, const QImage& image)
    {
        const QString path = m_dir.filePath(name);
        if (!image.save(path))
            return QString();
        return path;
    }

    // Writes raw bytes, for files that must not be proper images. The file is closed when the
    // function returns, so the view reads complete content.
    QString put(const QString& name, const QByteArray& bytes)
    {
        QFile file(m_dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return QString();
        return file.fileName();
    }

private slots:
    void signalsOfSetImages()
    {
        const QString a = save(QStringLiteral("same-a.png"), solidImage(40, 30));
        const QString b = save(QStringLiteral("same-b.png"), solidImage(40, 30));
        ImageCompareView view(nullptr);
        QVERIFY(showAndWait(&view, QSize(400, 300)));
        QSignalSpy stats(&view, &ImageCompareView::statsChanged);
        QSignalSpy regions(&view, &ImageCompareView::regionsChanged);
        QSignalSpy zoom(&view, &ImageCompareView::zoomChanged);
        QString error;
        QVERIFY(view.setImages(a, b, &error));
        QVERIFY(error.isEmpty());
        // Loading reports twice: first the cleared state, then the result with 0 differing pixels
        // out of 40 x 30 = 1200 compared.
        QCOMPARE(stats.count(), 2);
        QCOMPARE(stats.at(0), (QList<QVariant>{0, 0, false}));
        QCOMPARE(stats.at(1), (QList<QVariant>{0, 1200, false}));
        QCOMPARE(regions.count(), 2);
        QCOMPARE(regions.at(0), (QList<QVariant>{0, -1}));
        QCOMPARE(regions.at(1), (QList<QVariant>{0, -1}));
        QCOMPARE(zoom.count(), 1);
        QVERIFY(view.isFitMode());
        // Each image gets half the width of the view, less 16 pixels. Here that is min(184 / 40,
        // 284 / 30) = 4.6, so the width decides.
        QCOMPARE(view.zoom(), std::min((200.0 - 16) / 40, (300.0 - 16) / 30));
        // The difference picture of identical images is the grey of the right one.
        QCOMPARE(view.differenceImage().pixel(3, 3), diffGrey(qRgb(120, 130, 140)));
    }

    void thresholdRecomputes()
    {
        const QString a = save(QStringLiteral("t-a.png"), solidImage(20, 20));
        // Red differs by 10 in every pixel. The default threshold lets that pass, while 9 makes
        // all 20 x 20 = 400 pixels differ.
        const QString b = save(QStringLiteral("t-b.png"), solidImage(20, 20, qRgb(130, 130, 140)));
        ImageCompareView view(nullptr);
        QVERIFY(showAndWait(&view, QSize(400, 300)));
        QVERIFY(view.setImages(a, b, nullptr));
        QCOMPARE(view.differingPixels(), 0);
        QSignalSpy regions(&view, &ImageCompareView::regionsChanged);
        // There is no region yet, so the call has no effect and emits nothing. The one signal
        // counted below comes from setThreshold().
        view.setCurrentRegion(0);
        view.setThreshold(9);
        QCOMPARE(view.differingPixels(), 400);
        QCOMPARE(view.regions(), (QVector<QRect>{QRect(0, 0, 20, 20)}));
        QCOMPARE(view.currentRegion(), -1);
        QCOMPARE(regions.count(), 1);
        QCOMPARE(regions.at(0), (QList<QVariant>{1, -1}));
    }

    // A failed side makes setImages() return false, but the readable side is still loaded and
    // shown. With nothing to compare it against, its area in the difference picture takes the
    // right-only colour and the sizes count as mismatched.
    void unreadableSideLeavesTheOther()
    {
        const QString bad = put(QStringLiteral("not-an-image.png"), "plain text");
        const QString good = save(QStringLiteral("good.png"), solidImage(30, 20));
        ImageCompareView view(nullptr);
        QVERIFY(showAndWait(&view, QSize(400, 300)));
        QString error;
        QVERIFY(!view.setImages(bad, good, &error));
        QVERIFY2(error.startsWith(QStringLiteral("无法读取图像：") + bad + QLatin1Char('\n')), qPrintable(error));
        QVERIFY(view.leftImage().isNull());
        QCOMPARE(view.rightImage().size(), QSize(30, 20));
        QCOMPARE(view.differenceImage().pixel(5, 5), kDiffRightOnlyColor);
        QCOMPARE(view.comparedPixels(), 0);
        QVERIFY(view.sizeMismatch());

        // Both fail: the right side's message.
        QVERIFY(!view.setImages(bad, m_dir.filePath(QStringLiteral("missing.png")), &error));
        // The error text now speaks of the right file, although the left one failed too.
        QVERIFY(error.contains(QStringLiteral("missing.png")));
        QVERIFY(view.differenceImage().isNull());

        // A picture of known size shows that a failed load leaves the caller's image alone.
        QImage untouched = solidImage(2, 2);
        QVERIFY(!ImageCompareView::loadImageFile(bad, &untouched, &error));
        QCOMPARE(untouched.size(), QSize(2, 2));

        // A fifo named as an image is refused, not waited on.
        const QString fifo = m_dir.filePath(QStringLiteral("fifo.png"));
        // Opening a fifo for reading blocks until a writer comes, and none comes here. The loader
        // therefore has to look at the file type before it opens the file, or the test would hang.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QVERIFY(!ImageCompareView::loadImageFile(fifo, &untouched, &error));
        QCOMPARE(error, QStringLiteral("无法读取图像：") + fifo + QStringLiteral("\n不是普通文件"));
        QCOMPARE(untouched.size(), QSize(2, 2));
    }

    void orientationTagIsApplied()
    {
        QImage image;
        QString error;
        QVERIFY2(ImageCompareView::loadImageFile(QStringLiteral(VEXALO_TEST_DATA_DIR "/orientation6.jpg"), &image,
                                                 &error),
                 qPrintable(error));
        // The size and the colours are those after turning: upright, with red on top and blue
        // below.
        QCOMPARE(image.size(), QSize(20, 40));
        // Pixels are handed over as ARGB32 whatever the decoder produced.
        QCOMPARE(image.format(), QImage::Format_ARGB32);
        const QRgb top = image.pixel(10, 5), bottom = image.pixel(10, 35);
        // JPEG is lossy, so the colours are checked by ranges. Both samples lie well away from the
        // border between the two halves.
        QVERIFY2(qRed(top) > 200 && qBlue(top) < 60, qPrintable(QString::number(top, 16)));
        QVERIFY2(qBlue(bottom) > 200 && qRed(bottom) < 60, qPrintable(QString::number(bottom, 16)));
    }

    // A header that claims 100000 x 100000, and 60000 x 1 beside 1 x 60000.
    void hugeImages()
    {
        // At 4 bytes a pixel the claimed size would need 40 GB, from a file of 68 bytes. It must
        // be refused by its header, before memory is reserved for the pixels.
        const QString claiming = put(QStringLiteral("claims.png"), pngClaiming(100000, 100000));
        QVERIFY(QFileInfo(claiming).size() < 400);
        const QString good = save(QStringLiteral("small.png"), solidImage(8, 8));
        ImageCompareView view(nullptr);
        QVERIFY(showAndWait(&view, QSize(400, 300)));
        QString error;
        QVERIFY(!view.setImages(claiming, good, &error));
        QCOMPARE(error, QStringLiteral("图像太大，无法比较：%1（100000×100000）").arg(claiming));
        QVERIFY(view.leftImage().isNull());

        // Each picture alone is just 60000 pixels and loads. A difference picture has to cover
        // both, and 60000 x 60000 at 4 bytes a pixel is 14.4 GB, so the limit applies to the
        // combined size, which the error names.
        const QString wide = save(QStringLiteral("wide.png"), solidImage(60000, 1));
        const QString tall = save(QStringLiteral("tall.png"), solidImage(1, 60000));
        QSignalSpy stats(&view, &ImageCompareView::statsChanged);
        QVERIFY(!view.setImages(wide, tall, &error));
        QVERIFY2(error.startsWith(QStringLiteral("图像太大，无法比较：")), qPrintable(error));
        QVERIFY(error.endsWith(QStringLiteral("（60000×60000）")));
        QVERIFY(view.differenceImage().isNull());
        QCOMPARE(view.comparedPixels(), 0);
        QVERIFY(view.regions().isEmpty());
        // The last report gives nothing compared and the mismatch flag set, so listeners do not
        // keep the numbers of an earlier pair.
        QCOMPARE(stats.last(), (QList<QVariant>{0, 0, true}));
        // The threshold path meets the same limit and writes nothing.
        view.setThreshold(3);
        QVERIFY(view.differenceImage().isNull());
        // repaint() paints at once, so both modes are drawn here while the difference picture is
        // null.
        view.setMode(1);
        view.repaint();
        view.setMode(0);
        view.repaint();
    }

    // The same under a 1 GiB address-space limit, in a process of its own.
    void hugeImagesUnderMemoryLimit()
    {
        // The sanitizer maps a huge address range at start, so the child would fail under the
        // limit for reasons of its own.
        if (addressSanitized())
            QSKIP("the address sanitizer reserves more than the limit");
        if (qEnvironmentVariableIsSet("VX_IMAGE_UNDER_LIMIT"))
            QSKIP("already the limited run");
        QProcess child;
        // The child keeps the parent's environment, so it starts on the same platform settings;
        // the added variable marks it as the limited run.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VX_IMAGE_UNDER_LIMIT"), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        // ulimit -v counts KiB, so 1048576 is 1 GiB. The shell takes the arguments after the
        // script as $0 and $1, here this program and the name of the one test to run. With exec
        // the program replaces the shell, so a crash reaches QProcess as a crash and not as a
        // shell exit code.
        child.start(QStringLiteral("/bin/sh"),
                    {QStringLiteral("-c"), QStringLiteral("ulimit -v 1048576 && exec \"$0\" \"$@\""),
                     QCoreApplication::applicationFilePath(), QStringLiteral("hugeImages")});
        QVERIFY(child.waitForFinished(120000));
        // Both parts are needed: a crash shows in the exit status, a failed check in the exit
        // code. The child's output is attached because its own report would otherwise be lost.
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
                 QByteArray(child.readAllStandardOutput() + child.readAllStandardError()).constData());
    }

    void mouseTextAndAlphaOnlyDifference()
    {
        // Two pixels are changed in the right picture, one in alpha alone and one in colour. Both
        // count as differing, but the mouse text adds the difference value for the colour one
        // only, 120 - 10 = 110.
        QImage left = solidImage(10, 10);
        QImage right = left.copy();
        right.setPixel(2, 3, qRgba(120, 130, 140, 10));  // alpha only
        right.setPixel(6, 7, qRgb(10, 130, 140));        // red by 110
        const QString a = save(QStringLiteral("m-a.png"), left), b = save(QStringLiteral("m-b.png"), right);
        ImageCompareView view(nullptr);
        QVERIFY(showAndWait(&view, QSize(400, 300)));
        QVERIFY(view.setImages(a, b, nullptr));
        QCOMPARE(view.differingPixels(), 2);
        QSignalSpy info(&view, &ImageCompareView::cursorInfo);
        // Turns an image pixel into a widget position and returns the text sent last. The 0.5 aims
        // at the middle of the pixel, so rounding to whole widget pixels stays inside it: at the
        // fit zoom of 18.4, column 2 lies 46 pixels from the image's left edge.
        auto hover = [&](int side, int px, int py) {
            const QRectF r = view.imageRect(side);
            const QPoint at = (r.topLeft() + QPointF(px + 0.5, py + 0.5) * view.zoom()).toPoint();
            hoverAt(&view, at);
            return info.isEmpty() ? QString() : info.last().first().toString();
        };
        QCOMPARE(hover(1, 2, 3),
                 QStringLiteral("坐标 (2, 3)    左: RGB(120,130,140) A255    右: RGB(120,130,140) A10"));
        // Hovering over the left pane gives the same two-sided text as the right one.
        QCOMPARE(hover(0, 6, 7), QStringLiteral("坐标 (6, 7)    左: RGB(120,130,140) A255    右: RGB(10,130,140) "
                                                "A255    像素不同（差值 110）"));
        // Leaving the images has to send an empty text, or the last pixel's text would stay on
        // display.
        hoverAt(&view, QPoint(3, 3));  // outside both images
        QCOMPARE(info.last().first().toString(), QString());
        view.setMode(1);
        // In mode 1 there is a single picture, which imageRect() addresses as side -1.
        QVERIFY(hover(-1, 9, 9).startsWith(QStringLiteral("坐标 (9, 9)")));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&view, &leave);
        QCOMPARE(info.last().first().toString(), QString());
    }

    void oneSidedMouseText()
    {
        const QString b = save(QStringLiteral("one.png"), solidImage(10, 10));
        ImageCompareView view(nullptr);
        QVERIFY(showAndWait(&view, QSize(400, 300)));
        // An empty path means that the side has no image and is not an error, unlike a file that
        // cannot be read. The text then shows a dash for that side.
        QVERIFY(view.setImages(QString(), b, nullptr));
        QSignalSpy info(&view, &ImageCompareView::cursorInfo);
        view.setMode(1);
        const QRectF r = view.imageRect(-1);
        hoverAt(&view, (r.topLeft() + QPointF(1.5, 1.5) * view.zoom()).toPoint());
        QCOMPARE(info.last().first().toString(), QStringLiteral("坐标 (1, 1)    左: —    右: RGB(120,130,140) A255"));
    }

    void wheelKeepsThePointUnderTheMouse()
    {
        const QString a = save(QStringLiteral("w-a.png"), photoLike(320, 240));
        ImageCompareView view(nullptr);
        QVERIFY(showAndWait(&view, QSize(640, 400)));
        // Without images the view must leave the event unaccepted, so that a parent widget can
        // still use it.
        QWheelEvent none(QPointF(500, 200), QPointF(500, 200), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        QApplication::sendEvent(&view, &none);
        QVERIFY(!none.isAccepted());

        QVERIFY(view.setImages(a, a, nullptr));
        QSignalSpy zoom(&view, &ImageCompareView::zoomChanged);
        const QPointF at(500, 170);  // over the right pane
        // The image position under the mouse is the distance from the image's top left corner
        // divided by the zoom. Each wheel step has to keep it.
        const QPointF under = (at - view.imageRect(1).topLeft()) / view.zoom();
        // A hundred steps each way are enough to run into both limits, 32 and 0.02, so the fixed
        // point is checked at the limits too.
        for (int delta : {120, -120}) {
            for (int step = 0; step < 100; ++step) {
                QWheelEvent wheel(at, view.mapToGlobal(at.toPoint()), QPoint(), QPoint(0, delta), Qt::NoButton,
                                  Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(&view, &wheel);
                QVERIFY(wheel.isAccepted());
                const QPointF now = (at - view.imageRect(1).topLeft()) / view.zoom();
                // The allowance is half an image pixel, measured against the starting point, so
                // small shifts must not add up over the 200 steps.
                QVERIFY(qAbs(now.x() - under.x()) <= 0.5 && qAbs(now.y() - under.y()) <= 0.5);
            }
            QCOMPARE(view.zoom(), delta > 0 ? 32.0 : 0.02);
        }
        // One signal for each wheel event, including those that arrive when the zoom is already at
        // a limit.
        QCOMPARE(zoom.count(), 200);
        QVERIFY(!view.isFitMode());
        // A purely horizontal wheel zooms out.
        view.setZoom(1.0);
        // The vertical delta is 0 here, and the zoom drops by one step from 1.0 to 0.8.
        QWheelEvent sideways(at, at, QPoint(), QPoint(120, 0), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&view, &sideways);
        QCOMPARE(view.zoom(), 0.8);
    }

    void setZoomKeepsTheCentreAndRefitFollowsResize()
    {
        const QString a = save(QStringLiteral("z-a.png"), photoLike(300, 200));
        ImageCompareView view(nullptr);
        QVERIFY(showAndWait(&view, QSize(640, 400)));
        QVERIFY(view.setImages(a, a, nullptr));
        // The middle of the whole 640 x 400 view, not of a pane, is the point that setZoom() holds
        // in place.
        const QPointF centre(320, 200);
        const QPointF under = (centre - view.imageRect(1).topLeft()) / view.zoom();
        view.setZoom(2.5);
        QCOMPARE(view.zoom(), 2.5);
        QVERIFY(((centre - view.imageRect(1).topLeft()) / view.zoom() - under).manhattanLength() < 1e-6);

        view.fitToWindow();
        QVERIFY(view.isFitMode());
        view.resize(800, 500);
        // The resize may reach the view later, hence the waiting compare. The new fit is min(384 /
        // 300, 484 / 200) = 1.28.
        QTRY_COMPARE(view.zoom(), std::min((400.0 - 16) / 300, (500.0 - 16) / 200));

        // A drag leaves fit mode: zoom and pan survive a resize.
        drag(&view, QPoint(100, 100), QPoint(130, 90));
        QVERIFY(!view.isFitMode());
        // The pan is the way the mouse went: 130 - 100 and 90 - 100.
        QCOMPARE(view.pan(), QPointF(30, -10));
        const double zoomBefore = view.zoom();
        view.resize(700, 450);
        // Waits for the new width first; comparing the zoom any earlier would prove nothing about
        // the resize.
        QTRY_COMPARE(view.width(), 700);
        QCOMPARE(view.zoom(), zoomBefore);
        QCOMPARE(view.pan(), QPointF(30, -10));

        // A mode change resets the pan and keeps the zoom outside fit mode.
        view.setMode(1);
        QCOMPARE(view.pan(), QPointF(0, 0));
        QCOMPARE(view.zoom(), zoomBefore);
    }

    void zoomToRegionOnlyForSmallRegions()
    {
        const QString a = save(QStringLiteral("r-a.png"), solidImage(200, 200));
        ImageCompareView view(nullptr);
        QVERIFY(showAndWait(&view, QSize(640, 400)));
        QSignalSpy zoom(&view, &ImageCompareView::zoomChanged);
        view.zoomToRegion(QRect(0, 0, 8, 8));  // no image: nothing
        QCOMPARE(zoom.count(), 0);
        QVERIFY(view.setImages(a, a, nullptr));
        view.setZoom(1.0);
        view.zoomToRegion(QRect(100, 100, 8, 8));
        QCOMPARE(view.zoom(), 8.0);
        // QRect::center() works in whole numbers, so a box from 100 to 107 has its centre at 103.
        // The image centre is 100, which gives a pan of -3 x 8 = -24 in both directions.
        QCOMPARE(view.pan(), QPointF((100 - 103) * 8.0, (100 - 103) * 8.0));
        view.zoomToRegion(QRect(0, 0, 64, 64));  // 512 screen pixels already
        QCOMPARE(view.zoom(), 8.0);
        const int emitted = zoom.count();
        // An empty rectangle is ignored, so the signal count stays where it was.
        view.zoomToRegion(QRect());
        QCOMPARE(zoom.count(), emitted);
    }

    // The red difference pixel, the red frames and the orange current one, where they belong.
    void paintedPixels_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("zoom");
        QTest::newRow("difference at 4") << 1 << 4.0;
        QTest::newRow("difference at 10") << 1 << 10.0;
        QTest::newRow("side by side at 4") << 0 << 4.0;
        QTest::newRow("side by side at 10") << 0 << 10.0;
    }

    void paintedPixels()
    {
        QFETCH(int, mode);
        QFETCH(double, zoom);
        const QImage left = solidImage(40, 40);
        QImage right = left.copy();
        // The changed pixels end up in boxes of 8 x 8: (13, 21) in the one starting at (8, 16),
        // and (33, 4) in the one starting at (32, 0).
        right.setPixel(13, 21, qRgb(0, 0, 0));
        right.setPixel(33, 4, qRgb(0, 0, 0));
        const QString a = save(QStringLiteral("p-a.png"), left), b = save(QStringLiteral("p-b.png"), right);
        ImageCompareView view(nullptr);
        QVERIFY(showAndWait(&view, QSize(840, 480)));
        QVERIFY(view.setImages(a, b, nullptr));
        view.setMode(mode);
        view.setZoom(zoom);
        // The list runs from top to bottom, so the box at y = 0 comes first although its pixel was
        // set second.
        QCOMPARE(view.regions(), (QVector<QRect>{QRect(32, 0, 8, 8), QRect(8, 16, 8, 8)}));
        // Makes the lower box current, so its frame must be orange while the other stays red.
        view.setCurrentRegion(1);
        const int side = mode == 1 ? -1 : 1;
        const QImage shot = view.grab().toImage();
        const QPointF origin = view.imageRect(side).topLeft();
        const QRgb red = qRgb(235, 60, 60), orange = qRgb(255, 170, 0);

        // The middle of the changed pixel on screen. At zoom 4 that is 54 right of and 86 below
        // the image corner.
        const QPointF pixel = origin + QPointF(13.5, 21.5) * zoom;
        // Mode 1 paints the marking colour there, while side by side the right image's own black
        // must show.
        const QRgb expectedPixel = mode == 1 ? kDiffDifferentColor : qRgb(0, 0, 0);
        QVERIFY2(colourNear(shot, pixel, expectedPixel, 0), qPrintable(QString::number(shot.pixel(pixel.toPoint()), 16)));
        // Frames: the left edge of each region's box, half way down.
        QVERIFY(colourNear(shot, origin + QPointF(8, 20) * zoom - QPointF(0.5, 0), orange));
        // Half a screen pixel left of the box edge lies on the frame line, and the search radius
        // of 1 absorbs rounding.
        QVERIFY(colourNear(shot, origin + QPointF(32, 4) * zoom - QPointF(0.5, 0), red));
        // (20, 30) lies in neither box, so a red pixel there would mean a frame in the wrong
        // place.
        QVERIFY(!colourNear(shot, origin + QPointF(20, 30) * zoom, red, 2));
        if (mode == 0) {
            // The left pane shows the same frames over the left image.
            const QPointF leftOrigin = view.imageRect(0).topLeft();
            // Checked only while the left image ends inside its own half, since beyond that the
            // frame's edge may be cut off.
            if (view.imageRect(0).right() < view.width() / 2)
                QVERIFY(colourNear(shot, leftOrigin + QPointF(32, 4) * zoom - QPointF(0.5, 0), red));
        }
    }

    void hintWithoutImages()
    {
        ImageCompareView view(nullptr);
        QVERIFY(showAndWait(&view, QSize(400, 300)));
        drag(&view, QPoint(10, 10), QPoint(50, 50));
        QCOMPARE(view.pan(), QPointF(0, 0));
        view.setZoom(3);
        // Without images both the drag and setZoom() are ignored, so pan and zoom keep their
        // starting values of (0, 0) and 1.0.
        QCOMPARE(view.zoom(), 1.0);
        view.fitToWindow();
        QVERIFY(view.isFitMode());
        saveScreenshot(&view, QStringLiteral("empty"));
    }
};

VX_GUI_TEST_MAIN(TestImageCompareView)
#include "tst_imagecompareview.moc"
