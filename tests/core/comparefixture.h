#pragma once

// Helpers shared by the comparison tests: trees from a compact description, a probing data
// source and a compact rendering of comparison trees.

#include "core/types/compareresult.h"
#include "core/datasource/localdatasource.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSemaphore>
#include <QSet>
#include <QStringList>

#include <atomic>
#include <limits>
#include <memory>

namespace fixture {

// Modification time given to every file that names none.
constexpr qint64 kBaseTime = 1600000000000;

// Builds a tree under `root` from items separated by "|":
//   "a/b.txt=text"   file with that content ("\\n" and "\\r" stand for LF and CR)
//   "a/b.txt"        empty file
//   "a/b.txt=x@500"  file whose time is kBaseTime + 500 ms
//   "dir/"           folder
//   "ln->target"     symbolic link to target (as written, relative to the link's folder)
inline bool buildTree(const QString& root, const QString& description)
{
    QDir().mkpath(root);
    const QStringList items = description.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    for (const QString& item : items) {
        const int arrow = item.indexOf(QLatin1String("->"));
        if (arrow > 0) {
            const QString link = root + QLatin1Char('/') + item.left(arrow);
            QDir().mkpath(QFileInfo(link).absolutePath());
            if (!QFile::link(item.mid(arrow + 2), link))
                return false;
            continue;
        }
        if (item.endsWith(QLatin1Char('/'))) {
            if (!QDir().mkpath(root + QLatin1Char('/') + item))
                return false;
            continue;
        }
        QString path = item;
        QString content;
        qint64 offset = 0;
        const int eq = item.indexOf(QLatin1Char('='));
        if (eq >= 0) {
            path = item.left(eq);
            content = item.mid(eq + 1);
            const int at = content.lastIndexOf(QLatin1Char('@'));
            if (at >= 0) {
                offset = content.mid(at + 1).toLongLong();
                content.truncate(at);
            }
        }
        content.replace(QLatin1String("\\n"), QLatin1String("\n"));
        content.replace(QLatin1String("\\r"), QLatin1String("\r"));
        const QString file = root + QLatin1Char('/') + path;
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly) || f.write(content.toUtf8()) != content.toUtf8().size() || !f.flush())
            return false;
        if (!f.setFileTime(QDateTime::fromMSecsSinceEpoch(kBaseTime + offset, Qt::UTC),
                           QFileDevice::FileModificationTime))
            return false;
    }
    return true;
}

// A local source that counts content reads, can fail listings of chosen paths and can hold a
// listing until released.
class ProbeSource : public vexalo::LocalDataSource {
public:
    using LocalDataSource::LocalDataSource;

    mutable std::atomic<int> reads{0};
    mutable std::atomic<int> hashes{0};
    mutable std::atomic<int> listings{0};
    // Reads of files larger than bigFile under way at one time: now and at most.
    qint64 bigFile = std::numeric_limits<qint64>::max();
    mutable std::atomic<int> bigReads{0};
    mutable std::atomic<int> mostBigReads{0};
    QSet<QString> failingListings;  // relative paths whose listing throws
    bool throwOnRead = false;
    // When set, the first listing announces itself on `held` and waits for `opened`.
    std::atomic<bool> holdFirstListing{false};
    mutable QSemaphore held;
    mutable QSemaphore opened;

    QVector<vexalo::FileEntry> listDirectory(const QString& relativePath) const override
    {
        if (listings.fetch_add(1) == 0 && holdFirstListing) {
            held.release();
            opened.acquire();
        }
        if (failingListings.contains(relativePath))
            throw vexalo::DataSourceError(QStringLiteral("无法读取目录: ") + relativePath);
        return LocalDataSource::listDirectory(relativePath);
    }
    QByteArray readFile(const QString& relativePath) const override
    {
        ++reads;
        if (throwOnRead)
            throw vexalo::DataSourceError(QStringLiteral("读取失败"));
        if (QFileInfo(absolutePath(relativePath)).size() <= bigFile)
            return LocalDataSource::readFile(relativePath);
        const int now = ++bigReads;
        for (int most = mostBigReads; now > most && !mostBigReads.compare_exchange_weak(most, now);) {
        }
        QByteArray data = LocalDataSource::readFile(relativePath);
        --bigReads;
        return data;
    }
    QString fileHash(const QString& relativePath) const override
    {
        ++hashes;
        if (throwOnRead)
            throw vexalo::DataSourceError(QStringLiteral("读取失败"));
        return LocalDataSource::fileHash(relativePath);
    }
};

// Holds the first listing of a source until open() or until the test leaves, so that no task
// stays blocked after a failure.
class HeldListing {
public:
    explicit HeldListing(std::shared_ptr<ProbeSource> source) : m_source(std::move(source))
    {
        m_source->holdFirstListing = true;
    }
    ~HeldListing() { open(); }
    void waitUntilHeld() { m_source->held.acquire(); }
    void open() { m_source->opened.release(); }

private:
    std::shared_ptr<ProbeSource> m_source;
};

inline QString statusCode(vexalo::DiffStatus s)
{
    static const char* const codes[] = {"S", "C", "M", "D", "L", "R", "B", "E", "F", "N"};
    return s >= 0 && s <= 9 ? QLatin1String(codes[s]) : QStringLiteral("?");
}

// "name:STATUS[children]" for each node, separated by spaces; codes S Same, C SameContent,
// M Similar, D Different, L LeftOnly, R RightOnly, E Error, N NotCompared.
inline QString render(const QVector<vexalo::CompareResult>& children)
{
    QStringList parts;
    for (const vexalo::CompareResult& c : children) {
        QString s = (c.left.exists() ? c.left.fileName : c.right.fileName) + QLatin1Char(':') + statusCode(c.status);
        if (!c.children.isEmpty())
            s += QLatin1Char('[') + render(c.children) + QLatin1Char(']');
        parts << s;
    }
    return parts.join(QLatin1Char(' '));
}

inline int countNodes(const vexalo::CompareResult& node)
{
    int n = 1;
    for (const vexalo::CompareResult& c : node.children)
        n += countNodes(c);
    return n;
}

} // namespace fixture
