// The text result viewer's logic without a window: cells, sorting, the report and its name, the
// previewed line.
#include "duplicates/naturalcompare.h"
#include "duplicates/textfile.h"
#include "duplicates/widgets/naturalsortkey.h"
#include "duplicates/widgets/previewline.h"
#include "duplicates/widgets/textpaircolumns.h"
#include "duplicates/widgets/textreport.h"
#include "tests/core/testfiles.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

using namespace vexalo::dupdetect;

namespace {

// A pair named by textB, so that an order reads as a list of names.
DuplicateTextPair pair(const QString& name, const QString& textA, double similarity, int lineA, int lineB)
{
    // The file names and the reserved fields stay as constructed; no test that uses this helper
    // states an expectation about them.
    DuplicateTextPair p;
    p.textB = name;
    p.textA = textA;
    p.similarity = similarity;
    p.lineA = lineA;
    p.lineB = lineB;
    return p;
}

// Reduces a sorted vector to its textB values, so one QCOMPARE checks the whole order and a
// failure reports the first index that differs.
QStringList names(const QVector<DuplicateTextPair>& pairs)
{
    QStringList out;
    for (const DuplicateTextPair& p : pairs)
        out << p.textB;
    return out;
}

// Folds a comparison result to -1, 0 or 1, because two comparators can agree on the order and
// still return different magnitudes: -7 gives 0 - 1 = -1.
int sign(int v)
{
    return (v > 0) - (v < 0);
}

} // namespace

class TestDupTextResultHelpers : public QObject {
    Q_OBJECT

private slots:
    void cells()
    {
        // The second line number is negative to show that a position is printed as it stands,
        // neither blanked nor clamped.
        const DuplicateTextPair p = pair(QStringLiteral("n"), QStringLiteral("甲乙"), 0.87, 7, -1);
        QCOMPARE(textPairCell(p, TextPairColumn::Text), QStringLiteral("甲乙"));
        QCOMPARE(textPairCell(p, TextPairColumn::Similarity), QStringLiteral("0.87"));
        QCOMPARE(textPairCell(p, TextPairColumn::LineA), QStringLiteral("7"));
        QCOMPARE(textPairCell(p, TextPairColumn::LineB), QStringLiteral("-1"));
        // Two decimals are kept even for a whole number: 1.0 reads "1.00", not "1".
        QCOMPARE(textPairCell(pair({}, {}, 1.0, 0, 0), TextPairColumn::Similarity), QStringLiteral("1.00"));
    }

    // The key cut once compares exactly as naturalCompare does, on texts made to hit its corners:
    // digit runs past 64 bits, leading zeros, digits of other scripts, case, empty and null texts.
    void sortKeyAgreesWithNaturalCompare()
    {
        // Joined pieces also form new digit runs: "10" followed by "007" reads as 10007. The
        // twenty nines exceed 2^64 - 1, about 1.8e19, so a key holding its number in 64 bits would
        // overflow.
        const QStringList pieces{"a", "A", "b", "0", "7", "007", "10", "9", "99999999999999999999", "-", " ",
                                 QString(QChar(0x0663)), QString(QChar(0xFF11)), "中", "x1y"};
        // The fixed seed yields the same texts on each run, so a failing pair can be reproduced.
        QRandomGenerator random(20240611);
        QStringList texts{QString(), QStringLiteral(""), QStringLiteral("a"), QStringLiteral("9")};
        for (int i = 0; i < 400; ++i) {
            QString t;
            // The upper bound is exclusive, so a text has one to five pieces.
            const int n = random.bounded(1, 6);
            for (int k = 0; k < n; ++k)
                t += pieces.at(random.bounded(pieces.size()));
            texts << t;
        }
        // Runs parallel to texts: keys[i] belongs to texts.at(i).
        std::vector<NaturalSortKey> keys;
        for (const QString& t : texts)
            keys.emplace_back(t);
        // All ordered pairs of the 404 texts are compared, so both directions and each text
        // against itself are covered. The first disagreement ends the test and names its two
        // texts.
        for (int i = 0; i < texts.size(); ++i) {
            for (int j = 0; j < texts.size(); ++j) {
                const int expected = sign(naturalCompare(texts.at(i), texts.at(j)));
                if (sign(NaturalSortKey::compare(keys[size_t(i)], keys[size_t(j)])) != expected)
                    QFAIL(qPrintable(QStringLiteral("'%1' vs '%2'").arg(texts.at(i), texts.at(j))));
            }
        }
    }

    void sorting_data()
    {
        // Held as an int and cast to TextPairColumn in sorting(): 0 orders by text, 1 by
        // similarity, 2 by lineA, 3 by lineB.
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<QStringList>("order");
        // Input order p q r s t; see sorting() for the pairs.
        QTest::newRow("similarity ascending") << 1 << false << QStringList{"r", "q", "s", "p", "t"};
        QTest::newRow("similarity descending") << 1 << true << QStringList{"t", "p", "s", "q", "r"};
        QTest::newRow("position 1 ascending, ties kept") << 2 << false << QStringList{"q", "s", "p", "r", "t"};
        QTest::newRow("position 1 descending, ties kept") << 2 << true << QStringList{"r", "t", "p", "q", "s"};
        QTest::newRow("position 2 ascending") << 3 << false << QStringList{"t", "s", "r", "q", "p"};
        // By value 9 < 10 < 100, so q and s lead and t comes last; comparing character by
        // character would put "第100句" first. p precedes r because its text is a prefix of r's.
        QTest::newRow("text, numbers by value") << 0 << false << QStringList{"q", "s", "p", "r", "t"};
        QTest::newRow("text descending") << 0 << true << QStringList{"t", "r", "p", "q", "s"};
    }
    void sorting()
    {
        QFETCH(int, column);
        QFETCH(bool, descending);
        QFETCH(QStringList, order);
        QVector<DuplicateTextPair> pairs{
            pair("p", "第10句", 0.90, 5, 40), pair("q", "第9句", 0.80, 1, 30), pair("r", "第10句b", 0.70, 8, 20),
            pair("s", "第9句", 0.85, 1, 10), pair("t", "第100句", 0.95, 8, 0)};
        sortTextPairs(pairs, TextPairColumn(column), descending);
        QCOMPARE(names(pairs), order);
    }

