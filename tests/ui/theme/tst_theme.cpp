/*
 * Checks how the theme is chosen and what it then changes: the colour getters, the application
 * palette and the style sheet. The mode is stored in QSettings and the system preference is
 * written through Registry, but neither has an effect until applyTheme decides between light and
 * dark. The tests therefore store the inputs first, apply the theme and then read the results. The
 * applied theme outlives a single test, while init clears the stored inputs before each one.
 */
#include "platform/registry.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QPalette>
#include <QSettings>
#include <QStyle>
#include <QtTest>

using namespace vexalo;

namespace {

const QString personalizeKey =
    QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize");

// Writes the setting directly, so that a test can also store a number that is no known mode. An
// invalid QVariant removes the entry, which is the state before any mode was saved.
void setMode(const QVariant& mode)
{
    QSettings settings(QStringLiteral("Vexalo"), QStringLiteral("Vexalo"));
    if (mode.isValid())
        settings.setValue(QStringLiteral("theme/mode"), mode);
    else
        settings.remove(QStringLiteral("theme/mode"));
}

// An invalid QVariant leaves the preference absent. The store is emptied and synced first, so that
// a value from an earlier row cannot remain when nothing new is written.
void setSystemPreference(const QVariant& appsUseLightTheme)
{
    QSettings store(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Vexalo"), QStringLiteral("Registry"));
    store.clear();
    store.sync();
    if (appsUseLightTheme.isValid())
        Registry::setValue(personalizeKey, QStringLiteral("AppsUseLightTheme"), appsUseLightTheme);
}

using Getter = QColor (*)();

} // namespace

// QTest::addColumn and QFETCH need Getter to be a known meta type. The macro has to stand at
// global scope, outside the namespace above, and before the first use.
Q_DECLARE_METATYPE(Getter)

class TestTheme : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and again before each data row. It resets the
    // stored inputs but not the theme already applied, so a test that looks at colours has to
    // apply one itself.
    void init()
    {
        setMode(QVariant());
        setSystemPreference(QVariant());
    }

    void modeAndSystemPreference_data()
    {
        QTest::addColumn<QVariant>("mode");
        QTest::addColumn<QVariant>("appsUseLightTheme");
        QTest::addColumn<bool>("dark");
        const QVariant absent;
        const QList<QPair<const char*, QVariant>> system = {{"system absent", absent}, {"system light", 1}, {"system dark", 0}};
        // Five modes times three system states give 15 rows. The system state matters in the
        // "follow" rows alone; an absent or unknown mode gives light.
        for (const auto& s : system) {
            QTest::addRow("mode absent, %s", s.first) << absent << s.second << false;
            QTest::addRow("light, %s", s.first) << QVariant(0) << s.second << false;
            QTest::addRow("dark, %s", s.first) << QVariant(1) << s.second << true;
            // Following the system is dark only for a stored 0. The absent preference is an
            // invalid QVariant, which does not equal 0, so it counts as light.
            QTest::addRow("follow, %s", s.first) << QVariant(2) << s.second << (s.second == QVariant(0));
            QTest::addRow("unknown 7, %s", s.first) << QVariant(7) << s.second << false;
        }
    }
    void modeAndSystemPreference()
    {
        QFETCH(QVariant, mode);
        QFETCH(QVariant, appsUseLightTheme);
        QFETCH(bool, dark);
        setMode(mode);
        setSystemPreference(appsUseLightTheme);
        // Checked for every mode, because the system preference is read on its own. With mode 1
        // and a light system this is false, while isDarkTheme below is true.
        QCOMPARE(systemUsesDarkTheme(), appsUseLightTheme == QVariant(0));
        applyTheme(nullptr);
        QCOMPARE(isDarkTheme(), dark);
        // One colour is compared as well, to see that the getters follow the same decision.
        QCOMPARE(removedLineColor(), QColor(dark ? "#3A272A" : "#FFCDD2"));
    }

    void modeRoundTrip()
    {
        // Nothing is stored after init, so 0 is the default.
        QCOMPARE(readThemeMode(), 0);
        writeThemeMode(2);
        QCOMPARE(readThemeMode(), 2);
    }

    // The decision holds until the theme is applied again.
    void writingTheModeAloneChangesNothing()
    {
        writeThemeMode(Dark);
        applyTheme(nullptr);
        QVERIFY(isDarkTheme());
        writeThemeMode(Light);
        // The stored mode is light by now, but the getters still answer for the theme applied
        // before. This keeps the colours, palette and style sheet in step until all are switched
        // together.
        QVERIFY(isDarkTheme());
        QCOMPARE(statusDifferentColor(), QColor("#F28B82"));
        applyTheme(nullptr);
        QVERIFY(!isDarkTheme());
        QCOMPARE(statusDifferentColor(), QColor("#C62828"));
    }

