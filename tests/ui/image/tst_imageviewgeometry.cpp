// Panes, origins, anchored zoom, fit and region zoom of the image canvas.

#include "ui/image/imageviewgeometry.h"

#include <QtTest>

using namespace vexalo;

namespace {

ImageViewGeometry sideBySide(int width, int height, QSize left, QSize right)
{
    ImageViewGeometry g;
    g.viewWidth = width;
    g.viewHeight = height;
    g.leftSize = left;
    g.rightSize = right;
    return g;
}

// The inverse of origin(side) + point * zoom: it takes a view position back to image coordinates.
// Equal results before and after a zoom mean that the picture has not slipped under that position.
QPointF imagePointUnder(const ImageViewGeometry& g, const QPointF& at, int side)
{
    return (at - g.origin(side)) / g.zoom;
}

} // namespace

// Qt Test fills a table from each slot ending in _data and runs the slot of the same name once per
// row; the other slots run once.
class TestImageViewGeometry : public QObject {
    Q_OBJECT

private slots:
    void panesAndSides()
    {
        // The odd width puts the border between the panes at 400.5, in the middle of pixel 400.
        // sideAt() gives that pixel to the right pane, and 399 is the last one on the left.
        ImageViewGeometry g = sideBySide(801, 600, QSize(100, 50), QSize(50, 100));
        QCOMPARE(g.pane(0), QRectF(0, 0, 400.5, 600));
        QCOMPARE(g.pane(1), QRectF(400.5, 0, 400.5, 600));
        QCOMPARE(g.pane(-1), QRectF(0, 0, 801, 600));
        QCOMPARE(g.sideAt(QPoint(399, 10)), 0);
        QCOMPARE(g.sideAt(QPoint(400, 10)), 1);
        // The canvas takes the larger width and the larger height separately: 100x50 and 50x100
        // give 100x100, a size neither image has.
        QCOMPARE(g.canvasSize(), QSize(100, 100));
        QCOMPARE(g.scaledSize(0), QSizeF(100, 50));
        QCOMPARE(g.scaledSize(-1), QSizeF(100, 100));
        g.pan = QPointF(10, -5);
        // Pane centre plus pan minus half the scaled image: x is 200.25 + 10 - 50, y is 300 - 5 -
        // 25.
        QCOMPARE(g.origin(0), QPointF(200.25 + 10 - 50, 300 - 5 - 25));
        // In this mode both sides share the whole view: sideAt() answers -1, and even side 1 gets
        // the full pane and the canvas size.
        g.mode = ImageViewMode::Difference;
        QCOMPARE(g.sideAt(QPoint(700, 10)), -1);
        QCOMPARE(g.pane(1), QRectF(0, 0, 801, 600));
        QCOMPARE(g.scaledSize(1), QSizeF(100, 100));
    }

