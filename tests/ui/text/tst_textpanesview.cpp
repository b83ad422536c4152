// The panes, gutters, mini map and context panel as the text page lays them out, over fixed inputs
// with CJK text: checks the layout's geometry against the panes' own, and saves screenshots.
#include "tests/ui/support/guitest.h"
#include "tests/ui/text/panefixture.h"
#include "ui/text/diffcontextpanel.h"
#include "ui/text/diffgutter.h"
#include "ui/text/diffminimap.h"
#include "ui/text/syncedplaintextedit.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QTextBlock>
#include <QVBoxLayout>
#include <QtTest>

using namespace vexalo;
using namespace vexalo::test;

namespace {


const QStringList kLeft = {
    "// 比较两个文件 compare two files", "int main()", "{", "\tint total = 0;", "    for (int i = 0; i < 10; ++i)",
    "        total += i;  // 累加", "    return total;", "}", "", "static const char* name = \"旧名称\";",
    "void removed();", "// 结束 end"};
const QStringList kRight = {
    "// 比较两个文件 compare two files", "int main()", "{", "\tint total = 1;", "    for (int i = 0; i < 10; ++i)",
    "        total += i;  // 累加", "    log(total);", "    return total;", "}", "",
    "static const char* name = \"新名称\";", "// 结束 end"};

// Builds the whole page in its constructor. The order of the members matters: the map and the
// gutters take the pane pointers, so left and right must be initialised before them. The widgets
// start without a parent and get one when the layouts place them in the window, which then deletes
// them.
struct TextPage {
    QWidget window;
    SyncedPlainTextEdit* left = new SyncedPlainTextEdit;
    SyncedPlainTextEdit* right = new SyncedPlainTextEdit;
    DiffMiniMap* map = new DiffMiniMap(left);
    DiffGutter* gutterLeft = new DiffGutter(left, right, 0);
    DiffGutter* gutterRight = new DiffGutter(left, right, 1);
    DiffContextPanel* panel = new DiffContextPanel;

    TextPage()
    {
        auto* outer = new QVBoxLayout(&window);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->setSpacing(0);
        auto* row = new QHBoxLayout;
        row->setSpacing(0);
        // The list type is spelled out because the widgets have different classes, and a plain
        // braced list could not deduce a common one.
        for (QWidget* w : std::initializer_list<QWidget*>{map, gutterLeft, left, gutterRight, right})
            row->addWidget(w);
        outer->addLayout(row, 1);
        outer->addWidget(panel);
        left->setPlainText(kLeft.join('\n'));
        right->setPlainText(kRight.join('\n'));
        // The font is set before the gaps are made below, since these take their height from a
        // laid-out line.
        for (SyncedPlainTextEdit* pane : {left, right}) {
            pane->setLineWrapMode(QTextEdit::NoWrap);
            pane->setEditorFont(QStringLiteral("DejaVu Sans Mono"), 15);
            pane->setWhitespaceMarks(true, true, true, true);
        }
        panel->setEditorFont(QStringLiteral("DejaVu Sans Mono"), 15);
        panel->setRulerVisible(true);

        // equal 0-3 | change 3 | equal 4-6 | insertion R6 | equal | change 9/10 | deletion L10 | equal
        const QVector<DiffHunk> hunks = {makeRun(0, 3, 0, 3, false),  makeRun(3, 4, 3, 4, true),   makeRun(4, 6, 4, 6, false),
                                         makeRun(6, 6, 6, 7, true),   makeRun(6, 9, 7, 10, false),  makeRun(9, 10, 10, 11, true),
                                         makeRun(10, 11, 11, 11, true), makeRun(11, 12, 11, 12, false)};
        gutterLeft->setHunks(hunks);
        gutterRight->setHunks(hunks);
        gutterLeft->setCurrentBlock(5);
        gutterRight->setCurrentBlock(5);
        left->setLineColors({{3, removedLineColor()}, {9, removedLineColor()}, {10, removedLineColor()}});
        right->setLineColors({{3, addedLineColor()}, {6, addedLineColor()}, {10, addedLineColor()}});
        // Gaps where the other side has lines of its own, made as the page's alignment makes them:
        // a bottom margin under the block, painted by the filler.
        const auto gap = [](SyncedPlainTextEdit* pane, int block) {
            const int height = pane->blockHeight(pane->document()->firstBlock());
            QTextCursor cursor(pane->document()->findBlockByNumber(block));
            QTextBlockFormat format = cursor.blockFormat();
            format.setBottomMargin(height);
            cursor.setBlockFormat(format);
            pane->setAlignmentFillers({{block, height}});
        };
        gap(left, 5);
        gap(right, 10);
        map->setInsertMarks({6});
        left->toggleBookmark(1);
        right->toggleBookmark(7);
        right->setCrLines({0, 1});
        right->setFindMatches({{right->document()->findBlockByNumber(5).position() + 8, right->document()->findBlockByNumber(5).position() + 13}}, 0);
        right->setWordMarks({{right->document()->findBlockByNumber(3).position() + 5, right->document()->findBlockByNumber(3).position() + 10}});
        panel->setLines(kLeft, kRight);
        panel->setHunks(hunks);
        panel->setCurrentLines(9, 10);
        left->setTextCursor(QTextCursor(left->document()->findBlockByNumber(9)));
        right->setPartnerCursorLine(10);
        // Comes last, when the texts, colours, gaps and marks above are in place.
        map->refresh();
    }
};

} // namespace

class TestTextPanesView : public QObject {
    Q_OBJECT
private slots:
    void page()
    {
        TextPage page;
        // The window must be shown first, because the positions read below depend on the laid-out
        // size.
        QVERIFY(showAndWait(&page.window, QSize(1100, 520)));
        // Both panes line up at the same top, and the gutter's button for the current run sits on its line.
        QCOMPARE(page.left->blockTop(0), page.right->blockTop(0));
        const QRect button = page.gutterLeft->copyButtonAt(5);
        QVERIFY(!button.isEmpty());
        const int top = page.left->blockTop(9);
        const int bottom = page.left->blockBottom(9);
        // The button has a size of its own and may stick out of the line a little, so 3 px are
        // allowed above and below.
        QVERIFY(button.top() >= top - 3 && button.bottom() <= bottom + 3);
        // A failed check returns from the slot, so the picture is saved only when the checks above
        // have passed.
        saveScreenshot(&page.window, QStringLiteral("panes"));
    }
};

VX_GUI_TEST_MAIN(TestTextPanesView)
#include "tst_textpanesview.moc"
