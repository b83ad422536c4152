#pragma once

#include "core/types/diffstatus.h"
#include "core/types/fileentry.h"

#include <QFuture>
#include <QMetaType>
#include <QString>
#include <QVector>

namespace vexalo {

// One node of a folder comparison tree; the root has empty sides and holds the top-level entries.
struct CompareResult {
    FileEntry left;
    FileEntry right;
    FileEntry base;
    DiffStatus status = Error;
    QVector<CompareResult> children;
    QString errorMessage;
};

} // namespace vexalo

Q_DECLARE_METATYPE(vexalo::CompareResult)
Q_DECLARE_METATYPE(QVector<vexalo::CompareResult>)
