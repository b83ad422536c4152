#pragma once

#include "core/datasource/datasource.h"

namespace vexalo {

// A data source over a folder of the local file system. Immutable; safe to share between threads.
class LocalDataSource : public DataSource {
public:
    explicit LocalDataSource(const QString& rootPath);

    int sourceKind() const override { return 0; }
    QString rootPath() const override { return m_root; }
    bool isAvailable() const override;
    QVector<FileEntry> listDirectory(const QString& relativePath) const override;
    QByteArray readFile(const QString& relativePath) const override;
    void writeFile(const QString& relativePath, const QByteArray& data) override;
    void copyTo(const QString& sourcePath, const QString& targetPath,
                std::shared_ptr<DataSource> destination) override;
    void removeFile(const QString& relativePath, bool toTrash) override;
    void makePath(const QString& relativePath, bool recursive) override;
    void removeDirectory(const QString& relativePath, bool recursive) override;
    FileEntry fileInfo(const QString& relativePath) const override;
    QString fileHash(const QString& relativePath) const override;
    QString canonicalPath(const QString& relativePath) const override;

    // The absolute path of a relative path under this source's root.
    QString absolutePath(const QString& relativePath) const;

private:
    void requireRoot() const;
    // The absolute path of an entry about to be written, created or removed; throws when it lies
    // outside the root, directly or through a link to a folder outside.
    QString changeablePath(const QString& relativePath) const;

    QString m_root;
};

} // namespace vexalo
