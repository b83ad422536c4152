/*
 * Shows a patch as a list of files with a page for the chosen one. The constructor builds the
 * widgets, loads the patch and fills the list; selecting a row runs showFile, which tries the
 * side-by-side page and falls back to the raw diff text. For the side-by-side page the other
 * version is rebuilt from the hunks and written to a temporary folder that lives as long as this
 * widget. m_compare is set just while such a page exists, and the buttons, shortcuts and
 * unsaved-change queries all depend on it.
 */
#include "ui/patch/diffviewwidget.h"

#include "platform/usertempfolder.h"
#include "ui/patch/diffhighlighter.h"
#include "ui/patch/historydirection.h"
#include "ui/patch/historyfile.h"
#include "ui/patch/workingcopy.h"
#include "ui/patch/zoomplaintextedit.h"
#include "ui/text/syncedplaintextedit.h"
#include "ui/text/textcomparewidget.h"
#include "ui/theme/theme.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace vexalo {

namespace {

const QString devNull = QStringLiteral("/dev/null");

} // namespace

DiffViewWidget::DiffViewWidget(const QString& patchPath, const QString& workingCopyDir, QWidget* parent)
    : QWidget(parent)
    , m_patchPath(patchPath)
    , m_workingCopyDir(workingCopyDir)
{
    // Without a usable temporary folder m_historyDir stays null; the viewer still works, but
    // writeHistoryFile then gets an empty path and each file falls back to the raw text.
    const QString temp = userTempFolder();
    if (!temp.isEmpty()) {
        m_historyDir = std::make_unique<QTemporaryDir>(QDir(temp).filePath(QStringLiteral("patchview-XXXXXX")));
        if (!m_historyDir->isValid())
            m_historyDir.reset();
    }
    // The widgets and the row-change connection must exist before populateFileList fills the list
    // and selects a row.
    setupUI();
    const DiffViewPatch patch = loadPatch(m_patchPath);
    m_files = patch.files;
    if (patch.error == DiffViewPatch::Error::Unreadable)
        m_parseError = tr("无法打开文件：%1").arg(m_patchPath);
    else if (patch.error == DiffViewPatch::Error::NoFiles)
        m_parseError = tr("该文件不包含可识别的 unified diff 内容。");
    populateFileList();
}

// Members are destroyed before the QWidget base deletes its children, so without the explicit
// delete the temporary folder would vanish while the page still had its file open to view.
// Deleting a null pointer does nothing.
DiffViewWidget::~DiffViewWidget()
{
    // The page goes before the history files it shows.
    delete m_compare;
}

