/*
 * Shows two table files side by side with their differences marked. reloadTables() reads both
 * files, alignRows() pairs their rows, rebuildVisibleRows() picks the pairs to show, and
 * refreshViews() hands them to both models, sizes the columns and updates the texts and the detail
 * table; each step uses the result of the one before. An option change enters that chain after the
 * reading. m_currentRow counts visible rows, not pairs. m_syncing is set while code moves or
 * resizes one view, so that the handlers linking the views do not answer their own changes.
 */
#include "ui/table/tablecomparewidget.h"

#include "core/documents/tablereader.h"
#include "ui/common/filepairpaths.h"
#include "ui/common/prompts.h"
#include "ui/table/tablecolumnsizing.h"
#include "ui/table/tablediffmodel.h"
#include "ui/table/tableheaderview.h"
#include "ui/theme/theme.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace vexalo {

namespace {

// Column widths are measured on the first 300 model rows only, which bounds the cost on long
// tables; wider text further down does not widen its column.
constexpr int sizedRows = 300;
const char summaryStyle[] = "padding: 2px 4px;";
const char failedSummaryStyle[] = "padding: 2px 4px; color:#C62828;";

QPushButton* button(const QString& text, int minimumWidth, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setMinimumWidth(minimumWidth);
    return b;
}

// The palette's mid colour is unreadable on the dark background: the cell line uses the muted text colour.
void setCellInfoColor(QLabel* label)
{
    label->setStyleSheet(QStringLiteral("padding: 2px 4px; color: %1;").arg(mutedTextColor().name()));
}

void setUpView(QTableView* view, const char* name)
{
    view->setObjectName(QLatin1String(name));
    // The new header has to be in place before the section sizes below are set and before the
    // views are linked, since it replaces the one those settings and connections would belong to.
    view->setHorizontalHeader(new TableHeaderView(Qt::Horizontal, view));
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectItems);
    view->setAlternatingRowColors(true);
    view->setWordWrap(false);
    view->setCornerButtonEnabled(false);
    // Fixed heights and no wrapping keep a row at the same height in both views, so equal scroll
    // positions show equal rows.
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(22);
    view->horizontalHeader()->setDefaultSectionSize(120);
    view->horizontalHeader()->setStretchLastSection(false);
}

} // namespace

TableCompareWidget::TableCompareWidget(const QString& leftFile, const QString& rightFile, QWidget* parent)
    : QWidget(parent), leftPath(leftFile), rightPath(rightFile)
{
    buildUi();
    // The edits exist only after buildUi(). Filling them with setText() starts no comparison, as
    // applyPaths() is tied to Return and the buttons.
    m_leftEdit->setText(leftPath);
    m_rightEdit->setText(rightPath);
    // The first load waits for the event loop, so the constructor returns before any file is read.
    // With this as context the call is dropped if the widget is destroyed first.
    QTimer::singleShot(0, this, [this] { reloadTables(); });
}