    void darkLookIsApplied()
    {
        writeThemeMode(Dark);
        applyTheme(qApp);
        const QPalette palette = QApplication::palette();
        // The checks reach into the Active, Inactive and Disabled groups, since a palette holds
        // separate colours for each, and a group left out would keep its light colours.
        QCOMPARE(palette.color(QPalette::Active, QPalette::Window), QColor("#1F2227"));
        QCOMPARE(palette.color(QPalette::Inactive, QPalette::Base), QColor("#1B1E23"));
        QCOMPARE(palette.color(QPalette::Active, QPalette::ToolTipText), QColor("#D9DEE5"));
        QCOMPARE(palette.color(QPalette::Active, QPalette::Highlight), QColor("#35557D"));
        QCOMPARE(palette.color(QPalette::Active, QPalette::Shadow), QColor("#0E1012"));
        QCOMPARE(palette.color(QPalette::Disabled, QPalette::Text), QColor("#6B727B"));
        QCOMPARE(palette.color(QPalette::Disabled, QPalette::Highlight), QColor("#33383F"));
        const QString sheet = qApp->styleSheet();
        // The dark look needs the light versions of the icons, which would otherwise vanish
        // against the background.
        QVERIFY(sheet.contains(QStringLiteral(":/icons/close_white.png")));
        QVERIFY(sheet.contains(QStringLiteral(":/icons/chevron_down_light.svg")));
        QVERIFY(sheet.contains(QStringLiteral("#7FB3FF")));
    }

    void lightLookIsApplied()
    {
        // Dark is applied first, so that the light theme has something to undo. The palette must
        // return to the standard one of the style, and no part of the dark sheet may remain.
        writeThemeMode(Dark);
        applyTheme(qApp);
        writeThemeMode(Light);
        applyTheme(nullptr); // the running application is taken
        QCOMPARE(QApplication::palette().color(QPalette::Window),
                 QApplication::style()->standardPalette().color(QPalette::Window));
        const QString sheet = qApp->styleSheet();
        QVERIFY(sheet.contains(QStringLiteral(":/icons/close.png")));
        QVERIFY(sheet.contains(QStringLiteral(":/icons/chevron_down.svg")));
        QVERIFY(!sheet.contains(QStringLiteral("close_white")));
    }

