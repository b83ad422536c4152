/*
 * Carries out one synchronisation plan and reports how it ended. execute() hands the whole plan to
 * the engine, counts items through the engine's signals while executePlan() runs, and builds the
 * outcome from those counts, the error text and the stop token. reportText() then ranks the
 * results: a refusal comes first, then a stop, then failures. requestStop() and the run share the
 * token, which is atomic because they can be on different threads.
 */
#include "ui/sync/syncrun.h"

#include <QCoreApplication>

namespace vexalo {
QString SyncRunOutcome::statusText() const
{
    if (stopped)
        return QCoreApplication::translate("vexalo::FolderSyncWidget", "同步已停止");
    return succeeded() ? QCoreApplication::translate("vexalo::FolderSyncWidget", "同步完成") : QCoreApplication::translate("vexalo::FolderSyncWidget", "同步结束（部分失败）");
}

QString SyncRunOutcome::reportText() const
{
    QString text;
    if (!refusal.isEmpty())
        text = refusal;
    else if (stopped)
        text = QCoreApplication::translate("vexalo::FolderSyncWidget", "已停止：已处理 %1 / %2 项。").arg(executed).arg(planned);
    else if (failed > 0)
        text = QCoreApplication::translate("vexalo::FolderSyncWidget", "已处理 %1 项，其中 %2 项失败。").arg(executed).arg(failed);
    else
        text = QCoreApplication::translate("vexalo::FolderSyncWidget", "已处理 %1 项。").arg(executed);
    return text + QCoreApplication::translate("vexalo::FolderSyncWidget", "\n列表将重新扫描。");
}

SyncRun::SyncRun(std::shared_ptr<FolderSyncEngine> engine, QVector<SyncPlanItem> plan)
    : m_engine(std::move(engine)), m_plan(std::move(plan)), m_stop(std::make_shared<std::atomic<bool>>(false))
{
}

void SyncRun::requestStop(const std::shared_ptr<std::atomic<bool>>& token, const std::weak_ptr<FolderSyncEngine>& engine)
{
    if (token)
        token->store(true);
    if (const auto e = engine.lock())
        e->cancelRequested.store(true);
}

SyncRunOutcome SyncRun::execute()
{
    SyncRunOutcome out;
    out.planned = m_plan.size();
    // A stop set before the start skips the engine, with 0 items executed. An empty plan still
    // counts as a success, since there was nothing to cut short.
    if (m_stop->load()) {
        out.stopped = out.planned > 0;
        return out;
    }
    FolderSyncEngine* engine = m_engine.get();
    const std::shared_ptr<std::atomic<bool>> stop = m_stop;
    int executed = 0;
    int failed = 0;
    // Direct connections: these run in this task, item by item.
    const auto c1 = QObject::connect(engine, &FolderSyncEngine::itemExecuted, engine,
                                     [engine, stop, &executed](const SyncPlanItem&, bool) {
                                         ++executed;
                                         if (stop->load())
                                             engine->cancelRequested.store(true);
                                     },
                                     Qt::DirectConnection);
    const auto c2 = QObject::connect(engine, &FolderSyncEngine::finished, engine,
                                     [&failed](int, int failCount) { failed = failCount; }, Qt::DirectConnection);
    const bool ok = engine->executePlan(m_plan);
    // Both lambdas write to locals of this call through references, so they must be gone before it
    // returns; the engine can outlive it.
    QObject::disconnect(c1);
    QObject::disconnect(c2);
    out.executed = executed;
    out.failed = failed;
    out.refusal = engine->errorText();
    if (!ok && out.refusal.isEmpty() && out.failed == 0 && executed == out.planned)
        out.failed = 1;  // failed without a count: never a success
    // A stop that arrives during the last item changes nothing: with 5 planned and 5 executed the
    // run is not marked stopped.
    out.stopped = out.refusal.isEmpty() && stop->load() && executed < out.planned;
    return out;
}

std::shared_ptr<FolderSyncEngine> makeRunEngine()
{
    // deleteLater() leaves the deletion to the event loop of the engine's thread, so the last
    // owner may be the pool task.
    return std::shared_ptr<FolderSyncEngine>(new FolderSyncEngine, [](FolderSyncEngine* e) { e->deleteLater(); });
}

} // namespace vexalo
