/*
 * Provides the default batch copy, one item after another, on top of fileInfo and copyTo: the size
 * to expect is settled first, the copy is made, and the destination is then asked what arrived.
 */
#include "core/datasource/datasource.h"

#include "core/datasource/wholefile.h"

#include <QDir>

namespace vexalo {
namespace {

bool copyChecked(DataSource& from, FileCopy& item, const std::shared_ptr<DataSource>& destination)
{
    DataSource& to = destination ? *destination : from;
    qint64 size = item.expectedSize;
    if (size < 0) {
        const FileEntry source = from.fileInfo(item.source);
        if (!source.exists() || source.isDir)
            return false;
        size = source.size;
    }
    // Tested before copyTo runs, so a refused item leaves its target as it was.
    if (isSameFile(QDir(from.rootPath()).filePath(item.source), QDir(to.rootPath()).filePath(item.target)))
        return false;
    try {
        from.copyTo(item.source, item.target, destination);  // throws when the source is gone meanwhile
    } catch (...) {
        return false;
    }
    const FileEntry copy = to.fileInfo(item.target);
    // With an expected size of 10 and 8 bytes arrived the item counts as failed, although the
    // target exists.
    return copy.exists() && !copy.isDir && copy.size == size;
}

} // namespace

void DataSource::copyFiles(QVector<FileCopy>& items, std::shared_ptr<DataSource> destination,
                           const std::function<void()>& copied)
{
    for (FileCopy& item : items) {
        item.ok = copyChecked(*this, item, destination);
        if (copied)
            copied();
    }
}

} // namespace vexalo
