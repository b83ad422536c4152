/*
 * Shows the tabs after tab 0 as list rows, where row r stands for tab r + 1, and activates or
 * closes them. The buttons act on the selected row. Closing goes through the callback given to the
 * constructor, and a row is dropped only after checking that the tab widget has let go of the
 * page. The rows are copies of the tab texts made by fillRows, so the mapping holds only while no
 * tab is added, moved or closed elsewhere.
 */
#include "ui/shell/sessionmanagerdialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vexalo {

SessionManagerDialog::SessionManagerDialog(QTabWidget* tabs, std::function<void(int)> closeTab, QWidget* parent)
    : QDialog(parent)
    , m_tabs(tabs)
    , m_closeTab(std::move(closeTab))
{
    setWindowFlags(windowFlags() | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(tr("会话管理器"));
    resize(520, 400);

    auto* layout = new QVBoxLayout(this);
    m_countLabel = new QLabel;
    m_countLabel->setTextFormat(Qt::RichText);
    m_countLabel->setStyleSheet(QStringLiteral("font-size: 14px; padding-bottom: 8px;"));
    layout->addWidget(m_countLabel);
    m_list = new QListWidget;
    layout->addWidget(m_list);

    auto* buttons = new QHBoxLayout;
    auto* activateButton = new QPushButton(tr("激活所选"));
    auto* closeButton = new QPushButton(tr("关闭所选"));
    auto* closeAllButton = new QPushButton(tr("关闭全部（除欢迎页）"));
    buttons->addWidget(activateButton);
    buttons->addWidget(closeButton);
    buttons->addWidget(closeAllButton);
    buttons->addStretch();
    layout->addLayout(buttons);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Close);
    layout->addWidget(box);

    connect(activateButton, &QPushButton::clicked, this, &SessionManagerDialog::activateSelected);
    connect(closeButton, &QPushButton::clicked, this, &SessionManagerDialog::closeSelected);
    connect(closeAllButton, &QPushButton::clicked, this, &SessionManagerDialog::closeAll);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);

    fillRows();
    // With tab 3 current this picks row 2; with tab 0 current it passes -1, which leaves no row
    // current.
    m_list->setCurrentRow(m_tabs->currentIndex() - 1);
}

int SessionManagerDialog::selectedRow() const
{
    // The list makes its first row current when it takes the focus, without selecting it.
    QListWidgetItem* item = m_list->currentItem();
    return item && item->isSelected() ? m_list->row(item) : -1;
}

void SessionManagerDialog::activateSelected()
{
    const int row = selectedRow();
    if (row >= 0)
        m_tabs->setCurrentIndex(row + 1);
}

void SessionManagerDialog::closeSelected()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    // takeItem hands the item over to the caller, so it is deleted here. The rows below move up by
    // one just as the later tabs did, which keeps row + 1 right.
    if (closeTabAt(row + 1))
        delete m_list->takeItem(row);
    updateCount();
}

void SessionManagerDialog::closeAll()
{
    // Stops at index 1, so tab 0 stays. A tab that refuses to close ends the loop, which would
    // otherwise retry it without end.
    while (m_tabs->count() > 1 && closeTabAt(m_tabs->count() - 1)) {
    }
    fillRows();
}

bool SessionManagerDialog::closeTabAt(int index)
{
    // The page may be deleted during the callback; the QPointer then turns null instead of
    // dangling, and that counts as closed.
    QPointer<QWidget> page = m_tabs->widget(index);
    m_closeTab(index);
    return !page || m_tabs->indexOf(page) < 0;
}

void SessionManagerDialog::fillRows()
{
    m_list->clear();
    for (int i = 1; i < m_tabs->count(); ++i)
        m_list->addItem(m_tabs->tabText(i));
    updateCount();
}

void SessionManagerDialog::updateCount()
{
    m_countLabel->setText(tr("<b>当前活动会话：%1</b>").arg(m_tabs->count() - 1));
}

} // namespace vexalo
