/*
 * Drives a table comparison page through its real widgets and checks what the two views, the
 * summary label, the cell line and the detail panel show. A typical test writes small tables to a
 * temporary folder, opens them in a Page, which waits out the deferred first load, then acts
 * through child widgets or public slots and compares the outcome with row pairs and exact label
 * texts. Row pairs are read from the diff model behind the left view. Data-driven tests take their
 * cases from the matching _data slot. Message boxes and file dialogs are answered by scripted
 * prompts, which have to be queued before the action that opens them.
 */
#include "tests/ui/support/guitest.h"
#include "tests/ui/support/scriptedprompts.h"
#include "ui/table/tablecomparewidget.h"
#include "ui/table/tablediffmodel.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

#include <memory>

using namespace vexalo;
using namespace vexalo::test;

namespace {

// The trailing slash matters, because file names are appended directly to this string.
const QString officeData = QStringLiteral(VEXALO_SOURCE_DIR "/tests/core/documents/data/office/");

// A page on two files, shown, with its first load done.
struct Page {
    // Page owns the widget; the pointers handed out by child(), view() and model() are borrowed
    // and die with it.
    std::unique_ptr<TableCompareWidget> widget;

    // The load is deferred to the event loop, so showing the widget is not enough: the zero wait
    // and the extra event pass let it run. Without them a test could read models that still have
    // no rows.
    Page(const QString& left, const QString& right)
        : widget(new TableCompareWidget(left, right))
    {
        showAndWait(widget.get(), QSize(1280, 640));
        QTest::qWait(0);
        QCoreApplication::processEvents();
    }
    // Finds a child by object name and type. A wrong name aborts the whole run through qFatal,
    // since QVERIFY expands to a plain return and cannot be used in a function that returns a
    // value.
    template <class T>
    T* child(const char* name) const
    {
        T* found = widget->findChild<T*>(QLatin1String(name));
        if (!found)
            qFatal("no child %s", name);
        return found;
    }
    QTableView* view(bool left) const { return child<QTableView>(left ? "leftView" : "rightView"); }
    // The cast is unchecked, so it holds only while each view has a TableDiffModel set directly; a
    // proxy model in between would break it.
    TableDiffModel* model(bool left) const { return static_cast<TableDiffModel*>(view(left)->model()); }
    QString summary() const { return child<QLabel>("summaryLabel")->text(); }
    QString cellInfo() const { return child<QLabel>("cellInfoLabel")->text(); }
    // "2/3 -/4": the shown pairs as (left row/right row).
    QString pairs() const
    {
        // Row numbers are lines of the file counted from 1, with 0 meaning that the side has no
        // such row. With the header row on, the first data row is therefore 2: "id,v" followed by
        // "a,1" on both sides gives "2/2". Both numbers come from the left model's pair, so the
        // right model is not consulted here.
        QStringList out;
        for (int r = 0; r < model(true)->rowCount(); ++r) {
            const TableRowPair* p = model(true)->pairAt(r);
            out << (p->leftRow ? QString::number(p->leftRow) : QStringLiteral("-")) + QLatin1Char('/')
                       + (p->rightRow ? QString::number(p->rightRow) : QStringLiteral("-"));
        }
        return out.join(QLatin1Char(' '));
    }
    int differingRows() const
    {
        // Adds the flag as 0 or 1. Only rows in the model are visited, so a filter on the page
        // also limits this count.
        int n = 0;
        for (int r = 0; r < model(true)->rowCount(); ++r)
            n += model(true)->pairAt(r)->rowDiffers;
        return n;
    }
};

} // namespace