void DiffViewWidget::setupUI()
{
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(4, 4, 4, 4);
    top->setSpacing(2);

    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    m_headerLabel = new QLabel(this);
    m_headerLabel->setStyleSheet(QStringLiteral("padding: 3px 6px; font-weight: bold;"));
    header->addWidget(m_headerLabel);
    header->addSpacing(8);

    struct ButtonSpec {
        QString text;
        QString tip;
        void (TextCompareWidget::*action)();
    };
    // The shortcuts below take the first two buttons by index, so previous and next must stay at
    // places 0 and 1.
    const ButtonSpec specs[] = {
        {tr("◀ 上一处"), tr("上一处差异 (Ctrl+P)"), &TextCompareWidget::prevDiff},
        {tr("下一处 ▶"), tr("下一处差异 (Ctrl+N)"), &TextCompareWidget::nextDiff},
        {tr("采用历史版本"), tr("把当前差异块替换为历史版本内容"), &TextCompareWidget::copyCurrentLineToRight},
        {tr("拷贝到左侧"), tr("把当前差异块（工作副本）复制到左侧历史版本，仅本视图显示"),
         &TextCompareWidget::copyCurrentLineToLeft},
        {tr("全部采用"), tr("全部采用历史版本"), &TextCompareWidget::copyAllLeftToRight},
        {tr("保存工作副本"), QString(), &TextCompareWidget::saveRight},
    };
    const auto save = &TextCompareWidget::saveRight;
    for (const ButtonSpec& spec : specs) {
        auto* button = new QPushButton(spec.text, this);
        // Keeps Enter from pressing the button when the view sits inside a dialog.
        button->setAutoDefault(false);
        button->setDefault(false);
        if (!spec.tip.isEmpty())
            button->setToolTip(spec.tip);
        const auto action = spec.action;
        // m_compare is read at the time of the click, not captured, because the page is replaced
        // whenever another file is shown.
        connect(button, &QPushButton::clicked, this, [this, action, save] {
            if (!m_compare)
                return;
            // The folder has to be there before the save runs, since the file's whole directory
            // may be gone.
            if (action == save)
                restoreWorkingCopyFolder();
            (m_compare->*action)();
        });
        header->addWidget(button);
        m_buttons << button;
    }
    header->addSpacing(8);
    m_infoLabel = new QLabel(this);
    m_infoLabel->setStyleSheet(QStringLiteral("padding: 2px 4px; color: %1;")
                                   .arg(isDarkTheme() ? mutedTextColor().name() : QStringLiteral("#666666")));
    // The width hint is ignored, so a long path in the label cannot force the window wider.
    m_infoLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_infoLabel->setMinimumWidth(0);
    header->addWidget(m_infoLabel, 1);
    top->addLayout(header);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    m_fileList = new QListWidget(splitter);
    m_fileList->setMinimumWidth(240);
    m_fileList->setAlternatingRowColors(true);
    m_fileList->setUniformItemSizes(true);
    m_pages = new QStackedWidget(splitter);
    splitter->addWidget(m_fileList);
    splitter->addWidget(m_pages);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({320, 900});
    top->addWidget(splitter, 1);

    m_rawPage = new QWidget(m_pages);
    auto* rawLayout = new QVBoxLayout(m_rawPage);
    rawLayout->setContentsMargins(0, 0, 0, 0);
    m_rawView = new ZoomPlainTextEdit(m_rawPage);
    m_rawView->setReadOnly(true);
    m_rawView->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_rawView->setUndoRedoEnabled(false);
    new DiffHighlighter(m_rawView->document());
    rawLayout->addWidget(m_rawView);
    m_pages->addWidget(m_rawPage);

    m_comparePage = new QWidget(m_pages);
    m_compareLayout = new QVBoxLayout(m_comparePage);
    m_compareLayout->setContentsMargins(0, 0, 0, 0);
    m_compareLayout->setSpacing(2);
    m_pages->addWidget(m_comparePage);

    auto* previous = new QShortcut(QKeySequence(QStringLiteral("Ctrl+P")), this);
    // The shortcut works while the focus is in this view or its children, so several open views do
    // not compete for the same keys. It goes through click(), which does nothing on a disabled
    // button.
    previous->setContext(Qt::WidgetWithChildrenShortcut);
    connect(previous, &QShortcut::activated, m_buttons.at(0), &QPushButton::click);
    auto* next = new QShortcut(QKeySequence(QStringLiteral("Ctrl+N")), this);
    next->setContext(Qt::WidgetWithChildrenShortcut);
    connect(next, &QShortcut::activated, m_buttons.at(1), &QPushButton::click);

    connect(m_fileList, &QListWidget::currentRowChanged, this, &DiffViewWidget::showFile);
    updateButtons();
}

void DiffViewWidget::populateFileList()
{
    {
        // Clearing the list may change the current row; the block keeps that from reaching
        // showFile. It ends with this scope because the selection of row 0 below relies on the
        // signal.
        const QSignalBlocker quiet(m_fileList);
        m_fileList->clear();
    }
    m_rawView->clear();
    if (!m_parseError.isEmpty()) {
        m_headerLabel->setText(tr("无法解析补丁：%1").arg(m_parseError));
        m_rawView->setPlainText(m_parseError);
        m_pages->setCurrentWidget(m_rawPage);
        return;
    }
    // Items are added in the order of m_files, and showFile uses the row directly as an index into
    // it; sorting the list would break that link.
    for (const DiffViewFile& file : qAsConst(m_files)) {
        auto* item = new QListWidgetItem(QStringLiteral("[%1]  %2    +%3  -%4")
                                             .arg(file.status)
                                             .arg(file.displayPath)
                                             .arg(file.addedCount)
                                             .arg(file.removedCount));
        item->setToolTip(file.displayPath);
        m_fileList->addItem(item);
    }
    m_headerLabel->setText(
        tr("补丁文件：%1    共 %2 个文件").arg(QFileInfo(m_patchPath).fileName()).arg(m_files.size()));
    if (!m_files.isEmpty())
        m_fileList->setCurrentRow(0);
}

