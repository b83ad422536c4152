#include "core/patch/patchtypes.h"

namespace vexalo {

// Each arg call fills the lowest place marker still left, so the calls must keep this order.
QString PatchApplyReport::summaryText() const
{
    return QStringLiteral("已更新: %1    新增: %2    删除: %3    失败: %4")
        .arg(updated)
        .arg(added)
        .arg(deleted)
        .arg(failed);
}

} // namespace vexalo
