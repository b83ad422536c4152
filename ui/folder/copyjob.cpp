#include "ui/folder/copyjob.h"

#include "core/datasource/backgroundflush.h"
#include "core/datasource/wholefile.h"

#include <QDir>
#include <QThreadPool>

#include <algorithm>

namespace vexalo {
namespace {

QString absoluteIn(const DataSource& source, const QString& relativePath)
{
    return QDir(source.rootPath()).filePath(relativePath);
}

// The source and target entries are one file or folder (the same device and inode).
bool sameEntry(const CopyJob& job, const QString& source, const QString& target)
{
    return isSameFile(absoluteIn(*job.source, source), absoluteIn(*job.target, target));
}

// The target path of a source entry below a pair's target folder.
QString below(const QString& folder, const QString& name)
{
    return folder.isEmpty() ? name : folder + QLatin1Char('/') + name;
}

// Copies one file named by a pair; true only when the target then holds a file of the source's
// size.
bool copyFile(CopyJob& job, const QString& source, const QString& target)
{
    QVector<FileCopy> one{{source, target}};
    job.source->copyFiles(one, job.target, {});
    return one.first().ok;
}

// The files of a directory tree, handed to the source in batches as the walk finds them: a batch
// copies its files in any order, so the copies of one folder overlap.
class TreeCopy {
public:
    explicit TreeCopy(CopyJob& job)
        : m_job(job)
    {
    }

