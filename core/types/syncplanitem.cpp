/*
 * Turns the status and action of a plan item into display text; statusText() shares
 * diffStatusText() with other callers, so both show the same wording.
 */
#include "core/types/syncplanitem.h"

namespace vexalo {

QString diffStatusText(DiffStatus status)
{
    // Values are switched on as int, and one that matches no label, such as a number cast from
    // outside, ends in the empty string below.
    switch (static_cast<int>(status)) {
    case Same: return QStringLiteral("相同");
    case SameContent: return QStringLiteral("内容相同（仅时间/属性不同）");
    case Similar: return QStringLiteral("约等于（仅注释不同）");
    case Different: return QStringLiteral("不同");
    case LeftOnly: return QStringLiteral("仅左侧");
    case RightOnly: return QStringLiteral("仅右侧");
    case BaseOnly: return QStringLiteral("仅基础");
    case Error: return QStringLiteral("错误");
    case Filtered: return QStringLiteral("已过滤");
    case NotCompared: return QStringLiteral("未比较");
    }
    return QString();
}

QString SyncPlanItem::statusText() const
{
    return diffStatusText(status);
}

QString SyncPlanItem::actionText() const
{
    // Skip here is the SyncAction value 4; ConflictPolicy::Skip is scoped and does not clash.
    switch (static_cast<int>(action)) {
    case CopyLeftToRight: return QStringLiteral("\u2190 L\u2192R");
    case CopyRightToLeft: return QStringLiteral("R\u2192L \u2192");
    case DeleteRight: return QStringLiteral("Del R");
    case DeleteLeft: return QStringLiteral("Del L");
    case Skip: return QStringLiteral("Skip");
    case Conflict: return QStringLiteral("CONFLICT");
    }
    return QString();
}

} // namespace vexalo
