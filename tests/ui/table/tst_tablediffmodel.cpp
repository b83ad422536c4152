/*
 * Checks the model that shows one side of two aligned tables, and the column width rules that go
 * with it. Text tables from rows() go through alignTables(), visibleTableRows() picks the pairs to
 * show, and setRows() hands both to a model built for the left or the right side. The cases then
 * read cells and headers back role by role. Model rows follow the visible pairs, so a row number
 * means the same pair on both sides, even where one side has no row of its own.
 */
#include "tests/ui/support/guitest.h"
#include "ui/table/tablecolumnsizing.h"
#include "ui/table/tablediffmodel.h"
#include "ui/theme/theme.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QColor>
#include <QSignalSpy>
#include <QtTest>

using namespace vexalo;
using namespace vexalo::test;

namespace {

// Splits on '|' into rows and on ',' into cells. Short rows are not padded: "b,2" stays at two
// cells under a header of three. Empty text gives one row with one empty cell, not an empty table.
TableRows rows(const QString& text)
{
    TableRows result;
    for (const QString& row : text.split(QLatin1Char('|')))
        result.append(row.split(QLatin1Char(',')));
    return result;
}

// Left: header, a 1 x, b 2, c 3. Right: header, a 1 y, c 3, d 4 (by key): pairs a (cell 2 differs),
// b left-only, c same, d right-only; header "Note" against "note" differs.
TableAlignment sample(bool headerRow = true)
{
    TableAlignOptions options;
    options.headerRow = headerRow;
    // Without a header row there is no key column either, so the four lines of each side pair up
    // one to one and no row is one-sided; headers() relies on that.
    options.keyColumn = headerRow ? 0 : -1;
    return alignTables(rows(QStringLiteral("id,n,Note|a,1,x|b,2|c,3")), rows(QStringLiteral("id,n,note|a,1,y|c,3|d,4")),
                       options);
}

QString colorName(const QVariant& v)
{
    // An unset role becomes "none", because a default QColor would give "#000000" and pass for
    // black.
    return v.isValid() ? v.value<QColor>().name() : QStringLiteral("none");
}

} // namespace

