/*
 * Checks a typed name and works out both full paths for a rename, touching the disk only for an
 * existence test.
 */
#include "ui/folder/entryrename.h"

#include <QDir>
#include <QFileInfo>

namespace vexalo {

RenamePlan planRename(const QString& root, const FileEntry& entry, const QString& typedName)
{
    RenamePlan plan;
    plan.name = typedName.trimmed();
    if (plan.name.isEmpty() || plan.name == entry.fileName)
        return plan;
    if (plan.name.contains(QLatin1Char('/')) || plan.name.contains(QLatin1Char('\\'))) {
        plan.outcome = RenamePlan::Outcome::Separator;
        return plan;
    }
    // The parent keeps its slash: for sub/a.txt the slash is at 3, so parent is sub/ and the name
    // b.txt gives sub/b.txt; a top-level entry has an empty parent.
    const int slash = entry.relativePath.lastIndexOf(QLatin1Char('/'));
    const QString parent = slash < 0 ? QString() : entry.relativePath.left(slash + 1);
    plan.oldPath = QDir(root).filePath(entry.relativePath);
    plan.newPath = QDir(root).filePath(parent + plan.name);
    // A dangling link counts as existing: renaming over it would replace it.
    const QFileInfo target(plan.newPath);
    plan.outcome = target.exists() || target.isSymLink() ? RenamePlan::Outcome::Exists : RenamePlan::Outcome::Ready;
    return plan;
}

} // namespace vexalo
