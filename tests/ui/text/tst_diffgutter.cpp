/*
 * Drives a DiffGutter through real mouse clicks, wheel events and grabbed pixels, with no compare
 * page around it. Each test builds a Page, hands a list of runs to the gutters with setHunks, and
 * reads back button rectangles, copy signals or colours. The gutters get both panes at
 * construction, so pane state such as read-only or line geometry shows through them. Tests that
 * click or grab wait for the window to be exposed first, because the geometry depends on the shown
 * layout.
 */
#include "tests/ui/support/guitest.h"
#include "tests/ui/text/panefixture.h"
#include "ui/text/diffgutter.h"
#include "ui/text/syncedplaintextedit.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QtTest>

using namespace vexalo;
using namespace vexalo::test;

namespace {


// Two panes of 40 lines with a gutter of each side between them, as the text page lays them out.
struct Page {
    QWidget window;
    // Members are initialised in declaration order, so both panes must stay declared above the
    // gutters that take them as arguments.
    SyncedPlainTextEdit* left = new SyncedPlainTextEdit;
    SyncedPlainTextEdit* right = new SyncedPlainTextEdit;
    DiffGutter* gutterLeft = new DiffGutter(left, right, 0);
    DiffGutter* gutterRight = new DiffGutter(left, right, 1);

    Page()
    {
        auto* layout = new QHBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(gutterLeft);
        layout->addWidget(left);
        layout->addWidget(gutterRight);
        layout->addWidget(right);
        for (SyncedPlainTextEdit* pane : {left, right}) {
            // Without wrapping each text line is one row, so heights do not depend on the pane's
            // width.
            pane->setLineWrapMode(QTextEdit::NoWrap);
            pane->setPlainText(numberedLines(40));
        }
        window.resize(900, 400);
        window.show();
    }
};

} // namespace

class TestDiffGutter : public QObject {
    Q_OBJECT
private slots:
    void names()
    {
        Page page;
        QCOMPARE(page.gutterLeft->objectName(), QStringLiteral("DiffGutterLeft"));
        QCOMPARE(page.gutterRight->objectName(), QStringLiteral("DiffGutterRight"));
        QCOMPARE(page.gutterLeft->sizeHint(), QSize(44, 0));
        QCOMPARE(page.gutterLeft->minimumSizeHint(), QSize(38, 0));
        QCOMPARE(page.gutterLeft->toolTip(), QStringLiteral("→ 把左侧差异复制到右侧"));
    }

    void clickOnButtonEmitsItsIndex()
    {
        Page page;
        QVERIFY(QTest::qWaitForWindowExposed(&page.window));
        const QVector<DiffHunk> hunks = {makeRun(0, 3, 0, 3, false), makeRun(3, 5, 3, 6, true), makeRun(5, 40, 6, 40, false)};
        page.gutterLeft->setHunks(hunks);
        page.gutterRight->setHunks(hunks);
        QSignalSpy toRight(page.gutterLeft, &DiffGutter::copyLeftToRight);
        QSignalSpy toLeft(page.gutterRight, &DiffGutter::copyRightToLeft);
        const QRect a = page.gutterLeft->copyButtonAt(1);
        const QRect b = page.gutterRight->copyButtonAt(1);
        QVERIFY(!a.isEmpty() && !b.isEmpty());
        QVERIFY(page.gutterLeft->copyButtonAt(0).isEmpty());  // equal runs have no button
        QTest::mouseClick(page.gutterLeft, Qt::LeftButton, Qt::NoModifier, a.center());
        QTest::mouseClick(page.gutterRight, Qt::LeftButton, Qt::NoModifier, b.center());
        QCOMPARE(toRight.count(), 1);
        // The signal carries the index in the whole list, equal runs counted, so the only change
        // here is 1 and not 0.
        QCOMPARE(toRight.at(0).at(0).toInt(), 1);
        QCOMPARE(toLeft.count(), 1);
        QCOMPARE(toLeft.at(0).at(0).toInt(), 1);
        // The bracket is not clickable.
        QTest::mouseClick(page.gutterLeft, Qt::LeftButton, Qt::NoModifier, QPoint(a.center().x(), a.bottom() + 8));
        QCOMPARE(toRight.count(), 1);
        // The button is centred on the run's first line of the pane it follows.
        const int lineTop = page.left->blockTop(3);
        const int lineBottom = page.left->blockBottom(3);
        QVERIFY(std::abs(a.center().y() - (lineTop + lineBottom) / 2) <= 1);
    }

