/*
 * Reads the tree's font family and size from the settings and derives from them the style sheet,
 * icon size, status text size and column widths. Sizes are clamped on reading and again where
 * derived, so extreme settings still give bounded values.
 */
#include "ui/folder/folderfonts.h"

#include "platform/settingskeys.h"

#include <QFont>
#include <QFontMetrics>
#include <QSettings>

#include <algorithm>

namespace vexalo {

int FolderFontSettings::iconSize() const
{
    // Size 8 gives 10, raised to 16; size 40 gives 42, cut to 32.
    return std::clamp(size + 2, 16, 32);
}

int FolderFontSettings::statusPixelSize() const
{
    return std::clamp(size + 1, 12, 64);
}

QString FolderFontSettings::styleSheet() const
{
    return QStringLiteral("QTreeView { font-family: \"%1\"; font-size: %2px; }\n"
                          "QTreeView::item { padding: 0px 6px; }\n"
                          "QHeaderView::section { font-family: \"%1\"; font-size: %2px; padding: 0px 4px; }\n"
                          "QLabel { font-family: \"%1\"; font-size: 13px; }\n"
                          "QLineEdit, QComboBox { font-family: \"%1\"; padding: 5px 6px; font-size: 13px; }\n"
                          "QPushButton { font-family: \"%1\"; padding: 5px 12px; font-size: 13px; }\n")
        .arg(family)
        .arg(size);
}

int FolderFontSettings::columnWidthFor(const QString& sample) const
{
    QFont font(family);
    font.setPixelSize(size);
    // 2 * 6 matches the 6px item padding on both sides in styleSheet; 12 more is spare room.
    return QFontMetrics(font).horizontalAdvance(sample) + 2 * 6 + 12;
}

FolderFontSettings readFolderFontSettings(const QSettings& settings)
{
    FolderFontSettings f;
    f.family = settingkeys::folderFontFamily.read(settings).trimmed();
    if (f.family.isEmpty())
        f.family = settingkeys::folderFontFamily.defaultText();
    f.size = std::clamp(settingkeys::folderFontSize.read(settings), 8, 40);
    return f;
}

int wheelStepFontSize(int storedSize, int step)
{
    // The result stops at 30 although 40 can be stored: 40 with step -1 gives 39, then 30.
    return std::clamp(std::clamp(storedSize, 8, 40) + step, 8, 30);
}

} // namespace vexalo
