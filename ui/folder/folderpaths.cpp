/*
 * Classifies a pair of typed paths by what exists on disk and picks the start folder of a browse
 * dialog. Nothing is changed on disk.
 */
#include "ui/folder/folderpaths.h"

#include <QDir>
#include <QFileInfo>

namespace vexalo {

FolderPathCheck checkFolderPaths(const QString& leftText, const QString& rightText)
{
    using Outcome = FolderPathCheck::Outcome;
    FolderPathCheck c;
    c.left = leftText.trimmed();
    c.right = rightText.trimmed();
    // The outcome keeps its default, Empty, when either text is blank. The later checks test the
    // left side first, so two missing paths are reported as LeftMissing.
    if (c.left.isEmpty() || c.right.isEmpty())
        return c;
    const QFileInfo l(c.left);
    const QFileInfo r(c.right);
    if (!l.exists()) {
        c.outcome = Outcome::LeftMissing;
        return c;
    }
    if (!r.exists()) {
        c.outcome = Outcome::RightMissing;
        return c;
    }
    if (l.isDir() != r.isDir()) {
        c.outcome = Outcome::Mismatch;
        return c;
    }
    c.outcome = l.isDir() ? Outcome::TwoFolders : Outcome::TwoFiles;
    c.leftAbsolute = l.absoluteFilePath();
    c.rightAbsolute = r.absoluteFilePath();
    return c;
}

QString browseStartFolder(const QString& currentText)
{
    const QFileInfo info(currentText);
    if (!currentText.isEmpty() && info.isDir())
        return currentText;
    if (!currentText.isEmpty() && info.exists())
        return info.absolutePath();
    return QDir::homePath();
}

} // namespace vexalo
