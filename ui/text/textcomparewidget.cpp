/*
 * Runs a page that compares two texts side by side and lets both be edited, copied across,
 * searched, undone and saved. An edit reaches onLinesEdited() through the side's line mirror,
 * which notes a dirty span and restarts two timers, one ending in runDiff(), the other in a
 * history commit. runDiff() renews m_hunks, the source of gutters, colours, alignment and
 * navigation, so a hunk index holds only until the next run. m_loading mutes edit handling,
 * m_restoring keeps undo from recording itself, and m_syncingScroll breaks the scroll loop. The
 * constructor only builds widgets; loading follows from the event loop.
 */
#include "ui/text/textcomparewidget.h"

#include "core/text/encodingnames.h"
#include "core/text/textcodec.h"
#include "core/text/textsave.h"
#include "platform/phaselog.h"
#include "platform/settingskeys.h"
#include "ui/common/prompts.h"
#include "ui/text/codesyntaxhighlighter.h"
#include "ui/text/diffcoloring.h"
#include "ui/text/diffcontextpanel.h"
#include "ui/text/diffgutter.h"
#include "ui/text/difflineedit.h"
#include "ui/text/alignmentplanner.h"
#include "ui/text/blockheights.h"
#include "ui/text/diffnavigation.h"
#include "ui/text/findengine.h"
#include "ui/text/lineedits.h"
#include "ui/text/navbarplacement.h"
#include "ui/text/diffminimap.h"
#include "ui/text/documentlines.h"
#include "ui/text/hexsideread.h"
#include "ui/text/structuredcompare.h"
#include "ui/text/filewritability.h"
#include "ui/text/hunkindex.h"
#include "ui/text/syncedplaintextedit.h"
#include "ui/text/textsideread.h"
#include "ui/theme/theme.h"
#include "ui/theme/toolbaricons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTextDocument>
#include <QAbstractTextDocumentLayout>
#include <QTextFrame>
#include <QTextLayout>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QShortcut>
#include <QSplitter>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vexalo {
namespace {

// QSettings can be neither copied nor moved, so returning it by value depends on the guaranteed
// copy elision of C++17. Callers use it as a local or pass the temporary straight to a setting's
// write().
QSettings settings()
{
    return openSettings();
}

// Counts change hunks only, since the list also holds the equal stretches between them: equal,
// change, equal, change has four entries and counts as 2.
int blockCountOf(const QVector<DiffHunk>& hunks)
{
    return int(std::count_if(hunks.cbegin(), hunks.cend(), [](const DiffHunk& h) { return h.isChange; }));
}

// Maps line and column ranges to document positions. A range whose line is not in the document is
// left out, so the result can be shorter than the input.
QList<QTextEdit::ExtraSelection> inlineSelections(QTextDocument* document, const QVector<InlineRange>& ranges)
{
    QList<QTextEdit::ExtraSelection> out;
    out.reserve(ranges.size());
    // Inside an edit block a cursor placed by position does not lay its block out.
    QTextCursor edit(document);
    edit.beginEditBlock();
    for (const InlineRange& r : ranges) {
        const QTextBlock block = document->findBlockByNumber(r.line);
        if (!block.isValid())
            continue;
        QTextEdit::ExtraSelection selection;
        selection.cursor = QTextCursor(block);
        // The first call moves anchor and position together, the second moves the position alone
        // and so spans the range. For a block at position 120 and a range from 3 to 7 the
        // selection runs from 123 to 127.
        selection.cursor.setPosition(block.position() + r.start);
        selection.cursor.setPosition(block.position() + r.end, QTextCursor::KeepAnchor);
        selection.format.setBackground(r.color);
        out << selection;
    }
    edit.endEditBlock();
    return out;
}

} // namespace

// Any mode other than Hex or Document is the editable text comparison. The timers get their
// interval and single-shot flag before setupUI(), because signals connected there can start them,
// and a timer left at its defaults would fire again and again without a pause.
TextCompareWidget::TextCompareWidget(const QString& leftPath, const QString& rightPath, QWidget* parent, int mode)
    : QWidget(parent)
    , m_isHex(mode == int(TextCompareMode::Hex))
    , m_isDocument(mode == int(TextCompareMode::Document))
    , m_leftPath(leftPath)
    , m_rightPath(rightPath)
{
    phaseLog("tc ctor start");
    // Each edit restarts this timer, so a burst of typing costs one diff: edits at 0, 100 and 200
    // ms lead to a single run at 450 ms.
    m_diffTimer.setInterval(250);
    m_diffTimer.setSingleShot(true);
    connect(&m_diffTimer, &QTimer::timeout, this, &TextCompareWidget::onDiffTimeout);
    // Resizes, zooming and wrap changes come in quick succession; they restart this timer, and the
    // panes are aligned once they have been quiet for 40 ms.
    m_alignTimer.setInterval(40);
    m_alignTimer.setSingleShot(true);
    connect(&m_alignTimer, &QTimer::timeout, this, &TextCompareWidget::alignPanes);
    // Longer than the diff delay, and it sets the grain of undo: edits less than half a second
    // apart end up in one history step.
    m_snapshotTimer.setInterval(500);
    m_snapshotTimer.setSingleShot(true);
    connect(&m_snapshotTimer, &QTimer::timeout, this, &TextCompareWidget::commitSnapshot);
    m_wordTimer.setInterval(60);
    m_wordTimer.setSingleShot(true);
    connect(&m_wordTimer, &QTimer::timeout, this, &TextCompareWidget::markWordOccurrences);
    m_navHideTimer.setInterval(2200);
    m_navHideTimer.setSingleShot(true);
    connect(&m_navHideTimer, &QTimer::timeout, this, &TextCompareWidget::onNavHideTimeout);
    setupUI();
    // Has to follow setupUI(), because setWordWrap() works on the panes directly.
    if (m_isHex)
        setWordWrap(false);
    phaseLog("tc setupUI done");
    resetAlignment();
    if (m_contextPanel)
        m_contextPanel->setRulerVisible(settingkeys::textColumnRuler.read(settings()));
    m_leftPathEdit->setText(m_leftPath);
    m_rightPathEdit->setText(m_rightPath);
    // Loading waits until control is back in the event loop, so whoever creates the page can
    // connect its signals and call its setters first. With this object as context the call is
    // dropped if the page is destroyed before then.
    QTimer::singleShot(0, this, &TextCompareWidget::deferredInit);
    phaseLog("tc ctor end (deferred)");
}

// The highlighters are created and deleted by hand, here and in updateSyntaxHighlighters(). This
// body runs before QWidget destroys its children, so the documents the highlighters are attached
// to still exist at this point. A null pointer is fine for delete.
TextCompareWidget::~TextCompareWidget()
{
    delete m_leftHighlighter;
    delete m_rightHighlighter;
}

// Gathers one side's members so that the code for left and right is written once. Path, format,
// flags, base lines and dirty span are pointers into this object, so writing through them changes
// the page itself. Pane, mirror and encoding box are plain copies of the pointers and are of use
// only after setupUI() has set them.
TextCompareWidget::Side TextCompareWidget::side(bool left)
{
    Side s;
    s.isLeft = left;
    s.path = left ? &m_leftPath : &m_rightPath;
    s.pane = left ? m_leftPane : m_rightPane;
    s.lines = left ? m_leftLines : m_rightLines;
    s.encodingBox = left ? m_leftEncodingBox : m_rightEncodingBox;
    s.format = left ? &m_leftFormat : &m_rightFormat;
    s.modified = left ? &m_leftModified : &m_rightModified;
    s.readOnly = left ? &m_leftReadOnly : &m_rightReadOnly;
    s.unreadable = left ? &m_leftUnreadable : &m_rightUnreadable;
    s.baseLines = left ? &m_leftBaseLines : &m_rightBaseLines;
    s.dirty = left ? &m_leftDirty : &m_rightDirty;
    return s;
}

// ---- layout and connections ----

