/*
 * Builds the merge tab's translated status line from the conflict counts.
 */
#include "ui/merge/mergestatus.h"

#include <QCoreApplication>

namespace vexalo {

QString mergeStatusText(int blocks, int unresolved, int current, bool modified)
{
    if (blocks <= 0)
        return QCoreApplication::translate("vexalo::MergeWidget", "没有冲突，已自动合并");
    QString text = QCoreApplication::translate("vexalo::MergeWidget", "冲突 %1 处，未选择 %2 处").arg(blocks).arg(unresolved);
    // current is 0-based but shown from 1; an index outside the blocks, such as -1, drops this
    // part.
    if (current >= 0 && current < blocks)
        text += QCoreApplication::translate("vexalo::MergeWidget", "（当前第 %1 处）").arg(current + 1);
    if (modified)
        text += QStringLiteral("  *");
    return text;
}

} // namespace vexalo