    // Sorting by a second column refines the first.
    void secondSortRefinesTheFirst()
    {
        QVector<DuplicateTextPair> pairs{pair("p", "b", 0.5, 2, 0), pair("q", "a", 0.5, 1, 0),
                                         pair("r", "b", 0.5, 1, 0), pair("s", "a", 0.5, 2, 0)};
        sortTextPairs(pairs, TextPairColumn::LineA, false);
        sortTextPairs(pairs, TextPairColumn::Text, false);
        QCOMPARE(names(pairs), (QStringList{"q", "s", "r", "p"}));
    }

    void textIsCaseSensitive()
    {
        // The input has "abc" first on purpose: a comparison that ignored case would see a tie and
        // leave that order unchanged.
        QVector<DuplicateTextPair> pairs{pair("lower", "abc", 0, 0, 0), pair("upper", "Abc", 0, 0, 0)};
        sortTextPairs(pairs, TextPairColumn::Text, false);
        QCOMPARE(names(pairs), (QStringList{"upper", "lower"}));
    }

    // Byte for byte as the committed report: CR LF, 59 em dashes, 15 significant digits, the
    // brackets only for a reservedA above 0, the byte-order mark.
    void reportGoldenBytes()
    {
        DuplicateTextPair first;
        first.similarity = 0.875;
        first.fileA = QStringLiteral("/d/甲.txt");
        first.lineA = 7;
        first.reservedA = -1;
        first.textA = QStringLiteral("春眠不觉晓");
        first.fileB = QStringLiteral("/d/乙.qzm");
        first.lineB = 3;
        first.reservedB = -1;
        first.textB = QStringLiteral("春眠不觉晓。");
        DuplicateTextPair second;
        // A third has no finite decimal form, so the number of digits written shows in the file.
        second.similarity = 1.0 / 3.0;
        second.fileA = QStringLiteral("a.txt");
        second.lineA = 0;
        second.reservedA = 3;
        second.textA = QStringLiteral("x");
        second.fileB = QStringLiteral("b.txt");
        second.lineB = 12;
        second.reservedB = 0;
        second.textB = QStringLiteral("y");

        const QString text = textPairReport({first, second});
        // Two pairs give two runs of 59 dashes and two dashes besides, 120 in all.
        QCOMPARE(text.count(QChar(0x2014)), 2 + 2 * 59);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("report.txt"));
        QVERIFY(writeTextFile(path, text));
        QCOMPARE(testfiles::get(path), testfiles::get(QStringLiteral(VEXALO_TEST_DATA_DIR "/report-two-pairs.txt")));
        // Without pairs the report is empty, with no heading; QCOMPARE treats a null and an empty
        // QString as equal here.
        QCOMPARE(textPairReport({}), QString());
    }

    void proposedNames_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name");
        QTest::newRow("twelve rows") << "当前文件图文查重:12项" << "当前文件图文查重_12项.txt";
        QTest::newRow("modified mark") << "结果 *" << "结果.txt";
        // The trailing mark is dropped before reserved characters are replaced; otherwise the last
        // star would leave an underscore too.
        QTest::newRow("star inside") << "a*b *" << "a_b.txt";
        QTest::newRow("every reserved") << "\\/:*?\"<>|" << "_________.txt";
        QTest::newRow("empty") << "" << ".txt";
    }
    void proposedNames()
    {
        QFETCH(QString, title);
        QFETCH(QString, name);
        QCOMPARE(proposedReportName(title), name);
    }

    void previewBlock_data()
    {
        QTest::addColumn<int>("blocks");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("target");
        // A line beyond the text goes to the last block: blocks count from 0, so five blocks end
        // at 4.
        QTest::newRow("past the end of five") << 5 << 7 << 4;
        QTest::newRow("inside") << 5 << 2 << 2;
        QTest::newRow("last") << 5 << 4 << 4;
        QTest::newRow("negative") << 5 << -3 << 0;
        QTest::newRow("one block") << 1 << 6 << 0;
        // With no blocks the upper limit would be 0 - 1 = -1; the result must still be 0.
        QTest::newRow("no block") << 0 << 3 << 0;
    }
    void previewBlock()
    {
        QFETCH(int, blocks);
        QFETCH(int, line);
        QFETCH(int, target);
        QCOMPARE(previewTargetBlock(blocks, line), target);
    }
};

// Runs on a QCoreApplication, so the test needs no display; code that creates a widget cannot be
// tested here.
QTEST_GUILESS_MAIN(TestDupTextResultHelpers)
#include "tst_duptextresulthelpers.moc"
