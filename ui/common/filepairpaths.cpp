/*
 * Trims both paths and stops at the first failed check, so at most one box appears and the
 * caller's strings change only on success.
 */
#include "ui/common/filepairpaths.h"

#include "ui/common/prompts.h"

#include <QFileInfo>

namespace vexalo {

bool FilePairPaths::check(QWidget* parent, const QString& title, const QString& emptyText, QString* left,
                          QString* right)
{
    const QString l = left->trimmed();
    const QString r = right->trimmed();
    if (l.isEmpty() || r.isEmpty()) {
        Prompts::information(parent, title, emptyText);
        return false;
    }
    if (!QFileInfo::exists(l)) {
        Prompts::warning(parent, tr("路径无效"), tr("左侧文件不存在：\n%1").arg(l));
        return false;
    }
    // With both files missing, only the left one is reported.
    if (!QFileInfo::exists(r)) {
        Prompts::warning(parent, tr("路径无效"), tr("右侧文件不存在：\n%1").arg(r));
        return false;
    }
    *left = QFileInfo(l).absoluteFilePath();
    *right = QFileInfo(r).absoluteFilePath();
    return true;
}

} // namespace vexalo
