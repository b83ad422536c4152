#pragma once

#include "core/datasource/datasource.h"
#include "core/datasource/rootdirectory.h"

#include <QHash>
#include <QMutex>
#include <QSet>

#include <sys/stat.h>
#include <sys/types.h>

namespace vexalo {

// A data source over a folder of the local file system, held open by its descriptor. Every path
// is resolved below that descriptor: reading follows links as the file system does, changes
// never leave the folder (a link in the way of a change is refused, or replaced when it is the
// entry changed itself). Names are the file system's bytes (see filename.h). Files are replaced
// through a named temporary file beside them, renamed over the old one; makeDurable flushes each
// file system written to once. Safe to share between threads.
class LocalDataSource : public DataSource {
public:
    explicit LocalDataSource(const QString& rootPath);
    ~LocalDataSource() override;

    int sourceKind() const override { return 0; }
    QString rootPath() const override { return m_root; }
    bool isAvailable() const override;
    QVector<FileEntry> listDirectory(const QString& relativePath) const override;
    QByteArray readFile(const QString& relativePath) const override;
    void writeFile(const QString& relativePath, const QByteArray& data) override;
    void copyTo(const QString& sourcePath, const QString& targetPath,
                std::shared_ptr<DataSource> destination) override;
    // Into another local source: each target folder opened once, the files spread over a few
    // threads.
    void copyFiles(QVector<FileCopy>& items, std::shared_ptr<DataSource> destination,
                   const std::function<void()>& copied) override;
    void removeFile(const QString& relativePath, bool toTrash) override;
    void makePath(const QString& relativePath, bool recursive) override;
    void removeDirectory(const QString& relativePath, bool recursive) override;
    FileEntry fileInfo(const QString& relativePath) const override;
    QString fileHash(const QString& relativePath) const override;
    QString canonicalPath(const QString& relativePath) const override;
    void makeDurable() override;

    // The absolute path of a relative path under this source's root, for messages.
    QString absolutePath(const QString& relativePath) const;
    // A file opened for reading (-1 when it cannot be); the caller closes it.
    int openForReading(const QString& relativePath) const;
    // readFile that tells an unreadable file from an empty one.
    bool readWholeFile(const QString& relativePath, QByteArray* bytes) const;

protected:
    // Flushes the file system that holds fd; the seam for failing flushes in tests.
    virtual int syncFileSystem(int fd) const;

private:
    void requireRoot() const;
    // The folder at a cleaned relative path, created with its missing parents; throws when it
    // cannot be or would lie outside the root.
    UniqueFd makeFolder(const QByteArray& path, const QString& relativePath);
    // The folder holding the entry at a relative path (none when it is absent), for a change; sets
    // the entry's encoded name. Throws when it lies outside the root, and with `rootRefusal`
    // (filled with the root) for the root itself.
    UniqueFd changeParent(const QString& relativePath, QByteArray* name, const QString& rootRefusal) const;
    // Puts a file with the content `fill` writes in place of `name` in folder `dir` and returns its
    // size. `mode` is given to it when `exactMode`. Refuses to replace `notOver` (links followed)
    // when given. `fileSystem`: the device of `dir`, already watched.
    template <typename Fill>
    qint64 replaceFile(int dir, const QByteArray& name, const QString& relativePath, mode_t mode, bool exactMode,
                       Fill fill, const struct stat* notOver = nullptr, const dev_t* fileSystem = nullptr);
    // One file of copyFiles into `to`, through the target folder held in `folder`.
    struct TargetFolder;
    bool copyOne(const FileCopy& item, LocalDataSource& to, TargetFolder& folder);
    // Holds a descriptor on the file system of fd, for makeDurable; called before a change is made,
    // so that the flush hears of every write-back error of it. False (and the next makeDurable
    // fails) when none can be had.
    bool watchFileSystem(int fd, dev_t* device);
    // A change was made on a watched file system: the next makeDurable flushes it.
    void markChanged(dev_t device);
    // watchFileSystem and markChanged after a change that writes no data (a folder made, an entry
    // removed).
    void noteChange(int fd);

    QString m_root;
    RootDirectory m_dir;
    QMutex m_changedLock;
    // A descriptor on each file system written to, kept open for the source's life: a flush
    // through it reports every write-back error since the first change, once.
    QHash<dev_t, int> m_fileSystems;
    QSet<dev_t> m_changed;  // written to since the last makeDurable
    int m_watchFailure = 0;  // why a file system changed since then could not be watched
};

} // namespace vexalo