    void styleSheetsHookTheObjectNames_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("light") << int(Light);
        QTest::newRow("dark") << int(Dark);
    }
    // The sheet finds widgets by object name or property, so renaming one without its rule would
    // silently lose the styling. Each selector must occur in both looks, and a failure prints the
    // missing one. The pattern at the end matches a rule with a font family whose whole selector
    // is QWidget or *, at the start of the sheet or after a closing brace.
    void styleSheetsHookTheObjectNames()
    {
        QFETCH(int, mode);
        writeThemeMode(mode);
        applyTheme(qApp);
        const QString sheet = qApp->styleSheet();
        for (const char* hook :
             {"#DiffMiniMap", "#WelcomeTitle", "#WelcomeSubtitle", "#WelcomeVersion", "QPushButton#WelcomeHomeBtn",
              "#WelcomeSection", "#WelcomeCardTitle", "#WelcomeCardDesc", "QPushButton#WelcomeSmallBtn",
              "#WelcomeRecentList", "#WelcomeTips", "[welcomeCard=\"true\"]", "#DiffContextPanel", "#DiffCtxHeader",
              "#DiffCtxLeftRow", "#DiffCtxRightRow", "#DiffCtxSep", "#DiffCtxTagL", "#DiffCtxTagR", "#DiffCtxNo"})
            QVERIFY2(sheet.contains(QLatin1String(hook)), hook);
        // No family for every widget: that would override the fonts of font combo boxes.
        QVERIFY(!sheet.contains(QRegularExpression(QStringLiteral("(^|\\})\\s*(QWidget|\\*)\\s*\\{[^}]*font-family"))));
    }

    // Rows hold the getter and not its colour, because the colour depends on the theme applied at
    // the time of the call.
    void colourPairs_data()
    {
        QTest::addColumn<Getter>("getter");
        QTest::addColumn<QString>("dark");
        QTest::addColumn<QString>("light");
        // Takes the dark value first, then the light one. Both are written as QColor::HexArgb
        // prints them: lower case, with the alpha in the first two digits.
        const auto row = [](const char* name, Getter g, const char* dark, const char* light) {
            QTest::newRow(name) << g << QString::fromLatin1(dark) << QString::fromLatin1(light);
        };
        row("imageFrame", imageFrameColor, "#ff353b44", "#ffe0e0e0");
        // A translucent pair: alpha 37 in hex is 55 of 255, so what lies below shines through.
        // Values starting with ff are opaque.
        row("currentLine", currentLineColor, "#375b9cf5", "#2e1e78d2");
        row("ignorableInline", ignorableInlineColor, "#ff2f6b66", "#ff80cbc4");
        row("removedInline", removedInlineColor, "#ff7e4a4a", "#ffef9a9a");
        row("addedInline", addedInlineColor, "#ff3d6b4c", "#ffa5d6a7");
        row("ignorableLine", ignorableLineColor, "#ff21383a", "#ffb2dfdb");
        row("removedLine", removedLineColor, "#ff3a272a", "#ffffcdd2");
        row("addedLine", addedLineColor, "#ff20362a", "#ffc8e6c9");
        row("imageBackground", imageBackgroundColor, "#ff1b1e23", "#ffffffff");
        row("absentSideText", absentSideTextColor, "#ff6e7681", "#ffaaaaaa");
        row("alignmentFiller", alignmentFillerColor, "#ff23262b", "#fff3f4f6");
        row("alignmentFillerLine", alignmentFillerLineColor, "#ff3a4048", "#ffa8b0bd");
        row("gutterBackground", gutterBackgroundColor, "#ff23262b", "#fff2f4f7");
        row("gutterBorder", gutterBorderColor, "#ff2e343c", "#ffdde1e6");
        // A white veil of alpha 20 (hex 14) brightens the dark theme, and a black one of alpha 16
        // (hex 10) darkens the light theme.
        row("hoverLine", hoverLineColor, "#14ffffff", "#10000000");
        row("lineNumberArea", lineNumberAreaColor, "#ff1a1d22", "#fff5f7fa");
        row("lineNumberAreaBorder", lineNumberAreaBorderColor, "#ff2e343c", "#ffe0e0e0");
        row("lineNumber", lineNumberColor, "#ff6b7480", "#ff999999");
        row("currentLineNumber", currentLineNumberColor, "#ff6fa8f5", "#ff1976d2");
        row("changedLineNumber", changedLineNumberColor, "#ffb9c0c9", "#ff444444");
        row("miniMapBackground", miniMapBackgroundColor, "#ff1a1d22", "#fff7f8fa");
        row("miniMapIgnorable", miniMapIgnorableColor, "#ff3e8c84", "#ff4db6ac");
        row("miniMapRemoved", miniMapRemovedColor, "#ffc75858", "#ffe57373");
        row("miniMapAdded", miniMapAddedColor, "#ff4e8f5b", "#ff66bb6a");
        row("miniMapLineMark", miniMapLineMarkColor, "#ff5aa36b", "#ff81c784");
        row("miniMapText", miniMapTextColor, "#ff3a4048", "#ffd6dbe3");
        // The border and the viewport below share their base colour in each theme and differ in
        // alpha: in the dark one 170 (hex aa) for the border against 45 (hex 2d) for the area.
        row("miniMapViewportBorder", miniMapViewportBorderColor, "#aa5b9cf5", "#aa1e78d2");
        row("miniMapViewport", miniMapViewportColor, "#2d5b9cf5", "#261e78d2");
        row("markedLine", markedLineColor, "#285b9cf5", "#221e78d2");
        row("findMatchBorder", findMatchBorderColor, "#ffe8a33d", "#ffe65100");
        row("currentFindMatch", currentFindMatchColor, "#5cc77a00", "#46ff9800");
        row("findMatch", findMatchColor, "#ff7a5f12", "#ffffe496");
        row("highlightBackground", highlightBackgroundColor, "#ff6b5410", "#fffff0b3");
        row("currentHighlightBackground", currentHighlightBackgroundColor, "#ff8a6a10", "#ffffc24d");
        row("statusDifferent", statusDifferentColor, "#fff28b82", "#ffc62828");
        row("statusError", statusErrorColor, "#ffc79be8", "#ff6a1b9a");
        row("statusLeftOnly", statusLeftOnlyColor, "#ffff9a76", "#ffd84315");
        row("statusRightOnly", statusRightOnlyColor, "#ff79aeea", "#ff1565c0");
        row("statusSame", statusSameColor, "#ffd9dee5", "#ff222222");
        row("statusSameContent", statusSameContentColor, "#ffe0a94a", "#ffb26a00");
        row("statusSimilar", statusSimilarColor, "#ff9aa1aa", "#ff757575");
        row("mutedText", mutedTextColor, "#ff98a1ac", "#ff888888");
        row("checkerboard", checkerboardColor, "#ff262a30", "#ffffffff");
        row("checkerboardAlt", checkerboardAltColor, "#ff1f2227", "#fffafbfc");
        row("wordOccurrence", wordOccurrenceColor, "#ff6e5a1e", "#fffff1b0");
    }
    void colourPairs()
    {
        QFETCH(Getter, getter);
        QFETCH(QString, dark);
        QFETCH(QString, light);
        writeThemeMode(Dark);
        applyTheme(nullptr);
        // The same getter is called after each applyTheme and must give the new colour, so a
        // getter that kept its first result would fail in the second half.
        QCOMPARE(getter().name(QColor::HexArgb), dark);
        writeThemeMode(Light);
        applyTheme(nullptr);
        QCOMPARE(getter().name(QColor::HexArgb), light);
    }
};

// QTEST_MAIN creates the application object before the tests run, which the slots using qApp, the
// palette and the style sheet rely on.
QTEST_MAIN(TestTheme)
#include "tst_theme.moc"
