/*
 * Turns stored colour texts into one fixed form and into a button style with a matching text
 * colour.
 */
#include "ui/shell/settingscolors.h"

#include <QColor>

namespace vexalo {

QString fallbackButtonColor()
{
    return QStringLiteral("#FFC107");
}

QString normalizedColorName(const QString& colorText)
{
    return QColor(colorText.isEmpty() ? fallbackButtonColor() : colorText).name();
}

QString buttonTextColorFor(const QString& colorName)
{
    // Lightness is the mean of the largest and smallest channel: #FFC107 gives (255 + 7) / 2 =
    // 131, hence black text.
    return QColor(colorName).lightness() > 128 ? QStringLiteral("#000") : QStringLiteral("#fff");
}

QString colorButtonStyleSheet(const QString& colorName)
{
    return QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid palette(mid); padding: 4px 10px; }"
                          "QPushButton:hover { border-color: palette(highlight); }")
        .arg(colorName, buttonTextColorFor(colorName));
}

} // namespace vexalo
