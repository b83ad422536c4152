#pragma once

#include <QString>

namespace vexalo {

// What applying the two typed paths of a folder tab leads to.
struct FolderPathCheck {
    enum class Outcome { Empty, LeftMissing, RightMissing, TwoFiles, Mismatch, TwoFolders };
    Outcome outcome = Outcome::Empty;
    QString left;   // trimmed as typed
    QString right;
    QString leftAbsolute;   // for TwoFiles and TwoFolders
    QString rightAbsolute;
};

FolderPathCheck checkFolderPaths(const QString& leftText, const QString& rightText);

// Where a browse dialog starts for the text of a path edit: the folder it names, a file's folder,
// else the home folder.
QString browseStartFolder(const QString& currentText);

} // namespace vexalo
