/*
 * Builds the merge tab, merges the three inputs once during construction and lets the user
 * resolve, edit and save the result. start() fills the editors and turns the conflicts into
 * blocks; navigation and side-taking work on these blocks in the result document, then refresh
 * highlights and status. m_updating brackets the tab's own edits, so that onResultChanged ignores
 * them. Highlights cover the lines in view and are rebuilt after commands, when a view moves and,
 * while the user types, from a timer. Saving uses the format start() recorded from mine.
 */
#include "ui/merge/mergewidget.h"

#include "core/diff/threewaymerge.h"
#include "ui/common/documenttext.h"
#include "ui/common/prompts.h"
#include "ui/merge/editorviewwatcher.h"
#include "ui/merge/mergehighlights.h"
#include "ui/merge/mergenavigation.h"
#include "ui/merge/mergeoutput.h"
#include "ui/merge/mergesource.h"
#include "ui/merge/mergestatus.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace vexalo {
namespace {

constexpr int highlightDelayMs = 50;

QFont editorFont()
{
    QFont font(QStringLiteral("Consolas"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(14);
    return font;
}

QPlainTextEdit* newEditor(QWidget* parent, bool readOnly, const QString& objectName)
{
    auto* editor = new QPlainTextEdit(parent);
    editor->setObjectName(objectName);
    editor->setReadOnly(readOnly);
    editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The read-only sides are filled once by the program, so an undo history would only cost
    // memory.
    if (readOnly)
        editor->setUndoRedoEnabled(false);
    editor->setFont(editorFont());
    // The look's style sheet gives plain-text editors a size of its own; these keep theirs.
    editor->setStyleSheet(QStringLiteral("font-size: 14px;"));
    editor->document()->setDefaultFont(editorFont());
    return editor;
}

QWidget* newPane(QWidget* parent, QLabel* title, QPlainTextEdit* editor)
{
    auto* pane = new QWidget(parent);
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    title->setStyleSheet(QStringLiteral("padding: 2px 4px; font-weight: bold;"));
    layout->addWidget(title);
    layout->addWidget(editor);
    return pane;
}

QPushButton* newButton(QWidget* parent, const QString& text, const QString& toolTip = QString())
{
    auto* button = new QPushButton(text, parent);
    // Inside a dialog, Qt would otherwise let Enter press one of these buttons.
    button->setAutoDefault(false);
    button->setDefault(false);
    if (!toolTip.isEmpty())
        button->setToolTip(toolTip);
    return button;
}

// Each selection's cursor sits at the start of its line and selects nothing; FullWidthSelection is
// what makes Qt paint the whole line, including the part right of the text.
QList<QTextEdit::ExtraSelection> selectionsFor(QTextDocument* document, const QVector<LineHighlight>& highlights)
{
    QList<QTextEdit::ExtraSelection> selections;
    selections.reserve(highlights.size());
    for (const LineHighlight& h : highlights) {
        QTextEdit::ExtraSelection selection;
        selection.cursor = QTextCursor(document->findBlockByNumber(h.line));
        selection.format.setBackground(h.colour);
        selection.format.setProperty(QTextFormat::FullWidthSelection, true);
        selections.append(selection);
    }
    return selections;
}

// Takes its argument by value and sorts that copy, so the caller has to assign the result back, as
// start() does.
QVector<LineRange> sortedRanges(QVector<LineRange> ranges)
{
    std::sort(ranges.begin(), ranges.end(), [](const LineRange& a, const LineRange& b) { return a.start < b.start; });
    return ranges;
}

} // namespace

MergeWidget::MergeWidget(const QString& basePath, const QString& minePath, const QString& theirsPath,
                         const QString& outputPath, QWidget* parent)
    : QWidget(parent), m_basePath(basePath), m_minePath(minePath), m_theirsPath(theirsPath), m_outputPath(outputPath)
{
    // Has to come first: start() writes into the labels and editors and uses the view watchers
    // created here.
    buildLayout();
    start();
}

void MergeWidget::buildLayout()
{
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(4, 4, 4, 4);
    top->setSpacing(3);
    m_outerSplitter = new QSplitter(Qt::Vertical, this);
    m_outerSplitter->setObjectName(QStringLiteral("MergeOuterSplitter"));
    top->addWidget(m_outerSplitter, 1);

    m_paneSplitter = new QSplitter(Qt::Horizontal, m_outerSplitter);
    m_paneSplitter->setObjectName(QStringLiteral("MergePaneSplitter"));
    m_mineLabel = new QLabel(tr("我的 (mine)"), m_paneSplitter);
    m_mineLabel->setObjectName(QStringLiteral("MergeMineTitle"));
    m_theirsLabel = new QLabel(tr("对方 (theirs)"), m_paneSplitter);
    m_theirsLabel->setObjectName(QStringLiteral("MergeTheirsTitle"));
    m_mineEdit = newEditor(m_paneSplitter, true, QStringLiteral("MergeMineEdit"));
    m_theirsEdit = newEditor(m_paneSplitter, true, QStringLiteral("MergeTheirsEdit"));
    // The labels and editors start out as children of the splitter; newPane's layout moves them
    // into a pane, so that the splitter ends with two panes, mine at index 0 and theirs at 1. The
    // stretch factors below rely on these indexes.
    m_paneSplitter->addWidget(newPane(m_paneSplitter, m_mineLabel, m_mineEdit));
    m_paneSplitter->addWidget(newPane(m_paneSplitter, m_theirsLabel, m_theirsEdit));
    m_paneSplitter->setStretchFactor(0, 1);
    m_paneSplitter->setStretchFactor(1, 1);
    m_paneSplitter->setSizes({600, 600});

    auto* resultArea = new QWidget(m_outerSplitter);
    auto* resultLayout = new QVBoxLayout(resultArea);
    resultLayout->setContentsMargins(0, 0, 0, 0);
    resultLayout->setSpacing(2);
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    QPushButton* prev = newButton(resultArea, tr("上一处冲突"), tr("上一处冲突 (Ctrl+P)"));
    QPushButton* next = newButton(resultArea, tr("下一处冲突"), tr("下一处冲突 (Ctrl+N)"));
    QPushButton* mine = newButton(resultArea, tr("采用我的"));
    QPushButton* theirs = newButton(resultArea, tr("采用对方的"));
    QPushButton* allMine = newButton(resultArea, tr("全部采用我的"));
    QPushButton* allTheirs = newButton(resultArea, tr("全部采用对方的"));
    QPushButton* save = newButton(resultArea, tr("保存"));
    m_statusLabel = new QLabel(tr("准备中…"), resultArea);
    m_statusLabel->setObjectName(QStringLiteral("MergeStatus"));
    // A long status (errors, a path) is cut off at the edge rather than widening the tab.
    m_statusLabel->setMinimumWidth(1);
    row->addWidget(prev);
    row->addWidget(next);
    row->addSpacing(8);
    row->addWidget(mine);
    row->addWidget(theirs);
    row->addSpacing(8);
    row->addWidget(allMine);
    row->addWidget(allTheirs);
    row->addSpacing(8);
    row->addWidget(save);
    row->addStretch();
    row->addWidget(m_statusLabel);
    resultLayout->addLayout(row);
    m_resultEdit = newEditor(resultArea, false, QStringLiteral("MergeResultEdit"));
    resultLayout->addWidget(m_resultEdit, 1);

    m_outerSplitter->addWidget(m_paneSplitter);
    m_outerSplitter->addWidget(resultArea);
    m_outerSplitter->setStretchFactor(0, 3);
    m_outerSplitter->setStretchFactor(1, 2);
    // 420 to 280 is the same 3 to 2 ratio as the stretch factors, so the first split and later
    // resizing agree.
    m_outerSplitter->setSizes({420, 280});

    connect(prev, &QPushButton::clicked, this, &MergeWidget::goPrevConflict);
    connect(next, &QPushButton::clicked, this, &MergeWidget::goNextConflict);
    connect(mine, &QPushButton::clicked, this, &MergeWidget::applyMine);
    connect(theirs, &QPushButton::clicked, this, &MergeWidget::applyTheirs);
    connect(allMine, &QPushButton::clicked, this, &MergeWidget::applyAllMine);
    connect(allTheirs, &QPushButton::clicked, this, &MergeWidget::applyAllTheirs);
    connect(save, &QPushButton::clicked, this, [this] { saveResult(); });

    auto* prevShortcut = new QShortcut(QKeySequence(QStringLiteral("Ctrl+P")), this);
    // Active only while the focus is in this widget or one of its children, so several open merge
    // tabs do not compete for the same keys.
    prevShortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(prevShortcut, &QShortcut::activated, this, &MergeWidget::goPrevConflict);
    auto* nextShortcut = new QShortcut(QKeySequence(QStringLiteral("Ctrl+N")), this);
    nextShortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(nextShortcut, &QShortcut::activated, this, &MergeWidget::goNextConflict);

    connect(m_resultEdit, &QPlainTextEdit::textChanged, this, &MergeWidget::onResultChanged);

    // Each editor holds the highlights of the lines in view only: rebuilt when the view moves.
    m_mineView = new EditorViewWatcher(m_mineEdit);
    m_theirsView = new EditorViewWatcher(m_theirsEdit);
    m_resultView = new EditorViewWatcher(m_resultEdit);
    // The lambdas read m_result when they are called, so they pick up the ranges start() fills in
    // later; until then the ranges are empty.
    connect(m_mineView, &EditorViewWatcher::viewChanged, this, [this] {
        refreshSideHighlights(m_mineEdit, m_mineView, m_result.leftChanges, m_result.leftConflicts);
    });
    connect(m_theirsView, &EditorViewWatcher::viewChanged, this, [this] {
        refreshSideHighlights(m_theirsEdit, m_theirsView, m_result.rightChanges, m_result.rightConflicts);
    });
    connect(m_resultView, &EditorViewWatcher::viewChanged, this, &MergeWidget::refreshResultHighlights);
    m_highlightTimer = new QTimer(this);
    m_highlightTimer->setObjectName(QStringLiteral("MergeHighlightTimer"));
    // onResultChanged starts the timer only when it is idle, so further keystrokes do not push the
    // rebuild back: edits at 0, 20 and 40 ms share one rebuild at about 50 ms.
    m_highlightTimer->setSingleShot(true);
    m_highlightTimer->setInterval(highlightDelayMs);
    connect(m_highlightTimer, &QTimer::timeout, this, &MergeWidget::refreshResultHighlights);
}

// Runs once, from the constructor. It works in a fixed order: load all inputs, fill the editors
// and merge, sort the ranges, record mine's format, build the conflict blocks, then decide whether
// the result already counts as unsaved.
void MergeWidget::start()
{
    const MergeSource base = loadMergeSource(m_basePath);
    const MergeSource mine = loadMergeSource(m_minePath);
    const MergeSource theirs = loadMergeSource(m_theirsPath);
    QStringList errors;
    // All three inputs are tried before giving up, so the status line names each one that could
    // not be read.
    for (const MergeSource* source : {&base, &mine, &theirs}) {
        if (!source->errorText.isEmpty())
            errors << source->errorText;
    }
    // m_loaded stays false on this path, which makes saveResult() refuse, and with no conflict
    // blocks the navigation and side-taking commands do nothing to the text.
    if (!errors.isEmpty()) {
        m_loadErrors = errors.join(QStringLiteral("；"));
        m_statusLabel->setText(m_loadErrors);
        m_resultEdit->setReadOnly(true);
        return;
    }
    m_loaded = true;
    m_baseLines = base.lines;
    m_mineLines = mine.lines;
    m_theirsLines = theirs.lines;
    m_mineLabel->setText(tr("我的 (mine)：%1").arg(QFileInfo(m_minePath).fileName()));
    m_theirsLabel->setText(tr("对方 (theirs)：%1").arg(QFileInfo(m_theirsPath).fileName()));

    // Filling the result editor fires textChanged; without the flag, the fresh merge would be
    // reported as a user's edit.
    m_updating = true;
    m_mineEdit->setPlainText(m_mineLines.join(QLatin1Char('\n')));
    m_theirsEdit->setPlainText(m_theirsLines.join(QLatin1Char('\n')));
    threeWayMerge(m_baseLines, m_mineLines, m_theirsLines, &m_result);
    m_resultEdit->setPlainText(m_result.mergedLines.join(QLatin1Char('\n')));
    m_updating = false;
    // The highlight windows look the ranges up by binary search.
    m_result.leftChanges = sortedRanges(m_result.leftChanges);
    m_result.rightChanges = sortedRanges(m_result.rightChanges);
    m_result.leftConflicts = sortedRanges(m_result.leftConflicts);
    m_result.rightConflicts = sortedRanges(m_result.rightConflicts);

    m_outputCodecName = mine.codecName;
    m_outputBom = mine.bom;
    m_outputCrlf = mine.hadCrlf;
    m_outputFinalNewline = !m_mineLines.join(QLatin1Char('\n')).isEmpty();
    m_outputLossyByte = mine.lossyByte;

    // The blocks refer to positions in the result document, so they are built only after its text
    // is in place. Replacing the whole text later would leave them pointing at the wrong places.
    m_conflictBlocks = buildConflictBlocks(m_resultEdit->document(), m_result.conflicts);
    // From here on, m_currentConflict is -1 exactly when there are no blocks; the commands check
    // for an empty list before using it as an index.
    m_currentConflict = m_conflictBlocks.isEmpty() ? -1 : 0;
    m_unresolved = m_conflictBlocks.size();
    refreshHighlights();
    m_modified = false;

    // A given output file that cannot be read, or whose lines differ from the merge, makes the
    // result count as unsaved before any edit, so closing the tab asks. Only decoded lines are
    // compared; a difference in line ends or encoding alone does not count. No signal is sent,
    // since no receiver can be connected while the constructor runs.
    if (!m_outputPath.isEmpty()) {
        const MergeSource output = loadMergeSource(m_outputPath);
        if (!output.readOk || output.lines != m_result.mergedLines)
            m_modified = true;
    }
    updateStatus();
    if (!m_conflictBlocks.isEmpty())
        goToConflict(0);
}

bool MergeWidget::promptSaveChanges(QWidget* parent)
{
    if (!m_modified)
        return true;
    MessagePrompt prompt;
    prompt.icon = PromptIcon::Warning;
    prompt.title = tr("合并结果未保存");
    prompt.text = tr("合并结果尚未保存，是否保存？");
    prompt.buttons = {{tr("保存"), PromptButtonRole::Accept},
                      {tr("不保存"), PromptButtonRole::Destructive},
                      {tr("取消"), PromptButtonRole::Reject}};
    prompt.defaultButton = 0;
    prompt.escapeButton = 2;
    // The answer is the index of the button: 2 (also Escape) refuses the close, 1 lets it go on
    // without writing, and 0 falls through to saveResult(), whose failure or cancellation refuses
    // the close too. Choosing 1 leaves m_modified set, so another call asks again.
    const int answer = Prompts::current().message(parent ? parent : this, prompt);
    if (answer == 2)
        return false;
    if (answer == 1)
        return true;
    return saveResult();
}

// Returns true only once the file is written. Each declined question, cancelled dialog or error
// returns false and leaves m_modified as it was, so the result still counts as unsaved.
bool MergeWidget::saveResult()
{
    const QString title = tr("保存合并结果");
    if (!m_loaded) {
        // Nothing was merged: writing the empty result would only destroy the output file.
        Prompts::warning(this, title, m_loadErrors);
        return false;
    }
    if (m_unresolved > 0
        && !Prompts::question(this, title, tr("仍有 %1 处冲突没有选择采用哪一侧，仍要保存吗？").arg(m_unresolved), false))
        return false;
    // The chosen path goes into m_outputPath only after a successful write, so a failed first save
    // asks for a path again.
    QString path = m_outputPath;
    if (path.isEmpty()) {
        path = Prompts::current().saveFileName(this, title, m_minePath, tr("所有文件 (*.*)"));
        if (path.isEmpty())
            return false;
    }
    // The stored offset is 0-based and shown from 1: offset 0 reads as byte 1. Cancel is both the
    // default and the Escape button, so saving takes a deliberate choice.
    if (m_outputLossyByte >= 0) {
        MessagePrompt prompt;
        prompt.icon = PromptIcon::Warning;
        prompt.title = title;
        prompt.text = tr("“我的”文件按 %1 读取时未能原样还原（自第 %2 个字节起），按这种编码保存的结果会与原来的字节不同。仍要保存吗？")
                          .arg(m_outputCodecName)
                          .arg(m_outputLossyByte + 1);
        prompt.buttons = {{tr("保存"), PromptButtonRole::Accept}, {tr("取消"), PromptButtonRole::Reject}};
        prompt.defaultButton = 1;
        prompt.escapeButton = 1;
        if (Prompts::current().message(this, prompt) != 0)
            return false;
    }
    // The final LF is added while the text still has plain LF line ends; writeMergeResult converts
    // all of them together, so the added one also becomes CR LF when m_outputCrlf is set.
    const QString text = mergeOutputText(documentText(m_resultEdit->document()), m_outputFinalNewline);
    QString error;
    if (!writeMergeResult(path, text, m_outputCodecName, m_outputBom, m_outputCrlf, &error)) {
        Prompts::warning(this, title, error);
        return false;
    }
    m_outputPath = path;
    m_outputLossyByte = -1;  // asked once; the user has accepted what this encoding writes
    m_modified = false;
    updateStatus();
    // Replaces the text updateStatus() has just set; the path stays visible until the next status
    // update brings the counts back.
    m_statusLabel->setText(tr("已保存：%1").arg(path));
    emit modificationChanged(false);
    return true;
}

void MergeWidget::applyMine()
{
    if (m_conflictBlocks.isEmpty()) {
        m_statusLabel->setText(tr("当前没有可处理的冲突"));
        return;
    }
    // A non-empty block list means m_currentConflict is a valid index, because start() and each
    // later change keep it between 0 and size - 1.
    applyConflict(m_currentConflict, true);
}

void MergeWidget::applyTheirs()
{
    if (m_conflictBlocks.isEmpty()) {
        m_statusLabel->setText(tr("当前没有可处理的冲突"));
        return;
    }
    applyConflict(m_currentConflict, false);
}

void MergeWidget::applyAllMine()
{
    applyAll(true);
}

void MergeWidget::applyAllTheirs()
{
    applyAll(false);
}

void MergeWidget::goPrevConflict()
{
    if (!m_conflictBlocks.isEmpty())
        goToConflict(previousConflictIndex(m_currentConflict, m_conflictBlocks.size()));
}

void MergeWidget::goNextConflict()
{
    if (!m_conflictBlocks.isEmpty())
        goToConflict(nextConflictIndex(m_currentConflict, m_conflictBlocks.size()));
}

// Handles changes to the result that the tab did not make itself. Typing inside a conflict does
// not count as taking a side, so m_unresolved stays as it is. The signal goes out for each change,
// not just the first, so receivers must cope with repeated true values.
void MergeWidget::onResultChanged()
{
    if (m_updating)
        return;
    m_modified = true;
    // The cursors of the shown highlights follow the edit; their lines are rebuilt a little later,
    // once for a burst of keystrokes.
    if (!m_highlightTimer->isActive())
        m_highlightTimer->start();
    updateStatus();
    emit modificationChanged(true);
}

// Needs at least one block: with none, std::clamp would get an upper bound of -1 below its lower
// bound 0, which is undefined. With three blocks, index 5 becomes 2.
void MergeWidget::goToConflict(int index)
{
    index = std::clamp(index, 0, int(m_conflictBlocks.size()) - 1);
    m_currentConflict = index;
    const MergeConflictBlock& block = m_conflictBlocks[index];
    centreCursorAt(m_resultEdit, block.start.position());
    // A negative start line is raised to the first line. A line past the end gives an invalid
    // block, and that side then keeps its cursor and scroll position.
    for (const auto& [editor, line] : {std::make_pair(m_mineEdit, block.mineStartLine),
                                       std::make_pair(m_theirsEdit, block.theirsStartLine)}) {
        const QTextBlock target = editor->document()->findBlockByNumber(std::max(line, 0));
        if (target.isValid())
            centreCursorAt(editor, target.position());
    }
    // The result's highlights depend on which conflict is current, so they are rebuilt even when
    // the view did not scroll.
    refreshHighlights();
    updateStatus();
}

// index must be valid; it is not clamped here as it is in goToConflict().
void MergeWidget::applyConflict(int index, bool mine)
{
    m_updating = true;
    // Read before the call, which gets the blocks by pointer and can change them. Switching an
    // already resolved block from mine to theirs must not lower the count again: with 3 open, the
    // first choice gives 2 and the switch leaves 2.
    const bool wasResolved = m_conflictBlocks[index].resolved;
    const int s = takeConflictSide(m_resultEdit->document(), &m_conflictBlocks, index, mine);
    m_updating = false;
    if (!wasResolved)
        --m_unresolved;
    m_currentConflict = index;
    centreCursorAt(m_resultEdit, s);
    markModified();
}

void MergeWidget::applyAll(bool mine)
{
    if (m_conflictBlocks.isEmpty()) {
        m_statusLabel->setText(tr("当前没有可处理的冲突"));
        return;
    }
    // One edit for all blocks, so the document is laid out and the editors repainted once; the
    // end state and the signals are those of taking the side block by block.
    m_updating = true;
    // This cursor makes no edit itself. Edit blocks nest per document, so everything
    // takeConflictSide changes before endEditBlock() belongs to one edit.
    QTextCursor edit(m_resultEdit->document());
    edit.beginEditBlock();
    int s = 0;
    for (int i = 0; i < m_conflictBlocks.size(); ++i) {
        // Counts only blocks still open, so blocks resolved one by one earlier are not subtracted
        // twice.
        if (!m_conflictBlocks[i].resolved)
            --m_unresolved;
        s = takeConflictSide(m_resultEdit->document(), &m_conflictBlocks, i, mine);
        // Set before the signal, so that a receiver calling isModified() gets true.
        m_modified = true;
        emit modificationChanged(true);
    }
    // Qt holds back the document's change notification until the outermost edit block ends, so
    // textChanged arrives during this call. m_updating may be cleared only afterwards, or
    // onResultChanged would treat the batch as typing.
    edit.endEditBlock();
    m_updating = false;
    // The last block becomes the current one, matching s, which holds the position returned for
    // that block. The list is not empty here, so the index is at least 0.
    m_currentConflict = m_conflictBlocks.size() - 1;
    centreCursorAt(m_resultEdit, s);
    m_modified = true;
    refreshHighlights();
    updateStatus();
}

// The flag is set first because updateStatus() shows it as a mark and receivers of the signal may
// query it.
void MergeWidget::markModified()
{
    m_modified = true;
    refreshHighlights();
    updateStatus();
    emit modificationChanged(true);
}

void MergeWidget::refreshHighlights()
{
    refreshSideHighlights(m_mineEdit, m_mineView, m_result.leftChanges, m_result.leftConflicts);
    refreshSideHighlights(m_theirsEdit, m_theirsView, m_result.rightChanges, m_result.rightConflicts);
    refreshResultHighlights();
}

// Shared by mine and theirs, which differ only in editor, watcher and ranges. setExtraSelections
// replaces the previous set, so highlights of lines that have left the view are dropped. The
// ranges must be sorted by start.
void MergeWidget::refreshSideHighlights(QPlainTextEdit* editor, const EditorViewWatcher* watcher,
                                        const QVector<LineRange>& changes, const QVector<LineRange>& conflicts)
{
    const VisibleLines view = watcher->visibleLines();
    editor->setExtraSelections(selectionsFor(
        editor->document(), sideHighlights(changes, conflicts, view.first, view.last, editor->document()->blockCount())));
}

void MergeWidget::refreshResultHighlights()
{
    // This rebuild already does what a pending timeout would do, so the timer is cancelled; the
    // next edit can start it again.
    m_highlightTimer->stop();
    const VisibleLines view = m_resultView->visibleLines();
    m_resultEdit->setExtraSelections(selectionsFor(
        m_resultEdit->document(),
        resultHighlights(m_resultEdit->document(), m_conflictBlocks, m_currentConflict, view.first, view.last)));
}

void MergeWidget::updateStatus()
{
    m_statusLabel->setText(mergeStatusText(m_conflictBlocks.size(), m_unresolved, m_currentConflict, m_modified));
}

// Installs a new cursor, which drops any selection in that editor, then scrolls to bring its line
// to the middle of the view. position must lie within the editor's document.
void MergeWidget::centreCursorAt(QPlainTextEdit* editor, int position)
{
    QTextCursor cursor(editor->document());
    cursor.setPosition(position);
    editor->setTextCursor(cursor);
    editor->centerCursor();
}

} // namespace vexalo
