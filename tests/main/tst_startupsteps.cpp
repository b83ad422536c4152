/*
 * Checks two start-up helpers inside a real QApplication: the window icon must offer its exact
 * list of sizes, and the font helper must return the family it set, or an empty string when it set
 * none.
 */
#include "main/startupsteps.h"

#include <QApplication>
#include <QtTest>

using namespace vexalo;

class TestStartupSteps : public QObject {
    Q_OBJECT
private slots:
    void windowIconHasEverySize()
    {
        const QIcon icon = loadWindowIcon();
        QVERIFY(!icon.isNull());
        QCOMPARE(icon.availableSizes(),
                 (QList<QSize>{{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}}));
    }

    void fontFamilyOnlyFromTheList()
    {
        // Read before the helper runs, because the helper may replace the application font.
        const QFont before = QApplication::font();
        const QString chosen = applyApplicationFont();
        const QStringList wanted = {"Segoe UI", "Microsoft YaHei UI", "PingFang SC", "Arial"};
        if (chosen.isEmpty()) {
            QCOMPARE(QApplication::font(), before);
        } else {
            QVERIFY(wanted.contains(chosen));
            QCOMPARE(QApplication::font().family(), chosen);
            QCOMPARE(QApplication::font().pointSizeF(), before.pointSizeF());
        }
    }
};

QTEST_MAIN(TestStartupSteps)
#include "tst_startupsteps.moc"