    void readOnlyTargetAndEmptyListIgnoreClicks()
    {
        Page page;
        QVERIFY(QTest::qWaitForWindowExposed(&page.window));
        const QVector<DiffHunk> hunks = {makeRun(0, 2, 0, 3, true), makeRun(2, 40, 3, 40, false)};
        page.gutterLeft->setHunks(hunks);
        // The rectangle is taken while the right pane is writable and reused below, so every later
        // click and pixel check hits the same spot.
        const QRect button = page.gutterLeft->copyButtonAt(0);
        QVERIFY(!button.isEmpty());
        QSignalSpy toRight(page.gutterLeft, &DiffGutter::copyLeftToRight);
        page.right->setReadOnly(true);
        QTest::mouseClick(page.gutterLeft, Qt::LeftButton, Qt::NoModifier, button.center());
        QCOMPARE(toRight.count(), 0);
        // No button is painted toward the read-only pane: the button's pixels are the background.
        const QImage image = page.gutterLeft->grab().toImage();
        QVERIFY(image.pixelColor(button.center()) != QColor(QStringLiteral("#1E88E5")));
        page.right->setReadOnly(false);
        const QImage shown = page.gutterLeft->grab().toImage();
        QCOMPARE(shown.pixelColor(button.left() + 2, button.top() + 2), QColor(QStringLiteral("#1E88E5")));
        // With no runs the same click must emit nothing, and the gutter shows only its background.
        page.gutterLeft->setHunks({});
        QTest::mouseClick(page.gutterLeft, Qt::LeftButton, Qt::NoModifier, button.center());
        QCOMPARE(toRight.count(), 0);
        const QImage empty = page.gutterLeft->grab().toImage();
        QCOMPARE(empty.pixelColor(empty.width() / 2, 20), gutterBackgroundColor());
    }

    void currentRunIsAmber()
    {
        Page page;
        QVERIFY(QTest::qWaitForWindowExposed(&page.window));
        const QVector<DiffHunk> hunks = {makeRun(0, 4, 0, 4, true), makeRun(4, 40, 4, 40, false)};
        page.gutterLeft->setHunks(hunks);
        page.gutterLeft->setCurrentBlock(0);
        const int x = page.gutterLeft->width() / 2;
        const int y = page.left->blockBottom(2);
        QCOMPARE(page.gutterLeft->grab().toImage().pixelColor(x, y), QColor(QStringLiteral("#FFB300")));
        // Setting the runs again, even the same ones, resets the current block to -1, so the same
        // pixel changes from amber to red.
        page.gutterLeft->setHunks(hunks);
        QCOMPARE(page.gutterLeft->currentBlock(), -1);
        QCOMPARE(page.gutterLeft->grab().toImage().pixelColor(x, y), QColor(QStringLiteral("#E57373")));
    }

    void ctrlWheelOverGutterZoomsLeftPane()
    {
        Page page;
        QVERIFY(QTest::qWaitForWindowExposed(&page.window));
        const int before = page.left->fontPixelSize();
        const QPoint at(page.gutterRight->width() / 2, 50);
        // An angle delta of 120 is one wheel notch, hence one pixel of font size. The event goes
        // to the right gutter, yet the left pane zooms and the right one keeps its size.
        QWheelEvent wheel(at, page.gutterRight->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(page.gutterRight, &wheel);
        QCOMPARE(page.left->fontPixelSize(), before + 1);
        QCOMPARE(page.right->fontPixelSize(), before);
    }
};

VX_GUI_TEST_MAIN(TestDiffGutter)
#include "tst_diffgutter.moc"
