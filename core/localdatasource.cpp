#include "localdatasource.h"

#include "crc32.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace vexalo {
namespace {

constexpr qint64 kCopyChunk = 1024 * 1024;

FileEntry entryFromInfo(const QFileInfo& info, const QString& relativePath)
{
    FileEntry e;
    e.relativePath = relativePath;
    e.fileName = info.fileName();
    e.isDir = info.isDir();
    e.size = info.size();
    e.lastModified = info.lastModified().toMSecsSinceEpoch();
    e.isSymLink = info.isSymLink();
    return e;
}

// Present on disk, a dangling symbolic link included.
bool isPresent(const QFileInfo& info)
{
    return info.exists() || info.isSymLink();
}

// Writes the whole of `source` to `target` through a temporary file renamed over it, so that the
// target keeps its old content unless the new one is complete.
void saveStream(QIODevice& source, const QString& target)
{
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        throw DataSourceError(QStringLiteral("无法写入文件: %1 (%2)").arg(target, out.errorString()));
    QByteArray buffer(static_cast<int>(kCopyChunk), Qt::Uninitialized);
    for (;;) {
        const qint64 n = source.read(buffer.data(), kCopyChunk);
        if (n < 0) {
            out.cancelWriting();
            throw DataSourceError(QStringLiteral("无法读取文件: %1").arg(source.errorString()));
        }
        if (n == 0)
            break;
        if (out.write(buffer.constData(), n) != n) {
            const QString why = out.errorString();
            out.cancelWriting();
            throw DataSourceError(QStringLiteral("无法写入文件: %1 (%2)").arg(target, why));
        }
    }
    if (!out.commit())
        throw DataSourceError(QStringLiteral("无法写入文件: %1 (%2)").arg(target, out.errorString()));
}

void makeParentFolder(const QString& absoluteFile)
{
    const QString folder = QFileInfo(absoluteFile).absolutePath();
    if (!QDir(folder).exists() && !QDir().mkpath(folder))
        throw DataSourceError(QStringLiteral("无法创建目录: %1").arg(folder));
}

} // namespace

LocalDataSource::LocalDataSource(const QString& rootPath)
    : m_root(QDir::cleanPath(rootPath))
{
}

bool LocalDataSource::isAvailable() const
{
    return !m_root.isEmpty();
}

void LocalDataSource::requireRoot() const
{
    if (m_root.isEmpty())
        throw DataSourceError(QStringLiteral("数据源没有根目录"));
}

QString LocalDataSource::absolutePath(const QString& relativePath) const
{
    if (relativePath.isEmpty())
        return m_root;
    return QDir(m_root).absoluteFilePath(relativePath);
}

QVector<FileEntry> LocalDataSource::listDirectory(const QString& relativePath) const
{
    requireRoot();
    const QString path = absolutePath(relativePath);
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    if (!info.isDir())
        throw DataSourceError(QStringLiteral("不是目录: %1").arg(path));
    if (!info.isReadable() || !info.isExecutable())
        throw DataSourceError(QStringLiteral("无法读取目录: %1").arg(path));

    const QFileInfoList infos = QDir(path).entryInfoList(
        QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name | QDir::DirsFirst);
    QVector<FileEntry> entries;
    entries.reserve(infos.size());
    for (const QFileInfo& fi : infos) {
        const QString name = fi.fileName();
        const QString rel = relativePath.isEmpty() ? QDir::cleanPath(name)
                                                   : QDir::cleanPath(relativePath + QLatin1Char('/') + name);
        entries.append(entryFromInfo(fi, rel));
    }
    return entries;
}

QByteArray LocalDataSource::readFile(const QString& relativePath) const
{
    if (m_root.isEmpty())
        return {};
    QFile file(absolutePath(relativePath));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void LocalDataSource::writeFile(const QString& relativePath, const QByteArray& data)
{
    requireRoot();
    const QString path = absolutePath(relativePath);
    makeParentFolder(path);
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size() || !out.commit()) {
        const QString why = out.errorString();
        out.cancelWriting();
        throw DataSourceError(QStringLiteral("无法写入文件: %1 (%2)").arg(path, why));
    }
}

void LocalDataSource::copyTo(const QString& sourcePath, const QString& targetPath,
                             std::shared_ptr<DataSource> destination)
{
    requireRoot();
    const QString sourceFile = absolutePath(sourcePath);
    auto* localDestination = destination ? dynamic_cast<LocalDataSource*>(destination.get()) : this;
    if (!localDestination) {
        // Another kind of destination: through memory, and only content that could be read.
        QFile in(sourceFile);
        if (!in.open(QIODevice::ReadOnly))
            throw DataSourceError(QStringLiteral("无法读取文件: %1").arg(sourceFile));
        const QByteArray data = in.readAll();
        if (in.error() != QFileDevice::NoError)
            throw DataSourceError(QStringLiteral("无法读取文件: %1").arg(sourceFile));
        destination->writeFile(targetPath, data);
        return;
    }

    localDestination->requireRoot();
    const QString targetFile = localDestination->absolutePath(targetPath);
    QFile in(sourceFile);
    if (QFileInfo(sourceFile).isDir() || !in.open(QIODevice::ReadOnly))
        throw DataSourceError(QStringLiteral("无法读取文件: %1").arg(sourceFile));
    makeParentFolder(targetFile);
    saveStream(in, targetFile);
    QFile::setPermissions(targetFile, in.permissions());
}

void LocalDataSource::removeFile(const QString& relativePath, bool)
{
    requireRoot();
    const QString path = absolutePath(relativePath);
    const QFileInfo info(path);
    if (!isPresent(info))
        return;
    if (info.isDir() && !info.isSymLink())
        throw DataSourceError(QStringLiteral("不是文件: %1").arg(path));
    QFile file(path);
    if (!file.remove())
        throw DataSourceError(QStringLiteral("无法删除文件: %1 (%2)").arg(path, file.errorString()));
}

void LocalDataSource::makePath(const QString& relativePath, bool)
{
    requireRoot();
    if (!QDir(m_root).mkpath(relativePath.isEmpty() ? QStringLiteral(".") : relativePath))
        throw DataSourceError(QStringLiteral("无法创建目录: %1").arg(absolutePath(relativePath)));
}

void LocalDataSource::removeDirectory(const QString& relativePath, bool)
{
    requireRoot();
    const QString path = absolutePath(relativePath);
    const QFileInfo info(path);
    if (!isPresent(info))
        return;
    if (info.isSymLink()) {
        // Remove the link itself; never anything behind it.
        if (!QFile::remove(path))
            throw DataSourceError(QStringLiteral("无法删除目录: %1").arg(path));
        return;
    }
    if (!info.isDir())
        throw DataSourceError(QStringLiteral("不是目录: %1").arg(path));
    if (!QDir(path).removeRecursively())
        throw DataSourceError(QStringLiteral("无法删除目录: %1").arg(path));
}

FileEntry LocalDataSource::fileInfo(const QString& relativePath) const
{
    if (m_root.isEmpty())
        return {};
    const QFileInfo info(absolutePath(relativePath));
    if (!info.exists())
        return {};
    return entryFromInfo(info, relativePath);
}

QString LocalDataSource::fileHash(const QString& relativePath) const
{
    if (m_root.isEmpty())
        return {};
    return fileCrc32Text(absolutePath(relativePath));
}

QString LocalDataSource::canonicalPath(const QString& relativePath) const
{
    if (m_root.isEmpty())
        return {};
    return QFileInfo(absolutePath(relativePath)).canonicalFilePath();
}

} // namespace vexalo