    void add(const FileEntry& source, const QString& target)
    {
        m_pending.append({source.relativePath, target, source.size});
        if (m_pending.size() >= kBatch)
            flush();
    }
    // Copies what is pending; the failures of all the batches so far.
    int flush()
    {
        if (!m_pending.isEmpty()) {
            m_job.source->copyFiles(m_pending, m_job.target, [this] { m_job.processed.fetch_add(1); });
            m_failures += int(std::count_if(m_pending.cbegin(), m_pending.cend(), [](const FileCopy& c) { return !c.ok; }));
            m_pending.clear();
        }
        return m_failures;
    }

private:
    static constexpr int kBatch = 8192;
    CopyJob& m_job;
    QVector<FileCopy> m_pending;
    int m_failures = 0;
};

// The directories of a tree made on the target and its files handed to `files`; the failures of
// the directories (the files' are counted by `files`).
int copyTree(CopyJob& job, TreeCopy& files, const QString& source, const QString& target, int depth)
{
    if (depth > kMaxCopyDepth || sameEntry(job, source, target))
        return 1;
    try {
        job.target->makePath(target, true);
    } catch (...) {
    }
    if (!job.target->fileInfo(target).isDir)
        return 1;  // nothing can go in
    int failures = 0;
    QVector<FileEntry> entries;
    try {
        entries = job.source->listDirectory(source);
    } catch (...) {
        failures = 1;
    }
    for (const FileEntry& e : qAsConst(entries)) {
        const QString to = below(target, e.fileName);
        if (e.isDir)
            failures += copyTree(job, files, e.relativePath, to, depth + 1);
        else
            files.add(e, to);
    }
    return failures;
}

// Makes a source's changes durable; false when that failed.
bool durable(DataSource& source)
{
    try {
        source.makeDurable();
        return true;
    } catch (...) {
        return false;
    }
}

// Removes a moved source; true when it is gone afterwards.
bool removeSource(CopyJob& job, const QString& source, bool directory)
{
    try {
        if (directory)
            job.source->removeDirectory(source, true);
        else
            job.source->removeFile(source, false);
    } catch (...) {
        return false;
    }
    return !job.source->fileInfo(source).exists();
}

// A source entry and its copy are both there, of one kind, and (files) of one size: a source
// changed since it was copied is not removed.
bool copyMatches(const FileEntry& from, const FileEntry& to)
{
    return from.exists() && to.exists() && from.isDir == to.isDir && (from.isDir || from.size == to.size);
}

bool copyStillMatches(CopyJob& job, const QPair<QString, QString>& pair)
{
    return copyMatches(job.source->fileInfo(pair.first), job.target->fileInfo(pair.second));
}

// Removes a moved directory bottom up: a file only while its copy lies on the target with its
// size, a folder only once empty. What the copy pass could not see (a dangling link, a fifo, an
// entry added meanwhile) therefore stays, and so does every folder above it. True when the
// directory is gone.
bool removeMovedTree(CopyJob& job, const QString& source, const QString& target, int depth)
{
    if (depth > kMaxCopyDepth)
        return false;
    QVector<FileEntry> entries;
    try {
        entries = job.source->listDirectory(source);
    } catch (...) {
        return false;
    }
    bool all = true;
    for (const FileEntry& e : qAsConst(entries)) {
        const QString to = below(target, e.fileName);
        if (e.isDir && !e.isSymLink) {
            all = removeMovedTree(job, e.relativePath, to, depth + 1) && all;
            continue;
        }
        if (copyMatches(e, job.target->fileInfo(to)))
            all = removeSource(job, e.relativePath, e.isDir) && all;
        else
            all = false;
    }
    if (!all)
        return false;
    try {
        job.source->removeDirectory(source, false);
    } catch (...) {
        return false;
    }
    return !job.source->fileInfo(source).exists();
}

} // namespace

QThreadPool* fileJobPool()
{
    static QThreadPool* pool = [] {
        // Never destroyed: a job still running when the process ends is not waited for. Each file
        // goes in place whole (or not at all) and a move removes a source only after its copy, so
        // an interrupted job loses nothing.
        auto* p = new QThreadPool;
        p->setMaxThreadCount(1);
        return p;
    }();
    return pool;
}

void startCopyJob(const QSharedPointer<CopyJob>& job)
{
    fileJobPool()->start([job] { runCopyJob(job); });
}

int countFilesRecursive(const DataSource& source, const QString& relativePath, int depth)
{
    if (depth > kMaxCopyDepth)
        return 0;
    QVector<FileEntry> entries;
    try {
        entries = source.listDirectory(relativePath);
    } catch (...) {
        return 0;
    }
    int count = 0;
    for (const FileEntry& e : qAsConst(entries))
        count += e.isDir ? countFilesRecursive(source, e.relativePath, depth + 1) : 1;
    return count;
}

int copyDirectoryRecursive(CopyJob& job, const QString& source, const QString& target, int depth)
{
    TreeCopy files(job);
    const int failures = copyTree(job, files, source, target, depth);
    return failures + files.flush();
}

void runCopyJob(const QSharedPointer<CopyJob>& job)
{
    try {
        int sum = 0;
        for (const auto& pair : qAsConst(job->pairs)) {
            const FileEntry info = job->source->fileInfo(pair.first);
            sum += info.isDir ? countFilesRecursive(*job->source, pair.first, 0) : 1;
        }
        job->total.store(sum);
        // The pairs copied whole: a move removes their sources once every copy is durable on the
        // target.
        struct Copied {
            QPair<QString, QString> pair;
            FileEntry source;
        };
        QVector<Copied> copied;
        BackgroundFlush flushing(job->target);
        for (const auto& pair : qAsConst(job->pairs)) {
            const FileEntry info = job->source->fileInfo(pair.first);
            int failures = 0;
            if (info.isDir) {
                failures = copyDirectoryRecursive(*job, pair.first, pair.second, 0);
            } else {
                failures = copyFile(*job, pair.first, pair.second) ? 0 : 1;
                job->processed.fetch_add(1);
            }
            if (failures > 0)
                job->failed.fetch_add(failures);
            else if (job->move)
                copied.append({pair, info});
            else
                job->succeeded.fetch_add(1);
        }
        const bool flushed = flushing.finish();
        if (!durable(*job->target) || !flushed) {
            // Copies that may not survive a crash: no source is removed for them.
            job->failed.fetch_add(job->move ? std::max(1, int(copied.size())) : 1);
            copied.clear();
        }
        for (const Copied& c : qAsConst(copied)) {
            const bool removed = c.source.isDir && !c.source.isSymLink
                                     ? removeMovedTree(*job, c.pair.first, c.pair.second, 0)
                                     : copyStillMatches(*job, c.pair) && removeSource(*job, c.pair.first, c.source.isDir);
            if (removed)
                job->succeeded.fetch_add(1);
            else
                job->failed.fetch_add(1);
        }
        if (job->move && !copied.isEmpty() && !durable(*job->source))
            job->failed.fetch_add(1);
    } catch (...) {
        job->failed.fetch_add(1);
    }
    job->done.store(true);
}

} // namespace vexalo
