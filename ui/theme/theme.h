#pragma once

#include <QColor>

class QApplication;

namespace vexalo {

// The user's choice of look, stored in the setting theme/mode. Any other stored value means Light.
enum ThemeMode { Light = 0, Dark = 1, FollowSystem = 2 };

int readThemeMode();
void writeThemeMode(int mode);
// True when the system asks applications for a dark look (AppsUseLightTheme is 0).
bool systemUsesDarkTheme();
// Whether the dark look is in force; decided once, and again at every applyTheme.
bool isDarkTheme();
// Decides the look and applies its palette and style sheet to app (or the running application).
// Without an application only the decision is taken.
void applyTheme(QApplication* app);

// The colours that the views paint themselves, each in a dark and a light form.
QColor imageFrameColor();
QColor currentLineColor();
QColor ignorableInlineColor();
QColor removedInlineColor();
QColor addedInlineColor();
QColor ignorableLineColor();
QColor removedLineColor();
QColor addedLineColor();
QColor imageBackgroundColor();
QColor absentSideTextColor();
QColor alignmentFillerColor();
QColor alignmentFillerLineColor();
QColor gutterBackgroundColor();
QColor gutterBorderColor();
QColor hoverLineColor();
QColor lineNumberAreaColor();
QColor lineNumberAreaBorderColor();
QColor lineNumberColor();
QColor currentLineNumberColor();
QColor changedLineNumberColor();
QColor miniMapBackgroundColor();
QColor miniMapIgnorableColor();
QColor miniMapRemovedColor();
QColor miniMapAddedColor();
QColor miniMapLineMarkColor();
QColor miniMapTextColor();
QColor miniMapViewportBorderColor();
QColor miniMapViewportColor();
QColor markedLineColor();
QColor findMatchBorderColor();
QColor currentFindMatchColor();
QColor findMatchColor();
QColor highlightBackgroundColor();
QColor currentHighlightBackgroundColor();
QColor statusDifferentColor();
QColor statusErrorColor();
QColor statusLeftOnlyColor();
QColor statusRightOnlyColor();
QColor statusSameColor();
QColor statusSameContentColor();
QColor statusSimilarColor();
QColor mutedTextColor();
QColor checkerboardColor();
QColor checkerboardAltColor();
QColor wordOccurrenceColor();

} // namespace vexalo
