/*
 * Tests registry-style keys whose values are kept in an INI file. One test reads a key that was
 * never written; the other writes values, reads them back through the same interface, and then
 * opens the file with QSettings to check where they are stored.
 */
#include "platform/registry.h"

#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

using namespace vexalo;

class TestRegistry : public QObject {
    Q_OBJECT
private slots:
    void absentValueGivesDefault()
    {
        QCOMPARE(Registry::value(QStringLiteral("HKEY_CURRENT_USER\\Software\\Nobody"), QStringLiteral("X"), 7).toInt(), 7);
        // Without a default the result is an invalid QVariant, so a caller can tell an absent
        // value from an empty one.
        QVERIFY(!Registry::value(QStringLiteral("HKEY_CURRENT_USER\\Software\\Nobody"), QStringLiteral("X")).isValid());
    }

    void valuesRoundTripThroughTheFile()
    {
        const QString key = QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\TortoiseSVN");
        Registry::setValue(key, QStringLiteral("Directory"), QStringLiteral("/opt/tsvn"));
        Registry::setValue(key, QString(), QStringLiteral("/opt/default"));
        QCOMPARE(Registry::value(key, QStringLiteral("Directory")).toString(), QStringLiteral("/opt/tsvn"));
        // The unnamed value and "." are the key's default value.
        QCOMPARE(Registry::value(key, QStringLiteral(".")).toString(), QStringLiteral("/opt/default"));
        // Key paths with "\" and "/" name the same key.
        QCOMPARE(Registry::value(QStringLiteral("HKEY_LOCAL_MACHINE/SOFTWARE/TortoiseSVN"), QStringLiteral("Directory")).toString(),
                 QStringLiteral("/opt/tsvn"));

        const QString file = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
            + QStringLiteral("/Vexalo/Registry.ini");
        // A separate QSettings on the expected path shows the stored form: backslashes become
        // group separators, and the unnamed value gets the name Default.
        QSettings ini(file, QSettings::IniFormat);
        QCOMPARE(ini.value(QStringLiteral("HKEY_LOCAL_MACHINE/SOFTWARE/TortoiseSVN/Default")).toString(),
                 QStringLiteral("/opt/default"));
    }
};

QTEST_APPLESS_MAIN(TestRegistry)
#include "tst_registry.moc"
