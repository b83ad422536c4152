/*
 * Puts the application into a known look for tests and gives them helpers for windows, timers,
 * files and screenshots. The theme and language last applied are kept in file-level globals, which
 * ThemeAndLanguage reads to restore them and saveScreenshot reads to name its files. Changes must
 * go through applyTestTheme and applyTestLanguage, or those globals no longer match what is on
 * screen.
 */
#include "tests/ui/support/guitest.h"

#include "main/translations.h"
#include "tests/core/testfiles.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QPixmap>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QTranslator>

namespace vexalo::test {
namespace {

TestTheme g_theme = TestTheme::Light;
QString g_language = QStringLiteral("zh_CN");
QList<QTranslator*> g_translators;

// A variable holding just spaces counts as unset and gives fallback.
QString environment(const char* name, const QString& fallback)
{
    const QString value = qEnvironmentVariable(name).trimmed();
    return value.isEmpty() ? fallback : value;
}

// A run of other characters becomes one underscore, so "row 1/2" gives "row_1_2". A dash is
// replaced too, which leaves it free to separate the parts of a screenshot name.
QString fileNamePart(QString text)
{
    return text.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.]+")), QStringLiteral("_"));
}

} // namespace

void initGuiTest()
{
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    applyTestTheme(environment("VX_TEST_THEME", QStringLiteral("light")) == QLatin1String("dark") ? TestTheme::Dark
                                                                                              : TestTheme::Light);
    applyTestLanguage(environment("VX_TEST_LANG", QStringLiteral("zh_CN")));
}

bool showAndWait(QWidget* widget, const QSize& size)
{
    if (size.isValid())
        widget->resize(size);
    widget->show();
    if (!QTest::qWaitForWindowExposed(widget))
        return false;
    widget->activateWindow();
    return QTest::qWaitForWindowActive(widget);
}

ThemeAndLanguage::ThemeAndLanguage(TestTheme theme, const QString& language)
    : m_theme(currentTheme()), m_language(currentLanguage())
{
    applyTestTheme(theme);
    applyTestLanguage(language);
}

ThemeAndLanguage::~ThemeAndLanguage()
{
    applyTestTheme(m_theme);
    applyTestLanguage(m_language);
}

void applyTestTheme(TestTheme theme)
{
    g_theme = theme;
    writeThemeMode(theme == TestTheme::Dark ? Dark : Light);
    vexalo::applyTheme(qApp);
}

void applyTestLanguage(const QString& language)
{
    // The old translators go first, so texts the new language lacks can't fall back to the
    // previous one.
    for (QTranslator* t : g_translators) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
    g_translators.clear();
    // The new translators are found by comparing the children of qApp before and after loading;
    // those already there are not taken over.
    const QList<QTranslator*> before = qApp->findChildren<QTranslator*>();
    loadQtTranslation(qApp, language);
    loadAppTranslation(qApp, language);
    for (QTranslator* t : qApp->findChildren<QTranslator*>()) {
        if (!before.contains(t))
            g_translators << t;
    }
    g_language = language;
}

TestTheme currentTheme()
{
    return g_theme;
}

QString currentLanguage()
{
    return g_language;
}

QString themeName(TestTheme theme)
{
    return theme == TestTheme::Dark ? QStringLiteral("dark") : QStringLiteral("light");
}

bool fireTimer(QTimer* timer)
{
    if (!timer || !timer->isActive())
        return false;
    // Stopped before the signal, so a slot that starts the timer again leaves it running. A
    // repeating timer stays stopped unless restarted.
    timer->stop();
    return QMetaObject::invokeMethod(timer, "timeout");
}

QString FixtureFolder::put(const QString& name, const QByteArray& bytes)
{
    const QString file = m_dir.filePath(name);
    testfiles::put(file, bytes);
    return file;
}

QByteArray FixtureFolder::bytes(const QString& name) const
{
    return testfiles::get(m_dir.filePath(name));
}

QString saveScreenshot(QWidget* widget, const QString& name)
{
    const QString folder = qEnvironmentVariable("VX_SCREENSHOTS");
    if (folder.isEmpty() || !widget)
        return QString();
    QStringList parts{QFileInfo(QCoreApplication::applicationFilePath()).baseName()};
    // Null outside a test function, as the tag is for a test without data rows; such parts are
    // left out of the name.
    if (const char* function = QTest::currentTestFunction())
        parts << QLatin1String(function);
    if (const char* tag = QTest::currentDataTag())
        parts << QLatin1String(tag);
    parts << name << themeName(g_theme) << g_language;
    QStringList clean;
    for (const QString& p : parts)
        clean << fileNamePart(p);
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(clean.join(QLatin1Char('-')) + QStringLiteral(".png"));
    if (!widget->grab().save(path, "PNG"))
        QTest::qFail(qPrintable(QStringLiteral("cannot save the screenshot ") + path), __FILE__, __LINE__);
    return path;
}

} // namespace vexalo::test
