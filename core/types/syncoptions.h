#pragma once

#include <QMap>
#include <QMetaType>
#include <QString>
#include <QVariant>

namespace vexalo {

enum class SyncMode : int {
    Update = 0,
    Mirror = 1,
    Bidirectional = 2,
    Custom = 3,
};

enum class SyncDirection : int {
    LeftToRight = 0,
    RightToLeft = 1,
};

// Decides a Conflict item at execution: 1 copies left to right, 2 right to left, any other value
// skips (the script mode uses 0, the synchronisation tab 3).
enum class ConflictPolicy : int {
    Skip = 0,
    CopyLeftToRight = 1,
    CopyRightToLeft = 2,
};

struct SyncOptions {
    SyncMode mode = SyncMode::Update;
    SyncDirection direction = SyncDirection::LeftToRight;
    bool createDirectories = true;
    ConflictPolicy conflictPolicy = ConflictPolicy::Skip;
    QMap<QString, QVariant> customActions;  // DiffStatus number text -> SyncAction number
};

} // namespace vexalo

Q_DECLARE_METATYPE(vexalo::SyncOptions)