void DiffViewWidget::showFile(int row)
{
    if (row < 0 || row >= m_files.size())
        return;
    // m_currentFile still names the file on display here, so a refused prompt can put the
    // selection back to it.
    if (m_compare && row != m_currentFile && (m_compare->isLeftModified() || m_compare->isRightModified())
        && !m_compare->promptSaveChanges(this)) {
        // With signals on, this would call showFile for the file already shown; that skips the
        // prompt, rebuilds the page and loses the unsaved edits.
        const QSignalBlocker quiet(m_fileList);
        m_fileList->setCurrentRow(m_currentFile);
        return;
    }
    const DiffViewFile& file = m_files.at(row);
    m_headerLabel->setText(tr("%1    [%2]    新增 %3 行，删除 %4 行")
                               .arg(file.displayPath)
                               .arg(file.status)
                               .arg(file.addedCount)
                               .arg(file.removedCount));
    // The page goes before m_currentFile changes, because restoreWorkingCopyFolder takes the page
    // and the index as describing the same file.
    removeCompare();
    m_currentFile = row;
    QString notice;
    if (tryShowSideBySide(file, &notice))
        return;
    showRaw(file, notice);
}

void DiffViewWidget::showRaw(const DiffViewFile& file, const QString& notice)
{
    setInfo(notice.isEmpty() ? tr("已显示统一 diff 文本") : notice);
    const QString text = file.lines.join(QLatin1Char('\n'));
    m_rawView->setPlainText(text.isEmpty() ? tr("（此文件没有可显示的文本差异，可能是二进制文件或仅属性/模式变化）")
                                           : text);
    m_rawView->moveCursor(QTextCursor::Start);
    m_pages->setCurrentWidget(m_rawPage);
}

// All checks that can fail come before the page is created, so a false result leaves no half-built
// page. When the notice is still empty, showRaw puts in its standard text.
bool DiffViewWidget::tryShowSideBySide(const DiffViewFile& file, QString* notice)
{
    const QString shown = tr("，已显示统一 diff 文本");
    const QVector<DiffViewHunk> hunks = parseHunks(file.lines);
    // A binary file or a mere mode change has no hunks to rebuild from.
    if (hunks.isEmpty())
        return false;
    const WorkingCopyTarget where = locateWorkingCopy(file, m_workingCopyDir);
    switch (where.state) {
    case WorkingCopyTarget::State::Found:
        break;
    case WorkingCopyTarget::State::NoTarget:
        return false;
    case WorkingCopyTarget::State::NoFolder:
        *notice = tr("缺少 /patchpath，无法定位工作副本文件，已显示统一 diff 文本");
        return false;
    case WorkingCopyTarget::State::FolderMissing:
        *notice = tr("无法打开工作副本文件：%1").arg(where.path) + shown;
        return false;
    case WorkingCopyTarget::State::Outside:
        *notice = tr("路径指向工作副本文件夹之外：%1").arg(where.target) + shown;
        return false;
    }

    PatchedLines history;
    QString summary;
    if (file.newPath == devNull) {
        // The old version is all there is in the patch.
        for (const DiffViewHunk& hunk : hunks) {
            for (const DiffViewLine& line : hunk.lines) {
                if (line.kind == QLatin1Char(' ') || line.kind == QLatin1Char('-')) {
                    history.lines << line.text;
                    // Each old-side line overwrites the flag, so the last one decides: "-a" and
                    // "-b" with a marker after "-b" give two lines without a final line end.
                    history.finalNewline = !line.noNewline;
                }
            }
        }
        summary = tr("%1（文件已删除，可采用历史版本并保存来恢复）").arg(file.displayPath);
    } else if (file.oldPath == devNull) {
        // A new file has no earlier version, so history stays without lines and the left side is
        // empty.
        summary = tr("%1（新增文件）").arg(file.displayPath);
    } else {
        const WorkingCopyRead read = readWorkingCopyLines(where.path);
        if (read.state == WorkingCopyRead::State::Unreadable) {
            *notice = tr("无法打开工作副本文件：%1").arg(where.path) + shown;
            return false;
        }
        if (read.state == WorkingCopyRead::State::TooLarge) {
            *notice = tr("文件超过 256 MiB，无法并列比较") + shown;
            return false;
        }
        if (read.state == WorkingCopyRead::State::Binary) {
            *notice = tr("文件是二进制，无法并列比较") + shown;
            return false;
        }
        switch (chooseHistoryDirection(read.lines.lines, hunks)) {
        case HistoryChoice::NoLines:
            return false;
        case HistoryChoice::Mismatch:
            *notice = tr("工作副本与补丁的两侧都不能逐行对上，无法重建历史版本") + shown;
            return false;
        case HistoryChoice::Forward:
            history = applyHunks(read.lines, hunks, HunkDirection::Forward);
            break;
        case HistoryChoice::Reverse:
            history = applyHunks(read.lines, hunks, HunkDirection::Reverse);
            break;
        }
        summary = tr("%1    历史版本 %2 行 ↔ 工作副本 %3 行")
                      .arg(file.displayPath)
                      .arg(history.lines.size())
                      .arg(read.lines.lines.size());
    }

    // The row becomes part of the path, so files with the same name from different folders do not
    // overwrite each other.
    const QString historyPath = writeHistoryFile(m_historyDir ? m_historyDir->path() : QString(), history,
                                                 m_fileList->currentRow(), where.target);
    if (historyPath.isEmpty()) {
        *notice = tr("无法写入历史版本文件") + shown;
        return false;
    }

    removeCompare();
    // The left side is the temporary file and the right side the real working-copy path, so saving
    // the right side writes to the user's file.
    m_compare = new TextCompareWidget(historyPath, where.path, m_comparePage, int(TextCompareMode::Text));
    m_compare->setPathBarVisible(false);
    m_compare->setLineAlignment(true);
    m_compare->setMiniMapVisible(false);
    m_compare->disableSyntaxHighlight();
    m_compareLayout->addWidget(m_compare, 1);
    setInfo(summary);
    m_pages->setCurrentWidget(m_comparePage);
    updateButtons();
    return true;
}