    void wheelKeepsThePointUnderTheCursor_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QPointF>("cursor");
        QTest::newRow("right pane") << 0 << QPointF(611, 237);
        QTest::newRow("left pane") << 0 << QPointF(100, 400);
        QTest::newRow("difference") << 1 << QPointF(333, 111);
    }

    void wheelKeepsThePointUnderTheCursor()
    {
        QFETCH(int, mode);
        QFETCH(QPointF, cursor);
        ImageViewGeometry g = sideBySide(800, 600, QSize(640, 480), QSize(640, 480));
        g.mode = ImageViewMode(mode);
        QVERIFY(g.fit());
        const int side = g.sideAt(cursor.toPoint());
        // Taken once, before the loops, so rounding drift adds up over all 200 steps and must
        // still stay within half an image pixel.
        const QPointF under = imagePointUnder(g, cursor, side);
        // Zooming in runs into the upper limit, then zooming out crosses the full range to the
        // lower one. Steps made at a limit must not shift the picture either.
        for (double factor : {1.25, 0.8}) {
            for (int step = 0; step < 100; ++step) {
                g.zoomAt(g.zoom * factor, cursor, side);
                const QPointF now = imagePointUnder(g, cursor, side);
                QVERIFY2(qAbs(now.x() - under.x()) <= 0.5 && qAbs(now.y() - under.y()) <= 0.5,
                         qPrintable(QStringLiteral("step %1 zoom %2").arg(step).arg(g.zoom)));
            }
            QCOMPARE(g.zoom, factor > 1 ? kMaxImageZoom : kMinImageZoom);
        }
    }

    void centreZoomKeepsTheCentre()
    {
        ImageViewGeometry g = sideBySide(800, 600, QSize(300, 200), QSize(300, 200));
        QVERIFY(g.fit());
        const QPointF centre(400, 300);
        const int side = g.sideAt(centre.toPoint());
        QCOMPARE(side, 1);  // the view's centre belongs to the right pane
        const QPointF under = imagePointUnder(g, centre, side);
        g.zoomAt(1.0, centre, side);
        QCOMPARE(g.zoom, 1.0);
        QVERIFY((imagePointUnder(g, centre, side) - under).manhattanLength() < 1e-9);
    }

    void fit()
    {
        ImageViewGeometry g = sideBySide(800, 600, QSize(100, 50), QSize(50, 100));
        g.pan = QPointF(30, 30);
        QVERIFY(g.fit());
        // The narrower fit wins, after 16 pixels of margin: (400 - 16) / 100 = 3.84 across,
        // against (600 - 16) / 100 = 5.84 down.
        QCOMPARE(g.zoom, 3.84);
        QCOMPARE(g.pan, QPointF(0, 0));
        g.mode = ImageViewMode::Difference;
        QVERIFY(g.fit());
        // The pane is now 800 wide, so the height decides: (600 - 16) / 100.
        QCOMPARE(g.zoom, 5.84);
        g = sideBySide(800, 600, QSize(100000, 10), QSize());
        QVERIFY(g.fit());
        QCOMPARE(g.zoom, kMinImageZoom);
        g = sideBySide(800, 600, QSize(2, 2), QSize(2, 2));
        QVERIFY(g.fit());
        QCOMPARE(g.zoom, kMaxImageZoom);

        g = sideBySide(0, 600, QSize(10, 10), QSize(10, 10));
        g.zoom = 2;
        // A view without width makes fit() fail and leaves the zoom as it was.
        QVERIFY(!g.fit());
        QCOMPARE(g.zoom, 2.0);
        g = sideBySide(16, 16, QSize(10, 10), QSize(10, 10));  // fewer pixels than the margin
        QVERIFY(g.fit());
        QCOMPARE(g.zoom, kMinImageZoom);
        g = sideBySide(800, 600, QSize(0, 0), QSize(0, 0));
        QVERIFY(!g.fit());
    }

    void zoomToRegion_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QRect>("region");
        QTest::addColumn<double>("expected");
        // A region whose longer side shows under 32 screen pixels is zoomed until that side is 64,
        // but to 16 at most: 10 * 1.0 is under 32, so 64 / 10 = 6.4.
        QTest::newRow("small region zooms to 64 px") << 1.0 << QRect(10, 10, 10, 10) << 6.4;
        QTest::newRow("tiny region at most 16") << 1.0 << QRect(10, 10, 2, 1) << 16.0;
        QTest::newRow("large enough keeps the zoom") << 1.0 << QRect(0, 0, 40, 8) << 1.0;
        QTest::newRow("just under 32 screen px") << 1.0 << QRect(0, 0, 31, 31) << 64.0 / 31;
        QTest::newRow("at 32 screen px keeps") << 0.5 << QRect(0, 0, 64, 64) << 0.5;
        // The cap can lower the zoom: 1 * 24 is under 32, 64 / 1 exceeds the cap, so 24 becomes
        // 16.
        QTest::newRow("above 16 with a 1 px region zooms out") << 24.0 << QRect(5, 5, 1, 1) << 16.0;
        QTest::newRow("large region shown small") << 0.02 << QRect(0, 0, 800, 100) << 0.08;
    }

    void zoomToRegion()
    {
        QFETCH(double, zoom);
        QFETCH(QRect, region);
        QFETCH(double, expected);
        ImageViewGeometry g = sideBySide(800, 600, QSize(1000, 800), QSize(1000, 800));
        g.zoom = zoom;
        QVERIFY(g.zoomToRegion(region));
        // QRect::center() is a whole pixel: for the region 10,10 sized 10x10 it is 14,14, and that
        // point has to land on the pane's centre.
        QCOMPARE(g.zoom, expected);
        // With equal sizes the region's centre lands on the centre of each pane.
        const QPointF centre = g.origin(1) + QPointF(region.center()) * g.zoom;
        QVERIFY((centre - g.pane(1).center()).manhattanLength() < 1e-9);
    }

    void zoomToRegionNeedsAreas()
    {
        ImageViewGeometry g = sideBySide(800, 600, QSize(100, 100), QSize(100, 100));
        QVERIFY(!g.zoomToRegion(QRect()));
        g = sideBySide(800, 600, QSize(), QSize());
        QVERIFY(!g.zoomToRegion(QRect(0, 0, 4, 4)));
    }
};

// No application object is created, so the geometry has to work without one.
QTEST_APPLESS_MAIN(TestImageViewGeometry)
#include "tst_imageviewgeometry.moc"
