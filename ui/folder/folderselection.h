#pragma once

#include "core/datasource/datasource.h"
#include "core/types/compareoptions.h"
#include "core/types/compareresult.h"

#include <QString>
#include <QVector>

#include <memory>

namespace vexalo {

class FolderCompareModel;

// One file pair of a content comparison: the node's key and copies of its two entries.
struct FilePairItem {
    QString key;
    FileEntry left;
    FileEntry right;
};

// tree with every node whose key is a key of fresh's children replaced by that fresh node, whole
// subtree and all (a later fresh child of the same key wins; empty keys are skipped).
CompareResult mergeSelectedResults(CompareResult tree, const CompareResult& fresh);

// The file pairs below the given nodes, in order: a directory on a present side gives the pairs of
// all its children, recursively; a file on both sides gives itself; one-sided files nothing.
QVector<FilePairItem> collectFilePairs(const FolderCompareModel& model, const QVector<CompareResult*>& nodes);

// The status of each pair by the criterion, bytes in place of times and sizes (pool tasks).
QVector<DiffStatus> compareFilePairs(const QVector<FilePairItem>& pairs, std::shared_ptr<DataSource> left,
                                     std::shared_ptr<DataSource> right, CompareOptions options);

} // namespace vexalo
