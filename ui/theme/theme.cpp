/*
 * Decides between the dark and the light look and supplies the palette, style sheet and colours
 * that go with it. The decision is cached in two variables shared by the whole file: isDarkTheme
 * fills them on first use and applyTheme computes them afresh. The colour functions ask for that
 * decision through pick at the time of the call, so views have to fetch their colours again after
 * applyTheme; a stored QColor keeps the former look.
 */
#include "ui/theme/theme.h"

#include "platform/registry.h"
#include "platform/settingskeys.h"
#include "ui/theme/uiresources.h"

#include <QApplication>
#include <QFile>
#include <QPalette>
#include <QSettings>
#include <QStyle>

namespace vexalo {
namespace {

// The decision, filled on first use and overwritten by every applyTheme.
bool darkKnown = false;
// Has a meaning only once darkKnown is true.
bool darkDecided = false;

// The system is asked only in FollowSystem mode. A stored number outside the enum matches neither
// test and so gives the light look.
bool decideDark()
{
    const int mode = readThemeMode();
    return mode == Dark || (mode == FollowSystem && systemUsesDarkTheme());
}

// Parses the colour name on each call. Names with eight digits are read as #AARRGGBB, so
// "#14FFFFFF" is white with alpha 0x14, which is 20 of 255.
QColor pick(const char* dark, const char* light)
{
    return QColor(QLatin1String(isDarkTheme() ? dark : light));
}

// Works on its own copy of the palette; roles not set here keep the values passed in.
QPalette darkPalette(QPalette palette)
{
    // Writes the role for the active, inactive and disabled groups at once.
    const auto set = [&palette](QPalette::ColorRole role, const char* colour) {
        palette.setBrush(QPalette::All, role, QColor(QLatin1String(colour)));
    };
    set(QPalette::Window, "#1F2227");
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText})
        set(role, "#D9DEE5");
    set(QPalette::Base, "#1B1E23");
    set(QPalette::AlternateBase, "#22252A");
    set(QPalette::Button, "#2A2E34");
    set(QPalette::BrightText, "#FF7A7A");
    set(QPalette::Highlight, "#35557D");
    set(QPalette::HighlightedText, "#FFFFFF");
    set(QPalette::ToolTipBase, "#2B3037");
    set(QPalette::PlaceholderText, "#7C848E");
    set(QPalette::Link, "#6FA8F5");
    set(QPalette::LinkVisited, "#9C8CE0");
    set(QPalette::Light, "#3A4048");
    set(QPalette::Midlight, "#2F343B");
    set(QPalette::Mid, "#282C32");
    set(QPalette::Dark, "#141619");
    set(QPalette::Shadow, "#0E1012");
    const QColor disabledText(QStringLiteral("#6B727B"));
    // Must follow the calls to set, which also wrote the disabled group and would overwrite these
    // greys.
    for (QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::HighlightedText})
        palette.setBrush(QPalette::Disabled, role, disabledText);
    palette.setBrush(QPalette::Disabled, QPalette::Highlight, QColor(QStringLiteral("#33383F")));
    return palette;
}

} // namespace

int readThemeMode()
{
    return settingkeys::themeMode.read(openSettings());
}

// Only stores the mode. A decision already cached stays in force until applyTheme runs.
void writeThemeMode(int mode)
{
    settingkeys::themeMode.write(openSettings(), mode);
}

bool systemUsesDarkTheme()
{
    bool ok = false;
    // An absent value falls back to 1, the light look. A value that is not a number makes toInt
    // return 0, which would pass for dark, so ok is tested as well.
    const int light = Registry::value(
                          QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize"),
                          QStringLiteral("AppsUseLightTheme"), 1)
                          .toInt(&ok);
    return ok && light == 0;
}

bool isDarkTheme()
{
    if (!darkKnown) {
        darkDecided = decideDark();
        darkKnown = true;
    }
    return darkDecided;
}

void applyTheme(QApplication* app)
{
    // Decided anew even if already known, and before the application check, so that isDarkTheme is
    // up to date without an application too.
    darkDecided = decideDark();
    darkKnown = true;
    // The cast gives null when the running instance is a plain QCoreApplication, which has no
    // palette or style sheet.
    if (!app)
        app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app)
        return;

    // The dark palette is laid over the current one, while the light look starts from the style's
    // standard palette, which drops dark colours set earlier.
    if (darkDecided)
        QApplication::setPalette(darkPalette(QApplication::palette()));
    else
        QApplication::setPalette(QApplication::style()->standardPalette());

    // Comes before the sheet is opened, because paths starting with ":/" are looked up among the
    // registered resources.
    loadUiResources();
    QFile sheet(darkDecided ? QStringLiteral(":/style_dark.qss") : QStringLiteral(":/style.qss"));
    // If the sheet cannot be opened, the previous style sheet stays although the palette has
    // already changed.
    if (sheet.open(QIODevice::ReadOnly | QIODevice::Text))
        app->setStyleSheet(QString::fromUtf8(sheet.readAll()));
}

