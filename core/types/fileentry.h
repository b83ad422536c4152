#pragma once

#include <QMetaType>
#include <QString>
#include <QVector>

namespace vexalo {

// One side of a compared entry, as a data source lists it.
struct FileEntry {
    QString relativePath;  // "/"-separated, no leading "/"; empty: absent on this side
    QString fileName;
    bool isDir = false;
    qint64 size = 0;
    qint64 lastModified = 0;  // milliseconds since the epoch, UTC
    QString hash;             // CRC-32 text when known
    bool isSymLink = false;
    int attributes = 0;

    bool exists() const { return !relativePath.isEmpty(); }
};

} // namespace vexalo

Q_DECLARE_METATYPE(vexalo::FileEntry)
Q_DECLARE_METATYPE(QVector<vexalo::FileEntry>)
