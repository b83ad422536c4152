/*
 * Lets the user step through image pairs: a narrow list on the left selects, a preview on the
 * right shows both files. setResults stores the pairs and rebuilds the list, and from then on a
 * change of the current row leads to showCurrentPair. The row number serves as index into m_pairs,
 * so list and vector must keep the same order.
 */
#include "duplicates/widgets/duplicateimageresultviewer.h"

#include "duplicates/widgets/duplicateimagepairpreview.h"
#include "duplicates/widgets/imagepairsummary.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>

namespace vexalo::dupdetect {

DuplicateImageResultViewer::DuplicateImageResultViewer(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(windowFlags() | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(tr("重复图像"));
    resize(1157, 752);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* column = new QWidget(this);
    column->setFixedWidth(204);
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(17, 12, 0, 8);
    m_list = new QListWidget(column);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Every entry is one short line: the list need not measure each of them.
    m_list->setUniformItemSizes(true);
    columnLayout->addWidget(m_list);
    layout->addWidget(column);

    m_preview = new DuplicateImagePairPreview(true, this);
    layout->addWidget(m_preview, 1);

    connect(m_list, &QListWidget::currentRowChanged, this, &DuplicateImageResultViewer::showCurrentPair);
}

void DuplicateImageResultViewer::setResults(const QVector<DuplicateImagePair>& pairs)
{
    // Must be set before fillList, which reads the pairs from the member.
    m_pairs = pairs;
    fillList();
}

void DuplicateImageResultViewer::fillList()
{
    const QStringList entries = imagePairEntries(m_pairs);
    {
        // Quiet, so that the pair is shown once, also when row 0 was current before.
        const QSignalBlocker quiet(m_list);
        m_list->clear();
        m_list->addItems(entries);
        if (!m_pairs.isEmpty())
            m_list->setCurrentRow(0);
    }
    // The blocked signals did not reach showCurrentPair, so the preview is brought up to date by
    // hand here.
    if (m_pairs.isEmpty())
        m_preview->clear();
    else
        showCurrentPair();
    m_list->setFocus();
    setWindowTitle(tr("重复图像文件 ") + QString::number(m_pairs.size()));
}

void DuplicateImageResultViewer::showCurrentPair()
{
    const int row = m_list->currentRow();
    // The current row is -1 while nothing is current; the preview then keeps what it shows.
    if (row >= 0 && row < m_pairs.size())
        m_preview->setPair(m_pairs.at(row).pathA, m_pairs.at(row).pathB);
}

} // namespace vexalo::dupdetect
