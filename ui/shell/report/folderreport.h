#pragma once

#include "core/diff/diffhunk.h"
#include "core/types/compareresult.h"

#include <QDateTime>
#include <QString>
#include <QVector>

namespace vexalo {

// The counters of a folder report over a comparison tree.
struct FolderReportStats {
    int entries = 0;
    int directories = 0;  // nodes with a present side that is a directory
    int same = 0;         // same, same content or similar
    int different = 0;
    int leftOnly = 0;
    int rightOnly = 0;
    int errors = 0;
    int notCompared = 0;  // not compared, base only and unknown statuses; filtered counts nowhere
};

// A node of the tree in pre-order (children in stored order), the root's children at depth 0.
struct FolderReportRow {
    const CompareResult* node = nullptr;
    int depth = 0;
};

// What a folder report walks: every row, the counters and the differing files (nodes that are a
// directory on no present side, with status similar, different, left only or right only), both
// in walk order. The rows point into root, which must outlive the walk.
struct FolderReportWalk {
    QVector<FolderReportRow> rows;
    QVector<const CompareResult*> differingFiles;
    FolderReportStats stats;
};
FolderReportWalk walkFolderReport(const CompareResult& root);

// The status word and tag class of a status in the report.
QString folderReportStatusWord(int status);
QString folderReportStatusTag(int status);

// The rows of one file pair's side-by-side diff, and one such row: a number of 0 or less is
// left empty, an empty text is written as a non-breaking space.
QString folderDiffRowsHtml(const QVector<DiffHunk>& hunks);
QString folderDiffRowHtml(int leftNo, const QString& leftText, int rightNo, const QString& rightText,
                          const QString& leftClass, const QString& rightClass);

// The whole folder report page of a comparison of leftFolder with rightFolder made at time.
// Differing files are read from disk below the two folders; the first 200 are expanded.
QString buildFolderReport(const QString& leftFolder, const QString& rightFolder, const CompareResult& root,
                          const QDateTime& time = QDateTime::currentDateTime());

} // namespace vexalo
