/*
 * Compares a folder tree breadth-first on one or more threads and hands the subtrees to a single
 * reader. runBackgroundJob registers itself as a worker, starts the helpers and joins them in
 * workOn, where each round takes one pending entry, compares one level, posts the result and
 * queues the subdirectories found. queueMutex guards the queue and its counters, mutex guards
 * results, and a worker does not hold both at once.
 */
#include "ui/folder/backgroundcomparejob.h"

#include "core/foldercompare/foldercompareengine.h"
#include "ui/folder/folderfilter.h"

#include <QMutexLocker>
#include <QThreadPool>

#include <utility>

namespace vexalo {

bool BackgroundCompareJob::takeResult(CompareResult& out)
{
    // The lock is taken only when the reader's own backlog is used up: with 3 results waiting, the
    // first call swaps them all in and the next two calls need no lock.
    if (takenAt >= taken.size()) {
        taken.clear();
        takenAt = 0;
        QMutexLocker lock(&mutex);
        if (results.isEmpty())
            return false;
        taken.swap(results);
    }
    out = std::move(taken[takenAt]);
    taken[takenAt++] = CompareResult();
    return true;
}

bool BackgroundCompareJob::isComplete()
{
    const bool finished = done.load(std::memory_order_acquire);
    return finished && waitingResults() == 0;
}

int BackgroundCompareJob::waitingResults()
{
    const int inHand = taken.size() - takenAt;
    QMutexLocker lock(&mutex);
    return inHand + results.size();
}

CompareResult backgroundEntry(const CompareResult& node)
{
    CompareResult entry;
    entry.left = node.left;
    entry.right = node.right;
    return entry;
}

namespace {

void workOn(BackgroundCompareJob& job)
{
    FolderCompareEngine engine;
    engine.left = job.left;
    engine.right = job.right;
    engine.options = job.options;
    engine.filter = job.filter;
    engine.maxDepth = 1;
    QMutexLocker lock(&job.queueMutex);
    for (;;) {
        // An empty queue is not the end while an entry is in flight, since its subdirectories may
        // still be appended. The 50 ms limit lets a sleeping worker notice cancel even if nobody
        // wakes it.
        while (job.next >= job.pending.size() && job.inFlight > 0 && !job.cancel.load(std::memory_order_relaxed))
            job.queueChanged.wait(&job.queueMutex, 50);
        if (job.cancel.load(std::memory_order_relaxed) || job.next >= job.pending.size())
            break;
        const CompareResult item = std::move(job.pending[job.next]);
        job.pending[job.next++] = CompareResult();
        ++job.inFlight;
        lock.unlock();

        CompareResult fresh = engine.compareSelected({item});
        CompareResult r = fresh.children.isEmpty() ? CompareResult() : std::move(fresh.children.first());
        QVector<CompareResult> below;
        for (const CompareResult& child : r.children) {
            if (isDirectoryNode(child))
                below.append(backgroundEntry(child));
        }
        {
            QMutexLocker results(&job.mutex);
            job.results.append(std::move(r));
        }
        job.compared.fetchAndAddRelaxed(1);

        // Queuing the subdirectories and lowering inFlight share one locked section; otherwise
        // idle workers could see an empty queue with nothing in flight and leave early.
        lock.relock();
        for (CompareResult& entry : below)
            job.pending.append(std::move(entry));
        --job.inFlight;
        job.queueChanged.wakeAll();
    }
    job.queueChanged.wakeAll();
    if (--job.workers == 0)
        job.done.store(true, std::memory_order_release);
}

} // namespace

void runBackgroundJob(QSharedPointer<BackgroundCompareJob> job, int helpers)
{
    {
        // Counted before any helper starts, so a quick helper cannot bring workers to 0 and set
        // done too early.
        QMutexLocker lock(&job->queueMutex);
        ++job->workers;
    }
    for (int i = 0; i < helpers; ++i) {
        QThreadPool::globalInstance()->start([job] {
            QMutexLocker lock(&job->queueMutex);
            if (job->done.load(std::memory_order_relaxed))
                return;  // the others have finished already
            ++job->workers;
            lock.unlock();
            workOn(*job);
        });
    }
    workOn(*job);
}

} // namespace vexalo