void TextCompareWidget::setupUI()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);

    m_pathBar = new QWidget(this);
    auto* pathLayout = new QHBoxLayout(m_pathBar);
    pathLayout->setContentsMargins(0, 0, 0, 0);
    pathLayout->setSpacing(4);
    m_leftPathEdit = new QLineEdit(m_pathBar);
    m_leftPathEdit->setPlaceholderText(tr("左侧文件路径"));
    m_leftPathEdit->setClearButtonEnabled(true);
    m_leftBrowseButton = new QPushButton(tr("浏览..."), m_pathBar);
    m_leftBrowseButton->setMinimumWidth(76);
    auto* swapButton = new QPushButton(m_pathBar);
    swapButton->setIcon(swapIcon());
    swapButton->setIconSize(QSize(18, 18));
    swapButton->setMinimumWidth(60);
    swapButton->setToolTip(tr("交换左右"));
    m_rightPathEdit = new QLineEdit(m_pathBar);
    m_rightPathEdit->setPlaceholderText(tr("右侧文件路径"));
    m_rightPathEdit->setClearButtonEnabled(true);
    m_rightBrowseButton = new QPushButton(tr("浏览..."), m_pathBar);
    m_rightBrowseButton->setMinimumWidth(76);
    m_applyButton = new QPushButton(tr("重新对比"), m_pathBar);
    m_applyButton->setMinimumWidth(92);
    m_applyButton->setToolTip(tr("按当前路径重新加载并比较"));
    pathLayout->addWidget(m_leftPathEdit, 1);
    pathLayout->addWidget(m_leftBrowseButton);
    pathLayout->addWidget(swapButton);
    pathLayout->addWidget(m_rightPathEdit, 1);
    pathLayout->addWidget(m_rightBrowseButton);
    pathLayout->addWidget(m_applyButton);
    layout->addWidget(m_pathBar);

    m_findBar = new QWidget(this);
    m_findBar->hide();
    auto* findLayout = new QVBoxLayout(m_findBar);
    findLayout->setContentsMargins(6, 4, 6, 4);
    findLayout->setSpacing(4);
    auto* findRow = new QHBoxLayout;
    findRow->setSpacing(4);
    findRow->addWidget(new QLabel(tr("查找:"), m_findBar));
    m_findEdit = new QLineEdit(m_findBar);
    m_findEdit->setPlaceholderText(tr("要查找的内容"));
    m_findEdit->setClearButtonEnabled(true);
    m_findEdit->setAccessibleName(tr("查找内容"));
    findRow->addWidget(m_findEdit, 1);
    m_matchCaseCheck = new QCheckBox(tr("区分大小写"), m_findBar);
    findRow->addWidget(m_matchCaseCheck);
    m_matchCountLabel = new QLabel(m_findBar);
    m_matchCountLabel->setMinimumWidth(96);
    m_matchCountLabel->setAlignment(Qt::AlignCenter);
    findRow->addWidget(m_matchCountLabel);
    auto* prevButton = new QPushButton(tr("▲ 上一个"), m_findBar);
    auto* nextButton = new QPushButton(tr("▼ 下一个"), m_findBar);
    findRow->addWidget(prevButton);
    findRow->addWidget(nextButton);
    m_replaceToggle = new QPushButton(tr("替换"), m_findBar);
    m_replaceToggle->setCheckable(true);
    m_replaceToggle->setToolTip(tr("显示替换选项（Ctrl+H）"));
    findRow->addWidget(m_replaceToggle);
    auto* closeButton = new QPushButton(QStringLiteral("✕"), m_findBar);
    closeButton->setFixedWidth(30);
    // The style's button padding would leave no room for the glyph in 30 px.
    closeButton->setStyleSheet(QStringLiteral("QPushButton { padding: 2px 0px; }"));
    closeButton->setToolTip(tr("关闭 (Esc)"));
    findRow->addWidget(closeButton);
    findLayout->addLayout(findRow);
    m_replaceRow = new QWidget(m_findBar);
    m_replaceRow->hide();
    auto* replaceLayout = new QHBoxLayout(m_replaceRow);
    replaceLayout->setContentsMargins(0, 0, 0, 0);
    replaceLayout->setSpacing(4);
    replaceLayout->addWidget(new QLabel(tr("替换为:"), m_replaceRow));
    m_replaceEdit = new QLineEdit(m_replaceRow);
    m_replaceEdit->setPlaceholderText(tr("替换成的内容"));
    m_replaceEdit->setClearButtonEnabled(true);
    m_replaceEdit->setAccessibleName(tr("替换内容"));
    replaceLayout->addWidget(m_replaceEdit, 1);
    auto* replaceButton = new QPushButton(tr("替换"), m_replaceRow);
    auto* replaceAllButton = new QPushButton(tr("全部替换"), m_replaceRow);
    replaceLayout->addWidget(replaceButton);
    replaceLayout->addWidget(replaceAllButton);
    findLayout->addWidget(m_replaceRow);
    layout->addWidget(m_findBar);

    m_splitter = new QSplitter(Qt::Horizontal, this);
    // The panes have no parent until addWidget() gives them to the splitter, which owns them from
    // then on.
    m_leftPane = new SyncedPlainTextEdit;
    m_rightPane = new SyncedPlainTextEdit;
    m_leftPane->setPlaceholderText(tr("左侧文件"));
    m_rightPane->setPlaceholderText(tr("右侧文件"));
    m_miniMap = new DiffMiniMap(m_leftPane, this);
    m_miniMap->setObjectName(QStringLiteral("DiffMiniMap"));
    m_miniMap->setFixedWidth(44);
    m_leftGutter = new DiffGutter(m_leftPane, m_rightPane, 0);
    m_leftGutter->setObjectName(QStringLiteral("DiffGutterLeft"));
    m_rightGutter = new DiffGutter(m_leftPane, m_rightPane, 1);
    m_rightGutter->setObjectName(QStringLiteral("DiffGutterRight"));
    m_splitter->addWidget(m_miniMap);
    m_splitter->addWidget(m_leftGutter);
    m_splitter->addWidget(m_leftPane);
    m_splitter->addWidget(m_rightGutter);
    m_splitter->addWidget(m_rightPane);
    // The five sizes follow the order of the addWidget() calls: minimap, left gutter, left pane,
    // right gutter, right pane. Only indexes 2 and 4 get a stretch factor below, so extra width
    // goes to the two panes. Adding a widget in between means changing both the sizes and these
    // indexes.
    m_splitter->setSizes({44, 44, 500, 44, 500});
    for (int i = 0; i < 5; ++i)
        m_splitter->setStretchFactor(i, (i == 2 || i == 4) ? 1 : 0);
    layout->addWidget(m_splitter, 1);
    // Each mirror is tied to the document its pane has now. setPlainText() keeps that document
    // object, whereas giving a pane another one with setDocument() would leave the mirror, and
    // with it the diff, on the old text.
    m_leftLines = new DocumentLines(m_leftPane->document(), this);
    m_rightLines = new DocumentLines(m_rightPane->document(), this);

    m_contextPanel = new DiffContextPanel(this);
    layout->addWidget(m_contextPanel);
    QHBoxLayout* header = m_contextPanel->headerLayout();
    const int rulerAt = header->indexOf(m_contextPanel->rulerButton());
    auto* leftEncodingLabel = new QLabel(tr("编码 左:"), m_contextPanel);
    m_leftEncodingBox = new QComboBox(m_contextPanel);
    auto* rightEncodingLabel = new QLabel(tr("右:"), m_contextPanel);
    m_rightEncodingBox = new QComboBox(m_contextPanel);
    QStringList items = encodingChoices();
    // The first entry stands for automatic detection. reloadSideWithEncoding() recognises it by
    // index 0 and not by its text, so it has to stay first and the list must not be empty.
    items[0] = tr("自动");
    for (QComboBox* box : {m_leftEncodingBox, m_rightEncodingBox}) {
        box->addItems(items);
        box->setFixedSize(96, 22);
    }
    m_leftEncodingBox->setToolTip(tr("左侧文件编码；切换后按新编码重新读取"));
    m_rightEncodingBox->setToolTip(tr("右侧文件编码；切换后按新编码重新读取"));
    m_readOnlyLabel = new QLabel(m_contextPanel);
    m_readOnlyLabel->setStyleSheet(QStringLiteral("color:#E65100; font-weight:bold; padding:0 4px;"));
    m_readOnlyLabel->hide();
    // indexOf() gives -1 if the ruler button is not in this layout, and the widgets then go to the
    // end. Otherwise they keep their list order in front of the button: with the button at 3 they
    // take places 3 to 7 and the button moves to 8.
    int at = rulerAt < 0 ? header->count() : rulerAt;
    for (QWidget* w : std::initializer_list<QWidget*>{leftEncodingLabel, m_leftEncodingBox, rightEncodingLabel,
                                                      m_rightEncodingBox, m_readOnlyLabel})
        header->insertWidget(at++, w);

    m_bottomBar = new QWidget(this);
    auto* bottom = new QHBoxLayout(m_bottomBar);
    bottom->setContentsMargins(0, 0, 0, 0);
    m_structuredCheck = new QCheckBox(tr("结构化比较"), m_bottomBar);
    m_structuredCheck->hide();
    m_structuredCheck->setToolTip(tr("按结构比较：键/属性排序、忽略缩进与注释、忽略键顺序。\n开启后显示规范化的只读视图，关闭即恢复原始内容。"));
    m_formatButton = new QToolButton(m_bottomBar);
    m_formatButton->setText(tr("格式化"));
    m_formatButton->hide();
    m_formatButton->setToolTip(tr("把当前内容整理成规范格式（可直接保存）"));
    m_formatButton->setPopupMode(QToolButton::InstantPopup);
    auto* formatMenu = new QMenu(m_formatButton);
    connect(formatMenu->addAction(tr("格式化左侧")), &QAction::triggered, this, [this] { formatStructured(true, false); });
    connect(formatMenu->addAction(tr("格式化右侧")), &QAction::triggered, this, [this] { formatStructured(false, true); });
    connect(formatMenu->addAction(tr("格式化两侧")), &QAction::triggered, this, [this] { formatStructured(true, true); });
    m_formatButton->setMenu(formatMenu);
    connect(m_structuredCheck, &QCheckBox::toggled, this, &TextCompareWidget::setStructuredCompare);
    m_statusLabel = new QLabel(tr("准备就绪 - 可直接编辑任意一侧"), m_bottomBar);
    m_statusLabel->setStyleSheet(QStringLiteral("padding: 2px 4px;"));
    m_officeButton = new QPushButton(tr("Word/WPS 比较"), m_bottomBar);
    m_officeButton->hide();
    m_officeButton->setCursor(Qt::PointingHandCursor);
    m_officeButton->setToolTip(tr("调用 Word 或 WPS 的比较功能打开原文档比较结果"));
    connect(m_officeButton, &QPushButton::clicked, this, &TextCompareWidget::compareInOffice);
    bottom->addWidget(m_structuredCheck);
    bottom->addWidget(m_formatButton);
    bottom->addWidget(m_statusLabel, 1);
    bottom->addWidget(m_officeButton);
    layout->addWidget(m_bottomBar);

    m_fullScreenNav = new QWidget(this);
    m_fullScreenNav->setObjectName(QStringLiteral("FullScreenNav"));
    m_fullScreenNav->setAttribute(Qt::WA_StyledBackground, true);
    m_fullScreenNav->setStyleSheet(
        QStringLiteral("QWidget#FullScreenNav { background: rgba(0, 0, 0, 120); border-radius: 18px; }"));
    auto* navLayout = new QHBoxLayout(m_fullScreenNav);
    navLayout->setContentsMargins(6, 4, 6, 4);
    navLayout->setSpacing(6);
    auto* navPrev = new QPushButton(tr("▲ 上一处"), m_fullScreenNav);
    auto* navNext = new QPushButton(tr("▼ 下一处"), m_fullScreenNav);
    auto* navExit = new QPushButton(tr("退出全屏"), m_fullScreenNav);
    for (QPushButton* b : {navPrev, navNext, navExit}) {
        b->setCursor(Qt::PointingHandCursor);
        // Without focus of their own the buttons leave it in the pane being read, and prevDiff()
        // and nextDiff() start from the cursor of that pane.
        b->setFocusPolicy(Qt::NoFocus);
        b->setStyleSheet(QStringLiteral(
            "QPushButton { background: rgba(255,255,255,28); color: #FFFFFF; border: 1px solid rgba(255,255,255,70); "
            "border-radius: 12px; padding: 3px 14px; }QPushButton:hover { background: rgba(255,255,255,60); }"));
        navLayout->addWidget(b);
    }
    m_fullScreenNav->hide();
    m_navPrevButton = navPrev;
    m_navNextButton = navNext;

    // Connections.
    connect(m_findEdit, &QLineEdit::textChanged, this, &TextCompareWidget::rerunSearch);
    connect(m_matchCaseCheck, &QCheckBox::toggled, this, &TextCompareWidget::rerunSearch);
    connect(m_findEdit, &QLineEdit::returnPressed, this, &TextCompareWidget::findNext);
    connect(nextButton, &QPushButton::clicked, this, &TextCompareWidget::findNext);
    connect(prevButton, &QPushButton::clicked, this, &TextCompareWidget::findPrevious);
    connect(replaceButton, &QPushButton::clicked, this, &TextCompareWidget::replaceCurrent);
    connect(replaceAllButton, &QPushButton::clicked, this, &TextCompareWidget::replaceAll);
    connect(m_replaceToggle, &QPushButton::toggled, m_replaceRow, &QWidget::setVisible);
    connect(closeButton, &QPushButton::clicked, this, &TextCompareWidget::closeFindBar);
    connect(m_applyButton, &QPushButton::clicked, this, &TextCompareWidget::onApplyPaths);
    connect(m_leftPathEdit, &QLineEdit::returnPressed, this, &TextCompareWidget::onApplyPaths);
    connect(m_rightPathEdit, &QLineEdit::returnPressed, this, &TextCompareWidget::onApplyPaths);
    connect(m_leftBrowseButton, &QPushButton::clicked, this, &TextCompareWidget::onBrowseLeftPath);
    connect(m_rightBrowseButton, &QPushButton::clicked, this, &TextCompareWidget::onBrowseRightPath);
    connect(swapButton, &QPushButton::clicked, this, &TextCompareWidget::onSwapPaths);
    connect(m_leftPane->verticalScrollBar(), &QScrollBar::valueChanged, m_miniMap, qOverload<>(&QWidget::update));
    connect(m_leftGutter, &DiffGutter::copyLeftToRight, this, &TextCompareWidget::copyBlockLeftToRight);
    connect(m_rightGutter, &DiffGutter::copyRightToLeft, this, &TextCompareWidget::copyBlockRightToLeft);
    // selectEncodingInBox() changes the box to show what was read. Without the guard that change
    // would count as a choice by the user and read the file again.
    connect(m_leftEncodingBox, &QComboBox::currentTextChanged, this, [this] {
        if (!m_updatingEncodingBox)
            reloadSideWithEncoding(true);
    });
    connect(m_rightEncodingBox, &QComboBox::currentTextChanged, this, [this] {
        if (!m_updatingEncodingBox)
            reloadSideWithEncoding(false);
    });
    connect(m_leftPane, &QTextEdit::textChanged, this, &TextCompareWidget::onLeftTextChanged);
    connect(m_rightPane, &QTextEdit::textChanged, this, &TextCompareWidget::onRightTextChanged);
    // The mirror reports which lines changed, not just that something did. That is what lets
    // runDiff() compare a small range after an edit.
    connect(m_leftLines, &DocumentLines::linesEdited, this,
            [this](int first, int removed, int added) { onLinesEdited(true, first, removed, added); });
    connect(m_rightLines, &DocumentLines::linesEdited, this,
            [this](int first, int removed, int added) { onLinesEdited(false, first, removed, added); });
    for (SyncedPlainTextEdit* pane : {m_leftPane, m_rightPane}) {
        // A new width can wrap lines differently and so change their heights, on which the
        // alignment margins are based.
        connect(pane, &SyncedPlainTextEdit::viewportResized, this, [this] { m_alignTimer.start(); });
        connect(pane, &SyncedPlainTextEdit::undoRequested, this, &TextCompareWidget::undo);
        connect(pane, &SyncedPlainTextEdit::redoRequested, this, &TextCompareWidget::redo);
    }
    connect(m_leftPane->verticalScrollBar(), &QScrollBar::valueChanged, this, &TextCompareWidget::onLeftScroll);
    connect(m_rightPane->verticalScrollBar(), &QScrollBar::valueChanged, this, &TextCompareWidget::onRightScroll);
    connect(m_leftPane, &QTextEdit::cursorPositionChanged, this, [this] { onCursorMoved(true); });
    connect(m_rightPane, &QTextEdit::cursorPositionChanged, this, [this] { onCursorMoved(false); });
    connect(m_leftPane, &QTextEdit::selectionChanged, this, [this] { onSelectionChanged(true); });
    connect(m_rightPane, &QTextEdit::selectionChanged, this, [this] { onSelectionChanged(false); });
    connect(m_contextPanel, &DiffContextPanel::lineEdited, this, &TextCompareWidget::onPanelLineEdited);
    connect(m_contextPanel, &DiffContextPanel::rulerVisibilityChanged, this, &TextCompareWidget::columnRulerChanged);
    // Zooming in one pane sets the same size in the other pane and in the context panel, each pane
    // keeping its own family. The line heights change with it, hence the new alignment.
    connect(m_leftPane, &SyncedPlainTextEdit::fontSizeChanged, this, [this](int px) {
        m_rightPane->setEditorFont(m_rightPane->fontFamily(), px);
        m_contextPanel->setEditorFont(m_leftPane->fontFamily(), px);
        m_alignTimer.start();
    });
    connect(m_rightPane, &SyncedPlainTextEdit::fontSizeChanged, this, [this](int px) {
        m_leftPane->setEditorFont(m_leftPane->fontFamily(), px);
        m_contextPanel->setEditorFont(m_rightPane->fontFamily(), px);
        m_alignTimer.start();
    });
    connect(m_leftPane, &SyncedPlainTextEdit::hoverLineChanged, this, [this](int line) { onHoverLine(true, line); });
    connect(m_rightPane, &SyncedPlainTextEdit::hoverLineChanged, this, [this](int line) { onHoverLine(false, line); });
    connect(navPrev, &QPushButton::clicked, this, &TextCompareWidget::prevDiff);
    connect(navNext, &QPushButton::clicked, this, &TextCompareWidget::nextDiff);
    connect(navExit, &QPushButton::clicked, this, &TextCompareWidget::exitFullScreenRequested);

    auto* save = new QShortcut(QKeySequence::Save, this);
    save->setContext(Qt::WidgetWithChildrenShortcut);
    connect(save, &QShortcut::activated, this, &TextCompareWidget::saveFocused);
    // F2 and Shift+F2 work wherever the focus is in the window. Saving, Ctrl+F2 and the F3 keys
    // need the focus inside this page.
    auto* nextMark = new QShortcut(QKeySequence(Qt::Key_F2), this);
    nextMark->setContext(Qt::WindowShortcut);
    connect(nextMark, &QShortcut::activated, this, &TextCompareWidget::nextBookmark);
    auto* prevMark = new QShortcut(QKeySequence(Qt::SHIFT + Qt::Key_F2), this);
    prevMark->setContext(Qt::WindowShortcut);
    connect(prevMark, &QShortcut::activated, this, &TextCompareWidget::prevBookmark);
    auto* toggleMark = new QShortcut(QKeySequence(Qt::CTRL + Qt::Key_F2), this);
    toggleMark->setContext(Qt::WidgetWithChildrenShortcut);
    connect(toggleMark, &QShortcut::activated, this, &TextCompareWidget::toggleBookmark);
    // Belonging to the find bar, this shortcut takes Escape only while the focus is inside the
    // bar.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), m_findBar);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &TextCompareWidget::closeFindBar);
    auto* findBack = new QShortcut(QKeySequence(Qt::SHIFT + Qt::Key_Return), m_findEdit);
    findBack->setContext(Qt::WidgetShortcut);
    connect(findBack, &QShortcut::activated, this, &TextCompareWidget::findPrevious);
    // Each row holds a key, the search direction, and whether the selected text becomes the search
    // text first, which only Ctrl+F3 does.
    const struct {
        int key;
        bool forward;
        bool take;
    } f3Keys[] = {{Qt::Key_F3, true, false}, {Qt::SHIFT + Qt::Key_F3, false, false}, {Qt::CTRL + Qt::Key_F3, true, true}};
    for (const auto& k : f3Keys) {
        auto* shortcut = new QShortcut(QKeySequence(k.key), this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        // The lambda below outlives this loop and its table, so it captures these values and not a
        // reference to the row.
        const bool forward = k.forward;
        const bool take = k.take;
        connect(shortcut, &QShortcut::activated, this, [this, forward, take] { findFromCursor(forward, take); });
    }

    // A mouse move goes to the widget under the pointer, so the filter has to sit on the children
    // too. For the panes it sits on the viewport, because that is where a scroll area receives its
    // mouse events.
    for (QObject* watched : std::initializer_list<QObject*>{this, m_splitter, m_leftPane->viewport(),
                                                          m_rightPane->viewport(), m_miniMap, m_leftGutter,
                                                          m_rightGutter, m_fullScreenNav, navPrev, navNext})
        watched->installEventFilter(this);
}

