/*
 * Finds the folders that hold Tortoise viewers and tests whether they can be written.
 * candidateFolders gathers possible places without checking them; findTortoiseBinDirs keeps those
 * that exist and contain a viewer, and drops repeats. beginTortoiseRun is the common start of a
 * run and reports when nothing was found.
 */
#include "platform/tortoisefolders.h"

#include "platform/registry.h"

#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <QSet>
#include <QTemporaryFile>

namespace vexalo {

const QStringList& tortoiseViewerNames()
{
    static const QStringList names{
        QStringLiteral("TortoiseMerge.exe"),    QStringLiteral("TortoiseIDiff.exe"),
        QStringLiteral("TortoiseUDiff.exe"),    QStringLiteral("TortoiseGitMerge.exe"),
        QStringLiteral("TortoiseGitIDiff.exe"), QStringLiteral("TortoiseGitUDiff.exe")};
    return names;
}

QStringList tortoiseViewersIn(const QString& dir)
{
    QStringList present;
    for (const QString& name : tortoiseViewerNames()) {
        const QFileInfo info(dir + QLatin1Char('/') + name);
        if (info.isFile() && !info.isSymLink())
            present.append(name);
    }
    return present;
}

bool hasTortoiseViewer(const QString& dir)
{
    return !tortoiseViewersIn(dir).isEmpty();
}

namespace {

// The order here fixes the order of the result: registry first, then the environment, then the
// fixed paths. Repeats are expected, since the fixed paths often equal those built from
// ProgramFiles.
QStringList candidateFolders()
{
    QStringList candidates;
    static const char* const keys[] = {
        "HKEY_LOCAL_MACHINE\\SOFTWARE\\TortoiseSVN", "HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\TortoiseSVN",
        "HKEY_CURRENT_USER\\Software\\TortoiseSVN",  "HKEY_LOCAL_MACHINE\\SOFTWARE\\TortoiseGit",
        "HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\TortoiseGit", "HKEY_CURRENT_USER\\Software\\TortoiseGit"};
    for (const char* key : keys) {
        // The first value that is not blank wins for this key, so a key adds at most one
        // candidate.
        for (const char* name : {"Directory", "InstallDir", "."}) {
            const QString value =
                Registry::value(QString::fromLatin1(key), QString::fromLatin1(name)).toString().trimmed();
            if (!value.isEmpty()) {
                candidates.append(QDir::cleanPath(QDir::fromNativeSeparators(value)));
                break;
            }
        }
    }
    for (const char* variable : {"ProgramFiles", "ProgramFiles(x86)"}) {
        const QString root = QDir::fromNativeSeparators(qEnvironmentVariable(variable));
        if (root.isEmpty())
            continue;
        for (const char* sub : {"/TortoiseSVN/bin", "/TortoiseSVN", "/TortoiseGit/bin", "/TortoiseGit"})
            candidates.append(root + QLatin1String(sub));
    }
    candidates.append(QStringLiteral("C:/Program Files/TortoiseSVN/bin"));
    candidates.append(QStringLiteral("C:/Program Files/TortoiseGit/bin"));
    return candidates;
}

} // namespace

QStringList findTortoiseBinDirs()
{
    QStringList folders;
    QSet<QString> seen;
    for (const QString& candidate : candidateFolders()) {
        if (candidate.isEmpty() || !QFileInfo(candidate).isDir())
            continue;
        QString taken;
        // A candidate may be the install root or the program folder itself. "C:/Program
        // Files/TortoiseSVN" with its viewers in "bin" yields ".../TortoiseSVN/bin", the same
        // folder that the candidate ending in "/bin" yields.
        if (hasTortoiseViewer(candidate))
            taken = QFileInfo(candidate).absoluteFilePath();
        else if (hasTortoiseViewer(candidate + QStringLiteral("/bin")))
            taken = QFileInfo(candidate + QStringLiteral("/bin")).absoluteFilePath();
        if (taken.isEmpty())
            continue;
        taken = QDir::cleanPath(taken);
        // Two spellings or a link can lead to one folder, so the canonical path is what gets
        // compared. The list keeps the path as found. When no canonical path can be had, the
        // cleaned path is the key.
        const QString canonical = QFileInfo(taken).canonicalFilePath();
        const QString key = canonical.isEmpty() ? taken : canonical;
        if (seen.contains(key))
            continue;
        seen.insert(key);
        folders.append(taken);
    }
    return folders;
}

QStringList beginTortoiseRun(QString* log, QString* error)
{
    // Clearing both first keeps text from an earlier run out of this run's result.
    if (log)
        log->clear();
    if (error)
        error->clear();
    const QStringList folders = findTortoiseBinDirs();
    if (folders.isEmpty() && error)
        *error = QObject::tr("未检测到 TortoiseSVN 或 TortoiseGit 安装。");
    return folders;
}

bool canWriteToFolder(const QString& dir)
{
    // Creating a real file tests what the system allows, which permission bits alone do not tell.
    // The X's are replaced to form an unused name, so no existing file is touched.
    QTemporaryFile probe(dir + QStringLiteral("/.vexalo_write_test_XXXXXX"));
    if (!probe.open())
        return false;
    probe.close();
    probe.remove();
    return true;
}

} // namespace vexalo
