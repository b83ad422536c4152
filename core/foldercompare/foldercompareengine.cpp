/*
 * Starts folder comparisons by copying the public members into a FolderCompareRun, which then
 * walks the trees on the caller's thread or on the global pool. The whole-tree, scan and
 * selected-item calls clear the stop flag first; the single-step calls do not, so a stop raised
 * earlier still holds for them. Progress travels back through a Link shared with the runs, whose
 * mutex orders it against the destructor. Judging one pair needs no run and goes straight to
 * FilePairComparer.
 */
#include "core/foldercompare/foldercompareengine.h"

#include "core/foldercompare/comparecriteria.h"
#include "core/types/coretypes.h"
#include "core/foldercompare/filepaircomparer.h"
#include "core/foldercompare/foldercomparerun.h"

#include <QThreadPool>
#include <QtConcurrent>

#include <mutex>
#include <utility>

namespace vexalo {

// What a run knows of its engine: cleared when the engine goes, so a task never signals a
// destroyed object.
struct FolderCompareEngine::Link {
    // Recursive because progress is emitted with the lock held: a directly connected slot that
    // starts a synchronous comparison reports again on the same thread and would otherwise block
    // itself.
    std::recursive_mutex mutex;
    FolderCompareEngine* engine = nullptr;
};

FolderCompareEngine::FolderCompareEngine(QObject* parent)
    : QObject(parent)
    , m_link(std::make_shared<Link>())
{
    registerCoreMetaTypes();
    m_link->engine = this;
}

FolderCompareEngine::~FolderCompareEngine()
{
    // Waits for a report being delivered on another thread; later ones find a null engine and are
    // dropped.
    std::lock_guard<std::recursive_mutex> lock(m_link->mutex);
    m_link->engine = nullptr;
}

std::shared_ptr<FolderCompareRun> FolderCompareEngine::makeRun(bool listOnly) const
{
    FolderCompareRun::Settings settings;
    settings.left = left;
    settings.right = right;
    settings.options = options;
    settings.filter = filter;
    settings.maxDepth = maxDepth;
    settings.listOnly = listOnly;
    const std::shared_ptr<Link> link = m_link;
    auto progress = [link](int current, int total, const QString& message) {
        std::lock_guard<std::recursive_mutex> lock(link->mutex);
        if (link->engine)
            emit link->engine->progress(current, total, message);
    };
    // The run shares the flag rather than its value, so raising cancelRequested reaches a run
    // already under way.
    return std::make_shared<FolderCompareRun>(std::move(settings), cancelRequested.share(), std::move(progress));
}

CompareResult FolderCompareEngine::compare()
{
    cancelRequested.clear();
    return makeRun(false)->compareTrees(Same);
}

QFuture<CompareResult> FolderCompareEngine::scanAsync()
{
    // Cleared before the task is queued, so a stop requested while it still waits for a thread is
    // not lost.
    cancelRequested.clear();
    const std::shared_ptr<FolderCompareRun> run = makeRun(true);
    return QtConcurrent::run(QThreadPool::globalInstance(), [run] { return run->compareTrees(NotCompared); });
}

QFuture<CompareResult> FolderCompareEngine::compareAsync()
{
    cancelRequested.clear();
    const std::shared_ptr<FolderCompareRun> run = makeRun(false);
    return QtConcurrent::run(QThreadPool::globalInstance(), [run] { return run->compareTrees(Same); });
}

CompareResult FolderCompareEngine::compareSelected(QVector<CompareResult> items)
{
    cancelRequested.clear();
    return makeRun(false)->compareSelected(items);
}

QFuture<CompareResult> FolderCompareEngine::compareSelectedAsync(QVector<CompareResult> items)
{
    cancelRequested.clear();
    const std::shared_ptr<FolderCompareRun> run = makeRun(false);
    return QtConcurrent::run(QThreadPool::globalInstance(),
                             [run, items = std::move(items)] { return run->compareSelected(items); });
}

CompareResult FolderCompareEngine::compareDirectory(const QString& leftPath, const QString& rightPath, int depth)
{
    return makeRun(false)->compareDirectory(leftPath, rightPath, depth);
}

CompareResult FolderCompareEngine::recompareItem(const CompareResult& item, int depth)
{
    return makeRun(false)->recompareItem(item, depth);
}

CompareResult FolderCompareEngine::listLeftOnly(const QString& path, int depth)
{
    return makeRun(false)->listLeftOnly(path, depth);
}

CompareResult FolderCompareEngine::listRightOnly(const QString& path, int depth)
{
    return makeRun(false)->listRightOnly(path, depth);
}

void FolderCompareEngine::pruneEmptyDirectories(QVector<CompareResult>& children, bool enabled)
{
    FolderCompareRun::pruneEmptyDirectories(children, enabled);
}

DiffStatus FolderCompareEngine::compareEntries(const FileEntry& left, const FileEntry& right) const
{
    return FilePairComparer(this->left, this->right, options).compare(left, right);
}

DiffStatus FolderCompareEngine::compareFiles(const FileEntry& left, const FileEntry& right) const
{
    // FilePairComparer expects two existing entries, so mixed kinds and missing sides are settled
    // first; a missing side counts as Different.
    if (left.isDir)
        return right.isDir ? Same : Different;
    if (right.isDir)
        return Different;
    if (!left.exists() || !right.exists())
        return Different;
    // The criterion is swapped on a copy, so folder runs keep the one in options.
    CompareOptions forPair = options;
    forPair.criterion = singlePairCriterion(forPair.criterion);
    return FilePairComparer(this->left, this->right, forPair).compare(left, right);
}

} // namespace vexalo
