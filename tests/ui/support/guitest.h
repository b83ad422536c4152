#pragma once

// What GUI tests share: one set-up of the application (fixed fonts; theme and language from
// VX_TEST_THEME = light | dark and VX_TEST_LANG = zh_CN | en, light and zh_CN by default), showing
// a widget and waiting for it, theme and language per test case, firing timers at once, exact-byte
// fixture folders and screenshots.

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

class QTimer;
class QWidget;

namespace vexalo::test {

enum class TestTheme { Light, Dark };

// Once, after the application exists (VX_GUI_TEST_MAIN calls it).
void initGuiTest();

// Shows widget (at size, when given) and waits until it is exposed and active; false if it never is.
bool showAndWait(QWidget* widget, const QSize& size = QSize());

// The theme and language in force for one test case; the previous ones come back at scope end.
class ThemeAndLanguage {
public:
    ThemeAndLanguage(TestTheme theme, const QString& language);
    ~ThemeAndLanguage();
    ThemeAndLanguage(const ThemeAndLanguage&) = delete;
    ThemeAndLanguage& operator=(const ThemeAndLanguage&) = delete;

private:
    TestTheme m_theme;
    QString m_language;
};

void applyTestTheme(TestTheme theme);
// "zh_CN" (the source texts) or another language, whose translation is installed.
void applyTestLanguage(const QString& language);
TestTheme currentTheme();
QString currentLanguage();
QString themeName(TestTheme theme);  // "light", "dark"

// Fires a running timer now: stops it and emits its timeout. False when it was not running.
bool fireTimer(QTimer* timer);

// A fresh folder of exact-byte fixture files, removed at scope end.
class FixtureFolder {
public:
    bool isValid() const { return m_dir.isValid(); }
    // Writes name (folders included) with exactly these bytes; returns its path.
    QString put(const QString& name, const QByteArray& bytes);
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // The bytes of a file of the folder, or "<missing>".
    QByteArray bytes(const QString& name) const;

private:
    QTemporaryDir m_dir;
};

// With VX_SCREENSHOTS set: saves widget->grab() as
// $VX_SCREENSHOTS/<program>-<test function>[-<data tag>]-<name>-<theme>-<language>.png and returns
// the path. Without it: does nothing and returns an empty string.
QString saveScreenshot(QWidget* widget, const QString& name);

} // namespace vexalo::test

// main() of a GUI test program: QApplication, initGuiTest, then the test object.
#define VX_GUI_TEST_MAIN(TestObject)                                                                                   \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        QApplication app(argc, argv);                                                                                  \
        vexalo::test::initGuiTest();                                                                                   \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }
