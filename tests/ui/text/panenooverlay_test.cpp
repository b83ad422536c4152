/*
 * Grabs a text pane and checks its pixels for a coloured line and for a filler that must stay
 * unpainted; the environment variable has to be set before the program starts.
 */
#include "tests/ui/support/guitest.h"
#include "tests/ui/text/panefixture.h"
#include "ui/text/syncedplaintextedit.h"
#include "ui/theme/theme.h"

#include <QtTest>

using namespace vexalo;
using namespace vexalo::test;

// Runs with VX_NO_OVERLAY set: bands still show, fillers and marks do not.
class TestPaneNoOverlay : public QObject {
    Q_OBJECT
private slots:
    void bandsWithoutOverlay()
    {
        QVERIFY(qEnvironmentVariableIsSet("VX_NO_OVERLAY"));
        SyncedPlainTextEdit pane;
        showPane(pane, numberedLines(10));
        pane.setTextCursor(QTextCursor(pane.document()->findBlockByNumber(8)));
        pane.setLineColors({{2, QColor(Qt::yellow)}});
        pane.setAlignmentFillers({{4, 40}});
        const QImage image = pane.viewport()->grab().toImage();
        QCOMPARE(colorOnLine(pane, 2), QColor(Qt::yellow));
        const int gapTop = pane.blockBottom(4) - pane.viewport()->y();
        for (int x = 0; x < 60; ++x) {
            const QColor c = image.pixelColor(x, gapTop + 20);
            QVERIFY(c.rgb() != alignmentFillerColor().rgb() && c.rgb() != alignmentFillerLineColor().rgb());
        }
    }
};

VX_GUI_TEST_MAIN(TestPaneNoOverlay)
#include "panenooverlay_test.moc"
