/*
 * Makes the core value types and their vectors known to Qt's meta-type system by name, once per
 * process however often the function is called.
 */
#include "core/types/coretypes.h"

#include <mutex>

namespace vexalo {

void registerCoreMetaTypes()
{
    // A thread that arrives while another is still registering waits in call_once, so the types
    // are known to every caller on return.
    static std::once_flag once;
    std::call_once(once, [] {
        // Queued connections look argument types up by the text in the signal signature, so each
        // string must spell the namespace as the signals do.
        qRegisterMetaType<FileEntry>("vexalo::FileEntry");
        qRegisterMetaType<QVector<FileEntry>>("QVector<vexalo::FileEntry>");
        qRegisterMetaType<CompareResult>("vexalo::CompareResult");
        qRegisterMetaType<QVector<CompareResult>>("QVector<vexalo::CompareResult>");
        qRegisterMetaType<CompareOptions>("vexalo::CompareOptions");
        qRegisterMetaType<SyncPlanItem>("vexalo::SyncPlanItem");
        qRegisterMetaType<QVector<SyncPlanItem>>("QVector<vexalo::SyncPlanItem>");
        qRegisterMetaType<SyncOptions>("vexalo::SyncOptions");
        qRegisterMetaType<DiffAlgorithm>("vexalo::DiffAlgorithm");
        qRegisterMetaType<DiffHunk>("vexalo::DiffHunk");
        qRegisterMetaType<QVector<DiffHunk>>("QVector<vexalo::DiffHunk>");
        qRegisterMetaType<LineRange>("vexalo::LineRange");
        qRegisterMetaType<QVector<LineRange>>("QVector<vexalo::LineRange>");
        qRegisterMetaType<MergeConflict>("vexalo::MergeConflict");
        qRegisterMetaType<QVector<MergeConflict>>("QVector<vexalo::MergeConflict>");
        qRegisterMetaType<MergeResult>("vexalo::MergeResult");
    });
}

} // namespace vexalo
