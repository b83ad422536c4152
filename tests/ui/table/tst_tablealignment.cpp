/*
 * Checks how two tables are lined up row by row and cell by cell, either by order or by a key
 * column. Small tables are written as text, aligned with alignTables, and the resulting pairs and
 * headers are turned back into compact text, so that one string comparison covers order, row
 * numbers and differing columns. Smaller tests cover cell equality, row keys, the key choices and
 * the filter for differing rows. The last test runs a Python script that writes CSV pairs with
 * expected results, and compares these in the same text form.
 */
#include "core/documents/tablereader.h"
#include "ui/table/tablealignment.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace vexalo;

namespace {

// Rows from "a,b|c": rows split at '|', cells at ','; an empty text is no rows, "~" a row without cells.
TableRows rows(const QString& text)
{
    TableRows result;
    // Splitting an empty string still yields one empty part, which would become a row with one
    // empty cell. The early return keeps "no rows" distinct from that.
    if (text.isEmpty())
        return result;
    for (const QString& row : text.split(QLatin1Char('|')))
        result.append(row == QLatin1String("~") ? QStringList() : row.split(QLatin1Char(',')));
    return result;
}

// Row numbers start at 1, so 0 is free to mean that the pair has no row on this side.
QString side(int row)
{
    return row > 0 ? QString::number(row) : QStringLiteral("-");
}

// Columns count from 0, unlike rows. A pair without differences gets no brackets at all, hence
// plain "2/2".
QString differingColumns(const QVector<bool>& flags)
{
    QStringList columns;
    for (int c = 0; c < flags.size(); ++c) {
        if (flags.at(c))
            columns << QString::number(c);
    }
    return columns.isEmpty() ? QString() : QLatin1Char('[') + columns.join(QLatin1Char(',')) + QLatin1Char(']');
}

// "2/2 3/-[0,1]": the pairs with their differing columns.
QString describePairs(const QVector<TableRowPair>& pairs)
{
    QStringList out;
    for (const TableRowPair& p : pairs)
        out << side(p.leftRow) + QLatin1Char('/') + side(p.rightRow) + differingColumns(p.cellDiffers);
    return out.join(QLatin1Char(' '));
}

// "id,!name": the header names, a differing one marked with '!'.
QString describeHeaders(const TableAlignment& a)
{
    QStringList out;
    // value() yields false past the end, so a headerDiffers list that is too short shows as
    // unmarked names here; alignment() checks its size separately.
    for (int c = 0; c < a.headers.size(); ++c)
        out << (a.headerDiffers.value(c) ? QStringLiteral("!") : QString()) + a.headers.at(c);
    return out.join(QLatin1Char(','));
}

} // namespace

