// The revision lists of a repository of 10,000 commits with 500 branches and 500 tags (made with
// git fast-import), as the revision dialog fills them after its debounce, beside git log --oneline
// and git for-each-ref run directly.

#include "bench/ui/uibenchharness.h"
#include "ui/shell/vcstools.h"
#include "ui/shell/versioncomparedialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// The constructor does all the work: it creates the repository, feeds one generated stream to git
// fast-import and checks out main. The temporary folder is removed with the object, so the path is
// valid only as long as the object lives.
struct BigRepository {
    QTemporaryDir dir;
    QString path;
    BigRepository()
    {
        path = dir.filePath(QStringLiteral("repo"));
        QProcess::execute(QStringLiteral("git"), {QStringLiteral("init"), QStringLiteral("-q"), QStringLiteral("-b"),
                                                  QStringLiteral("main"), path});
        QByteArray stream;
        const int commits = 10000;
        // Commit i gets mark :i, by which later commits, branches and tags refer to it. Each data
        // header must give the exact byte count of what follows: "commit 7" and its newline make
        // 9.
        for (int i = 1; i <= commits; ++i) {
            const QByteArray content = "line " + QByteArray::number(i) + '\n';
            const QByteArray message = "commit " + QByteArray::number(i) + '\n';
            stream += "commit refs/heads/main\nmark :" + QByteArray::number(i) + "\ncommitter T <t@example.org> "
                      + QByteArray::number(1700000000 + i) + " +0000\ndata " + QByteArray::number(message.size())
                      + '\n' + message;
            // The first commit is the root and has no parent; every later one follows its
            // predecessor, which makes the history one straight line.
            if (i > 1)
                stream += "from :" + QByteArray::number(i - 1) + '\n';
            // Only 100 files exist, file0.txt to file99.txt; commit 101 rewrites file1.txt from
            // commit 1. The content differs in each commit, so none is empty.
            stream += "M 644 inline file" + QByteArray::number(i % 100) + ".txt\ndata "
                      + QByteArray::number(content.size()) + '\n' + content + '\n';
        }
        // The refs are spread over the history: branch-1 sits on commit 20 and branch-500 on
        // 10,000, tag-1 on 13 and tag-500 on 9,993. Every mark has to exist, so b * 20 must not
        // exceed the number of commits.
        for (int b = 1; b <= 500; ++b) {
            stream += "reset refs/heads/branch-" + QByteArray::number(b) + "\nfrom :" + QByteArray::number(b * 20) + "\n\n";
            stream += "reset refs/tags/tag-" + QByteArray::number(b) + "\nfrom :" + QByteArray::number(b * 20 - 7) + "\n\n";
        }
        // Closing the write channel gives fast-import the end of its input, without which it would
        // go on waiting. The limit of 300 seconds replaces QProcess's default of 30.
        QProcess import;
        import.setWorkingDirectory(path);
        import.start(QStringLiteral("git"), {QStringLiteral("fast-import"), QStringLiteral("--quiet")});
        import.waitForStarted();
        import.write(stream);
        import.closeWriteChannel();
        import.waitForFinished(300000);
        // fast-import writes objects and refs but leaves the index and the working tree alone, so
        // the files are checked out once it has finished.
        QProcess::execute(QStringLiteral("git"), {QStringLiteral("-C"), path, QStringLiteral("checkout"), QStringLiteral("-q"),
                                                  QStringLiteral("main")});
    }
};

// Built on the first call and shared by all cases here; each asks for it before its timed loop.
BigRepository& repository()
{
    static BigRepository repo;
    return repo;
}

// Each iteration measures a whole git process, from its start to its output being read. The wait
// of -1 has no time limit, so a slow run is not cut off at the default 30 seconds.
void runGit(benchmark::State& state, const QStringList& arguments)
{
    const QString path = repository().path;
    for (auto _ : state) {
        QProcess p;
        p.start(QStringLiteral("git"), QStringList{QStringLiteral("-C"), path} + arguments);
        p.waitForFinished(-1);
        benchmark::DoNotOptimize(p.readAllStandardOutput().size());
    }
}

void BM_RevisionList_Tools(benchmark::State& state)
{
    const QString path = repository().path;
    // For comparison with the counter, the repository holds 1,001 refs: main, 500 branches and 500
    // tags.
    int refs = 0;
    for (auto _ : state)
        refs = vexalo::VcsTools::listRevisions(path, true).refs.size();
    state.counters["refs"] = refs;
}
BENCHMARK(BM_RevisionList_Tools)->Unit(benchmark::kMillisecond);

// From the end of the debounce to both boxes filled.
void BM_RevisionList_Dialog(benchmark::State& state)
{
    const QString path = repository().path;
    int items = 0;
    for (auto _ : state) {
        state.PauseTiming();
        vexalo::VersionCompareDialog dialog;
        uibench::showAndPaint(&dialog);
        dialog.findChild<QLineEdit*>(QStringLiteral("repositoryEdit"))->setText(path);
        auto* timer = dialog.findChild<QTimer*>();
        // The timer is stopped so that the listing starts exactly once, through the direct call
        // below, and the debounce delay is not measured. The lookup names no object and takes the
        // first QTimer it finds in the dialog.
        timer->stop();
        state.ResumeTiming();
        dialog.refreshRevisions();
        // The listing goes on after refreshRevisions returns, so events have to be handled here
        // until the dialog reports that it is done.
        while (dialog.isListing())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        items = dialog.findChild<QComboBox*>(QStringLiteral("leftRevisionBox"))->count();
    }
    state.counters["items"] = items;
}
BENCHMARK(BM_RevisionList_Dialog)->Unit(benchmark::kMillisecond);

void BM_RevisionList_GitLogOneline(benchmark::State& state)
{
    runGit(state, {QStringLiteral("log"), QStringLiteral("--oneline")});
}
BENCHMARK(BM_RevisionList_GitLogOneline)->Unit(benchmark::kMillisecond);

void BM_RevisionList_GitForEachRef(benchmark::State& state)
{
    // The repository has no remotes, so refs/remotes matches nothing here.
    runGit(state, {QStringLiteral("for-each-ref"), QStringLiteral("--format=%(refname:short)"), QStringLiteral("refs/heads"),
                   QStringLiteral("refs/remotes"), QStringLiteral("refs/tags")});
}
BENCHMARK(BM_RevisionList_GitForEachRef)->Unit(benchmark::kMillisecond);

} // namespace
