/*
 * Checks the main window's menus and toolbar from the outside: item texts and order, shortcuts,
 * check states, what a triggered item does, and how a narrow toolbar moves its items behind the
 * "»" button. Items are found by their Chinese texts, so each test starts with a cleared settings
 * store and a zh_CN look. The menu rows name an expected effect, and one test body turns that name
 * into a trigger and a check on a new window. The layout tests resize, let the pending relayout
 * timer run out and then lay out directly, so they look at a settled toolbar.
 */
#include "platform/settingskeys.h"
#include "tests/ui/shell/lookrows.h"
#include "tests/ui/shell/shellwindowfixture.h"
#include "tests/ui/support/scriptedprompts.h"
#include "ui/merge/mergewidget.h"
#include "ui/patch/diffviewwidget.h"
#include "ui/shell/settingsdialog.h"
#include "ui/shell/toolbaroverflow.h"
#include "ui/text/syncedplaintextedit.h"
#include "ui/text/textcomparewidget.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMetaMethod>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QToolButton>
#include <QWidgetAction>
#include <QtTest>

using namespace vexalo;
using namespace vexalo::test;

namespace {

// The title is compared whole, mnemonic included, so "文件(&F)" matches and "文件" does not. Gives
// null when no title matches.
QMenu* topMenu(QMainWindow& window, const QString& title)
{
    for (QAction* a : window.menuBar()->actions()) {
        if (a->text() == title)
            return a->menu();
    }
    return nullptr;
}

// The action at "menu|item" or "menu|submenu|item".
QAction* menuAction(QMainWindow& window, const QString& path)
{
    // The bar character separates the levels, so an item whose own text holds one cannot be
    // reached by a path.
    const QStringList parts = path.split(QLatin1Char('|'));
    QMenu* menu = topMenu(window, parts[0]);
    // For "编辑(&E)|书签|清除所有书签", i = 1 finds 书签 and steps into its submenu, then i = 2 is the last
    // part and returns the action. An inner part without a submenu makes menu null, which ends the
    // loop with null, as does a path that is only a title.
    for (int i = 1; menu && i < parts.size(); ++i) {
        QAction* found = nullptr;
        for (QAction* a : menu->actions()) {
            // The search runs on after a match, so of two items with the same text the later one
            // is taken.
            if (a->text() == parts[i])
                found = a;
        }
        if (!found)
            return nullptr;
        if (i == parts.size() - 1)
            return found;
        menu = found->menu();
    }
    return nullptr;
}

// A menu's items as texts, "—" for a separator and "[name]" for a submenu.
QStringList itemsOf(QMenu* menu)
{
    QStringList items;
    for (QAction* a : menu->actions())
        items << (a->isSeparator() ? QStringLiteral("—") : a->menu() ? "[" + a->text() + "]" : a->text());
    return items;
}

// Portable text keeps the result the same in each language and on each platform. Several shortcuts
// are joined by a space, and an action without any gives an empty string, which is what the "" key
// rows of menuItems_data() expect.
QString keysOf(QAction* action)
{
    QStringList keys;
    for (const QKeySequence& k : action->shortcuts())
        keys << k.toString(QKeySequence::PortableText);
    return keys.join(QLatin1Char(' '));
}

// Gives the platform's bindings in the format of keysOf(), so the two strings can be compared
// directly. A platform with no binding for the key gives an empty string.
QString standardKeys(QKeySequence::StandardKey key)
{
    QStringList keys;
    for (const QKeySequence& k : QKeySequence::keyBindings(key))
        keys << k.toString(QKeySequence::PortableText);
    return keys.join(QLatin1Char(' '));
}

// Asks an action whether its triggered signal reaches a handler.
class ConnectionProbe : public QAction {
public:
    // isSignalConnected() is protected in QObject, so only a derived class can ask. The answer
    // says that some receiver is connected, not which one or what it does.
    bool connected() const { return isSignalConnected(QMetaMethod::fromSignal(&QAction::triggered)); }
};

// The toolbar actions now on the toolbar and visible, in order.
QList<QAction*> shownOnToolbar(TestWindow& w)
{
    // An overflowed item can be missing from the toolbar's actions or still be there but
    // invisible. Walking actions() drops the first kind and isVisible() the second.
    QList<QAction*> shown;
    for (QAction* a : w.mainToolBar->actions()) {
        if (a->isVisible())
            shown << a;
    }
    return shown;
}

// Wide enough for the whole toolbar with the test fonts.
const int fullWidth = 2000;

void relayout(TestWindow& w, int width)
{
    w.resize(width, 600);
    // A window does not shrink below its minimum size hint, so the width waited for is the larger
    // of the two: asking for 300 with a hint of 420 settles at 420.
    QTRY_COMPARE(w.mainToolBar->width() > 0 && w.width() == std::max(width, w.minimumSizeHint().width()), true);
    // The resize may have started the relayout timer. Waiting for it to stop keeps a late timeout
    // from changing the toolbar while the caller is checking it, and the direct call then lays out
    // for the final width.
    QTRY_VERIFY(!w.relayoutTimer->isActive());
    w.relayoutToolbarOverflow();
}

} // namespace