// ---- loading ----

void TextCompareWidget::deferredInit()
{
    phaseLog("tc deferredInit start");
    // The panes take their font before their text, so the text is laid out once.
    applyFontSettings();
    // Three ways to start: a fixed read-only view, two files to compare, or at most a left file
    // with a hint on the right. The last one runs no diff, so it empties the gutters itself.
    if (m_isHex || m_isDocument) {
        loadFixedSides();
        m_leftPane->setReadOnly(true);
        m_rightPane->setReadOnly(true);
        m_contextPanel->hide();
        runDiff();
        // Comes after runDiff(), which ends in updateStatus() and would replace this text.
        m_statusLabel->setText(m_isHex ? tr("十六进制视图（只读，每行 16 字节）") + hexCapNote(m_leftHexCut, m_rightHexCut)
                                       : tr("文档文本比较（只读）"));
    } else if (!m_rightPath.isEmpty()) {
        m_loading = true;
        phaseLog("tc load left begin");
        readSide(true, QString());
        phaseLog("tc load left done");
        readSide(false, QString());
        phaseLog("tc load right done");
        m_loading = false;
        updateStructuredControls();
        runDiff();
        phaseLog("tc runDiff done");
    } else {
        m_loading = true;
        if (!m_leftPath.isEmpty())
            readSide(true, QString());
        showDropHint();
        m_loading = false;
        m_leftGutter->setHunks({});
        m_rightGutter->setHunks({});
        m_leftGutter->update();
        m_rightGutter->update();
        updateStructuredControls();
        m_statusLabel->setText(tr("等待拖入右侧文件..."));
    }
    // Filling the panes is not an edit. The flags are cleared before updateReadOnlyState() and
    // before deferredInit2() reports them.
    m_leftModified = m_rightModified = false;
    updateReadOnlyState();
    QSettings s = settings();
    // A lock set by disableSyntaxHighlight(), even before this deferred call ran, outweighs the
    // stored setting.
    m_syntaxHighlight = settingkeys::textSyntaxHighlight.read(s) && !m_syntaxLocked;
    m_showSpaces = settingkeys::textShowSpaces.read(s);
    m_showTabs = settingkeys::textShowTabs.read(s);
    m_showCr = settingkeys::textShowCr.read(s);
    m_showLf = settingkeys::textShowLf.read(s);
    // Another turn of the event loop lets the panes handle pending events, such as a first paint,
    // before highlighters are attached and marks are set.
    QTimer::singleShot(0, this, &TextCompareWidget::deferredInit2);
    phaseLog("tc deferredInit end");
}

// Second stage of the start, working on text that is already loaded. The history is reset last, so
// its first state is the loaded text with the cursors in place, and undo has nothing earlier to go
// back to.
void TextCompareWidget::deferredInit2()
{
    phaseLog("tc deferredInit2 start");
    updateCrLines();
    setWhitespaceMarks(m_showSpaces, m_showTabs, m_showCr, m_showLf);
    updateSyntaxHighlighters();
    applyFontSettings();
    emit modificationChanged(m_leftModified || m_rightModified);
    m_history.reset(captureSnapshot());
    m_snapshotPending = false;
    phaseLog("tc deferredInit2 end");
}

// Replaces a side's whole text without it counting as an edit. With asLoaded the new lines also
// become the base that sideModified() compares with; without it the old base stays, so a later
// comparison can still find the text modified. m_loading returns to its earlier value and not to
// false, because callers that load both sides hold it across several calls.
void TextCompareWidget::setPaneText(bool left, const QString& text, bool asLoaded)
{
    Side s = side(left);
    const bool wasLoading = m_loading;
    m_loading = true;
    // The mirror does not track the replacement step by step. It is filled in one go by reset()
    // below, and only then can the base lines be taken from it.
    s.lines->setSuspended(true);
    {
        // Without a page size the document is not laid out while it is replaced, and the pane's
        // own handlers stay quiet; putting the page size back starts the lazy layout, which lays
        // out what is in view first and the rest in idle time.
        // Old selections would follow their text to the end of the new one and have the layout
        // reach there; they go first.
        s.pane->setInlineSelections({});
        s.pane->setLineColors({});
        s.pane->setExtraSelections({});
        QTextDocument* document = s.pane->document();
        const QSizeF page = document->pageSize();
        const QSignalBlocker quiet(s.pane);
        document->setPageSize(QSizeF());
        s.pane->setPlainText(text);
        document->setPageSize(page);
    }
    s.lines->setSuspended(false);
    // The pane's signals were blocked while the text changed, so number area, selections and
    // viewport are brought up to date by hand.
    s.pane->updateLineNumberAreaWidth(0);
    s.pane->refreshExtraSelections();
    s.pane->viewport()->update();
    s.lines->reset(text.split(QLatin1Char('\n')));
    if (asLoaded)
        *s.baseLines = s.lines->lines();
    *s.dirty = DirtySpan();
    m_loading = wasLoading;
    // The old hunks describe text that is gone. The next diff has to cover all lines and cannot be
    // spliced into them.
    scheduleFullDiff();
}

// Reads one side from disk into its pane; an empty choice is what the box's automatic entry stands
// for. A missing file gives an empty side that can still be saved. An unreadable or too large one
// shows a message instead of its text, and its unreadable flag makes saveSideText() refuse, so the
// message cannot overwrite the file. Diff, history and read-only state are left to the caller.
void TextCompareWidget::readSide(bool left, const QString& choice)
{
    Side s = side(left);
    const TextSideRead read = readTextSide(*s.path, choice);
    phaseLog("tc side read");
    *s.unreadable = false;
    s.pane->setPlaceholderText(left ? tr("左侧文件") : tr("右侧文件"));
    switch (read.state) {
    case TextSideRead::State::Loaded:
        *s.format = read.format;
        setPaneText(left, read.text);
        break;
    case TextSideRead::State::Missing:
        // Nothing to show yet; a save creates the file.
        *s.format = TextFormat();
        setPaneText(left, QString());
        s.pane->setPlaceholderText(tr("（无法打开: %1）").arg(*s.path));
        break;
    case TextSideRead::State::Unreadable:
        *s.format = TextFormat();
        // With an empty name selectEncodingInBox() below returns at once, so the box keeps its
        // entry when nothing was decoded.
        s.format->encoding.clear();
        *s.unreadable = true;
        setPaneText(left, tr("（无法打开: %1）").arg(*s.path));
        break;
    case TextSideRead::State::TooLarge:
        *s.format = TextFormat();
        s.format->encoding.clear();
        *s.unreadable = true;
        setPaneText(left, tr("（文件超过 256 MiB，未打开: %1）").arg(*s.path));
        break;
    }
    selectEncodingInBox(left, s.format->encoding);
    *s.modified = false;
}

// The hint is put in as the right side's text. It cannot end up in a file, since callers come here
// only while the right path is empty and saving then returns at once, and the pane is made
// read-only so that it cannot be edited.
void TextCompareWidget::showDropHint()
{
    m_rightFormat = TextFormat();
    m_rightUnreadable = false;
    setPaneText(false, tr("← 拖入文件到这里开始对比\n\n（或点击工具栏 '从文件加载'）"));
    m_rightModified = false;
    m_rightPane->setReadOnly(true);
}

// Loads both sides again and drops all edits without asking; callers that must not lose edits go
// through promptSaveChanges() first. Structured mode is left before anything is read, so the new
// texts go into ordinary panes.
void TextCompareWidget::loadFromFiles()
{
    if (m_leftPath.isEmpty() && m_rightPath.isEmpty())
        return;
    dropStructuredMode();
    m_loading = true;
    if (m_isHex || m_isDocument) {
        loadFixedSides();
    } else {
        if (!m_leftPath.isEmpty())
            readSide(true, QString());
        if (!m_rightPath.isEmpty())
            readSide(false, QString());
        else
            showDropHint();
    }
    m_loading = false;
    resetAlignment();
    m_leftModified = m_rightModified = false;
    updateReadOnlyState();
    emit modificationChanged(false);
    updateCrLines();
    setWhitespaceMarks(m_showSpaces, m_showTabs, m_showCr, m_showLf);
    updateSyntaxHighlighters();
    // Set before runDiff(), which takes the flag and schedules the jump to the first difference.
    m_jumpToFirstDiff = true;
    updateStructuredControls();
    runDiff();
    // Taken after the diff, so the base state holds the new text and its cursor places. Steps from
    // before the load are gone, as they would apply to other text.
    m_history.reset(captureSnapshot());
    m_snapshotPending = false;
}

// Goes on only if the prompt returns true: nothing was modified, everything was saved, or the
// edits were given up. A cancelled or failed save leaves the panes as they are.
void TextCompareWidget::reloadFromFiles()
{
    if (promptSaveChanges(this))
        loadFromFiles();
}

void TextCompareWidget::reloadDiscardingEdits()
{
    loadFromFiles();
}

// Loads a file on the right while the left side keeps its text, its edits and its modified flag,
// which is why the signal is worked out from both flags. A history state holds both sides, so the
// reset also drops the undo steps of the left one.
void TextCompareWidget::loadRightFile(const QString& path)
{
    m_rightPath = path;
    m_rightPathEdit->setText(path);
    m_loading = true;
    readSide(false, QString());
    m_loading = false;
    updateSyntaxHighlighters();
    resetAlignment();
    m_rightModified = false;
    updateReadOnlyState();
    updateCrLines();
    emit modificationChanged(m_leftModified || m_rightModified);
    updateStructuredControls();
    runDiff();
    m_history.reset(captureSnapshot());
    m_snapshotPending = false;
}

