/*
 * Registers the core value types, and vectors of some of them, with Qt under their qualified
 * names, so that queued signals can carry them between threads. Repeated or simultaneous calls are
 * harmless, as the once flag lets the registration run a single time.
 */
#include "coretypes.h"

#include <mutex>

namespace vexalo {

void registerCoreMetaTypes()
{
    static std::once_flag once;
    std::call_once(once, [] {
        qRegisterMetaType<FileEntry>("vexalo::FileEntry");
        qRegisterMetaType<QVector<FileEntry>>("QVector<vexalo::FileEntry>");
        qRegisterMetaType<CompareResult>("vexalo::CompareResult");
        qRegisterMetaType<QVector<CompareResult>>("QVector<vexalo::CompareResult>");
        qRegisterMetaType<CompareOptions>("vexalo::CompareOptions");
        qRegisterMetaType<SyncPlanItem>("vexalo::SyncPlanItem");
        qRegisterMetaType<QVector<SyncPlanItem>>("QVector<vexalo::SyncPlanItem>");
        qRegisterMetaType<SyncOptions>("vexalo::SyncOptions");
    });
}

} // namespace vexalo