void TableCompareWidget::buildUi()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);

    auto* pathRow = new QHBoxLayout;
    pathRow->setSpacing(4);
    m_leftEdit = new QLineEdit(this);
    m_leftEdit->setObjectName(QStringLiteral("leftEdit"));
    m_leftEdit->setPlaceholderText(tr("左侧表格路径"));
    m_leftEdit->setClearButtonEnabled(true);
    m_rightEdit = new QLineEdit(this);
    m_rightEdit->setObjectName(QStringLiteral("rightEdit"));
    m_rightEdit->setPlaceholderText(tr("右侧表格路径"));
    m_rightEdit->setClearButtonEnabled(true);
    QPushButton* browseLeftButton = button(tr("浏览..."), 76, this);
    browseLeftButton->setObjectName(QStringLiteral("browseLeftButton"));
    QPushButton* swapButton = button(tr("⇄"), 46, this);
    swapButton->setObjectName(QStringLiteral("swapButton"));
    swapButton->setToolTip(tr("交换左右"));
    QPushButton* browseRightButton = button(tr("浏览..."), 76, this);
    browseRightButton->setObjectName(QStringLiteral("browseRightButton"));
    QPushButton* compareButton = button(tr("重新对比"), 92, this);
    compareButton->setObjectName(QStringLiteral("compareButton"));
    pathRow->addWidget(m_leftEdit, 1);
    pathRow->addWidget(browseLeftButton);
    pathRow->addWidget(swapButton);
    pathRow->addWidget(m_rightEdit, 1);
    pathRow->addWidget(browseRightButton);
    pathRow->addWidget(compareButton);
    layout->addLayout(pathRow);

    auto* optionRow = new QHBoxLayout;
    optionRow->setSpacing(8);
    m_delimiterCombo = new QComboBox(this);
    m_delimiterCombo->setObjectName(QStringLiteral("delimiterCombo"));
    m_delimiterCombo->addItem(tr("自动"), QString());
    m_delimiterCombo->addItem(tr("逗号 ,"), QStringLiteral(","));
    m_delimiterCombo->addItem(tr("分号 ;"), QStringLiteral(";"));
    m_delimiterCombo->addItem(tr("制表符 Tab"), QStringLiteral("\t"));
    m_delimiterCombo->addItem(tr("竖线 |"), QStringLiteral("|"));
    m_headerRowCheck = new QCheckBox(tr("首行为标题"), this);
    m_headerRowCheck->setObjectName(QStringLiteral("headerRowCheck"));
    m_headerRowCheck->setChecked(true);
    m_headerRowCheck->setToolTip(tr("把第一行作为列标题，并可用主键列对齐数据行"));
    m_keyCombo = new QComboBox(this);
    m_keyCombo->setObjectName(QStringLiteral("keyCombo"));
    m_keyCombo->setMinimumWidth(150);
    m_keyCombo->setToolTip(tr("按主键列对齐：两侧行顺序不同也能正确匹配"));
    // Entry 0 is alignment by row order and entry i is column i - 1; alignOptions() relies on this
    // layout. At first only entry 0 exists.
    m_keyCombo->addItems(tableKeyItems(QStringList(), true));
    m_diffOnlyCheck = new QCheckBox(tr("仅显示不同"), this);
    m_diffOnlyCheck->setObjectName(QStringLiteral("diffOnlyCheck"));
    m_ignoreWhitespaceCheck = new QCheckBox(tr("忽略首尾空白"), this);
    m_ignoreWhitespaceCheck->setObjectName(QStringLiteral("ignoreWhitespaceCheck"));
    m_ignoreWhitespaceCheck->setChecked(true);
    m_ignoreCaseCheck = new QCheckBox(tr("忽略大小写"), this);
    m_ignoreCaseCheck->setObjectName(QStringLiteral("ignoreCaseCheck"));
    m_sheetCombo = new QComboBox(this);
    m_sheetCombo->setObjectName(QStringLiteral("sheetCombo"));
    m_sheetCombo->setMinimumWidth(120);
    m_sheetCombo->setToolTip(tr("选择 Excel 工作表（两侧使用相同序号）"));
    m_sheetCombo->hide();
    QPushButton* reloadButton = new QPushButton(tr("重新加载"), this);
    reloadButton->setObjectName(QStringLiteral("reloadButton"));
    optionRow->addWidget(new QLabel(tr("分隔符:"), this));
    optionRow->addWidget(m_delimiterCombo);
    optionRow->addWidget(m_headerRowCheck);
    optionRow->addWidget(new QLabel(tr("对齐:"), this));
    optionRow->addWidget(m_keyCombo);
    optionRow->addWidget(m_diffOnlyCheck);
    optionRow->addWidget(m_ignoreWhitespaceCheck);
    optionRow->addWidget(m_ignoreCaseCheck);
    optionRow->addWidget(m_sheetCombo);
    optionRow->addStretch(1);
    optionRow->addWidget(reloadButton);
    layout->addLayout(optionRow);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    m_leftView = new QTableView(splitter);
    m_rightView = new QTableView(splitter);
    setUpView(m_leftView, "leftView");
    setUpView(m_rightView, "rightView");
    m_leftModel = new TableDiffModel(this, true);
    m_rightModel = new TableDiffModel(this, false);
    // connectFollowing() needs the selection models, and a view has one only once a model is set;
    // a later setModel() would replace it and lose the connection.
    m_leftView->setModel(m_leftModel);
    m_rightView->setModel(m_rightModel);
    splitter->addWidget(m_leftView);
    splitter->addWidget(m_rightView);
    splitter->setSizes({600, 600});
    layout->addWidget(splitter, 1);

    m_detailTable = new QTableWidget(2, 0, this);
    m_detailTable->setObjectName(QStringLiteral("detailTable"));
    m_detailTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_detailTable->setSelectionMode(QAbstractItemView::NoSelection);
    m_detailTable->setFocusPolicy(Qt::NoFocus);
    m_detailTable->setWordWrap(false);
    m_detailTable->setShowGrid(true);
    m_detailTable->horizontalHeader()->setDefaultSectionSize(120);
    m_detailTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_detailTable->verticalHeader()->setDefaultSectionSize(23);
    m_detailTable->verticalHeader()->setFixedWidth(38);
    m_detailTable->setVerticalHeaderLabels({tr("左"), tr("右")});
    m_detailTable->setMinimumHeight(72);
    m_detailTable->setMaximumHeight(100);
    m_detailTable->setToolTip(tr("当前行的左右对照：左行在上、右行在下，不同单元格高亮"));
    m_detailTable->hide();
    layout->addWidget(m_detailTable);

    auto* statusRow = new QHBoxLayout;
    m_summaryLabel = new QLabel(this);
    m_summaryLabel->setObjectName(QStringLiteral("summaryLabel"));
    m_summaryLabel->setStyleSheet(QLatin1String(summaryStyle));
    m_cellInfoLabel = new QLabel(this);
    m_cellInfoLabel->setObjectName(QStringLiteral("cellInfoLabel"));
    m_cellInfoLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    setCellInfoColor(m_cellInfoLabel);
    statusRow->addWidget(m_summaryLabel, 1);
    statusRow->addWidget(m_cellInfoLabel);
    layout->addLayout(statusRow);

    // The signals are connected after the widgets have their starting values, so setChecked() and
    // the first addItems() above trigger no reload while the interface is still incomplete.
    connect(browseLeftButton, &QPushButton::clicked, this, &TableCompareWidget::browseLeft);
    connect(browseRightButton, &QPushButton::clicked, this, &TableCompareWidget::browseRight);
    connect(compareButton, &QPushButton::clicked, this, &TableCompareWidget::applyPaths);
    connect(m_leftEdit, &QLineEdit::returnPressed, this, &TableCompareWidget::applyPaths);
    connect(m_rightEdit, &QLineEdit::returnPressed, this, &TableCompareWidget::applyPaths);
    connect(swapButton, &QPushButton::clicked, this, [this] {
        const QString left = m_leftEdit->text();
        m_leftEdit->setText(m_rightEdit->text());
        m_rightEdit->setText(left);
        applyPaths();
    });
    connect(reloadButton, &QPushButton::clicked, this, &TableCompareWidget::refreshCompare);
    connect(m_delimiterCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &TableCompareWidget::onDelimiterChanged);
    connect(m_sheetCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &TableCompareWidget::onSheetChanged);
    for (QCheckBox* check : {m_headerRowCheck, m_diffOnlyCheck, m_ignoreWhitespaceCheck, m_ignoreCaseCheck})
        connect(check, &QCheckBox::toggled, this, &TableCompareWidget::onOptionToggled);
    connect(m_keyCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &TableCompareWidget::onOptionToggled);
    connect(m_leftView, &QTableView::clicked, this, &TableCompareWidget::onCellClicked);
    connect(m_rightView, &QTableView::clicked, this, &TableCompareWidget::onCellClicked);
    connectFollowing(m_leftView, m_rightView);
    connectFollowing(m_rightView, m_leftView);
    // Following the left view covers both: scrolling the right view moves the left one, and this
    // handler does not look at m_syncing.
    connect(m_leftView->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        const bool blocked = m_detailTable->blockSignals(true);
        m_detailTable->horizontalScrollBar()->setValue(value);
        m_detailTable->blockSignals(blocked);
    });
    connect(m_detailTable->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int column, int, int width) { recordDetailWidth(column, width); });
}