// Shows a name in the box without causing a reload. The lookup ignores case, and a name the list
// lacks is appended, so an encoding found by detection can be shown too. The guard goes back to
// its earlier value, which keeps nested calls correct.
void TextCompareWidget::selectEncodingInBox(bool left, const QString& name)
{
    QComboBox* box = left ? m_leftEncodingBox : m_rightEncodingBox;
    if (!box || name.isEmpty())
        return;
    const bool old = m_updatingEncodingBox;
    m_updatingEncodingBox = true;
    int index = box->findData(name, Qt::DisplayRole, Qt::MatchFixedString);
    if (index < 0) {
        box->addItem(name);
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
    m_updatingEncodingBox = old;
}

// Reads one side again in the encoding its box now shows. Edits on that side are offered for
// saving first, and cancelling puts the box back to the encoding in use. Edits on the other side
// alone cause no prompt and stay.
void TextCompareWidget::reloadSideWithEncoding(bool left)
{
    Side s = side(left);
    if (m_isHex || m_isDocument || s.path->isEmpty())
        return;
    Side other = side(!left);
    // Taken before the prompt, because its answers can clear both flags. If both sides were edited
    // and the user declines to save, this is true while the flag is now false, and the other side
    // is read again as well.
    const bool otherWasModified = *other.modified;
    if (*s.modified && !promptSaveChanges(this)) {
        selectEncodingInBox(left, s.format->encoding);
        return;
    }
    // The prompt covers both sides: edits it dropped on the other side must not stay on screen
    // with their flag cleared.
    const bool rereadOther = otherWasModified && !*other.modified && !other.path->isEmpty();
    // The canonical view would otherwise take the raw text, and switching off would then
    // overwrite it: both sides get their own texts back first.
    setStructuredCompare(false);
    const QString choice = (!s.encodingBox || s.encodingBox->currentIndex() == 0) ? QString()
                                                                                 : s.encodingBox->currentText();
    m_loading = true;
    readSide(left, choice);
    if (rereadOther) {
        const QString otherChoice = (!other.encodingBox || other.encodingBox->currentIndex() == 0)
            ? QString() : other.encodingBox->currentText();
        readSide(!left, otherChoice);
    }
    m_loading = false;
    resetAlignment();
    updateSyntaxHighlighters();
    updateReadOnlyState();
    updateCrLines();
    emit modificationChanged(m_leftModified || m_rightModified);
    updateStructuredControls();
    runDiff();
    // Set after runDiff(), whose status text would otherwise replace it.
    m_statusLabel->setText((left ? tr("左侧编码：%1") : tr("右侧编码：%1")).arg(s.format->encoding));
}

// The line numbers for the CR mark come from the format noted when the file was read, as the
// pane's text no longer has its original line ends. The fixed views and a right side without a
// file get an empty set, which also clears earlier marks.
void TextCompareWidget::updateCrLines()
{
    const bool text = !m_isHex && !m_isDocument;
    m_leftPane->setCrLines(text ? crLineNumbers(m_leftFormat) : QSet<int>());
    m_rightPane->setCrLines(text && !m_rightPath.isEmpty() ? crLineNumbers(m_rightFormat) : QSet<int>());
    m_leftPane->viewport()->update();
    m_rightPane->viewport()->update();
}

// Separates what is true of the file from what the view allows. The two flags describe the files
// and feed the labels; a fixed or structured view locks the panes on top of that without calling
// the files read-only. The right pane is also locked while it has no path, since it then shows
// only the hint.
void TextCompareWidget::updateReadOnlyState()
{
    const auto readOnly = [](const QString& path, bool unreadable) {
        if (path.isEmpty())
            return false;
        if (unreadable)
            return true;
        const QFileInfo info(path);
        // A file that does not exist counts as writable, because saving creates it.
        return info.exists() && !isFileWritable(path);
    };
    m_leftReadOnly = readOnly(m_leftPath, m_leftUnreadable);
    m_rightReadOnly = readOnly(m_rightPath, m_rightUnreadable);
    const bool fixed = m_isHex || m_isDocument || m_structured;
    m_leftPane->setReadOnly(m_leftReadOnly || fixed);
    m_rightPane->setReadOnly(m_rightReadOnly || fixed || m_rightPath.isEmpty());
    m_contextPanel->setReadOnlySides(m_leftPane->isReadOnly(), m_rightPane->isReadOnly());
    QStringList labels;
    if (m_leftReadOnly)
        labels << tr("左侧只读");
    if (m_rightReadOnly)
        labels << tr("右侧只读");
    m_readOnlyLabel->setText(labels.join(QStringLiteral("  ")));
    m_readOnlyLabel->setVisible(!labels.isEmpty() && !m_isHex && !m_isDocument);
    m_leftEncodingBox->setToolTip(
        tr("当前左侧编码：%1%2").arg(m_leftFormat.encoding, m_leftReadOnly ? tr("（只读）") : QString()));
    m_rightEncodingBox->setToolTip(
        tr("当前右侧编码：%1%2").arg(m_rightFormat.encoding, m_rightReadOnly ? tr("（只读）") : QString()));
    m_leftGutter->update();
    m_rightGutter->update();
}

// ---- edits and the modified flags ----

QString TextCompareWidget::leftText() const
{
    // Joined with line feeds whatever the file uses; its own line ends are kept in the side's
    // TextFormat.
    return m_leftLines ? m_leftLines->lines().join(QLatin1Char('\n')) : QString();
}

QString TextCompareWidget::rightText() const
{
    return m_rightLines ? m_rightLines->lines().join(QLatin1Char('\n')) : QString();
}

// Compares contents and does not count edits, so typing a character and deleting it again makes
// the side unmodified. The base is the text last loaded or saved.
bool TextCompareWidget::sideModified(bool left) const
{
    const QStringList& now = (left ? m_leftLines : m_rightLines)->lines();
    const QStringList& base = left ? m_leftBaseLines : m_rightBaseLines;
    return now != base;
}

// Entry point for each edit of a line, whether typed, copied across, replaced or restored. The
// dirty spans add up until the next runDiff(), and the signal goes out only if this side's flag
// really changed.
void TextCompareWidget::onLinesEdited(bool left, int first, int removed, int added)
{
    if (m_loading)
        return;
    Side s = side(left);
    s.dirty->add(first, removed, added);
    const bool was = *s.modified;
    *s.modified = sideModified(left);
    if (*s.modified != was)
        emit modificationChanged(m_leftModified || m_rightModified);
    m_diffTimer.start();
    // An undo or redo returns only here, after its dirty span was noted, because restoreSnapshot()
    // needs that for its diff. It must not start a snapshot, or the step would be recorded as a
    // new edit.
    if (m_restoring)
        return;
    m_snapshotPending = true;
    m_snapshotTimer.start();
}

// QTextEdit also emits textChanged for changes of format, such as the margins used for alignment.
// An empty dirty span means no line changed, and then no diff is scheduled.
void TextCompareWidget::onLeftTextChanged()
{
    if (!m_loading && !m_leftDirty.isEmpty())
        m_diffTimer.start();
}

void TextCompareWidget::onRightTextChanged()
{
    if (!m_loading && !m_rightDirty.isEmpty())
        m_diffTimer.start();
}

// ---- saving ----

void TextCompareWidget::saveLeft()
{
    saveSide(true);
}

void TextCompareWidget::saveRight()
{
    saveSide(false);
}

// The right side is saved only if its pane or its row in the context panel has the focus. In all
// other cases, also when the focus is somewhere else on the page, the left side is saved.
void TextCompareWidget::saveFocused()
{
    const bool right = m_rightPane->hasFocus()
        || (m_contextPanel && m_contextPanel->rightRow() && m_contextPanel->rightRow()->hasFocus()
            && !(m_contextPanel->leftRow() && m_contextPanel->leftRow()->hasFocus()));
    if (right)
        saveRight();
    else
        saveLeft();
}

void TextCompareWidget::saveSide(bool left)
{
    Side s = side(left);
    if (m_isHex || m_isDocument || s.path->isEmpty())
        return;
    // In this view the mirrors hold the canonical text, and saving it would overwrite the file
    // with a rearranged version.
    if (m_structured) {
        Prompts::information(this, tr("结构化比较"),
                             tr("当前是结构化比较的只读视图。\n请先取消勾选「结构化比较」，再保存文件。"));
        return;
    }
    saveSideText(left, s.lines->lines().join(QLatin1Char('\n')));
}

// Takes the text as an argument because promptSaveChanges() may have to save the original text
// while the pane shows the structured view. It returns nothing: success shows in the side's
// modified flag, which stays set after a cancel or a failure.
void TextCompareWidget::saveSideText(bool left, const QString& text)
{
    Side s = side(left);
    if (m_isHex || m_isDocument || s.path->isEmpty())
        return;
    if (*s.unreadable) {
        Prompts::warning(this, tr("保存失败"), tr("文件未能读取，不保存，以免覆盖原文件：\n%1").arg(*s.path));
        return;
    }
    // The format is fitted to the new text by comparing it with the base lines, so those must
    // still hold the text last loaded or saved here. They are replaced only after the write has
    // succeeded.
    TextFormat format = formatForEdit(*s.format, s.baseLines->join(QLatin1Char('\n')), text);
    if (format.encoding.isEmpty())
        format.encoding = QStringLiteral("UTF-8");
    SaveTextOptions options;
    // The first try accepts no loss. A failure other than Write therefore means that bytes or
    // characters would change, and the user decides before a second try.
    SaveTextResult result = saveText(*s.path, text, format, options);
    if (!result.ok && result.failure != SaveTextFailure::Write) {
        MessagePrompt prompt;
        prompt.icon = PromptIcon::Warning;
        prompt.title = tr("保存");
        if (result.failure == SaveTextFailure::LossyDecode)
            prompt.text = tr("这个文件读取时有字节无法按 %1 解码，按原编码保存会改变它们：\n%2")
                              .arg(format.encoding, *s.path);
        else
            prompt.text = tr("编码 %1 无法写出第 %2 行第 %3 列的字符，按原编码保存会写入替代字符：\n%4")
                              .arg(format.encoding)
                              .arg(result.line + 1)
                              .arg(result.column + 1)
                              .arg(*s.path);
        prompt.buttons = {{tr("保存为 UTF-8"), PromptButtonRole::Action},
                          {tr("仍然保存"), PromptButtonRole::Destructive},
                          {tr("取消"), PromptButtonRole::Reject}};
        prompt.defaultButton = 2;
        prompt.escapeButton = 2;
        const int answer = Prompts::current().message(this, prompt);
        // The answer is the index in the button list: 0 saves as UTF-8, 1 saves in the old
        // encoding in spite of the loss, and 2, also the result of Escape, leaves the file alone.
        // Reordering the buttons means changing these tests.
        if (answer == 0) {
            // A byte order mark of another encoding would be wrong in front of UTF-8 text, so it
            // goes. A file that already was UTF-8 keeps its mark.
            if (format.encoding != QLatin1String("UTF-8"))
                format.bom.clear();
            format.encoding = QStringLiteral("UTF-8");
            format.lossyByte = -1;
            options.acceptLossyDecode = true;
        } else if (answer == 1) {
            options.acceptLossyDecode = true;
            options.acceptUnwritable = true;
        } else {
            return;
        }
        result = saveText(*s.path, text, format, options);
    }
    if (!result.ok) {
        Prompts::warning(this, tr("保存失败"), tr("无法写入文件：\n%1").arg(*s.path));
        return;
    }
    *s.format = result.format;
    *s.baseLines = text.split(QLatin1Char('\n'));
    // The save may have changed the encoding to UTF-8, so the box and the tooltips have to follow.
    // The box is set under its guard and does not read the file again.
    selectEncodingInBox(left, s.format->encoding);
    updateReadOnlyState();
    m_statusLabel->setText((left ? tr("左侧已保存（%1）: %2") : tr("右侧已保存（%1）: %2"))
                               .arg(s.format->encoding, *s.path));
    *s.modified = false;
    // This side's flag has just been cleared, so the other side's flag alone tells whether the
    // page still holds unsaved edits.
    emit modificationChanged(left ? m_rightModified : m_leftModified);
}

// Returns true if the caller may go on and replace or close the texts. With nothing modified, or
// in the read-only hex and document views, it does so without asking.
bool TextCompareWidget::promptSaveChanges(QWidget* parent)
{
    if (m_isHex || m_isDocument || (!m_leftModified && !m_rightModified))
        return true;
    QStringList lines;
    const auto name = [this](const QString& path) {
        return path.isEmpty() ? tr("（未指定）") : QFileInfo(path).fileName();
    };
    if (m_leftModified)
        lines << tr("左侧：%1").arg(name(m_leftPath));
    if (m_rightModified)
        lines << tr("右侧：%1").arg(name(m_rightPath));
    MessagePrompt prompt;
    prompt.icon = PromptIcon::Question;
    prompt.title = tr("保存修改");
    prompt.text = tr("以下文件已被修改，是否保存？");
    prompt.informativeText = lines.join(QLatin1Char('\n'));
    prompt.buttons = {{tr("保存"), PromptButtonRole::Accept},
                      {tr("不保存"), PromptButtonRole::Destructive},
                      {tr("取消"), PromptButtonRole::Reject}};
    prompt.defaultButton = 0;
    prompt.escapeButton = 2;
    const int answer = Prompts::current().message(parent ? parent : this, prompt);
    if (answer == 2)
        return false;
    if (answer == 0) {
        // In the structured view each side's own text is saved, never the canonical one.
        if (m_leftModified)
            saveSideText(true, m_structured ? m_savedLeftText : leftText());
        if (m_rightModified)
            saveSideText(false, m_structured ? m_savedRightText : rightText());
        // saveSideText() reports nothing, so the flags give the result. One side that was
        // cancelled or could not be written is enough to return false and stop the caller.
        return !m_leftModified && !m_rightModified;
    }
    // Giving up the edits clears the flags only; the edited text stays in the panes. Callers that
    // carry on with the page have to load it again.
    m_leftModified = m_rightModified = false;
    emit modificationChanged(false);
    return true;
}

QString TextCompareWidget::fileInfoText() const
{
    const auto describe = [this](const QString& path, SyncedPlainTextEdit* pane, const DocumentLines* lines,
                                 bool modified) {
        QString out = path.isEmpty() ? tr("（未指定）") : path;
        if (pane) {
            // Each line break counts as one character: the two lines "ab" and "c" give 4, whatever
            // line ends the file has on disk.
            const QString text = lines->lines().join(QLatin1Char('\n'));
            out += QStringLiteral("\n  %1 %2    %3 %4")
                       .arg(tr("行数:"))
                       .arg(pane->document()->blockCount())
                       .arg(tr("字符数:"))
                       .arg(text.size());
        }
        if (modified)
            out += tr("    [已修改]");
        return out;
    };
    return tr("左侧:\n%1\n\n右侧:\n%2")
        .arg(describe(m_leftPath, m_leftPane, m_leftLines, m_leftModified),
             describe(m_rightPath, m_rightPane, m_rightLines, m_rightModified));
}

// ---- path bar ----

void TextCompareWidget::onApplyPaths()
{
    // Both fields must name something that exists. Two files are loaded here, two folders are
    // passed on by signal, and a file paired with a folder is refused.
    if (!m_leftPathEdit || !m_rightPathEdit)
        return;
    const QString left = m_leftPathEdit->text().trimmed();
    const QString right = m_rightPathEdit->text().trimmed();
    if (left.isEmpty() || right.isEmpty()) {
        Prompts::information(this, tr("文件对比"), tr("请填写左右两侧的文件路径。"));
        return;
    }
    const QFileInfo l(left);
    const QFileInfo r(right);
    if (!l.exists()) {
        Prompts::warning(this, tr("路径无效"), tr("左侧文件不存在：\n%1").arg(left));
        return;
    }
    if (!r.exists()) {
        Prompts::warning(this, tr("路径无效"), tr("右侧文件不存在：\n%1").arg(right));
        return;
    }
    if (!l.isDir() && !r.isDir()) {
        // The prompt comes before the paths change. Saving writes to m_leftPath and m_rightPath,
        // which at this point still name the files the edits belong to.
        if (!promptSaveChanges(this))
            return;
        m_leftPath = l.absoluteFilePath();
        m_rightPath = r.absoluteFilePath();
        m_leftPathEdit->setText(m_leftPath);
        m_rightPathEdit->setText(m_rightPath);
        loadFromFiles();
        emit pathsChanged(m_leftPath, m_rightPath);
    } else if (l.isDir() && r.isDir()) {
        if (promptSaveChanges(this))
            emit requestFolderCompare(l.absoluteFilePath(), r.absoluteFilePath());
    } else {
        Prompts::warning(this, tr("路径无效"), tr("文件比较需要选择文件；目录请使用「文件夹对比」。"));
    }
}

void TextCompareWidget::onBrowseLeftPath()
{
    browsePath(true);
}

void TextCompareWidget::onBrowseRightPath()
{
    browsePath(false);
}

// The dialog opens in the folder of the current path, or in the home folder if the field is empty.
// The comparison starts at once if the other field is filled; otherwise the chosen path just waits
// in its field.
void TextCompareWidget::browsePath(bool left)
{
    QLineEdit* field = left ? m_leftPathEdit : m_rightPathEdit;
    QLineEdit* other = left ? m_rightPathEdit : m_leftPathEdit;
    const QString current = field->text();
    const QString start = current.isEmpty() ? QDir::homePath() : QFileInfo(current).absolutePath();
    const QString chosen = Prompts::current().openFileName(this, left ? tr("选择左侧文件") : tr("选择右侧文件"), start,
                                                           QString());
    if (chosen.isEmpty())
        return;
    field->setText(chosen);
    if (!other->text().trimmed().isEmpty())
        onApplyPaths();
}

// Swaps the two fields only. onApplyPaths() then checks them, offers to save and loads, so each
// file is read anew on its new side and no text is moved between the panes.
void TextCompareWidget::onSwapPaths()
{
    const QString left = m_leftPathEdit->text();
    m_leftPathEdit->setText(m_rightPathEdit->text());
    m_rightPathEdit->setText(left);
    onApplyPaths();
}

// ---- the diff run ----

QVector<DiffHunk> TextCompareWidget::diffRange(int lb, int le, int rb, int re) const
{
    // Compares the left lines from lb up to but not including le with the right lines from rb up
    // to re. The engine sees only these slices, so its line numbers start at 0: with lb 10 and le
    // 15 the five left lines are numbered 0 to 4.
    LineDiffEngine engine;
    engine.algorithm = DiffAlgorithm(m_algorithm == 1 ? 1 : 0);
    const QStringList left = m_leftLines->lines().mid(lb, le - lb);
    const QStringList right = m_rightLines->lines().mid(rb, re - rb);
    if (!m_ignoreWhitespace)
        return engine.diff(left, right);
    // The engine compares keys in place of the lines, so its hunks would carry the keys as text.
    // The loop puts the real lines back for the code that shows or colours them, which depends on
    // there being one key for each line.
    QVector<DiffHunk> hunks = engine.diff(whitespaceKeys(left), whitespaceKeys(right));
    for (DiffHunk& h : hunks) {
        h.leftLines = left.mid(h.leftStart, h.leftEnd - h.leftStart);
        h.rightLines = right.mid(h.rightStart, h.rightEnd - h.rightStart);
    }
    return hunks;
}

// Brings the hunks up to date and then everything drawn from them. It may be called at any time,
// also when no line changed, in which case the hunks stay and only the views are refreshed.
void TextCompareWidget::runDiff()
{
    if (!m_leftPane || !m_rightPane)
        return;
    // A direct call also covers what the timer was waiting for, so a pending run would only repeat
    // the work.
    m_diffTimer.stop();
    const QStringList& left = m_leftLines->lines();
    const QStringList& right = m_rightLines->lines();
    // All lines are compared if a full diff is due or there are no hunks yet although there are
    // lines. Otherwise only the surroundings of the dirty spans are compared and put into the old
    // list. The old line counts belong to that list and must be the ones it was made with.
    if (m_fullDiffDue || (m_hunks.isEmpty() && (!left.isEmpty() || !right.isEmpty()))) {
        m_hunks = diffRange(0, left.size(), 0, right.size());
    } else if (!m_leftDirty.isEmpty() || !m_rightDirty.isEmpty()) {
        m_hunks = spliceDiff(m_hunks, m_hunkLeftCount, m_hunkRightCount, m_leftDirty, m_rightDirty,
                             [this](int lb, int le, int rb, int re) { return diffRange(lb, le, rb, re); });
    }
    m_fullDiffDue = false;
    // The spans are cleared and the counts stored together with the new hunks, so that the next
    // splice starts from a matching set of hunks, counts and edits.
    m_leftDirty = DirtySpan();
    m_rightDirty = DirtySpan();
    m_hunkLeftCount = left.size();
    m_hunkRightCount = right.size();
    // The old index may now mean another hunk or none at all.
    m_currentBlock = -1;
    m_bigFile = std::max(left.size(), right.size()) > 2000;
    // In the structured view the gutters get no hunks and so offer nothing to copy between
    // canonical texts. The context panel and the status still use the real ones.
    const QVector<DiffHunk> shown = m_structured ? QVector<DiffHunk>() : m_hunks;
    for (DiffGutter* gutter : {m_leftGutter, m_rightGutter}) {
        gutter->setHunks(shown);
        gutter->setCurrentBlock(-1);
        gutter->update();
    }
    alignPanes();
    phaseLog("tc diff done");
    applyDiffColors();
    phaseLog("tc colours done");
    if (m_contextPanel) {
        m_contextPanel->setLines(left, right);
        m_contextPanel->setHunks(m_hunks);
        m_contextPanel->refresh();
    }
    if (SyncedPlainTextEdit* pane = activePane())
        updatePartnerLines(pane, pane->textCursor().blockNumber());
    updateStatus();
    // The flag stays set while the right side has no file, so the jump happens with the first diff
    // that has something to compare.
    if (m_jumpToFirstDiff && !m_rightPath.isEmpty()) {
        m_jumpToFirstDiff = false;
        const auto first = std::find_if(m_hunks.cbegin(), m_hunks.cend(), [](const DiffHunk& h) { return h.isChange; });
        if (first != m_hunks.cend()) {
            const int j = int(first - m_hunks.cbegin());
            // Another run may replace the hunks during these 50 ms, so the index is checked again
            // before use.
            QTimer::singleShot(50, this, [this, j] {
                if (j < m_hunks.size() && m_hunks.at(j).isChange)
                    goToDiffBlock(j);
            });
        }
    }
}

// Builds the whole status line anew and so replaces any message there. Code that wants its own
// text to stay after a diff sets it after runDiff().
void TextCompareWidget::updateStatus()
{
    const int n = blockCountOf(m_hunks);
    const int leftCount = m_leftLines->lines().size();
    const int rightCount = m_rightLines->lines().size();
    QString status;
    if (m_structured) {
        status = structuredStatus(m_structuredFormat, n, leftCount, rightCount, m_structuredNote);
    } else {
        status = tr("差异块: %1  |  左 %2 行 / 右 %3 行（可编辑，Ctrl+S 保存）").arg(n).arg(leftCount).arg(rightCount);
        if (m_structureSame && n > 0)
            status += tr("  |  结构相同（仅格式/顺序/注释差异）");
    }
    if (m_isHex)
        status += hexCapNote(m_leftHexCut, m_rightHexCut);
    if (m_bigFile)
        status += tr("  |  文件较大，已关闭语法高亮以保证稳定");
    if (m_alignmentAborted)
        status += tr("  |  文件较大，已关闭行对齐以保证稳定");
    m_statusLabel->setText(status);
}

// Line numbers in the hunks must fit the lines in the mirrors, so this runs on hunks that
// runDiff() has just renewed. The palette is read from the theme at each call, which lets
// refreshThemeColors() use it for a change of theme.
void TextCompareWidget::applyDiffColors()
{
    DiffPalette palette;
    palette.removedLine = removedLineColor();
    palette.addedLine = addedLineColor();
    palette.ignorableLine = ignorableLineColor();
    palette.removedInline = removedInlineColor();
    palette.addedInline = addedInlineColor();
    palette.ignorableInline = ignorableInlineColor();
    const DiffColoring coloring = computeDiffColoring(m_hunks, m_leftLines->lines(), m_rightLines->lines(), palette);
    m_leftPane->setInlineSelections(inlineSelections(m_leftPane->document(), coloring.leftInline));
    m_rightPane->setInlineSelections(inlineSelections(m_rightPane->document(), coloring.rightInline));
    m_leftPane->setLineColors(coloring.leftLines);
    m_rightPane->setLineColors(coloring.rightLines);
    m_miniMap->setInsertMarks(coloring.insertMarks);
}

void TextCompareWidget::setAlgorithm(int algorithm)
{
    if (algorithm == m_algorithm)
        return;
    m_algorithm = algorithm;
    // The setting changed but no line did, so without this runDiff() would find empty dirty spans
    // and keep the old hunks.
    scheduleFullDiff();
    runDiff();
}

void TextCompareWidget::setIgnoreWhitespace(bool on)
{
    if (on == m_ignoreWhitespace)
        return;
    m_ignoreWhitespace = on;
    // Lines that were equal may now differ and the other way round, anywhere in the texts, so
    // splicing around edits is not enough.
    scheduleFullDiff();
    runDiff();
}

void TextCompareWidget::setIgnoreLineEndings(bool on)
{
    if (on == m_ignoreLineEndings)
        return;
    m_ignoreLineEndings = on;
    runDiff();
}

void TextCompareWidget::onAlgorithmChanged(int)
{
    runDiff();
}

void TextCompareWidget::onIgnoreOptionsChanged()
{
    runDiff();
}

void TextCompareWidget::onDiffTimeout()
{
    runDiff();
}

void TextCompareWidget::setSyntaxHighlight(bool on)
{
    if (on == m_syntaxHighlight)
        return;
    m_syntaxHighlight = on;
    settingkeys::textSyntaxHighlight.write(settings(), on);
    updateSyntaxHighlighters();
}

// Switches highlighting off for this page and stores nothing, so other pages keep the user's
// setting. The lock is there for deferredInit(), which may read that setting later.
void TextCompareWidget::disableSyntaxHighlight()
{
    m_syntaxLocked = true;
    m_syntaxHighlight = false;
    updateSyntaxHighlighters();
}

// Creates, updates or removes the highlighters to fit the setting, the paths and the size. With
// either text above 2000 lines both are removed: 2000 lines are still coloured, 2001 are not. The
// fixed views never get any.
void TextCompareWidget::updateSyntaxHighlighters()
{
    if (m_isHex || m_isDocument)
        return;
    m_bigFile = std::max(m_leftPane->document()->blockCount(), m_rightPane->document()->blockCount()) > 2000;
    if (!m_syntaxHighlight || m_bigFile) {
        delete m_leftHighlighter;
        delete m_rightHighlighter;
        m_leftHighlighter = m_rightHighlighter = nullptr;
        return;
    }
    // The pointer is taken by reference so that a new highlighter is stored in the member. Its
    // language is set before its document, so the first colouring already uses the right rules.
    const auto attach = [](CodeSyntaxHighlighter*& highlighter, SyncedPlainTextEdit* pane, const QString& path) {
        if (highlighter) {
            highlighter->setLanguageForFile(path, true);
            return;
        }
        highlighter = new CodeSyntaxHighlighter(nullptr);
        highlighter->setLanguageForFile(path, false);
        highlighter->setDocument(pane->document());
    };
    attach(m_leftHighlighter, m_leftPane, m_leftPath);
    // A right side without a file takes the language of the left one.
    attach(m_rightHighlighter, m_rightPane, m_rightPath.isEmpty() ? m_leftPath : m_rightPath);
}

// The hunks do not depend on the theme, so the colours are worked out again without a new diff.
void TextCompareWidget::refreshThemeColors()
{
    applyDiffColors();
    m_leftPane->updateLineNumberArea();
    m_rightPane->updateLineNumberArea();
    if (m_contextPanel) {
        m_contextPanel->refresh();
        m_contextPanel->update();
    }
    m_miniMap->update();
    m_leftGutter->update();
    m_rightGutter->update();
    update();
}

// ---- views: hover linking and view options ----

void TextCompareWidget::onHoverLine(bool left, int line)
{
    (left ? m_rightPane : m_leftPane)->setPartnerHoverLine(partnerLine(m_hunks, left, line));
    (left ? m_leftPane : m_rightPane)->setPartnerHoverLine(-1);
}

// The focused pane wins. While the focus is in the find bar, the context panel or elsewhere, the
// side the cursor was last used in counts, where 2 means right and any other value left.
SyncedPlainTextEdit* TextCompareWidget::activePane() const
{
    if (m_rightPane->hasFocus())
        return m_rightPane;
    if (m_leftPane->hasFocus())
        return m_leftPane;
    return m_lastActiveSide == 2 ? m_rightPane : m_leftPane;
}

void TextCompareWidget::nextBookmark()
{
    activePane()->nextBookmark();
}

void TextCompareWidget::prevBookmark()
{
    activePane()->prevBookmark();
}

void TextCompareWidget::toggleBookmark()
{
    SyncedPlainTextEdit* pane = activePane();
    pane->toggleBookmark(pane->textCursor().blockNumber());
}

void TextCompareWidget::clearBookmarks()
{
    m_leftPane->clearBookmarks();
    m_rightPane->clearBookmarks();
}

void TextCompareWidget::setLineNumbersVisible(bool visible)
{
    m_leftPane->setLineNumbersVisible(visible);
    m_rightPane->setLineNumbersVisible(visible);
}

bool TextCompareWidget::lineNumbersVisible() const
{
    return m_leftPane && m_leftPane->lineNumbersVisible();
}

void TextCompareWidget::setWordWrap(bool on)
{
    // Hex rows never wrap: their columns line up only on whole rows.
    const bool wrap = on && !m_isHex;
    for (SyncedPlainTextEdit* pane : {m_leftPane, m_rightPane}) {
        pane->setLineWrapMode(wrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
        // Wrapping changes line heights although the pane keeps its size, so the resize signal is
        // sent by hand for those who listen to it.
        emit pane->viewportResized();
    }
    m_alignTimer.start();
}

bool TextCompareWidget::wordWrap() const
{
    return !m_leftPane || m_leftPane->lineWrapMode() == QTextEdit::WidgetWidth;
}

void TextCompareWidget::setVerticalLayout(bool on)
{
    m_splitter->setOrientation(on ? Qt::Vertical : Qt::Horizontal);
    m_alignTimer.start();
}

bool TextCompareWidget::isVerticalLayout() const
{
    return m_splitter->orientation() == Qt::Vertical;
}

void TextCompareWidget::setMiniMapVisible(bool visible)
{
    m_miniMap->setVisible(visible);
}

bool TextCompareWidget::isMiniMapVisible() const
{
    // Asks whether the map was hidden on purpose. isVisible() would also be false while the whole
    // page is not on screen.
    return m_miniMap && !m_miniMap->isHidden();
}

void TextCompareWidget::setColumnRulerVisible(bool visible)
{
    if (!m_contextPanel)
        return;
    m_contextPanel->setRulerVisible(visible);
    settingkeys::textColumnRuler.write(settings(), visible);
}

bool TextCompareWidget::isColumnRulerVisible() const
{
    return m_contextPanel && m_contextPanel->rulerVisible();
}

// The wishes are kept even in hex and document views, where the panes get no marks.
// loadFromFiles() passes the kept values in again after each load.
void TextCompareWidget::setWhitespaceMarks(bool spaces, bool tabs, bool cr, bool lf)
{
    m_showSpaces = spaces;
    m_showTabs = tabs;
    m_showCr = cr;
    m_showLf = lf;
    const bool text = !m_isHex && !m_isDocument;
    for (SyncedPlainTextEdit* pane : {m_leftPane, m_rightPane}) {
        if (text)
            pane->setWhitespaceMarks(spaces, tabs, cr, lf);
        else
            pane->setWhitespaceMarks(false, false, false, false);
    }
}

// Reads the settings afresh each time, so this one call is enough after the font was changed
// elsewhere. The new line heights make another alignment necessary.
void TextCompareWidget::applyFontSettings()
{
    QSettings s = settings();
    const QString family = settingkeys::textFontFamily.read(s);
    const int size = settingkeys::textFontSize.read(s);
    m_leftPane->setEditorFont(family, size);
    m_rightPane->setEditorFont(family, size);
    if (m_contextPanel)
        m_contextPanel->setEditorFont(family, size);
    m_alignTimer.start();
}

// In full screen only the wish is stored and the bar stays hidden; setFullScreenMode() applies it
// on leaving.
void TextCompareWidget::setPathBarVisible(bool visible)
{
    m_pathBarVisible = visible;
    m_pathBar->setVisible(visible && !m_fullScreen);
}

// ---- alignment ----

void TextCompareWidget::resetAlignment()
{
    // Takes away the top padding and the painted fillers but not the margins of single blocks.
    // Removing those as well is the task of clearAlignment().
    for (SyncedPlainTextEdit* pane : {m_leftPane, m_rightPane}) {
        if (!pane)
            continue;
        setTopPadding(pane, 0);
        pane->setAlignmentFillers({});
        pane->viewport()->update();
    }
}

// With an empty map every block gets a bottom margin of 0. m_loading is raised because changes of
// format also reach the handlers of text changes.
void TextCompareWidget::clearAlignment()
{
    const bool wasLoading = m_loading;
    m_loading = true;
    for (SyncedPlainTextEdit* pane : {m_leftPane, m_rightPane}) {
        applyBlockPaddings(pane, {});
        setTopPadding(pane, 0);
        pane->setAlignmentFillers({});
    }
    m_loading = wasLoading;
}

// Gives each block the bottom margin the map asks for and 0 to all others, so margins of an
// earlier alignment go at the same time. With {3: 40} block 3 gets 40 and a leftover margin at
// block 7 becomes 0. Keys past the last block have no effect. Returns whether anything had to
// change.
bool TextCompareWidget::applyBlockPaddings(SyncedPlainTextEdit* pane, const QMap<int, int>& pads)
{
    if (!pane)
        return false;
    QTextDocument* document = pane->document();
    QVector<QPair<QTextBlock, QTextBlockFormat>> changes;
    auto next = pads.cbegin();
    int n = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next(), ++n) {
        // The map is sorted by line, so one walk over the blocks and one over the map are enough
        // and no block needs a lookup.
        while (next != pads.cend() && next.key() < n)
            ++next;
        const int wanted = (next != pads.cend() && next.key() == n) ? next.value() : 0;
        const QTextBlockFormat format = block.blockFormat();
        // qFuzzyCompare() is of no use when a value is 0, which is the usual margin here. Adding 1
        // to both sides avoids that: two margins of 0 are compared as 1 and 1.
        if (!qFuzzyCompare(format.bottomMargin() + 1, qreal(wanted) + 1)) {
            QTextBlockFormat changed = format;
            changed.setBottomMargin(wanted);
            changes.append({block, changed});
        }
    }
    if (changes.isEmpty())
        return false;
    // While the document's layout is still under way (it goes on lazily from the top), a changed
    // format would lay out everything up to it and leave the blocks after it unplaced: the formats
    // change with the layout held, and the layout then starts over, as lazily. A pane scrolled down
    // keeps its place: its document is laid out to the end first.
    const QTextLayout* lastLayout = document->lastBlock().layout();
    // A last block without laid-out lines shows that the layout has not reached the end yet.
    bool hold = !lastLayout || lastLayout->lineCount() == 0;
    if (hold && pane->verticalScrollBar()->value() > 0) {
        document->documentLayout()->blockBoundingRect(document->lastBlock());
        hold = false;
    }
    const QSizeF pageSize = document->pageSize();
    if (hold)
        document->setPageSize(QSizeF());
    QTextCursor cursor(document);
    // One edit block makes all the changes a single change to the document, so layout and
    // listeners react once and not once for each block.
    cursor.beginEditBlock();
    for (const auto& c : changes) {
        cursor.setPosition(c.first.position());
        cursor.setBlockFormat(c.second);
    }
    cursor.endEditBlock();
    if (hold)
        document->setPageSize(pageSize);
    return true;
}

// Leaves room above the first line, for differences that begin before it on this side. A document
// margin of 4 and a padding of 30 give a top margin of 34, and a negative padding counts as 0. An
// unchanged margin returns early, because setting it would cost a new layout.
void TextCompareWidget::setTopPadding(SyncedPlainTextEdit* pane, int px)
{
    if (!pane)
        return;
    QTextDocument* document = pane->document();
    // The padding comes on top of the document's own margin.
    const qreal wanted = document->documentMargin() + std::max(px, 0);
    QTextFrame* root = document->rootFrame();
    QTextFrameFormat format = root->frameFormat();
    if (qFuzzyCompare(format.topMargin() + 1, wanted + 1))
        return;
    format.setTopMargin(wanted);
    // A new root frame format lays the whole document out again; in a pane at its top the layout is
    // held instead and starts over lazily.
    const bool hold = pane->verticalScrollBar()->value() == 0;
    const QSizeF pageSize = document->pageSize();
    if (hold)
        document->setPageSize(QSizeF());
    root->setFrameFormat(format);
    if (hold)
        document->setPageSize(pageSize);
}

void TextCompareWidget::alignPanes()
{
    // Makes both panes equally tall at each difference by margins below blocks and above the first
    // line, so that the same scroll value shows matching lines. The hunks have to fit the
    // documents, and runDiff() calls this right after renewing them.
    if (!m_leftPane || !m_rightPane)
        return;
    m_alignTimer.stop();
    if (!m_lineAlignment) {
        m_alignmentAborted = false;
        clearAlignment();
        return;
    }
    // Blank: a single empty line, or nothing but white space (found out at the first other character).
    const auto blank = [](QTextDocument* document) {
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            const QString text = block.text();
            if (std::any_of(text.cbegin(), text.cend(), [](QChar c) { return !c.isSpace(); }))
                return false;
        }
        return true;
    };
    QTextDocument* left = m_leftPane->document();
    QTextDocument* right = m_rightPane->document();
    const int leftCount = left->blockCount();
    const int rightCount = right->blockCount();
    const bool large = std::max(leftCount, rightCount) > kAlignmentMaxLines;
    // Each difference block is measured from its own lines: nothing else needs laying out.
    const BlockHeights leftHeights(left);
    const BlockHeights rightHeights(right);
    // The line counts, hunks and block heights go in, and margins for both sides come out. Above
    // kAlignmentMaxLines the test for blank text is skipped and false is passed. In the structured
    // view there are no hunks to align.
    const AlignmentPlan plan = planAlignment(
        m_structured ? QVector<DiffHunk>() : m_hunks, leftCount, rightCount, !large && blank(left),
        !large && blank(right), [&](bool isLeft, int start, int end) {
            return (isLeft ? leftHeights : rightHeights).rangeHeight(start, end);
        });
    // A plan that was given up leaves no half-aligned state: all margins go, and the flag makes
    // updateStatus() tell the user.
    if (!plan.ok()) {
        m_alignmentAborted = true;
        clearAlignment();
        return;
    }
    m_alignmentAborted = false;
    const bool wasLoading = m_loading;
    // The margins below are changes to the document and must not be taken for edits by the text
    // handlers.
    m_loading = true;
    // Each changed format dirties its own block; nothing else needs laying out again.
    applyBlockPaddings(m_leftPane, plan.leftPads);
    applyBlockPaddings(m_rightPane, plan.rightPads);
    setTopPadding(m_leftPane, plan.leftTop);
    setTopPadding(m_rightPane, plan.rightTop);
    m_loading = wasLoading;
    // The fillers come from the same numbers as the margins, so the painted areas cover exactly
    // the gaps that were made.
    m_leftPane->setAlignmentFillers(alignmentFillers(plan.leftPads, plan.leftTop));
    m_rightPane->setAlignmentFillers(alignmentFillers(plan.rightPads, plan.rightTop));
    m_leftGutter->update();
    m_rightGutter->update();
    m_miniMap->update();
}