// Needs a page in m_compare, which the button handler checks first. It acts just on files the
// patch deletes; for others the folder is left alone.
void DiffViewWidget::restoreWorkingCopyFolder()
{
    // Deleting a folder's last file removes the folder; saving the restored file brings it back.
    // The path was checked to stay inside the working copy.
    if (m_currentFile < 0 || m_currentFile >= m_files.size() || m_files.at(m_currentFile).newPath != devNull)
        return;
    const QFileInfo file(m_compare->rightPath());
    if (!file.exists())
        QDir().mkpath(file.absolutePath());
}

void DiffViewWidget::setInfo(const QString& text)
{
    // The label gives up width first; the whole text stays in its tooltip.
    m_infoLabel->setText(text);
    m_infoLabel->setToolTip(text);
}

// Does nothing without a page, so it can be called twice in a row. The page is detached at once
// but deleted from the event loop, so any of its code still running can return first; m_compare is
// cleared right away so that nothing uses it meanwhile.
void DiffViewWidget::removeCompare()
{
    if (!m_compare)
        return;
    TextCompareWidget* page = m_compare;
    m_compareLayout->removeWidget(page);
    page->hide();
    page->setParent(nullptr);
    page->deleteLater();
    m_compare = nullptr;
    updateButtons();
}

void DiffViewWidget::updateButtons()
{
    for (QPushButton* button : qAsConst(m_buttons))
        button->setEnabled(m_compare != nullptr);
}

// Edits on the left count too, although that side is a temporary file.
bool DiffViewWidget::hasUnsavedChanges() const
{
    return m_compare && (m_compare->isLeftModified() || m_compare->isRightModified());
}

void DiffViewWidget::nextDiff()
{
    if (m_compare)
        m_compare->nextDiff();
}

void DiffViewWidget::prevDiff()
{
    if (m_compare)
        m_compare->prevDiff();
}

// True means the caller may go on, which also holds when no page is open; on false showFile stays
// with the current file.
bool DiffViewWidget::promptSaveChanges(QWidget* parent)
{
    return m_compare ? m_compare->promptSaveChanges(parent) : true;
}

} // namespace vexalo
