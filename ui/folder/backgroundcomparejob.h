#pragma once

#include "core/datasource/datasource.h"
#include "core/types/compareoptions.h"
#include "core/types/compareresult.h"
#include "core/types/filefilter.h"

#include <QAtomicInt>
#include <QMutex>
#include <QWaitCondition>
#include <QSharedPointer>
#include <QVector>

#include <atomic>
#include <memory>

namespace vexalo {

// The record a folder tab shares with the pool tasks that compare its listed tree one directory
// level at a time. The tab fills `pending` before the tasks start; from then on the workers take
// entries from it and queue subdirectories under `queueMutex`. Finished subtrees travel through
// `results` under `mutex`, oldest first; the one reader moves the whole backlog out at once and
// walks it without the lock (`taken` from `takenAt`), so a long backlog is never shifted.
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

    // The workers' share: the next pending entry, entries being compared, workers still running.
    QMutex queueMutex;
    QWaitCondition queueChanged;
    int next = 0;
    int inFlight = 0;
    int workers = 0;

    // The reader's share (one thread only): the backlog moved out of `results`, and its next entry.
    QVector<CompareResult> taken;
    int takenAt = 0;

    // The oldest finished subtree, moved out; false when none waits. One reader thread only.
    bool takeResult(CompareResult& out);
    // Whether the worker has left its loop and every result has been taken: `done` is read
    // (acquire) before `results` is counted, so no result appended before it can be missed.
    bool isComplete();
    int waitingResults();
};

// A pending entry for the node: copies of its two entries, nothing else.
CompareResult backgroundEntry(const CompareResult& node);

// The pool task: compares the pending entries breadth-first, each directory with its own entries
// (subdirectories queued behind), until the queue is empty or `cancel` is set. It asks up to
// helpers more pool threads to take entries too; a subdirectory is queued only after its parent's
// result is posted, so results stay top-down. `done` is set by the last worker to leave.
void runBackgroundJob(QSharedPointer<BackgroundCompareJob> job, int helpers = 0);

} // namespace vexalo
