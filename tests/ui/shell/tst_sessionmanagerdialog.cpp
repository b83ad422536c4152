// The session manager over a tab widget: its rows follow the comparison tabs, and closing goes
// through the window's tab-close path, which may ask and keep a tab.

#include "tests/ui/support/guitest.h"
#include "tests/ui/support/scriptedprompts.h"
#include "ui/shell/sessionmanagerdialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

using namespace vexalo;
using namespace vexalo::test;

namespace {

// Looks texts up in the dialog's own translation context, so the expected strings follow whatever
// language is installed. Without a translation the source text comes back unchanged.
QString mtr(const char* text)
{
    return QCoreApplication::translate("vexalo::SessionManagerDialog", text);
}

// Used both for asking in Tabs::close() and for scripting the answers; the two titles have to
// agree for a scripted answer to fit its question.
const QString kAskTitle = QStringLiteral("关闭");

// A window's tabs: the welcome page and comparison pages; a page marked modified asks before it
// closes, as the window's tab-close path does.
struct Tabs {
    QTabWidget widget;
    QStringList closed;

    // The welcome page takes index 0, so comparison titles start at 1 and a row n in the dialog
    // stands for tab n + 1. Pages are marked by title, so two equal titles would be marked
    // together. The tab widget takes ownership of the labels.
    Tabs(const QStringList& titles, const QStringList& modified = QStringList())
    {
        widget.addTab(new QLabel(QStringLiteral("welcome")), QStringLiteral("🏠"));
        for (const QString& title : titles) {
            auto* page = new QLabel(title);
            page->setProperty("modified", modified.contains(title));
            widget.addTab(page, title);
        }
    }

    void close(int index)
    {
        // Index 0 is the welcome page and -1 is Qt's "no tab"; neither can be closed.
        if (index <= 0)
            return;
        QWidget* page = widget.widget(index);
        // The question is asked only for a modified page, and a refusal leaves the tab and the
        // record untouched.
        if (page->property("modified").toBool()
            && !Prompts::question(&widget, kAskTitle, QStringLiteral("保存 %1 吗？").arg(widget.tabText(index))))
            return;
        // The title is noted before the removal, since afterwards the same index belongs to the
        // next tab or to none.
        closed << widget.tabText(index);
        widget.removeTab(index);
        // QTabWidget::removeTab() takes the page out without deleting it.
        delete page;
    }

    QStringList titles() const
    {
        QStringList t;
        for (int i = 1; i < widget.count(); ++i)
            t << widget.tabText(i);
        return t;
    }
};

// Holds the dialog under test and pointers to its list and label, which the dialog owns. The close
// callback keeps a reference to the tabs, so the Tabs object has to be declared before the Manager
// and so outlive it, as each test does.
struct Manager {
    std::unique_ptr<SessionManagerDialog> dialog;
    QListWidget* list = nullptr;
    QLabel* count = nullptr;

    explicit Manager(Tabs& tabs)
        : dialog(std::make_unique<SessionManagerDialog>(&tabs.widget, [&tabs](int i) { tabs.close(i); }))
    {
        showAndWait(dialog.get());
        list = dialog->findChild<QListWidget*>();
        count = dialog->findChild<QLabel*>();
    }

    QStringList rows() const
    {
        QStringList r;
        for (int i = 0; i < list->count(); ++i)
            r << list->item(i)->text();
        return r;
    }

    // Finds a button by its translated text and clicks the first match. If there is none, QFAIL
    // marks the test as failed but returns only from this helper, so the calling test runs on.
    void click(const char* text)
    {
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (button->text() == mtr(text)) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        }
        QFAIL(text);
    }
};

} // namespace

class TestSessionManagerDialog : public QObject {
    Q_OBJECT

private slots:
    void rowsFollowTheTabs()
    {
        Tabs tabs({"a.txt - b.txt", "左 ↔ 右", "图像: x ↔ y"});
        // Tab 2 is the second comparison, since the welcome page is tab 0. The dialog is expected
        // to select row 1 for it.
        tabs.widget.setCurrentIndex(2);
        Manager m(tabs);
        QCOMPARE(m.dialog->windowTitle(), mtr("会话管理器"));
        // 520 x 400, wider where the buttons need it.
        QCOMPARE(m.dialog->height(), 400);
        QVERIFY(m.dialog->width() >= 520);
        QVERIFY(m.dialog->windowFlags() & Qt::WindowMaximizeButtonHint);
        QVERIFY(m.dialog->windowFlags() & Qt::WindowMinimizeButtonHint);
        // Three comparisons are counted although the widget has four tabs: the welcome page is
        // left out.
        QCOMPARE(m.count->text(), mtr("<b>当前活动会话：%1</b>").arg(3));
        QCOMPARE(m.count->textFormat(), Qt::RichText);
        QCOMPARE(m.rows(), tabs.titles());
        QCOMPARE(m.list->currentRow(), 1);
        QCOMPARE(m.list->selectedItems().size(), 1);
        saveScreenshot(m.dialog.get(), QStringLiteral("manager"));
    }

