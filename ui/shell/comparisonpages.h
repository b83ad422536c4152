#pragma once

#include <QString>

class QWidget;

namespace vexalo {

// The kinds of page a tab of the main window holds, found by the page's own class.
enum class PageKind { Other, Folder, Text, Image, Table, Sync, Merge, Patch };

PageKind pageKind(QWidget* page);

// The left and right paths of a folder, text, image or table page; false for the other kinds.
bool pagePairPaths(QWidget* page, QString* left, QString* right);

// The two names the window title shows for a page (empty for kinds it shows nothing of).
void pageTitleNames(QWidget* page, QString* first, QString* second);

// Whether closing the page would lose edits (text, merge and patch pages).
bool pageHasUnsavedChanges(QWidget* page);
// Asks to save the page's edits (true at once when there are none); false when the user cancels.
bool promptSavePage(QWidget* page, QWidget* parent);

// The patch viewer: its patch file, and a new one for a patch file.
QString patchViewerPath(QWidget* page);
QWidget* createPatchViewer(const QString& diffPath, const QString& patchpath, QWidget* parent);

} // namespace vexalo
