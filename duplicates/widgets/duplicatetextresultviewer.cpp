/*
 * Presents pairs of similar texts in a sortable table, with both texts of the current pair beside
 * it and buttons that open their sources. m_pairs is the model: table row n shows m_pairs[n], so
 * sorting reorders the vector and then refills the table. Selecting a row updates the two panes
 * and the tooltips, while the locate buttons open an image with the desktop or a text file in a
 * small preview dialog with the line marked. The context menu writes the pairs to a report file.
 */
#include "duplicates/widgets/duplicatetextresultviewer.h"

#include "duplicates/suffixes.h"
#include "duplicates/textfile.h"
#include "duplicates/widgets/filedialogfilters.h"
#include "duplicates/widgets/pathkinds.h"
#include "duplicates/widgets/previewline.h"
#include "duplicates/widgets/textpaircolumns.h"
#include "duplicates/widgets/textreport.h"
#include "ui/common/prompts.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QTextBlock>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace vexalo::dupdetect {
namespace {

constexpr Qt::WindowFlags kWindowHints = Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
    | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;

// A text file shown read-only with one line highlighted across the whole width.
class DuplicateTextPreviewDialog : public QDialog {
public:
    // Loads the whole file and marks one line. The title shows the line number as given, while
    // previewTargetBlock turns it into a block index using the number of blocks in the document.
    DuplicateTextPreviewDialog(QWidget* parent, const QString& path, int line) : QDialog(parent)
    {
        setWindowFlags(windowFlags() | kWindowHints);
        setWindowTitle(path + QStringLiteral(" - 行 ") + QString::number(line));
        resize(900, 650);
        auto* layout = new QVBoxLayout(this);
        m_text = new QPlainTextEdit(this);
        m_text->setReadOnly(true);
        QFont font = m_text->font();
        font.setPointSize(10);
        m_text->setFont(font);
        m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
        m_text->setPlainText(readTextFile(path));
        layout->addWidget(m_text);

        const QTextBlock block = m_text->document()->findBlockByNumber(
            previewTargetBlock(m_text->document()->blockCount(), line));
        // The text stays visible without a mark when there is no such block.
        if (!block.isValid())
            return;
        // Without line wrapping the block is one line. The plain text view runs a full-width mark
        // across the pane only when it is given as a position: as a selection up to the end of the
        // block it would stop where the text does.
        QTextEdit::ExtraSelection highlight;
        highlight.cursor = QTextCursor(block);
        highlight.format.setBackground(QColor(255, 235, 150));
        // Dark text, so that the line stays readable on the light yellow in the dark look too.
        highlight.format.setForeground(QColor(0, 0, 0));
        highlight.format.setProperty(QTextFormat::FullWidthSelection, true);
        m_text->setExtraSelections({highlight});
        // Only places the cursor; scrolling to it is left to showEvent.
        m_text->setTextCursor(QTextCursor(block));
    }

protected:
    // Scrolling depends on the height of the text pane, which the layout settles when the dialog
    // is shown. Done in the constructor, it would work with a provisional size.
    void showEvent(QShowEvent* event) override
    {
        QDialog::showEvent(event);
        m_text->ensureCursorVisible();
    }

private:
    QPlainTextEdit* m_text = nullptr;
};

} // namespace

