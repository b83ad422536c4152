/*
 * Builds the start page: a header, six cards, and a searchable list of recent sessions. The page
 * opens no comparison itself; clicks and choices leave it as signals for its owner.
 * setRecentSessions() stores the sessions and looks up their missing paths, and
 * rebuildRecentList() fills the list from that stored copy, again on each change of the search
 * text or the type filter. The two paths of a session and its type travel in the item's data
 * roles, from which reopenCurrent() builds its signal.
 */
#include "ui/shell/welcomewidget.h"


#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace vexalo {

namespace {

const QColor kMessageRowColor(150, 150, 150);
const QColor kMissingPathColor(0xE0, 0x7B, 0x00);

// Other words get the document icon, just as rebuildRecentList() falls back to the text
// comparison's name.
QString typeIcon(const QString& type)
{
    if (type == QLatin1String("folder"))
        return QStringLiteral("📁");
    if (type == QLatin1String("image"))
        return QStringLiteral("🖼️");
    if (type == QLatin1String("table"))
        return QStringLiteral("📊");
    return QStringLiteral("📄");
}

QLabel* namedLabel(const QString& text, const char* objectName)
{
    auto* label = new QLabel(text);
    label->setObjectName(QLatin1String(objectName));
    return label;
}

} // namespace

WelcomeWidget::WelcomeWidget(QWidget* parent)
    : QWidget(parent)
{
    // The page scrolls when the window is smaller than its content, which would otherwise set the
    // window's minimum size.
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the content grow with the page; otherwise it would keep its own size and the recent
    // list couldn't use the free height.
    scroll->setWidgetResizable(true);
    auto* content = new QWidget;
    auto* pageLayout = new QVBoxLayout(this);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(scroll);

    auto* outer = new QVBoxLayout(content);
    outer->setContentsMargins(40, 30, 40, 20);
    outer->setSpacing(20);

    auto* header = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    titles->addWidget(namedLabel(QStringLiteral("Vexalo"), "WelcomeTitle"));
    titles->addWidget(namedLabel(tr("跨平台文件/文件夹对比工具 · 支持 Windows / Linux x86_64 / Linux arm64"), "WelcomeSubtitle"));
    header->addLayout(titles);
    header->addStretch();
    // The version is read once, so it has to be set on the application before this page is built.
    header->addWidget(namedLabel(QStringLiteral("v%1").arg(QCoreApplication::applicationVersion()), "WelcomeVersion"));
    auto* homeButton = new QPushButton(tr("访问主页"));
    homeButton->setObjectName(QStringLiteral("WelcomeHomeBtn"));
    connect(homeButton, &QPushButton::clicked, this, &WelcomeWidget::requestHelp);
    header->addWidget(homeButton);
    outer->addLayout(header);

    outer->addWidget(namedLabel(tr("开始比较"), "WelcomeSection"));

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(16);
    // A card's click is connected straight to the signal given in its row.
    struct Card {
        QString icon;
        QString title;
        QString description;
        void (WelcomeWidget::*signal)();
    };
    const Card cards[] = {
        {QStringLiteral("📁"), tr("文件夹对比"), tr("对比两个目录，递归列出所有文件差异"),
         &WelcomeWidget::requestNewFolderCompare},
        {QStringLiteral("📄"), tr("文本对比"), tr("逐行对比两个文件，实时差异标记（可编辑）"),
         &WelcomeWidget::requestNewTextCompare},
        {QStringLiteral("🖼️"), tr("图像对比"), tr("并排/差异高亮，缩放平移与像素取色"),
         &WelcomeWidget::requestNewImageCompare},
        {QStringLiteral("📊"), tr("表格对比"), tr("CSV / Excel 单元格差异，支持主键列对齐"),
         &WelcomeWidget::requestNewTableCompare},
        {QStringLiteral("🔄"), tr("文件夹同步"), tr("单向/双向/镜像同步，预览后执行"), &WelcomeWidget::requestNewFolderSync},
        {QStringLiteral("⚙️"), tr("设置"), tr("比较准则、过滤器、主题颜色、默认路径"), &WelcomeWidget::requestSettings},
    };
    // The bound has to match the number of cards above. They stand three to a row: i = 4 goes to
    // row 4 / 3 = 1, column 4 % 3 = 1.
    for (int i = 0; i < 6; ++i) {
        QPushButton* card = makeCard(cards[i].icon, cards[i].title, cards[i].description);
        connect(card, &QPushButton::clicked, this, cards[i].signal);
        grid->addWidget(card, i / 3, i % 3);
    }
    outer->addLayout(grid);

    auto* recentRow = new QHBoxLayout;
    recentRow->setSpacing(8);
    recentRow->addWidget(namedLabel(tr("最近会话"), "WelcomeSection"));
    m_searchEdit = new QLineEdit;
    m_searchEdit->setPlaceholderText(tr("搜索路径…"));
    m_searchEdit->setClearButtonEnabled(true);
    m_searchEdit->setFixedWidth(220);
    m_searchEdit->setToolTip(tr("按左侧/右侧路径或时间搜索"));
    recentRow->addWidget(m_searchEdit);
    m_kindFilter = new QComboBox;
    // The number, not the translated label, is what rebuildRecentList() hands to
    // recentSessionTypeWord(), so a label can be reworded but its value has to fit that function.
    m_kindFilter->addItem(tr("全部"), 0);
    m_kindFilter->addItem(tr("文件夹对比"), 1);
    m_kindFilter->addItem(tr("文本对比"), 2);
    m_kindFilter->addItem(tr("图像对比"), 3);
    m_kindFilter->addItem(tr("表格对比"), 4);
    m_kindFilter->setFixedWidth(110);
    m_kindFilter->setToolTip(tr("按会话类型过滤"));
    recentRow->addWidget(m_kindFilter);
    recentRow->addStretch();
    auto* reopenButton = new QPushButton(tr("重新开始比较"));
    auto* clearButton = new QPushButton(tr("清空记录"));
    for (QPushButton* button : {reopenButton, clearButton}) {
        button->setObjectName(QStringLiteral("WelcomeSmallBtn"));
        button->setCursor(Qt::PointingHandCursor);
        recentRow->addWidget(button);
    }
    outer->addLayout(recentRow);

    m_recentList = new QListWidget;
    m_recentList->setObjectName(QStringLiteral("WelcomeRecentList"));
    m_recentList->setMinimumHeight(150);
    // Its height is what the page has left: the page asks no more of the window than the minimum.
    m_recentList->setSizePolicy(m_recentList->sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
    m_recentList->setAlternatingRowColors(true);
    // With no horizontal scroll bar, a long row is shortened in the middle, which keeps the icon
    // at its start and the time at its end in view.
    m_recentList->setTextElideMode(Qt::ElideMiddle);
    m_recentList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_recentList->setSelectionMode(QAbstractItemView::SingleSelection);
    // Without this policy customContextMenuRequested isn't emitted and onRecentContextMenu()
    // wouldn't run.
    m_recentList->setContextMenuPolicy(Qt::CustomContextMenu);
    outer->addWidget(m_recentList, 1);

    QLabel* tips = namedLabel(tr("💡 提示：可以直接把文件夹或文件拖到窗口上开始对比"), "WelcomeTips");
    tips->setAlignment(Qt::AlignCenter);
    outer->addWidget(tips);
    // Set after the content has its layout, as QScrollArea requires; the scroll area also takes
    // ownership of the content here.
    scroll->setWidget(content);

    // Connected after the widgets exist: filling m_kindFilter already changes its index, and a
    // rebuild at that point would use m_recentList before it is created.
    connect(m_searchEdit, &QLineEdit::textChanged, this, &WelcomeWidget::rebuildRecentList);
    connect(m_kindFilter, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &WelcomeWidget::rebuildRecentList);
    connect(m_recentList, &QListWidget::itemActivated, this, &WelcomeWidget::onRecentItemActivated);
    connect(reopenButton, &QPushButton::clicked, this, &WelcomeWidget::onReopenSelected);
    // Clearing is merely requested: the rows stay until setRecentSessions() brings a new list.
    connect(clearButton, &QPushButton::clicked, this, &WelcomeWidget::requestClearRecentSessions);
    connect(m_recentList, &QWidget::customContextMenuRequested, this, &WelcomeWidget::onRecentContextMenu);

    rebuildRecentList();
}

// Returns a button with three labels laid out inside it. A push button takes its size hint from
// its own text and icon, not from such a layout, so the minimum height is what gives the labels
// room. The card has no parent until the grid's layout gives it one.
QPushButton* WelcomeWidget::makeCard(const QString& icon, const QString& title, const QString& description)
{
    auto* card = new QPushButton;
    card->setCursor(Qt::PointingHandCursor);
    card->setProperty("welcomeCard", true);
    card->setMinimumHeight(160);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(8);
    auto* iconLabel = new QLabel(icon);
    iconLabel->setStyleSheet(QStringLiteral("font-size: 36px;"));
    // One height for every icon, whichever font draws it, so that the cards' texts line up.
    iconLabel->setFixedHeight(52);
    QLabel* titleLabel = namedLabel(title, "WelcomeCardTitle");
    QLabel* descLabel = namedLabel(description, "WelcomeCardDesc");
    descLabel->setWordWrap(true);
    for (QLabel* label : {iconLabel, titleLabel, descLabel}) {
        label->setAlignment(Qt::AlignCenter);
        // Clicks on the texts belong to the card.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(label);
    }
    return card;
}

// The marks for missing paths are as old as this call: a folder deleted or restored later shows
// its new state after the next one.
void WelcomeWidget::setRecentSessions(const QVector<RecentSessionEntry>& sessions)
{
    m_recentSessions = sessions;
    // Looked up once per list, not again on every keystroke of the search.
    m_missingPaths.clear();
    for (const RecentSessionEntry& entry : sessions) {
        // The newline keeps apart pairs that would otherwise join to the same text, such as "ab" +
        // "c" and "a" + "bc". rebuildRecentList() has to build the key in the same way.
        const QString key = entry.left + QLatin1Char('\n') + entry.right;
        if (!m_missingPaths.contains(key))
            m_missingPaths.insert(key, firstMissingPath(entry.left, entry.right));
    }
    rebuildRecentList();
}

void WelcomeWidget::setRecentFolders(const QStringList& folders)
{
    m_recentFolders = folders;
}

void WelcomeWidget::setRecentFiles(const QStringList& files)
{
    m_recentFiles = files;
}

void WelcomeWidget::onFolderCompareClicked()
{
    emit requestNewFolderCompare();
}

void WelcomeWidget::onTextCompareClicked()
{
    emit requestNewTextCompare();
}

void WelcomeWidget::onImageCompareClicked()
{
    emit requestNewImageCompare();
}

void WelcomeWidget::onTableCompareClicked()
{
    emit requestNewTableCompare();
}

void WelcomeWidget::onFolderSyncClicked()
{
    emit requestNewFolderSync();
}

void WelcomeWidget::onSettingsClicked()
{
    emit requestSettings();
}

void WelcomeWidget::onReopenSelected()
{
    reopenCurrent(false);
}

void WelcomeWidget::onRecentItemActivated()
{
    reopenCurrent(false);
}

void WelcomeWidget::onRecentContextMenu(const QPoint& pos)
{
    QListWidgetItem* item = m_recentList->itemAt(pos);
    if (!item || !(item->flags() & Qt::ItemIsEnabled))
        return;
    // reopenCurrent() works on the current item, so the row under the pointer has to become it
    // before the menu runs.
    m_recentList->setCurrentItem(item);
    QMenu menu(this);
    connect(menu.addAction(tr("打开（已打开则定位）")), &QAction::triggered, this, [this] { reopenCurrent(false); });
    connect(menu.addAction(tr("开始新的比较")), &QAction::triggered, this, [this] { reopenCurrent(true); });
    // pos is relative to the viewport, not to the list with its frame. exec() blocks, so the menu
    // on the stack lives until the choice has been handled.
    menu.exec(m_recentList->viewport()->mapToGlobal(pos));
}

// Activation, the button and the menu all end here; forceNew is true for the menu's second entry
// alone. Without a current row, or on a message row, nothing is emitted.
void WelcomeWidget::reopenCurrent(bool forceNew)
{
    QListWidgetItem* item = m_recentList->currentItem();
    if (!item || !(item->flags() & Qt::ItemIsEnabled))
        return;
    // toString() makes copies, so the values hold even if a receiver refills the list and deletes
    // the item during the signal. Don't use item after this.
    emit requestReopenSession(item->data(LeftPathRole).toString(), item->data(RightPathRole).toString(),
                              item->data(TypeRole).toString(), forceNew);
}

void WelcomeWidget::addMessageRow(const QString& text)
{
    auto* item = new QListWidgetItem(text, m_recentList);
    // Without flags the row can't be selected, and the ItemIsEnabled tests keep it from being
    // reopened or getting a menu.
    item->setFlags(Qt::NoItemFlags);
    item->setForeground(kMessageRowColor);
}

// clear() deletes the items, so the current row is lost at each rebuild. An empty history and a
// filter without matches get different messages.
void WelcomeWidget::rebuildRecentList()
{
    m_recentList->clear();
    if (m_recentSessions.isEmpty()) {
        addMessageRow(tr("暂无历史会话 — 打开一次对比后，记录会显示在这里"));
        return;
    }
    const QVector<RecentSessionEntry> kept =
        filterRecentSessions(m_recentSessions, m_searchEdit->text().trimmed(),
                             recentSessionTypeWord(m_kindFilter->currentData().toInt()));
    if (kept.isEmpty()) {
        addMessageRow(tr("没有匹配的会话 — 试试其它关键字或筛选条件"));
        return;
    }
    for (const RecentSessionEntry& entry : kept) {
        // One arg() call with four values fills the places in a single pass; chained calls would
        // take a "%3" inside a path for a place to fill. The item adds itself to the list, which
        // then owns it.
        auto* item = new QListWidgetItem(QStringLiteral("%1  %2   ↔   %3      · %4")
                                             .arg(typeIcon(entry.type), entry.left, entry.right, entry.time),
                                         m_recentList);
        item->setData(LeftPathRole, entry.left);
        item->setData(RightPathRole, entry.right);
        item->setData(TypeRole, entry.type);
        QString kind = tr("文本对比");
        if (entry.type == QLatin1String("folder"))
            kind = tr("文件夹对比");
        else if (entry.type == QLatin1String("image"))
            kind = tr("图像对比");
        else if (entry.type == QLatin1String("table"))
            kind = tr("表格对比");
        QString toolTip = tr("%1\n左侧: %2\n右侧: %3\n时间: %4").arg(kind, entry.left, entry.right, entry.time);
        // An empty value means nothing is missing. A missing path changes colour and tool tip, but
        // the row stays enabled and can be reopened.
        const QString missing = m_missingPaths.value(entry.left + QLatin1Char('\n') + entry.right);
        if (!missing.isEmpty()) {
            item->setForeground(kMissingPathColor);
            toolTip += tr("\n\n路径不存在：%1").arg(missing);
        }
        item->setToolTip(toolTip);
    }
}

} // namespace vexalo
