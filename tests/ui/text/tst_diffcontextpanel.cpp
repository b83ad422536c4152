/*
 * Drives a panel that shows the current left and right line of a comparison in two editable rows.
 * setLines() gives it the texts and setCurrentLines() picks a line for each side; header, numbers,
 * enabled state and highlighted difference are then read back. Typing in a row comes out through
 * lineEdited, while new lines from outside leave the row being edited alone. The other cases cover
 * the ruler, with its stored setting and scroll position, and the painting of a single row.
 */
#include "tests/ui/support/guitest.h"
#include "ui/text/columnruler.h"
#include "ui/text/diffcontextpanel.h"
#include "ui/text/difflineedit.h"
#include "ui/theme/theme.h"

#include <QLabel>
#include <QSettings>
#include <QToolButton>
#include <QtTest>

using namespace vexalo;

class TestDiffContextPanel : public QObject {
    Q_OBJECT
private slots:
    // Expected is what remains between the common start and the common end. kmnXpqr and kmnYZpqr
    // share kmn and pqr, leaving X (start 3, length 1) and YZ (start 3, length 2). For kmn and
    // kmnkmn the common start uses up the whole left line, so kmn must not be matched again from
    // the end: 0 characters remain on the left and 3 on the right.
    void highlights_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<int>("leftStart");
        QTest::addColumn<int>("leftLength");
        QTest::addColumn<int>("rightStart");
        QTest::addColumn<int>("rightLength");
        QTest::newRow("replaced middle") << "kmnXpqr" << "kmnYZpqr" << 3 << 1 << 3 << 2;
        QTest::newRow("appended copy") << "kmn" << "kmnkmn" << 3 << 0 << 3 << 3;
        QTest::newRow("equal") << "same" << "same" << 0 << 0 << 0 << 0;
    }
    void highlights()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(int, leftStart);
        QFETCH(int, leftLength);
        QFETCH(int, rightStart);
        QFETCH(int, rightLength);
        DiffContextPanel panel;
        panel.show();
        panel.setLines({left}, {right});
        panel.setCurrentLines(0, 0);
        QCOMPARE(panel.leftRow()->highlightLength(), leftLength);
        QCOMPARE(panel.rightRow()->highlightLength(), rightLength);
        // An empty highlight has no meaningful start or colour, so only its length is checked.
        if (leftLength > 0) {
            QCOMPARE(panel.leftRow()->highlightStart(), leftStart);
            QCOMPARE(panel.leftRow()->highlightColor(), removedInlineColor());
        }
        if (rightLength > 0) {
            QCOMPARE(panel.rightRow()->highlightStart(), rightStart);
            QCOMPARE(panel.rightRow()->highlightColor(), addedInlineColor());
        }
        QCOMPARE(panel.headerLabel()->text().endsWith(left == right ? QStringLiteral("相同") : QStringLiteral("不同")),
                 true);
    }

    void statusTable_data()
    {
        QTest::addColumn<int>("leftLine");
        QTest::addColumn<int>("rightLine");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("leftEnabled");
        QTest::addColumn<bool>("rightEnabled");
        QTest::newRow("both") << 0 << 0 << "不同" << true << true;
        QTest::newRow("right beyond end") << 1 << 5 << "仅左侧有" << true << false;
        QTest::newRow("left none") << -1 << 0 << "仅右侧有" << false << true;
        QTest::newRow("neither") << -1 << -1 << "—" << false << false;
    }
    void statusTable()
    {
        QFETCH(int, leftLine);
        QFETCH(int, rightLine);
        QFETCH(QString, status);
        QFETCH(bool, leftEnabled);
        QFETCH(bool, rightEnabled);
        DiffContextPanel panel;
        panel.show();
        panel.setLines({"a", "b"}, {"c"});
        panel.setCurrentLines(leftLine, rightLine);
        // Numbers are shown from 1, and a side without a line shows a hyphen.
        const QString l = leftLine >= 0 && leftLine < 2 ? QString::number(leftLine + 1) : QStringLiteral("-");
        const QString r = rightLine >= 0 && rightLine < 1 ? QString::number(rightLine + 1) : QStringLiteral("-");
        QCOMPARE(panel.headerLabel()->text(),
                 QStringLiteral("当前行    左 %1   ↔   右 %2            状态：%3").arg(l, r, status));
        QCOMPARE(panel.leftNumberLabel()->text(), l);
        QCOMPARE(panel.rightNumberLabel()->text(), r);
        QCOMPARE(panel.leftRow()->isEnabled(), leftEnabled);
        QCOMPARE(panel.rightRow()->isEnabled(), rightEnabled);
    }

    void focusedRowKeepsItsTextAndEditsEmitOnlyForTyping()
    {
        DiffContextPanel panel;
        panel.show();
        // Keyboard focus needs an active window; without one the focus check below would time out.
        QVERIFY(QTest::qWaitForWindowActive(&panel));
        panel.setLines({"one", "two"}, {"uno", "dos"});
        QSignalSpy edited(&panel, &DiffContextPanel::lineEdited);
        // Filling the rows from code must not look like typing, hence no signal.
        panel.setCurrentLines(0, 0);
        QCOMPARE(edited.count(), 0);
        panel.leftRow()->setFocus();
        QTRY_VERIFY(panel.leftRow()->hasFocus());
        panel.leftRow()->end(false);
        QTest::keyClicks(panel.leftRow(), "!");
        QCOMPARE(edited.count(), 1);
        QCOMPARE(edited.at(0).at(0).toBool(), true);
        QCOMPARE(edited.at(0).at(1).toInt(), 0);
        QCOMPARE(edited.at(0).at(2).toString(), QStringLiteral("one!"));
        // The focused left row keeps "one!" through refresh(), so an update that arrives in the
        // middle of an edit does not overwrite it.
        panel.setLines({"ONE", "two"}, {"uno", "dos"});
        panel.refresh();
        QCOMPARE(panel.leftRow()->text(), QStringLiteral("one!"));
        QCOMPARE(panel.rightRow()->text(), QStringLiteral("uno"));
        // A read-only side shows its line but takes no typing.
        panel.setReadOnlySides(true, false);
        QTest::keyClicks(panel.leftRow(), "?");
        QCOMPARE(panel.leftRow()->text(), QStringLiteral("one!"));
        QCOMPARE(edited.count(), 1);
    }

    void heightsAndRulerSetting()
    {
        // Clears what an earlier run stored, so the value read back below comes from this run.
        QSettings(QStringLiteral("Vexalo"), QStringLiteral("Vexalo")).remove(QStringLiteral("text/columnRuler"));
        DiffContextPanel panel;
        panel.show();
        QSignalSpy toggled(&panel, &DiffContextPanel::rulerVisibilityChanged);
        panel.setEditorFont(QStringLiteral("DejaVu Sans Mono"), 15);
        panel.setRulerVisible(true);
        QCOMPARE(panel.leftRow()->height(), 21);
        // The ruler accounts for 20 pixels of the minimum height: 97 with it, 77 without.
        QCOMPARE(panel.minimumHeight(), 97);
        QCOMPARE(panel.maximumHeight(), 105);
        QVERIFY(panel.rulerButton()->isChecked());
        panel.setRulerVisible(false);
        QCOMPARE(panel.minimumHeight(), 77);
        QCOMPARE(QSettings(QStringLiteral("Vexalo"), QStringLiteral("Vexalo")).value(QStringLiteral("text/columnRuler")),
                 QVariant(false));
        QVERIFY(!panel.rulerButton()->isChecked());
        QVERIFY(!panel.ruler()->isVisible());
        // One signal for each of the two setRulerVisible() calls.
        QCOMPARE(toggled.count(), 2);
        panel.rulerButton()->toggle();
        QVERIFY(panel.rulerVisible());
    }

    void rulerFollowsTheScrolledRow()
    {
        DiffContextPanel panel;
        panel.resize(400, 110);
        panel.setRulerVisible(true);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        const QString longLine(200, QLatin1Char('x'));
        panel.setLines({longLine}, {longLine});
        panel.setCurrentLines(0, 0);
        // An empty selection at 150 just places the cursor there. The 200-character line does not
        // fit the 400-pixel panel, so the row scrolls and the ruler has to take on an offset too.
        panel.syncSelection(true, 150, 150);
        QCOMPARE(panel.leftRow()->cursorPosition(), 150);
        QCOMPARE(panel.rightRow()->cursorPosition(), 150);
        QVERIFY(panel.ruler()->scrollOffset() > 0);
        panel.syncSelection(true, 0, 3);
        QCOMPARE(panel.leftRow()->selectedText(), QStringLiteral("xxx"));
        QCOMPARE(panel.ruler()->scrollOffset(), 0);
    }

    void rowPaintsItsHighlight()
    {
        DiffLineEdit row;
        row.setText(QStringLiteral("abcdef"));
        row.resize(200, 20);
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        row.setHighlight(2, 2, QColor(Qt::magenta));
        const QImage image = row.grab().toImage();
        // The highlight over "cd" begins 4 pixels past the width of "ab", because the text is
        // inset by 4; one more pixel lands inside it. The sample at y = 3 is near the top edge,
        // clear of the low letter c.
        const int x = row.fontMetrics().horizontalAdvance(QStringLiteral("ab")) + 4 + 1;
        QCOMPARE(image.pixelColor(x, 3), QColor(Qt::magenta));
        row.clearHighlight();
        QVERIFY(row.grab().toImage().pixelColor(x, 3) != QColor(Qt::magenta));
    }
};

VX_GUI_TEST_MAIN(TestDiffContextPanel)
#include "tst_diffcontextpanel.moc"
