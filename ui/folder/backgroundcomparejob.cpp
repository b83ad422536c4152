#include "ui/folder/backgroundcomparejob.h"

#include "core/foldercompare/foldercompareengine.h"
#include "ui/folder/folderfilter.h"

#include <QMutexLocker>

#include <utility>

namespace vexalo {

bool BackgroundCompareJob::takeResult(CompareResult& out)
{
    QMutexLocker lock(&mutex);
    if (results.isEmpty())
        return false;
    out = std::move(results.first());
    results.removeFirst();
    return true;
}

bool BackgroundCompareJob::isComplete()
{
    const bool finished = done.load(std::memory_order_acquire);
    return finished && waitingResults() == 0;
}

int BackgroundCompareJob::waitingResults()
{
    QMutexLocker lock(&mutex);
    return results.size();
}

CompareResult backgroundEntry(const CompareResult& node)
{
    CompareResult entry;
    entry.left = node.left;
    entry.right = node.right;
    return entry;
}

void runBackgroundJob(QSharedPointer<BackgroundCompareJob> job)
{
    FolderCompareEngine engine;
    engine.left = job->left;
    engine.right = job->right;
    engine.options = job->options;
    engine.filter = job->filter;
    engine.maxDepth = 1;
    int next = 0;  // entries before it are done; the queue only grows at its end
    while (next < job->pending.size() && !job->cancel.load(std::memory_order_relaxed)) {
        const CompareResult item = std::move(job->pending[next]);
        job->pending[next] = CompareResult();
        ++next;
        CompareResult fresh = engine.compareSelected({item});
        CompareResult r = fresh.children.isEmpty() ? CompareResult() : std::move(fresh.children.first());
        QVector<CompareResult> below;
        for (const CompareResult& child : r.children) {
            if (isDirectoryNode(child))
                below.append(backgroundEntry(child));
        }
        {
            QMutexLocker lock(&job->mutex);
            job->results.append(std::move(r));
        }
        job->compared.fetchAndAddRelaxed(1);
        for (CompareResult& entry : below)
            job->pending.append(std::move(entry));
    }
    job->done.store(true, std::memory_order_release);
}

} // namespace vexalo