// Qt Test runs init() and cleanup() around each data row, not just around each test function, so
// no row sees the settings left by another. A slot ending in _data supplies the rows for the slot
// of the same name.
class TestMainWindowMenus : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // The tests change settings, both directly and through the window, so the store is emptied
        // first and the windows start from their defaults.
        QSettings s = openSettings();
        s.clear();
        m_zh.reset(new ThemeAndLanguage(TestTheme::Light, QStringLiteral("zh_CN")));
    }
    // Resetting an empty pointer does nothing, so this also suits chromeLooks(), which has already
    // dropped the look itself.
    void cleanup() { m_zh.reset(); }

    void menuStructure()
    {
        TestWindow window;
        QStringList titles;
        for (QAction* a : window.menuBar()->actions())
            titles << a->text();
        // The order counts beyond this check: chromeLooks() picks the tools and view menus by
        // their positions 3 and 5.
        QCOMPARE(titles, QStringList({"文件(&F)", "编辑(&E)", "会话(&S)", "工具(&T)", "设置(&O)", "视图(&V)", "帮助(&H)"}));
        // Whole lists are compared, so an added, missing or moved item or separator fails the
        // test, and a new menu item must be entered here as well as in menuItems_data().
        QCOMPARE(itemsOf(topMenu(window, "文件(&F)")),
                 QStringList({"文件夹对比...", "文本对比...", "图像对比...", "表格对比（CSV/Excel）...",
                              "文档对比（Word/PDF）...", "文件夹同步...", "—", "打开文件/文件夹...", "打开会话...",
                              "打开 diff / 补丁文件...", "保存会话...", "—", "导出 HTML 报告...", "导出补丁...",
                              "应用补丁...", "—", "退出"}));
        QCOMPARE(itemsOf(topMenu(window, "编辑(&E)")),
                 QStringList({"撤销", "重做", "—", "查找...", "替换...", "—", "[书签]"}));
        // Qt shows what follows a tab in an item's text in the shortcut column without registering
        // a key. These items therefore show "Ctrl+F2" and the like while their shortcut list is
        // empty, as the rows in menuItems_data() expect.
        QCOMPARE(itemsOf(menuAction(window, "编辑(&E)|书签")->menu()),
                 QStringList({"添加/删除书签\tCtrl+F2", "下一个书签\tF2", "上一个书签\tShift+F2", "—", "清除所有书签"}));
        QCOMPARE(itemsOf(topMenu(window, "会话(&S)")), QStringList({"刷新", "—", "下一处差异", "上一处差异"}));
        QCOMPARE(itemsOf(topMenu(window, "工具(&T)")),
                 QStringList({"📋 会话管理器...", "📝 事件日志...", "—", "版本库比较（Git / SVN）...",
                              "📸 快照当前目录...", "—", "多文件内容查重...", "图像查重（从目录查找）...", "—",
                              "检查更新", "—", "注册 Windows 资源管理器 右键菜单", "取消注册 Windows 资源管理器 右键菜单",
                              "—", "集成 TortoiseSVN / TortoiseGit 比较工具（自动备份替换）...",
                              "恢复 TortoiseSVN / TortoiseGit 原始比较工具..."}));
        QCOMPARE(itemsOf(topMenu(window, "设置(&O)")), QStringList({"偏好设置...", "—", "显示欢迎页", "[主题]"}));
        QCOMPARE(itemsOf(menuAction(window, "设置(&O)|主题")->menu()), QStringList({"浅色", "深色", "跟随系统"}));
        QCOMPARE(itemsOf(topMenu(window, "视图(&V)")),
                 QStringList({"显示行号", "自动换行", "缩略图", "语法高亮", "—", "双栏并排布局", "上下布局", "—",
                              "显示空格", "显示 Tab", "显示回车 (CR)", "显示换行 (LF)", "显示列标尺", "—",
                              "忽略空白差异", "文件信息...", "—", "显示工具栏", "最大化 / 还原", "全屏"}));
        QCOMPARE(itemsOf(topMenu(window, "帮助(&H)")), QStringList({"在线文档", "检查更新", "—", "关于 Vexalo"}));

        // The Explorer and Tortoise items stay visible and enabled here too.
        for (const char* path : {"工具(&T)|注册 Windows 资源管理器 右键菜单", "工具(&T)|取消注册 Windows 资源管理器 右键菜单",
                                 "工具(&T)|集成 TortoiseSVN / TortoiseGit 比较工具（自动备份替换）...",
                                 "工具(&T)|恢复 TortoiseSVN / TortoiseGit 原始比较工具..."}) {
            QAction* a = menuAction(window, QString::fromUtf8(path));
            // The null test comes first, so a changed item text fails the check instead of
            // crashing it.
            QVERIFY(a && a->isVisible() && a->isEnabled());
        }
        // The View tooltips show.
        QVERIFY(topMenu(window, "视图(&V)")->toolTipsVisible());
        // An action with no tooltip of its own returns one made from its text, so comparing the
        // exact wording proves that a separate tooltip was set.
        QCOMPARE(menuAction(window, "视图(&V)|全屏")->toolTip(), QStringLiteral("全屏显示（F11 切换，Esc 退出）"));
        QCOMPARE(menuAction(window, "视图(&V)|显示空格")->toolTip(), QStringLiteral("以 · 显示普通空格"));
    }

    void menuItems_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("keys");  // "std:Name" for a standard key
        QTest::addColumn<QString>("check"); // "" plain, "+" checkable and checked, "-" checkable and unchecked
        // Written as "kind" or "kind:argument"; menuItems() branches on the kind. For "connected"
        // the item is not triggered, only its signal connection is checked.
        QTest::addColumn<QString>("effect");

        const auto row = [](const char* path, const char* keys, const char* check, const char* effect) {
            // The path also serves as the row's tag, so a failure names the menu item, and each
            // path may appear only once to keep the tags distinct.
            QTest::newRow(path) << QString::fromUtf8(path) << QString::fromUtf8(keys) << QString::fromUtf8(check)
                                << QString::fromUtf8(effect);
        };
        row("文件(&F)|文件夹对比...", "Ctrl+Shift+N", "", "prompt:选择左侧目录");
        row("文件(&F)|文本对比...", "Ctrl+Shift+T", "", "prompt:选择左侧文件");
        row("文件(&F)|图像对比...", "Ctrl+Shift+I", "", "prompt:选择左侧图像");
        row("文件(&F)|表格对比（CSV/Excel）...", "Ctrl+Shift+B", "", "prompt:选择左侧表格");
        row("文件(&F)|文档对比（Word/PDF）...", "", "", "prompt:选择左侧文档");
        row("文件(&F)|文件夹同步...", "", "", "prompt:选择源目录（左）");
        row("文件(&F)|打开文件/文件夹...", "std:Open", "", "prompt:选择文件或文件夹（2 个用于对比）");
        row("文件(&F)|打开会话...", "", "", "connected");
        row("文件(&F)|打开 diff / 补丁文件...", "", "", "prompt:打开 diff / 补丁文件");
        row("文件(&F)|保存会话...", "Ctrl+Shift+S", "", "connected");
        row("文件(&F)|导出 HTML 报告...", "", "", "connected");
        row("文件(&F)|导出补丁...", "", "", "prompt:导出补丁");
        row("文件(&F)|应用补丁...", "", "", "prompt:选择补丁文件");
        row("文件(&F)|退出", "std:Quit", "", "closes");
        row("编辑(&E)|撤销", "std:Undo", "", "call:undo");
        row("编辑(&E)|重做", "std:Redo", "", "call:redo");
        row("编辑(&E)|查找...", "std:Find", "", "call:find");
        row("编辑(&E)|替换...", "Ctrl+H", "", "call:replace");
        row("编辑(&E)|书签|添加/删除书签\tCtrl+F2", "", "", "call:toggleBookmark");
        row("编辑(&E)|书签|下一个书签\tF2", "", "", "call:nextBookmark");
        row("编辑(&E)|书签|上一个书签\tShift+F2", "", "", "call:prevBookmark");
        row("编辑(&E)|书签|清除所有书签", "", "", "call:clearBookmarks");
        row("会话(&S)|刷新", "F5", "", "call:refresh");
        // No keys are expected here because Ctrl+N and Ctrl+P belong to the toolbar's actNextDiff
        // and actPrevDiff. Qt treats one key on two active actions of a window as ambiguous and
        // triggers neither.
        row("会话(&S)|下一处差异", "", "", "call:next");
        row("会话(&S)|上一处差异", "", "", "call:prev");
        row("工具(&T)|📋 会话管理器...", "F7", "", "modal:vexalo::SessionManagerDialog");
        row("工具(&T)|📝 事件日志...", "F8", "", "modal:vexalo::EventLogDialog");
        row("工具(&T)|版本库比较（Git / SVN）...", "", "", "connected");
        row("工具(&T)|📸 快照当前目录...", "", "", "connected");
        row("工具(&T)|多文件内容查重...", "", "", "connected");
        row("工具(&T)|图像查重（从目录查找）...", "", "", "connected");
        row("工具(&T)|检查更新", "", "", "prompt:检查更新");
        row("工具(&T)|注册 Windows 资源管理器 右键菜单", "", "", "connected");
        row("工具(&T)|取消注册 Windows 资源管理器 右键菜单", "", "", "connected");
        row("工具(&T)|集成 TortoiseSVN / TortoiseGit 比较工具（自动备份替换）...", "", "", "connected");
        row("工具(&T)|恢复 TortoiseSVN / TortoiseGit 原始比较工具...", "", "", "connected");
        row("设置(&O)|偏好设置...", "std:Preferences", "", "settings");
        row("设置(&O)|显示欢迎页", "", "", "welcome");
        row("设置(&O)|主题|浅色", "", "+", "log:切换主题: 浅色");
        row("设置(&O)|主题|深色", "", "-", "log:切换主题: 深色");
        row("设置(&O)|主题|跟随系统", "", "-", "log:切换主题: 跟随系统");
        // Triggering a checkable item flips it, so the items that start checked expect a call with
        // 0 and those that start unchecked a call with 1.
        row("视图(&V)|显示行号", "", "+", "call:lineNumbers 0");
        row("视图(&V)|自动换行", "", "+", "call:wordWrap 0");
        row("视图(&V)|缩略图", "", "+", "call:miniMap 0");
        row("视图(&V)|语法高亮", "", "+", "call:syntax 0");
        // The two layout items make the same call, and its argument is the direction instead of
        // the item's new state: 0 for side by side, 1 for one above the other.
        row("视图(&V)|双栏并排布局", "", "+", "call:vertical 0");
        row("视图(&V)|上下布局", "", "-", "call:vertical 1");
        // The four digits stand for space, Tab, CR and LF in that order. Each row starts with the
        // marks off and turns on one, so exactly one digit is 1.
        row("视图(&V)|显示空格", "", "-", "call:marks 1000");
        row("视图(&V)|显示 Tab", "", "-", "call:marks 0100");
        row("视图(&V)|显示回车 (CR)", "", "-", "call:marks 0010");
        row("视图(&V)|显示换行 (LF)", "", "-", "call:marks 0001");
        row("视图(&V)|显示列标尺", "", "+", "call:ruler 0");
        row("视图(&V)|忽略空白差异", "", "-", "call:ignoreWs 1");
        row("视图(&V)|文件信息...", "", "", "prompt:文件信息");
        row("视图(&V)|显示工具栏", "", "+", "toolbar");
        row("视图(&V)|最大化 / 还原", "", "", "maximized");
        row("视图(&V)|全屏", "F11", "-", "fullscreen");
        row("帮助(&H)|在线文档", "", "", "connected");
        row("帮助(&H)|检查更新", "", "", "prompt:检查更新");
        row("帮助(&H)|关于 Vexalo", "", "", "prompt:关于 Vexalo");
    }

    void menuItems()
    {
        QFETCH(QString, path);
        QFETCH(QString, keys);
        QFETCH(QString, check);
        QFETCH(QString, effect);
        TestWindow window;
        QVERIFY(showAndWait(&window));
        QAction* action = menuAction(window, path);
        QVERIFY(action);
        // Standard keys differ between platforms, so these rows name the key and leave the
        // expected bindings to Qt. mid(4) cuts off "std:". A new name must also go into the map,
        // because value() falls back to UnknownKey for a missing one.
        if (keys.startsWith("std:")) {
            const QMap<QString, QKeySequence::StandardKey> standard = {
                {"Open", QKeySequence::Open},   {"Quit", QKeySequence::Quit}, {"Undo", QKeySequence::Undo},
                {"Redo", QKeySequence::Redo},   {"Find", QKeySequence::Find},
                {"Preferences", QKeySequence::Preferences}};
            QCOMPARE(keysOf(action), standardKeys(standard.value(keys.mid(4))));
        } else {
            QCOMPARE(keysOf(action), keys);
        }
        QCOMPARE(action->isCheckable(), !check.isEmpty());
        if (!check.isEmpty())
            QCOMPARE(action->isChecked(), check == "+");

        // Only the first colon splits the effect; section(':', 1) keeps later ones.
        // "modal:vexalo::EventLogDialog" gives "modal" and "vexalo::EventLogDialog".
        const QString what = effect.section(':', 0, 0);
        const QString arg = effect.section(':', 1);
        FakePage* page = nullptr;
        // These effects need an open text page: to record the calls, to enable items that depend
        // on a text tab, or to give the welcome item another tab to leave. It is added after the
        // start states were checked, and stays null for the other kinds.
        if (what == "call" || what == "welcome" || arg == "文件信息") {
            page = new FakePage(PageKind::Text);
            window.addPage(page);
        }
        if (what == "prompt") {
            // The answer is scripted before trigger(), since the handler asks its question inside
            // that call.
            ScriptedPrompts prompts;
            prompts.cancel(arg);
            action->trigger();
            // Guards the index below: with no prompt recorded there is no first record to read.
            // Only the first title is compared, so prompts that follow it do not matter.
            QVERIFY(!prompts.records().isEmpty());
            QCOMPARE(prompts.records()[0].title, arg);
        } else if (what == "call") {
            action->trigger();
            // The full list is compared, so the item must make exactly one call, and adding the
            // page must not have recorded one either.
            QCOMPARE(page->calls, QStringList({arg}));
        } else if (what == "connected") {
            QVERIFY(static_cast<ConnectionProbe*>(action)->connected());
        } else if (what == "closes") {
            action->trigger();
            QTRY_VERIFY(!window.isVisible());
        } else if (what == "modal") {
            QString shown;
            // Must be queued before trigger(), which does not return while a modal dialog runs its
            // own event loop. The zero timer fires inside that loop, notes the class name and
            // closes the dialog so that trigger() can return. Without a dialog, shown stays empty
            // and the comparison fails.
            QTimer::singleShot(0, [&shown] {
                if (QWidget* dialog = QApplication::activeModalWidget()) {
                    shown = QString::fromLatin1(dialog->metaObject()->className());
                    dialog->close();
                }
            });
            action->trigger();
            QCOMPARE(shown, arg);
        } else if (what == "settings") {
            bool shown = false;
            // Same order as for the modal kind: the timer has to be waiting before the dialog
            // blocks. reject() leaves the dialog without accepting it.
            QTimer::singleShot(0, [&shown] {
                auto* dialog = qobject_cast<SettingsDialog*>(QApplication::activeModalWidget());
                shown = dialog != nullptr;
                if (dialog)
                    dialog->reject();
            });
            action->trigger();
            QVERIFY(shown);
        } else if (what == "welcome") {
            action->trigger();
            QCOMPARE(window.tabWidget->currentIndex(), 0);
        } else if (what == "log") {
            action->trigger();
            // Only the end of the entry is compared, which leaves room for a prefix. The 浅色 row
            // triggers an item that is already checked, and it must still log and stay checked.
            QVERIFY2(window.eventLog.last().endsWith(arg), qPrintable(window.eventLog.last()));
            QVERIFY(action->isChecked());
        } else if (what == "toolbar") {
            action->trigger();
            QVERIFY(!window.mainToolBar->isVisible());
        } else if (what == "maximized") {
            action->trigger();
            // The window system may apply a new window state later, so the state is polled. The
            // second trigger must wait until the first has taken effect, or it would act on the
            // old state.
            QTRY_VERIFY(window.isMaximized());
            action->trigger();
            QTRY_VERIFY(!window.isMaximized());
        } else if (what == "fullscreen") {
            action->trigger();
            QTRY_VERIFY(window.isFullScreen());
            QVERIFY(!window.menuBar()->isVisible());
        } else {
            // A misspelled kind in the data table fails its row instead of passing without a
            // check.
            QFAIL(qPrintable("unknown effect " + effect));
        }
    }

    void themeFollowsTheStore()
    {
        // Written before the window is built, because the test expects the constructor to pick the
        // theme up from the store.
        openSettings().setValue("theme/mode", 2);
        TestWindow window;
        QCOMPARE(window.themeGroup->checkedAction()->data().toInt(), 2);
        QVERIFY(window.themeGroup->isExclusive());
        openSettings().setValue("text/showLf", true);
        openSettings().setValue("text/columnRuler", false);
        openSettings().setValue("text/syntaxHighlight", false);
        // A second window is built because the three values above were stored after the first one
        // existed.
        TestWindow later;
        // The marks show the current text tab's; with none they are off and disabled.
        QVERIFY(!menuAction(later, "视图(&V)|显示换行 (LF)")->isChecked());
        // showLf is true in the store, yet the item is off and disabled, since this window has no
        // text tab. The column ruler and syntax highlighting do follow the store without a tab,
        // the latter both in the menu and in the toolbar box.
        QVERIFY(!menuAction(later, "视图(&V)|显示换行 (LF)")->isEnabled());
        QVERIFY(!menuAction(later, "视图(&V)|显示列标尺")->isChecked());
        QVERIFY(!later.actSyntaxHighlight->isChecked());
        QVERIFY(!later.syntaxHighlightBox->isChecked());
    }

    void toolbarItems()
    {
        TestWindow window;
        QStringList items;
        // toolbarActions is the full list in construction order, whatever is currently overflowed.
        // Embedded widgets appear as "<w>" because their actions are identified here by type and
        // not by text.
        for (QAction* a : window.toolbarActions)
            items << (a->isSeparator() ? QStringLiteral("—") : qobject_cast<QWidgetAction*>(a) ? "<w>" : a->text());
        QCOMPARE(items, QStringList({"文件夹对比", "文本对比", "图像对比", "表格对比", "文件夹同步", "—", "打开...", "保存",
                                     "—", "<w>", "<w>", "<w>", "<w>", "<w>", "加载", "上一处", "下一处", "保存左",
                                     "保存右", "Word/WPS 比较", "—", "设置"}));
        QVERIFY(!window.mainToolBar->isMovable());
        QCOMPARE(window.mainToolBar->iconSize(), QSize(20, 20));
        QCOMPARE(window.mainToolBar->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        QCOMPARE(window.algorithmCombo->count(), 2);
        QCOMPARE(window.algorithmCombo->itemData(1).toInt(), 1);
        QVERIFY(window.algorithmCombo->minimumWidth() >= 96);
        // The tooltips spell out the keys, so they must change together with the shortcuts
        // compared below.
        QCOMPARE(window.actNextDiff->toolTip(), QStringLiteral("下一处差异 (Ctrl+N)"));
        QCOMPARE(window.actPrevDiff->toolTip(), QStringLiteral("上一处差异 (Ctrl+P)"));
        QCOMPARE(keysOf(window.actNextDiff), QStringLiteral("Ctrl+N"));
        QCOMPARE(keysOf(window.actPrevDiff), QStringLiteral("Ctrl+P"));
        QCOMPARE(window.syntaxHighlightBox->toolTip(), QStringLiteral("代码文件按语言着色；差异高亮始终优先"));
        QCOMPARE(window.overflowButton->text(), QStringLiteral("»"));
        // isHidden() is used because this window is never shown: isVisible() would be false for
        // each of its children and prove nothing.
        QVERIFY(window.overflowButton->isHidden());
        QCOMPARE(window.relayoutTimer->interval(), 30);
        QVERIFY(window.relayoutTimer->isSingleShot());
    }

    // Ctrl+N and Ctrl+P with the focus in a page that has the same keys of its own, and in a text pane.
    void differenceKeys()
    {
        FixtureFolder files;
        files.put("wc/a.txt", "1\n2\nthree\n4\n5\n6\n7\n8\n9\n10\neleven\n12\n");
        const QString patch = files.put("p.patch", "--- a/a.txt\n+++ b/a.txt\n@@ -1,5 +1,5 @@\n 1\n 2\n-3\n+three\n 4\n 5\n"
                                                   "@@ -8,5 +8,5 @@\n 8\n 9\n 10\n-11\n+eleven\n 12\n");
        // Mine and theirs both change the first and the last line, each differently, so the merge
        // has two conflicts with unchanged lines between them.
        const QString base = files.put("m/base.txt", "a\nb\nc\nd\ne\nf\ng\n");
        const QString mine = files.put("m/mine.txt", "A\nb\nc\nd\ne\nf\nG\n");
        const QString theirs = files.put("m/theirs.txt", "a1\nb\nc\nd\ne\nf\ng1\n");
        const QString left = files.put("t/l.txt", "1\n2\n3\n4\n5\n6\n7\n8\n");
        const QString right = files.put("t/r.txt", "1\nX\n3\n4\n5\n6\nY\n8\n");

        TestWindow window;
        QVERIFY(showAndWait(&window, QSize(1200, 800)));

        auto* viewer = new DiffViewWidget(patch, files.path("wc"), &window);
        window.addPage(viewer);
        auto* compare = viewer->findChild<TextCompareWidget*>();
        QVERIFY(compare);
        // The block index turns non-negative once the comparison is ready; a key pressed earlier
        // would have no difference to move to.
        QTRY_VERIFY(compare->currentBlock() >= 0);
        compare->rightPane()->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(compare->rightPane()));
        // The start is remembered instead of assumed to be 0. Ctrl+P must come back to exactly
        // this block, which also restores the starting point for the file list check.
        const int first = compare->currentBlock();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
        QTRY_VERIFY(compare->currentBlock() > first);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier);
        QTRY_COMPARE(compare->currentBlock(), first);
        // Focus on the viewer's own file list: its keys still.
        viewer->fileList()->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(viewer->fileList()));
        QTest::keyClick(viewer->fileList(), Qt::Key_N, Qt::ControlModifier);
        QTRY_VERIFY(compare->currentBlock() > first);

        auto* merge = new MergeWidget(base, mine, theirs, QString(), &window);
        window.addPage(merge);
        auto* status = merge->findChild<QLabel*>("MergeStatus");
        QVERIFY(status);
        // The merge is prepared after the widget is built, so the keys wait until the status no
        // longer says so.
        QTRY_VERIFY(!status->text().contains(QStringLiteral("准备中")));
        auto* editor = merge->findChildren<QPlainTextEdit*>().value(0);
        editor->setFocus();
        // The focus may land on a child of the editor, so it is enough that it is somewhere inside
        // the merge page.
        QTRY_VERIFY(merge->isAncestorOf(QApplication::focusWidget()));
        // The status text is used as the sign of movement. It is read again before the second
        // press, so each press has to change it on its own.
        QString before = status->text();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
        QTRY_VERIFY2(status->text() != before, qPrintable(status->text()));
        before = status->text();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
        QTRY_VERIFY2(status->text() != before, qPrintable(status->text()));

        auto* text = new TextCompareWidget(left, right, &window, 0);
        window.addPage(text);
        QTRY_VERIFY(text->currentBlock() >= 0);
        text->leftPane()->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(text->leftPane()));
        // The earlier pages bring the same keys themselves. On a plain text page the window's own
        // action must hold Ctrl+N, or nothing would answer it.
        QCOMPARE(keysOf(window.actNextDiff), QStringLiteral("Ctrl+N"));
        const int start = text->currentBlock();
        QTest::keyClick(text->leftPane(), Qt::Key_N, Qt::ControlModifier);
        QTRY_VERIFY(text->currentBlock() > start);
        QTest::keyClick(text->leftPane(), Qt::Key_P, Qt::ControlModifier);
        QTRY_COMPARE(text->currentBlock(), start);

        // Narrow: the buttons sit in the "»" menu and their keys still work.
        relayout(window, 900);
        // A QAction's shortcut works only while the action belongs to a suitable widget, so taking
        // the button off the toolbar must not cost it its key. The page is back at start, so
        // moving past it below shows that the key was handled.
        QVERIFY2(window.overflowActions.contains(window.actNextDiff), qPrintable(QString::number(window.width())));
        text->leftPane()->setFocus();
        QTest::keyClick(text->leftPane(), Qt::Key_N, Qt::ControlModifier);
        QTRY_VERIFY(text->currentBlock() > start);
    }

    void fullScreenKeyWithoutMenuBar()
    {
        TestWindow window;
        QVERIFY(showAndWait(&window));
        window.toggleFullScreen(true);
        QTRY_VERIFY(window.isFullScreen());
        QVERIFY(!window.menuBar()->isVisible());
        QVERIFY(window.actFullScreen->isChecked());
        // Qt ignores the shortcuts of actions that live only in a hidden menu bar. F11 must work
        // all the same, since the user cannot reach the menu item to leave full screen.
        QTest::keyClick(&window, Qt::Key_F11);
        QTRY_VERIFY(!window.isFullScreen());
        QVERIFY(window.menuBar()->isVisible());
        QVERIFY(!window.actFullScreen->isChecked());
    }

    void overflow_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("900") << 900;
        QTest::newRow("700") << 700;
        QTest::newRow("520") << 520;
        // May lie below the window's minimum width; relayout() then settles for the minimum.
        QTest::newRow("300") << 300;
    }

    void overflow()
    {
        QFETCH(int, width);
        TestWindow window;
        QVERIFY(showAndWait(&window, QSize(2000, 700)));
        relayout(window, fullWidth);
        QVERIFY(window.overflowButton->isHidden());
        // The baseline: at full width nothing is taken off, so the toolbar's list equals the
        // construction order.
        QCOMPARE(window.mainToolBar->actions(), window.toolbarActions);

        relayout(window, width);
        QVERIFY(window.overflowButton->isVisible());
        // The hidden part is one suffix of the toolbar, starting at a separator group or an item
        // after a visible one, and the "»" button overlaps no shown item.
        const QList<QAction*> all = window.toolbarActions;
        int firstHidden = -1;
        for (int i = 0; i < all.size(); ++i) {
            // Both ways of hiding count: the action is invisible or no longer on the toolbar.
            // After the first hidden index each later one must be hidden too, so shown, shown,
            // hidden, hidden passes and shown, hidden, shown fails at index 2.
            const bool hidden = !all[i]->isVisible() || !window.mainToolBar->actions().contains(all[i]);
            if (hidden && firstHidden < 0)
                firstHidden = i;
            if (firstHidden >= 0)
                QVERIFY2(hidden, qPrintable(QString::number(i)));
        }
        QVERIFY(firstHidden >= 0);
        // The last shown item may not be a separator, which would divide it from nothing. The test
        // for 0 comes first to keep the index from becoming -1.
        QVERIFY(firstHidden == 0 || !all[firstHidden - 1]->isSeparator());
        for (QAction* a : shownOnToolbar(window)) {
            // Some actions may have no widget on the toolbar, so null is skipped. right() is the
            // last pixel inside the item, hence the strict comparison with the button's left edge.
            if (QWidget* w = window.mainToolBar->widgetForAction(a))
                QVERIFY2(w->geometry().right() < window.overflowButton->x(), qPrintable(a->text()));
        }
        // The button is 5 pixels clear of the toolbar above and below but at least 22 high. For a
        // toolbar of 900 by 36, h is 26, the top is 5 and the left edge 868, which leaves 6 pixels
        // at the right.
        const int h = std::max(window.mainToolBar->height() - 10, 22);
        QCOMPARE(window.overflowButton->geometry(),
                 QRect(window.mainToolBar->width() - 32, (window.mainToolBar->height() - h) / 2, 26, h));

        // The menu holds the removed buttons in order, then the stand-ins of the hidden widgets.
        QStringList menu;
        for (QAction* a : window.overflowMenu->actions())
            menu << (a->menu() ? "[" + a->text() + "]" : a->text());
        QStringList expected;
        for (QAction* a : window.overflowActions)
            expected << a->text();
        if (window.hiddenWidgetActions.contains(window.algorithmComboAction))
            expected << "[算法]";
        if (window.hiddenWidgetActions.contains(window.ignoreWhitespaceAction))
            expected << "忽略空白";
        if (window.hiddenWidgetActions.contains(window.ignoreLineEndingsAction))
            expected << "忽略行尾";
        if (window.hiddenWidgetActions.contains(window.syntaxHighlightAction))
            expected << "语法高亮";
        QCOMPARE(menu, expected);

        // Widening brings back the construction order and hides "»".
        relayout(window, fullWidth);
        // List equality also checks the order, so items put back at the wrong place are caught,
        // not only missing ones.
        QCOMPARE(window.mainToolBar->actions(), window.toolbarActions);
        for (QAction* a : window.toolbarActions)
            QVERIFY(a->isVisible());
        QVERIFY(window.overflowButton->isHidden());
        QVERIFY(window.overflowMenu->actions().isEmpty());
    }

    void overflowStandIns()
    {
        TestWindow window;
        QVERIFY(showAndWait(&window, QSize(1400, 700)));
        auto* page = new FakePage(PageKind::Text);
        window.addPage(page);
        // Set while the toolbar is still wide, so the submenu built later has to take over a
        // selection other than the first. Clearing the calls keeps this change out of the
        // comparison below.
        window.algorithmCombo->setCurrentIndex(1);
        page->calls.clear();
        relayout(window, 300);
        QVERIFY(window.hiddenWidgetActions.contains(window.algorithmComboAction));

        QMenu* algorithms = nullptr;
        QMap<QString, QAction*> mirrors;
        // The algorithm list is the only submenu expected here; the other entries, plain buttons
        // included, are kept by text.
        for (QAction* a : window.overflowMenu->actions()) {
            if (a->menu())
                algorithms = a->menu();
            else
                mirrors.insert(a->text(), a);
        }
        QVERIFY(algorithms);
        QCOMPARE(algorithms->title(), QStringLiteral("算法"));
        QCOMPARE(algorithms->actions().size(), 2);
        QVERIFY(!algorithms->actions()[0]->isChecked());
        QVERIFY(algorithms->actions()[1]->isChecked());
        algorithms->actions()[0]->trigger();
        QCOMPARE(window.algorithmCombo->currentIndex(), 0);
        // The choice travels from the menu item to the combo box and on to the page, and must
        // arrive exactly once.
        QCOMPARE(page->calls, QStringList({"algorithm 0"}));

        QAction* ws = mirrors.value("忽略空白");
        QAction* le = mirrors.value("忽略行尾");
        QAction* syntax = mirrors.value("语法高亮");
        QVERIFY(ws && le && syntax);
        QVERIFY(ws->isCheckable());
        QCOMPARE(ws->isEnabled(), window.ignoreWhitespaceBox->isEnabled());
        // The link is checked both ways: the menu item switches the box and so the page, then the
        // box switches the menu item back.
        ws->setChecked(true);
        QVERIFY(window.ignoreWhitespaceBox->isChecked());
        QVERIFY(page->calls.contains("ignoreWs 1"));
        window.ignoreWhitespaceBox->setChecked(false);
        QVERIFY(!ws->isChecked());
        QCOMPARE(syntax->isChecked(), window.syntaxHighlightBox->isChecked());
        // Syntax highlighting has three controls: this item, the toolbar box and the View menu
        // action. One flip must leave all three equal, whatever the starting state was.
        syntax->setChecked(!syntax->isChecked());
        QCOMPARE(window.syntaxHighlightBox->isChecked(), syntax->isChecked());
        QCOMPARE(window.actSyntaxHighlight->isChecked(), syntax->isChecked());
        le->setChecked(true);
        QVERIFY(window.ignoreLineEndingsBox->isChecked());

        // A box disabled on a folder tab offers a disabled item.
        window.addPage(new FakePage(PageKind::Folder));
        // The direct call refreshes the menu for the folder tab without waiting for the timer. The
        // items are then looked up again by text, since a relayout may replace the earlier ones.
        window.relayoutToolbarOverflow();
        for (QAction* a : window.overflowMenu->actions()) {
            if (a->text() == QStringLiteral("忽略空白"))
                QVERIFY(!a->isEnabled());
        }
    }

    void quickResizesRelayOutOnce()
    {
        TestWindow window;
        QVERIFY(showAndWait(&window, QSize(1400, 700)));
        // Showing the window can start the timer too; that run has to finish before the spy
        // counts.
        QTRY_VERIFY(!window.relayoutTimer->isActive());
        QSignalSpy fired(window.relayoutTimer, &QTimer::timeout);
        // Fifty widths from 1400 down to 910, with no return to the event loop between them, so
        // the timer is restarted again and again and cannot fire until the loop is over.
        for (int i = 0; i < 50; ++i)
            window.resize(1400 - 10 * i, 700);
        QVERIFY(window.relayoutTimer->isActive());
        QTRY_VERIFY(!window.relayoutTimer->isActive());
        // Twice the 30 ms interval, long enough for a second timeout to show up in the count.
        QTest::qWait(60);
        QCOMPARE(fired.count(), 1);
        QVERIFY(window.overflowButton->isVisible());
    }

    void chromeLooks_data() { addLookRows(); }

    void chromeLooks()
    {
        QFETCH(QString, language);
        QFETCH(int, theme);
        // The look from init() is dropped before the new one is built, so its teardown cannot undo
        // the new one. The new look is declared ahead of the window and therefore outlives it.
        m_zh.reset();
        ThemeAndLanguage look(TestTheme(theme), language);
        TestWindow window;
        const int wide = language == "en" ? 2600 : fullWidth;  // the English texts are longer
        QVERIFY(showAndWait(&window, QSize(wide, 700)));
        relayout(window, wide);
        QVERIFY(window.overflowButton->isHidden());
        // No toolbar text is cut at full width.
        for (QAction* a : window.toolbarActions) {
            // A widget narrower than its size hint would cut its text. Actions without a widget on
            // the toolbar are skipped.
            if (QWidget* w = window.mainToolBar->widgetForAction(a))
                QVERIFY2(w->width() >= w->sizeHint().width(), qPrintable(a->text()));
        }
        saveScreenshot(&window, QStringLiteral("full"));

        relayout(window, 640);
        QVERIFY(window.overflowButton->isVisible());
        saveScreenshot(&window, QStringLiteral("narrow"));
        // popup() returns at once, unlike exec(), so the test can go on to take the picture while
        // the menu is open.
        window.overflowMenu->popup(window.overflowButton->mapToGlobal(QPoint(0, window.overflowButton->height())));
        QTRY_VERIFY(window.overflowMenu->isVisible());
        saveScreenshot(window.overflowMenu, QStringLiteral("overflow-menu"));
        window.overflowMenu->hide();

        // Taken by position, because the titles change with the language and topMenu() compares
        // texts: 5 is the view menu, and 3 below is the tools menu.
        QMenu* view = window.menuBar()->actions()[5]->menu();
        view->popup(window.mapToGlobal(QPoint(200, 30)));
        QTRY_VERIFY(view->isVisible());
        saveScreenshot(view, QStringLiteral("view-menu"));
        view->hide();
        QMenu* tools = window.menuBar()->actions()[3]->menu();
        tools->popup(window.mapToGlobal(QPoint(200, 30)));
        QTRY_VERIFY(tools->isVisible());
        saveScreenshot(tools, QStringLiteral("tools-menu"));
        tools->hide();
    }

private:
    // Holds the zh_CN look for the length of one test; it is empty between tests and during
    // chromeLooks().
    std::unique_ptr<ThemeAndLanguage> m_zh;
};

// The moc include after this line is needed because the Q_OBJECT class is declared in a source
// file and not in a header.
VX_GUI_TEST_MAIN(TestMainWindowMenus)
#include "tst_mainwindowmenus.moc"
