/*
 * Builds the summary line from the counts, in a short or a full form.
 */
#include "ui/folder/foldersummary.h"

#include <QCoreApplication>

namespace vexalo {
QString folderSummaryText(const FolderStatistics& s)
{
    // The short form applies when no node counts as same or different: 5 pairs with 5 not compared
    // give "总计: 5 | 未比较: 5". One-sided entries and errors are not mentioned in it.
    if (s.notCompared > 0 && s.same == 0 && s.different == 0)
        return QCoreApplication::translate("vexalo::FolderCompareWidget", "总计: %1 | 未比较: %2").arg(s.pairs).arg(s.notCompared);
    QString text = QCoreApplication::translate("vexalo::FolderCompareWidget", "总计: %1 | 相同: %2 | 不同: %3 | 仅左: %4 | 仅右: %5 | 错误: %6")
                       .arg(s.pairs)
                       .arg(s.same)
                       .arg(s.different)
                       .arg(s.leftOnly)
                       .arg(s.rightOnly)
                       .arg(s.errors);
    if (s.notCompared > 0)
        text += QCoreApplication::translate("vexalo::FolderCompareWidget", " | 未比较: %1").arg(s.notCompared);
    return text;
}

} // namespace vexalo