// Makes one view follow the scroll position, column widths and current row of the other. It is
// called once for each direction, so a change in one view would come back from the other;
// m_syncing is what stops the echo.
void TableCompareWidget::connectFollowing(QTableView* from, QTableView* to)
{
    const auto follow = [this](QScrollBar* source, QScrollBar* target) {
        connect(source, &QScrollBar::valueChanged, this, [this, target](int value) {
            if (m_syncing)
                return;
            m_syncing = true;
            target->setValue(value);
            m_syncing = false;
        });
    };
    follow(from->verticalScrollBar(), to->verticalScrollBar());
    follow(from->horizontalScrollBar(), to->horizontalScrollBar());
    connect(from->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this, from, to](int column, int, int width) { onColumnResized(from, to, column, width); });
    connect(from->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, to](const QModelIndex& current) {
                if (m_syncing || !current.isValid())
                    return;
                m_syncing = true;
                // Only the row follows; the other view keeps its column, or takes column 0 when it
                // has no current cell. If the left view goes to row 7, column 3 while the right is
                // in column 1, the right goes to row 7, column 1.
                to->setCurrentIndex(to->model()->index(current.row(), std::max(0, to->currentIndex().column())));
                m_syncing = false;
                setCurrentCell(current.row(), current.column());
            });
}

