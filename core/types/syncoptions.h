#pragma once

#include <QMap>
#include <QMetaType>
#include <QString>
#include <QVariant>

namespace vexalo {

enum SyncMode : int {
    Update = 0,
    Mirror = 1,
    Bidirectional = 2,
    Custom = 3,
};

enum SyncDirection : int {
    LeftToRight = 0,
    RightToLeft = 1,
};

// Decides a Conflict item at execution: 1 copies left to right, 2 right to left, anything else skips.
enum ConflictPolicy : int {
    ConflictSkip = 0,
    ConflictCopyLeftToRight = 1,
    ConflictCopyRightToLeft = 2,
};

struct SyncOptions {
    int mode = Update;
    int direction = LeftToRight;
    bool createDirectories = true;
    int conflictPolicy = 0;
    QMap<QString, QVariant> customActions;  // DiffStatus number text -> SyncAction number
};

} // namespace vexalo

Q_DECLARE_METATYPE(vexalo::SyncOptions)
