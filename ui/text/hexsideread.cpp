/*
 * Reads the start of a file for the hex view and makes the pane text and status note from the
 * outcome. A default HexSideRead stands for failure, and opened is set only once the read has
 * succeeded, which separates an empty file from an unreadable one.
 */
#include "ui/text/hexsideread.h"

#include "core/datasource/wholefile.h"
#include "ui/text/hexdump.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace vexalo {

HexSideRead readHexSide(const QString& path)
{
    HexSideRead read;
    // A folder opens on Linux but reads nothing; it is no file to dump.
    if (path.isEmpty() || QFileInfo(path).isDir())
        return read;
    QFile file;
    if (!openRegularFile(&file, path))
        return read;
    // The one byte beyond the limit tells a longer file from one of exactly the limit, without
    // relying on a reported size.
    read.bytes = file.read(kHexInputLimit + 1);
    // An empty result alone may just be an empty file; the error state decides.
    if (read.bytes.isEmpty() && file.error() != QFileDevice::NoError)
        return HexSideRead();
    read.opened = true;
    if (read.bytes.size() > kHexInputLimit) {
        read.bytes.truncate(int(kHexInputLimit));
        read.cut = true;
    }
    return read;
}

QByteArray readHexBytes(const QString& path)
{
    return readHexSide(path).bytes;
}

QString hexSideText(const HexSideRead& read, const QString& path)
{
    if (!read.opened)
        return QCoreApplication::translate("vexalo::TextCompareWidget", "（无法打开: %1）").arg(path);
    return hexDump(read.bytes);
}

QString hexCapNote(bool leftCut, bool rightCut)
{
    if (leftCut && rightCut)
        return QCoreApplication::translate("vexalo::TextCompareWidget", "  |  两侧文件都超过 4 MiB，只比较了各自的前 4 MiB");
    if (leftCut)
        return QCoreApplication::translate("vexalo::TextCompareWidget", "  |  左侧文件超过 4 MiB，只比较了前 4 MiB");
    if (rightCut)
        return QCoreApplication::translate("vexalo::TextCompareWidget", "  |  右侧文件超过 4 MiB，只比较了前 4 MiB");
    return QString();
}

} // namespace vexalo