void TableCompareWidget::onColumnResized(QTableView* from, QTableView* to, int column, int width)
{
    if (m_syncing || column < 0)
        return;
    m_syncing = true;
    to->setColumnWidth(column, width);
    // The list can be too short for the column, so it is filled up first. With an empty list and
    // column 2 it gets the width of column 0 and then the new width twice.
    while (m_columnWidths.size() <= column)
        m_columnWidths.append(m_columnWidths.isEmpty() ? from->columnWidth(0) : width);
    m_columnWidths[column] = width;
    if (column < m_detailTable->columnCount())
        m_detailTable->setColumnWidth(column, width);
    m_syncing = false;
}

void TableCompareWidget::recordDetailWidth(int column, int width)
{
    if (column < 0)
        return;
    while (m_columnWidths.size() <= column)
        m_columnWidths.append(width);
    m_columnWidths[column] = width;
}

// --- loading ---

void TableCompareWidget::reloadTables()
{
    if (leftPath.isEmpty() || rightPath.isEmpty())
        return;
    const QString delimiter = m_delimiterCombo->currentData().toString();
    // An empty box has index -1, which is read as sheet 0. The same index goes to both files.
    const int sheet = std::max(0, m_sheetCombo->currentIndex());
    m_leftData = readTableFile(leftPath, sheet, delimiter);
    m_rightData = readTableFile(rightPath, sheet, delimiter);

    // The sheet box lists the workbook side's sheets, the left's when both are workbooks.
    const TableData& book = m_leftData.sheetNames.isEmpty() ? m_rightData : m_leftData;
    // Refilling the box changes its current index; unblocked, that could call onSheetChanged() and
    // from there this method again, in the middle of the load.
    const bool blocked = m_sheetCombo->blockSignals(true);
    m_sheetCombo->clear();
    if (!book.sheetNames.isEmpty()) {
        m_sheetCombo->addItems(book.sheetNames);
        m_sheetCombo->setCurrentIndex(std::clamp(book.sheetIndex, 0, m_sheetCombo->count() - 1));
    }
    m_sheetCombo->blockSignals(blocked);
    const QString excel = QStringLiteral("Excel");
    const bool workbook = m_leftData.formatName == excel || m_rightData.formatName == excel;
    // One workbook is enough to show the sheet box and to switch the delimiter box off, whatever
    // the other side is.
    m_sheetCombo->setVisible(workbook);
    m_delimiterCombo->setEnabled(!workbook);

    // The order is fixed: visible rows are positions in m_alignment.pairs, and the views are
    // filled from both.
    alignRows();
    rebuildVisibleRows();
    refreshViews();
    m_summaryLabel->setStyleSheet(QLatin1String(m_leftData.ok && m_rightData.ok ? summaryStyle : failedSummaryStyle));
}

