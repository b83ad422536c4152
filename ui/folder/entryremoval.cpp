/*
 * Deletes entries one by one and counts those that survive.
 */
#include "ui/folder/entryremoval.h"

namespace vexalo {

int removeEntries(const QVector<FileEntry>& entries, DataSource& source)
{
    int left = 0;
    for (const FileEntry& e : entries) {
        if (!e.exists())
            continue;
        try {
            if (e.isDir)
                source.removeDirectory(e.relativePath, true);
            else
                source.removeFile(e.relativePath, false);
        } catch (...) {
        }
        // Success is judged by asking the source again, so a removal that threw but still worked
        // is not counted.
        if (source.fileInfo(e.relativePath).exists())
            ++left;
    }
    return left;
}

} // namespace vexalo
