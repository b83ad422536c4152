/*
 * Turns the shared counters of a tab's copy jobs into the texts shown to the user. pollCopyJobs
 * goes through the queue once, sums the counters, removes the jobs that have ended and words each
 * of those through copyJobResultLine; statusText then words the sum.
 */
#include "ui/folder/copyprogress.h"

namespace vexalo {

QString CopyProgress::statusText() const
{
    // The total stays 0 while the jobs are still counting, so no numbers are shown then.
    if (total > 0)
        return tr("正在%1%2：%3 / %4").arg(verb, direction).arg(processed).arg(total);
    return tr("正在%1%2...").arg(verb, direction);
}

CopyProgress pollCopyJobs(QVector<QSharedPointer<CopyJob>>* jobs)
{
    CopyProgress p;
    p.wasEmpty = jobs->isEmpty();
    if (p.wasEmpty)
        return p;
    bool right = false, left = false, moves = false, copies = false;
    QVector<QSharedPointer<CopyJob>> finished;
    // Backwards, each ended job put in front: the ended ones come out in request order.
    for (int i = jobs->size() - 1; i >= 0; --i) {
        // A copy of the pointer, so the job stays alive after its queue slot is removed below.
        const QSharedPointer<CopyJob> job = jobs->at(i);
        // `done` first: the counters of an ended job are read only after it.
        const bool done = job->done.load();
        p.total += job->total.load();
        p.processed += job->processed.load();
        (job->toRight ? right : left) = true;
        (job->move ? moves : copies) = true;
        if (done) {
            finished.prepend(job);
            // Removal shifts only the higher positions, which the backward loop has already
            // visited.
            jobs->remove(i);
        }
    }
    p.verb = moves && copies ? CopyProgress::tr("复制/移动") : moves ? CopyProgress::tr("移动") : CopyProgress::tr("复制");
    // With jobs in both directions the text stays empty, so statusText shows just the verb.
    p.direction = right && left ? QString() : right ? CopyProgress::tr("到右侧") : CopyProgress::tr("到左侧");
    for (const QSharedPointer<CopyJob>& job : qAsConst(finished))
        p.finishedLines << copyJobResultLine(*job);
    p.remaining = jobs->size();
    return p;
}

QString copyJobResultLine(const CopyJob& job)
{
    const int ok = job.succeeded.load();
    const int failed = job.failed.load();
    if (job.move) {
        return job.toRight ? CopyProgress::tr("已移动到右侧：成功 %1 项，失败 %2 项").arg(ok).arg(failed)
                           : CopyProgress::tr("已移动到左侧：成功 %1 项，失败 %2 项").arg(ok).arg(failed);
    }
    return job.toRight ? CopyProgress::tr("已复制到右侧：成功 %1 项，失败 %2 项").arg(ok).arg(failed)
                       : CopyProgress::tr("已复制到左侧：成功 %1 项，失败 %2 项").arg(ok).arg(failed);
}

QString copyJobStartText(bool toRight, bool move)
{
    if (move)
        return toRight ? CopyProgress::tr("正在移动到右侧...") : CopyProgress::tr("正在移动到左侧...");
    return toRight ? CopyProgress::tr("正在复制到右侧...") : CopyProgress::tr("正在复制到左侧...");
}

} // namespace vexalo
