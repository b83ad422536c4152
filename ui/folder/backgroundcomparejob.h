#pragma once

#include "core/datasource/datasource.h"
#include "core/types/compareoptions.h"
#include "core/types/compareresult.h"
#include "core/types/filefilter.h"

#include <QAtomicInt>
#include <QMutex>
#include <QSharedPointer>
#include <QVector>

#include <atomic>
#include <memory>

namespace vexalo {

// The record a folder tab shares with the pool task that compares its listed tree one directory
// level at a time. The tab fills `pending` before the task starts; from then on the worker alone
// uses it. Finished subtrees travel through `results` under `mutex`, oldest first.
struct BackgroundCompareJob {
    std::shared_ptr<DataSource> left;
    std::shared_ptr<DataSource> right;
    CompareOptions options;
    FileFilter filter;
    QVector<CompareResult> pending;  // left and right entries only, no children
    QMutex mutex;
    QVector<CompareResult> results;
    QAtomicInt compared;
    std::atomic<bool> done{false};    // stored with release after the last append
    std::atomic<bool> cancel{false};  // tested between entries

    // The oldest finished subtree, moved out; false when none waits.
    bool takeResult(CompareResult& out);
    // Whether the worker has left its loop and every result has been taken: `done` is read
    // (acquire) before `results` is counted, so no result appended before it can be missed.
    bool isComplete();
    int waitingResults();
};

// A pending entry for the node: copies of its two entries, nothing else.
CompareResult backgroundEntry(const CompareResult& node);

// The pool task: compares the pending entries breadth-first, each directory with its own entries
// (subdirectories queued behind), until the queue is empty or `cancel` is set.
void runBackgroundJob(QSharedPointer<BackgroundCompareJob> job);

} // namespace vexalo