TableAlignOptions TableCompareWidget::alignOptions() const
{
    TableAlignOptions options;
    options.headerRow = m_headerRowCheck->isChecked();
    // Entry 3 of the box means column 2. Entry 0, an empty box and a cleared header check all give
    // -1, which pairs by order.
    options.keyColumn = options.headerRow && m_keyCombo->currentIndex() > 0 ? m_keyCombo->currentIndex() - 1 : -1;
    options.ignoreWhitespace = m_ignoreWhitespaceCheck->isChecked();
    options.ignoreCase = m_ignoreCaseCheck->isChecked();
    return options;
}

void TableCompareWidget::alignRows()
{
    TableAlignOptions options = alignOptions();
    // This pass is needed even if the key column then changes, because the box is rebuilt from the
    // headers it produces.
    m_alignment = alignTables(m_leftData.rows, m_rightData.rows, options);
    // The box now lists the new header names; pair by the column it shows.
    const int shown = rebuildKeyCombo();
    // The index came from the old list. If id was column 0 and is now column 2, shown is 2 and the
    // rows are paired again; if the name is gone, shown is -1.
    if (shown != options.keyColumn) {
        options.keyColumn = shown;
        m_alignment = alignTables(m_leftData.rows, m_rightData.rows, options);
    }
}

// Rebuilds the key column box from the headers and returns the key column it now shows.
int TableCompareWidget::rebuildKeyCombo()
{
    const bool blocked = m_keyCombo->blockSignals(true);
    // Must be read before clear(). The choice is carried over by name, since the column may have
    // another position in the new tables.
    const QString remembered = m_keyCombo->currentText();
    const bool headerRow = m_headerRowCheck->isChecked();
    m_keyCombo->clear();
    m_keyCombo->addItems(tableKeyItems(m_alignment.headers, headerRow));
    m_keyCombo->setEnabled(headerRow);
    // Filling an emptied box makes entry 0 current, so a name that is not found leaves alignment
    // by row order. The loop starts at 1 to search the columns only.
    for (int i = 1; i < m_keyCombo->count(); ++i) {
        if (m_keyCombo->itemText(i) == remembered) {
            m_keyCombo->setCurrentIndex(i);
            break;
        }
    }
    m_keyCombo->blockSignals(blocked);
    return alignOptions().keyColumn;
}

void TableCompareWidget::rebuildVisibleRows()
{
    m_visibleRows = visibleTableRows(m_alignment.pairs, m_diffOnlyCheck->isChecked());
    // A row beyond the end of a shorter list goes to the first row, not the last: row 40 with 12
    // rows left becomes 0. An unset row stays -1, and refreshViews() then selects one if it can.
    if (m_currentRow >= m_visibleRows.size())
        m_currentRow = m_visibleRows.isEmpty() ? -1 : 0;
}