// The flag is set first because alignPanes() reads it. Called with the flag off, it would clear
// the margins.
void TextCompareWidget::setLineAlignment(bool on)
{
    if (on == m_lineAlignment)
        return;
    m_lineAlignment = on;
    if (on) {
        alignPanes();
    } else {
        m_alignmentAborted = false;
        clearAlignment();
    }
}

void TextCompareWidget::onLeftScroll(int value)
{
    followScroll(m_rightPane, value);
}

void TextCompareWidget::onRightScroll(int value)
{
    followScroll(m_leftPane, value);
}

// Passes the scroll value on to the other pane as it is, which is why the alignment has to keep
// both texts equally tall. The move comes a moment later from the event loop, and the pointer is
// checked then because the pane may be gone.
void TextCompareWidget::followScroll(SyncedPlainTextEdit* other, int value)
{
    if (m_syncingScroll)
        return;
    QPointer<SyncedPlainTextEdit> target(other);
    QTimer::singleShot(1, this, [this, target, value] {
        if (!target)
            return;
        // setValue() emits the other pane's scroll signal at once. The flag makes that call
        // return, as the two panes would otherwise keep sending values to each other.
        m_syncingScroll = true;
        target->verticalScrollBar()->setValue(value);
        m_syncingScroll = false;
    });
    m_leftGutter->update();
    m_rightGutter->update();
}

