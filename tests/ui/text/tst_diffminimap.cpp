/*
 * Checks a DiffMiniMap beside one pane: clicks on the map must move the pane's cursor, and line
 * colours, bookmarks and insert marks set on pane or map must appear as pixels at the matching
 * height. Each test builds a MapPage with a chosen number of lines, because the map draws
 * differently above 2000 lines. Pixel tests call refresh() after changing the state and before
 * grabbing the image.
 */
#include "tests/ui/support/guitest.h"
#include "tests/ui/text/panefixture.h"
#include "ui/text/diffminimap.h"
#include "ui/text/syncedplaintextedit.h"
#include "ui/theme/theme.h"

#include <QAbstractTextDocumentLayout>
#include <QHBoxLayout>
#include <QtTest>

using namespace vexalo;
using namespace vexalo::test;

namespace {

struct MapPage {
    QWidget window;
    SyncedPlainTextEdit* pane = new SyncedPlainTextEdit;
    // Needs the pane already constructed, so it must stay declared after it.
    DiffMiniMap* map = new DiffMiniMap(pane);

    explicit MapPage(int lines)
    {
        auto* layout = new QHBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(map);
        layout->addWidget(pane);
        pane->setLineWrapMode(QTextEdit::NoWrap);
        pane->setPlainText(numberedLines(lines));
        window.resize(600, 400);
        window.show();
    }
};

} // namespace

class TestDiffMiniMap : public QObject {
    Q_OBJECT
private slots:
    void settings()
    {
        MapPage page(10);
        // The actual width of 44 is independent of the size hint of 32 checked below.
        QCOMPARE(page.map->width(), 44);
        QCOMPARE(page.map->objectName(), QStringLiteral("DiffMiniMap"));
        QCOMPARE(page.map->sizeHint(), QSize(32, 0));
    }

    void clickAtBottomGoesToLastLine_data()
    {
        QTest::addColumn<int>("lines");
        QTest::newRow("short document") << 5;
        // 2000 and 2001 lie on the two sides of the limit for silhouettes, so clicking is checked
        // in both ways of drawing.
        QTest::newRow("2000 lines") << 2000;
        QTest::newRow("2001 lines") << 2001;
    }
    void clickAtBottomGoesToLastLine()
    {
        QFETCH(int, lines);
        MapPage page(lines);
        QVERIFY(QTest::qWaitForWindowExposed(&page.window));
        // The lowest pixel row must reach the last line even when one pixel stands for several
        // lines; block numbers start at 0, hence lines - 1.
        QTest::mouseClick(page.map, Qt::LeftButton, Qt::NoModifier, QPoint(20, page.map->height() - 1));
        QCOMPARE(page.pane->textCursor().blockNumber(), lines - 1);
        QTest::mouseClick(page.map, Qt::LeftButton, Qt::NoModifier, QPoint(20, 0));
        QCOMPARE(page.pane->textCursor().blockNumber(), 0);
    }

    // Up to 2000 lines silhouettes are drawn; above, only coloured lines have bars.
    void silhouettesOnlyUpTo2000_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("silhouettes");
        QTest::newRow("2000") << 2000 << true;
        QTest::newRow("2001") << 2001 << false;
    }
    void silhouettesOnlyUpTo2000()
    {
        QFETCH(int, lines);
        QFETCH(bool, silhouettes);
        MapPage page(lines);
        QVERIFY(QTest::qWaitForWindowExposed(&page.window));
        page.map->refresh();
        const QImage image = page.map->grab().toImage();
        // Scans one column, x = 5, from top to bottom; a single pixel in the text colour is enough
        // to count as silhouettes.
        int text = 0;
        for (int y = 0; y < image.height(); ++y)
            text += image.pixelColor(5, y) == miniMapTextColor() ? 1 : 0;
        QCOMPARE(text > 0, silhouettes);
    }

    void barsMarksAndFrame()
    {
        MapPage page(100);
        QVERIFY(QTest::qWaitForWindowExposed(&page.window));
        // Hue 0 on the pane is expected as the map's removed colour; the 5000-line test does the
        // same with hue 120 and the added colour.
        page.pane->setLineColors({{50, QColor::fromHsv(0, 200, 200)}});
        page.pane->toggleBookmark(90);
        page.map->setInsertMarks({80});
        page.map->refresh();
        const QImage image = page.map->grab().toImage();
        // Pixels of map per pixel of document. Taking the larger of document and viewport height
        // keeps a short text from being stretched over the whole map.
        const qreal scale = page.map->height() / std::max<qreal>(page.pane->document()->size().height(), page.pane->viewport()->height());
        const auto rowOf = [&](int line) {
            return int(page.pane->document()->documentLayout()->blockBoundingRect(page.pane->document()->findBlockByNumber(line)).center().y() * scale);
        };
        QCOMPARE(image.pixelColor(20, rowOf(50)), miniMapRemovedColor());
        QCOMPARE(image.pixelColor(20, rowOf(80)), miniMapLineMarkColor());
        // Bookmarks are looked for at the left edge, x = 2, while line bars are read at x = 20 and
        // the frame at x = 40, so the checks do not disturb each other.
        QCOMPARE(image.pixelColor(2, rowOf(90)), QColor(QStringLiteral("#E53935")));
        // The frame of the visible part starts at the top while the pane is at the top.
        QVERIFY(image.pixelColor(40, 1) != miniMapBackgroundColor());
        QCOMPARE(image.pixelColor(40, image.height() - 2), miniMapBackgroundColor());
    }

    void uniformMapUsesTheScrollBar()
    {
        MapPage page(5000);
        QVERIFY(QTest::qWaitForWindowExposed(&page.window));
        page.pane->setLineColors({{4999, QColor::fromHsv(120, 200, 200)}});
        page.map->refresh();
        const QImage image = page.map->grab().toImage();
        // The last line's bar sits at the bottom of the map.
        bool added = false;
        for (int y = image.height() - 3; y < image.height(); ++y)
            added = added || image.pixelColor(20, y) == miniMapAddedColor();
        QVERIFY(added);
        QTest::mouseClick(page.map, Qt::LeftButton, Qt::NoModifier, QPoint(20, page.map->height() / 2));
        // One map pixel covers 5000 / height lines, so a click can only be that exact: with a
        // height of 400 the cursor may be 12 + 1 = 13 lines off.
        QVERIFY(std::abs(page.pane->textCursor().blockNumber() - 2500) <= 5000 / page.map->height() + 1);
    }
};

VX_GUI_TEST_MAIN(TestDiffMiniMap)
#include "tst_diffminimap.moc"
