/*
 * Recognises Git and SVN working copies, lists a Git repository's refs, and writes one revision
 * into a folder as plain files. An export takes one of three routes: the working tree copied entry
 * by entry, git archive unpacked by tar, or svn export. The tools run through ProcessRunner while
 * the caller waits. A failed run or copy comes back as false with a translated message, whereas a
 * failed listing just returns less. No state is kept between calls.
 */
#include "ui/shell/vcstools.h"

#include "platform/processrunner.h"
#include "ui/shell/vcsexportfolders.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <unistd.h>

namespace vexalo {
namespace {

constexpr int startTimeoutMs = 10000;
constexpr int runTimeoutMs = 300000;

QString absoluteFolder(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// svn reads a path holding "@" as path@peg-revision unless a last "@" ends it.
QString svnPath(const QString& path)
{
    return path.contains(QLatin1Char('@')) ? path + QLatin1Char('@') : path;
}

QStringList gitLines(const QString& repository, const QStringList& arguments, int timeoutMs, bool* ok)
{
    *ok = false;
    const QString git = searchPathTool(QStringLiteral("git"));
    if (git.isEmpty())
        return {};
    const ProcessResult result = ProcessRunner::current().run(
        git, QStringList{QStringLiteral("-C"), absoluteFolder(repository)} + arguments, QString(), startTimeoutMs, timeoutMs);
    if (result.exitCode != 0)
        return {};
    *ok = true;
    // The final newline would otherwise add an empty entry: "main\nv1\n" gives two lines, not
    // three.
    return QString::fromLocal8Bit(result.standardOutput).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool copyLink(const QString& source, const QString& target)
{
    QByteArray linkTarget(4096, '\0');
    const QByteArray from = QFile::encodeName(source);
    const ssize_t n = ::readlink(from.constData(), linkTarget.data(), size_t(linkTarget.size()));
    // readlink() cuts a long target off without an error, so a result that fills all 4096 bytes
    // counts as a failure, not as a shortened link.
    if (n < 0 || n >= linkTarget.size())
        return false;
    linkTarget.truncate(int(n));
    // symlink() fails when the name already exists, so an old entry is unlinked first.
    const QByteArray to = QFile::encodeName(target);
    ::unlink(to.constData());
    return ::symlink(linkTarget.constData(), to.constData()) == 0;
}

} // namespace

QString VcsTools::workingTreeWord()
{
    return tr("工作区");
}

RepositoryKind VcsTools::detectKind(const QString& repository)
{
    // exists() accepts a file as well as a folder, so a linked worktree or submodule, whose .git
    // is a file, counts as Git.
    if (QFileInfo::exists(repository + QStringLiteral("/.git")))
        return RepositoryKind::Git;
    if (QFileInfo::exists(repository + QStringLiteral("/.svn")))
        return RepositoryKind::Svn;
    return RepositoryKind::Unknown;
}

bool VcsTools::runTool(const QString& program, const QStringList& arguments, const QString& workingFolder,
                       QString* error)
{
    const QString path = searchPathTool(program);
    const ProcessResult result =
        ProcessRunner::current().run(path, arguments, workingFolder, startTimeoutMs, runTimeoutMs);
    // Still empty after the tests means success. The two-argument arg() fills both places in one
    // pass, so a "%1" in the tool's own output stays as it is.
    QString text;
    if (!result.started)
        text = tr("无法启动 %1（是否已安装？）").arg(program);
    else if (result.timedOut)
        text = tr("%1 执行超时。").arg(program);
    else if (result.exitCode != 0)
        text = tr("%1 执行失败：\n%2").arg(program, QString::fromLocal8Bit(result.standardError).trimmed());
    if (text.isEmpty())
        return true;
    if (error)
        *error = text;
    return false;
}

bool VcsTools::checkRevision(const QString& revision, QString* error)
{
    if (!revision.startsWith(QLatin1Char('-')) && !revision.isEmpty())
        return true;
    if (error)
        *error = revision.isEmpty() ? tr("请填写左右两侧的版本。") : tr("版本不能以“-”开头：%1").arg(revision);
    return false;
}

RevisionList VcsTools::listRevisions(const QString& repository, bool isGit)
{
    RevisionList list;
    list.git = isGit;
    if (!isGit)
        return list;
    bool ok = false;
    list.refs = gitLines(repository,
                         {QStringLiteral("for-each-ref"), QStringLiteral("--format=%(refname:short)"),
                          QStringLiteral("refs/heads"), QStringLiteral("refs/remotes"), QStringLiteral("refs/tags")},
                         15000, &ok);
    const QStringList head =
        gitLines(repository, {QStringLiteral("rev-parse"), QStringLiteral("--abbrev-ref"), QStringLiteral("HEAD")}, 10000, &ok);
    if (ok && !head.isEmpty()) {
        const QString branch = head.first().trimmed();
        // In a detached checkout git prints "HEAD" instead of a branch name; currentBranch then
        // stays empty.
        if (branch != QLatin1String("HEAD"))
            list.currentBranch = branch;
    }
    return list;
}

bool VcsTools::exportRevision(const QString& repository, bool isGit, const QString& revision, const QString& target,
                              QString* error)
{
    if (revision == workingTreeWord())
        return copyWorkingTree(repository, target, isGit ? QStringLiteral(".git") : QStringLiteral(".svn"), error);
    if (!checkRevision(revision, error))
        return false;
    if (isGit) {
        // runTool() hands back no output, so the archive passes through a file. It lies beside
        // target, not in it, and can't turn up among the exported files: ".../left" gives
        // ".../left.tar".
        const QString archive = target + QStringLiteral(".tar");
        QFile::remove(archive);
        bool ok = runTool(QStringLiteral("git"),
                          {QStringLiteral("-C"), absoluteFolder(repository), QStringLiteral("archive"),
                           QStringLiteral("--format=tar"), QStringLiteral("-o"), archive,
                           QStringLiteral("--end-of-options"), revision},
                          QString(), error);
        if (ok)
            ok = runTool(QStringLiteral("tar"), {QStringLiteral("-xf"), archive, QStringLiteral("-C"), target}, QString(),
                         error);
        QFile::remove(archive);
        return ok;
    }
    // With --force svn writes into an existing folder, where leftovers would mix with the export.
    QDir(target).removeRecursively();
    return runTool(QStringLiteral("svn"),
                   {QStringLiteral("export"), QStringLiteral("--force"), QStringLiteral("-q"), QStringLiteral("-r"), revision,
                    svnPath(absoluteFolder(repository)), svnPath(target)},
                   QString(), error);
}

bool VcsTools::copyWorkingTree(const QString& sourceRoot, const QString& targetRoot,
                               const QString& metadataFolderName, QString* error)
{
    const QDir source(sourceRoot);
    // A source holding the temporary folder would otherwise copy the target, and the other side's
    // export, into the target while it grows.
    QStringList excluded{QFileInfo(targetRoot).canonicalFilePath(),
                         QFileInfo(VcsExportFolders::root()).canonicalFilePath()};
    excluded.removeAll(QString());
    // Holds paths relative to sourceRoot and grows as excluded folders are met. ".git" covers
    // itself and ".git/config", but not ".gitignore" or "sub/.git".
    QStringList skipped{metadataFolderName};
    // Without FollowSymlinks the iterator lists a linked folder but doesn't enter it, so a link
    // loop can't make the walk endless.
    QDirIterator it(sourceRoot, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = source.relativeFilePath(path);
        const auto under = [&relative](const QString& folder) {
            return relative == folder || relative.startsWith(folder + QLatin1Char('/'));
        };
        // The iterator can't be told to pass over a folder, so what lies below a skipped one is
        // dropped here, entry by entry.
        if (std::any_of(skipped.cbegin(), skipped.cend(), under))
            continue;
        const QFileInfo info = it.fileInfo();
        if (info.isDir() && !info.isSymLink() && excluded.contains(info.canonicalFilePath())) {
            skipped.append(relative);
            continue;
        }
        const QString target = targetRoot + QLatin1Char('/') + relative;
        // Stays true for sockets and the like, which are passed over without failing the copy.
        // Links are tested first because isDir() and isFile() look at what a link points to.
        bool ok = true;
        if (info.isSymLink()) {
            ok = QDir().mkpath(QFileInfo(target).path()) && copyLink(path, target);
        } else if (info.isDir()) {
            ok = QDir().mkpath(target);
        } else if (info.isFile()) {
            QDir().mkpath(QFileInfo(target).path());
            // QFile::copy() doesn't overwrite. The result of mkpath() above needs no test, as a
            // missing folder makes the copy fail.
            QFile::remove(target);
            ok = QFile::copy(path, target);
        }
        // The first failure ends the copy; what was written so far stays in targetRoot for the
        // caller to remove.
        if (!ok) {
            if (error)
                *error = tr("复制文件失败：%1").arg(path);
            return false;
        }
    }
    return true;
}

} // namespace vexalo
