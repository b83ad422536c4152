/*
 * Drives the main window's command handlers and checks where each one ends up: in the current
 * page, in an opener, in a prompt, in the settings or in the status text. Most tests use a
 * FakePage and the recording openers; others put real comparison pages behind the same handlers
 * and wait for their background work. Prompts are scripted before the command runs, because the
 * command opens them while it is still on the stack. The settings store is shared by all tests, so
 * init() empties it before each test and each data row.
 */
#include "platform/settingskeys.h"
#include "tests/ui/shell/shellwindowfixture.h"
#include "tests/ui/support/scriptedprompts.h"
#include "ui/folder/foldercomparewidget.h"
#include "ui/image/imagecomparewidget.h"
#include "ui/patch/diffviewwidget.h"
#include "ui/shell/settingsdialog.h"
#include "ui/text/syncedplaintextedit.h"
#include "ui/text/textcomparewidget.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

#include <functional>
#include <memory>

using namespace vexalo;
using namespace vexalo::test;

namespace {

// QSettings can be neither copied nor moved, so this relies on the returned object being built
// directly in the caller. Each check opens its own object and so reads what the window has stored,
// not a value kept by the test.
QSettings store()
{
    return openSettings();
}

// One kind of page to try a command on. name is matched against the words in a row's takers
// column, so the three text entries stand or fall together under "text".
struct KindCase {
    const char* name;  // as the tables name it
    PageKind kind;
    // Copied into the page's TextPageState; at most one of the two is set in any entry of
    // allKinds.
    bool hex;
    bool document;
};

// Every kind of tab, the text kind in each of its modes. "welcome" is the window's own tab 0.
const KindCase allKinds[] = {
    {"welcome", PageKind::Other, false, false}, {"folder", PageKind::Folder, false, false},
    {"text", PageKind::Text, false, false},     {"text", PageKind::Text, true, false},
    {"text", PageKind::Text, false, true},      {"image", PageKind::Image, false, false},
    {"table", PageKind::Table, false, false},   {"sync", PageKind::Sync, false, false},
    {"merge", PageKind::Merge, false, false},   {"patch", PageKind::Patch, false, false},
};

// Runs a program; its exit code, with standard output and error in *out.
int run(const QString& program, const QStringList& arguments, const QString& folder, QByteArray* out = nullptr)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    // Error output is merged into standard output, so one readAll returns both in *out.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // A program that cannot be started, or that runs longer than 30 seconds, gives -1, and *out is
    // left untouched.
    if (!process.waitForStarted() || !process.waitForFinished(30000))
        return -1;
    if (out)
        *out = process.readAll();
    // After a crash the exit code means nothing, so that also gives -1, which no caller takes for
    // success.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}


} // namespace