void TableCompareWidget::refreshViews()
{
    // Both models get the same pairs and visible rows, so a row number means the same pair in
    // either view.
    m_leftModel->setRows(m_alignment.pairs, m_visibleRows, m_alignment.headers, m_alignment.headerDiffers);
    m_rightModel->setRows(m_alignment.pairs, m_visibleRows, m_alignment.headers, m_alignment.headerDiffers);
    autoSizeColumns();
    updateSummary();
    if (m_currentRow < 0 && !m_visibleRows.isEmpty()) {
        selectRow(0, false);
        return;
    }
    if (m_currentRow >= 0) {
        // The models were reset: show the kept current row in both views again.
        m_syncing = true;
        m_leftView->setCurrentIndex(m_leftModel->index(m_currentRow, 0));
        m_rightView->setCurrentIndex(m_rightModel->index(m_currentRow, 0));
        m_syncing = false;
        updateCellInfo(m_currentRow, 0);
    } else {
        updateCellInfo(-1, 0);
    }
    refreshDetail();
}

void TableCompareWidget::autoSizeColumns()
{
    const int n = m_leftModel->columnCount();
    if (n == 0)
        return;
    const QVector<int> widths = fittedTableColumnWidths(*m_leftModel, QFontMetrics(m_leftView->font()),
                                                        QFontMetrics(m_leftView->horizontalHeader()->font()), sizedRows);
    // Under the flag these calls do not get past the check in onColumnResized(), so the recorded
    // widths survive a refresh.
    m_syncing = true;
    for (int c = 0; c < n; ++c) {
        m_leftView->setColumnWidth(c, widths.at(c));
        m_rightView->setColumnWidth(c, widths.at(c));
    }
    m_syncing = false;
    // Recorded widths start over only when the number of columns changes; otherwise the detail
    // table keeps the widths set earlier. They are read back from the view, so they match what it
    // really applied.
    if (m_columnWidths.size() != n) {
        m_columnWidths.resize(n);
        for (int c = 0; c < n; ++c)
            m_columnWidths[c] = m_leftView->columnWidth(c);
    }
}

void TableCompareWidget::updateSummary()
{
    if (!m_leftData.ok) {
        m_summaryLabel->setText(tr("左侧：%1").arg(m_leftData.error));
        return;
    }
    if (!m_rightData.ok) {
        m_summaryLabel->setText(tr("右侧：%1").arg(m_rightData.error));
        return;
    }
    const bool headerRow = m_headerRowCheck->isChecked();
    const QString alignment = headerRow && m_keyCombo->currentIndex() > 0
                                  ? tr("按主键列「%1」对齐").arg(m_keyCombo->currentText())
                                  : tr("按行序对齐");
    QString text = tr("%1 · 左 %2 行 / 右 %3 行 · 不同 %4 行 · 不同单元格 %5 个")
                       .arg(alignment)
                       .arg(m_alignment.leftDataRows)
                       .arg(m_alignment.rightDataRows)
                       .arg(m_alignment.differingRows)
                       .arg(m_alignment.differingCells);
    if (m_diffOnlyCheck->isChecked())
        text += tr(" · 仅显示 %1 行").arg(m_visibleRows.size());
    if (m_alignment.anyHeaderDiffers)
        text += tr(" · 表头有差异");
    m_summaryLabel->setText(text);
}

// --- paths ---

void TableCompareWidget::refreshCompare()
{
    // Reads the paths accepted last, not text typed since; applyPaths() is the way in for typed
    // text.
    reloadTables();
}

void TableCompareWidget::applyPaths()
{
    QString left = m_leftEdit->text();
    QString right = m_rightEdit->text();
    // check() receives the two texts by pointer, so the members and the edits are set from these
    // copies after it. When it fails, the old paths and the shown comparison stay.
    if (!FilePairPaths::check(this, tr("表格比较"), tr("请填写左右两侧的表格文件。"), &left, &right))
        return;
    leftPath = left;
    rightPath = right;
    m_leftEdit->setText(leftPath);
    m_rightEdit->setText(rightPath);
    // An unset row makes refreshViews() select the first row of the new files instead of keeping a
    // position from the old ones.
    m_currentRow = -1;
    reloadTables();
    emit pathsChanged(leftPath, rightPath);
}

