#pragma once

#include "core/types/compareresult.h"
#include "ui/folder/folderstatistics.h"
#include "ui/folder/foldertree.h"

#include <QAbstractItemModel>
#include <QIcon>
#include <QMap>
#include <QSet>

#include <memory>

namespace vexalo {

// The seven-column tree of a folder comparison: left name, size, time, status, right name, size,
// time; column 7 (not counted) holds each row's node key. The model keeps its own detached copy
// of the tree it is given. Node pointers it hands out stay valid until the tree or that subtree is
// replaced; their records' `children` are empty (ask childNodes for a node's children).
class FolderCompareModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit FolderCompareModel(QObject* parent = nullptr);
    ~FolderCompareModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Tree content.
    void setResult(CompareResult root);
    void clear();
    // The whole tree as one result (made on demand; stays valid until the model is destroyed).
    const CompareResult& result() const;
    // The fresh comparison of the node with this key, put in its place; see the implementation.
    QModelIndex replaceSubtree(const QString& path, CompareResult fresh);
    // Grafts between these two share one model reset when a row filter is on (the statuses decide
    // which rows show); without a filter they are plain row changes. endGraftBatch says whether
    // the model was reset.
    void beginGraftBatch();
    bool endGraftBatch();
    // New statuses of nodes of this tree, then the directories rolled up once for the batch.
    void applyStatusUpdates(const QMap<CompareResult*, DiffStatus>& updates);

    // View state.
    void setFilterMode(int mode);
    int filterMode() const { return m_filterMode; }
    void setExpanded(const QModelIndex& index, bool expanded);
    bool isExpandedPath(const QString& key) const { return m_expanded.contains(key); }
    const QSet<QString>& expandedPaths() const { return m_expanded; }
    void setSearchNeedle(const QString& needle);
    QString searchNeedle() const { return m_needle; }
    void setCurrentMatch(const QString& path);
    QString currentMatch() const { return m_currentMatch; }
    void setStatusFontPixelSize(int px);
    int statusFontPixelSize() const { return m_statusFontPx; }

    // Lookups.
    CompareResult* nodeFromIndex(const QModelIndex& index) const;
    CompareResult* findNodeByPath(const QString& path) const;
    // Column 3 of the node's row; invalid when no node has the key or its row is hidden.
    QModelIndex indexForPath(const QString& path) const;
    // Column 0 of the node's row; invalid when hidden.
    QModelIndex indexOfNode(const CompareResult* node) const;
    QVector<CompareResult*> topLevelNodes() const;
    // The rows shown below parent (column 0), in display order, collapsed ones included.
    void appendShownRows(const QModelIndex& parent, QVector<QModelIndex>& out) const;
    // Those whose left or right name cell contains needle, case-insensitively.
    void appendRowsNamed(const QModelIndex& parent, const QString& needle, QVector<QModelIndex>& out) const;
    QVector<CompareResult*> childNodes(const CompareResult* node) const;  // all, visible or not
    CompareResult* parentNode(const CompareResult* node) const;           // null for top-level nodes
    FolderStatistics statistics() const { return m_tree.statistics(); }

    // Repaints every row (collapsed ones included).
    void refreshAll();
    // The whole-tree directory rule, applied to the whole tree.
    void rollUpDirectoryStatus();
    // The ancestor rule for the ancestors of the node with this key.
    void refreshAncestorStatuses(const QString& path);

    static QString formatSizeText(qint64 bytes);
    static QString formatTime(qint64 msecs);
    static QString statusSymbol(DiffStatus status);
    static QIcon iconForFile(const FileEntry& entry);
    static QIcon directoryIcon(bool open);

private:
    FolderNode* nodeOf(const QModelIndex& index) const;
    FolderNode* nodeOf(const CompareResult* node) const;
    QModelIndex indexOf(const FolderNode* node, int column) const;
    bool rowShown(const FolderNode* node) const;
    void refreshRows(const QModelIndex& parent, const FolderNode* node);
    void applyAncestorChanges(const QVector<QPair<FolderNode*, DiffStatus>>& changes, bool signal);
    void changed() { m_resultStale = true; }

    FolderTree m_tree;
    int m_filterMode = 0;
    QSet<QString> m_expanded;
    int m_statusFontPx = 0;
    QString m_needle;
    QString m_currentMatch;
    mutable std::unique_ptr<CompareResult> m_result;
    mutable bool m_resultStale = true;
    bool m_batchReset = false;
};

} // namespace vexalo