DuplicateTextResultViewer::DuplicateTextResultViewer(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(windowFlags() | kWindowHints);
    setWindowTitle(tr("重复文本"));
    resize(1159, 631);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    layout->addWidget(splitter);

    m_table = new QTableWidget(0, kTextPairColumnCount, splitter);
    // The labels must follow the order of TextPairColumn, because fillTable and sortByColumn cast
    // the column number to that type.
    m_table->setHorizontalHeaderLabels({tr("文本"), tr("相似度"), tr("位置1"), tr("位置2")});
    m_table->verticalHeader()->hide();
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    // Clicks go to sortByColumn rather than to the table's built-in sorting, which would move the
    // rows without m_pairs and break the match between row and pair.
    m_table->horizontalHeader()->setSectionsClickable(true);
    m_table->setFont(QFont(QStringLiteral("SimSun"), 10));
    splitter->addWidget(m_table);

    auto* detail = new QWidget(splitter);
    auto* detailLayout = new QVBoxLayout(detail);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    detailLayout->setSpacing(0);
    auto* panes = new QSplitter(Qt::Horizontal, detail);
    m_leftText = new QPlainTextEdit(panes);
    m_rightText = new QPlainTextEdit(panes);
    for (QPlainTextEdit* pane : {m_leftText, m_rightText}) {
        pane->setReadOnly(true);
        pane->setFont(QFont(QStringLiteral("SimSun"), 11));
        pane->setLineWrapMode(QPlainTextEdit::NoWrap);
        panes->addWidget(pane);
    }
    panes->setSizes({400, 390});
    detailLayout->addWidget(panes, 1);

    auto* buttonBar = new QWidget(detail);
    buttonBar->setFixedHeight(72);
    auto* buttons = new QHBoxLayout(buttonBar);
    buttons->setContentsMargins(5, 12, 5, 12);
    m_locateLeft = new QPushButton(tr("定位&L"), buttonBar);
    m_locateRight = new QPushButton(tr("定位&R"), buttonBar);
    m_locateLeft->setFixedSize(140, 48);
    m_locateRight->setFixedSize(140, 48);
    buttons->addWidget(m_locateLeft);
    buttons->addStretch();
    buttons->addWidget(m_locateRight);
    detailLayout->addWidget(buttonBar);
    splitter->addWidget(detail);

    // When the window is resized the table keeps its width and the detail side takes the
    // difference. The start sizes add up to the dialog's width: 365 + 794 = 1159.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({365, 794});

    connect(m_table, &QTableWidget::itemSelectionChanged, this, &DuplicateTextResultViewer::showSelectedPair);
    connect(m_table->horizontalHeader(), &QHeaderView::sectionClicked, this, &DuplicateTextResultViewer::sortByColumn);
    connect(m_table, &QWidget::customContextMenuRequested, this, &DuplicateTextResultViewer::showContextMenu);
    connect(m_locateLeft, &QPushButton::clicked, this, &DuplicateTextResultViewer::locateLeft);
    connect(m_locateRight, &QPushButton::clicked, this, &DuplicateTextResultViewer::locateRight);
}

// Shows the pairs in the order given and forgets earlier sort directions, so the first click on a
// header starts ascending again.
void DuplicateTextResultViewer::setResults(const QVector<DuplicateTextPair>& pairs)
{
    m_pairs = pairs;
    std::fill(std::begin(m_descending), std::end(m_descending), false);
    fillTable();
}

// Makes up for a fillTable that ran while the table was hidden and had no final width. The flag is
// cleared here, so a column width set by the user survives hiding and showing the dialog again.
void DuplicateTextResultViewer::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_textColumnUnsized) {
        m_textColumnUnsized = false;
        m_table->setColumnWidth(0, m_table->width() / 2);
    }
}

// Rebuilds the table from m_pairs and makes the first row current. Both new results and sorting
// end here, so the previous selection is not kept.
void DuplicateTextResultViewer::fillTable()
{
    m_table->setColumnWidth(0, m_table->width() / 2);
    // Half the width is provisional while the table is hidden; the flag asks showEvent to set it
    // again. A table 365 wide gives a text column of 182.
    m_textColumnUnsized = !m_table->isVisible();
    const int rows = m_pairs.size();
    {
        // One pass without repaints or signals; the first pair is shown once at the end.
        const QSignalBlocker quiet(m_table);
        m_table->setUpdatesEnabled(false);
        // Removes the cells but leaves the header labels, which are set just once in the
        // constructor.
        m_table->clearContents();
        m_table->setRowCount(rows);
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < kTextPairColumnCount; ++column) {
                m_table->setItem(row, column,
                                 new QTableWidgetItem(textPairCell(m_pairs.at(row), TextPairColumn(column))));
            }
        }
        if (rows > 0) {
            m_table->selectRow(0);
            // currentPair goes by the current row, not by the selection, so the current cell has
            // to be set as well.
            m_table->setCurrentCell(0, 0);
        }
        m_table->setUpdatesEnabled(true);
    }
    if (rows > 0) {
        // Called directly because the selection change above was blocked. With no rows, the panes
        // and tooltips are emptied instead, as showSelectedPair would return without touching
        // them.
        showSelectedPair();
    } else {
        m_leftText->clear();
        m_rightText->clear();
        m_locateLeft->setToolTip(QString());
        m_locateRight->setToolTip(QString());
    }
    m_table->setFocus();
    setWindowTitle(tr("当前文件图文查重:") + QString::number(rows) + tr("项"));
}

