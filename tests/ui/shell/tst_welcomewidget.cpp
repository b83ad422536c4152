// The welcome page shown offscreen: its cards, the recent-session rows with search and kind
// filter, the two message rows, missing paths, and reopening by activation, button and menu.

#include "tests/ui/support/guitest.h"
#include "ui/shell/welcomewidget.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace vexalo;
using namespace vexalo::test;

namespace {

// Translates in the page's own context, so the expected texts follow whatever language the test
// runs in. Without a translation the source text comes back.
QString wtr(const char* text)
{
    return QCoreApplication::translate("vexalo::WelcomeWidget", text);
}

// Returns the first button whose text matches exactly, or null if there is none. The text
// therefore has to go through wtr() as well.
QPushButton* buttonWithText(QWidget* page, const QString& text)
{
    for (QPushButton* button : page->findChildren<QPushButton*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// The page's cards in the grid's order (row by row).
QList<QPushButton*> cards(QWidget* page)
{
    QList<QPushButton*> found;
    for (QPushButton* button : page->findChildren<QPushButton*>()) {
        if (button->property("welcomeCard").toBool())
            found << button;
    }
    // findChildren follows the order of the widget tree, not the places on screen, so the cards
    // are sorted by y and then by x. The positions are valid only after the page has been shown
    // and laid out, and they compare only because the cards share one parent.
    std::sort(found.begin(), found.end(), [](QPushButton* a, QPushButton* b) {
        return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
    });
    return found;
}

// Runs pick on the popup menu that opens while call runs; false when none opened.
bool withPopupMenu(const std::function<void()>& call, const std::function<void(QMenu*)>& pick)
{
    // A menu run with exec() keeps call from returning while it is open, so nothing after call
    // could operate it. The timer keeps firing inside the menu's own event loop and does the work
    // from there.
    bool opened = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            // Stopped before pick runs, since pick may process events itself, for instance while
            // taking a screenshot, and would then be entered a second time.
            poll.stop();
            opened = true;
            pick(menu);
            // Closing the menu ends its event loop, which lets call return even if pick chose
            // nothing.
            menu->close();
        }
    });
    poll.start();
    call();
    // A menu that did not open would have had a chance by now.
    QTest::qWait(0);
    return opened;
}

} // namespace

class TestWelcomeWidget : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_leftFolder, m_rightFolder, m_leftFile, m_rightFile;

    // Tests address these rows by index, so their order matters. Rows 0 and 3 share the day
    // "03-04" so that a search for it finds two kinds, and the last row names a folder that is
    // never created.
    QVector<RecentSessionEntry> everyKind() const
    {
        return {
            {"folder", m_leftFolder, m_rightFolder, "03-04 10:00"},
            {"text", m_leftFile, m_rightFile, "05-06 11:00"},
            {"image", m_leftFile, m_rightFile, "07-08 12:00"},
            {"table", m_leftFile, m_rightFile, "03-04 13:00"},
            {"folder", m_leftFolder, m_dir.filePath("deleted folder"), "12-27 09:15"},
        };
    }

    // The page owns the other three widgets, so the pointers are good only as long as the Page is
    // kept.
    struct Page {
        std::unique_ptr<WelcomeWidget> widget;
        QListWidget* list = nullptr;
        QLineEdit* search = nullptr;
        QComboBox* kind = nullptr;
    };

    // Builds and shows a fresh page for each call, so no search text, filter or selection passes
    // from one test to another.
    Page page(const QVector<RecentSessionEntry>& sessions)
    {
        Page p;
        p.widget = std::make_unique<WelcomeWidget>();
        p.widget->setRecentSessions(sessions);
        showAndWait(p.widget.get(), QSize(1100, 820));
        p.list = p.widget->findChild<QListWidget*>(QStringLiteral("WelcomeRecentList"));
        // The search box and the kind box are found by type alone, so a second widget of either
        // type placed before them in the page would be picked up instead.
        p.search = p.widget->findChild<QLineEdit*>();
        p.kind = p.widget->findChild<QComboBox*>();
        return p;
    }

    static QStringList rowTexts(QListWidget* list)
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }

private slots:
    void initTestCase()
    {
        // Set before any page is built, since the page shows this version and layoutAndHooks
        // expects "v1.0".
        QCoreApplication::setApplicationVersion(QStringLiteral("1.0"));
        QVERIFY(m_dir.isValid());
        // The names serve the search tests: this one has Chinese characters and a blank, the next
        // one is all lower case so that a search in capitals has something to find.
        m_leftFolder = m_dir.filePath(QStringLiteral("项目 左"));
        m_rightFolder = m_dir.filePath(QStringLiteral("project right"));
        QVERIFY(QDir().mkpath(m_leftFolder));
        QVERIFY(QDir().mkpath(m_rightFolder));
        m_leftFile = m_dir.filePath(QStringLiteral("a.txt"));
        m_rightFile = m_dir.filePath(QStringLiteral("b.txt"));
        // Empty files are enough. They only have to exist, so that their rows are not marked as
        // having a missing path.
        for (const QString& file : {m_leftFile, m_rightFile}) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
    }

    void layoutAndHooks()
    {
        Page p = page({});
        // Names that the page's widgets must carry. The name is passed as the message, so a
        // failure tells which one is absent.
        for (const char* name : {"WelcomeTitle", "WelcomeSubtitle", "WelcomeVersion", "WelcomeHomeBtn", "WelcomeSection",
                                 "WelcomeCardTitle", "WelcomeCardDesc", "WelcomeSmallBtn", "WelcomeTips"})
            QVERIFY2(p.widget->findChild<QWidget*>(QLatin1String(name)), name);
        const QList<QPushButton*> all = cards(p.widget.get());
        QCOMPARE(all.size(), 6);
        for (QPushButton* card : all) {
            QCOMPARE(card->minimumHeight(), 160);
            QCOMPARE(card->cursor().shape(), Qt::PointingHandCursor);
        }
        QCOMPARE(all.at(0)->findChild<QLabel*>(QStringLiteral("WelcomeCardTitle"))->text(), wtr("文件夹对比"));
        QCOMPARE(p.widget->findChild<QLabel*>(QStringLiteral("WelcomeVersion"))->text(), QStringLiteral("v1.0"));
        // The cards of a row line up: their titles sit at one height.
        for (int i = 0; i < 6; ++i) {
            QLabel* title = all.at(i)->findChild<QLabel*>(QStringLiteral("WelcomeCardTitle"));
            // Integer division finds the first card of the same row of three: card 4 gives 4 / 3 *
            // 3 = 3, and card 2 gives 0. Both heights are measured inside their own card.
            QLabel* first = all.at(i / 3 * 3)->findChild<QLabel*>(QStringLiteral("WelcomeCardTitle"));
            QCOMPARE(title->y(), first->y());
        }
        QCOMPARE(all.at(5)->findChild<QLabel*>(QStringLiteral("WelcomeCardTitle"))->text(), wtr("设置"));
        QCOMPARE(p.search->width(), 220);
        QCOMPARE(p.search->placeholderText(), wtr("搜索路径…"));
        QCOMPARE(p.kind->width(), 110);
        QCOMPARE(p.kind->count(), 5);
        // The data of each entry equals its index, which is why the filter tests can choose a kind
        // by number.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(p.kind->itemData(i).toInt(), i);
        QCOMPARE(p.list->textElideMode(), Qt::ElideMiddle);
        QCOMPARE(p.list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(p.list->contextMenuPolicy(), Qt::CustomContextMenu);
        QVERIFY(p.list->minimumHeight() >= 150);
    }

    // The content keeps its size and scrolls; the page does not hold its window at that size.
    void smallWindowScrolls()
    {
        Page p = page(everyKind());
        p.widget->resize(900, 480);
        QTRY_COMPARE(p.widget->size(), QSize(900, 480));
        // A minimum height of 480 or more would have stopped the window from getting this small,
        // and the scroll bar would never be needed.
        QVERIFY(p.widget->minimumSizeHint().height() < 480);
        auto* scroll = p.widget->findChild<QScrollArea*>();
        QVERIFY(scroll);
        QTRY_VERIFY(scroll->verticalScrollBar()->isVisible());
        // The list and the cards keep their minimum heights, which shows that the content scrolls
        // and is not squeezed to fit.
        QVERIFY(p.list->height() >= 150);
        for (QPushButton* card : cards(p.widget.get()))
            QVERIFY(card->height() >= 160);
        saveScreenshot(p.widget.get(), QStringLiteral("small"));
    }

    void cardSignals_data()
    {
        QTest::addColumn<int>("card");
        QTest::addColumn<QByteArray>("signal");
        // The numbers are positions in the sorted result of cards(). The signals are stored as
        // SIGNAL() strings because a data column needs one common type.
        QTest::newRow("folder") << 0 << QByteArray(SIGNAL(requestNewFolderCompare()));
        QTest::newRow("text") << 1 << QByteArray(SIGNAL(requestNewTextCompare()));
        QTest::newRow("image") << 2 << QByteArray(SIGNAL(requestNewImageCompare()));
        QTest::newRow("table") << 3 << QByteArray(SIGNAL(requestNewTableCompare()));
        QTest::newRow("sync") << 4 << QByteArray(SIGNAL(requestNewFolderSync()));
        QTest::newRow("settings") << 5 << QByteArray(SIGNAL(requestSettings()));
    }
    void cardSignals()
    {
        QFETCH(int, card);
        QFETCH(QByteArray, signal);
        Page p = page({});
        // The spy takes the signal as text here, so a misspelled or renamed signal shows up when
        // the test runs and not when it is compiled.
        QSignalSpy spy(p.widget.get(), signal.constData());
        QPushButton* button = cards(p.widget.get()).at(card);
        // A click on the card's title text counts for the card.
        QLabel* title = button->findChild<QLabel*>(QStringLiteral("WelcomeCardTitle"));
        QTest::mouseClick(button, Qt::LeftButton, {}, title->geometry().center());
        QCOMPARE(spy.count(), 1);
        // The slot of the same card emits the same signal.
        const char* slotNames[] = {"onFolderCompareClicked", "onTextCompareClicked", "onImageCompareClicked",
                               "onTableCompareClicked", "onFolderSyncClicked", "onSettingsClicked"};
        // Calls the slot by its name, which works only while it is declared as a slot or
        // invokable. A renamed one makes this return false.
        QVERIFY(QMetaObject::invokeMethod(p.widget.get(), slotNames[card]));
        // The spy keeps counting: one signal from the click and one from the slot.
        QCOMPARE(spy.count(), 2);
    }

    void homeAndClearButtons()
    {
        Page p = page(everyKind());
        // Each button has its own spy, and both are checked after both clicks, so a button that
        // set off the other's signal as well would be noticed.
        QSignalSpy help(p.widget.get(), &WelcomeWidget::requestHelp);
        QSignalSpy clear(p.widget.get(), &WelcomeWidget::requestClearRecentSessions);
        QTest::mouseClick(p.widget->findChild<QPushButton*>(QStringLiteral("WelcomeHomeBtn")), Qt::LeftButton);
        QTest::mouseClick(buttonWithText(p.widget.get(), wtr("清空记录")), Qt::LeftButton);
        QCOMPARE(help.count(), 1);
        QCOMPARE(clear.count(), 1);
        // The page never clears its own copy: the window hands it the new list.
        QCOMPARE(p.list->count(), 5);
    }

    void filter_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("times");  // the kept rows, by their shown time
        QTest::newRow("all") << "" << 0 << QStringList{"03-04 10:00", "05-06 11:00", "07-08 12:00", "03-04 13:00", "12-27 09:15"};
        QTest::newRow("capitals find lower case") << "PROJECT RIGHT" << 0 << QStringList{"03-04 10:00"};
        QTest::newRow("blanks around the search trimmed") << "  project right " << 0 << QStringList{"03-04 10:00"};
        // Two rows share this left folder, and one of them has a missing right side. A missing
        // path does not keep a row from being found.
        QTest::newRow("CJK path") << "项目" << 0 << QStringList{"03-04 10:00", "12-27 09:15"};
        QTest::newRow("month and day as shown") << "03-04" << 0 << QStringList{"03-04 10:00", "03-04 13:00"};
        QTest::newRow("folder kind") << "" << 1 << QStringList{"03-04 10:00", "12-27 09:15"};
        QTest::newRow("text kind") << "" << 2 << QStringList{"05-06 11:00"};
        QTest::newRow("image kind") << "" << 3 << QStringList{"07-08 12:00"};
        // Both conditions have to hold: "03-04" finds the folder row and the table row, and kind 4
        // keeps only the table row.
        QTest::newRow("table kind and day") << "03-04" << 4 << QStringList{"03-04 13:00"};
        QTest::newRow("no match") << "nowhere" << 0 << QStringList();
        // The time belongs to the text session, which the folder kind shuts out, so each condition
        // alone would find a row but the two together find none.
        QTest::newRow("kind and search without match") << "05-06" << 1 << QStringList();
    }
    void filter()
    {
        QFETCH(QString, search);
        QFETCH(int, kind);
        QFETCH(QStringList, times);
        Page p = page(everyKind());
        p.search->setText(search);
        p.kind->setCurrentIndex(kind);
        // When nothing matches, the list holds a single message row and is not empty, so this case
        // is checked separately.
        if (times.isEmpty()) {
            QCOMPARE(rowTexts(p.list), QStringList{wtr("没有匹配的会话 — 试试其它关键字或筛选条件")});
            // Without any flags the row cannot be selected or activated.
            QCOMPARE(p.list->item(0)->flags(), Qt::NoItemFlags);
            QCOMPARE(p.list->item(0)->foreground().color(), QColor(150, 150, 150));
            // The row carries no path, so there is nothing that could be reopened from it.
            QVERIFY(p.list->item(0)->data(WelcomeWidget::LeftPathRole).isNull());
            return;
        }
        QStringList shown;
        // Takes what follows the last separator of the row: a text ending in "      · 05-06 11:00"
        // gives "05-06 11:00". The blanks belong to the separator and must match the row's format
        // exactly.
        for (int i = 0; i < p.list->count(); ++i)
            shown << p.list->item(i)->text().section(QStringLiteral("      · "), 1);
        QCOMPARE(shown, times);
        // Clearing the search brings every row of the kind back.
        p.search->clear();
        // The kind has to be reset as well, or the rows of the other kinds would stay hidden.
        p.kind->setCurrentIndex(0);
        QCOMPARE(p.list->count(), 5);
    }

    void emptyHistory()
    {
        Page p = page({});
        QCOMPARE(rowTexts(p.list), QStringList{wtr("暂无历史会话 — 打开一次对比后，记录会显示在这里")});
        QCOMPARE(p.list->item(0)->flags(), Qt::NoItemFlags);
        saveScreenshot(p.widget.get(), QStringLiteral("empty"));
        // A search does not turn the empty history into "no match".
        p.search->setText(QStringLiteral("x"));
        QCOMPARE(rowTexts(p.list), QStringList{wtr("暂无历史会话 — 打开一次对比后，记录会显示在这里")});
        // The search text typed above stays in the box while the sessions are replaced, so the
        // next line changes a page that already has a history.
        p.widget->setRecentSessions(everyKind());
        p.search->setText(QStringLiteral("nowhere"));
        saveScreenshot(p.widget.get(), QStringLiteral("nomatch"));
    }

    void rowTextDataAndToolTip()
    {
        Page p = page(everyKind());
        saveScreenshot(p.widget.get(), QStringLiteral("recent"));
        // Both arrays follow the order of the first four entries of everyKind(), so one index
        // serves the icon, the kind and the entry.
        const QString icons[] = {QStringLiteral("📁"), QStringLiteral("📄"), QStringLiteral("🖼️"), QStringLiteral("📊")};
        const QString kinds[] = {wtr("文件夹对比"), wtr("文本对比"), wtr("图像对比"), wtr("表格对比")};
        const QVector<RecentSessionEntry> entries = everyKind();
        // Stops before the fifth entry, whose missing folder adds a further line to its tool tip.
        for (int i = 0; i < 4; ++i) {
            QListWidgetItem* item = p.list->item(i);
            const RecentSessionEntry& e = entries.at(i);
            // Passing all values to one arg() call fills them in together, so a percent sign with
            // a digit inside a path would not be taken for a placeholder.
            QCOMPARE(item->text(), QStringLiteral("%1  %2   ↔   %3      · %4").arg(icons[i], e.left, e.right, e.time));
            QCOMPARE(item->data(WelcomeWidget::LeftPathRole).toString(), e.left);
            QCOMPARE(item->data(WelcomeWidget::RightPathRole).toString(), e.right);
            QCOMPARE(item->data(WelcomeWidget::TypeRole).toString(), e.type);
            QCOMPARE(item->toolTip(), wtr("%1\n左侧: %2\n右侧: %3\n时间: %4").arg(kinds[i], e.left, e.right, e.time));
            QVERIFY(item->flags() & Qt::ItemIsEnabled);
            QVERIFY(item->flags() & Qt::ItemIsSelectable);
        }
        // An unknown type word shows as text.
        p.widget->setRecentSessions({{"merge", m_leftFile, m_rightFile, "x"}});
        // "merge" is none of the known types, and the row falls back to the icon and the kind name
        // of a text comparison.
        QVERIFY(p.list->item(0)->text().startsWith(QStringLiteral("📄  ")));
        QVERIFY(p.list->item(0)->toolTip().startsWith(wtr("文本对比") + QLatin1Char('\n')));
    }

    void missingPaths_data()
    {
        QTest::addColumn<bool>("leftGone");
        QTest::addColumn<bool>("rightGone");
        QTest::newRow("right folder deleted") << false << true;
        QTest::newRow("left gone") << true << false;
        // With both paths gone only the left one is named, so the expected ending contains a
        // single path.
        QTest::newRow("both gone: the left named") << true << true;
    }
    void missingPaths()
    {
        QFETCH(bool, leftGone);
        QFETCH(bool, rightGone);
        const QString left = leftGone ? m_dir.filePath("gone left") : m_leftFolder;
        const QString right = rightGone ? m_dir.filePath("gone right") : m_rightFolder;
        // The second row has two existing folders and serves as a control: it must stay without
        // the warning colour.
        Page p = page({{"folder", left, right, "01-02 03:04"}, {"folder", m_leftFolder, m_rightFolder, "t"}});
        QListWidgetItem* item = p.list->item(0);
        QCOMPARE(item->foreground().color(), QColor(0xE0, 0x7B, 0x00));
        // Only the end is compared, as the usual tool tip lines stand before the added one.
        QVERIFY(item->toolTip().endsWith(wtr("\n\n路径不存在：%1").arg(leftGone ? left : right)));
        // Still a row that can be reopened: the window reports the missing path.
        QVERIFY(item->flags() & Qt::ItemIsEnabled);
        // No brush means that the row sets no colour of its own and is drawn in the list's normal
        // one.
        QCOMPARE(p.list->item(1)->foreground().style(), Qt::NoBrush);
    }

    void reopenByActivationAndButton()
    {
        Page p = page(everyKind());
        QSignalSpy spy(p.widget.get(), &WelcomeWidget::requestReopenSession);
        // The Return key is meant for the list, so the list is given the focus first.
        p.list->setFocus();
        p.list->setCurrentRow(1);
        QTest::keyClick(p.list, Qt::Key_Return);
        QCOMPARE(spy.count(), 1);
        // The values are left path, right path, type and whether a new comparison is forced.
        // Activation and the button both send false for the last one.
        QCOMPARE(spy.at(0), (QVariantList{m_leftFile, m_rightFile, QStringLiteral("text"), false}));
        const QRect rect = p.list->visualItemRect(p.list->item(3));
        QTest::mouseClick(p.list->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(p.list->viewport(), Qt::LeftButton, {}, rect.center());
        // The single click and the double click together are to give one request. The exact count
        // of 3 after the button click below would reveal a second one that came late.
        QTRY_COMPARE(spy.count(), 2);
        QCOMPARE(spy.at(1), (QVariantList{m_leftFile, m_rightFile, QStringLiteral("table"), false}));
        // Moves the current row away from the one just opened, so the button has to use the
        // current row and cannot repeat the last request.
        p.list->setCurrentRow(0);
        QTest::mouseClick(buttonWithText(p.widget.get(), wtr("重新开始比较")), Qt::LeftButton);
        QCOMPARE(spy.count(), 3);
        QCOMPARE(spy.at(2), (QVariantList{m_leftFolder, m_rightFolder, QStringLiteral("folder"), false}));
    }

    void messageRowCannotBeReopened()
    {
        Page p = page({});
        QSignalSpy spy(p.widget.get(), &WelcomeWidget::requestReopenSession);
        p.list->setCurrentRow(0);
        QTest::mouseClick(buttonWithText(p.widget.get(), wtr("重新开始比较")), Qt::LeftButton);
        // The slot is called directly too, because it can be reached without the list and has to
        // turn the message row down by itself.
        p.widget->onRecentItemActivated();
        const QPoint row = p.list->visualItemRect(p.list->item(0)).center();
        QTest::mouseClick(p.list->viewport(), Qt::LeftButton, {}, row);
        QTest::mouseDClick(p.list->viewport(), Qt::LeftButton, {}, row);
        // Checked once at the end, so the button, the slot, the click and the double click are all
        // covered by a single count.
        QCOMPARE(spy.count(), 0);
    }

    void contextMenu_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<bool>("forceNew");
        QTest::newRow("open, focus if open") << 0 << false;
        QTest::newRow("start a new comparison") << 1 << true;
    }
    void contextMenu()
    {
        QFETCH(int, entry);
        QFETCH(bool, forceNew);
        Page p = page(everyKind());
        QSignalSpy spy(p.widget.get(), &WelcomeWidget::requestReopenSession);
        // Starts on a row other than the one the menu is asked for, so the test can tell whether
        // the menu uses the position or the old current row.
        p.list->setCurrentRow(0);
        // The slot expects a position within the list's viewport, and visualItemRect gives its
        // rectangle in the same coordinates.
        const QPoint at = p.list->visualItemRect(p.list->item(2)).center();
        QStringList entries;
        const bool opened = withPopupMenu([&] { p.widget->onRecentContextMenu(at); },
                                          [&](QMenu* menu) {
                                              // The texts are collected while the menu is open,
                                              // because it may no longer exist once the call has
                                              // returned.
                                              for (QAction* action : menu->actions())
                                                  entries << action->text();
                                              saveScreenshot(menu, QStringLiteral("menu"));
                                              menu->actions().at(entry)->trigger();
                                          });
        QVERIFY(opened);
        QCOMPARE(entries, (QStringList{wtr("打开（已打开则定位）"), wtr("开始新的比较")}));
        // The row under the pointer became current and is the one reopened.
        QCOMPARE(p.list->currentRow(), 2);
        QCOMPARE(spy.count(), 1);
        // Row 2 is the image session. Which of the two menu entries was chosen shows only in the
        // last value.
        QCOMPARE(spy.at(0), (QVariantList{m_leftFile, m_rightFile, QStringLiteral("image"), forceNew}));
    }

    void noMenuOffRowsAndOnMessageRows_data()
    {
        QTest::addColumn<bool>("history");
        QTest::newRow("no-match row") << true;
        QTest::newRow("empty-history row") << false;
    }
    void noMenuOffRowsAndOnMessageRows()
    {
        QFETCH(bool, history);
        Page p = page(history ? everyKind() : QVector<RecentSessionEntry>());
        // The only image session is from "07-08", so together with the search for "03-04" nothing
        // is left and the message row appears.
        if (history)
            p.kind->setCurrentIndex(3), p.search->setText(QStringLiteral("03-04"));
        QCOMPARE(p.list->item(0)->flags(), Qt::NoItemFlags);
        const QPoint onRow = p.list->visualItemRect(p.list->item(0)).center();
        // Five pixels above the lower edge of the viewport, well below the single row, so there is
        // no item at this point.
        const QPoint belowRows(10, p.list->viewport()->height() - 5);
        // The action passed as pick does nothing. If a menu did open it would still be closed, and
        // the result would be true.
        QVERIFY(!withPopupMenu([&] { p.widget->onRecentContextMenu(onRow); }, [](QMenu*) {}));
        QVERIFY(!withPopupMenu([&] { p.widget->onRecentContextMenu(belowRows); }, [](QMenu*) {}));
        // The request a right click makes goes the same way.
        QVERIFY(!withPopupMenu([&] { emit p.list->customContextMenuRequested(onRow); }, [](QMenu*) {}));
    }

    void storedListsAreKeptNotShown()
    {
        Page p = page({});
        p.widget->setRecentFolders({m_leftFolder});
        p.widget->setRecentFiles({m_leftFile});
        // The one row is the message for an empty history: folders and files handed over
        // separately do not count as sessions.
        QCOMPARE(p.list->count(), 1);
        QCOMPARE(p.list->item(0)->flags(), Qt::NoItemFlags);
    }
};

VX_GUI_TEST_MAIN(TestWelcomeWidget)
#include "tst_welcomewidget.moc"