// ---- navigation and partner lines ----

int TextCompareWidget::changeBlockAtCursor() const
{
    SyncedPlainTextEdit* pane = activePane();
    if (!pane)
        return -1;
    return changeBlockAt(m_hunks, pane == m_leftPane, pane->textCursor().blockNumber());
}

void TextCompareWidget::moveCursorToLine(SyncedPlainTextEdit* pane, int line)
{
    if (!pane || pane->document()->isEmpty())
        return;
    line = std::clamp(line, 0, pane->document()->blockCount() - 1);
    pane->setTextCursor(QTextCursor(pane->document()->findBlockByNumber(line)));
}

// Searches from the cursor and not from the block visited last, so a click elsewhere sets a new
// starting point.
void TextCompareWidget::nextDiff()
{
    SyncedPlainTextEdit* pane = activePane();
    if (m_hunks.isEmpty() || !pane)
        return;
    const int target = nextDiffTarget(m_hunks, pane == m_leftPane, pane->textCursor().blockNumber());
    if (target >= 0)
        goToDiffBlock(target);
}

void TextCompareWidget::prevDiff()
{
    SyncedPlainTextEdit* pane = activePane();
    if (m_hunks.isEmpty() || !pane)
        return;
    const int target = prevDiffTarget(m_hunks, pane == m_leftPane, pane->textCursor().blockNumber());
    if (target >= 0)
        goToDiffBlock(target);
}