void TableCompareWidget::browse(QLineEdit* edit, QLineEdit* other, const QString& title)
{
    const QString chosen = Prompts::current().openFileName(this, title, QFileInfo(edit->text()).absolutePath(),
                                                           tableFileFilter());
    if (chosen.isEmpty())
        return;
    edit->setText(chosen);
    // With the other field still blank the choice is only entered; the comparison can start when
    // the second file is chosen.
    if (!other->text().trimmed().isEmpty())
        applyPaths();
}

void TableCompareWidget::browseLeft()
{
    browse(m_leftEdit, m_rightEdit, tr("选择左侧表格"));
}

void TableCompareWidget::browseRight()
{
    browse(m_rightEdit, m_leftEdit, tr("选择右侧表格"));
}

// --- options ---

void TableCompareWidget::onDelimiterChanged()
{
    if (m_leftData.formatName != QLatin1String("Excel"))
        reloadTables();
}

void TableCompareWidget::onSheetChanged()
{
    if (m_sheetCombo->count() > 1)
        reloadTables();
}

void TableCompareWidget::onOptionToggled()
{
    // The filter changes which pairs are shown, not the pairs, so the alignment is kept. sender()
    // is set only in a slot run by a signal; a direct call would align anew.
    if (sender() != m_diffOnlyCheck)
        alignRows();
    rebuildVisibleRows();
    refreshViews();
}

// --- current row and cell ---

void TableCompareWidget::selectRow(int row, bool scroll)
{
    // Rows here are positions in m_visibleRows. The method clears m_syncing before it ends, so it
    // must not be called while the caller still relies on the flag.
    if (row < 0 || row >= m_visibleRows.size())
        return;
    m_currentRow = row;
    // The flag keeps the row handlers of both views quiet; the cell line and the detail table are
    // then updated once, below.
    m_syncing = true;
    const QModelIndex left = m_leftModel->index(row, 0);
    m_leftView->setCurrentIndex(left);
    m_rightView->setCurrentIndex(m_rightModel->index(row, 0));
    if (scroll) {
        m_leftView->scrollTo(left, QAbstractItemView::PositionAtCenter);
        m_rightView->scrollTo(m_rightModel->index(row, 0), QAbstractItemView::PositionAtCenter);
    }
    m_syncing = false;
    updateCellInfo(row, 0);
    refreshDetail();
}

void TableCompareWidget::setCurrentCell(int row, int column)
{
    m_currentRow = row;
    updateCellInfo(row, column);
    refreshDetail();
}

// currentRowChanged is not sent for a move within a row, so clicks bring in the new column. A
// click on another row passes through setCurrentCell() twice, with the same result.
void TableCompareWidget::onCellClicked(const QModelIndex& index)
{
    if (index.isValid())
        setCurrentCell(index.row(), index.column());
}

void TableCompareWidget::updateCellInfo(int row, int column)
{
    // refreshViews() passes -1 here when no row is visible, counting on pairAt() to give null for
    // it.
    const TableRowPair* pair = m_leftModel->pairAt(row);
    if (!pair) {
        m_cellInfoLabel->clear();
        m_cellInfoLabel->setToolTip(QString());
        return;
    }
    column = std::max(0, column);
    // Without a header row there are no names, and the 1-based column number stands in.
    const QString name = column < m_alignment.headers.size() ? m_alignment.headers.at(column)
                                                              : QString::number(column + 1);
    // The arg() overload with several texts replaces all places in one pass, so a cell that
    // contains %1 or %2 is shown as it is.
    QString text = tr("列「%1」  左: %2   右: %3")
                       .arg(name, tableCell(pair->leftCells, column), tableCell(pair->rightCells, column));
    if (pair->leftOnly)
        text += tr("   （仅左侧存在）");
    else if (pair->rightOnly)
        text += tr("   （仅右侧存在）");
    m_cellInfoLabel->setText(text);
    m_cellInfoLabel->setToolTip(text);
}

