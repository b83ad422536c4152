#pragma once

#include "core/types/diffstatus.h"
#include "core/types/fileentry.h"

#include <QMetaType>
#include <QString>
#include <QVector>

namespace vexalo {

enum SyncAction : int {
    CopyLeftToRight = 0,
    CopyRightToLeft = 1,
    DeleteRight = 2,
    DeleteLeft = 3,
    Skip = 4,
    Conflict = 5,
};

// One step of a synchronisation plan.
struct SyncPlanItem {
    FileEntry source;  // the entry read
    FileEntry target;  // the entry acted on
    DiffStatus status = Error;
    SyncAction action = Skip;
    QString note;

    QString statusText() const;
    QString actionText() const;
};

} // namespace vexalo

Q_DECLARE_METATYPE(vexalo::SyncPlanItem)
Q_DECLARE_METATYPE(QVector<vexalo::SyncPlanItem>)
