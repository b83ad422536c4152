/*
 * Exercises the helpers that the GUI tests rest on: the theme and language in force, waiting for a
 * shown widget, firing a timer by hand, fixture files and screenshots. The slots do not depend on
 * one another, and the data-driven ones take their rows from the matching _data slot. Theme,
 * language and VX_SCREENSHOTS belong to the whole process, so a slot that changes them puts them
 * back for the slots that run after it.
 */
#include "tests/ui/support/guitest.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTimer>
#include <QtTest>

using namespace vexalo;
using namespace vexalo::test;

// Test data columns keep their values in QVariant, and this makes TestTheme storable there for the
// theme column below.
Q_DECLARE_METATYPE(vexalo::test::TestTheme)

class TestGuiTest : public QObject {
    Q_OBJECT

private slots:
    void defaultsFromTheEnvironment()
    {
        // An unset variable reads as an empty string, so anything but exactly "dark" expects the
        // light theme.
        const bool dark = qEnvironmentVariable("VX_TEST_THEME") == QLatin1String("dark");
        QCOMPARE(currentTheme(), dark ? TestTheme::Dark : TestTheme::Light);
        QCOMPARE(isDarkTheme(), dark);
        QCOMPARE(QApplication::font().family(), QStringLiteral("DejaVu Sans"));
    }

    void themeAndLanguagePerCase_data()
    {
        QTest::addColumn<TestTheme>("theme");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        QTest::newRow("light, Chinese") << TestTheme::Light << "zh_CN" << "无法比较";
        QTest::newRow("dark, Chinese") << TestTheme::Dark << "zh_CN" << "无法比较";
        QTest::newRow("light, English") << TestTheme::Light << "en" << "Cannot compare";
        QTest::newRow("dark, English") << TestTheme::Dark << "en" << "Cannot compare";
    }
    void themeAndLanguagePerCase()
    {
        QFETCH(TestTheme, theme);
        QFETCH(QString, language);
        QFETCH(QString, text);
        const TestTheme beforeTheme = currentTheme();
        const QString beforeLanguage = currentLanguage();
        // The starting language depends on how the test is run, so the restore is checked against
        // this text, not a fixed one.
        const QString beforeText = QCoreApplication::translate("QObject", "无法比较");
        {
            // The inner block ends the life of scope before the restore checks that follow it.
            ThemeAndLanguage scope(theme, language);
            QCOMPARE(isDarkTheme(), theme == TestTheme::Dark);
            QCOMPARE(QCoreApplication::translate("QObject", "无法比较"), text);
            QCOMPARE(currentLanguage(), language);
        }
        QCOMPARE(currentTheme(), beforeTheme);
        QCOMPARE(isDarkTheme(), beforeTheme == TestTheme::Dark);
        QCOMPARE(currentLanguage(), beforeLanguage);
        QCOMPARE(QCoreApplication::translate("QObject", "无法比较"), beforeText);
    }

    void showAndWaitGivesGeometry()
    {
        QLabel label(QStringLiteral("x"));
        QVERIFY(showAndWait(&label, QSize(300, 120)));
        QVERIFY(label.isVisible());
        QCOMPARE(label.size(), QSize(300, 120));
    }

    void fireTimerRunsTheTimeoutNow()
    {
        QTimer timer;
        timer.setSingleShot(true);
        // A minute is far longer than the test takes, so the timeout counted below comes from
        // fireTimer and not from the clock.
        timer.setInterval(60000);
        int fired = 0;
        connect(&timer, &QTimer::timeout, [&fired] { ++fired; });
        QVERIFY(!fireTimer(&timer));
        timer.start();
        QVERIFY(fireTimer(&timer));
        QCOMPARE(fired, 1);
        QVERIFY(!timer.isActive());
        QVERIFY(!fireTimer(nullptr));
    }

    void fixtureFolderKeepsBytes()
    {
        FixtureFolder folder;
        QVERIFY(folder.isValid());
        // The explicit length carries the array past the embedded zero, where a plain char pointer
        // would stop. It counts eight written bytes and the literal's closing zero.
        const QByteArray bytes("a\r\nb\0\xFF\rc", 9);
        const QString path = folder.put(QStringLiteral("sub/x.txt"), bytes);
        QCOMPARE(path, folder.path(QStringLiteral("sub/x.txt")));
        QCOMPARE(folder.bytes(QStringLiteral("sub/x.txt")), bytes);
        QCOMPARE(folder.bytes(QStringLiteral("none")), QByteArray("<missing>"));
    }

    void screenshotsOnlyWhenAsked_data()
    {
        QTest::addColumn<int>("unused");
        // The row is there for its tag: the space in it must turn into an underscore in the file
        // name.
        QTest::newRow("a tag") << 0;
    }
    void screenshotsOnlyWhenAsked()
    {
        const QByteArray saved = qgetenv("VX_SCREENSHOTS");
        QLabel label(QStringLiteral("截图 screenshot"));
        QVERIFY(showAndWait(&label, QSize(200, 60)));
        qunsetenv("VX_SCREENSHOTS");
        QCOMPARE(saveScreenshot(&label, QStringLiteral("label")), QString());

        QTemporaryDir dir;
        qputenv("VX_SCREENSHOTS", dir.path().toUtf8());
        const QString path = saveScreenshot(&label, QStringLiteral("the label"));
        if (saved.isNull())
            qunsetenv("VX_SCREENSHOTS");
        else
            qputenv("VX_SCREENSHOTS", saved);
        QCOMPARE(path, dir.filePath(QStringLiteral("tst_guitest-screenshotsOnlyWhenAsked-a_tag-the_label-%1-%2.png")
                                        .arg(themeName(currentTheme()), currentLanguage())));
        const QImage image(path);
        QVERIFY(!image.isNull());
        // A grab has more pixels than 200 x 60 on a scaled screen, so a fresh grab gives the
        // expected size.
        QCOMPARE(image.size(), label.grab().size());
    }
};


VX_GUI_TEST_MAIN(TestGuiTest)
#include "tst_guitest.moc"
