/*
 * Draws toolbar icons into images and judges them by their pixels: which sizes an icon holds, that
 * an unknown name gives a blank picture, that the two sizes show the same shapes, and that sample
 * points carry the right colour. The tests get their images through rendering(), which fixes size
 * and pixel format so that results can be compared. They share only the constant list of names and
 * change nothing outside themselves, so they may run in any order.
 */
#include "ui/theme/toolbaricons.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

using namespace vexalo;

namespace {

using Accessor = QIcon (*)();

// The loops below cover only the names listed here, so a new icon needs an entry in this list as
// well as a row for its accessor further down.
const QStringList knownNames = {"file", "folder", "open", "save", "save-left", "save-right",
                                "reload", "prev", "next", "swap", "sync", "settings"};

QImage rendering(const QIcon& icon, int size)
{
    // ARGB32 is not premultiplied, so a pixel read gives the colour and the alpha separately. One
    // fixed format also keeps image comparisons from failing over the format a pixmap happens to
    // convert to.
    return icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Counts a pixel with even the faintest alpha, so soft edges count too. A result of 0 therefore
// means a wholly transparent picture.
int opaquePixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 0;
    return count;
}

// The alpha of a 40-pixel rendering averaged over 2 x 2 blocks.
int halvedAlpha(const QImage& big, int x, int y)
{
    // For x = 3, y = 5 this reads columns 6 and 7 of rows 10 and 11. Both x and y must stay below
    // half the size of the big image. The division rounds down: alphas 255, 255, 0, 0 give 127.
    return (qAlpha(big.pixel(2 * x, 2 * y)) + qAlpha(big.pixel(2 * x + 1, 2 * y)) + qAlpha(big.pixel(2 * x, 2 * y + 1))
            + qAlpha(big.pixel(2 * x + 1, 2 * y + 1)))
        / 4;
}

} // namespace

// Lets QTest carry the function pointer as a data column. The macro has to stand at global scope,
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Accessor)

class TestToolbarIcons : public QObject {
    Q_OBJECT
private slots:
    void iconHoldsTwoSizes()
    {
        for (const QString& name : knownNames) {
            const QIcon icon = makeToolbarIcon(name);
            QVERIFY(!icon.isNull());
            // The comparison depends on order, with the small size first. The outer parentheses
            // keep the commas inside the braces from splitting the macro's arguments.
            QCOMPARE(icon.availableSizes(), (QList<QSize>{QSize(20, 20), QSize(40, 40)}));
            // More than 20 of the 400 pixels must be drawn, a low bar that only rules out an empty
            // or nearly empty picture.
            QVERIFY2(opaquePixels(rendering(icon, 20)) > 20, qPrintable(name));
        }
    }