class TestMainWindowCommands : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before every test function and every data row. Without it a value stored
    // by one test, such as a theme mode or a whitespace mark, would be there when the next window
    // is built.
    void init()
    {
        QSettings s = store();
        s.clear();
    }

    void routing_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("takers");     // the kinds that take it
        QTest::addColumn<QString>("calls");      // what such a page records, joined by ","
        // Compared as the complete record, so an extra command sent to the page fails the row as
        // much as a missing one.
        QTest::addColumn<QString>("otherwise");  // the status text elsewhere, when there is one

        QTest::newRow("F5") << "refresh" << "folder text image table" << "refresh" << "";
        QTest::newRow("next") << "next" << "folder text image table patch" << "next" << "";
        QTest::newRow("previous") << "prev" << "folder text image table patch" << "prev" << "";
        // find and replace are the commands here that speak up on a tab that does not take them;
        // the others with an empty last column must leave the status text alone.
        QTest::newRow("find") << "find" << "folder text" << "find" << "当前标签页不支持查找。";
        QTest::newRow("replace") << "replace" << "text" << "replace" << "替换仅适用于文本比较。";
        QTest::newRow("undo") << "undo" << "text" << "undo" << "";
        QTest::newRow("redo") << "redo" << "text" << "redo" << "";
        QTest::newRow("reload") << "reload" << "text" << "reload" << "";
        QTest::newRow("save left") << "saveLeft" << "text" << "saveLeft" << "";
        QTest::newRow("save right") << "saveRight" << "text" << "saveRight" << "";
        QTest::newRow("word") << "office" << "text" << "office" << "";
        QTest::newRow("algorithm") << "algorithm" << "text" << "algorithm 1" << "";
        // One changed box sends both settings, which is why ignoreLe 0 is expected although only
        // the whitespace box is touched.
        QTest::newRow("ignore boxes") << "ignore" << "text" << "ignoreWs 1,ignoreLe 0" << "";
        QTest::newRow("Ctrl+R") << "copyRight" << "folder text" << "copyRight" << "";
        QTest::newRow("Ctrl+L") << "copyLeft" << "folder text" << "copyLeft" << "";
        // Moving is for folder tabs alone, while copying above is taken by text tabs as well.
        QTest::newRow("Ctrl+Shift+R") << "moveRight" << "folder" << "moveRight" << "";
        QTest::newRow("Ctrl+Shift+L") << "moveLeft" << "folder" << "moveLeft" << "";
        QTest::newRow("toggle bookmark") << "toggleBookmark" << "text" << "toggleBookmark" << "";
        QTest::newRow("next bookmark") << "nextBookmark" << "text" << "nextBookmark" << "";
        QTest::newRow("previous bookmark") << "prevBookmark" << "text" << "prevBookmark" << "";
        QTest::newRow("clear bookmarks") << "clearBookmarks" << "text" << "clearBookmarks" << "";
        // Only the folder page handles export and application itself. For other kinds the window
        // has its own flow with prompts, which routing() skips.
        QTest::newRow("folder's own export") << "exportPatch" << "folder" << "exportPatch" << "";
        QTest::newRow("folder's own application") << "applyPatch" << "folder" << "applyPatch" << "";
    }

    void routing()
    {
        QFETCH(QString, command);
        QFETCH(QString, takers);
        QFETCH(QString, calls);
        QFETCH(QString, otherwise);
        // The expected status texts are Chinese, so they match only with zh_CN active.
        ThemeAndLanguage zh(TestTheme::Light, QStringLiteral("zh_CN"));
        // Maps the word in the command column to a handler call, since a data row can hold a
        // string but not conveniently a function.
        const QMap<QString, std::function<void(TestWindow&)>> commands = {
            {"refresh", [](TestWindow& w) { w.onRefresh(); }},
            {"next", [](TestWindow& w) { w.onNextDiff(); }},
            {"prev", [](TestWindow& w) { w.onPrevDiff(); }},
            {"find", [](TestWindow& w) { w.onFind(); }},
            {"replace", [](TestWindow& w) { w.onReplace(); }},
            {"undo", [](TestWindow& w) { w.onUndo(); }},
            {"redo", [](TestWindow& w) { w.onRedo(); }},
            {"reload", [](TestWindow& w) { w.onReloadTextCompare(); }},
            {"saveLeft", [](TestWindow& w) { w.onSaveLeftText(); }},
            {"saveRight", [](TestWindow& w) { w.onSaveRightText(); }},
            {"office", [](TestWindow& w) { w.onWordCompare(); }},
            {"algorithm", [](TestWindow& w) { w.onTextAlgorithmChanged(1); }},
            {"ignore",
             [](TestWindow& w) {
                 w.ignoreWhitespaceBox->setChecked(true);  // runs onTextIgnoreChanged itself
             }},
            {"copyRight", [](TestWindow& w) { w.copyToRight(); }},
            {"copyLeft", [](TestWindow& w) { w.copyToLeft(); }},
            {"moveRight", [](TestWindow& w) { w.moveToRight(); }},
            {"moveLeft", [](TestWindow& w) { w.moveToLeft(); }},
            {"toggleBookmark", [](TestWindow& w) { w.onToggleBookmark(); }},
            {"nextBookmark", [](TestWindow& w) { w.onNextBookmark(); }},
            {"prevBookmark", [](TestWindow& w) { w.onPrevBookmark(); }},
            {"clearBookmarks", [](TestWindow& w) { w.onClearBookmarks(); }},
            {"exportPatch", [](TestWindow& w) { w.onExportPatch(); }},
            {"applyPatch", [](TestWindow& w) { w.onApplyPatch(); }},
        };
        // The map is const, so [] on an unknown key gives an empty function, and calling that
        // would throw. This check turns a misspelt row into a plain failure.
        QVERIFY(commands.contains(command));
        // Splitting into whole words makes contains() an exact match on the kind's name.
        const QStringList taking = takers.split(QLatin1Char(' '));
        for (const KindCase& k : allKinds) {
            const QString kind = QLatin1String(k.name);
            if ((command == "exportPatch" || command == "applyPatch") && !taking.contains(kind))
                continue;  // the window's own flows, tested below
            // A new window for each kind, so neither recorded calls nor status text carry over
            // from the previous round.
            TestWindow window;
            FakePage* page = nullptr;
            // The welcome tab is already in the window, so page stays null for it.
            if (kind != "welcome") {
                TextPageState state;
                state.hexMode = k.hex;
                state.documentMode = k.document;
                page = new FakePage(k.kind, state);
                window.addPage(page);
            }
            // Taken after addPage, so that only a change made by the command itself is noticed.
            const QString before = window.status();
            commands[command](window);
            const QString context = kind + (k.hex ? " hex" : k.document ? " document" : "");
            if (taking.contains(kind)) {
                // Guards the dereference below: a row that listed "welcome" as a taker would have
                // no page.
                QVERIFY2(page, qPrintable(context));
                QCOMPARE(page->calls.join(QLatin1Char(',')), calls);
                // A page that takes the command is expected to do so without a message from the
                // window.
                QCOMPARE(window.status(), before);
            } else {
                if (page)
                    QVERIFY2(page->calls.isEmpty(), qPrintable(context + ": " + page->calls.join(',')));
                // An empty otherwise means silence: the status must be what it was before the
                // command.
                QCOMPARE(window.status(), otherwise.isEmpty() ? before : otherwise);
            }
        }
    }

    // Real pages behind the same commands.
    void realPages()
    {
        ThemeAndLanguage zh(TestTheme::Light, QStringLiteral("zh_CN"));
        FixtureFolder files;
        files.put("l/a.txt", "one\ntwo\nthree\nfour\nfive\n");
        files.put("r/a.txt", "one\nTWO\nthree\nfour\nFIVE\n");
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::white);
        image.save(files.path("a.png"));
        image.save(files.path("b.png"));

        TestWindow window;
        // isVisible() is true only when every parent is shown, so the replace row could not be
        // checked in a hidden window.
        QVERIFY(showAndWait(&window));
        // The last argument picks the mode: 0 is plain text, and 1, used in other tests here,
        // gives a hex page.
        auto* text = new TextCompareWidget(files.path("l/a.txt"), files.path("r/a.txt"), &window, 0);
        window.addPage(text);
        // The comparison result arrives later through the event loop. QTRY_VERIFY keeps processing
        // events until it is there; reading currentBlock() sooner could catch the page before its
        // first jump.
        QTRY_VERIFY(!text->hunks().isEmpty());
        const int first = text->currentBlock();
        window.onNextDiff();
        QVERIFY(text->currentBlock() != first);
        window.onReplace();
        QVERIFY(text->replaceRow()->isVisible());
        window.onTextAlgorithmChanged(1);
        QCOMPARE(text->algorithm(), 1);
        // The handler is called directly, so the combo box has not been touched yet.
        // updateActions() reads the algorithm back from the page and moves the box to 1.
        window.updateActions();
        QCOMPARE(window.algorithmCombo->currentIndex(), 1);

        auto* folder = new FolderCompareWidget(files.path("l"), files.path("r"), &window);
        window.addPage(folder);
        // The first scan has to end before onRefresh(), otherwise a busy page afterwards would not
        // prove that the refresh started anything.
        QTRY_VERIFY(!folder->isBusy());
        window.onRefresh();
        // Checked at once, with no event processing between, so the new scan cannot have finished
        // already.
        QVERIFY(folder->isBusy());
        // The text page is still open in another tab, but the command follows the current one,
        // which is now the folder.
        window.onReplace();
        QCOMPARE(window.status(), QStringLiteral("替换仅适用于文本比较。"));

        auto* picture = new ImageCompareWidget(files.path("a.png"), files.path("b.png"), &window);
        window.addPage(picture);
        window.onFind();
        QCOMPARE(window.status(), QStringLiteral("当前标签页不支持查找。"));
        QVERIFY(window.actNextDiff->isEnabled());

        window.onToggleWelcome();
        QCOMPARE(window.tabWidget->currentIndex(), 0);
        // On the welcome tab there is nothing to step through, so both controls go off although
        // three comparison tabs remain open.
        window.updateActions();
        QVERIFY(!window.actNextDiff->isEnabled());
        QVERIFY(!window.actPrevDiff->isEnabled());
        // Lets the scan started by onRefresh() finish before the window and then the files go;
        // locals are destroyed in reverse order of declaration.
        QTRY_VERIFY(!folder->isBusy());
    }

    void patchViewerSteps()
    {
        FixtureFolder files;
        // The working file already contains the new lines "three" and "eleven", which is the state
        // after the patch.
        files.put("wc/a.txt", "1\n2\nthree\n4\n5\n6\n7\n8\n9\n10\neleven\n12\n");
        files.put("p.patch", "--- a/a.txt\n+++ b/a.txt\n@@ -1,5 +1,5 @@\n 1\n 2\n-3\n+three\n 4\n 5\n"
                             "@@ -8,5 +8,5 @@\n 8\n 9\n 10\n-11\n+eleven\n 12\n");
        TestWindow window;
        QVERIFY(showAndWait(&window));
        auto* viewer = new DiffViewWidget(files.path("p.patch"), files.path("wc"), &window);
        window.addPage(viewer);
        // The viewer does not take part as a comparison itself; the steps are observed on the text
        // comparison found among its children.
        auto* compare = viewer->findChild<TextCompareWidget*>();
        QVERIFY(compare);
        QTRY_VERIFY(compare->currentBlock() >= 0);  // the page has jumped to its first difference
        QVERIFY(window.actNextDiff->isEnabled());
        const int first = compare->currentBlock();
        window.onNextDiff();
        // The first step has to move forward, and the step back must then return to exactly the
        // same block.
        QVERIFY(compare->currentBlock() > first);
        window.onPrevDiff();
        QCOMPARE(compare->currentBlock(), first);
    }

    void controlsFollowTheTab()
    {
        FixtureFolder files;
        // The first lines differ only in the number of spaces, and the second line is the same in
        // both files.
        files.put("a.txt", "a b\n\tc\n");
        files.put("b.txt", "a  b\n\tc\n");
        TestWindow window;
        QVERIFY(showAndWait(&window));
        auto* hex = new TextCompareWidget(files.path("a.txt"), files.path("b.txt"), &window, 1);
        auto* plain = new TextCompareWidget(files.path("a.txt"), files.path("b.txt"), &window, 0);
        auto* fake = new FakePage(PageKind::Folder);
        window.addPage(hex);
        // The mode is known only once the page has processed its files, so the test waits before
        // it relies on it.
        QTRY_VERIFY(hex->isHexMode());
        window.addPage(plain);
        QTRY_VERIFY(!plain->hunks().isEmpty());
        // Set on the page and not through the window, so the controls can learn of it only by
        // reading the page in updateActions(). Spaces and LF are on, tabs and CR off.
        plain->setWhitespaceMarks(true, false, false, true);
        plain->setAlgorithm(1);
        plain->setVerticalLayout(true);
        window.addPage(fake);

        // No control change runs a command: every check mark is moved with its signals blocked.
        QList<QSignalSpy*> spies;
        // The spies are created after all pages are in place, so changes made while setting up are
        // not counted. They live on the heap because a QSignalSpy cannot be copied into the list.
        for (QAction* a : {window.actShowSpaces, window.actShowTabs, window.actShowCr, window.actShowLf,
                           window.actLineNumbers, window.actWordWrap, window.actMiniMap, window.actSyntaxHighlight,
                           window.actColumnRuler, window.actIgnoreWhitespace, window.actSideBySide,
                           window.actTopBottom})
            spies << new QSignalSpy(a, &QAction::triggered);
        // QOverload names the int form, which is needed where the signal also exists with a
        // QString.
        QSignalSpy combo(window.algorithmCombo, QOverload<int>::of(&QComboBox::currentIndexChanged));
        QSignalSpy box(window.ignoreWhitespaceBox, &QCheckBox::stateChanged);
        QSignalSpy syntaxBox(window.syntaxHighlightBox, &QCheckBox::toggled);
        // A QAction emits toggled, not triggered, when setChecked moves its mark, so this spy
        // notices a programmatic change that the list above does not.
        QSignalSpy marks(window.actShowSpaces, &QAction::toggled);

        window.tabWidget->setCurrentWidget(hex);
        // Hex mode rules out whitespace marks, saving and highlighting, while reloading stays
        // possible.
        window.updateActions();
        QVERIFY(!window.actShowSpaces->isEnabled());
        QVERIFY(!window.actSaveLeft->isEnabled());
        QVERIFY(!window.syntaxHighlightBox->isEnabled());
        QVERIFY(window.actReload->isEnabled());

        window.tabWidget->setCurrentWidget(plain);
        window.updateActions();
        QVERIFY(window.actShowSpaces->isEnabled());
        // From here to the layout checks the controls must repeat what was set on the page: spaces
        // on, tabs off, LF on, algorithm 1, top and bottom.
        QVERIFY(window.actShowSpaces->isChecked());
        QVERIFY(!window.actShowTabs->isChecked());
        QVERIFY(window.actShowLf->isChecked());
        QCOMPARE(window.algorithmCombo->currentIndex(), 1);
        QVERIFY(window.actTopBottom->isChecked());
        QVERIFY(!window.actSideBySide->isChecked());
        QVERIFY(window.actSaveLeft->isEnabled());

        window.tabWidget->setCurrentWidget(fake);
        window.updateActions();
        QVERIFY(!window.actShowSpaces->isEnabled());
        // Leaving the text tab clears the marks and returns the layout and the algorithm to their
        // resting values, although the text page itself keeps its own.
        QVERIFY(!window.actShowSpaces->isChecked());
        QVERIFY(!window.actShowLf->isChecked());
        QVERIFY(window.actSideBySide->isChecked());
        QVERIFY(!window.actTopBottom->isChecked());
        QCOMPARE(window.algorithmCombo->currentIndex(), 0);
        QVERIFY(!window.algorithmCombo->isEnabled());
        QVERIFY(window.actLineNumbers->isChecked());

        for (QSignalSpy* spy : spies)
            QCOMPARE(spy->count(), 0);
        qDeleteAll(spies);
        QCOMPARE(combo.count(), 0);
        QCOMPARE(box.count(), 0);
        QCOMPARE(syntaxBox.count(), 0);
        QCOMPARE(marks.count(), 0);
        // Switching tabs only queries a page; it must not send it a single command.
        QVERIFY(fake->calls.isEmpty());
        // The spaces item was unchecked for the folder tab. Had that change run its handler, or
        // been written back, the page would have lost its mark here.
        QVERIFY(plain->showSpaces());
        QCOMPARE(plain->algorithm(), 1);

        // The layout pair stays exclusive after the quiet changes.
        window.tabWidget->setCurrentWidget(plain);
        window.updateActions();
        // trigger() acts like a click and runs the connected handler, so both the pair of items
        // and the page's layout must follow.
        window.actSideBySide->trigger();
        QVERIFY(window.actSideBySide->isChecked());
        QVERIFY(!window.actTopBottom->isChecked());
        QVERIFY(!plain->isVerticalLayout());
    }

    void viewToggles()
    {
        FixtureFolder files;
        files.put("a.txt", "a b\n");
        files.put("b.txt", "a  b\n");
        TestWindow window;
        QVERIFY(showAndWait(&window));

        // No text tab: the marks and the ruler are stored, nothing else happens.
        window.actShowSpaces->setChecked(true);
        // Only the mark that was changed reads as true; a key that is absent reads as false
        // through toBool().
        QCOMPARE(store().value("text/showSpaces").toBool(), true);
        QCOMPARE(store().value("text/showTabs").toBool(), false);
        window.actColumnRuler->setChecked(false);
        QCOMPARE(store().value("text/columnRuler").toBool(), false);
        // Setting a mark to the state it already has emits nothing, so the ruler goes back on to
        // leave a real change for the later step that switches it off.
        window.actColumnRuler->setChecked(true);

        auto* one = new TextCompareWidget(files.path("a.txt"), files.path("b.txt"), &window, 0);
        auto* two = new TextCompareWidget(files.path("a.txt"), files.path("b.txt"), &window, 0);
        window.addPage(two);
        // Added last and therefore current. The other page stays behind to show that a view option
        // changes only the tab in front.
        window.addPage(one);
        QTRY_VERIFY(!one->hunks().isEmpty());
        window.actShowTabs->setChecked(true);
        QVERIFY(one->showTabs());
        QVERIFY(!two->showTabs());
        // The page gets the new mark and the setting is stored as well, as it was without a text
        // tab.
        QCOMPARE(store().value("text/showTabs").toBool(), true);

        window.actLineNumbers->setChecked(false);
        QVERIFY(!one->lineNumbersVisible());
        QVERIFY(two->lineNumbersVisible());
        window.actWordWrap->setChecked(false);
        QVERIFY(!one->wordWrap());
        window.actMiniMap->setChecked(false);
        QVERIFY(!one->isMiniMapVisible());
        window.actTopBottom->trigger();
        QVERIFY(one->isVerticalLayout());
        window.actColumnRuler->setChecked(false);
        QVERIFY(!one->isColumnRulerVisible());

        // Syntax highlighting: the menu item and the toolbar box show one state.
        window.actSyntaxHighlight->setChecked(false);
        QVERIFY(!one->syntaxHighlight());
        QVERIFY(!window.syntaxHighlightBox->isChecked());
        // Now the other way round: the box is changed and the menu item has to follow at once,
        // with no updateActions() between.
        window.syntaxHighlightBox->setChecked(true);
        QVERIFY(one->syntaxHighlight());
        QVERIFY(window.actSyntaxHighlight->isChecked());

        // The View item moves the box; the box leaves the item for the next updateActions.
        window.actIgnoreWhitespace->setChecked(true);
        QVERIFY(window.ignoreWhitespaceBox->isChecked());
        QVERIFY(one->ignoreWhitespace());
        // The page already has the new value while the item still shows the old one.
        // updateActions() then reads the page and brings the item in line.
        window.ignoreWhitespaceBox->setChecked(false);
        QVERIFY(!one->ignoreWhitespace());
        QVERIFY(window.actIgnoreWhitespace->isChecked());
        window.updateActions();
        QVERIFY(!window.actIgnoreWhitespace->isChecked());
        window.ignoreLineEndingsBox->setChecked(true);
        QVERIFY(one->ignoreLineEndings());

        // The toolbar's visibility is checked directly, which works because the window was shown
        // at the start.
        window.actShowToolBar->setChecked(false);
        QVERIFY(!window.mainToolBar->isVisible());
        window.actShowToolBar->setChecked(true);
        QVERIFY(window.mainToolBar->isVisible());
    }

    void fileInformation()
    {
        ThemeAndLanguage zh(TestTheme::Light, QStringLiteral("zh_CN"));
        TestWindow window;
        auto* page = new FakePage(PageKind::Text);
        window.addPage(page);
        ScriptedPrompts prompts;
        // Queued first, because the prompt opens inside onShowFileInfo(). The expected text is the
        // fixed string that FakePage returns from fileInfoText().
        prompts.answer(QStringLiteral("文件信息"), QStringLiteral("file information"), okButtonText());
        window.onShowFileInfo();
        QCOMPARE(prompts.records().size(), 1);
        QCOMPARE(prompts.records()[0].icon, PromptIcon::Information);
    }

    void themeAndSettings()
    {
        ThemeAndLanguage zh(TestTheme::Light, QStringLiteral("zh_CN"));
        TestWindow window;
        QVERIFY(showAndWait(&window));
        QList<FakePage*> pages;
        // The order matters further down: refreshed lists one count per page in this order, and
        // pages[1] is the text page.
        for (PageKind k : {PageKind::Folder, PageKind::Text, PageKind::Image, PageKind::Table, PageKind::Sync,
                           PageKind::Merge, PageKind::Patch}) {
            pages << new FakePage(k);
            window.addPage(pages.last());
        }
        window.setThemeModeFromMenu(1);
        QCOMPARE(store().value("theme/mode").toInt(), 1);
        // Only the end of the log line is compared, since the window may put something before the
        // message.
        QVERIFY(window.eventLog.last().endsWith(QStringLiteral("切换主题: 深色")));
        for (QAction* a : window.themeGroup->actions())
            QCOMPARE(a->isChecked(), a->data().toInt() == 1);
        QStringList refreshed;
        for (FakePage* p : pages)
            refreshed << QString::number(p->calls.count(QStringLiteral("applySettings")));
        // Folder, text, image and table pages are told once to apply the settings; sync, merge and
        // patch pages are not told at all.
        QCOMPARE(refreshed.join(' '), QStringLiteral("1 1 1 1 0 0 0"));
        window.setThemeModeFromMenu(2);
        QVERIFY(window.eventLog.last().endsWith(QStringLiteral("切换主题: 跟随系统")));
        window.setThemeModeFromMenu(0);
        QVERIFY(window.eventLog.last().endsWith(QStringLiteral("切换主题: 浅色")));

        // The preferences dialog: Save re-applies the settings and says so; Cancel changes nothing.
        const auto answerDialog = [](QDialogButtonBox::StandardButton which, int tabSize) {
            // onSettings() runs a modal dialog and returns only when it closes. The zero timer is
            // set beforehand and fires inside the dialog's event loop, where it can fill in and
            // close it. Both values are captured by copy because the lambda runs after
            // answerDialog has returned.
            QTimer::singleShot(0, [which, tabSize] {
                auto* dialog = qobject_cast<SettingsDialog*>(QApplication::activeModalWidget());
                // On failure this leaves only the lambda, not the test function, and the dialog
                // would stay open.
                QVERIFY(dialog);
                dialog->findChild<QSpinBox*>("tabSizeSpin")->setValue(tabSize);
                dialog->findChild<QDialogButtonBox*>()->button(which)->click();
            });
        };
        const QString before = window.status();
        answerDialog(QDialogButtonBox::Cancel, 3);
        window.onSettings();
        QCOMPARE(window.status(), before);
        // init() emptied the store and Cancel must not write, so the key is still absent. Testing
        // for the key is stricter than comparing with a default value.
        QVERIFY(!store().contains("text/tabSize"));
        answerDialog(QDialogButtonBox::Save, 6);
        window.onSettings();
        QCOMPARE(store().value("text/tabSize").toInt(), 6);
        QCOMPARE(window.status(), QStringLiteral("设置已更新"));
        QVERIFY(window.eventLog.last().endsWith(QStringLiteral("设置已更新")));
        // Three theme changes and one saved dialog make four. The cancelled dialog would show up
        // here as a fifth.
        QCOMPARE(pages[1]->calls.count(QStringLiteral("applySettings")), 4);
    }

    void newComparisons_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("firstTitle");
        QTest::addColumn<QString>("secondTitle");
        // The numbers after the paths are the flags written by the recording openers, such as
        // hexMode and forceNew in "text L|R|0|0".
        QTest::addColumn<QString>("opened");  // with L and R for the answers
        QTest::addColumn<bool>("secondStartsBesideFirst");
        QTest::newRow("folder") << "folder" << "选择左侧目录" << "选择右侧目录" << "folder L|R|0" << false;
        QTest::newRow("text") << "text" << "选择左侧文件" << "选择右侧文件" << "text L|R|0|0" << false;
        QTest::newRow("image") << "image" << "选择左侧图像" << "选择右侧图像" << "image L|R|0" << true;
        QTest::newRow("table") << "table" << "选择左侧表格" << "选择右侧表格" << "table L|R|0" << true;
        // Documents have their own prompts but go through the same opener as text files.
        QTest::newRow("document") << "document" << "选择左侧文档" << "选择右侧文档" << "text L|R|0|0" << true;
        QTest::newRow("sync") << "sync" << "选择源目录（左）" << "选择目标目录（右）" << "sync L|R" << false;
    }

    void newComparisons()
    {
        QFETCH(QString, command);
        QFETCH(QString, firstTitle);
        QFETCH(QString, secondTitle);
        QFETCH(QString, opened);
        QFETCH(bool, secondStartsBesideFirst);
        ThemeAndLanguage zh(TestTheme::Light, QStringLiteral("zh_CN"));
        const QMap<QString, std::function<void(TestWindow&)>> commands = {
            {"folder", [](TestWindow& w) { w.onNewFolderCompare(); }},
            {"text", [](TestWindow& w) { w.onNewTextCompare(); }},
            {"image", [](TestWindow& w) { w.onNewImageCompare(); }},
            {"table", [](TestWindow& w) { w.onNewTableCompare(); }},
            {"document", [](TestWindow& w) { w.onNewDocumentCompare(); }},
            {"sync", [](TestWindow& w) { w.onNewFolderSync(); }},
        };
        // The openers only record, so these paths need not exist. They hold no capital L or R,
        // which keeps the two replacements below from touching text already put in.
        const QString left = QStringLiteral("/data/left/a");
        const QString right = QStringLiteral("/data/right/b");
        TestWindow window;
        {
            ScriptedPrompts prompts;
            // Cancelling the first prompt must end the command, so exactly one prompt is recorded.
            prompts.cancel(firstTitle);
            commands[command](window);
            QCOMPARE(prompts.records().size(), 1);
        }
        {
            ScriptedPrompts prompts;
            prompts.answerFiles(firstTitle, {left});
            // Here the left side has been chosen and the right one is cancelled, which must still
            // open nothing.
            prompts.cancel(secondTitle);
            commands[command](window);
        }
        // Covers both cancelled runs, since the same window is used for all three.
        QCOMPARE(window.opened, QStringList());
        ScriptedPrompts prompts;
        prompts.answerFiles(firstTitle, {left});
        prompts.answerFiles(secondTitle, {right});
        commands[command](window);
        // replace() changes the string in place, so it works on a copy of the fetched value.
        QCOMPARE(window.opened, QStringList({QString(opened).replace("L", left).replace("R", right)}));
        // Record 1 is the second prompt. For images, tables and documents it starts in the folder
        // of the first answer, so "/data/left/a" gives "/data/left"; for the others no folder is
        // passed.
        QCOMPARE(prompts.records()[1].directory, secondStartsBesideFirst ? QStringLiteral("/data/left") : QString());
        if (command == "sync")
            QVERIFY(window.eventLog.last().endsWith(QStringLiteral("打开文件夹同步: %1 ↔ %2").arg(left, right)));
    }

    void openFiles_data()
    {
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<QStringList>("opened");
        QTest::newRow("cancelled") << QStringList() << QStringList();
        // A single file goes to the left side and leaves the right one empty.
        QTest::newRow("one file") << QStringList{"F1"} << QStringList{"paths F1||0"};
        QTest::newRow("two files") << QStringList{"F1", "F2"} << QStringList{"paths F1|F2|0"};
        // Files after the second are dropped.
        QTest::newRow("three files") << QStringList{"F1", "F2", "F3"} << QStringList{"paths F1|F2|0"};
        // Two folders go straight to the folder comparison; a folder mixed with a file is left to
        // openPaths.
        QTest::newRow("two folders") << QStringList{"D1", "D2"} << QStringList{"folder D1|D2|0"};
        QTest::newRow("folder and file") << QStringList{"D1", "F1"} << QStringList{"paths D1|F1|0"};
    }

    void openFiles()
    {
        QFETCH(QStringList, chosen);
        QFETCH(QStringList, opened);
        ThemeAndLanguage zh(TestTheme::Light, QStringLiteral("zh_CN"));
        FixtureFolder files;
        // Real files are needed because the command treats folders and files differently. Writing
        // a file named x is what brings each folder into being.
        const QMap<QString, QString> paths = {{"F1", files.put("f1.txt", "1")}, {"F2", files.put("f2.txt", "2")},
                                              {"F3", files.put("f3.txt", "3")}, {"D1", files.put("d1/x", "")},
                                              {"D2", files.put("d2/x", "")}};
        const auto real = [&](QString text) {
            // Replaces the short names by real paths. For a D name the stored path is the file
            // inside, so its parent folder is used.
            for (auto it = paths.begin(); it != paths.end(); ++it)
                text.replace(it.key(), it.key().startsWith('D') ? QFileInfo(it.value()).absolutePath() : it.value());
            return text;
        };
        QStringList answer;
        for (const QString& c : chosen)
            answer << real(c);
        QStringList expected;
        for (const QString& o : opened)
            expected << real(o);

        TestWindow window;
        ScriptedPrompts prompts;
        if (answer.isEmpty())
            prompts.cancel(QStringLiteral("选择文件或文件夹（2 个用于对比）"));
        else
            prompts.answerFiles(QStringLiteral("选择文件或文件夹（2 个用于对比）"), answer);
        window.onOpenFiles();
        QCOMPARE(window.opened, expected);
        QCOMPARE(prompts.records()[0].kind, PromptKind::OpenFiles);
    }

    void openPatchFile()
    {
        ThemeAndLanguage zh(TestTheme::Light, QStringLiteral("zh_CN"));
        TestWindow window;
        ScriptedPrompts prompts;
        // The two answers are used in order: the first call is cancelled and the second gets a
        // file, so one entry in opened proves that cancelling opens nothing.
        prompts.cancel(QStringLiteral("打开 diff / 补丁文件"));
        prompts.answerFiles(QStringLiteral("打开 diff / 补丁文件"), {"/x/p.diff"});
        window.onOpenPatchFile();
        window.onOpenPatchFile();
        // The patch path is passed on empty, hence the "|" at the end.
        QCOMPARE(window.opened, QStringList({"diff /x/p.diff|"}));
        QCOMPARE(prompts.records()[0].filter, QStringLiteral("补丁文件 (*.diff *.patch *.dif);;所有文件 (*.*)"));
    }

    void exportRefusals_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("text");
        // Two different refusals are told apart: no tab that could be exported, and below a text
        // tab in a state that cannot be.
        QTest::newRow("welcome") << "welcome" << "请先打开目录对比或文本对比会话。";
        QTest::newRow("image") << "image" << "请先打开目录对比或文本对比会话。";
        QTest::newRow("hex") << "hex" << "请在普通文本对比会话中导出补丁（不支持文档/十六进制/单文件状态）。";
        QTest::newRow("document") << "document" << "请在普通文本对比会话中导出补丁（不支持文档/十六进制/单文件状态）。";
        QTest::newRow("one file") << "single" << "请在普通文本对比会话中导出补丁（不支持文档/十六进制/单文件状态）。";
    }

    void exportRefusals()
    {
        QFETCH(QString, page);
        QFETCH(QString, text);
        ThemeAndLanguage zh(TestTheme::Light, QStringLiteral("zh_CN"));
        FixtureFolder files;
        const QString a = files.put("a.txt", "a\n");
        const QString b = files.put("b.txt", "b\n");
        TestWindow window;
        // No branch matches "welcome", so that row runs with the window's own tab in front.
        if (page == "image") {
            window.addPage(new FakePage(PageKind::Image));
        } else if (page == "hex") {
            window.addPage(new TextCompareWidget(a, b, &window, 1));
        } else if (page == "document") {
            TextPageState s;
            s.documentMode = true;
            // Both paths are given, so document mode is the only thing left to refuse for.
            s.leftPath = a;
            s.rightPath = b;
            window.addPage(new FakePage(PageKind::Text, s));
        } else if (page == "single") {
            // The empty right path makes this a comparison with just one file.
            window.addPage(new TextCompareWidget(a, QString(), &window, 0));
        }
        ScriptedPrompts prompts;
        prompts.answer(QStringLiteral("导出补丁"), text, okButtonText());
        window.onExportPatch();
        // A single record shows that the refusal comes before any file prompt.
        QCOMPARE(prompts.records().size(), 1);
        QCOMPARE(prompts.records()[0].icon, PromptIcon::Information);
    }

    // The exported patch is the one git and patch agree on.
    void exportFromATextTab()
    {
        ThemeAndLanguage zh(TestTheme::Light, QStringLiteral("zh_CN"));
        FixtureFolder files;
        const QString left = files.put("old/notes.txt", "alpha\nbeta\ngamma\ndelta\n");
        const QString right = files.put("new/notes.txt", "alpha\nBETA\ngamma\ndelta\nepsilon\n");
        const QString out = files.path("out/notes.patch");
        // The target folder is made beforehand, since opening a file for writing does not create
        // its folder.
        QDir().mkpath(files.path("out"));
        TestWindow window;
        window.addPage(new TextCompareWidget(left, right, &window, 0));
        {
            ScriptedPrompts prompts;
            prompts.cancel(QStringLiteral("导出补丁"));
            window.onExportPatch();
            // For a save prompt the record's directory holds the whole suggested path: that of the
            // right file with ".patch" added.
            QCOMPARE(prompts.records()[0].directory, files.path("new/notes.txt.patch"));
            QCOMPARE(prompts.records()[0].kind, PromptKind::SaveFile);
        }
        QVERIFY(!QFileInfo::exists(out));
        {
            ScriptedPrompts prompts;
            prompts.answerFiles(QStringLiteral("导出补丁"), {out});
            window.onExportPatch();
        }
        QCOMPARE(window.status(), QStringLiteral("已导出补丁：%1").arg(out));

        // Both tools apply it to a copy of the left file named as the right one.
        for (const QString& tool : {QStringLiteral("git"), QStringLiteral("patch")}) {
            // Each tool gets its own folder, so the second one does not start from a file the
            // first has already patched.
            const QString work = files.path("work-" + tool);
            QDir().mkpath(work);
            QFile::copy(left, work + "/notes.txt");
            QByteArray said;
            if (tool == "git") {
                // --check only tries the patch and changes nothing; the next call applies it.
                QCOMPARE(run("git", {"apply", "--check", out}, work, &said), 0);
                QCOMPARE(run("git", {"apply", out}, work, &said), 0);
            } else {
                // -p1 drops the first path component of the names in the patch, which git does by
                // default.
                QCOMPARE(run("patch", {"-p1", "-i", out}, work, &said), 0);
            }
            QFile result(work + "/notes.txt");
            // Opened without the Text flag, so line endings are compared byte for byte.
            QVERIFY(result.open(QIODevice::ReadOnly));
            QCOMPARE(result.readAll(), QByteArray("alpha\nBETA\ngamma\ndelta\nepsilon\n"));
        }

        // A failed export says why.
        ScriptedPrompts prompts;
        // The left file of the comparison is itself chosen as the target, and that export has to
        // fail.
        prompts.answerFiles(QStringLiteral("导出补丁"), {left});
        // File prompt and warning carry the same title, so the order of these two answers matters.
        // The wording is not fixed here; the last check only asks that there is some.
        prompts.answer(QStringLiteral("导出补丁"), QString(), okButtonText());
        window.onExportPatch();
        // Record 0 is the file prompt and record 1 the warning that follows it.
        QCOMPARE(prompts.records()[1].icon, PromptIcon::Warning);
        QVERIFY(!prompts.records()[1].text.isEmpty());
    }
};

VX_GUI_TEST_MAIN(TestMainWindowCommands)
#include "tst_mainwindowcommands.moc"
