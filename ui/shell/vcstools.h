#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

namespace vexalo {

enum class RepositoryKind { Unknown, Git, Svn };

// What a repository offers as revisions: its branches, remote branches and tags, and the current
// branch (Git); none for SVN.
struct RevisionList {
    bool git = false;
    QStringList refs;
    QString currentBranch;
};

// The command-line tools behind the revision comparison: git, tar and svn, found in the search
// path and run through the process runner with argument lists. Safe to call off the GUI thread.
class VcsTools {
    Q_DECLARE_TR_FUNCTIONS(vexalo::VcsTools)
public:
    // The revision word for the files as they are in the folder, uncommitted changes included.
    static QString workingTreeWord();

    // Git when the folder holds ".git", else SVN when it holds ".svn", else unknown.
    static RepositoryKind detectKind(const QString& repository);

    // Runs program (a name looked up in the search path) and waits: 10 s to start, 300 s to end.
    // False with the error text on a failed start, a non-zero end or a timeout.
    static bool runTool(const QString& program, const QStringList& arguments, const QString& workingFolder,
                        QString* error);

    // A revision the tools may be given: not empty and not starting with "-" (it would be read as an
    // option). False with the error text otherwise.
    static bool checkRevision(const QString& revision, QString* error);

    // The branches, remote branches and tags of a Git repository and its current branch; an empty
    // list when listing fails or times out. SVN lists nothing.
    static RevisionList listRevisions(const QString& repository, bool isGit);

    // Exports one revision of repository into the empty folder target: the working tree copied, or
    // git archive unpacked by tar, or svn export.
    static bool exportRevision(const QString& repository, bool isGit, const QString& revision, const QString& target,
                               QString* error);

    // Copies the working tree below sourceRoot into targetRoot, without the top-level metadata
    // folder; links are copied as links, other special files left out.
    static bool copyWorkingTree(const QString& sourceRoot, const QString& targetRoot,
                                const QString& metadataFolderName, QString* error);
};

} // namespace vexalo
