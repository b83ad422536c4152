/*
 * Keeps an editable list of paths under a toolbar, with the list widget itself as the sole store:
 * paths() reads the entries back from the items, and no second copy is held. Folders and drops go
 * through addPaths, which expands and filters them, while chosen files and pasted text are
 * filtered by their own commands; these routes meet in appendEntries. Changes to the entries end
 * with updateTitle and then listChanged, so a receiver of the signal finds both the list and its
 * count up to date.
 */
#include "duplicates/widgets/duplicatefilelistpanel.h"

#include "duplicates/widgets/clipboardpaths.h"
#include "duplicates/widgets/confirmbox.h"
#include "duplicates/widgets/droppedpaths.h"
#include "duplicates/widgets/duplicatepathlistwidget.h"
#include "duplicates/widgets/filedialogfilters.h"
#include "duplicates/widgets/pathcollection.h"
#include "duplicates/widgets/pathkinds.h"
#include "ui/common/prompts.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QStyle>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace vexalo::dupdetect {

DuplicateFileListPanel::DuplicateFileListPanel(const QString& title, QWidget* parent)
    : QWidget(parent), m_title(title)
{
    // Drops on the title or toolbar reach the panel's own drop handlers, as those children take no
    // drops. Drops on the list are handled by the list and come back as pathsDropped. Both routes
    // end in addPaths.
    setAcceptDrops(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_toolBar = new QToolBar(this);
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setIconSize(QSize(20, 20));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_titleLabel = new QLabel(m_toolBar);
    m_titleLabel->setMinimumWidth(120);
    m_titleLabel->setContentsMargins(4, 0, 6, 0);
    m_toolBar->addWidget(m_titleLabel);

    // One row per toolbar button, in display order. The texts are only marked for translation
    // here; tr() looks them up in the loop below, so a new command needs just a row and a slot
    // without arguments.
    struct Command {
        const char* text;
        QStyle::StandardPixmap icon;
        void (DuplicateFileListPanel::*handler)();
        bool separatorBefore;
    };
    const Command commands[] = {
        {QT_TR_NOOP("添加目录"), QStyle::SP_DirOpenIcon, &DuplicateFileListPanel::addFolder, false},
        {QT_TR_NOOP("添加文件"), QStyle::SP_FileIcon, &DuplicateFileListPanel::addFiles, false},
        {QT_TR_NOOP("移除文件项"), QStyle::SP_TrashIcon, &DuplicateFileListPanel::removeSelected, false},
        {QT_TR_NOOP("清除文件"), QStyle::SP_DialogResetButton, &DuplicateFileListPanel::clearAll, false},
        {QT_TR_NOOP("拷贝文件项"), QStyle::SP_FileDialogDetailedView, &DuplicateFileListPanel::copySelected, true},
        {QT_TR_NOOP("剪切文件项"), QStyle::SP_DialogDiscardButton, &DuplicateFileListPanel::cutSelected, false},
        {QT_TR_NOOP("粘贴文件项"), QStyle::SP_DialogOpenButton, &DuplicateFileListPanel::pasteFromClipboard, false},
    };
    for (const Command& c : commands) {
        if (c.separatorBefore)
            m_toolBar->addSeparator();
        const QString text = tr(c.text);
        QAction* action = m_toolBar->addAction(style()->standardIcon(c.icon), text);
        action->setToolTip(text);
        connect(action, &QAction::triggered, this, c.handler);
    }
    layout->addWidget(m_toolBar);

    m_list = new DuplicatePathListWidget(this);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_list->setAcceptDrops(true);
    m_list->viewport()->setAcceptDrops(true);
    m_list->setDragDropMode(QAbstractItemView::DropOnly);
    m_list->setDefaultDropAction(Qt::CopyAction);
    m_list->setAlternatingRowColors(false);
    layout->addWidget(m_list, 1);

    connect(m_list, &DuplicatePathListWidget::pathsDropped, this, &DuplicateFileListPanel::addPaths);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &DuplicateFileListPanel::openItem);
    // Has to follow the creation of m_list, whose count it reads.
    updateTitle();
}

QStringList DuplicateFileListPanel::paths() const
{
    QStringList texts;
    texts.reserve(m_list->count());
    for (int row = 0; row < m_list->count(); ++row)
        texts << m_list->item(row)->text();
    return texts;
}

// Takes the paths unfiltered, and emits listChanged even when the new list is empty.
void DuplicateFileListPanel::setPaths(const QStringList& paths)
{
    m_list->clear();
    m_list->addItems(paths);
    updateTitle();
    emit listChanged();
}

void DuplicateFileListPanel::addPaths(const QStringList& paths)
{
    appendEntries(collectAddablePaths(paths));
}

