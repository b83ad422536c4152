#pragma once

#include "core/types/compareoptions.h"
#include "core/types/compareresult.h"
#include "core/datasource/datasource.h"
#include "core/types/diffstatus.h"
#include "core/types/fileentry.h"
#include "core/types/filefilter.h"
#include "core/foldercompare/filepaircomparer.h"

#include <QString>
#include <QVector>

#include <atomic>
#include <functional>
#include <memory>

namespace vexalo {

// One comparison run over two trees: its own copies of what it reads, its list-only mode, the
// owner's shared stop flag and a progress callback. Runs on whichever thread calls it.
class FolderCompareRun {
public:
    struct Settings {
        std::shared_ptr<DataSource> left;
        std::shared_ptr<DataSource> right;
        CompareOptions options;
        FileFilter filter;
        int maxDepth = -1;
        bool listOnly = false;
    };
    using ProgressCallback = std::function<void(int current, int total, const QString& message)>;

    FolderCompareRun(Settings settings, std::shared_ptr<const std::atomic<bool>> cancel,
                     ProgressCallback progress = ProgressCallback());

    // Root over the whole trees with the given status; Error with the message when a top-level
    // listing fails.
    CompareResult compareTrees(DiffStatus rootStatus);
    // Root of status Same over fresh comparisons of the items, stopping early when cancelled.
    CompareResult compareSelected(const QVector<CompareResult>& items);

    CompareResult compareDirectory(const QString& leftPath, const QString& rightPath, int depth);
    CompareResult recompareItem(const CompareResult& item, int depth);
    CompareResult listLeftOnly(const QString& path, int depth);
    CompareResult listRightOnly(const QString& path, int depth);

    DiffStatus compareEntries(const FileEntry& left, const FileEntry& right) const;

    // Directories first, then by name (case-sensitive, UTF-16 code units).
    static void sortChildren(QVector<CompareResult>& children);
    static void pruneEmptyDirectories(QVector<CompareResult>& children, bool enabled);
    static bool isDirectoryNode(const CompareResult& node);

private:
    enum Side { LeftSide, RightSide };
    struct Trail;

    bool cancelled() const { return m_cancel->load(std::memory_order_relaxed); }
    bool expands(int depth) const { return m_settings.maxDepth < 0 || depth < m_settings.maxDepth; }
    const std::shared_ptr<DataSource>& source(Side side) const;

    CompareResult walkPair(const QString& leftPath, const QString& rightPath, int depth, Trail& leftTrail,
                           Trail& rightTrail);
    CompareResult walkOneSide(Side side, const QString& path, int depth, Trail& trail);
    // Fills a node for a directory pair: children and roll-up, or Error when a listing fails.
    void descendPair(CompareResult& node, const QString& leftPath, const QString& rightPath, int depth,
                     Trail& leftTrail, Trail& rightTrail);
    void descendOneSide(CompareResult& node, Side side, const QString& path, int depth, Trail& trail);

    Settings m_settings;
    FilePairComparer m_comparer;
    std::shared_ptr<const std::atomic<bool>> m_cancel;
    ProgressCallback m_progress;
};

} // namespace vexalo
