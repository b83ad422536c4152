// The table tab on a 200k-row x 10-column CSV pair paired by key (2 % of the cells changed, 1 % of
// the rows one-sided, the right side shuffled), and on a 200k-row workbook.

#include "bench/ui/uibenchharness.h"
#include "ui/table/tablecomparewidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <random>
#include <memory>

using namespace vexalo;

namespace {

// The share of one-sided rows is derived from this count, while the right-only rows below spell
// out their ten columns and have to be changed together with columnCount.
constexpr int rowCount = 200000;
constexpr int columnCount = 10;

using uibench::folder;
using uibench::writeFile;

// left.csv and right.csv, written once.
const QStringList& csvPair()
{
    static const QStringList paths = [] {
        // The fixed seed gives the same tables in every run. One generator draws the cell values
        // first and then the left-out rows and changed cells, so an added or moved draw changes
        // everything after it.
        QRandomGenerator rnd(32);
        QVector<QByteArray> rows;
        rows.reserve(rowCount);
        for (int r = 0; r < rowCount; ++r) {
            // Keys K0 to K199999 are unique. No cell contains a comma, a quote or a line break, so
            // rows can be joined and split at commas without CSV quoting.
            QByteArray row = "K" + QByteArray::number(r);
            for (int c = 1; c < columnCount; ++c)
                row += ",v" + QByteArray::number(rnd.bounded(100000));
            rows.append(row);
        }
        QByteArray header = "id";
        for (int c = 1; c < columnCount; ++c)
            header += ",col" + QByteArray::number(c);
        QByteArray left = header + '\n';
        for (const QByteArray& row : rows)
            left += row + '\n';
        QVector<QByteArray> right;
        right.reserve(rowCount);
        for (int r = 0; r < rowCount; ++r) {
            // One row in 200 is left out, about 1,000; with the 1,000 right-only rows added below,
            // that is about 1 % of the rows.
            if (rnd.bounded(200) == 0)
                continue;  // left-only
            QList<QByteArray> cells = rows.at(r).split(',');
            // Column 0 is skipped so that the key stays intact and the row can still be paired.
            // One cell in 50 gets an x appended, which always differs from the original, as that
            // ends in a digit.
            for (int c = 1; c < columnCount; ++c) {
                if (rnd.bounded(50) == 0)
                    cells[c] += "x";
            }
            right.append(cells.join(','));
        }
        // The prefix N cannot collide with the K keys, so these 1,000 rows have no partner on the
        // left. The key and the letters a to i fill the ten columns.
        for (int i = 0; i < rowCount / 200; ++i)
            right.append("N" + QByteArray::number(i) + ",a,b,c,d,e,f,g,h,i");  // right-only
        // After the shuffle a row's position says nothing about its partner, so only the key can
        // pair the two sides. Another standard library may produce a different order from the same
        // seed.
        std::shuffle(right.begin(), right.end(), std::mt19937(7));
        QByteArray rightText = header + '\n';
        for (const QByteArray& row : right)
            rightText += row + '\n';
        const QString l = folder().filePath(QStringLiteral("left.csv"));
        const QString r = folder().filePath(QStringLiteral("right.csv"));
        writeFile(l, left);
        writeFile(r, rightText);
        return QStringList{l, r};
    }();
    return paths;
}

// A workbook with the left table's rows as one sheet of inline strings, written by Python's zipfile.
QString workbook()
{
    // The script copies cell values into the XML unescaped, which works because they consist of
    // letters and digits only. col() turns 0 to 9 into A to J and would run out of letters after
    // 26 columns. Row numbers start at 1, with the CSV header as row 1.
    static const QString path = [] {
        const QString out = folder().filePath(QStringLiteral("big.xlsx"));
        const QString script = QStringLiteral(
            "import sys, zipfile, csv\n"
            "rows = list(csv.reader(open(sys.argv[1], newline='')))\n"
            "def col(i):\n"
            "    return chr(65 + i)\n"
            "parts = ['<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>']\n"
            "for r, row in enumerate(rows, 1):\n"
            "    parts.append('<row r=\"%d\">' % r + ''.join('<c r=\"%s%d\" t=\"inlineStr\"><is><t>%s</t></is></c>' % (col(i), r, v) for i, v in enumerate(row)) + '</row>')\n"
            "parts.append('</sheetData></worksheet>')\n"
            "z = zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_DEFLATED)\n"
            "z.writestr('xl/workbook.xml', '<workbook xmlns:r=\"r\"><sheets><sheet name=\"Big\" r:id=\"rId1\"/></sheets></workbook>')\n"
            "z.writestr('xl/_rels/workbook.xml.rels', '<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>')\n"
            "z.writestr('xl/worksheets/sheet1.xml', ''.join(parts))\n"
            "z.close()\n");
        // With -c, sys.argv[0] is "-c" itself, so the CSV path arrives as argv[1] and the output
        // path as argv[2]. Calling csvPair() here makes sure that the CSV exists first, and
        // execute() blocks until Python has ended.
        QProcess::execute(QStringLiteral("/usr/bin/python3"),
                          {QStringLiteral("-c"), script, csvPair().at(0), out});
        return out;
    }();
    return path;
}

// The key is chosen through the page's own combo box, after the page has been shown and its
// pending events handled. The callers do this before their timed loops, so loading the page and
// the first pairing setup are not part of the loop.
std::unique_ptr<TableCompareWidget> pageByKey(const QString& left, const QString& right)
{
    auto page = std::make_unique<TableCompareWidget>(left, right);
    uibench::showAndPaint(page.get());
    QCoreApplication::processEvents();
    page->findChild<QComboBox*>(QStringLiteral("keyCombo"))->setCurrentIndex(1);
    return page;
}

// Both views are looked up by object name and used directly, so the names here must match those
// the page gives its tables.
void paintViews(TableCompareWidget* page)
{
    for (const char* name : {"leftView", "rightView"})
        uibench::repaintNow(page->findChild<QTableView*>(QLatin1String(name))->viewport());
}

// One page serves all iterations, so the loop measures a repeated refresh with the repaint of both
// sides, not the construction of the page.
void BM_TableReloadByKey_200k(benchmark::State& state)
{
    auto page = pageByKey(csvPair().at(0), csvPair().at(1));
    for (auto _ : state) {
        page->refreshCompare();
        paintViews(page.get());
    }
    uibench::reportPeakMemory(state);
}

void BM_TableDifferencesOnlyToggle_200k(benchmark::State& state)
{
    auto page = pageByKey(csvPair().at(0), csvPair().at(1));
    auto* check = page->findChild<QCheckBox*>(QStringLiteral("diffOnlyCheck"));
    // Each iteration flips the filter, so switching it on and switching it off take turns.
    for (auto _ : state) {
        check->toggle();
        paintViews(page.get());
    }
    uibench::reportPeakMemory(state);
}

void BM_TableScrollRepaint_200k(benchmark::State& state)
{
    auto page = pageByKey(csvPair().at(0), csvPair().at(1));
    QScrollBar* bar = page->findChild<QTableView*>(QStringLiteral("leftView"))->verticalScrollBar();
    int step = 0;
    for (auto _ : state) {
        // The first position is 997, the second 1,994, and the remainder keeps later ones below
        // the maximum. The remainder needs a maximum above zero, which holds while the table is
        // taller than its view. Only the left bar is moved, but both views are repainted.
        bar->setValue((++step * 997) % bar->maximum());
        paintViews(page.get());
    }
    uibench::reportPeakMemory(state);
}

// The workbook holds the same rows as left.csv, so this case differs from BM_TableReloadByKey_200k
// in the format of the left side.
void BM_TableWorkbookReload_200k(benchmark::State& state)
{
    auto page = pageByKey(workbook(), csvPair().at(1));
    for (auto _ : state) {
        page->refreshCompare();
        paintViews(page.get());
    }
    uibench::reportPeakMemory(state);
}

} // namespace

BENCHMARK(BM_TableReloadByKey_200k)->Unit(benchmark::kMillisecond)->Iterations(3);
// An even count gives both directions of the toggle the same weight in the mean.
BENCHMARK(BM_TableDifferencesOnlyToggle_200k)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_TableScrollRepaint_200k)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_TableWorkbookReload_200k)->Unit(benchmark::kMillisecond)->Iterations(2);
