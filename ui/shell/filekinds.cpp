/*
 * Tells patch files by name alone and binary files by their first bytes.
 */
#include "ui/shell/filekinds.h"

#include "core/datasource/wholefile.h"
#include "core/text/looksbinary.h"

#include <QFile>
#include <QFileInfo>

namespace vexalo {

bool isPatchFile(const QString& path)
{
    // Only the part after the last dot counts: "a.txt.DIFF" is a patch file, "a.patch.txt" is not.
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("diff") || suffix == QLatin1String("patch") || suffix == QLatin1String("dif");
}

bool isBinaryFile(const QString& path)
{
    QFile file;
    return openRegularFile(&file, path) && looksBinary(file.read(8192));
}

} // namespace vexalo
