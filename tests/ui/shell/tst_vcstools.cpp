/*
 * Builds one git repository and one svn working copy with the real command line tools, exports
 * revisions from them through VcsTools, and compares the results with the files written during
 * setup or with what git and svn print themselves. The setup runs once and every later test shares
 * both repositories, so a test must write only to temporary folders of its own. Changing a commit,
 * a ref or an uncommitted edit in the setup changes the lists and contents expected further down.
 */
#include "tests/platform/recordingrunner.h"

#include "platform/processrunner.h"
#include "ui/shell/vcstools.h"
#include "ui/shell/vcsexportfolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace vexalo;

namespace {

// Returns standard output on success and the marker "<failed>" otherwise. The marker does not fail
// a test by itself: a caller has to compare with it, or a later check has to notice the wrong
// text.
QByteArray runOrFail(const QString& program, const QStringList& arguments, const QString& folder)
{
    QProcess p;
    p.setWorkingDirectory(folder);
    p.start(program, arguments);
    // A program that cannot be started also makes waitForFinished return false, so a missing tool,
    // a run over 60 seconds and a non-zero exit code all end in the same marker.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        qWarning() << program << arguments << p.readAllStandardError();
        return QByteArray("<failed>");
    }
    return p.readAllStandardOutput();
}

// Creates missing parent folders and replaces the old content. A file that cannot be opened is
// passed over silently and only shows up later as missing or wrong content.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

// The marker keeps an absent file apart from an empty one, which reads as an empty array.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Every file below root, relative, sorted, with links marked.
QStringList treeOf(const QString& root)
{
    QStringList entries;
    // Hidden entries are needed to notice a copied .git or .svn folder. Links to folders are
    // listed but not entered, because FollowSymlinks is not set.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        QString entry = QDir(root).relativeFilePath(path);
        // The link test has to come before the folder test, because isDir() looks through a link
        // and would mark a linked folder as a plain one.
        if (info.isSymLink())
            entry += " -> " + QFile::symLinkTarget(path);
        else if (info.isDir())
            entry += "/";
        entries << entry;
    }
    // The iterator gives no fixed order, and the tests compare whole lists.
    entries.sort();
    return entries;
}

} // namespace

