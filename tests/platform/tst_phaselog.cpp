#include "platform/phaselog.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <unistd.h>

using namespace vexalo;

// The switch is read once per process: this process starts without VX_DEBUG. The switched-on log
// is tested by running the program (tst_vexaloprogram).
class TestPhaseLog : public QObject {
    Q_OBJECT
private slots:
    void pathIsInTheUsersOwnFolder()
    {
        QCOMPARE(phaseLogFilePath(),
                 QDir::tempPath() + QStringLiteral("/vexalo-") + QString::number(geteuid()) + QStringLiteral("/vx_phase.log"));
    }

    void switchIsReadOnce()
    {
        qunsetenv("VX_DEBUG");
        phaseLog("first");
        QVERIFY(!QFile::exists(phaseLogFilePath()));
        qputenv("VX_DEBUG", "1");
        phaseLog("second");
        QVERIFY(!QFile::exists(phaseLogFilePath()));
    }
};

QTEST_APPLESS_MAIN(TestPhaseLog)
#include "tst_phaselog.moc"