    void noCurrentRowOnTheWelcomePage()
    {
        Tabs tabs({"a", "b"});
        tabs.widget.setCurrentIndex(0);
        Manager m(tabs);
        QVERIFY(m.list->selectedItems().isEmpty());
        // The list took the focus and made its first row current, unselected: without a selected
        // row nothing is activated or closed.
        m.list->setFocus();
        m.click("激活所选");
        m.click("关闭所选");
        QCOMPARE(tabs.widget.currentIndex(), 0);
        QCOMPARE(tabs.titles(), (QStringList{"a", "b"}));
    }

    void activateKeepsTheDialogOpen()
    {
        Tabs tabs({"a", "b", "c"});
        Manager m(tabs);
        // Row 2 is "c", which sits at tab index 3.
        m.list->setCurrentRow(2);
        m.click("激活所选");
        QCOMPARE(tabs.widget.currentIndex(), 3);
        QVERIFY(m.dialog->isVisible());
    }

    void closeSelected_data()
    {
        // The last column holds the titles expected to remain, and both the tabs and the dialog's
        // rows are compared with it.
        QTest::addColumn<bool>("modified");
        QTest::addColumn<QString>("answer");  // "", or the button the question gets
        QTest::addColumn<QStringList>("left");
        QTest::newRow("unmodified") << false << "" << QStringList{"a", "c"};
        QTest::newRow("modified, closed") << true << "是" << QStringList{"a", "c"};
        QTest::newRow("modified, kept") << true << "否" << QStringList{"a", "b", "c"};
    }
    void closeSelected()
    {
        QFETCH(bool, modified);
        QFETCH(QString, answer);
        QFETCH(QStringList, left);
        // The scripted answers are Chinese button texts, so the language is fixed before any
        // question can appear.
        ThemeAndLanguage look(currentTheme(), QStringLiteral("zh_CN"));
        ScriptedPrompts prompts;
        // The unmodified row scripts nothing, and the count of zero records at the end shows that
        // no question was asked.
        if (!answer.isEmpty())
            prompts.answer(kAskTitle, QStringLiteral("保存 b 吗？"), answer);
        Tabs tabs({"a", "b", "c"}, modified ? QStringList{"b"} : QStringList());
        Manager m(tabs);
        m.list->setCurrentRow(1);
        m.click("关闭所选");
        QCOMPARE(tabs.titles(), left);
        // The rows are read again after the click, so they must follow what really happened to the
        // tab: a refused close keeps row "b".
        QCOMPARE(m.rows(), left);
        QCOMPARE(m.count->text(), mtr("<b>当前活动会话：%1</b>").arg(left.size()));
        QCOMPARE(prompts.records().size(), modified ? 1 : 0);
    }

    void closeAllStopsAtACancelledTab()
    {
        ThemeAndLanguage look(currentTheme(), QStringLiteral("zh_CN"));
        ScriptedPrompts prompts;
        prompts.answer(kAskTitle, QStringLiteral("保存 c 吗？"), QStringLiteral("否"));
        // Going downwards keeps the lower indexes valid: removing tabs 5 and 4 does not move "c"
        // from index 3, where the refusal ends the run.
        Tabs tabs({"a", "b", "c", "d", "e"}, {"c"});
        Manager m(tabs);
        m.click("关闭全部（除欢迎页）");
        // From the last tab down: e and d go, c is kept, and a and b are not asked about.
        QCOMPARE(tabs.closed, (QStringList{"e", "d"}));
        QCOMPARE(tabs.titles(), (QStringList{"a", "b", "c"}));
        QCOMPARE(m.rows(), tabs.titles());
        QCOMPARE(m.count->text(), mtr("<b>当前活动会话：%1</b>").arg(3));
    }

    void closeAllKeepsTheWelcomeTab()
    {
        ThemeAndLanguage look(currentTheme(), QStringLiteral("zh_CN"));
        ScriptedPrompts prompts;
        prompts.answer(kAskTitle, QStringLiteral("保存 b 吗？"), QStringLiteral("是"));
        Tabs tabs({"a", "b", "c"}, {"b"});
        Manager m(tabs);
        m.click("关闭全部（除欢迎页）");
        QCOMPARE(tabs.widget.count(), 1);
        // "b" is asked about and agreed to, so the run carries on past it down to "a".
        QCOMPARE(tabs.closed, (QStringList{"c", "b", "a"}));
        QCOMPARE(m.list->count(), 0);
        QCOMPARE(m.count->text(), mtr("<b>当前活动会话：%1</b>").arg(0));
        // Nothing left to close: the tab-close path is not called for the welcome tab.
        m.click("关闭全部（除欢迎页）");
        m.click("关闭所选");
        QCOMPARE(tabs.widget.count(), 1);
    }

    void closeButtonRejects()
    {
        Tabs tabs({"a"});
        Manager m(tabs);
        QDialogButtonBox* box = m.dialog->findChild<QDialogButtonBox*>();
        // With a single Close button the dialog offers no way to accept. In Qt that button has the
        // reject role, hence the result checked below.
        QCOMPARE(box->buttons().size(), 1);
        QTest::mouseClick(box->button(QDialogButtonBox::Close), Qt::LeftButton);
        QCOMPARE(m.dialog->result(), int(QDialog::Rejected));
        QVERIFY(!m.dialog->isVisible());
        QCOMPARE(tabs.titles(), QStringList{"a"});
    }
};

VX_GUI_TEST_MAIN(TestSessionManagerDialog)
#include "tst_sessionmanagerdialog.moc"
