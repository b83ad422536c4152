#pragma once

#include "core/sync/foldersyncengine.h"
#include "core/types/syncplanitem.h"

#include <QString>
#include <QVector>

#include <atomic>
#include <memory>

namespace vexalo {

// How one run of a plan ended, from the engine's own counts.
struct SyncRunOutcome {
    int planned = 0;
    int executed = 0;  // items the engine reported as carried out, failed ones included
    int failed = 0;    // failed steps, making the changes durable included
    bool stopped = false;  // a stop ended the run before its last item
    QString refusal;       // why the engine would not start; empty when it started

    bool succeeded() const { return refusal.isEmpty() && !stopped && failed == 0 && executed == planned; }
    QString statusText() const;
    QString reportText() const;  // the box after the run, the rescan note included
};

// One run in a pool thread. The task holds the engine and its copy of the plan; the owner keeps only
// the stop token (and, to reach the engine, a weak reference). Because the engine clears its own stop
// request when it starts, the token is checked before it and copied into the engine after each item.
class SyncRun {
public:
    SyncRun(std::shared_ptr<FolderSyncEngine> engine, QVector<SyncPlanItem> plan);

    std::shared_ptr<std::atomic<bool>> stopToken() const { return m_stop; }
    std::weak_ptr<FolderSyncEngine> engine() const { return m_engine; }
    // Sets the stop token and the engine's request, when the engine still exists.
    static void requestStop(const std::shared_ptr<std::atomic<bool>>& token, const std::weak_ptr<FolderSyncEngine>& engine);

    // Executes the plan; call once, in the task.
    SyncRunOutcome execute();

private:
    std::shared_ptr<FolderSyncEngine> m_engine;
    QVector<SyncPlanItem> m_plan;
    std::shared_ptr<std::atomic<bool>> m_stop;
};

// An engine for a run, deleted on its own thread whichever thread lets go of it last.
std::shared_ptr<FolderSyncEngine> makeRunEngine();

} // namespace vexalo
