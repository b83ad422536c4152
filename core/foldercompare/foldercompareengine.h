#pragma once

#include "core/types/cancelflag.h"
#include "core/types/compareoptions.h"
#include "core/types/compareresult.h"
#include "core/datasource/datasource.h"
#include "core/types/diffstatus.h"
#include "core/types/fileentry.h"
#include "core/types/filefilter.h"

#include <QFuture>
#include <QObject>
#include <QString>
#include <QVector>

#include <memory>

namespace vexalo {

class FolderCompareRun;

// Walks two folder trees through their data sources, pairs entries by name and judges each pair.
// Set the public members before a run and leave them alone while it runs. Asynchronous runs work on
// their own shared copies of the sources, options, filter and depth, so they never touch the engine
// after it is destroyed (their progress signals then stop); set cancelRequested to stop them.
class FolderCompareEngine : public QObject {
    Q_OBJECT
public:
    explicit FolderCompareEngine(QObject* parent = nullptr);
    ~FolderCompareEngine() override;

    std::shared_ptr<DataSource> left;
    std::shared_ptr<DataSource> right;
    CompareOptions options;
    FileFilter filter;
    int maxDepth = -1;  // below 0: unlimited; 0 lists only the top level
    CancelFlag cancelRequested;  // cleared when a run starts

    // Whole trees, on the caller's thread: a root of status Same.
    CompareResult compare();
    // Listing without comparison on the global thread pool: every node NotCompared, no content read.
    QFuture<CompareResult> scanAsync();
    // compare() on the global thread pool.
    QFuture<CompareResult> compareAsync();
    // Fresh comparison of the given nodes, in the order given: a root of status Same.
    CompareResult compareSelected(QVector<CompareResult> items);
    QFuture<CompareResult> compareSelectedAsync(QVector<CompareResult> items);

    // The steps of a comparison run, callable on their own (never in list-only mode).
    CompareResult compareDirectory(const QString& leftPath, const QString& rightPath, int depth);
    CompareResult recompareItem(const CompareResult& item, int depth);
    CompareResult listLeftOnly(const QString& path, int depth);
    CompareResult listRightOnly(const QString& path, int depth);
    // When enabled, removes directory nodes without children from the list.
    static void pruneEmptyDirectories(QVector<CompareResult>& children, bool enabled);

    // Status of a pair that exists on both sides, by the options.
    DiffStatus compareEntries(const FileEntry& left, const FileEntry& right) const;
    // Status of one pair chosen by the user (either side may be missing); the time criterion
    // compares bytes here.
    DiffStatus compareFiles(const FileEntry& left, const FileEntry& right) const;

signals:
    // Emitted on the worker thread while a directory is compared; connect it queued.
    void progress(int current, int total, QString message);
    // Declared for receivers; results travel through the futures and return values.
    void finished(vexalo::CompareResult root);

private:
    struct Link;
    std::shared_ptr<FolderCompareRun> makeRun(bool listOnly) const;

    std::shared_ptr<Link> m_link;
};

} // namespace vexalo