class TestTableDiffModel : public QObject {
    Q_OBJECT

private slots:
    void underModelTester()
    {
        TableDiffModel model(nullptr, true);
        // Attached before any rows are set, so the tester follows every setRows() call below.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const TableAlignment a = sample();
        model.setRows(a.pairs, visibleTableRows(a.pairs, false), a.headers, a.headerDiffers);
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(model.columnCount(), 3);
        QCOMPARE(model.rowCount(model.index(0, 0)), 0);
        QCOMPARE(model.columnCount(model.index(0, 0)), 0);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        // Only differences this time: the equal pair c drops out, and a, b and d remain. The spy
        // was made after the first fill, so the single reset belongs to this call.
        model.setRows(a.pairs, visibleTableRows(a.pairs, true), a.headers, a.headerDiffers);
        QCOMPARE(reset.count(), 1);
        QCOMPARE(model.rowCount(), 3);
        model.setRows({}, {}, {}, {});
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.columnCount(), 0);
    }

    // The column count comes from all pairs, not just the visible ones. Only pair 0 is shown, with
    // one cell a side, yet the hidden pair holds b,c,d,e on the left and makes it 4 columns. The
    // headers are empty and cannot supply the count.
    void columnCountCoversHiddenPairs()
    {
        TableAlignOptions options;
        options.headerRow = false;
        const TableAlignment a = alignTables(rows(QStringLiteral("a|b,c,d,e")), rows(QStringLiteral("a|b")), options);
        TableDiffModel model(nullptr, false);
        model.setRows(a.pairs, {0}, {}, {});
        QCOMPARE(model.columnCount(), 4);
    }

    // Background and foreground hold keys that roles() turns into the current theme's colours;
    // "none" means the role is unset. Rows 0 to 3 are the pairs a, b, c and d of sample().
    void roles_data()
    {
        QTest::addColumn<int>("theme");
        QTest::addColumn<bool>("isLeft");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("background");
        QTest::addColumn<QString>("foreground");
        QTest::addColumn<QString>("tooltip");
        for (TestTheme theme : {TestTheme::Light, TestTheme::Dark}) {
            const QString t = themeName(theme) + QLatin1Char(' ');
            const int th = int(theme);
            // A one-sided row differs wherever its own cell is not empty: those cells paint as changed.
            QTest::newRow(qPrintable(t + "left, changed cell")) << th << true << 0 << 2 << "x" << "removed"
                                                                << "none" << "左：x\n右：y";
            QTest::newRow(qPrintable(t + "right, changed cell")) << th << false << 0 << 2 << "y" << "added"
                                                                 << "none" << "左：x\n右：y";
            QTest::newRow(qPrintable(t + "left, same cell")) << th << true << 0 << 0 << "a" << "none" << "none" << "";
            QTest::newRow(qPrintable(t + "left-only row, own side")) << th << true << 1 << 0 << "b" << "removed"
                                                                     << "muted" << "左：b\n右：";
            // "b,2" has no third cell and the right side has no such row, so nothing differs here:
            // the cell takes the highlight of a one-sided row and has no tooltip.
            QTest::newRow(qPrintable(t + "left-only row, empty cell")) << th << true << 1 << 2 << "" << "highlight"
                                                                       << "muted" << "";
            QTest::newRow(qPrintable(t + "left-only row, other side")) << th << false << 1 << 2 << "" << "none"
                                                                       << "none" << "";
            QTest::newRow(qPrintable(t + "same row")) << th << false << 2 << 1 << "3" << "none" << "none" << "";
            QTest::newRow(qPrintable(t + "right-only row, own side")) << th << false << 3 << 2 << "" << "highlight"
                                                                      << "muted" << "";
            // The left has no row d, but the right cell holds 4, so the blank left cell still
            // paints as changed and its tooltip shows the 4. On the right side of row b above,
            // both cells are empty and nothing is painted.
            QTest::newRow(qPrintable(t + "right-only row, other side")) << th << true << 3 << 1 << "" << "removed"
                                                                        << "none" << "左：\n右：4";
        }
    }
    void roles()
    {
        QFETCH(int, theme);
        QFETCH(bool, isLeft);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, display);
        QFETCH(QString, background);
        QFETCH(QString, foreground);
        QFETCH(QString, tooltip);
        // Has to come before the colour table, so that the expected colours and the model's
        // answers belong to the same theme.
        ThemeAndLanguage look(TestTheme(theme), QStringLiteral("zh_CN"));
        const QMap<QString, QString> colors{{QStringLiteral("removed"), removedLineColor().name()},
                                            {QStringLiteral("added"), addedLineColor().name()},
                                            {QStringLiteral("highlight"), highlightBackgroundColor().name()},
                                            {QStringLiteral("muted"), mutedTextColor().name()},
                                            {QStringLiteral("none"), QStringLiteral("none")}};
        const TableAlignment a = sample();
        TableDiffModel model(nullptr, isLeft);
        model.setRows(a.pairs, visibleTableRows(a.pairs, false), a.headers, a.headerDiffers);
        const QModelIndex index = model.index(row, column);
        QCOMPARE(model.data(index, Qt::DisplayRole).toString(), display);
        QCOMPARE(colorName(model.data(index, Qt::BackgroundRole)), colors.value(background));
        QCOMPARE(colorName(model.data(index, Qt::ForegroundRole)), colors.value(foreground));
        QCOMPARE(model.data(index, Qt::ToolTipRole).toString(), tooltip);
        QCOMPARE(model.data(index, Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft | Qt::AlignVCenter));
        QVERIFY(!model.data(index, Qt::EditRole).isValid());
        QVERIFY(!model.data(model.index(row, column).sibling(row, 5), Qt::DisplayRole).isValid());
    }

    void headers_data()
    {
        QTest::addColumn<bool>("headerRow");
        QTest::addColumn<bool>("isLeft");
        QTest::addColumn<QString>("names");
        QTest::addColumn<QString>("numbers");
        QTest::addColumn<QString>("rowTips");
        QTest::newRow("left, header row") << true << true << "id,n,Note" << "2,3,4,—" << ",此行仅在左侧存在,,";
        QTest::newRow("right, header row") << true << false << "id,n,Note" << "2,—,3,4" << ",,,此行仅在右侧存在";
        QTest::newRow("left, no header row") << false << true << "1,2,3" << "1,2,3,4" << ",,,";
        QTest::newRow("right, no header row") << false << false << "1,2,3" << "1,2,3,4" << ",,,";
    }
    void headers()
    {
        QFETCH(bool, headerRow);
        QFETCH(bool, isLeft);
        QFETCH(QString, names);
        QFETCH(QString, numbers);
        QFETCH(QString, rowTips);
        const TableAlignment a = sample(headerRow);
        TableDiffModel model(nullptr, isLeft);
        model.setRows(a.pairs, visibleTableRows(a.pairs, false), a.headers, a.headerDiffers);
        QStringList gotNames, gotNumbers, gotTips;
        for (int c = 0; c < model.columnCount(); ++c)
            gotNames << model.headerData(c, Qt::Horizontal).toString();
        for (int r = 0; r < model.rowCount(); ++r) {
            gotNumbers << model.headerData(r, Qt::Vertical).toString();
            gotTips << model.headerData(r, Qt::Vertical, Qt::ToolTipRole).toString();
        }
        QCOMPARE(gotNames.join(QLatin1Char(',')), names);
        QCOMPARE(gotNumbers.join(QLatin1Char(',')), numbers);
        QCOMPARE(gotTips.join(QLatin1Char(',')), rowTips);
        for (int c = 0; c < model.columnCount(); ++c) {
            // Only column 2 differs, "Note" against "note", so the comparison of names respects
            // case.
            const bool differs = headerRow && c == 2;
            QCOMPARE(colorName(model.headerData(c, Qt::Horizontal, Qt::BackgroundRole)),
                     differs ? (isLeft ? removedLineColor() : addedLineColor()).name() : QStringLiteral("none"));
            QCOMPARE(model.headerData(c, Qt::Horizontal, Qt::ToolTipRole).toString(),
                     differs ? QStringLiteral("两侧表头名称不同") : QString());
        }
        QVERIFY(!model.headerData(model.columnCount(), Qt::Horizontal).isValid());
        QVERIFY(!model.headerData(model.rowCount(), Qt::Vertical).isValid());
    }

    // The expected widths are the largest of three values: 64, cells + 18 capped at 480, and
    // header + 30. So 100 and 20 give max(118, 50) = 118, and 20 and 100 give max(38, 130) = 130.
    // The cap does not bind the header: 900 and 500 give max(480, 530) = 530.
    void columnWidth_data()
    {
        QTest::addColumn<int>("cells");
        QTest::addColumn<int>("header");
        QTest::addColumn<int>("width");
        QTest::newRow("empty column") << 0 << 0 << 64;
        QTest::newRow("cells plus padding") << 100 << 20 << 118;
        QTest::newRow("header plus padding") << 20 << 100 << 130;
        QTest::newRow("570-pixel header") << 10 << 570 << 600;
        QTest::newRow("900-pixel content, short header") << 900 << 40 << 480;
        QTest::newRow("content capped under a wide header") << 900 << 500 << 530;
        QTest::newRow("just below the cap") << 462 << 0 << 480;
    }
    void columnWidth()
    {
        QFETCH(int, cells);
        QFETCH(int, header);
        QFETCH(int, width);
        QCOMPARE(tableColumnWidth(cells, header), width);
    }

    // The model shows the left side, but a column also has to fit the right side's cells: the
    // longest measured cell of column 1 is on the right.
    void fittedWidthsMeasureBothSidesOfTheFirstRows()
    {
        TableAlignOptions options;
        options.headerRow = true;
        TableRows left = rows(QStringLiteral("a,b|x,short"));
        TableRows right = rows(QStringLiteral("a,b|x,a much longer right cell"));
        // The run of 300 w's sits below the 300 rows that are measured; if it counted, column 1
        // would come out far wider than the right cell needs.
        for (int i = 0; i < 400; ++i)
            left.append(QStringList{QStringLiteral("x"), i == 350 ? QString(300, QLatin1Char('w')) : QString()});
        const TableAlignment a = alignTables(left, right, options);
        TableDiffModel model(nullptr, true);
        model.setRows(a.pairs, visibleTableRows(a.pairs, false), a.headers, a.headerDiffers);
        const QFontMetrics fm(QApplication::font());
        const QVector<int> widths = fittedTableColumnWidths(model, fm, fm, 300);
        QCOMPARE(widths.size(), 2);
        QCOMPARE(widths.at(0), tableColumnWidth(fm.horizontalAdvance(QStringLiteral("x")), fm.horizontalAdvance(QStringLiteral("a"))));
        // Row 351 lies beyond the measured rows.
        QCOMPARE(widths.at(1), tableColumnWidth(fm.horizontalAdvance(QStringLiteral("a much longer right cell")),
                                                fm.horizontalAdvance(QStringLiteral("b"))));
    }
};

VX_GUI_TEST_MAIN(TestTableDiffModel)
#include "tst_tablediffmodel.moc"
