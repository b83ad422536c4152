#pragma once

#include <QString>

namespace vexalo {

// The texts of the main window's tab bar and title bar, from the paths a page shows.

// name(left) + " ↔ " + name(right).
QString pairTabTitle(const QString& left, const QString& right);
// A folder tab after its paths changed: the pair, or name(left) alone while the right is unset.
QString folderTabTitle(const QString& left, const QString& right);

// What a text tab's title is made of.
struct TextTabTitleParts {
    QString leftPath;
    QString rightPath;
    bool leftModified = false;
    bool rightModified = false;
    bool hex = false;
    bool document = false;
};
QString textTabTitleFor(const TextTabTitleParts& parts);

// A tab opened from one dropped path, waiting for the right side.
QString halfOpenTabTitle(const QString& left, bool isDir);

// "Vexalo - first ↔ second", "Vexalo - first" or "Vexalo".
QString windowTitleFor(const QString& first, const QString& second);

} // namespace vexalo
