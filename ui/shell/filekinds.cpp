#include "ui/shell/filekinds.h"

#include "core/datasource/wholefile.h"

#include <QFile>
#include <QFileInfo>

namespace vexalo {

bool isPatchFile(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("diff") || suffix == QLatin1String("patch") || suffix == QLatin1String("dif");
}

bool isBinaryFile(const QString& path)
{
    if (QFileInfo(path).isDir())
        return false;
    QFile file;
    if (!openRegularFile(&file, path))
        return false;
    const QByteArray block = file.read(8192);
    if (block.isEmpty())
        return false;
    if (block.contains('\0'))
        return true;
    int control = 0;
    for (const char c : block) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 1 && byte <= 8) || (byte >= 14 && byte <= 31))
            ++control;
    }
    return 10 * control > block.size();
}

} // namespace vexalo
