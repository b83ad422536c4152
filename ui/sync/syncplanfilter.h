#pragma once

#include "core/types/syncplanitem.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

namespace vexalo {

// What remains of a synchronisation plan once conflicts and skips are dropped and the rest is
// confined to the selected paths.
struct SyncPlanSelection {
    QVector<SyncPlanItem> kept;  // in plan order
    int conflicts = 0;           // over the whole plan, selected or not
    int deletes = 0;             // kept items that delete (actions 2 and 3)
    bool hasSelection = false;
};

// True when path is one of the selected paths or lies below one ("a" holds "a/b", not "ab").
// Case-sensitive; false for an empty path.
bool isUnderSelectedPaths(const QSet<QString>& selected, const QString& path);

// No selected path keeps every item that is neither a conflict nor a skip.
SyncPlanSelection filterSyncPlan(const QVector<SyncPlanItem>& plan, const QStringList& selectedPaths);

// The message when nothing is left to do, and the mirror's question before it deletes.
QString nothingToSyncText(const SyncPlanSelection& s);
QString mirrorDeleteQuestion(const SyncPlanSelection& s);

} // namespace vexalo
