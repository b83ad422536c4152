/*
 * Compares the heights that BlockHeights gives for ranges of lines with those of Qt's own document
 * layout. Each data row sets font, wrapping and bold lines on a text edit filled by mixedText(),
 * which is shown first so that the wrap width is settled. laidOutHeight() then reads the reference
 * value from block positions, which count only once the document is laid out to its end. Bottom
 * margins of blocks are not part of the heights compared.
 */
#include "ui/text/blockheights.h"

#include "tests/ui/support/guitest.h"

#include <QAbstractTextDocumentLayout>
#include <QFontDatabase>
#include <QSyntaxHighlighter>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

using namespace vexalo;
using vexalo::test::showAndWait;

namespace {

// The height of lines [start, end) read from the positions of a document laid out to its end: from
// the first line's top to the next line's top less the margins between, or to the last line's bottom.
int laidOutHeight(QTextDocument* document, int start, int end)
{
    // Qt lays a document out lazily; asking for the last block's rectangle forces the rest,
    // without which positions further down could be out of date.
    document->documentLayout()->blockBoundingRect(document->lastBlock());
    const auto top = [&](int line) { return document->findBlockByNumber(line).layout()->position().y(); };
    const int count = document->blockCount();
    qreal margins = 0;
    for (int n = start; n < end; ++n) {
        if (n < end - 1 || end < count)
            margins += document->findBlockByNumber(n).blockFormat().bottomMargin();
    }
    const qreal bottom = end < count ? top(end)
                                     : top(end - 1) + document->lastBlock().layout()->boundingRect().height();
    return qRound(bottom - top(start) - margins);
}

// Six kinds of line in turn, 120 in all. The runs of x grow to 357 characters at i = 119 and offer
// no word boundary to wrap at. The line separator starts a new line inside the same block, so the
// block count stays 120.
QString mixedText()
{
    QStringList lines;
    for (int i = 0; i < 120; ++i) {
        switch (i % 6) {
        case 0: lines << QString(); break;
        case 1: lines << QStringLiteral("int value%1 = compute(%1);").arg(i); break;
        case 2: lines << QStringLiteral("\t\tindented\twith tabs %1").arg(i); break;
        case 3: lines << QStringLiteral("中文的行，比较文本 %1 ").arg(i).repeated(i % 4 + 1); break;
        case 4: lines << QStringLiteral("word ").repeated(i % 40 + 1); break;
        default: lines << QStringLiteral("x").repeated(i * 3) + QChar(QChar::LineSeparator) + QStringLiteral("tail");
        }
    }
    return lines.join(QLatin1Char('\n'));
}

class Emphasis : public QSyntaxHighlighter {
public:
    explicit Emphasis(QTextDocument* document) : QSyntaxHighlighter(document) {}

protected:
    void highlightBlock(const QString& text) override
    {
        // Blocks 0, 3, 6 and so on are styled, which in mixedText() are the empty and the Chinese
        // lines.
        if (currentBlock().blockNumber() % 3)
            return;
        QTextCharFormat strong;
        strong.setFontWeight(QFont::Bold);
        strong.setFontItalic(true);
        setFormat(0, text.size(), strong);
    }
};

} // namespace

class TestBlockHeights : public QObject {
    Q_OBJECT
private slots:
    void matchesTheDocumentLayout_data();
    void matchesTheDocumentLayout();
};

void TestBlockHeights::matchesTheDocumentLayout_data()
{
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("fixed");
    QTest::newRow("no wrap") << false << 10 << false << true;
    QTest::newRow("wrap") << true << 10 << false << true;
    QTest::newRow("wrap, large font") << true << 17 << false << true;
    QTest::newRow("wrap, bold lines") << true << 11 << true << true;
    QTest::newRow("no wrap, bold lines") << false << 13 << true << true;
    QTest::newRow("proportional, wrap") << true << 9 << false << false;
    QTest::newRow("proportional, no wrap, bold lines") << false << 15 << true << false;
    QTest::newRow("proportional, wrap, bold lines") << true << 12 << true << false;
}

void TestBlockHeights::matchesTheDocumentLayout()
{
    QFETCH(bool, wrap);
    QFETCH(int, pointSize);
    QFETCH(bool, bold);
    QFETCH(bool, fixed);
    QTextEdit edit;
    QFont font = QFontDatabase::systemFont(fixed ? QFontDatabase::FixedFont : QFontDatabase::GeneralFont);
    font.setPointSize(pointSize);
    edit.setFont(font);
    edit.setLineWrapMode(wrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    edit.setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    edit.setTabStopDistance(40);
    edit.document()->setDocumentMargin(2);
    edit.setPlainText(mixedText());
    QTextDocument* document = edit.document();
    // Bold and italic lines, as a highlighter gives them.
    Emphasis emphasis(bold ? document : nullptr);
    // Margins between blocks, as alignment pads them.
    QTextCursor cursor(document->findBlockByNumber(7));
    QTextBlockFormat padded = cursor.blockFormat();
    padded.setBottomMargin(31);
    cursor.setBlockFormat(padded);
    // Comes before the measuring: showing the edit settles its viewport width, and a highlighter
    // makes its first pass from the event loop.
    QVERIFY(showAndWait(&edit, QSize(420, 300)));

    const BlockHeights heights(document);
    // Laid out anew from the top and to the end (a format changed while the layout was under way
    // leaves the blocks after it unplaced).
    document->setDefaultTextOption(document->defaultTextOption());
    document->documentLayout()->blockBoundingRect(document->lastBlock());
    QVERIFY(document->lastBlock().layout()->lineCount() > 0);
    const int count = document->blockCount();
    for (const auto& range : {std::pair{0, 1}, {0, count}, {3, 4}, {5, 6}, {7, 9}, {10, 47}, {count - 1, count},
                              {count - 5, count}, {60, 60}})
        QCOMPARE(heights.rangeHeight(range.first, range.second),
                 range.first < range.second ? laidOutHeight(document, range.first, range.second) : 0);
    // Each line alone as well, since errors in two lines could cancel out within a range.
    for (int n = 0; n < count; ++n)
        QCOMPARE(heights.rangeHeight(n, n + 1), laidOutHeight(document, n, n + 1));
}

VX_GUI_TEST_MAIN(TestBlockHeights)
#include "tst_blockheights.moc"