// Every column remembers its own next direction. The first click on column 1 finds false, sorts
// ascending and stores true; the second sorts descending and stores false. Clicks on other columns
// in between do not alter that.
void DuplicateTextResultViewer::sortByColumn(int column)
{
    if (column < 0 || column >= kTextPairColumnCount)
        return;
    const bool descending = m_descending[column];
    m_descending[column] = !descending;
    sortTextPairs(m_pairs, TextPairColumn(column), descending);
    fillTable();
    m_table->viewport()->update();
}

// Points into m_pairs, so the result must not be kept across setResults or sortByColumn. It is
// null when no row is current.
const DuplicateTextPair* DuplicateTextResultViewer::currentPair() const
{
    const int row = m_table->currentRow();
    return row >= 0 && row < m_pairs.size() ? &m_pairs.at(row) : nullptr;
}

void DuplicateTextResultViewer::showSelectedPair()
{
    const DuplicateTextPair* pair = currentPair();
    // Without a current pair the panes keep their last content.
    if (!pair)
        return;
    m_leftText->setPlainText(pair->textA);
    m_rightText->setPlainText(pair->textB);
    m_locateLeft->setToolTip(pair->fileA + tr(" 行:") + QString::number(pair->lineA));
    m_locateRight->setToolTip(pair->fileB + tr(" 行:") + QString::number(pair->lineB));
}

void DuplicateTextResultViewer::locateLeft()
{
    if (const DuplicateTextPair* pair = currentPair())
        openAtLocation(pair->fileA, pair->lineA);
}

void DuplicateTextResultViewer::locateRight()
{
    if (const DuplicateTextPair* pair = currentPair())
        openAtLocation(pair->fileB, pair->lineB);
}

// Opens a source in one of three ways: a message when the path is blank or is not an existing
// file, the desktop's program for an image, the built-in preview for anything else. The line
// matters only to the preview.
void DuplicateTextResultViewer::openAtLocation(const QString& path, int line)
{
    if (path.trimmed().isEmpty() || !QFileInfo(path).isFile()) {
        Prompts::information(this, QObject::tr("提示"), QObject::tr("文件不存在：%1").arg(path));
        return;
    }
    // The suffix gets its dot back for the comparison, so "png" is tested as ".png".
    if (isImageSuffix(QLatin1Char('.') + fileNameSuffix(path))) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
        return;
    }
    // Not modal, so several previews can stay open beside the results. Each one frees itself when
    // closed, or goes with the viewer as its parent. Negative line numbers are raised to 0.
    auto* preview = new DuplicateTextPreviewDialog(this, path, std::max(0, line));
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->show();
    preview->raise();
    preview->activateWindow();
}

void DuplicateTextResultViewer::showContextMenu(const QPoint& pos)
{
    QMenu menu(this);
    connect(menu.addAction(tr("保存结果")), &QAction::triggered, this, &DuplicateTextResultViewer::saveResults);
    // The position of a table's context menu request is relative to the viewport, not to the table
    // with its header, so it is mapped from there. exec() returns after the menu closes, which
    // lets the menu live on the stack.
    menu.exec(m_table->viewport()->mapToGlobal(pos));
}

void DuplicateTextResultViewer::saveResults()
{
    // The proposed name derives from the window title that fillTable sets.
    const QString path = Prompts::current().saveFileName(this, tr("保存结果"), proposedReportName(windowTitle()),
                                                         textReportFilter());
    if (path.isEmpty())
        return;
    // Writes all pairs, not just the selected one, in the order in which the table currently shows
    // them.
    if (!writeTextFile(path, textPairReport(m_pairs)))
        Prompts::warning(this, tr("提示"), tr("保存文件失败：%1").arg(path));
}

} // namespace vexalo::dupdetect
