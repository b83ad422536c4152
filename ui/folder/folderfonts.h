#pragma once

#include <QString>

class QSettings;

namespace vexalo {

// The font of a folder tree as the settings store gives it.
struct FolderFontSettings {
    QString family;  // "folder/fontFamily", blank: "Segoe UI"
    int size = 15;   // "folder/fontSize" clamped to 8..40

    int iconSize() const;        // size + 2 within 16..32
    int statusPixelSize() const; // size + 1 within 12..64
    QString styleSheet() const;  // the tab's own style sheet
    // The width a tree column needs to show text like sample whole (cell padding included).
    int columnWidthFor(const QString& sample) const;
};

FolderFontSettings readFolderFontSettings(const QSettings& settings);
// The size one Ctrl+wheel step leads to from the stored size (range 8..30).
int wheelStepFontSize(int storedSize, int step);

} // namespace vexalo
