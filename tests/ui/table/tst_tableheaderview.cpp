/*
 * Grabs a table's custom header as an image and reads its pixels. One section of a standard model
 * gets a background colour, and the test looks for that colour near the section's corner, for its
 * absence next door and for the name still drawn on top.
 */
#include "tests/ui/support/guitest.h"
#include "ui/table/tableheaderview.h"
#include "ui/theme/theme.h"

#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

using namespace vexalo;
using namespace vexalo::test;

// The header shows a section's background colour under the theme's style sheet, in both themes.
class TestTableHeaderView : public QObject {
    Q_OBJECT
private slots:
    void differingSectionIsColoured_data()
    {
        QTest::addColumn<int>("theme");
        QTest::newRow("light") << int(TestTheme::Light);
        QTest::newRow("dark") << int(TestTheme::Dark);
    }
    void differingSectionIsColoured()
    {
        QFETCH(int, theme);
        ThemeAndLanguage look(TestTheme(theme), QStringLiteral("zh_CN"));
        QStandardItemModel model(3, 3);
        model.setHorizontalHeaderLabels({QStringLiteral("编号"), QStringLiteral("名称"), QStringLiteral("数量")});
        const QColor colour = removedLineColor();
        model.setHeaderData(1, Qt::Horizontal, colour, Qt::BackgroundRole);
        QTableView view;
        view.setHorizontalHeader(new TableHeaderView(Qt::Horizontal, &view));
        view.setModel(&model);
        QVERIFY(showAndWait(&view, QSize(400, 200)));
        QHeaderView* header = view.horizontalHeader();
        const QImage image = header->grab().toImage();
        const int y = header->height() / 2;
        const int left1 = header->sectionViewportPosition(1);
        // Sampled near the section's top left corner, away from the name, so the pixel holds plain
        // background.
        QCOMPARE(image.pixelColor(left1 + 3, 3).rgb(), colour.rgb());
        // Section 0 has no colour set, which shows that the paint stays inside section 1.
        QVERIFY(image.pixelColor(header->sectionViewportPosition(0) + 3, 3).rgb() != colour.rgb());
        // The name is drawn over the colour: some pixel of the section differs from it.
        bool text = false;
        // Scans the row at half height and stops at the first pixel of another colour.
        for (int x = left1; x < left1 + header->sectionSize(1) && !text; ++x)
            text = image.pixelColor(x, y).rgb() != colour.rgb();
        QVERIFY(text);
        saveScreenshot(header, QStringLiteral("header"));
    }
};

VX_GUI_TEST_MAIN(TestTableHeaderView)
#include "tst_tableheaderview.moc"