QColor imageFrameColor() { return pick("#353B44", "#E0E0E0"); }
// Translucent in both looks, so whatever is painted beneath shows through: alpha 0x37 is 55 of 255
// (about 22%), and 0x2E is 46 (about 18%).
QColor currentLineColor() { return pick("#375B9CF5", "#2E1E78D2"); }
QColor ignorableInlineColor() { return pick("#2F6B66", "#80CBC4"); }
QColor removedInlineColor() { return pick("#7E4A4A", "#EF9A9A"); }
QColor addedInlineColor() { return pick("#3D6B4C", "#A5D6A7"); }
QColor ignorableLineColor() { return pick("#21383A", "#B2DFDB"); }
QColor removedLineColor() { return pick("#3A272A", "#FFCDD2"); }
QColor addedLineColor() { return pick("#20362A", "#C8E6C9"); }
// The dark value equals the Base colour in darkPalette. The two are separate literals, so a change
// to one has to be repeated in the other to keep them equal.
QColor imageBackgroundColor() { return pick("#1B1E23", "#FFFFFF"); }
QColor absentSideTextColor() { return pick("#6E7681", "#AAAAAA"); }
QColor alignmentFillerColor() { return pick("#23262B", "#F3F4F6"); }
QColor alignmentFillerLineColor() { return pick("#3A4048", "#A8B0BD"); }
QColor gutterBackgroundColor() { return pick("#23262B", "#F2F4F7"); }
QColor gutterBorderColor() { return pick("#2E343C", "#DDE1E6"); }
// Lightens a dark background with faint white and darkens a light one with faint black, at alpha
// 20 and 16 of 255.
QColor hoverLineColor() { return pick("#14FFFFFF", "#10000000"); }
QColor lineNumberAreaColor() { return pick("#1A1D22", "#F5F7FA"); }
QColor lineNumberAreaBorderColor() { return pick("#2E343C", "#E0E0E0"); }
QColor lineNumberColor() { return pick("#6B7480", "#999999"); }
QColor currentLineNumberColor() { return pick("#6FA8F5", "#1976D2"); }
QColor changedLineNumberColor() { return pick("#B9C0C9", "#444444"); }
QColor miniMapBackgroundColor() { return pick("#1A1D22", "#F7F8FA"); }
QColor miniMapIgnorableColor() { return pick("#3E8C84", "#4DB6AC"); }
QColor miniMapRemovedColor() { return pick("#C75858", "#E57373"); }
QColor miniMapAddedColor() { return pick("#4E8F5B", "#66BB6A"); }
QColor miniMapLineMarkColor() { return pick("#5AA36B", "#81C784"); }
QColor miniMapTextColor() { return pick("#3A4048", "#D6DBE3"); }
// The border uses the same base colour as the viewport fill below but is far more opaque: alpha
// 0xAA is 170 of 255, against 45 and 38 for the fill.
QColor miniMapViewportBorderColor() { return pick("#AA5B9CF5", "#AA1E78D2"); }
QColor miniMapViewportColor() { return pick("#2D5B9CF5", "#261E78D2"); }
QColor markedLineColor() { return pick("#285B9CF5", "#221E78D2"); }
QColor findMatchBorderColor() { return pick("#E8A33D", "#E65100"); }
// Translucent, unlike findMatchColor, so the result depends on what was painted before it.
QColor currentFindMatchColor() { return pick("#5CC77A00", "#46FF9800"); }
QColor findMatchColor() { return pick("#7A5F12", "#FFE496"); }
QColor highlightBackgroundColor() { return pick("#6B5410", "#FFF0B3"); }
QColor currentHighlightBackgroundColor() { return pick("#8A6A10", "#FFC24D"); }
QColor statusDifferentColor() { return pick("#F28B82", "#C62828"); }
QColor statusErrorColor() { return pick("#C79BE8", "#6A1B9A"); }
QColor statusLeftOnlyColor() { return pick("#FF9A76", "#D84315"); }
QColor statusRightOnlyColor() { return pick("#79AEEA", "#1565C0"); }
QColor statusSameColor() { return pick("#D9DEE5", "#222222"); }
QColor statusSameContentColor() { return pick("#E0A94A", "#B26A00"); }
QColor statusSimilarColor() { return pick("#9AA1AA", "#757575"); }
QColor mutedTextColor() { return pick("#98A1AC", "#888888"); }
QColor checkerboardColor() { return pick("#262A30", "#FFFFFF"); }
// The dark value repeats the Window colour of darkPalette.
QColor checkerboardAltColor() { return pick("#1F2227", "#FAFBFC"); }
QColor wordOccurrenceColor() { return pick("#6E5A1E", "#FFF1B0"); }

} // namespace vexalo