void TableCompareWidget::refreshDetail()
{
    const TableRowPair* pair = m_leftModel->pairAt(m_currentRow);
    const int n = m_leftModel->columnCount();
    if (!pair || n == 0) {
        if (!pair) {
            m_detailTable->clearContents();
            m_detailTable->setColumnCount(0);
        }
        m_detailTable->hide();
        return;
    }
    m_detailTable->show();
    m_detailTable->clearContents();
    m_detailTable->setColumnCount(n);
    m_detailTable->setRowCount(2);
    QStringList labels = m_alignment.headers.mid(0, n);
    while (labels.size() < n)
        labels << QString::number(labels.size() + 1);
    m_detailTable->setHorizontalHeaderLabels(labels);
    for (int c = 0; c < n; ++c) {
        auto* left = new QTableWidgetItem(tableCell(pair->leftCells, c));
        auto* right = new QTableWidgetItem(tableCell(pair->rightCells, c));
        left->setFlags(Qt::ItemIsEnabled);
        right->setFlags(Qt::ItemIsEnabled);
        // A one-sided row is coloured along its whole length on the side that exists; the removed
        // and added colours are for differing cells of two present rows.
        if (pair->leftOnly) {
            left->setBackground(highlightBackgroundColor());
        } else if (pair->rightOnly) {
            right->setBackground(highlightBackgroundColor());
        } else if (c < pair->cellDiffers.size() && pair->cellDiffers.at(c)) {
            left->setBackground(removedLineColor());
            right->setBackground(addedLineColor());
        }
        m_detailTable->setItem(0, c, left);
        m_detailTable->setItem(1, c, right);
    }
    for (int c = m_columnWidths.size(); c < n; ++c)
        m_columnWidths.append(m_leftView->columnWidth(c));
    // The copy is needed: setColumnWidth() makes the header signal recordDetailWidth(), which
    // writes to m_columnWidths during the loop.
    const QVector<int> widths = m_columnWidths;
    for (int c = 0; c < n; ++c)
        m_detailTable->setColumnWidth(c, std::clamp(widths.at(c), 40, 4000));
}

// --- navigation ---

void TableCompareWidget::stepToDiff(int direction)
{
    if (m_visibleRows.isEmpty())
        return;
    // With no current row, next starts at 0 and previous at the last row. From row 4 they start at
    // 5 and 3, so the current row itself is not found again.
    int row = direction > 0 ? m_currentRow + 1 : (m_currentRow < 0 ? m_visibleRows.size() - 1 : m_currentRow - 1);
    for (; row >= 0 && row < m_visibleRows.size(); row += direction) {
        if (m_alignment.pairs.at(m_visibleRows.at(row)).rowDiffers) {
            selectRow(row, true);
            return;
        }
    }
    // Reached also when no visible row differs. The search does not wrap round: the selection
    // stays, and the message goes to the tooltip, not the summary text.
    m_summaryLabel->setToolTip(direction > 0 ? tr("已经是最后一处差异") : tr("已经是第一处差异"));
}

void TableCompareWidget::goNextDiff()
{
    stepToDiff(1);
}

void TableCompareWidget::goPrevDiff()
{
    stepToDiff(-1);
}

void TableCompareWidget::refreshColors()
{
    m_leftView->viewport()->update();
    m_rightView->viewport()->update();
    m_leftView->horizontalHeader()->viewport()->update();
    m_rightView->horizontalHeader()->viewport()->update();
    // The cell line has its colour written into its style sheet and the detail items hold fixed
    // brushes, so a repaint is not enough for them; both are set again.
    setCellInfoColor(m_cellInfoLabel);
    refreshDetail();
}

} // namespace vexalo
