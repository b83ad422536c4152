#pragma once

#include "core/types/fileentry.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace vexalo {

// Thrown by a data source operation that could not do what it was asked.
class DataSourceError : public std::runtime_error {
public:
    explicit DataSourceError(const QString& message)
        : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// One file of a batch copy: from `source` of the copying data source to `target` of the
// destination. `ok` is set by the copy.
struct FileCopy {
    QString source;
    QString target;
    qint64 expectedSize = -1;  // the size the copy must have; -1: the source's when it is opened
    bool ok = false;
};

// File-system access by path relative to a root folder. Operations that change files throw
// DataSourceError on failure; reading operations return empty values.
class DataSource {
public:
    virtual ~DataSource() = default;

    virtual int sourceKind() const = 0;
    virtual QString rootPath() const = 0;
    virtual bool isAvailable() const = 0;
    // Throws when the folder exists but cannot be listed; a missing folder lists as empty.
    virtual QVector<FileEntry> listDirectory(const QString& relativePath) const = 0;
    virtual QByteArray readFile(const QString& relativePath) const = 0;
    virtual void writeFile(const QString& relativePath, const QByteArray& data) = 0;
    virtual void copyTo(const QString& sourcePath, const QString& targetPath,
                        std::shared_ptr<DataSource> destination) = 0;
    // Copies every file of `items` to `destination` (none: this source) as copyTo does and sets its
    // `ok`: true only when the copy was put in place and has the expected size. A source that is
    // gone, no file, or the target itself (the same device and inode, links followed) leaves the
    // target untouched. `copied`, when given, is called after each file, from any thread. The
    // order of the copies is not defined. Never throws for a file that fails.
    virtual void copyFiles(QVector<FileCopy>& items, std::shared_ptr<DataSource> destination,
                           const std::function<void()>& copied);
    virtual void removeFile(const QString& relativePath, bool toTrash) = 0;
    virtual void makePath(const QString& relativePath, bool recursive) = 0;
    // Removes a folder with everything in it, or with `recursive` false only when it is empty.
    virtual void removeDirectory(const QString& relativePath, bool recursive) = 0;
    virtual FileEntry fileInfo(const QString& relativePath) const = 0;
    virtual QString fileHash(const QString& relativePath) const = 0;
    // The path with every symbolic link resolved, for finding folder loops; empty when the source
    // cannot tell (then no loop is detected) or the path does not exist.
    virtual QString canonicalPath(const QString& relativePath) const
    {
        (void)relativePath;
        return QString();
    }
    // Makes every change made through this source so far durable (on disk, surviving a crash or a
    // power loss); throws DataSourceError when that fails. Callers end a run of changes with it.
    virtual void makeDurable() {}
};

} // namespace vexalo