// Takes an index into m_hunks, which must be a change; other values are ignored. Both cursors go
// to the start of the block and both panes are centred.
void TextCompareWidget::goToDiffBlock(int index)
{
    if (index < 0 || index >= m_hunks.size() || !m_hunks.at(index).isChange || !m_leftPane || !m_rightPane)
        return;
    const DiffHunk& h = m_hunks.at(index);
    m_currentBlock = index;
    SyncedPlainTextEdit* target = activePane();
    // A side without lines in this block has nothing to show, so the focus goes to the other one.
    // For lines that exist only on the right, leftStart equals leftEnd and the right pane is
    // focused.
    if (target == m_leftPane && h.leftEnd == h.leftStart)
        target = m_rightPane;
    else if (target == m_rightPane && h.rightEnd == h.rightStart)
        target = m_leftPane;
    const auto lastLine = [](SyncedPlainTextEdit* pane) { return std::max(pane->document()->blockCount() - 1, 0); };
    moveCursorToLine(m_leftPane, std::max(std::min(h.leftStart, lastLine(m_leftPane)), 0));
    moveCursorToLine(m_rightPane, std::max(std::min(h.rightStart, lastLine(m_rightPane)), 0));
    target->setFocus(Qt::OtherFocusReason);
    // Each pane is centred on its own line. Without the flag the scrolling of one would be passed
    // on and move the other away again.
    m_syncingScroll = true;
    m_leftPane->centerCursor();
    m_rightPane->centerCursor();
    m_syncingScroll = false;
    for (DiffGutter* gutter : {m_leftGutter, m_rightGutter}) {
        gutter->setCurrentBlock(index);
        gutter->update();
    }
    SyncedPlainTextEdit* active = activePane();
    updatePartnerLines(active, active->textCursor().blockNumber());
    // Indexes in m_hunks also count equal stretches, so the numbers for the user come from
    // diffOrdinal().
    const QPair<int, int> ordinal = diffOrdinal(m_hunks, index);
    QString status = tr("差异 #%1 / %2").arg(ordinal.first).arg(ordinal.second);
    if (m_isHex)
        status += hexCapNote(m_leftHexCut, m_rightHexCut);
    m_statusLabel->setText(status);
}

// Marks the line opposite the cursor. Only the pane without the cursor gets a mark, and -1 clears
// the other one, so a mark does not stay behind when the user changes sides.
void TextCompareWidget::updatePartnerLines(SyncedPlainTextEdit* pane, int line)
{
    if (!m_contextPanel || !pane)
        return;
    const bool left = pane == m_leftPane;
    const QPair<int, int> lines = partnerLines(m_hunks, left, line);
    m_leftPane->setPartnerCursorLine(left ? -1 : lines.first);
    m_rightPane->setPartnerCursorLine(left ? lines.second : -1);
    m_contextPanel->setCurrentLines(lines.first, lines.second);
    mirrorSelection(pane);
}

void TextCompareWidget::mirrorSelection(SyncedPlainTextEdit* pane)
{
    if (!pane || !m_contextPanel)
        return;
    // While the user works in a row of the panel, its selection is their own and must not be
    // replaced from the pane.
    if ((m_contextPanel->leftRow() && m_contextPanel->leftRow()->hasFocus())
        || (m_contextPanel->rightRow() && m_contextPanel->rightRow()->hasFocus()))
        return;
    const QTextCursor cursor = pane->textCursor();
    const QTextBlock block = cursor.block();
    const int p = block.position();
    const int n = block.text().size();
    // The panel shows one line, so a longer selection is cut to its part on the cursor's line.
    // With a line of 20 characters at position 100 and a selection from 90 to 110, the row selects
    // 0 to 10.
    const int start = std::max(0, std::min(n, cursor.selectionStart() - p));
    const int end = std::max(0, std::min(n, cursor.selectionEnd() - p));
    m_contextPanel->syncSelection(pane == m_leftPane, start, end);
}

void TextCompareWidget::onCursorMoved(bool left)
{
    SyncedPlainTextEdit* pane = left ? m_leftPane : m_rightPane;
    const QTextCursor cursor = pane->textCursor();
    // While no edit is waiting for its snapshot, the committed state follows the cursor. Undo then
    // returns to where the cursor stood just before the edit and not to where it was at the last
    // commit.
    if (!m_snapshotPending && !m_restoring)
        m_history.setCommittedPlace(left, {cursor.blockNumber(), cursor.positionInBlock(), 0});
    // Code also moves the cursor of the pane without focus, and that must not change which side
    // counts as active.
    if (pane->hasFocus()) {
        m_lastActiveSide = left ? 1 : 2;
        updatePartnerLines(pane, cursor.blockNumber());
    }
}

void TextCompareWidget::onSelectionChanged(bool left)
{
    SyncedPlainTextEdit* pane = left ? m_leftPane : m_rightPane;
    m_wordSourcePane = pane;
    m_wordTimer.start();
    if (pane->hasFocus())
        mirrorSelection(pane);
}

// ---- copies and panel edits ----

bool TextCompareWidget::sideEditable(bool left) const
{
    // QTextCursor edits ignore the read-only state of a pane, so copies, replacements and panel
    // edits have to ask here before they touch a document.
    const SyncedPlainTextEdit* pane = left ? m_leftPane : m_rightPane;
    return pane && !pane->isReadOnly() && !m_structured && !m_isHex && !m_isDocument && !m_restoring;
}

// Compares at once instead of waiting for the timer. The gutters then offer the new blocks right
// away, and a second click does not use an index from before the copy.
void TextCompareWidget::afterCopy(bool left)
{
    Q_UNUSED(left);
    emit modificationChanged(m_leftModified || m_rightModified);
    runDiff();
    m_snapshotPending = true;
    m_snapshotTimer.start();
}

void TextCompareWidget::copyBlock(bool toRight, int blockIndex)
{
    if (m_structured || blockIndex < 0 || blockIndex >= m_hunks.size() || !sideEditable(!toRight))
        return;
    const DiffHunk h = m_hunks.at(blockIndex);
    if (!h.isChange || (h.leftEnd == h.leftStart && h.rightEnd == h.rightStart))
        return;
    const QStringList& from = (toRight ? m_leftLines : m_rightLines)->lines();
    const QStringList lines = toRight ? from.mid(h.leftStart, h.leftEnd - h.leftStart)
                                      : from.mid(h.rightStart, h.rightEnd - h.rightStart);
    // Places to return to on undo: the start of the block on both sides. m_snapshotPending is set
    // before the text changes, because onCursorMoved() would otherwise overwrite them with the
    // cursor moves of the copy.
    if (!m_snapshotPending)
        m_history.setCommittedPlaces({h.leftStart, 0, m_history.committed().leftPlace.scroll},
                                     {h.rightStart, 0, m_history.committed().rightPlace.scroll});
    m_snapshotPending = true;
    SyncedPlainTextEdit* target = toRight ? m_rightPane : m_leftPane;
    if (toRight)
        replaceLineRange(target->document(), h.rightStart, h.rightEnd - h.rightStart, lines);
    else
        replaceLineRange(target->document(), h.leftStart, h.leftEnd - h.leftStart, lines);
    moveCursorToLine(m_leftPane, h.leftStart);
    moveCursorToLine(m_rightPane, h.rightStart);
    afterCopy(!toRight);
}

void TextCompareWidget::copyBlockLeftToRight(int blockIndex)
{
    copyBlock(true, blockIndex);
}

void TextCompareWidget::copyBlockRightToLeft(int blockIndex)
{
    copyBlock(false, blockIndex);
}

void TextCompareWidget::copyCurrentLine(bool toLeft)
{
    if (m_structured || !sideEditable(toLeft))
        return;
    // The cursor's pane can be the source or the target; what counts is how far into the block its
    // line lies. If the cursor is in no change, the first line of the block visited last is
    // copied, and without such a block nothing happens.
    SyncedPlainTextEdit* pane = m_rightPane->hasFocus() ? m_rightPane : m_leftPane;
    const bool paneLeft = pane == m_leftPane;
    const int n = pane->textCursor().blockNumber();
    int block = changeBlockAt(m_hunks, paneLeft, n);
    int k = 0;
    if (block >= 0) {
        k = n - (paneLeft ? m_hunks.at(block).leftStart : m_hunks.at(block).rightStart);
    } else if (m_currentBlock >= 0 && m_currentBlock < m_hunks.size() && m_hunks.at(m_currentBlock).isChange) {
        block = m_currentBlock;
    } else {
        return;
    }
    const DiffHunk h = m_hunks.at(block);
    // From the source side S to the target side T.
    const int sStart = toLeft ? h.rightStart : h.leftStart;
    const int sCount = toLeft ? h.rightEnd - h.rightStart : h.leftEnd - h.leftStart;
    const int tStart = toLeft ? h.leftStart : h.rightStart;
    const int tEnd = toLeft ? h.leftEnd : h.rightEnd;
    const int tCount = tEnd - tStart;
    if (k < 0 || k >= sCount)
        return;
    SyncedPlainTextEdit* source = toLeft ? m_rightPane : m_leftPane;
    SyncedPlainTextEdit* target = toLeft ? m_leftPane : m_rightPane;
    const int t = k < tCount ? tStart + k : tEnd;
    const int lastTarget = std::max(target->document()->blockCount() - 1, 0);
    if (!m_snapshotPending) {
        const PanePlace sourcePlace{sStart, 0, 0};
        // A line to be inserted at the end lies one past the last existing line, so the place for
        // undo is held within the text.
        const PanePlace targetPlace{std::min(t, lastTarget), 0, 0};
        m_history.setCommittedPlace(!toLeft, sourcePlace);
        m_history.setCommittedPlace(toLeft, targetPlace);
    }
    m_snapshotPending = true;
    const QString text = (toLeft ? m_rightLines : m_leftLines)->lines().value(sStart + k);
    if (k < tCount)
        replaceLineText(target->document(), tStart + k, text);
    else
        replaceLineRange(target->document(), tEnd, 0, {text});
    moveCursorToLine(source, sStart);
    moveCursorToLine(target, t);
    afterCopy(toLeft);
}

void TextCompareWidget::copyCurrentLineToLeft()
{
    copyCurrentLine(true);
}

void TextCompareWidget::copyCurrentLineToRight()
{
    copyCurrentLine(false);
}

void TextCompareWidget::copyAllLeftToRight()
{
    if (m_loading || m_structured || !sideEditable(false))
        return;
    if (!m_snapshotPending)
        m_history.setCommittedPlaces({0, 0, m_history.committed().leftPlace.scroll},
                                     {0, 0, m_history.committed().rightPlace.scroll});
    m_snapshotPending = true;
    const QStringList& left = m_leftLines->lines();
    // Only the range that differs is replaced, so the other lines keep their layout and the next
    // diff has less to compare.
    const LineRangeChange change = lineRangeChange(m_rightLines->lines(), left);
    if (change.changed)
        replaceLineRange(m_rightPane->document(), change.first, change.count, change.lines);
    afterCopy(false);
}

void TextCompareWidget::onPanelLineEdited(bool isLeft, int lineNo, const QString& text)
{
    if (m_structured || lineNo < 0 || !sideEditable(isLeft))
        return;
    SyncedPlainTextEdit* pane = isLeft ? m_leftPane : m_rightPane;
    // If the line did not change there is nothing to report. Otherwise the mirror's signal has
    // already set the flag and started the snapshot through onLinesEdited(). The diff waits for
    // its timer, since panel text can arrive key by key.
    if (!replaceLineText(pane->document(), lineNo, text))
        return;
    emit modificationChanged(m_leftModified || m_rightModified);
    m_diffTimer.start();
}

// ---- undo and redo ----

TextState TextCompareWidget::captureSnapshot() const
{
    // The line lists are implicitly shared, so a snapshot copies no text until a mirror changes
    // its list.
    TextState s;
    const auto place = [](SyncedPlainTextEdit* pane) {
        PanePlace p;
        if (pane) {
            const QTextCursor cursor = pane->textCursor();
            p.block = cursor.blockNumber();
            p.column = cursor.positionInBlock();
            p.scroll = pane->verticalScrollBar()->value();
        }
        return p;
    };
    if (m_leftLines)
        s.left = m_leftLines->lines();
    if (m_rightLines)
        s.right = m_rightLines->lines();
    s.leftPlace = place(m_leftPane);
    s.rightPlace = place(m_rightPane);
    return s;
}

void TextCompareWidget::commitSnapshot()
{
    if (m_restoring || !m_leftPane || !m_rightPane)
        return;
    m_snapshotTimer.stop();
    m_history.commit(captureSnapshot());
    m_snapshotPending = false;
}

// Puts the changed lines back, then the cursors, then renews the diff, then scrolls. m_restoring
// is held all the while, so the replaced lines reach the dirty spans but start no snapshot.
void TextCompareWidget::restoreSnapshot(const TextSnapshot& step)
{
    if (!m_leftPane || !m_rightPane)
        return;
    m_restoring = true;
    const bool wasLeft = m_leftModified;
    const bool wasRight = m_rightModified;
    // Only the changed line ranges go back; the rest of each document keeps its layout.
    if (step.left.changed)
        replaceLineRange(m_leftPane->document(), step.left.first, step.left.count, step.left.lines);
    if (step.right.changed)
        replaceLineRange(m_rightPane->document(), step.right.first, step.right.count, step.right.lines);
    const auto place = [](SyncedPlainTextEdit* pane, const PanePlace& p) {
        QTextDocument* document = pane->document();
        const QTextBlock block = document->findBlockByNumber(std::clamp(p.block, 0, document->blockCount() - 1));
        QTextCursor cursor(block);
        // A block's length counts its end mark, so the last valid column is one less: "abc" has
        // length 4 and allows columns 0 to 3.
        cursor.setPosition(block.position() + std::clamp(p.column, 0, block.length() - 1));
        pane->setTextCursor(cursor);
    };
    place(m_leftPane, step.leftPlace);
    place(m_rightPane, step.rightPlace);
    runDiff();
    // Scrolling comes after runDiff(), because aligning there changes the height of the texts and
    // with it the range of the scroll bars. The flag keeps the two values apart.
    m_syncingScroll = true;
    m_leftPane->verticalScrollBar()->setValue(step.leftPlace.scroll);
    m_rightPane->verticalScrollBar()->setValue(step.rightPlace.scroll);
    m_leftPane->ensureCursorVisible();
    m_rightPane->ensureCursorVisible();
    m_syncingScroll = false;
    m_restoring = false;
    m_snapshotPending = false;
    // The flags follow the text: back to what was loaded or saved is unmodified.
    m_leftModified = sideModified(true);
    m_rightModified = sideModified(false);
    if (m_leftModified != wasLeft || m_rightModified != wasRight)
        emit modificationChanged(m_leftModified || m_rightModified);
}