class TestTableCompareWidget : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs this first and skips the other tests if it fails, so a wrong source directory
    // shows up once instead of as a string of load errors.
    void initTestCase() { QVERIFY(QFileInfo::exists(officeData + QStringLiteral("book.xlsx"))); }

    // Builds the widget directly, because the Page constructor would already have run the deferred
    // load that is observed here.
    void loadsOnTheNextTurnAndStartsAtTheFirstRow()
    {
        FixtureFolder dir;
        const QString l = dir.put(QStringLiteral("l.csv"), "id,v\na,1\nb,2\n");
        const QString r = dir.put(QStringLiteral("r.csv"), "id,v\na,1\nb,3\n");
        TableCompareWidget page(l, r);
        QSignalSpy paths(&page, &TableCompareWidget::pathsChanged);
        QCOMPARE(page.leftPath, l);
        QCOMPARE(page.findChild<QLineEdit*>(QStringLiteral("rightEdit"))->text(), r);
        // No event has been processed yet, so the model must still be empty; the retrying compare
        // on the next line spins the event loop until both data rows arrive.
        QCOMPARE(page.findChild<QTableView*>(QStringLiteral("leftView"))->model()->rowCount(), 0);
        QTRY_COMPARE(page.findChild<QTableView*>(QStringLiteral("leftView"))->model()->rowCount(), 2);
        // The first load must not announce a path change, as the paths are still those given to
        // the constructor.
        QCOMPARE(paths.count(), 0);
        // The header line is not counted as a row: two data rows per side, of which only b
        // differs, in one cell (2 against 3).
        QCOMPARE(page.findChild<QLabel*>(QStringLiteral("summaryLabel"))->text(),
                 QStringLiteral("按行序对齐 · 左 2 行 / 右 2 行 · 不同 1 行 · 不同单元格 1 个"));
        QCOMPARE(page.findChild<QTableView*>(QStringLiteral("leftView"))->currentIndex().row(), 0);
        QCOMPARE(page.findChild<QLabel*>(QStringLiteral("cellInfoLabel"))->text(), QStringLiteral("列「id」  左: a   右: a"));
    }

    // Crosses both sheets with both sides, so the workbook is read as the left and as the right
    // table.
    void workbookAgainstItsCsv_data()
    {
        QTest::addColumn<bool>("workbookLeft");
        QTest::addColumn<int>("sheet");
        QTest::addColumn<QString>("csv");
        QTest::newRow("Data, workbook left") << true << 0 << "book-Data.expected.csv";
        QTest::newRow("Data, workbook right") << false << 0 << "book-Data.expected.csv";
        QTest::newRow("Second, workbook left") << true << 1 << "book-Second.expected.csv";
        QTest::newRow("Second, workbook right") << false << 1 << "book-Second.expected.csv";
    }
    void workbookAgainstItsCsv()
    {
        QFETCH(bool, workbookLeft);
        QFETCH(int, sheet);
        QFETCH(QString, csv);
        const QString book = officeData + QStringLiteral("book.xlsx");
        const QString text = officeData + csv;
        Page page(workbookLeft ? book : text, workbookLeft ? text : book);
        auto* sheets = page.child<QComboBox>("sheetCombo");
        QVERIFY(sheets->isVisible());
        // One text file is involved, yet the delimiter box is disabled as soon as the other side
        // is a workbook.
        QVERIFY(!page.child<QComboBox>("delimiterCombo")->isEnabled());
        QCOMPARE(sheets->count(), 2);
        QCOMPARE(sheets->itemText(0), QStringLiteral("Data"));
        sheets->setCurrentIndex(sheet);
        QCOMPARE(sheets->currentIndex(), sheet);
        // Guards the next check: two empty tables would also have zero differing rows.
        QVERIFY(page.model(true)->rowCount() > 0);
        QCOMPARE(page.differingRows(), 0);
        QVERIFY2(page.summary().contains(QStringLiteral("不同 0 行")), qPrintable(page.summary()));
    }

    // The choice column is an index into the delimiter box: 0 lets each file have its own
    // delimiter, 1 forces comma and 2 forces semicolon on both sides.
    void delimiters_data()
    {
        QTest::addColumn<QString>("leftName");
        QTest::addColumn<QByteArray>("left");
        QTest::addColumn<QString>("rightName");
        QTest::addColumn<QByteArray>("right");
        QTest::addColumn<int>("choice");
        QTest::addColumn<int>("differing");
        // The quoted "a;b" holds a semicolon inside a comma-separated field; it must neither split
        // the field nor mislead the choice of delimiter.
        const QByteArray comma = "id,name,n\n1,\"a;b\",2\n2,c,3\n";
        QTest::newRow("csv beside tsv") << "t.csv" << comma << "t.tsv" << QByteArray("id\tname\tn\n1\ta;b\t2\n2\tc\t3\n")
                                        << 0 << 0;
        QTest::newRow("tsv beside csv") << "t.tsv" << QByteArray("id\tname\tn\n1\ta;b\t2\n2\tc\t3\n") << "t.csv"
                                        << comma << 0 << 0;
        // The left line splits into four fields (1, a, b, 2) and the right one into three (1, a;b,
        // 2), hence one differing row.
        QTest::newRow("semicolon beside comma") << "s.csv" << QByteArray("id;name;n\n1;a;b;2\n") << "c.csv"
                                                << QByteArray("id,name,n\n1,a;b,2\n") << 0 << 1;
        QTest::newRow("semicolon beside comma, same table") << "s.csv" << QByteArray("id;name;n\n1;x;2\n2;c;3\n")
                                                            << "c.csv" << QByteArray("id,name,n\n1,x,2\n2,c,3\n") << 0 << 0;
        // Forced to comma, the left file no longer splits: "1;x;2" is a single cell against 1, x
        // and 2, so both data rows differ.
        QTest::newRow("chosen comma applies to both") << "s.csv" << QByteArray("id;name;n\n1;x;2\n2;c;3\n")
                                                      << "c.csv" << QByteArray("id,name,n\n1,x,2\n2,c,3\n") << 1 << 2;
        // The same bytes under two extensions: the chosen semicolon has to win over what .tsv
        // would suggest, so that both sides split alike.
        QTest::newRow("chosen semicolon applies to both") << "a.csv" << QByteArray("id;n\n1;2\n") << "b.tsv"
                                                          << QByteArray("id;n\n1;2\n") << 2 << 0;
    }
    void delimiters()
    {
        QFETCH(QString, leftName);
        QFETCH(QByteArray, left);
        QFETCH(QString, rightName);
        QFETCH(QByteArray, right);
        QFETCH(int, choice);
        QFETCH(int, differing);
        FixtureFolder dir;
        // Separate subfolders keep the two sides apart even if a case gives them the same file
        // name.
        Page page(dir.put(QStringLiteral("l/") + leftName, left), dir.put(QStringLiteral("r/") + rightName, right));
        QVERIFY(!page.child<QComboBox>("sheetCombo")->isVisible());
        QVERIFY(page.child<QComboBox>("delimiterCombo")->isEnabled());
        page.child<QComboBox>("delimiterCombo")->setCurrentIndex(choice);
        QCOMPARE(page.differingRows(), differing);
    }

    // The key box is rebuilt from the new header names; the rows are paired by the column it shows.
    void keyColumnFollowsTheBoxAfterHeadersChange()
    {
        // Declared before the page, so the folder is destroyed after it.
        FixtureFolder dir;
        const QString l = dir.put(QStringLiteral("l.csv"), "id,name\n1,alice\n2,bob\n");
        const QString r = dir.put(QStringLiteral("r.csv"), "id,name\n2,bob\n1,alice\n");
        Page page(l, r);
        auto* key = page.child<QComboBox>("keyCombo");
        // Entry 0 is pairing by row order, followed by one entry per column, so column c sits at
        // index c + 1.
        QCOMPARE(key->count(), 3);
        key->setCurrentIndex(2);
        QCOMPARE(page.pairs(), QStringLiteral("2/3 3/2"));
        QVERIFY(page.summary().startsWith(QStringLiteral("按主键列「name」对齐")));

        // Swaps the columns so that a selection kept by index would show. Index 2 is now id, which
        // would pair as "2/2 3/3"; keeping the name moves the box to index 1 and still gives "2/3
        // 3/2".
        dir.put(QStringLiteral("l.csv"), "name,id\nalice,1\nbob,2\n");
        dir.put(QStringLiteral("r.csv"), "name,id\nbob,1\nalice,2\n");
        page.widget->refreshCompare();
        QCOMPARE(key->currentText(), QStringLiteral("name"));
        QCOMPARE(key->currentIndex(), 1);
        QCOMPARE(page.pairs(), QStringLiteral("2/3 3/2"));
        QVERIFY(page.summary().startsWith(QStringLiteral("按主键列「name」对齐")));
        QCOMPARE(page.differingRows(), 2);  // the ids differ

        // Only the left file loses the name column. A key that is missing on one side cannot pair
        // rows, so the box falls back to row order.
        dir.put(QStringLiteral("l.csv"), "other,id\nalice,1\nbob,2\n");
        page.widget->refreshCompare();
        QCOMPARE(key->currentIndex(), 0);
        QCOMPARE(page.pairs(), QStringLiteral("2/2 3/3"));
        QVERIFY(page.summary().startsWith(QStringLiteral("按行序对齐")));
    }

    // The two headers differ in one name, v against w, which is first reported as a header
    // difference and then, with the header row off, as an ordinary differing cell.
    void headerRowOff()
    {
        FixtureFolder dir;
        Page page(dir.put(QStringLiteral("l.csv"), "id,v\na,1\n"), dir.put(QStringLiteral("r.csv"), "id,w\na,1\n"));
        QVERIFY(page.summary().endsWith(QStringLiteral(" · 表头有差异")));
        page.child<QCheckBox>("headerRowCheck")->setChecked(false);
        auto* key = page.child<QComboBox>("keyCombo");
        // Without a header row there are no column names to offer as a key, so only the row order
        // entry remains and the box is disabled.
        QCOMPARE(key->count(), 1);
        QCOMPARE(key->itemText(0), QStringLiteral("按行序对齐"));
        QVERIFY(!key->isEnabled());
        QCOMPARE(page.pairs(), QStringLiteral("1/1 2/2"));
        QCOMPARE(page.model(true)->headerData(0, Qt::Vertical).toString(), QStringLiteral("1"));
        // Column 1 is the one whose names differed; with no header row there is nothing to mark in
        // the header.
        QVERIFY(!page.model(true)->headerData(1, Qt::Horizontal, Qt::BackgroundRole).isValid());
        // The exact match also proves that the header difference suffix is gone.
        QCOMPARE(page.summary(), QStringLiteral("按行序对齐 · 左 2 行 / 右 2 行 · 不同 1 行 · 不同单元格 1 个"));
    }

    void differencesOnly()
    {
        FixtureFolder dir;
        Page page(dir.put(QStringLiteral("l.csv"), "h\na\nb\nc\n"), dir.put(QStringLiteral("r.csv"), "h\na\nx\nc\n"));
        auto* only = page.child<QCheckBox>("diffOnlyCheck");
        only->setChecked(true);
        QCOMPARE(page.pairs(), QStringLiteral("3/3"));
        QVERIFY(page.summary().endsWith(QStringLiteral(" · 仅显示 1 行")));
        // The filter changes which rows are shown, not the totals: 3 rows per side are still
        // reported although only b against x remains visible.
        QCOMPARE(page.summary(), QStringLiteral("按行序对齐 · 左 3 行 / 右 3 行 · 不同 1 行 · 不同单元格 1 个 · 仅显示 1 行"));

        // Both sides name the same file, so the filter leaves no row at all.
        Page same(dir.put(QStringLiteral("s.csv"), "h\na\n"), dir.path(QStringLiteral("s.csv")));
        // Checked while a row is still current, so that the later check for a hidden panel means
        // something.
        QVERIFY(same.child<QTableWidget>("detailTable")->isVisible());
        same.child<QCheckBox>("diffOnlyCheck")->setChecked(true);
        QCOMPARE(same.model(true)->rowCount(), 0);
        QCOMPARE(same.model(false)->rowCount(), 0);
        QVERIFY(same.cellInfo().isEmpty());
        QVERIFY(!same.child<QTableWidget>("detailTable")->isVisible());
        // With no differences, stepping must neither fail nor leave a "last difference" tooltip.
        same.widget->goNextDiff();
        QVERIFY(same.child<QLabel>("summaryLabel")->toolTip().isEmpty());
    }

    void missingRightFile()
    {
        ThemeAndLanguage look(currentTheme(), QStringLiteral("zh_CN"));
        FixtureFolder dir;
        const QString missing = dir.path(QStringLiteral("gone.csv"));
        Page page(dir.put(QStringLiteral("l.csv"), "id\na\nb\n"), missing);
        QCOMPARE(page.summary(), QStringLiteral("右侧：无法打开文件：%1").arg(missing));
        QVERIFY(page.child<QLabel>("summaryLabel")->styleSheet().contains(QStringLiteral("color:#C62828")));
        // A side that fails to load does not block the other: each left row is still listed,
        // paired with nothing.
        QCOMPARE(page.pairs(), QStringLiteral("2/- 3/-"));
        QVERIFY(page.model(true)->pairAt(0)->leftOnly && page.model(true)->pairAt(1)->leftOnly);
        QCOMPARE(page.cellInfo(), QStringLiteral("列「id」  左: a   右:    （仅左侧存在）"));

        ScriptedPrompts prompts;
        prompts.answer(QStringLiteral("路径无效"), QStringLiteral("右侧文件不存在：\n") + missing, QStringLiteral("确定"));
        QSignalSpy paths(page.widget.get(), &TableCompareWidget::pathsChanged);
        // Comparing again with the file still missing asks once, emits nothing and keeps the rows
        // already shown.
        page.child<QPushButton>("compareButton")->click();
        QCOMPARE(prompts.records().size(), 1);
        QCOMPARE(paths.count(), 0);
        QCOMPARE(page.pairs(), QStringLiteral("2/- 3/-"));

        dir.put(QStringLiteral("gone.csv"), "id\na\n");
        // The path text is unchanged, but a successful compare still emits pathsChanged. Row a now
        // pairs, b stays on the left only, and the error colour is cleared.
        page.child<QPushButton>("compareButton")->click();
        QCOMPARE(paths.count(), 1);
        QCOMPARE(page.pairs(), QStringLiteral("2/2 3/-"));
        QVERIFY(!page.child<QLabel>("summaryLabel")->styleSheet().contains(QStringLiteral("#C62828")));
    }

    void applyingPaths()
    {
        ThemeAndLanguage look(currentTheme(), QStringLiteral("zh_CN"));
        FixtureFolder dir;
        const QString a = dir.put(QStringLiteral("a.csv"), "id\n1\n");
        const QString b = dir.put(QStringLiteral("b.csv"), "id\n2\n");
        Page page(a, b);
        QSignalSpy paths(page.widget.get(), &TableCompareWidget::pathsChanged);
        auto* left = page.child<QLineEdit>("leftEdit");
        auto* right = page.child<QLineEdit>("rightEdit");
        {
            // The inner scope ends this prompt script before the second one below is created.
            ScriptedPrompts prompts;
            prompts.answer(QStringLiteral("表格比较"), QStringLiteral("请填写左右两侧的表格文件。"), QStringLiteral("确定"));
            prompts.answer(QStringLiteral("路径无效"), QStringLiteral("左侧文件不存在：\nnowhere.csv"), QStringLiteral("确定"));
            // Spaces alone count as an empty path, so the first queued message is expected.
            right->setText(QStringLiteral("   "));
            page.child<QPushButton>("compareButton")->click();
            right->setText(b);
            // The expected message shows the name without its surrounding spaces, so the input is
            // trimmed. Return in the field has to act like the compare button.
            left->setText(QStringLiteral(" nowhere.csv "));
            QTest::keyClick(left, Qt::Key_Return);
            QCOMPARE(paths.count(), 0);
        }
        // Puts a valid path back, so that the swap starts from two existing files.
        left->setText(a);
        page.child<QPushButton>("swapButton")->click();
        QCOMPARE(paths.count(), 1);
        // The first signal argument is the new left path. The model check below then proves that
        // the tables were reloaded too, since 2 is the value in b.csv.
        QCOMPARE(paths.last().at(0).toString(), b);
        QCOMPARE(page.widget->leftPath, b);
        QCOMPARE(page.widget->rightPath, a);
        QCOMPARE(page.model(true)->data(page.model(true)->index(0, 0)).toString(), QStringLiteral("2"));

        ScriptedPrompts prompts;
        // Cancelling the dialog must leave the path field as it was.
        prompts.cancel(QStringLiteral("选择左侧表格"));
        page.widget->browseLeft();
        QCOMPARE(left->text(), b);
        const QString c = dir.put(QStringLiteral("c.csv"), "id\n3\n");
        prompts.answerFiles(QStringLiteral("选择右侧表格"), {c}, dir.path(QString()));
        page.widget->browseRight();
        // A chosen file is applied at once, without a click on the compare button: one signal from
        // the swap and one from here.
        QCOMPARE(paths.count(), 2);
        QCOMPARE(page.widget->rightPath, c);
        QVERIFY(prompts.records().last().filter.contains(QStringLiteral("*.xlsm")));
    }

    // Rows 1 and 3 differ (b against B, d against D), which also shows that case counts. Stepping
    // stops at either end and leaves a tooltip instead of wrapping round.
    void navigationAtBothEnds()
    {
        FixtureFolder dir;
        Page page(dir.put(QStringLiteral("l.csv"), "h\na\nb\nc\nd\ne\n"), dir.put(QStringLiteral("r.csv"), "h\na\nB\nc\nD\ne\n"));
        auto* summary = page.child<QLabel>("summaryLabel");
        auto* view = page.view(true);
        // The starting row 0 is equal on both sides, so there is no difference before it.
        QCOMPARE(view->currentIndex().row(), 0);
        page.widget->goPrevDiff();
        QCOMPARE(summary->toolTip(), QStringLiteral("已经是第一处差异"));
        QCOMPARE(view->currentIndex().row(), 0);
        page.widget->goNextDiff();
        QCOMPARE(view->currentIndex().row(), 1);
        QCOMPARE(page.view(false)->currentIndex().row(), 1);
        page.widget->goNextDiff();
        QCOMPARE(view->currentIndex().row(), 3);
        page.widget->goNextDiff();
        QCOMPARE(summary->toolTip(), QStringLiteral("已经是最后一处差异"));
        QCOMPARE(view->currentIndex().row(), 3);
        page.widget->goPrevDiff();
        QCOMPARE(view->currentIndex().row(), 1);
        QCOMPARE(summary->toolTip(), QStringLiteral("已经是最后一处差异"));  // not cleared by a later step
        QCOMPARE(page.cellInfo(), QStringLiteral("列「h」  左: b   右: B"));
    }

    void columnWidthsFromMeasuredTexts()
    {
        FixtureFolder dir;
        const QFont headerFont = QApplication::font();
        const QFontMetrics header(headerFont);
        QString wide = QStringLiteral("W");
        // Grows the name until it measures at least 570, so with the 30 of padding the column
        // needs at least 600. That is above the 480 expected for the long cell, which shows that
        // the cell limit does not cut a header.
        while (header.horizontalAdvance(wide) < 570)
            wide += QLatin1Char('W');
        const QString longCell(200, QLatin1Char('m'));
        const QByteArray csv = "id," + wide.toUtf8() + ",n\n1,x," + longCell.toUtf8() + "\n";
        Page page(dir.put(QStringLiteral("l.csv"), csv), dir.put(QStringLiteral("r.csv"), csv));
        QTableView* left = page.view(true);
        // The expected widths are computed from this font, so they hold only if the header really
        // uses it.
        QCOMPARE(left->horizontalHeader()->font(), headerFont);
        const QFontMetrics cells(left->font());
        // Makes sure the cell text is far beyond the limit on whatever font the machine has;
        // otherwise 480 could be its natural width.
        QVERIFY(cells.horizontalAdvance(longCell) > 900);
        for (QTableView* view : {left, page.view(false)}) {
            QCOMPARE(view->columnWidth(1), header.horizontalAdvance(wide) + 30);
            QCOMPARE(view->columnWidth(2), 480);
            // Short columns do not shrink below 64; above that, the header text plus padding
            // decides.
            QCOMPARE(view->columnWidth(0), std::max(64, header.horizontalAdvance(QStringLiteral("id")) + 30));
        }
        QCOMPARE(page.child<QTableWidget>("detailTable")->columnWidth(2), 480);
    }

    void viewsFollowEachOther()
    {
        FixtureFolder dir;
        QByteArray l = "id,a,b,c,d,e,f,g,h,i,j\n";
        QByteArray r = l;
        for (int i = 0; i < 200; ++i) {
            const QByteArray row = QByteArray::number(i) + ",aaaaaaaaaaaa,bbbbbbbbbbbb,c,d,e,f,g,h,i,jjjjjjjjjjjjjjjj\n";
            l += row;
            // Only row 150 differs. Ids start at 0, so an id equals its model row, which the
            // checks below rely on.
            r += i == 150 ? QByteArray::number(i) + ",changed,b,c,d,e,f,g,h,i,j\n" : row;
        }
        Page page(dir.put(QStringLiteral("l.csv"), l), dir.put(QStringLiteral("r.csv"), r));
        QTableView* left = page.view(true);
        QTableView* right = page.view(false);
        auto* detail = page.child<QTableWidget>("detailTable");

        // Scrolls once from each side, as a link that works in one direction only would pass a
        // single check.
        left->verticalScrollBar()->setValue(40);
        QCOMPARE(right->verticalScrollBar()->value(), 40);
        right->verticalScrollBar()->setValue(70);
        QCOMPARE(left->verticalScrollBar()->value(), 70);
        QVERIFY(left->horizontalScrollBar()->maximum() > 0);
        left->horizontalScrollBar()->setValue(left->horizontalScrollBar()->maximum());
        QCOMPARE(right->horizontalScrollBar()->value(), left->horizontalScrollBar()->value());
        // The detail table may have a shorter scroll range than the views, so its position is
        // limited to its own maximum.
        QCOMPARE(detail->horizontalScrollBar()->value(), qMin(left->horizontalScrollBar()->value(),
                                                              detail->horizontalScrollBar()->maximum()));

        // A width set in either view reaches the other one, and the detail panel follows the
        // views.
        left->horizontalHeader()->resizeSection(3, 211);
        QCOMPARE(right->columnWidth(3), 211);
        QCOMPARE(detail->columnWidth(3), 211);
        right->horizontalHeader()->resizeSection(4, 95);
        QCOMPARE(left->columnWidth(4), 95);
        // The link is one-way: resizing in the detail panel leaves both views alone.
        detail->horizontalHeader()->resizeSection(5, 150);
        QCOMPARE(left->columnWidth(5), right->columnWidth(5));
        QVERIFY(left->columnWidth(5) != 150);
        page.widget->refreshColors();  // the detail panel keeps its recorded widths
        QCOMPARE(detail->columnWidth(5), 150);
        QCOMPARE(detail->columnWidth(3), 211);

        right->setCurrentIndex(page.model(false)->index(12, 2));
        QCOMPARE(left->currentIndex().row(), 12);
        QCOMPARE(page.cellInfo(), QStringLiteral("列「b」  左: bbbbbbbbbbbb   右: bbbbbbbbbbbb"));
        QCOMPARE(detail->item(0, 0)->text(), QStringLiteral("12"));
        // Moves the current row to 30, from where the next difference is row 150, well outside the
        // visible part.
        left->setCurrentIndex(page.model(true)->index(30, 1));
        QCOMPARE(right->currentIndex().row(), 30);

        page.widget->goNextDiff();
        QCOMPARE(left->currentIndex().row(), 150);
        QCOMPARE(right->currentIndex().row(), 150);
        QCOMPARE(left->verticalScrollBar()->value(), right->verticalScrollBar()->value());
        // The position is relative to the viewport, so this proves that the row was scrolled into
        // sight and not merely made current.
        QVERIFY(left->rowViewportPosition(150) > 0 && left->rowViewportPosition(150) < left->viewport()->height());
        // Detail row 0 holds the left side and row 1 the right side; a differing cell takes the
        // removed colour on the left and the added colour on the right.
        QCOMPARE(detail->item(1, 1)->text(), QStringLiteral("changed"));
        QCOMPARE(detail->item(1, 1)->background().color(), addedLineColor());
        QCOMPARE(detail->item(0, 1)->background().color(), removedLineColor());
        // Enabled and nothing else: detail cells can be neither selected nor edited.
        QCOMPARE(detail->item(0, 1)->flags(), Qt::ItemIsEnabled);
        QCOMPARE(left->verticalHeader()->sectionSize(150), 22);
    }

    void clickingACellOfTheRightView()
    {
        FixtureFolder dir;
        Page page(dir.put(QStringLiteral("l.csv"), "id,name,n\n1,a,x\n2,b,y\n"),
                  dir.put(QStringLiteral("r.csv"), "id,name,n\n1,a,x\n2,B,z\n3,c\n"));
        QTableView* right = page.view(false);
        const QModelIndex cell = page.model(false)->index(1, 2);
        // Mouse events for cells are handled on the viewport, so the click goes there, at the
        // centre of the cell.
        QTest::mouseClick(right->viewport(), Qt::LeftButton, {}, right->visualRect(cell).center());
        QCOMPARE(page.cellInfo(), QStringLiteral("列「n」  左: y   右: z"));
        QCOMPARE(page.child<QLabel>("cellInfoLabel")->toolTip(), page.cellInfo());
        auto* detail = page.child<QTableWidget>("detailTable");
        QCOMPARE(detail->columnCount(), 3);
        QCOMPARE(detail->horizontalHeaderItem(1)->text(), QStringLiteral("name"));
        QCOMPARE(detail->item(0, 1)->text(), QStringLiteral("b"));
        QCOMPARE(detail->item(1, 1)->text(), QStringLiteral("B"));
        QCOMPARE(detail->item(1, 2)->text(), QStringLiteral("z"));
        QCOMPARE(page.view(true)->currentIndex().row(), 1);

        // The third right row has no partner and only two fields; its name cell is c, while the
        // left side stays blank.
        const QModelIndex extra = page.model(false)->index(2, 1);
        QTest::mouseClick(right->viewport(), Qt::LeftButton, {}, right->visualRect(extra).center());
        QCOMPARE(page.cellInfo(), QStringLiteral("列「name」  左:    右: c   （仅右侧存在）"));
        // A row found on one side only gets the highlight colour instead of the added one, and the
        // empty side gets no brush.
        QCOMPARE(detail->item(1, 0)->background().color(), highlightBackgroundColor());
        QCOMPARE(detail->item(0, 0)->background().style(), Qt::NoBrush);
    }

    void screenshots()
    {
        FixtureFolder dir;
        Page page(dir.put(QStringLiteral("left.csv"),
                          "编号,名称,数量,备注\n1,苹果,10,新鲜\n2,香蕉,20,\n3,橙子,30,进口\n4,葡萄,40,季节\n5,西瓜,5,大\n"),
                  dir.put(QStringLiteral("right.csv"),
                          "编号,名称,数量,说明\n1,苹果,12,新鲜\n3,橙子,30,进口\n2,香蕉,20,熟透\n5,西瓜,5,大\n6,芒果,8,新品\n"));
        // Index 1 is the first column, so rows pair by number even where the right file has them
        // in another order.
        page.child<QComboBox>("keyCombo")->setCurrentIndex(1);
        page.widget->goNextDiff();
        page.widget->goNextDiff();
        // Rows follow the left file, including its unmatched number 4 (5/-); number 6, found only
        // on the right, comes last.
        QCOMPARE(page.pairs(), QStringLiteral("2/2 3/4 4/3 5/- 6/5 -/6"));
        saveScreenshot(page.widget.get(), QStringLiteral("bykey"));
        // Switches to the other theme while the page is open; the page is then told explicitly to
        // take up the new colours.
        applyTestTheme(currentTheme() == TestTheme::Light ? TestTheme::Dark : TestTheme::Light);
        page.widget->refreshColors();
        saveScreenshot(page.widget.get(), QStringLiteral("bykey-switched"));
        // The theme is shared by the whole test program, so it is switched back for whatever runs
        // next.
        applyTestTheme(currentTheme() == TestTheme::Light ? TestTheme::Dark : TestTheme::Light);
    }
};

// The .moc include below is needed because a class with Q_OBJECT is defined in this source file
// and not in a header.
VX_GUI_TEST_MAIN(TestTableCompareWidget)
#include "tst_tablecomparewidget.moc"
