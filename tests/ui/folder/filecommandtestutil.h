#pragma once

// What the tests of the folder tab's file commands share: a manifest of a tree (every entry with
// its sha256, link target or folder mark), diff -rq as the oracle of a copy, and data sources that
// fail or hold their copies on purpose (the tests run as root, so permissions cannot make them fail).

#include "core/datasource/localdatasource.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QMutex>
#include <QProcess>
#include <QSemaphore>
#include <QStringList>

#include <atomic>

namespace filetest {

// Relative path -> "dir", "link:<target>" or the sha256 of the content; links are not followed.
inline QMap<QString, QByteArray> manifest(const QString& root)
{
    QMap<QString, QByteArray> m;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        const QString rel = QDir(root).relativeFilePath(path);
        if (info.isSymLink()) {
            m.insert(rel, "link:" + QFile::encodeName(info.symLinkTarget()));
        } else if (info.isDir()) {
            m.insert(rel, "dir");
        } else {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            m.insert(rel, QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex());
        }
    }
    return m;
}

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

// The exit code of a tool run with an argument list; its output goes to *out when given.
inline int run(const QString& program, const QStringList& args, QByteArray* out = nullptr,
               const QString& workingFolder = QString())
{
    QProcess p;
    if (!workingFolder.isEmpty())
        p.setWorkingDirectory(workingFolder);
    p.start(program, args);
    if (!p.waitForFinished(60000))
        return -1;
    if (out)
        *out = p.readAllStandardOutput() + p.readAllStandardError();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// diff -rq of two paths (files or folders): true when they are equal.
inline bool sameByDiff(const QString& a, const QString& b)
{
    return run(QStringLiteral("diff"), {QStringLiteral("-rq"), a, b}) == 0;
}

// A local source whose copies can be made to throw, to leave a short target, or to wait until the
// test lets them go; removals can be made to throw and leave the entry.
class TestSource : public vexalo::LocalDataSource {
public:
    using LocalDataSource::LocalDataSource;

    std::atomic<bool> throwOnCopy{false};
    std::atomic<bool> shortCopy{false};   // the target loses its last byte
    std::atomic<bool> holdCopies{false};  // each copy announces itself on `copying`, waits for `go`
    std::atomic<bool> throwOnRemove{false};
    std::atomic<bool> throwOnDurable{false};
    QSemaphore copying;
    QSemaphore go;
    QMutex lock;
    QStringList copied;  // sources of the copies begun, in order

    void copyTo(const QString& sourcePath, const QString& targetPath,
                std::shared_ptr<vexalo::DataSource> destination) override
    {
        {
            QMutexLocker l(&lock);
            copied << sourcePath;
        }
        if (holdCopies) {
            copying.release();
            go.acquire();
        }
        if (throwOnCopy)
            throw vexalo::DataSourceError(QStringLiteral("copy refused"));
        LocalDataSource::copyTo(sourcePath, targetPath, destination);
        if (shortCopy) {
            QFile target(QDir(destination->rootPath()).filePath(targetPath));
            if (target.size() > 0)
                target.resize(target.size() - 1);
        }
    }
    // One file at a time through copyTo above, in order.
    void copyFiles(QVector<vexalo::FileCopy>& items, std::shared_ptr<vexalo::DataSource> destination,
                   const std::function<void()>& copied) override
    {
        DataSource::copyFiles(items, std::move(destination), copied);
    }
    void removeFile(const QString& relativePath, bool toTrash) override
    {
        if (throwOnRemove)
            throw vexalo::DataSourceError(QStringLiteral("remove refused"));
        LocalDataSource::removeFile(relativePath, toTrash);
    }
    void removeDirectory(const QString& relativePath, bool recursive) override
    {
        if (throwOnRemove)
            throw vexalo::DataSourceError(QStringLiteral("remove refused"));
        LocalDataSource::removeDirectory(relativePath, recursive);
    }
    void makeDurable() override
    {
        if (throwOnDurable)
            throw vexalo::DataSourceError(QStringLiteral("flush failed"));
        LocalDataSource::makeDurable();
    }
    // Lets every held copy go, now and later.
    void release()
    {
        holdCopies = false;
        go.release(1000);
    }
};

} // namespace filetest