class TestVcsTools : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_box;
    QString m_git;  // a git repository with two commits, a branch, a tag, an edit and a link
    QString m_wc;   // an svn working copy in a folder named with "@"

    QString git(const QStringList& arguments) { return QString::fromUtf8(runOrFail("git", arguments, m_git)); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_box.isValid());
        m_git = m_box.filePath("repo");
        QDir().mkpath(m_git);
        // Naming the first branch here keeps the tests independent of the default branch in the
        // user's git settings.
        git({"init", "-q", "-b", "main"});
        // A commit needs an identity, and the machine running the test may have none configured.
        git({"config", "user.email", "t@example.org"});
        git({"config", "user.name", "T"});
        writeFile(m_git + "/a.txt", "one\n");
        writeFile(m_git + "/sub/b.txt", "bee\n");
        // The target is relative, so the link is committed as the text "a.txt" and in each export
        // points to that export's own a.txt.
        QVERIFY(QFile::link("a.txt", m_git + "/link"));
        git({"add", "-A"});
        git({"commit", "-q", "-m", "first"});
        // Tagged before the branch is made, so v1 and main stay on the first commit while feature
        // moves one ahead.
        git({"tag", "v1"});
        git({"checkout", "-q", "-b", "feature"});
        writeFile(m_git + "/a.txt", "one\ntwo\n");
        writeFile(m_git + "/c.txt", "sea\n");
        git({"add", "-A"});
        git({"commit", "-q", "-m", "second"});
        git({"checkout", "-q", "main"});
        // Written last, after the checkout back to main. Any earlier and "add -A" would have put
        // the edit into the second commit.
        writeFile(m_git + "/a.txt", "edited, not committed\n");

        const QString repoUrl = "file://" + m_box.filePath("svnrepo");
        QVERIFY(runOrFail("svnadmin", {"create", m_box.filePath("svnrepo")}, m_box.path()) != "<failed>");
        writeFile(m_box.filePath("import/x.txt"), "ex\n");
        writeFile(m_box.filePath("import/d/y.txt"), "why\n");
        QVERIFY(runOrFail("svn", {"import", "-q", "-m", "first import", m_box.filePath("import"), repoUrl}, m_box.path()) != "<failed>");
        m_wc = m_box.filePath("wc@2");
        QVERIFY(runOrFail("svn", {"checkout", "-q", repoUrl, m_wc}, m_box.path()) != "<failed>");
        writeFile(m_wc + "/x.txt", "ex\nchanged\n");
        // svn reads the text after the last "@" in a path as a revision, so "wc@2" would mean "wc"
        // at revision 2. A closing "@" gives an empty revision and leaves the name whole.
        QVERIFY(runOrFail("svn", {"commit", "-q", "-m", "a change", m_wc + "@"}, m_box.path()) != "<failed>");
        // x.txt now differs in three places: one line in revision 1, two in revision 2 and three
        // in the working copy. svnExports tells its sources apart by this.
        writeFile(m_wc + "/x.txt", "ex\nchanged\nuncommitted\n");
    }

    void kinds()
    {
        QCOMPARE(VcsTools::detectKind(m_git), RepositoryKind::Git);
        QCOMPARE(VcsTools::detectKind(m_wc), RepositoryKind::Svn);
        // Both repositories lie directly below this folder, so Unknown also shows that detection
        // does not search subfolders.
        QCOMPARE(VcsTools::detectKind(m_box.path()), RepositoryKind::Unknown);
    }

    void gitLists()
    {
        const RevisionList list = VcsTools::listRevisions(m_git, true);
        QVERIFY(list.git);
        // The first comparison ties the list to git's own answer and order, the second to fixed
        // names, so two equally wrong or empty answers cannot pass.
        QCOMPARE(list.refs, QString::fromUtf8(runOrFail("git", {"for-each-ref", "--format=%(refname:short)", "refs/heads",
                                                                 "refs/remotes", "refs/tags"}, m_git))
                                .split('\n', Qt::SkipEmptyParts));
        QCOMPARE(list.refs, (QStringList{"feature", "main", "v1"}));
        QCOMPARE(list.currentBranch, QStringLiteral("main"));
        // A detached head names no branch.
        QTemporaryDir other;
        // A clone checks out only main and knows the other branch as "origin/feature", which gives
        // the list a remote branch to show.
        QVERIFY(runOrFail("git", {"clone", "-q", m_git, other.filePath("c")}, other.path()) != "<failed>");
        runOrFail("git", {"checkout", "-q", "--detach", "v1"}, other.filePath("c"));
        const RevisionList detached = VcsTools::listRevisions(other.filePath("c"), true);
        QVERIFY(detached.currentBranch.isEmpty());
        QVERIFY(detached.refs.contains("origin/feature"));
        // SVN and a folder that is no repository list nothing.
        QVERIFY(VcsTools::listRevisions(m_wc, false).refs.isEmpty());
        QVERIFY(VcsTools::listRevisions(m_box.path(), true).refs.isEmpty());
    }

    void gitExportsEqualGitShow_data()
    {
        QTest::addColumn<QString>("revision");
        QTest::newRow("branch") << "feature";
        QTest::newRow("tag") << "v1";
        QTest::newRow("commit") << "";  // the first commit by its id
    }
    void gitExportsEqualGitShow()
    {
        QFETCH(QString, revision);
        // The commit id differs from run to run, so the data row leaves it empty and it is looked
        // up here through the tag.
        if (revision.isEmpty())
            revision = git({"rev-parse", "v1"}).trimmed();
        QTemporaryDir out;
        QString error;
        QVERIFY2(VcsTools::exportRevision(m_git, true, revision, out.path(), &error), qPrintable(error));
        // With -r git lists files and links but no folders, so the folders have to be dropped from
        // the exported tree before the two can be compared.
        const QStringList files = git({"ls-tree", "-r", "--name-only", revision}).split('\n', Qt::SkipEmptyParts);
        // Folder entries end in "/" and fall out here. A link entry such as "link -> /tmp/x/a.txt"
        // passes and is then cut back to "link".
        QStringList exported = treeOf(out.path()).filter(QRegularExpression("[^/]$"));
        for (QString& e : exported)
            e = e.section(" -> ", 0, 0);
        QCOMPARE(exported, files);
        for (const QString& file : files) {
            // For a link git show prints the stored target text, while readFile would follow the
            // link and return the content of a.txt, so links are compared by target.
            if (QFileInfo(out.path() + '/' + file).isSymLink())
                QCOMPARE(QFile::symLinkTarget(out.path() + '/' + file), out.path() + "/a.txt");
            else
                QCOMPARE(readFile(out.path() + '/' + file), runOrFail("git", {"show", revision + ":" + file}, m_git));
        }
        // An archive left behind would lie beside the temporary folder, where the tree comparison
        // above cannot see it.
        QVERIFY(!QFileInfo::exists(out.path() + ".tar"));
    }

    void workingTreeWithoutMetadata()
    {
        QTemporaryDir out;
        QString error;
        QVERIFY2(VcsTools::exportRevision(m_git, true, VcsTools::workingTreeWord(), out.path(), &error), qPrintable(error));
        // The tree is that of main: c.txt exists only on feature, and no .git entry may appear.
        QCOMPARE(treeOf(out.path()), (QStringList{"a.txt", "link -> " + out.path() + "/a.txt", "sub/", "sub/b.txt"}));
        QCOMPARE(readFile(out.path() + "/a.txt"), QByteArray("edited, not committed\n"));
        // The link is copied as the link it is, not as the file it names.
        QCOMPARE(QFileInfo(out.path() + "/link").symLinkTarget(), out.path() + "/a.txt");
        QVERIFY(QFileInfo(out.path() + "/link").isSymLink());
    }

    // A working tree that holds the temporary folder: neither the target nor the other side is copied.
    void theTargetInsideTheSourceIsLeftOut()
    {
        QTemporaryDir src;
        writeFile(src.filePath("a.txt"), "a");
        writeFile(src.filePath("tmp/run/right/r.txt"), "r");
        const QString target = src.filePath("tmp/run/left");
        QVERIFY(QDir().mkpath(target));
        QVERIFY(VcsTools::copyWorkingTree(src.path(), target, ".git", nullptr));
        // Only tmp/run/left itself is skipped. Its parents and its neighbour "right" are copied,
        // so the skip works on the exact target path and keeps the copy from reading its own
        // output.
        QCOMPARE(treeOf(target), (QStringList{"a.txt", "tmp/", "tmp/run/", "tmp/run/right/", "tmp/run/right/r.txt"}));

        const QString exports = VcsExportFolders::root();
        QVERIFY(!exports.isEmpty());
        const QString folder = VcsExportFolders::create(nullptr);
        QVERIFY(!folder.isEmpty());
        writeFile(folder + "/left/l.txt", "l");
        QTemporaryDir out;
        // Here the source is the folder that holds the export root, and the root is expected to be
        // left out as a whole, although it is not the target of this copy.
        QVERIFY(VcsTools::copyWorkingTree(QFileInfo(exports).path(), out.path(), ".git", nullptr));
        QVERIFY(!QFileInfo::exists(out.path() + "/" + QFileInfo(exports).fileName()));
        VcsExportFolders::remove(folder);
    }

    void onlyTheTopMetadataFolderIsLeftOut()
    {
        QTemporaryDir src;
        writeFile(src.filePath(".git/config"), "x");
        writeFile(src.filePath("deep/.git/keep"), "k");
        writeFile(src.filePath(".gitignore"), "i");
        QTemporaryDir out;
        QVERIFY(VcsTools::copyWorkingTree(src.path(), out.path(), ".git", nullptr));
        // The name has to match exactly and at the top level: .gitignore merely begins with it,
        // and deep/.git lies further down, so both are copied.
        QCOMPARE(treeOf(out.path()), (QStringList{".gitignore", "deep/", "deep/.git/", "deep/.git/keep"}));
    }

    void gitFailures_data()
    {
        QTest::addColumn<QString>("revision");
        QTest::addColumn<QString>("errorStart");
        // Only the start of the message is fixed. What follows is git's own wording, which varies
        // with its version and language.
        QTest::newRow("unknown branch") << "no-such-branch" << "git 执行失败：\n";
        QTest::newRow("an option") << "--output=x" << "版本不能以“-”开头：--output=x";
        QTest::newRow("a short option") << "-o" << "版本不能以“-”开头：-o";
    }
    void gitFailures()
    {
        QFETCH(QString, revision);
        QFETCH(QString, errorStart);
        QTemporaryDir out;
        QString error;
        QVERIFY(!VcsTools::exportRevision(m_git, true, revision, out.path(), &error));
        QVERIFY2(error.startsWith(errorStart), qPrintable(error));
        if (revision == "no-such-branch")
            QVERIFY2(error.size() > errorStart.size(), "git's own error text follows");
        QVERIFY(!QFileInfo::exists(out.path() + ".tar"));
        // Had "--output=x" reached git archive as an option, running in the repository, it would
        // have written a file named x there.
        QVERIFY(!QFileInfo::exists(m_git + "/x"));
        QVERIFY(treeOf(out.path()).isEmpty());
    }

    // An option-like revision never reaches git.
    void optionsAreRefusedBeforeGitRuns()
    {
        RecordingRunner runner;
        QTemporaryDir out;
        QVERIFY(!VcsTools::exportRevision(m_git, true, "--remote=x", out.path(), nullptr));
        QVERIFY(runner.calls().isEmpty());
        // A plain one goes with an absolute repository and after --end-of-options.
        QDir::setCurrent(m_box.path());
        // The result is ignored, as only the recorded command matters. "repo" is relative to the
        // current folder set above, and the command must still carry the full path.
        VcsTools::exportRevision("repo", true, "main", out.path(), nullptr);
        QVERIFY(!runner.calls().isEmpty());
        const QStringList args = runner.calls().first().arguments;
        QCOMPARE(args.mid(0, 3), (QStringList{"-C", m_git, "archive"}));
        QCOMPARE(args.mid(args.size() - 2), (QStringList{"--end-of-options", "main"}));
    }

    void noGit()
    {
        const QByteArray path = qgetenv("PATH");
        // This folder is never created, so no program can be found through PATH.
        qputenv("PATH", m_box.filePath("empty").toUtf8());
        QTemporaryDir out;
        QString error;
        const bool ok = VcsTools::exportRevision(m_git, true, "main", out.path(), &error);
        const RevisionList list = VcsTools::listRevisions(m_git, true);
        // PATH is put back before the first check, because a failing check returns from the
        // function at once and would leave the later tests without git.
        qputenv("PATH", path);
        QVERIFY(!ok);
        QCOMPARE(error, QStringLiteral("无法启动 git（是否已安装？）"));
        QVERIFY(list.refs.isEmpty());
    }

    void svnExports_data()
    {
        QTest::addColumn<QString>("revision");
        QTest::addColumn<QByteArray>("x");
        QTest::newRow("first") << "1" << QByteArray("ex\n");
        QTest::newRow("head") << "HEAD" << QByteArray("ex\nchanged\n");
        // An empty revision stands for the working tree, whose word is filled in by the test.
        QTest::newRow("working tree") << "" << QByteArray("ex\nchanged\nuncommitted\n");
    }
    void svnExports()
    {
        QFETCH(QString, revision);
        QFETCH(QByteArray, x);
        if (revision.isEmpty())
            revision = VcsTools::workingTreeWord();
        QTemporaryDir out;
        const QString target = out.filePath("right");
        // The folder exists before the export starts, so exporting into an existing empty folder
        // has to work.
        QDir().mkpath(target);
        QString error;
        QVERIFY2(VcsTools::exportRevision(m_wc, false, revision, target, &error), qPrintable(error));
        QCOMPARE(readFile(target + "/x.txt"), x);
        QCOMPARE(readFile(target + "/d/y.txt"), QByteArray("why\n"));
        QVERIFY(!QFileInfo::exists(target + "/.svn"));
        // svn can print a file only for a real revision. The closing "@" again protects the "@"
        // inside the folder name.
        if (revision != VcsTools::workingTreeWord())
            QCOMPARE(readFile(target + "/x.txt"), runOrFail("svn", {"cat", "-r", revision, m_wc + "/x.txt@"}, m_box.path()));
    }

    void svnFailure()
    {
        QTemporaryDir out;
        QString error;
        QVERIFY(!VcsTools::exportRevision(m_wc, false, "99", out.filePath("left"), &error));
        // The fixed start is 10 characters long, so a size above 12 means that text from svn
        // follows it.
        QVERIFY2(error.startsWith("svn 执行失败：\n") && error.size() > 12, qPrintable(error));
    }

    void runToolResults()
    {
        QString error;
        QVERIFY(VcsTools::runTool("true", {}, QString(), &error));
        // The blanks around the text and the newline from echo must be gone from the message,
        // while the tool's name and the fixed words stand before it.
        QVERIFY(!VcsTools::runTool("sh", {"-c", "echo '  bad thing  ' >&2; exit 3"}, m_box.path(), &error));
        QCOMPARE(error, QStringLiteral("sh 执行失败：\nbad thing"));
        QVERIFY(!VcsTools::runTool("no-such-tool-here", {}, QString(), &error));
        QCOMPARE(error, QStringLiteral("无法启动 no-such-tool-here（是否已安装？）"));
        // Callers may pass no error string; the failure is then told by the return value alone.
        QVERIFY(!VcsTools::runTool("false", {}, QString(), nullptr));
    }
};

// Runs with a core application only, so no display is needed.
QTEST_GUILESS_MAIN(TestVcsTools)
#include "tst_vcstools.moc"