class TestTableAlignment : public QObject {
    Q_OBJECT

private slots:
    void cellEquality_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("ignoreWhitespace");
        QTest::addColumn<bool>("ignoreCase");
        QTest::addColumn<bool>("equal");
        QTest::newRow("blank A vs a, both options") << " A" << "a" << true << true << true;
        QTest::newRow("blank A vs a, case only") << " A" << "a" << false << true << false;
        QTest::newRow("blank A vs a, whitespace only") << " A" << "a" << true << false << false;
        QTest::newRow("blank A vs a, none") << " A" << "a" << false << false << false;
        QTest::newRow("inner blanks stay") << "a b" << "a  b" << true << true << false;
        QTest::newRow("tab and newline trimmed") << "\tx\n" << "x" << true << false << true;
        QTest::newRow("no numeric equality") << "1.0" << "1" << true << true << false;
        QTest::newRow("empty vs blank") << "" << "   " << true << false << true;
        QTest::newRow("empty vs blank, kept") << "" << "   " << false << false << false;
    }
    void cellEquality()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, ignoreWhitespace);
        QFETCH(bool, ignoreCase);
        QFETCH(bool, equal);
        QCOMPARE(tableCellsEqual(a, b, ignoreWhitespace, ignoreCase), equal);
        // Swapping the cells checks that the result does not depend on which side a cell comes
        // from.
        QCOMPARE(tableCellsEqual(b, a, ignoreWhitespace, ignoreCase), equal);
    }

    void rowKey_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("ignoreCase");
        QTest::addColumn<QString>("key");
        // The key is trimmed with no whitespace option involved, and a column past the end of the
        // row gives an empty key rather than an error.
        QTest::newRow("trimmed always") << " A ,x" << 0 << false << "A";
        QTest::newRow("lower with ignore case") << " A ,x" << 0 << true << "a";
        QTest::newRow("beyond the row") << "a" << 3 << false << "";
    }
    void rowKey()
    {
        QFETCH(QString, row);
        QFETCH(int, column);
        QFETCH(bool, ignoreCase);
        QFETCH(QString, key);
        QCOMPARE(tableRowKey(row.split(QLatin1Char(',')), column, ignoreCase), key);
    }

    // A key of -1 pairs rows by order. Row numbers include the header row, so with a header the
    // first data row is 2.
    void alignment_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<bool>("headerRow");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("ignoreWhitespace");
        QTest::addColumn<bool>("ignoreCase");
        QTest::addColumn<QString>("pairs");
        QTest::addColumn<QString>("headers");
        QTest::addColumn<int>("columnCount");

        QTest::newRow("by order, one changed cell")
            << "id,v|a,1|b,2" << "id,v|a,1|b,3" << true << -1 << true << false << "2/2 3/3[1]" << "id,v" << 2;
        // A missing row compares like empty cells: "b,2" differs in both columns, while "c,"
        // differs only in column 0 because its second cell is empty.
        QTest::newRow("by order, extra right rows")
            << "id,v|a,1" << "id,v|a,1|b,2|c," << true << -1 << true << false << "2/2 -/3[0,1] -/4[0]" << "id,v" << 2;
        // Each row is used once. Left row 2 takes the first right A, left row 3 finds B in right
        // row 4, and the second A in right row 3 is left over and comes last.
        QTest::newRow("two right rows with key A")
            << "id,v|A,1|B,2" << "id,v|A,1|A,9|B,2" << true << 0 << true << false << "2/2 3/4 -/3[0,1]" << "id,v" << 2;
        QTest::newRow("two left rows with key A")
            << "id,v|A,1|A,2|B,3" << "id,v|A,1|B,3" << true << 0 << true << false << "2/2 3/-[0,1] 4/3" << "id,v"
            << 2;
        QTest::newRow("unmatched right rows after all left rows, in order")
            << "id|a|b" << "id|x|b|y" << true << 0 << true << false << "2/-[0] 3/3 -/2[0] -/4[0]" << "id" << 1;
        QTest::newRow("key blank-A matches a with case, whitespace on")
            << "id,v| A,1" << "id,v|a,1" << true << 0 << true << true << "2/2" << "id,v" << 2;
        // Keys are trimmed even when cells are not. The rows therefore pair up as "a", yet their
        // key cells still differ, " A" against "a".
        QTest::newRow("key blank-A matches a with case, whitespace off")
            << "id,v| A,1" << "id,v|a,1" << true << 0 << false << true << "2/2[0]" << "id,v" << 2;
        QTest::newRow("key blank-A against a without case")
            << "id,v| A,1" << "id,v|a,1" << true << 0 << true << false << "2/-[0,1] -/2[0,1]" << "id,v" << 2;
        QTest::newRow("plain blank-A vs a, both options")
            << " A" << "a" << false << -1 << true << true << "1/1" << "" << 1;
        QTest::newRow("plain blank-A vs a, case only")
            << " A" << "a" << false << -1 << false << true << "1/1[0]" << "" << 1;
        QTest::newRow("plain blank-A vs a, whitespace only")
            << " A" << "a" << false << -1 << true << false << "1/1[0]" << "" << 1;
        QTest::newRow("missing and blank keys match each other")
            << "id,v|,1|x,2" << "id,v|x,2|  ,1" << true << 0 << true << false << "2/3 3/2" << "id,v" << 2;
        QTest::newRow("header row off: rows from 1, key ignored")
            << "id,v|a,1" << "id,v|a,2" << false << 0 << true << false << "1/1 2/2[1]" << "" << 2;
        // The widest row sets the column count of 3. Row 1 has no difference because a missing
        // cell equals an empty one; rows 2 and 3 differ where only the right has text.
        QTest::newRow("rows of different lengths")
            << "a,b|a|a,b" << "a,b,|a,x|a,b,c" << false << -1 << true << false << "1/1 2/2[1] 3/3[2]" << "" << 3;
        // A name missing on the left is taken from the right and counts as equal, but the data
        // cell below it is still compared: nothing against "3" gives [2].
        QTest::newRow("header filled up from the right, not flagged")
            << "a,b|1,2" << "a,b,c|1,2,3" << true << -1 << true << false << "2/2[2]" << "a,b,c" << 3;
        // A name filled up with its number has no right name to match.
        QTest::newRow("header filled up with numbers")
            << "a|1,2,3" << "a,b|1,2,3" << true << -1 << true << false << "2/2" << "a,b,!3" << 3;
        QTest::newRow("differing header name flagged")
            << "id,Name|1,x" << "id,name|1,x" << true << -1 << true << false << "2/2" << "id,!Name" << 2;
        QTest::newRow("header names equal with ignore case")
            << "id,Name|1,x" << "id,name|1,x" << true << -1 << true << true << "2/2" << "id,Name" << 2;
        QTest::newRow("row without cells against a blank row")
            << "a|~|b" << "a| |b" << false << -1 << true << false << "1/1 2/2 3/3" << "" << 1;
        // Unlike a name missing on the left, a left name without a right counterpart is flagged,
        // so an empty right table gives "!id".
        QTest::newRow("right side failed: every left row one-sided")
            << "id|a|b" << "" << true << 0 << true << false << "2/-[0] 3/-[0]" << "!id" << 1;
        // The column count stays at 1 even without rows. With a header, that column is named by
        // its number and flagged; without one, the header list is empty.
        QTest::newRow("two empty tables") << "" << "" << true << -1 << true << false << "" << "!1" << 1;
        QTest::newRow("two empty tables, no header") << "" << "" << false << -1 << true << false << "" << "" << 1;
    }
    void alignment()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(bool, headerRow);
        QFETCH(int, key);
        QFETCH(bool, ignoreWhitespace);
        QFETCH(bool, ignoreCase);
        QFETCH(QString, pairs);
        QFETCH(QString, headers);
        QFETCH(int, columnCount);
        TableAlignOptions options;
        options.headerRow = headerRow;
        options.keyColumn = key;
        options.ignoreWhitespace = ignoreWhitespace;
        options.ignoreCase = ignoreCase;
        const TableAlignment a = alignTables(rows(left), rows(right), options);
        QCOMPARE(describePairs(a.pairs), pairs);
        QCOMPARE(describeHeaders(a), headers);
        QCOMPARE(a.columnCount, columnCount);
        QCOMPARE(a.headerDiffers.size(), headerRow ? columnCount : 0);

        // The totals are counted again from the pairs and compared with those stored in the
        // alignment. "2/2 3/-[0,1] 4/3" must give 1 differing row and 2 differing cells.
        int differingRows = 0;
        int differingCells = 0;
        for (const TableRowPair& p : a.pairs) {
            QCOMPARE(p.leftOnly, p.rightRow == 0);
            QCOMPARE(p.rightOnly, p.leftRow == 0);
            QCOMPARE(p.rowDiffers, p.leftOnly || p.rightOnly || p.cellDiffers.contains(true));
            QCOMPARE(p.cellDiffers.size(), columnCount);
            differingRows += p.rowDiffers;
            differingCells += int(p.cellDiffers.count(true));
        }
        QCOMPARE(a.differingRows, differingRows);
        QCOMPARE(a.differingCells, differingCells);
        const int skip = headerRow ? 1 : 0;
        // An empty table has no header row to subtract, so the lower bound turns 0 - 1 into 0.
        QCOMPARE(a.leftDataRows, std::max(0, int(rows(left).size()) - skip));
        QCOMPARE(a.rightDataRows, std::max(0, int(rows(right).size()) - skip));
    }

    void keyItems()
    {
        // The entry for pairing by order comes first, so column c sits at index c + 1. Blank and
        // empty names share one label; without a header row only the first entry remains.
        QCOMPARE(tableKeyItems({QStringLiteral("id"), QStringLiteral("  "), QString()}, true),
                 QStringList({QStringLiteral("按行序对齐"), QStringLiteral("id"), QStringLiteral("（空列名）"),
                              QStringLiteral("（空列名）")}));
        QCOMPARE(tableKeyItems({QStringLiteral("id")}, false), QStringList{QStringLiteral("按行序对齐")});
    }

    void visibleRows()
    {
        TableAlignOptions options;
        const TableAlignment same = alignTables(rows(QStringLiteral("h|a|b")), rows(QStringLiteral("h|a|b")), options);
        // The results are indices into the pairs, counted from 0, not table row numbers.
        QCOMPARE(visibleTableRows(same.pairs, false), QVector<int>({0, 1}));
        QVERIFY(visibleTableRows(same.pairs, true).isEmpty());
        const TableAlignment mixed =
            alignTables(rows(QStringLiteral("h|a|b|c")), rows(QStringLiteral("h|a|x|c|d")), options);
        // By order the pairs are a/a, b/x, c/c and nothing/d, so indices 1 and 3 differ.
        QCOMPARE(visibleTableRows(mixed.pairs, true), QVector<int>({1, 3}));
    }

    // The alignment against an independent one in Python over seeded CSV pairs, read by each side's
    // own CSV reader, by order and by every key column under every option combination.
    void againstPython_data()
    {
        QTest::addColumn<int>("seed");
        for (int seed = 1; seed <= 40; ++seed)
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
    }
    // The script gets a temporary directory and the seed, and must leave left.csv, right.csv and
    // expected.json there. The directory is removed when dir goes out of scope, so the files last
    // for one seed.
    void againstPython()
    {
        QFETCH(int, seed);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral(VEXALO_SOURCE_DIR "/tests/ui/table/table_align_oracle.py"), dir.path(),
                      QString::number(seed)});
        // False means that the script did not start or did not end within 30 seconds; its exit
        // code is checked only after that.
        QVERIFY(python.waitForFinished(30000));
        QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
        QFile file(dir.filePath(QStringLiteral("expected.json")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject expected = QJsonDocument::fromJson(file.readAll()).object();
        // Unreadable JSON gives an empty object, and the loop below would then pass without
        // comparing anything.
        QVERIFY(expected.size() > 8);

        const TableData left = readTableFile(dir.filePath(QStringLiteral("left.csv")), 0, QStringLiteral(","));
        const TableData right = readTableFile(dir.filePath(QStringLiteral("right.csv")), 0, QStringLiteral(","));
        QVERIFY(left.ok && right.ok);
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            // The JSON key encodes the options by position: the header flag at index 1, the key
            // column from index 3 up to the 'w', the whitespace flag right after it and the case
            // flag last. Searching for the 'w' allows key columns of more than one character. With
            // "h1k-1w0c1", w is 5, so mid(3, 2) gives -1, whitespace is off and case is ignored.
            // The other letters are not read, but none before the separator may be a 'w'.
            const QString combo = it.key();
            TableAlignOptions options;
            options.headerRow = combo.mid(1, 1) == QLatin1String("1");
            const int w = combo.indexOf(QLatin1Char('w'));
            options.keyColumn = combo.mid(3, w - 3).toInt();
            options.ignoreWhitespace = combo.mid(w + 1, 1) == QLatin1String("1");
            options.ignoreCase = combo.right(1) == QLatin1String("1");
            const TableAlignment a = alignTables(left.rows, right.rows, options);

            const QJsonObject want = it.value().toObject();
            QStringList wantPairs;
            for (const QJsonValue& v : want.value(QStringLiteral("pairs")).toArray()) {
                const QJsonArray p = v.toArray();
                // An expected pair holds the left row, the right row and a list of differing
                // columns. The list is spread into flags so that differingColumns formats both
                // sides alike; its indices must lie below columnCount.
                QVector<bool> flags(a.columnCount, false);
                for (const QJsonValue& c : p.at(2).toArray())
                    flags[c.toInt()] = true;
                wantPairs << side(p.at(0).toInt()) + QLatin1Char('/') + side(p.at(1).toInt()) + differingColumns(flags);
            }
            // The combination is appended to both strings, which leaves the result unchanged but
            // shows in a failure message which options were in use.
            QCOMPARE(describePairs(a.pairs) + QLatin1Char(' ') + combo, wantPairs.join(QLatin1Char(' ')) + QLatin1Char(' ') + combo);
            QStringList wantHeaders;
            const QJsonArray names = want.value(QStringLiteral("headers")).toArray();
            const QJsonArray flags = want.value(QStringLiteral("headerDiffers")).toArray();
            for (int c = 0; c < names.size(); ++c)
                wantHeaders << (flags.at(c).toBool() ? QStringLiteral("!") : QString()) + names.at(c).toString();
            QCOMPARE(describeHeaders(a) + QLatin1Char(' ') + combo, wantHeaders.join(QLatin1Char(',')) + QLatin1Char(' ') + combo);
        }
    }
};

QTEST_GUILESS_MAIN(TestTableAlignment)
#include "tst_tablealignment.moc"
