/*
 * Decides whether two folder roots are the same, nested or separate. Each root is first turned
 * into a resolved path plus the device and inode of the folders leading up from it. Equality is
 * then tested before nesting, and either a path match or an identity match is enough. Paths can
 * compare names not created yet, while identities catch one folder reached by two different paths.
 * The file system is read anew on each call, so an answer describes only that moment.
 */
#include "core/datasource/rootrelation.h"

#include "core/datasource/canonicalpath.h"
#include "core/datasource/datasource.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QVector>

#include <sys/stat.h>

namespace vexalo {
namespace {

// Inode numbers are unique only within one file system, so the device has to match too.
struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const Identity& o) const { return device == o.device && inode == o.inode; }
};

// A root as the file system sees it: its resolved path (the names below the nearest existing
// folder appended as written) and the identities of that folder and of every folder above it.
struct Placed {
    QString path;
    bool exists = false;
    QVector<Identity> chain;  // the nearest existing folder first, then its parents up to "/"
};

bool identify(const QString& path, Identity* id)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    id->device = st.st_dev;
    id->inode = st.st_ino;
    return true;
}

// Drops trailing names until the rest resolves. With only /data/a existing, /data/a/x/y sets aside
// "y", then "x", and gives the path /data/a/x/y with a chain of /data/a, /data and "/".
Placed place(const QString& root)
{
    Placed p;
    if (root.isEmpty())
        return p;
    QString existing = QDir::cleanPath(QFileInfo(root).absoluteFilePath());
    QStringList missing;
    QString resolved = resolvedPath(existing);
    while (resolved.isEmpty()) {
        const int slash = existing.lastIndexOf(QLatin1Char('/'));
        if (slash <= 0) {
            resolved = QStringLiteral("/");
            existing = resolved;
            break;
        }
        missing.prepend(existing.mid(slash + 1));
        existing = existing.left(slash);
        resolved = resolvedPath(existing);
    }
    p.exists = missing.isEmpty();
    p.path = missing.isEmpty() ? resolved : QDir::cleanPath(resolved + QLatin1Char('/') + missing.join(QLatin1Char('/')));
    // The path holds no links by now, so cutting off its last name gives the real parent.
    for (QString folder = resolved;;) {
        Identity id;
        if (identify(folder, &id))
            p.chain.append(id);
        if (folder == QLatin1String("/"))
            break;
        const int slash = folder.lastIndexOf(QLatin1Char('/'));
        folder = slash <= 0 ? QStringLiteral("/") : folder.left(slash);
    }
    return p;
}

// Strictly below: a folder is not below itself. The separator check keeps /data/ab from counting
// as below /data/a; "/" needs its own case because it already ends in the separator.
bool below(const QString& path, const QString& folder)
{
    if (folder == QLatin1String("/"))
        return path.size() > 1 && path.startsWith(folder);
    return path.size() > folder.size() && path.startsWith(folder) && path.at(folder.size()) == QLatin1Char('/');
}

// Whether `inner` lies below `outer` by identity: some folder above `inner` (or `inner`'s nearest
// existing folder, when `inner` does not exist yet) is `outer` itself.
bool belowByIdentity(const Placed& inner, const Placed& outer)
{
    // The chain of an absent outer starts at a folder above it, and matching that would make its
    // siblings look nested.
    if (!outer.exists || outer.chain.isEmpty())
        return false;
    const Identity& target = outer.chain.first();
    for (int i = inner.exists ? 1 : 0; i < inner.chain.size(); ++i) {
        if (inner.chain.at(i) == target)
            return true;
    }
    return false;
}

} // namespace

RootRelation rootRelation(const QString& first, const QString& second)
{
    const Placed a = place(first);
    const Placed b = place(second);
    if (a.path == b.path)
        return RootRelation::Equal;
    // Both must exist, or two new folders under one parent would share a first identity and pass
    // as equal.
    if (a.exists && b.exists && !a.chain.isEmpty() && !b.chain.isEmpty() && a.chain.first() == b.chain.first())
        return RootRelation::Equal;
    if (below(a.path, b.path) || belowByIdentity(a, b))
        return RootRelation::Inside;
    if (below(b.path, a.path) || belowByIdentity(b, a))
        return RootRelation::Contains;
    return RootRelation::Unrelated;
}

RootRelation rootRelation(const DataSource& first, const DataSource& second)
{
    return rootRelation(first.rootPath(), second.rootPath());
}

QString rootRelationProblem(const DataSource& left, const DataSource& right)
{
    const QString l = left.rootPath();
    const QString r = right.rootPath();
    switch (rootRelation(l, r)) {
    case RootRelation::Equal:
        return QStringLiteral("左右两侧是同一个文件夹, 不能同步: %1 = %2").arg(l, r);
    case RootRelation::Inside:
        return QStringLiteral("左侧文件夹位于右侧文件夹之内, 不能同步: %1 在 %2 之内").arg(l, r);
    case RootRelation::Contains:
        // The arguments are swapped so that the inner folder is named first, as in the case above.
        return QStringLiteral("右侧文件夹位于左侧文件夹之内, 不能同步: %1 在 %2 之内").arg(r, l);
    case RootRelation::Unrelated:
        break;
    }
    return QString();
}

} // namespace vexalo