// Does no filtering and no search for entries already listed; callers pass what they want shown.
// With nothing to add the list stays as it is and no signal goes out.
void DuplicateFileListPanel::appendEntries(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    m_list->addItems(paths);
    updateTitle();
    emit listChanged();
}

void DuplicateFileListPanel::addFolder()
{
    const QString folder = Prompts::current().existingDirectory(this, tr("选择目录"), QString());
    // An empty name means the chooser was cancelled.
    if (!folder.isEmpty())
        addPaths({folder});
}

void DuplicateFileListPanel::addFiles()
{
    const QStringList chosen = Prompts::current().openFileNames(this, tr("选择文件"), QString(), inputFilesFilter());
    // The chosen names are checked by kind here because they go straight to appendEntries, past
    // the filtering in addPaths.
    QStringList usable;
    for (const QString& path : chosen) {
        if (isUsableKind(path))
            usable << path;
    }
    appendEntries(usable);
}

// selectedItems() promises no row order, so the rows are sorted ascending. copySelected needs that
// to copy from top to bottom, and takeSelectedRows to walk from the bottom up.
QList<int> DuplicateFileListPanel::selectedRows() const
{
    QList<int> rows;
    const QList<QListWidgetItem*> items = m_list->selectedItems();
    for (QListWidgetItem* item : items)
        rows << m_list->row(item);
    std::sort(rows.begin(), rows.end());
    return rows;
}

void DuplicateFileListPanel::takeSelectedRows()
{
    // With rows 1 and 3 selected, 3 goes first and 1 still names the same entry; taking 1 first
    // would shift the other entry to row 2. takeItem() hands over ownership, hence the delete.
    QList<int> rows = selectedRows();
    // From the highest row down, so that the lower row numbers stay valid.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it)
        delete m_list->takeItem(*it);
    updateTitle();
    emit listChanged();
}

void DuplicateFileListPanel::removeSelected()
{
    takeSelectedRows();
}

void DuplicateFileListPanel::clearAll()
{
    // A refusal leaves the entries alone and sends no signal.
    if (!confirmOkCancel(this, tr("提示"), tr("是否清空%1?").arg(m_title), true))
        return;
    m_list->clear();
    updateTitle();
    emit listChanged();
}

void DuplicateFileListPanel::copySelected()
{
    QStringList texts;
    const QList<int> rows = selectedRows();
    for (int row : rows)
        texts << m_list->item(row)->text();
    // Returns before touching the clipboard, so its earlier content survives a copy with no
    // selection.
    if (texts.isEmpty()) {
        Prompts::information(this, tr("提示"), tr("没有从%1 拷贝内容").arg(m_title));
        return;
    }
    QApplication::clipboard()->setText(clipboardTextOfPaths(texts));
}

void DuplicateFileListPanel::cutSelected()
{
    // Copying comes first, since takeSelectedRows deletes the items whose texts are copied.
    copySelected();
    takeSelectedRows();
}

void DuplicateFileListPanel::pasteFromClipboard()
{
    // The present entries go along so that newPastedPaths can compare the pasted text with them.
    // isUsableKind is not asked here.
    appendEntries(newPastedPaths(QApplication::clipboard()->text(), paths()));
}

// Nothing refreshes the count by itself, so code that changes the number of entries must call this
// afterwards. A panel titled "A" with three entries reads "A 3".
void DuplicateFileListPanel::updateTitle()
{
    m_titleLabel->setText(m_title + QLatin1Char(' ') + QString::number(m_list->count()));
}

void DuplicateFileListPanel::openItem(QListWidgetItem* item)
{
    if (!item)
        return;
    const QString path = item->text();
    // A relative entry is resolved against the working directory first, because a file URL needs
    // an absolute path.
    if (isOpenableEntry(path))
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

void DuplicateFileListPanel::dragEnterEvent(QDragEnterEvent* event)
{
    if (!acceptUrlDrag(event))
        QWidget::dragEnterEvent(event);
}

void DuplicateFileListPanel::dragMoveEvent(QDragMoveEvent* event)
{
    if (!acceptUrlDrag(event))
        QWidget::dragMoveEvent(event);
}

void DuplicateFileListPanel::dropEvent(QDropEvent* event)
{
    if (!acceptUrlDrag(event)) {
        QWidget::dropEvent(event);
        return;
    }
    // The list of local paths can be empty although the drag was accepted, for instance when the
    // URLs point elsewhere; then nothing is added.
    const QStringList paths = localPathsOfUrls(event->mimeData()->urls());
    if (!paths.isEmpty())
        addPaths(paths);
}

} // namespace vexalo::dupdetect
