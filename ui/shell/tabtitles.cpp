/*
 * Builds tab and window titles from paths and flags, without touching any widget. Most of the work
 * is in choosing which parts to show when a side is empty.
 */
#include "ui/shell/tabtitles.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace vexalo {
namespace {

QString fileName(const QString& path)
{
    // Gives the part after the last slash: "/a/b.txt" gives "b.txt", and a path that ends in a
    // slash gives an empty name.
    return QFileInfo(path).fileName();
}

const QString arrow = QStringLiteral(" ↔ ");

} // namespace

QString pairTabTitle(const QString& left, const QString& right)
{
    return fileName(left) + arrow + fileName(right);
}

QString folderTabTitle(const QString& left, const QString& right)
{
    return fileName(right).isEmpty() ? fileName(left) : pairTabTitle(left, right);
}

QString textTabTitleFor(const TextTabTitleParts& parts)
{
    const QString unset = QCoreApplication::translate("vexalo::MainWindow", "（未指定）");
    QString left = parts.leftPath.isEmpty() ? unset : fileName(parts.leftPath);
    QString right = parts.rightPath.isEmpty() ? unset : fileName(parts.rightPath);
    // The mark belongs to one side, so a changed left file gives "a.txt * - b.txt".
    if (parts.leftModified)
        left += QStringLiteral(" *");
    if (parts.rightModified)
        right += QStringLiteral(" *");
    const QString core = left + QStringLiteral(" - ") + right;
    // Tested before hex, so a page with both flags set gets the document title.
    if (parts.document)
        return QCoreApplication::translate("vexalo::MainWindow", "文档: %1").arg(core);
    if (parts.hex)
        return QCoreApplication::translate("vexalo::MainWindow", "十六进制: %1").arg(core);
    return core;
}

QString halfOpenTabTitle(const QString& left, bool isDir)
{
    return isDir ? QCoreApplication::translate("vexalo::MainWindow", "📁 %1 ↔ ? (等待拖入右侧目录)").arg(fileName(left))
                 : QCoreApplication::translate("vexalo::MainWindow", "📄 %1 ↔ ? (等待拖入右侧文件)").arg(fileName(left));
}

QString windowTitleFor(const QString& first, const QString& second)
{
    QString core;
    // Without a first part the second is ignored. The two-argument arg replaces both places in one
    // pass, so a "%2" within a name stays as it is.
    if (!first.isEmpty())
        core = second.isEmpty() ? first : QStringLiteral("%1 ↔ %2").arg(first, second);
    if (core.isEmpty())
        return QCoreApplication::translate("vexalo::MainWindow", "Vexalo");
    return QCoreApplication::translate("vexalo::MainWindow", "Vexalo - %1").arg(core);
}

} // namespace vexalo
