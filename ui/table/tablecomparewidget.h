#pragma once

#include "core/documents/tabledata.h"
#include "ui/table/tablealignment.h"

#include <QModelIndex>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;
class QTableWidget;

namespace vexalo {

class TableDiffModel;

// The page that compares two table files (delimited text or workbook sheets): two views that
// scroll, size their columns and follow the current row together, a detail panel for the current
// row, a line for the current cell and a summary.
class TableCompareWidget : public QWidget {
    Q_OBJECT

public:
    // Loads both files on the next turn of the event loop.
    TableCompareWidget(const QString& leftFile, const QString& rightFile, QWidget* parent = nullptr);

    // The two table files compared.
    QString leftPath;
    QString rightPath;

signals:
    void pathsChanged(QString left, QString right);

public slots:
    void goNextDiff();
    void goPrevDiff();
    // Reads both files again with the current paths.
    void refreshCompare();
    // Repaints with the current theme colours.
    void refreshColors();

    void browseLeft();
    void browseRight();
    void applyPaths();
    void onDelimiterChanged();
    void onSheetChanged();
    void onOptionToggled();
    void onCellClicked(const QModelIndex& index);

private:
    void buildUi();
    void connectFollowing(QTableView* from, QTableView* to);
    void reloadTables();
    TableAlignOptions alignOptions() const;
    void alignRows();
    int rebuildKeyCombo();
    void rebuildVisibleRows();
    void refreshViews();
    void selectRow(int row, bool scroll);
    void setCurrentCell(int row, int column);
    void updateCellInfo(int row, int column);
    void refreshDetail();
    void autoSizeColumns();
    void updateSummary();
    void browse(QLineEdit* edit, QLineEdit* other, const QString& title);
    void onColumnResized(QTableView* from, QTableView* to, int column, int width);
    void recordDetailWidth(int column, int width);
    void stepToDiff(int direction);

    TableData m_leftData;
    TableData m_rightData;
    TableAlignment m_alignment;  // headers, headerDiffers, pairs and the counts of the summary
    QVector<int> m_visibleRows;
    int m_currentRow = -1;
    QVector<int> m_columnWidths;
    bool m_syncing = false;

    QLineEdit* m_leftEdit = nullptr;
    QLineEdit* m_rightEdit = nullptr;
    QComboBox* m_delimiterCombo = nullptr;
    QCheckBox* m_headerRowCheck = nullptr;
    QComboBox* m_keyCombo = nullptr;
    QCheckBox* m_diffOnlyCheck = nullptr;
    QCheckBox* m_ignoreWhitespaceCheck = nullptr;
    QCheckBox* m_ignoreCaseCheck = nullptr;
    QComboBox* m_sheetCombo = nullptr;
    QTableView* m_leftView = nullptr;
    QTableView* m_rightView = nullptr;
    TableDiffModel* m_leftModel = nullptr;
    TableDiffModel* m_rightModel = nullptr;
    QTableWidget* m_detailTable = nullptr;
    QLabel* m_summaryLabel = nullptr;
    QLabel* m_cellInfoLabel = nullptr;
};

} // namespace vexalo