    void unknownNameIsTransparent_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("unknown") << QStringLiteral("frobnicate");
        QTest::newRow("empty") << QString();
        // The last two rows are known names in the wrong case: names are matched exactly.
        QTest::newRow("other case") << QStringLiteral("Folder");
        QTest::newRow("upper case") << QStringLiteral("SAVE-LEFT");
    }
    void unknownNameIsTransparent()
    {
        QFETCH(QString, name);
        const QIcon icon = makeToolbarIcon(name);
        // An unknown name still gives an icon with both sizes; only its pictures are blank.
        QVERIFY(!icon.isNull());
        QCOMPARE(icon.availableSizes().size(), 2);
        QCOMPARE(opaquePixels(rendering(icon, 20)), 0);
        QCOMPARE(opaquePixels(rendering(icon, 40)), 0);
    }

    // The 40-pixel rendering is the same picture at twice the scale.
    void largeRenderingIsTheSmallOneScaled()
    {
        for (const QString& name : knownNames) {
            const QIcon icon = makeToolbarIcon(name);
            const QImage small = rendering(icon, 20);
            const QImage big = rendering(icon, 40);
            int total = 0;
            int worst = 0;
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < 20; ++x) {
                    // Only alpha is compared here, so this test sees differences in shape but not
                    // in colour.
                    const int d = qAbs(qAlpha(small.pixel(x, y)) - halvedAlpha(big, x, y));
                    total += d;
                    worst = qMax(worst, d);
                }
            // 400 is the number of small pixels, 20 x 20. As the division rounds down, the mean
            // passes up to a total of 4799 and fails from 4800. A single pixel may differ by up to
            // 127, which leaves room for edges but not for a missing solid part.
            QVERIFY2(total / 400 < 12 && worst < 128, qPrintable(QStringLiteral("%1: mean %2, worst %3").arg(name).arg(total / 400).arg(worst)));
        }
    }

    // Pixels well inside a shape carry that shape's colour.
    void shapesSitWhereDrawn_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPoint>("pixel"); // in the 40-pixel rendering
        // Written as QColor::name() gives it, in lower case with the alpha first; the leading ff
        // demands a fully opaque pixel.
        QTest::addColumn<QString>("colour");
        QTest::newRow("file text line") << QStringLiteral("file") << QPoint(21, 23) << QStringLiteral("#ff8fa0b0");
        QTest::newRow("save shutter") << QStringLiteral("save") << QPoint(18, 10) << QStringLiteral("#ff3e86d0");
        QTest::newRow("save label") << QStringLiteral("save") << QPoint(20, 27) << QStringLiteral("#ff7fb3ff");
        QTest::newRow("open arrow shaft") << QStringLiteral("open") << QPoint(19, 24) << QStringLiteral("#ff3e86d0");
        QTest::newRow("prev arrow head") << QStringLiteral("prev") << QPoint(16, 20) << QStringLiteral("#ff4c93dc");
        // The mirror point of the row above: in a picture 40 wide, column 16 becomes 39 - 16 = 23.
        // The save-left and save-right rows pair up likewise, 15 with 24.
        QTest::newRow("next arrow head") << QStringLiteral("next") << QPoint(23, 20) << QStringLiteral("#ff4c93dc");
        QTest::newRow("sync upper head") << QStringLiteral("sync") << QPoint(28, 15) << QStringLiteral("#ff4c93dc");
        QTest::newRow("save-left head") << QStringLiteral("save-left") << QPoint(15, 20) << QStringLiteral("#ff4c93dc");
        QTest::newRow("save-right head") << QStringLiteral("save-right") << QPoint(24, 20) << QStringLiteral("#ff4c93dc");
        QTest::newRow("settings track") << QStringLiteral("settings") << QPoint(26, 12) << QStringLiteral("#ff9fb0bf");
        QTest::newRow("reload head") << QStringLiteral("reload") << QPoint(28, 19) << QStringLiteral("#ff4c93dc");
    }
    void shapesSitWhereDrawn()
    {
        QFETCH(QString, name);
        QFETCH(QPoint, pixel);
        QFETCH(QString, colour);
        const QImage image = rendering(makeToolbarIcon(name), 40);
        // fromRgba() keeps the alpha, which the plain QColor constructor for a QRgb would drop.
        // The match is exact, so a sample point must lie clear of blended edges.
        QCOMPARE(QColor::fromRgba(image.pixel(pixel)).name(QColor::HexArgb), colour);
    }

    // The badge arrows are mirror images of each other.
    void prevMirrorsNext()
    {
        const QImage prev = rendering(prevIcon(), 40);
        // Flipped left to right only, so column x of the next icon lands on column 39 - x.
        const QImage next = rendering(nextIcon(), 40).mirrored(true, false);
        int differing = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                differing += qAbs(qAlpha(prev.pixel(x, y)) - qAlpha(next.pixel(x, y))) > 64;
        // Up to 4 of the 1600 pixels may differ by more than a quarter of the alpha range, which
        // allows for small differences along the edges.
        QVERIFY2(differing <= 4, qPrintable(QString::number(differing)));
    }

    void accessorsDrawTheirNames_data()
    {
        QTest::addColumn<Accessor>("accessor");
        QTest::addColumn<QString>("name");
        // The cast gives the value the column's exact type, which QTest checks when the row is
        // filled.
        QTest::newRow("file") << Accessor(fileIcon) << QStringLiteral("file");
        QTest::newRow("folder") << Accessor(folderIcon) << QStringLiteral("folder");
        QTest::newRow("open") << Accessor(openIcon) << QStringLiteral("open");
        QTest::newRow("save") << Accessor(saveIcon) << QStringLiteral("save");
        QTest::newRow("save-left") << Accessor(saveLeftIcon) << QStringLiteral("save-left");
        QTest::newRow("save-right") << Accessor(saveRightIcon) << QStringLiteral("save-right");
        QTest::newRow("reload") << Accessor(reloadIcon) << QStringLiteral("reload");
        QTest::newRow("prev") << Accessor(prevIcon) << QStringLiteral("prev");
        QTest::newRow("next") << Accessor(nextIcon) << QStringLiteral("next");
        QTest::newRow("swap") << Accessor(swapIcon) << QStringLiteral("swap");
        QTest::newRow("sync") << Accessor(syncIcon) << QStringLiteral("sync");
        QTest::newRow("settings") << Accessor(settingsIcon) << QStringLiteral("settings");
    }
    void accessorsDrawTheirNames()
    {
        QFETCH(Accessor, accessor);
        QFETCH(QString, name);
        QCOMPARE(rendering(accessor(), 40), rendering(makeToolbarIcon(name), 40));
        // Every name draws its own picture.
        for (const QString& other : knownNames) {
            // Without this a makeToolbarIcon() that drew one picture for two names would still
            // pass the comparison above.
            if (other != name)
                QVERIFY2(rendering(accessor(), 40) != rendering(makeToolbarIcon(other), 40), qPrintable(other));
        }
    }
};

// QPixmap needs a GUI application object, which this main function creates.
QTEST_MAIN(TestToolbarIcons)
#include "tst_toolbaricons.moc"
