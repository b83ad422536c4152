/*
 * Turns a path named in a patch into an absolute path below one folder, first by checking its text
 * and then by asking the file system where its existing part leads. The constructor resolves the
 * folder's own links once, and resolve judges canonical paths against that stored root through
 * isInside. It only looks at the disk and creates nothing there.
 */
#include "core/patch/patchtargetpath.h"

#include "core/patch/patchtext.h"

#include <QDir>
#include <QFileInfo>

namespace vexalo {

namespace {

bool startsWithDriveName(const QString& path)
{
    return path.size() >= 2 && path.at(1) == QLatin1Char(':') && path.at(0).unicode() < 128 && path.at(0).isLetter();
}

} // namespace

PatchTargetPath::PatchTargetPath(const QString& targetDir) : m_root(QFileInfo(targetDir).canonicalFilePath()) {}

bool PatchTargetPath::isInside(const QString& canonicalPath) const
{
    if (canonicalPath.isEmpty() || m_root.isEmpty())
        return false;
    if (canonicalPath == m_root || m_root == QLatin1String("/"))
        return true;
    // The slash tells a child from a neighbour: with root /data/out, the path /data/out2/x also
    // starts with the root but has '2' there. Equal paths returned above, so this index exists.
    return canonicalPath.startsWith(m_root) && canonicalPath.at(m_root.size()) == QLatin1Char('/');
}

bool PatchTargetPath::resolve(const QString& patchPath, QString* cleaned, QString* absolute) const
{
    if (hasLineBreak(patchPath))
        return false;
    const QString clean = QDir::cleanPath(patchPath);
    if (clean.isEmpty() || clean == QLatin1String(".") || !QDir::isRelativePath(clean) || startsWithDriveName(clean)
        || clean == QLatin1String("..") || clean.startsWith(QLatin1String("../")))
        return false;
    const QString base = m_root == QLatin1String("/") ? QString() : m_root;
    const QString target = base + QLatin1Char('/') + clean;

    // The nearest part of the path that is present (a dangling link counts) decides where the
    // rest would be created.
    QString probe = target;
    // With root /data/out and neither a nor a/b present, the probe shrinks from /data/out/a/b to
    // /data/out/a and ends at the slash at index 9, the length of the root.
    while (true) {
        const QFileInfo fi(probe);
        if (fi.exists() || fi.isSymLink()) {
            // A dangling link has an empty canonical path, which isInside refuses.
            if (!isInside(fi.canonicalFilePath()))
                return false;
            break;
        }
        const int slash = probe.lastIndexOf(QLatin1Char('/'));
        if (slash <= base.size())
            break;
        probe.truncate(slash);
    }
    *cleaned = clean;
    *absolute = target;
    return true;
}

} // namespace vexalo
