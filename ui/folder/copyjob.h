#pragma once

#include "core/datasource/datasource.h"

#include <QPair>
#include <QSharedPointer>
#include <QString>
#include <QVector>

#include <atomic>
#include <memory>

class QThreadPool;

namespace vexalo {

// One copy or move request of a folder tab: the pairs (source relative path, target relative path)
// it copies from one data source to the other. The request fields are set before the job is
// started and never change; the counters and `done` are written by the worker only (`done` last)
// and read by the GUI thread.
struct CopyJob {
    bool toRight = false;
    bool move = false;
    std::shared_ptr<DataSource> source;
    std::shared_ptr<DataSource> target;
    QVector<QPair<QString, QString>> pairs;

    std::atomic<int> total{0};      // files to copy; 0 until the counting pass has ended
    std::atomic<int> processed{0};  // files copied or attempted
    std::atomic<int> succeeded{0};  // pairs that ended without a failure (a move: source removed)
    std::atomic<int> failed{0};
    std::atomic<bool> done{false};
};

// Levels below a selected directory that are still copied (0 is the selected one).
constexpr int kMaxCopyDepth = 64;

// The one pool that runs file jobs: a single thread, so jobs run one at a time in the order they
// were started, whichever tab started them. It lives as long as the process, so a job outlives
// the tab that asked for it.
QThreadPool* fileJobPool();

// Hands the job to fileJobPool.
void startCopyJob(const QSharedPointer<CopyJob>& job);

// The task body: a counting pass, then every pair in order, then the target's changes made
// durable (flushing in the background meanwhile). Files go through the source's copyFiles: one
// is copied only when its source still exists and is not the target itself, and counts as copied
// only when the target then exists with the source's size.
// A move removes the sources of the pairs copied whole so, once their copies are durable: each
// file only while its copy has its size, each folder only once empty, so what was not copied stays.
// Never throws.
void runCopyJob(const QSharedPointer<CopyJob>& job);

// Copies one directory tree (depth 0 is the selected directory; deeper than kMaxCopyDepth is one
// failure and nothing of it is made); returns its number of failures.
int copyDirectoryRecursive(CopyJob& job, const QString& source, const QString& target, int depth);

// Regular files below one directory, up to kMaxCopyDepth levels.
int countFilesRecursive(const DataSource& source, const QString& relativePath, int depth);

} // namespace vexalo
