#pragma once

#include <QStringList>

namespace vexalo::dupdetect {

// The entries that adding paths to a file list gives, in order: a blank path is skipped; a folder
// gives the files of a usable kind below it (not hidden, in all subfolders), as the folder's
// absolute path with "/" and their relative part, ordered case-insensitively by full path (paths
// equal but for case in code-unit order); a file of a usable kind stands as given; anything else
// is dropped.
QStringList collectAddablePaths(const QStringList& paths);

// The files below folder (absolute, with "/") that a file list takes, in the order above.
QStringList usableFilesBelow(const QString& folder);

} // namespace vexalo::dupdetect