void TextCompareWidget::stepHistory(bool back)
{
    if (!m_leftPane || !m_rightPane || m_structured || m_isHex || m_isDocument)
        return;
    // Edits still waiting for their timer become a step first. Undo would otherwise skip them and
    // apply its ranges to text that has moved on.
    commitSnapshot();
    const TextState& now = m_history.committed();
    TextSnapshot step;
    const bool done = back ? m_history.undo(now.leftPlace, now.rightPlace, &step)
                           : m_history.redo(now.leftPlace, now.rightPlace, &step);
    if (done)
        restoreSnapshot(step);
}

void TextCompareWidget::undo()
{
    stepHistory(true);
}

void TextCompareWidget::redo()
{
    stepHistory(false);
}

// ---- find and replace ----

SyncedPlainTextEdit* TextCompareWidget::otherPane(SyncedPlainTextEdit* pane) const
{
    if (pane == m_leftPane)
        return m_rightPane;
    if (pane == m_rightPane)
        return m_leftPane;
    return nullptr;
}

// Opens the bar for the active pane and takes a suitable selection as the search text. Signals are
// blocked meanwhile, so the search runs once at the end and not also while the text is set. The
// bar has to be shown before that, because rerunSearch() does nothing for a hidden one.
void TextCompareWidget::showFindBar(bool withReplace)
{
    if (!m_findBar || !m_leftPane || !m_rightPane)
        return;
    m_findTargetPane = activePane();
    const QString selected = m_findTargetPane->textCursor().selectedText();
    if (isFindableSelection(selected)) {
        const QSignalBlocker quiet(m_findEdit);
        m_findEdit->setText(selected);
    }
    m_findBar->show();
    m_replaceToggle->setChecked(withReplace);
    m_replaceRow->setVisible(withReplace);
    m_findEdit->setFocus();
    m_findEdit->selectAll();
    rerunSearch();
}

// Searches anew and starts at the first match. Text and case are stored with the results, so that
// searchStale() can tell later whether they still fit the bar. This runs for each typed character,
// hence the match is selected without centring the view.
void TextCompareWidget::rerunSearch()
{
    if (!m_findBar || !m_findBar->isVisible() || !m_leftPane || !m_rightPane)
        return;
    if (!m_findTargetPane)
        m_findTargetPane = activePane();
    m_lastFindText = m_findEdit->text();
    m_lastFindCase = m_matchCaseCheck->isChecked();
    m_findResults.clear();
    m_currentResult = -1;
    if (!m_lastFindText.isEmpty()) {
        m_findResults = findAllMatches(m_findTargetPane->document(), m_lastFindText, m_lastFindCase);
        if (!m_findResults.isEmpty())
            m_currentResult = 0;
    }
    updateFindMarks();
    if (m_currentResult >= 0)
        selectCurrentMatch(false);
}

// An empty result list counts as stale too, so findStep() searches again and never divides by a
// count of 0.
bool TextCompareWidget::searchStale() const
{
    return m_findEdit->text() != m_lastFindText || m_matchCaseCheck->isChecked() != m_lastFindCase
        || m_findResults.isEmpty();
}

void TextCompareWidget::findStep(bool forward)
{
    if (!m_findBar || !m_findBar->isVisible() || !m_leftPane || !m_rightPane)
        return;
    if (!m_findTargetPane)
        m_findTargetPane = activePane();
    if (searchStale()) {
        rerunSearch();
        return;
    }
    const int n = m_findResults.size();
    // Wraps at both ends. With 5 matches, going on from 4 leads to 0, and going back from 0 gives
    // (0 - 1 + 5) % 5, which is 4; the added count keeps the value from being negative.
    m_currentResult = forward ? (m_currentResult + 1) % n : (m_currentResult - 1 + n) % n;
    updateFindMarks();
    selectCurrentMatch(true);
}

void TextCompareWidget::findNext()
{
    findStep(true);
}

void TextCompareWidget::findPrevious()
{
    findStep(false);
}

// Searches from the cursor and not from the last match, also with the bar closed, which it then
// opens. Without a search text it only shows the bar for input.
void TextCompareWidget::findFromCursor(bool forward, bool takeSelection)
{
    if (!m_findBar || !m_leftPane || !m_rightPane)
        return;
    SyncedPlainTextEdit* pane = activePane();
    if (takeSelection) {
        const QString selected = pane->textCursor().selectedText();
        if (isFindableSelection(selected)) {
            const QSignalBlocker quiet(m_findEdit);
            m_findEdit->setText(selected);
        }
    }
    if (m_findEdit->text().isEmpty()) {
        showFindBar(false);
        return;
    }
    SyncedPlainTextEdit* previous = m_findTargetPane;
    m_findTargetPane = pane;
    if (!m_findBar->isVisible())
        m_findBar->show();
    // Taken before the search, because rerunSearch() selects the first match and so moves the
    // pane's cursor. The step has to start from where the user was.
    const QTextCursor cursor = pane->textCursor();
    if (pane != previous || searchStale())
        rerunSearch();
    if (m_findResults.isEmpty())
        return;
    m_currentResult = findStepTarget(m_findResults, forward, takeSelection, cursor.hasSelection(),
                                     cursor.selectionStart(), cursor.selectionEnd(), cursor.position());
    updateFindMarks();
    selectCurrentMatch(true);
}

// Marks the matches in both panes. The searched pane shows the current one; the other shows the
// match nearest to the partner of that line, or to the start of its text if there is no partner.
void TextCompareWidget::updateFindMarks()
{
    SyncedPlainTextEdit* target = m_findTargetPane;
    if (!target) {
        m_leftPane->clearFindMatches();
        m_rightPane->clearFindMatches();
        m_matchCountLabel->clear();
        return;
    }
    target->setFindMatches(m_findResults, m_currentResult);
    const QString text = m_findEdit->text();
    if (SyncedPlainTextEdit* other = otherPane(target)) {
        if (text.isEmpty()) {
            other->clearFindMatches();
        } else {
            const QVector<TextRange> matches = findAllMatches(other->document(), m_lastFindText, m_lastFindCase);
            int current = -1;
            if (m_currentResult >= 0 && m_currentResult < m_findResults.size()) {
                const int line = target->document()->findBlock(m_findResults.at(m_currentResult).first).blockNumber();
                const int mapped = partnerLine(m_hunks, target == m_leftPane, line);
                const QTextBlock block = other->document()->findBlockByNumber(mapped);
                current = nearestMatch(matches, block.isValid() && mapped >= 0 ? block.position() : 0);
            }
            other->setFindMatches(matches, current);
        }
    }
    if (text.isEmpty())
        m_matchCountLabel->clear();
    else if (m_findResults.isEmpty())
        m_matchCountLabel->setText(tr("无匹配"));
    else
        m_matchCountLabel->setText(QStringLiteral("%1 / %2").arg(m_currentResult + 1).arg(m_findResults.size()));
}

// The anchor goes to the start of the match and the cursor to its end, so the match is selected
// and a search from the cursor can go on behind it.
void TextCompareWidget::selectCurrentMatch(bool centre)
{
    if (!m_findTargetPane || m_currentResult < 0 || m_currentResult >= m_findResults.size())
        return;
    const TextRange match = m_findResults.at(m_currentResult);
    QTextCursor cursor(m_findTargetPane->document());
    cursor.setPosition(match.first);
    cursor.setPosition(match.second, QTextCursor::KeepAnchor);
    m_findTargetPane->setTextCursor(cursor);
    if (centre)
        m_findTargetPane->centerCursor();
}

void TextCompareWidget::replaceCurrent()
{
    if (!m_findBar->isVisible() || m_isHex || m_isDocument || !m_findTargetPane || m_findResults.isEmpty()
        || m_currentResult < 0 || m_currentResult >= m_findResults.size())
        return;
    if (!sideEditable(m_findTargetPane == m_leftPane))
        return;
    // The replacement moves the later matches, and the new search starts again at the first. The
    // old position is kept to find the match from which to go on.
    const int start = m_findResults.at(m_currentResult).first;
    replaceRanges(m_findTargetPane->document(), {m_findResults.at(m_currentResult)}, m_replaceEdit->text());
    rerunSearch();
    if (m_findResults.isEmpty())
        return;
    m_currentResult = matchAfterReplace(m_findResults, start);
    updateFindMarks();
    selectCurrentMatch(true);
}

void TextCompareWidget::replaceAll()
{
    if (!m_findBar->isVisible() || m_isHex || m_isDocument || !m_findTargetPane || m_findEdit->text().isEmpty())
        return;
    if (!sideEditable(m_findTargetPane == m_leftPane))
        return;
    // Results that do not fit the bar any more are renewed first, because the replacement below
    // uses the text and case stored by the last search.
    if (m_findResults.isEmpty() || searchStale()) {
        m_findTargetPane->clearFindMatches();
        rerunSearch();
    }
    if (m_findResults.isEmpty())
        return;
    // Every occurrence, past the limit of the marks, in one edit.
    const QVector<TextRange> all = findAllMatches(m_findTargetPane->document(), m_lastFindText, m_lastFindCase, -1);
    const int count = replaceRanges(m_findTargetPane->document(), all, m_replaceEdit->text());
    rerunSearch();
    m_statusLabel->setText(tr("已全部替换 %1 处").arg(count));
}

// The results are dropped, which makes the next F3 search again. The searched pane is kept, so it
// can take the focus back.
void TextCompareWidget::closeFindBar()
{
    m_findBar->hide();
    m_leftPane->clearFindMatches();
    m_rightPane->clearFindMatches();
    m_findResults.clear();
    m_currentResult = -1;
    m_matchCountLabel->clear();
    if (m_findTargetPane)
        m_findTargetPane->setFocus();
}

// Marks the selected word in both panes. The pane whose selection changed last supplies it, and a
// selection that is no single word clears the marks.
void TextCompareWidget::markWordOccurrences()
{
    if (!m_leftPane || !m_rightPane || !m_wordSourcePane)
        return;
    const QString selected = m_wordSourcePane->textCursor().selectedText();
    const QString word = isMarkableWord(selected) ? selected : QString();
    for (SyncedPlainTextEdit* pane : {m_leftPane, m_rightPane})
        pane->setWordMarks(word.isEmpty() ? QVector<TextRange>() : wordMarks(pane->document(), word));
}

// ---- full screen ----

void TextCompareWidget::setFullScreenMode(bool on)
{
    // Hides the bars around the panes and shows the floating buttons, and undoes both on leaving.
    // Whether the path bar comes back depends on m_pathBarVisible, which may have been changed
    // meanwhile.
    if (on == m_fullScreen)
        return;
    m_fullScreen = on;
    m_pathBar->setVisible(!on && m_pathBarVisible);
    m_bottomBar->setVisible(!on);
    if (m_contextPanel)
        m_contextPanel->setVisible(!m_isHex && !m_isDocument && !m_structured);
    layout()->setContentsMargins(on ? 0 : 4, on ? 0 : 4, on ? 0 : 4, on ? 0 : 4);
    if (on) {
        // Remembered before hiding, so that leaving full screen brings back only a find bar that
        // was open before.
        m_findBarWasVisible = m_findBar->isVisible();
        m_findBar->hide();
        showNavBar();
    } else {
        if (m_findBarWasVisible)
            m_findBar->show();
        m_findBarWasVisible = false;
        m_navHideTimer.stop();
        m_fullScreenNav->hide();
        positionNavBar();
    }
}

// Each mouse move near the bar comes here and starts the hide timer again, so the bar stays for as
// long as the pointer keeps moving there.
void TextCompareWidget::showNavBar()
{
    if (!m_fullScreen || !m_fullScreenNav)
        return;
    if (m_fullScreenNav->layout())
        m_fullScreenNav->layout()->activate();
    positionNavBar();
    m_fullScreenNav->show();
    m_fullScreenNav->raise();
    m_navHideTimer.start();
}

void TextCompareWidget::positionNavBar()
{
    if (!m_fullScreenNav)
        return;
    m_fullScreenNav->adjustSize();
    // Applies pending layout changes first. The panel may just have been shown or hidden, and its
    // height decides how high the bar has to sit; a hidden panel counts as 0.
    if (layout())
        layout()->activate();
    const int panel = (m_contextPanel && m_contextPanel->isVisible()) ? m_contextPanel->height() : 0;
    m_fullScreenNav->move(navBarPosition(size(), m_fullScreenNav->size(), panel));
}

void TextCompareWidget::onNavHideTimeout()
{
    if (!m_fullScreen)
        return;
    // A bar under the pointer is not taken away. The timer starts again and asks once more after
    // the same delay.
    if (m_fullScreenNav->rect().contains(m_fullScreenNav->mapFromGlobal(QCursor::pos()))) {
        m_navHideTimer.start();
        return;
    }
    m_fullScreenNav->hide();
}

// Brings the floating buttons back when the pointer comes near their zone. The position is mapped
// to this page first, since each watched widget reports its own coordinates. The event is only
// observed and goes on to its receiver.
bool TextCompareWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (m_fullScreen && event->type() == QEvent::MouseMove) {
        if (auto* widget = qobject_cast<QWidget*>(watched)) {
            const auto* move = static_cast<QMouseEvent*>(event);
            const QPoint at = widget == this ? move->pos() : widget->mapTo(this, move->pos());
            if (inNavBarZone(at.y(), height()))
                showNavBar();
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The floating bar belongs to no layout, so it has to be moved by hand when the page changes size.
void TextCompareWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    positionNavBar();
}

} // namespace vexalo
