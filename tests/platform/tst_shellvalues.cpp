/*
 * Tests the remembered left path, stored in the user's settings under shell/pendingLeft. Values
 * are written with setPendingLeft and looked at both with readPendingLeft and directly with
 * QSettings, so a wrong key or place is noticed. The setting outlives a single test, which is why
 * init clears it before each test and each data row.
 */
#include "platform/shellvalues.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

using namespace vexalo;

class TestShellValues : public QObject {
    Q_OBJECT

    static QString storedValue()
    {
        QSettings settings(QStringLiteral("Vexalo"), QStringLiteral("Vexalo"));
        // The marker separates a removed key from one that holds an empty string.
        return settings.value(QStringLiteral("shell/pendingLeft"), QStringLiteral("<absent>")).toString();
    }

private slots:
    void init() { clearPendingLeft(); }

    void storedPathIsAbsoluteAndClean_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("stored");
        QTest::newRow("absolute") << QStringLiteral("/srv/data/left") << QStringLiteral("/srv/data/left");
        QTest::newRow("unclean") << QStringLiteral("/srv//data/./x/../left/") << QStringLiteral("/srv/data/left");
        // A relative path is completed when it is stored, so a later reader with another working
        // folder still gets the same entry.
        QTest::newRow("relative") << QStringLiteral("sub/left.txt")
                                  << QDir::currentPath() + QStringLiteral("/sub/left.txt");
        QTest::newRow("dot dot") << QStringLiteral("../left") << QDir::cleanPath(QDir::currentPath() + QStringLiteral("/../left"));
    }
    void storedPathIsAbsoluteAndClean()
    {
        QFETCH(QString, given);
        QFETCH(QString, stored);
        setPendingLeft(given);
        QCOMPARE(storedValue(), stored);
        QCOMPARE(readPendingLeft(), stored);
    }

    void valueLivesInTheSharedSettingsFile()
    {
        setPendingLeft(QStringLiteral("/srv/a b/left"));
        const QString file = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
            + QStringLiteral("/Vexalo/Vexalo.conf");
        // Opening the file by its path pins the folder and file name; the space in the value must
        // survive the trip.
        QSettings ini(file, QSettings::IniFormat);
        QCOMPARE(ini.value(QStringLiteral("shell/pendingLeft")).toString(), QStringLiteral("/srv/a b/left"));
    }

    void emptyPathAndClearForget()
    {
        QCOMPARE(readPendingLeft(), QString());
        setPendingLeft(QStringLiteral("/srv/left"));
        // Storing an empty path removes the key, just as clearPendingLeft does.
        setPendingLeft(QString());
        QCOMPARE(storedValue(), QStringLiteral("<absent>"));
        setPendingLeft(QStringLiteral("/srv/left"));
        clearPendingLeft();
        QCOMPARE(storedValue(), QStringLiteral("<absent>"));
        QCOMPARE(readPendingLeft(), QString());
    }
};

QTEST_APPLESS_MAIN(TestShellValues)
#include "tst_shellvalues.moc"
